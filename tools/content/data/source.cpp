/*
 * Reads and writes files as raw bytes and turns the collected mistakes into one exception.
 * ThrowIfAny sorts them and drops repeats before it throws, and does nothing for an empty list.
 */
#include "tools/content/data/source.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "base/text.h"

namespace scorvex::content {

namespace fs = std::filesystem;

std::string SourcePosition::ToString() const { return Line > 0 ? fmt::format("{}:{}", File, Line) : File; }

std::string Mistake::ToString() const { return fmt::format("{}: {}", Position.ToString(), Message); }

// The message is built before the move, because a base class is initialised ahead of the members.
SourceException::SourceException(Mistakes mistakes)
    : Exception(Join("\n", mistakes, &Mistake::ToString)), mistakes_(std::move(mistakes)) {}

void SourceException::ThrowIfAny(Mistakes mistakes) {
    if (mistakes.empty()) return;
    // A mistake in a default or a template is met once for every record that uses it.
    std::ranges::sort(mistakes);
    mistakes.erase(std::unique(mistakes.begin(), mistakes.end()), mistakes.end());
    throw SourceException(std::move(mistakes));
}

std::vector<SourceFile> ReadSourceFolder(const fs::path& folder) {
    if (!fs::is_directory(folder)) throw IOException(fmt::format("There is no folder '{}'.", folder.string()));
    std::vector<SourceFile> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file() && entry.path().extension() == ".yaml") {
            files.push_back({entry.path().string(), ReadFile(entry.path())});
        }
    }
    // Directory iteration has no specified order, and the numbers given to rows without ids depend
    // on the order of files.
    std::ranges::sort(files, {}, &SourceFile::Path);
    return files;
}

std::string ReadFile(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    // On some platforms a directory can be opened as a stream, so it is refused explicitly.
    if (!file || fs::is_directory(path)) throw IOException(fmt::format("Cannot read '{}'.", path.string()));
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return std::move(bytes).str();
}

void WriteFile(const fs::path& path, std::string_view bytes) {
    const fs::path unfinished = path.string() + ".partial";
    std::ofstream file(unfinished, std::ios::binary);
    file << bytes;
    // Closing flushes the last bytes, so a failure to write them shows in the test below and the
    // old file stays in place.
    file.close();
    if (!file) throw IOException(fmt::format("Cannot write '{}'.", path.string()));
    fs::rename(unfinished, path);
}

}  // namespace scorvex::content

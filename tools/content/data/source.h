#pragma once

#include <compare>
#include <filesystem>
#include <string>
#include <vector>

#include "base/failures.h"

namespace scorvex::content {

/// One YAML file of the designers' source.
struct SourceFile {
    std::string Path;
    std::string Text;
};

struct SourcePosition {
    std::string File;
    int Line = 0;  ///< From 1; 0 stands for the file as a whole.

    std::string ToString() const;
    friend auto operator<=>(const SourcePosition&, const SourcePosition&) = default;
};

/// Something for a designer to put right.
struct Mistake {
    SourcePosition Position;
    std::string Message;

    /// "file:line: message", which editors can jump to.
    std::string ToString() const;
    friend auto operator<=>(const Mistake&, const Mistake&) = default;
};

using Mistakes = std::vector<Mistake>;

/// Runs one step of the compiler; a failure of it becomes a mistake at `position`.
template <class Step>
void Attempt(Mistakes& mistakes, const SourcePosition& position, Step step) {
    try {
        step();
    } catch (const Exception& failure) {
        mistakes.push_back({position, failure.Message()});
    }
}

/// All the mistakes of a source at once, by file and line. The message has one on each line.
class SourceException : public Exception {
public:
    /// Throws when there are any.
    static void ThrowIfAny(Mistakes mistakes);

    const Mistakes& All() const { return mistakes_; }

private:
    explicit SourceException(Mistakes mistakes);

    Mistakes mistakes_;
};

/// Every `.yaml` file in a folder and below it, ordered by path.
std::vector<SourceFile> ReadSourceFolder(const std::filesystem::path& folder);

/// Both throw `IOException`. A file is replaced in one step, so that no reader meets half of it.
std::string ReadFile(const std::filesystem::path& path);
void WriteFile(const std::filesystem::path& path, std::string_view bytes);

}  // namespace scorvex::content

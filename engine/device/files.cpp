/*
 * Reads and replaces whole files through POSIX descriptors, and judges whether a relative name
 * stays inside its folder. A write goes to a private draft beside the target, which is then
 * renamed over it. Failures are turned into an IOException built from errno, so each one has to be
 * made before another system call can change that value.
 */
#include "engine/device/files.h"

#include <algorithm>
#include <array>
#include <system_error>

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

#include "base/failures.h"
#include "base/text.h"

namespace scorvex::engine {
namespace {

struct Descriptor {
    // Takes ownership of the number, even a negative one from a failed open, which the destructor
    // leaves alone.
    explicit Descriptor(int number) : Number(number) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() {
        if (Number >= 0) close(Number);
    }

    int Number;
};

IOException FileFailure(std::string_view verb, const std::filesystem::path& file) {
    const std::string reason = std::generic_category().message(errno);
    return IOException(fmt::format("Unable to {} '{}': {}.", verb, file.string(), reason));
}

// One write may take only part of the content: if 4 of 10 bytes go out, the loop sends the other
// 6. An interrupted call (EINTR) is tried again.
bool WriteAll(int descriptor, std::string_view content) {
    while (!content.empty()) {
        const ssize_t written = write(descriptor, content.data(), content.size());
        if (written < 0 && errno != EINTR) return false;
        if (written > 0) content.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

}  // namespace

std::string ReadFile(const std::filesystem::path& file) {
    const Descriptor input(open(file.c_str(), O_RDONLY | O_CLOEXEC));
    if (input.Number < 0) throw FileFailure("read", file);
    std::string content;
    for (std::array<char, 65536> buffer;;) {
        const ssize_t count = read(input.Number, buffer.data(), buffer.size());
        if (count == 0) return content;
        if (count < 0 && errno != EINTR) throw FileFailure("read", file);
        if (count > 0) content.append(buffer.data(), static_cast<std::size_t>(count));
    }
}

void WriteFileAtomically(const std::filesystem::path& file, std::string_view content, FileAccess access) {
    std::error_code ignored;  // a folder that cannot be made shows in the next step
    std::filesystem::create_directories(file.parent_path(), ignored);

    // The draft is private from its first moment.
    std::string draft = file.string() + ".XXXXXX";
    const Descriptor output(mkostemp(draft.data(), O_CLOEXEC));
    if (output.Number < 0) throw FileFailure("write", file);

    // The steps run in this order and stop at the first failure. mkostemp creates the draft for
    // its owner alone, so only the usual access needs fchmod. fsync comes before rename, so that
    // the final name does not point to content that has yet to reach the disk.
    const bool done = (access == FileAccess::UserOnly || fchmod(output.Number, 0644) == 0) &&
                      WriteAll(output.Number, content) && fsync(output.Number) == 0 &&
                      rename(draft.c_str(), file.c_str()) == 0;
    if (!done) {
        // Made before unlink, which could overwrite errno.
        const IOException failure = FileFailure("write", file);
        unlink(draft.c_str());
        throw failure;
    }
}

bool IsSafeRelativePath(std::string_view name) {
    const auto isSafe = [](const std::string& part) { return !part.empty() && part != "." && part != ".."; };
    // A NUL is refused because the C file calls would end the path there.
    return !name.empty() && name.find('\0') == std::string_view::npos && std::ranges::all_of(Split(name, '/'), isSafe);
}

}  // namespace scorvex::engine

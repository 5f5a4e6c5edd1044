#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace scorvex::engine {

enum class FileAccess { Usual, UserOnly };

/// Fails with an `IOException` that names the file.
std::string ReadFile(const std::filesystem::path& file);

/// Replaces `file` in one step, so that a crash leaves either the old content or the new. Makes the folder if needed.
void WriteFileAtomically(const std::filesystem::path& file, std::string_view content,
                         FileAccess access = FileAccess::Usual);

/// Whether `name` can be joined to a folder without leading out of it: relative, with no empty, "." or ".." part.
bool IsSafeRelativePath(std::string_view name);

}  // namespace scorvex::engine

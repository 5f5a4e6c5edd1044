#include "engine/device/key_store.h"

#include "base/digest.h"
#include "base/failures.h"
#include "engine/device/files.h"

namespace scorvex::engine {

namespace fs = std::filesystem;

fs::path KeyStore::FileOf(std::string_view name) const { return folder_ / (Md5Hex(name) + ".key"); }

std::optional<std::string> KeyStore::Get(std::string_view name) const {
    // A secret that is there but cannot be read must not pass for a missing one, which would be made anew.
    std::error_code error;
    if (!fs::exists(FileOf(name), error) && !error) return std::nullopt;
    return ReadFile(FileOf(name));
}

void KeyStore::Set(std::string_view name, std::string_view secret) {
    std::error_code error;
    fs::create_directories(folder_, error);
    if (!error) fs::permissions(folder_, fs::perms::owner_all, error);
    if (error) throw IOException("Unable to prepare '" + folder_.string() + "': " + error.message() + ".");
    WriteFileAtomically(FileOf(name), secret, FileAccess::UserOnly);
}

void KeyStore::Delete(std::string_view name) {
    std::error_code error;
    fs::remove(FileOf(name), error);
    if (error) throw IOException("Unable to delete '" + FileOf(name).string() + "': " + error.message() + ".");
}

}  // namespace scorvex::engine

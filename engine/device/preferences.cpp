/*
 * Keeps named values in three maps, one for each type, and mirrors them in a JSON file. The
 * constructor loads the file, the setters and deletions change memory only, and Save writes. The
 * JSON of the last load or save is kept, so that Save can tell whether there is anything to write.
 */
#include "engine/device/preferences.h"

#include <fmt/format.h>

#include "base/record.h"
#include "base/text.h"
#include "base/wire.h"
#include "engine/core/log.h"
#include "engine/device/files.h"

namespace scorvex::engine {
namespace {

// Finds by view without building a string, and converts the fallback to the map's value type only
// when the key is missing.
template <class Map, class Fallback>
typename Map::mapped_type Lookup(const Map& map, std::string_view key, Fallback fallback) {
    const auto found = map.find(key);
    return found == map.end() ? typename Map::mapped_type(fallback) : found->second;
}

}  // namespace

SCORVEX_RECORD(Preferences::Stored, Texts, Integers, Floats)

Preferences::Preferences(std::filesystem::path file) : file_(std::move(file)) {
    std::error_code error;
    if (std::filesystem::exists(file_, error)) {
        try {
            stored_ = FromJson<Stored>(ReadFile(file_));
        } catch (const Exception&) {
            const std::string aside = file_.string() + ".damaged";
            std::filesystem::rename(file_, aside, error);
            WriteLog(LogKind::Warning,
                     fmt::format("The preferences cannot be read, and are set aside as '{}'.", aside));
        }
    }
    // Taken from the values rather than from the file's text, so a file that is merely laid out
    // differently is not rewritten.
    saved_ = ToJson(stored_);
}

// An exception that left a destructor would end the program, so the save runs guarded.
Preferences::~Preferences() {
    RunGuarded("Saving the preferences", [this] { Save(); });
}

bool Preferences::HasKey(std::string_view key) const {
    return stored_.Texts.contains(key) || stored_.Integers.contains(key) || stored_.Floats.contains(key);
}

std::string Preferences::GetString(std::string_view key, std::string_view fallback) const {
    return Lookup(stored_.Texts, key, fallback);
}

std::int32_t Preferences::GetInt(std::string_view key, std::int32_t fallback) const {
    return Lookup(stored_.Integers, key, fallback);
}

float Preferences::GetFloat(std::string_view key, float fallback) const {
    return Lookup(stored_.Floats, key, fallback);
}

// What could not be read back is refused here, since one such value would cost the whole file.
void Preferences::MakeRoom(std::string_view key) {
    if (!IsValidUtf8(key)) throw ArgumentException("The key is not UTF-8.", "key");
    // Clears the key from all three maps. This keeps one type for each key, and emplace needs it
    // too, since it would leave an existing value in place.
    DeleteKey(key);
}

void Preferences::SetString(std::string_view key, std::string value) {
    // Both the text and the key are checked before anything is deleted, so a refused call keeps
    // the old value.
    if (!IsValidUtf8(value)) throw ArgumentException("The text is not UTF-8.", "value");
    MakeRoom(key);
    stored_.Texts.emplace(key, std::move(value));
}

void Preferences::SetInt(std::string_view key, std::int32_t value) {
    MakeRoom(key);
    stored_.Integers.emplace(key, value);
}

void Preferences::SetFloat(std::string_view key, float value) {
    // JSON has no way to write infinity or NaN.
    if (!std::isfinite(value)) throw ArgumentOutOfRangeException("value");
    MakeRoom(key);
    stored_.Floats.emplace(key, value);
}

void Preferences::DeleteKey(std::string_view key) {
    const std::string name(key);
    stored_.Texts.erase(name);
    stored_.Integers.erase(name);
    stored_.Floats.erase(name);
}

void Preferences::DeleteAll() { stored_ = {}; }

void Preferences::Save() {
    std::string json = ToJson(stored_);
    if (json == saved_) return;
    WriteFileAtomically(file_, json, FileAccess::UserOnly);
    // Reached only when the write succeeded; after a failure the next Save tries again.
    saved_ = std::move(json);
}

}  // namespace scorvex::engine

#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>

namespace scorvex {
class RecordType;
}

namespace scorvex::engine {

/// Small named values that outlast the run. A key holds one value; reading it as another type gives the fallback.
class Preferences {
public:
    /// A file that cannot be understood is set aside as "<name>.damaged", and the preferences start empty.
    explicit Preferences(std::filesystem::path file);
    Preferences(const Preferences&) = delete;
    Preferences& operator=(const Preferences&) = delete;
    /// Saves, and reports a failure to do so.
    ~Preferences();

    bool HasKey(std::string_view key) const;
    std::string GetString(std::string_view key, std::string_view fallback = {}) const;
    std::int32_t GetInt(std::string_view key, std::int32_t fallback = 0) const;
    float GetFloat(std::string_view key, float fallback = 0) const;

    /// The key and a text must be UTF-8, and a number finite.
    void SetString(std::string_view key, std::string value);
    void SetInt(std::string_view key, std::int32_t value);
    void SetFloat(std::string_view key, float value);
    void DeleteKey(std::string_view key);
    void DeleteAll();

    /// Writes the file in one step, if anything has changed.
    void Save();

private:
    struct Stored {
        std::map<std::string, std::string, std::less<>> Texts;
        std::map<std::string, std::int32_t, std::less<>> Integers;
        std::map<std::string, float, std::less<>> Floats;

        static const RecordType& Table();
    };

    void MakeRoom(std::string_view key);

    std::filesystem::path file_;
    Stored stored_;
    std::string saved_;
};

}  // namespace scorvex::engine

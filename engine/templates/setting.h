#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/failures.h"
#include "engine/math/rect.h"

namespace scorvex::engine {

/// A mistake in a content file. The message starts with the file, and the line where there is one.
class ContentException : public InvalidDataException {
public:
    using InvalidDataException::InvalidDataException;
};

/// A value in a YAML content file, which knows where it was written. Whatever cannot be read as asked fails with a
/// `ContentException` that says so.
class Setting {
public:
    /// `file` is the name to show in failures.
    static Setting Parse(std::string_view yaml, std::string file);

    bool IsNothing() const { return kind_ == Kind::Nothing; }
    bool IsScalar() const { return kind_ == Kind::Scalar; }
    bool IsList() const { return kind_ == Kind::List; }
    bool IsMap() const { return kind_ == Kind::Map; }

    /// The key that this value stands under in its map.
    const std::string& Key() const { return key_; }
    /// The entries of a map, in file order; nothing counts as an empty map.
    const std::vector<Setting>& Entries() const;
    const Setting* Find(std::string_view key) const;
    const Setting& Require(std::string_view key) const;
    /// The entries of the map under `key`, and the items of the list under it; none when it is missing.
    const std::vector<Setting>& EntriesOf(std::string_view key) const;
    const std::vector<Setting>& ItemsOf(std::string_view key) const;
    /// Fails on any other key, so that a slip of the pen is not silently ignored.
    void AllowOnly(std::initializer_list<std::string_view> keys) const;
    /// The items of a list; nothing counts as an empty list.
    const std::vector<Setting>& Items() const;

    const std::string& AsText() const;
    bool AsBool() const;
    std::int64_t AsInteger() const;
    float AsFloat() const;
    /// `[x, y]`, or one number for both.
    Vec2 AsVec2() const;
    /// `[x, y, z]`, `[x, y]` with the given z, or one number for all three.
    Vec3 AsVec3(float z = 0) const;
    /// `[left, top, right, bottom]`, `[horizontal, vertical]`, or one number for all four.
    Insets AsInsets() const;
    /// The key read as a number, for maps from times to values.
    float KeyAsFloat() const;

    float FloatOr(std::string_view key, float fallback) const;
    bool BoolOr(std::string_view key, bool fallback) const;
    std::string TextOr(std::string_view key, std::string_view fallback = {}) const;

    /// A scalar that counts as written in the same place.
    Setting WithText(std::string text) const;
    /// "file:line"
    std::string Place() const;
    [[noreturn]] void Fail(std::string_view message) const;

private:
    friend class SettingBuilder;

    enum class Kind { Nothing, Scalar, List, Map };

    std::vector<float> Numbers() const;

    Kind kind_ = Kind::Nothing;
    std::string key_;
    std::string text_;
    std::vector<Setting> children_;
    std::shared_ptr<const std::string> file_;
    int line_ = 1;
};

}  // namespace scorvex::engine

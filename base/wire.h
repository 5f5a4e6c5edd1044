#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/dictionary.h"
#include "base/text.h"
#include "base/value.h"

// The form in which records travel between client and server: MessagePack, or the same maps as JSON. A record is a
// map whose first entry, "_type", names its class. Revisions are hashes of these bytes, so the writer's every choice
// is fixed: the shortest signed integer forms, the shortest headers, fields in table order, nil for what is absent.
// Bytes are held in `std::string`.

namespace scorvex {

/// The classes that a peer may name in "_type". No other is ever made.
class WireTypes {
public:
    template <class... Records>
    void Add() {
        (Add(Records::Table()), ...);
    }

    /// Adding a class again changes nothing; two classes of one name are refused.
    void Add(const RecordType& type);

    /// By full name, ignoring case and the module after the comma. Null when unknown.
    const RecordType* Find(std::string_view name) const;

private:
    Dictionary<std::string, const RecordType*, IgnoreCaseHash, IgnoreCaseEqual> types_;
};

/// How deep maps and lists may nest in what is read or written.
inline constexpr int MaxWireDepth = 128;

void AppendMessagePack(std::string& bytes, ConstRef object);
void AppendJson(std::string& text, ConstRef object);

template <class T>
std::string ToMessagePack(const T& object) {
    std::string bytes;
    AppendMessagePack(bytes, RefTo(object));
    return bytes;
}

template <class T>
std::string ToJson(const T& object) {
    std::string text;
    AppendJson(text, RefTo(object));
    return text;
}

/// Exactly one value, as plain maps and lists; keys that are numbers become their text. Throws `InvalidDataException`,
/// also when it would make more than `mostValues` values (each key, element and scalar counts), so that a few bytes
/// of a peer cannot take much memory or time.
Value ParseMessagePack(std::string_view bytes, std::size_t mostValues = SIZE_MAX);
Value ParseJson(std::string_view text, std::size_t mostValues = SIZE_MAX);

/// How closely a parsed value must keep to the form that the writer gives it.
enum class WireForm {
    /// Our own files: numbers, texts and member names convert into each other.
    Lenient,
    /// A peer's MessagePack: integers, enumerations and durations only as integers.
    ExactMessagePack,
    /// A peer's JSON: the same, but an enumeration may also be its member's name.
    ExactJson,
};

/// Stores a parsed value in `target`. With `types`, "_type" picks a record's class, which must be known and fit the
/// declared one; without, the declared class is built at every level. Throws `InvalidDataException`.
void ReadWireValue(Ref target, const Value& parsed, const WireTypes* types, WireForm form = WireForm::Lenient);

template <class T>
T FromMessagePack(std::string_view bytes, const WireTypes* types = nullptr) {
    T object{};
    ReadWireValue(MutableRefTo(object), ParseMessagePack(bytes), types);
    return object;
}

template <class T>
T FromJson(std::string_view text, const WireTypes* types = nullptr) {
    T object{};
    ReadWireValue(MutableRefTo(object), ParseJson(text), types);
    return object;
}

}  // namespace scorvex

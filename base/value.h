#pragma once

#include <concepts>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "base/date_time.h"
#include "base/dictionary.h"
#include "base/record.h"
#include "base/time_span.h"

namespace scorvex {

using ValueList = std::vector<Value>;
using ValueMap = Dictionary<std::string, Value>;

/// In the order of `Value`'s alternatives.
enum class ValueKind {
    Null,
    Bool,
    Int32,
    Int64,
    UInt64,
    Float,
    Double,
    String,
    Bytes,
    TimeSpan,
    DateTime,
    List,
    Map,
    Record
};
SCORVEX_ENUM(ValueKind, Null, Bool, Int32, Int64, UInt64, Float, Double, String, Bytes, TimeSpan, DateTime, List, Map,
             Record)

/// A value whose type is not declared. Copies share a list, map or record.
class Value {
public:
    Value() = default;
    Value(std::nullptr_t) {}
    template <std::same_as<bool> T>
    Value(T value) : content_(value) {}
    Value(std::int32_t value) : content_(value) {}
    Value(std::uint32_t value) : content_(std::int64_t{value}) {}
    Value(std::int64_t value) : content_(value) {}
    Value(std::uint64_t value) : content_(value) {}
    Value(float value) : content_(value) {}
    Value(double value) : content_(value) {}
    Value(std::string value) : content_(std::move(value)) {}
    Value(std::string_view value) : content_(std::string(value)) {}
    Value(const char* value) : content_(std::string(value)) {}
    Value(std::vector<std::uint8_t> value) : content_(std::move(value)) {}
    Value(TimeSpan value) : content_(value) {}
    Value(DateTime value) : content_(value) {}
    Value(ValueList value);
    Value(ValueMap value);
    Value(Shared<ValueList> value);
    Value(Shared<ValueMap> value);
    Value(AnyRecord value);

    template <class T>
    Value(const std::optional<T>& value) : Value(value ? Value(*value) : Value()) {}

    /// A copy of any described object: an enumeration as its number, a record as a record.
    static Value Of(ConstRef object);

    ValueKind Kind() const { return static_cast<ValueKind>(content_.index()); }
    bool IsNull() const { return Kind() == ValueKind::Null; }
    bool IsNumber() const { return Kind() >= ValueKind::Int32 && Kind() <= ValueKind::Double; }

    /// The content when it is exactly a `T` (a scalar, `ValueList`, `ValueMap` or `AnyRecord`), else null.
    template <class T>
    auto* If() const {
        if constexpr (std::is_same_v<T, ValueList> || std::is_same_v<T, ValueMap>) {
            const auto* shared = std::get_if<Shared<T>>(&content_);
            return shared ? shared->get() : nullptr;
        } else {
            return std::get_if<T>(&content_);
        }
    }

    /// The same, but throws `InvalidCastException`.
    template <class T>
    auto& Get() const {
        if (auto* content = If<T>()) return *content;
        FailCast();
    }

    /// The member of a map, or null when there is none or this is no map.
    const Value* Find(std::string_view key) const;

    /// Converted to any described type; see `Assign`.
    template <class T>
    T To() const;

    /// The content with its type; absent for null.
    ConstRef View() const;

    /// A value that shares nothing with this one.
    Value Clone() const;

    /// Null gives the empty text.
    std::string ToString() const;

    /// Of one kind and equal. Lists and maps compare by content.
    bool operator==(const Value& other) const;

private:
    [[noreturn]] void FailCast() const;

    std::variant<std::monostate, bool, std::int32_t, std::int64_t, std::uint64_t, float, double, std::string,
                 std::vector<std::uint8_t>, TimeSpan, DateTime, Shared<ValueList>, Shared<ValueMap>, AnyRecord>
        content_;
};

/// Picks the class of a record that is about to be made from `members`, or null to take the declared one.
using RecordClassChooser = FunctionRef<const RecordType*(const ValueMap& members)>;

/// Stores `value` in `target`, converting between numbers, texts, names and tick counts. A map fills a record's fields
/// by wire key and leaves the others alone. Null gives an absent holder, or an empty text, list or map.
/// Throws `InvalidCastException`, `FormatException` or `OverflowException`.
void Assign(Ref target, const Value& value);
void Assign(Ref target, const Value& value, RecordClassChooser chooseClass);

/// A record's field by name. Both throw `KeyNotFoundException` when there is none.
Value GetField(ConstRef record, std::string_view name);
void SetField(Ref record, std::string_view name, const Value& value);

template <class T>
T Value::To() const {
    T result{};
    Assign(MutableRefTo(result), *this);
    return result;
}

}  // namespace scorvex

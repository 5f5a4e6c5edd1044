#pragma once

#include <array>
#include <exception>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

#include "base/failures.h"
#include "base/number_text.h"
#include "base/type_info.h"

namespace scorvex {

/// The text of a value as `Format` writes it. A number, date or duration follows `format`, an absent pointer or
/// optional is empty, and enumerations and records follow their tables. Anything else needs a `ToString`, as a member
/// or a free function.
template <class T>
std::string FormatValue(const T& value, std::string_view format = {}) {
    if constexpr (std::is_null_pointer_v<T>) {
        return {};
    } else if constexpr (std::is_same_v<T, bool>) {
        return BooleanText(value);
    } else if constexpr (std::is_same_v<T, char>) {
        return std::string(1, value);
    } else if constexpr (std::is_arithmetic_v<T>) {
        return NumberText(value, format);
    } else if constexpr (std::is_same_v<T, const char*> || std::is_same_v<T, char*>) {
        return value ? value : "";
    } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
        return std::string(std::string_view(value));
    } else if constexpr (std::is_same_v<T, std::exception_ptr> || std::is_base_of_v<std::exception, T>) {
        return DescribeFailure(value);
    } else if constexpr (requires { DescribeEnum(value); }) {
        return DescribeEnum(value).ToString(static_cast<std::int64_t>(value));
    } else if constexpr (requires { value.ToString(format); }) {
        return format.empty() ? value.ToString() : value.ToString(format);
    } else if constexpr (requires { value.ToString(); }) {
        return std::string(value.ToString());
    } else if constexpr (requires { T::Table(); }) {
        return TextOf(value);
    } else if constexpr (requires { *value; }) {
        return value ? FormatValue(*value, format) : std::string();
    } else {
        return std::string(ToString(value));
    }
}

/// A borrowed value of any type that `FormatValue` accepts.
class FormatArgument {
public:
    template <class T>
    explicit FormatArgument(const T& value) : value_(std::addressof(value)), write_(&Write<T>) {}

    std::string ToString(std::string_view format = {}) const { return write_(value_, format); }

private:
    template <class T>
    static std::string Write(const void* value, std::string_view format) {
        return FormatValue(*static_cast<const T*>(value), format);
    }

    const void* value_;
    std::string (*write_)(const void*, std::string_view);
};

/// `Format`, for when the count of arguments is only known at run time.
std::string FormatList(std::string_view pattern, std::span<const FormatArgument> arguments);

/// Fills the places of a pattern: "{0}", "{1:D2}" with a format, "{2,8}" and "{2,-8}" aligned right and left. "{{" and
/// "}}" stand for braces. Patterns may come from game data; a malformed one, or a place without an argument, throws
/// `FormatException`.
template <class... Arguments>
std::string Format(std::string_view pattern, const Arguments&... arguments) {
    return FormatList(pattern, std::array<FormatArgument, sizeof...(Arguments)>{FormatArgument(arguments)...});
}

}  // namespace scorvex

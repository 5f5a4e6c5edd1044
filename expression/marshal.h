#pragma once

#include <concepts>
#include <initializer_list>
#include <optional>
#include <ranges>
#include <string>
#include <string_view>
#include <type_traits>

#include "base/type_info.h"
#include "expression/type.h"

// How C++ values look to formulas:
//   numbers, truth values, named enumerations      themselves
//   strings, string views, translated texts        string
//   pointers, optionals and other holders          what they hold, or null
//   ranges and maps                                lists and maps
//   any other class                                an object with the members registered for it; null if it tests false

namespace scorvex::expression {

template <class T>
concept Scalar = std::is_arithmetic_v<T> || std::is_enum_v<T>;

template <class T>
concept PlainText = std::same_as<T, std::string> || std::same_as<T, std::string_view>;

template <class T>
concept TranslatedText = requires(const T& text) {
    { text.Value() } -> std::same_as<const std::string&>;
};

template <class T>
concept Holder = std::is_pointer_v<T> || requires(const T& holder) {
    holder.operator->();
    *holder;
    static_cast<bool>(holder);
};

template <Holder T>
using HeldBy = std::remove_cvref_t<decltype(*std::declval<const T&>())>;

template <class T>
concept Described = HasTable<T> || requires { TypeTraits<T>::IsRecord; } || requires { T::DescribeType(); } ||
                    requires { typename T::mapped_type; };

/// The slot for an object of a type that is known only by its description.
Slot ToSlot(ConstRef object);

/// The slot for a value. It points into `value`, unless that is a scalar, a pointer or a view.
template <class T>
Slot ToSlot(const T& value) {
    if constexpr (std::same_as<T, float>) {
        return Slot::OfFloat(value);
    } else if constexpr (std::same_as<T, double>) {
        return Slot::OfDouble(value);
    } else if constexpr (Scalar<T>) {
        return Slot::OfInteger(static_cast<std::int64_t>(value));
    } else if constexpr (PlainText<T>) {
        return Slot::OfText(value);
    } else if constexpr (TranslatedText<T>) {
        return value ? Slot::OfText(value.Value()) : Slot();
    } else if constexpr (Holder<T>) {
        return value ? ToSlot(*value) : Slot();
    } else if constexpr (requires { T::DescribeType(); }) {
        return ToSlot(ConstRef{&TypeOf<T>(), &value});
    } else if constexpr (requires { value.operator bool(); }) {
        return Slot::OfObject(value ? &value : nullptr);
    } else {
        return Slot::OfObject(&value);
    }
}

/// The slot for what a call returned. A temporary moves into `scratch` if the slot would point into it.
template <class Result>
Slot ResultToSlot(Result&& result, Scratch& scratch) {
    using T = std::remove_cvref_t<Result>;
    if constexpr (std::is_lvalue_reference_v<Result> || Scalar<T> || std::is_pointer_v<T> ||
                  std::same_as<T, std::string_view>) {
        return ToSlot(result);
    } else if constexpr (std::same_as<T, std::string>) {
        return scratch.KeepText(result);
    } else {
        return ToSlot(scratch.Keep<T>(std::forward<Result>(result)));
    }
}

/// The value in a slot, as a parameter of type `T` takes it. Only a pointer or an optional may be absent.
template <class T>
decltype(auto) FromSlot(Slot slot) {
    if constexpr (std::same_as<T, float>) {
        return slot.Float();
    } else if constexpr (std::same_as<T, double>) {
        return slot.Double();
    } else if constexpr (Scalar<T>) {
        return static_cast<T>(slot.Integer());
    } else if constexpr (PlainText<T>) {
        return T(slot.Text());
    } else if constexpr (std::is_pointer_v<T>) {
        return static_cast<T>(slot.Object());
    } else if constexpr (Holder<T>) {
        static_assert(std::same_as<T, std::optional<HeldBy<T>>>, "take a reference, a const pointer or an optional");
        return slot.IsNull() ? T() : T(FromSlot<HeldBy<T>>(slot));
    } else {
        return *static_cast<const T*>(slot.Object());
    }
}

namespace detail {

Member& NewMember(Type& owner, std::string_view name, bool isStatic, const Type& result,
                  std::initializer_list<const Type*> parameters, std::initializer_list<std::string_view> names);

[[noreturn]] void RefuseAbsent(const Parameter& parameter);

template <class T>
decltype(auto) Argument(const Member& member, const Slot* arguments, std::size_t index) {
    if constexpr (!Scalar<T> && !Holder<T>) {
        if (arguments[index].IsNull()) {
            RefuseAbsent(member.Parameters[index]);
        }
    }
    return FromSlot<T>(arguments[index]);
}

template <class... Types>
struct TypeList {};

template <class... Types>
using PlainTypes = TypeList<std::remove_cvref_t<Types>...>;

// These are only ever named in `decltype`, to learn the parameters of something callable.

template <class R, class... P>
PlainTypes<P...> StaticParameters(R (*)(P...));
template <class R, class C, class... P>
PlainTypes<P...> StaticParameters(R (C::*)(P...) const);
template <class F>
auto StaticParameters(F) -> decltype(StaticParameters(&F::operator()));

template <class Target, class... P>
TypeList<P...> WithoutTarget(TypeList<Target, P...>);

template <class R, class C, class... P>
PlainTypes<P...> MethodParameters(R (C::*)(P...) const);
template <class F>
    requires(!std::is_member_pointer_v<F>)
auto MethodParameters(F function) -> decltype(WithoutTarget(StaticParameters(function)));

}  // namespace detail
}  // namespace scorvex::expression

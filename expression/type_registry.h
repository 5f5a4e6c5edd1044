#pragma once

#include <array>
#include <deque>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "base/dictionary.h"
#include "expression/marshal.h"

// Formulas are downloaded, so they reach nothing but what is registered here, and all of that through `const`.
//
//     types.Add<TeamId>();                      // an enumeration, with its members
//     types.Add<HealthComponent>();             // a record, with the fields of its table
//     types.Add<BattleEntity>("BattleEntity")   // any other class; a record takes further members in the same way
//         .Property("IsDead", &BattleEntity::IsDead)
//         .Method("HasAbility", &BattleEntity::HasAbility, {"templateId"})
//         .Method("IsAt", [](const BattleEntity& entity, Point cell) { return entity.Cell() == cell; }, {"cell"});
//
// The order of registration plays no part. Records and enumerations that a registered member leads to come with it.

namespace scorvex::expression {

class TypeRegistry;

template <class T>
class ClassBuilder;

/// How to read a data member, whichever class it is in. It lets a table of fields do with one instantiation per field
/// type: keep `AccessTo<F>` beside the offset, and hand both to `TypeRegistry::AddField`.
struct FieldAccess {
    const Type& (*Describe)(TypeRegistry& types);
    Member::Caller Read;
};

/// The types and members that formulas may use. It starts with the built-in ones. Once filled it is only read, from
/// any thread, and must outlive every formula bound against it.
class TypeRegistry {
public:
    TypeRegistry();
    TypeRegistry(TypeRegistry&&) = default;

    /// Lets formulas name `T`, and goes on to its members. If two types are given one name, the first keeps it.
    template <class T>
    ClassBuilder<T> Add(std::string_view name) {
        return {*this, Publish(Describe<T>(), name)};
    }

    /// The same for a record or an enumeration, which knows its name.
    template <class T>
    ClassBuilder<T> Add() {
        return Add<T>(TypeOf<T>().TypeName());
    }

    Type& Publish(Type& type, std::string_view name);
    void AddAlias(std::string_view name, const Type& type);
    /// Lets formulas qualify type names with any dotted path that starts at `root`.
    void AddNamespace(std::string_view root);
    void AddField(Type& owner, std::string_view name, std::size_t offset, FieldAccess access);

    /// The type by its short name, or null.
    const Type* Find(std::string_view name) const;
    bool IsNamespace(std::string_view root) const;
    /// The one type of a kind up to `Kind::Null`.
    const Type& Of(Kind kind) const { return *builtIn_[static_cast<std::size_t>(kind)]; }

    /// The type that values of `T` have in formulas.
    template <class T>
    Type& Describe();
    Type& Describe(const TypeInfo& info);

private:
    template <class T>
    static constexpr char key_ = 0;

    template <class T>
    static void SetClassOperations(Type& type);
    template <class List>
    Type& DescribeList();

    Type* Known(const void* key);
    Type& Create(const void* key, Kind kind, std::string name);
    Type& BuiltIn(Kind kind) { return *builtIn_[static_cast<std::size_t>(kind)]; }
    Type& Integer(std::size_t size, bool isSigned);
    Type& OrNull(Type& type);
    void AddOptional(Type& type);
    Type& DescribeEnumeration(const IntegerInfo& info);
    Type& DescribeRecord(const RecordType& record);
    Type& DescribeCollection(const TypeInfo& info);
    Type& DescribeOpaque(const TypeInfo& info);

    std::deque<Type> types_;
    std::array<Type*, static_cast<std::size_t>(Kind::Null) + 1> builtIn_{};
    std::unordered_map<const void*, Type*> byKey_;
    Dictionary<std::string, const Type*> byName_;
    Dictionary<std::string, const Type*> enumerations_;
    std::vector<std::string> namespaces_;
};

template <class F>
inline constexpr FieldAccess AccessTo{
    [](TypeRegistry& types) -> const Type& { return types.Describe<F>(); },
    [](const Member& member, const Slot* arguments, Scratch&) {
        const auto* record = static_cast<const std::byte*>(arguments[0].Object());
        return ToSlot(*reinterpret_cast<const F*>(record + member.GetState<std::size_t>()));
    }};

/// Registers the members of `T`. Each takes a member pointer, a function or a lambda, and members of one name are
/// overloads. Parameter names serve named arguments, and the `ArgumentNullException` for a null where a reference,
/// a string or a view is taken.
template <class T>
class ClassBuilder {
public:
    using Names = std::initializer_list<std::string_view>;

    ClassBuilder(TypeRegistry& types, Type& type) : types_(types), type_(type) {}

    Type& GetType() const { return type_; }

    /// A data member, or something to call on the object alone.
    template <class F>
    ClassBuilder& Property(std::string_view name, F getter) {
        return AddMember<false>(name, getter, {}, detail::TypeList<>());
    }

    /// A lambda takes the object first.
    template <class F>
    ClassBuilder& Method(std::string_view name, F method, Names names = {}) {
        return AddMember<false>(name, method, names, decltype(detail::MethodParameters(method))());
    }

    /// A static method, or without parameters a static property.
    template <class F>
    ClassBuilder& Static(std::string_view name, F function, Names names = {}) {
        return AddMember<true>(name, function, names, decltype(detail::StaticParameters(function))());
    }

    template <class Constant>
    ClassBuilder& StaticValue(std::string_view name, Constant value) {
        return Static(name, [value] { return value; });
    }

    /// One without parameters also gives `default(T)`.
    template <class F>
    ClassBuilder& Constructor(F function, Names names = {}) {
        return Static(Member::ConstructorName, function, names);
    }

    /// An arithmetic operator such as "+", of one operand or two.
    template <class F>
    ClassBuilder& Operator(std::string_view symbol, F function) {
        return Static(symbol, function);
    }

    /// Lets `<` and its kin compare objects by the class's own order.
    ClassBuilder& Ordered() {
        type_.Compare = [](const void* a, const void* b) {
            const auto order = *static_cast<const T*>(a) <=> *static_cast<const T*>(b);
            return (order > 0) - (order < 0);
        };
        return *this;
    }

private:
    template <bool IsStatic, class F, class... Parameters, std::size_t... Index>
    static decltype(auto) Invoke(const Member& member, [[maybe_unused]] const Slot* arguments,
                                 std::index_sequence<Index...>) {
        const F& function = member.GetState<F>();
        if constexpr (IsStatic) {
            return function(detail::Argument<Parameters>(member, arguments, Index)...);
        } else {
            return std::invoke(function, FromSlot<T>(arguments[0]),
                               detail::Argument<Parameters>(member, arguments + 1, Index)...);
        }
    }

    template <bool IsStatic, class F, class... Parameters>
    ClassBuilder& AddMember(std::string_view name, F function, Names names, detail::TypeList<Parameters...>) {
        static_assert(sizeof...(Parameters) <= Member::MaxParameters);
        using Indices = std::index_sequence_for<Parameters...>;
        using Result = decltype(Invoke<IsStatic, F, Parameters...>(std::declval<Member>(), nullptr, Indices()));

        Member& member = detail::NewMember(type_, name, IsStatic, types_.Describe<std::remove_cvref_t<Result>>(),
                                           {&types_.Describe<Parameters>()...}, names);
        member.SetState(function);
        member.Call = [](const Member& self, const Slot* arguments, Scratch& scratch) {
            return ResultToSlot(Invoke<IsStatic, F, Parameters...>(self, arguments, Indices()), scratch);
        };
        return *this;
    }

    TypeRegistry& types_;
    Type& type_;
};

template <class T>
Type& TypeRegistry::Describe() {
    static_assert(sizeof(T) > 0, "the type must be complete");
    if constexpr (std::same_as<T, char16_t>) {
        return BuiltIn(Kind::Char);
    } else if constexpr (PlainText<T> || TranslatedText<T>) {
        return BuiltIn(Kind::Text);
    } else if constexpr (Holder<T>) {
        return OrNull(Describe<HeldBy<T>>());
    } else if constexpr (Scalar<T> || Described<T>) {
        return Describe(TypeOf<T>());
    } else if (Type* known = Known(&key_<T>)) {
        return *known;
    } else if constexpr (std::ranges::sized_range<const T>) {
        return DescribeList<T>();
    } else {
        Type& type = Create(&key_<T>, Kind::Class, {});
        SetClassOperations<T>(type);
        return type;
    }
}

template <class T>
void TypeRegistry::SetClassOperations(Type& type) {
    if constexpr (requires(const T& object) { std::string(object.ToString()); }) {
        type.ToText = [](const Type&, const void* object) {
            return std::string(static_cast<const T*>(object)->ToString());
        };
    }
    // What cannot be copied has an identity, and formulas compare it by that.
    if constexpr (std::is_copy_constructible_v<T> && std::equality_comparable<T>) {
        type.Equals = [](const Type&, const void* a, const void* b) {
            return *static_cast<const T*>(a) == *static_cast<const T*>(b);
        };
    }
}

template <class List>
Type& TypeRegistry::DescribeList() {
    Type& type = Create(&key_<List>, Kind::List, "list");
    type.Element = &Describe<std::remove_cvref_t<std::ranges::range_reference_t<const List>>>();
    type.Count = [](const Type&, const void* list) -> std::size_t {
        return std::ranges::size(*static_cast<const List*>(list));
    };
    type.Walk = [](const Type&, const void* list, Scratch& scratch, Type::Visitor visit) {
        for (auto&& element : *static_cast<const List*>(list)) {
            if (!visit({}, ResultToSlot(std::forward<decltype(element)>(element), scratch))) {
                return;
            }
        }
    };
    return type;
}

}  // namespace scorvex::expression

#pragma once

#include <cstddef>
#include <list>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "base/function_ref.h"
#include "expression/scratch.h"

namespace scorvex {
struct EnumInfo;
class TypeInfo;
}  // namespace scorvex

namespace scorvex::expression {

struct Type;

enum class Kind {
    // The registry has one type of each of these kinds. The numbers run from Char to Double.
    Bool,
    Char,
    Int8,
    UInt8,
    Int16,
    UInt16,
    Int32,
    UInt32,
    Int64,
    UInt64,
    Float,
    Double,
    Text,
    Any,   // `object`: points at a `Boxed`
    Null,  // the type of the word `null`

    Enum,      // over the integer type `Element`
    Optional,  // of `Element`, which is a truth value, a number or an enumeration
    Class,
    List,      // of `Element`
    Map,       // from `Key` to `Element`
    Function,  // from `Parameters` to `Element`
};

/// A value of type `object`. An absent one is never boxed.
struct Boxed {
    const Type* Content;
    Slot Value;
};

struct Parameter {
    const Type* Of = nullptr;
    std::string Name;
};

/// A field, property, method, constructor or operator. None of them changes anything.
struct Member {
    static constexpr std::size_t MaxParameters = 7;
    static constexpr std::string_view ConstructorName = ".ctor";

    /// `arguments` starts with the target, which is never absent, unless the member is static.
    using Caller = Slot (*)(const Member& member, const Slot* arguments, Scratch& scratch);

    std::string Name;
    bool IsStatic = false;
    std::vector<Parameter> Parameters;
    const Type* Result = nullptr;
    Caller Call = nullptr;

    /// What `Call` needs to know: a member pointer, a field's offset.
    template <class T>
    void SetState(const T& state) {
        static_assert(std::is_trivially_copyable_v<T> && sizeof(T) <= sizeof(State), "capture two pointers at most");
        new (State) T(state);
    }
    template <class T>
    const T& GetState() const {
        return *std::launder(reinterpret_cast<const T*>(State));
    }

    alignas(void*) std::byte State[2 * sizeof(void*)]{};
};

/// The static type of a value in a formula.
struct Type {
    /// Answers whether to go on. A list has no keys.
    using Visitor = FunctionRef<bool(Slot key, Slot element)>;

    Kind Is = Kind::Class;
    std::string Name;

    const Type* Element = nullptr;
    const Type* Key = nullptr;
    std::vector<const Type*> Parameters;
    /// The type that also has room for `null`; set only where this one has none.
    const Type* Optional = nullptr;

    const EnumInfo* EnumNames = nullptr;
    /// The description that the operations below work through, for a type that came from a record table.
    const TypeInfo* Info = nullptr;

    // Classes. Without `Equals` an object equals only itself.
    std::string (*ToText)(const Type& type, const void* object) = nullptr;
    bool (*Equals)(const Type& type, const void* a, const void* b) = nullptr;
    int (*Compare)(const void* a, const void* b) = nullptr;

    // Lists and maps.
    std::size_t (*Count)(const Type& type, const void* collection) = nullptr;
    void (*Walk)(const Type& type, const void* collection, Scratch& scratch, Visitor visit) = nullptr;

    std::list<Member> Members;  // bound formulas point at them

    bool IsInteger() const { return Is >= Kind::Char && Is <= Kind::UInt64; }
    bool IsReal() const { return Is == Kind::Float || Is == Kind::Double; }
    bool IsNumber() const { return IsInteger() || IsReal(); }
    bool CanBeNull() const { return Optional == nullptr; }
    /// What an optional holds; any other type itself.
    const Type& Plain() const { return Is == Kind::Optional ? *Element : *this; }
    const Type& OrNull() const { return Optional ? *Optional : *this; }
};

/// What `==` means for two values of `type`, either of which may be absent.
bool SlotsEqual(const Type& type, Slot a, Slot b);

/// The text form, the same on every device; empty for an absent value.
std::string SlotText(const Type& type, Slot value);

}  // namespace scorvex::expression

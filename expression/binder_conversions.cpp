/*
 * Decides which conversions a formula gets without a cast, what they cost, and which steps carry
 * them out. ConversionCost only judges; overload choice adds up its results, and Convert uses it
 * as a gate before TryCast builds the operand. TryCast also serves explicit casts and hands the
 * work to Box, Unbox, RequirePresent or Map, depending on the two types. Promote and CommonType
 * rest on the same rules to find a type where two operands meet. The order of the Kind enumerators
 * matters here, because it supplies widening distances and separates integers from floating-point
 * kinds.
 */
#include <algorithm>

#include <fmt/format.h>

#include "expression/binder.h"
#include "expression/marshal.h"

namespace scorvex::expression {
namespace {

// What a conversion counts against an overload. Widening costs its distance among the kinds, which is less than these.
constexpr int NarrowingCost = 20;
// The costs add up but keep their ranks: literal 5 passed as an optional byte costs 40 + 20 = 60,
// still less than the 100 for boxing it.
constexpr int OptionalCost = 40;
constexpr int BoxingCost = 100;

/// The kind of number that a number or an enumeration is.
std::optional<Kind> NumberKind(const Type& type) {
    // An enumeration keeps its underlying number type in Element.
    if (type.Is == Kind::Enum) {
        return type.Element->Is;
    }
    return type.IsNumber() ? std::optional(type.Is) : std::nullopt;
}

std::optional<std::int64_t> IntLiteral(const Operand& value) {
    // Looks at the type as well as the constant. A literal 5 that has been cast to a long keeps
    // its Constant but is no longer an Int32, so it gets none of the leniency shown to int
    // literals.
    return value.Constant && value.Of->Is == Kind::Int32 ? std::optional(value.Constant->Integer()) : std::nullopt;
}

/// A literal may stand for a narrower type than it has: 5 for a byte, 0 for any enumeration, 1.5 for a float.
bool NarrowsTo(const Operand& value, const Type& to) {
    if (const auto number = IntLiteral(value)) {
        // A char is refused even when the number would fit, so turning 65 into a char takes a
        // cast.
        return to.Is == Kind::Enum ? *number == 0 : to.IsInteger() && to.Is != Kind::Char && Fits(to.Is, *number);
    }
    return value.Constant && value.Of->Is == Kind::Double && to.Is == Kind::Float;
}

}  // namespace

/// Nothing when the conversion needs a cast.
std::optional<int> Binder::ConversionCost(const Operand& value, const Type& to) const {
    const Type& from = *value.Of;
    if (&from == &to) {
        return 0;
    }
    // Comes before the test for Any, so that null passed as an object costs 1 and not the price of
    // boxing.
    if (from.Is == Kind::Null) {
        return to.CanBeNull() ? std::optional(1) : std::nullopt;
    }
    if (to.Is == Kind::Any) {
        return from.Is != Kind::Function ? std::optional(BoxingCost) : std::nullopt;
    }
    // Dropping the optional layer can fail at run time, so it takes a cast.
    if (value.IsOptional() && to.Is != Kind::Optional) {
        return std::nullopt;
    }
    const int lifting = value.IsOptional() == (to.Is == Kind::Optional) ? 0 : OptionalCost;
    const Type& source = from.Plain();
    const Type& target = to.Plain();
    if (&source == &target) {
        return lifting;
    }
    if (source.IsNumber() && target.IsNumber() && Widens(source.Is, target.Is)) {
        // The distance makes the nearest wider kind win: an int argument prefers a long parameter
        // to a double one.
        return lifting + static_cast<int>(target.Is) - static_cast<int>(source.Is);
    }
    return NarrowsTo(value, target) ? std::optional(lifting + NarrowingCost) : std::nullopt;
}

Operand Binder::Convert(const SyntaxNode& node, const Operand& value, const Type& to) {
    if (!ConversionCost(value, to)) {
        node.Fail(fmt::format("Expected '{}' but found '{}'.", to.Name, value.Of->Name));
    }
    // The result is dereferenced unchecked, so whatever ConversionCost accepts must be something
    // TryCast can do. A rule added to one has to be matched in the other.
    return *TryCast(value, to, false);
}

std::optional<Operand> Binder::TryCast(const Operand& value, const Type& to, bool isChecked) {
    const Type& source = value.Plain();
    const Type& target = to.Plain();
    if (value.Of == &to) {
        return value;
    }
    // Null keeps its step and only changes type. This has to precede the test for Any, or null
    // would be sent through Box.
    if (source.Is == Kind::Null) {
        return to.CanBeNull() ? std::optional(Operand{&to, value.Code}) : std::nullopt;
    }
    if (source.Is == Kind::Function || target.Is == Kind::Function) {
        return std::nullopt;
    }
    if (target.Is == Kind::Any) {
        return Box(value);
    }
    if (source.Is == Kind::Any) {
        return Unbox(value, to);
    }
    const auto from = NumberKind(source);
    const auto into = NumberKind(target);
    // Past this point either both types are the same or both have a number kind. In the first case
    // `from == into` holds even when neither is a number, so the two are dereferenced below only
    // when they have values.
    if (&source != &target && !(from && into)) {
        return std::nullopt;
    }
    // Only a target that cannot be null needs the run-time check; otherwise an absent value
    // travels on as a null slot.
    const Operand present = value.IsOptional() && !to.CanBeNull() ? RequirePresent(value, source) : value;
    // Integers already travel at full width.
    if (from == into || (*into <= Kind::UInt64 && Widens(*from, *into))) {
        // Covers an enumeration and its underlying number, integer widening, and adding an
        // optional layer. The slot is the same in each case, so no step is added and a constant
        // stays known.
        return Operand{&to, present.Code, present.Constant};
    }
    const UnaryOperation convert = FindNumberConversion(*from, *into, isChecked);
    // Converts a literal while binding: 5 wanted as a double becomes the literal 5.0, with no
    // conversion left for run time. Checked conversions are kept as steps.
    if (present.Constant && !present.IsOptional() && !isChecked) {
        return Literal(to, convert(*present.Constant));
    }
    return Map(present, to, convert);
}

/// An absent operand gives an absent result.
Operand Binder::Map(const Operand& value, const Type& result, UnaryOperation operation) {
    if (!value.IsOptional()) {
        return Emit(result, [code = value.Code, operation](Frame& frame) { return operation(code->Run(frame)); });
    }
    return Emit(result.OrNull(), [code = value.Code, operation](Frame& frame) {
        const Slot operand = code->Run(frame);
        // The null slot is passed through untouched, so an operation is not asked to read a number
        // out of it.
        return operand.IsNull() ? operand : operation(operand);
    });
}

Operand Binder::Box(const Operand& value) {
    // The box records the plain type, so an `int?` holding 5 is boxed as an int, and an empty one
    // becomes null rather than a box around null. The Boxed is kept in the frame's Temporaries
    // because the slot only refers to it.
    return Emit(Of(Kind::Any), [code = value.Code, type = &value.Plain()](Frame& frame) {
        const Slot content = code->Run(frame);
        return content.IsNull() ? content : Slot::OfObject(&frame.Temporaries.Keep(Boxed{type, content}));
    });
}

Operand Binder::Unbox(const Operand& value, const Type& to) {
    // The intermediate type is nullable, since an absent box gives null here. RequirePresent then
    // turns that into an exception if the target cannot be null.
    const Operand content = Emit(to.OrNull(), [code = value.Code, &to](Frame& frame) {
        const Slot box = code->Run(frame);
        if (box.IsNull()) {
            return box;
        }
        const Boxed& boxed = FromSlot<Boxed>(box);
        // Unboxing demands the exact type and converts no numbers: a boxed int cast to a long
        // throws, while a cast to `int` or `int?` succeeds.
        if (boxed.Content != &to.Plain()) {
            throw InvalidCastException(fmt::format("'{}' cannot be converted to '{}'.", boxed.Content->Name, to.Name));
        }
        return boxed.Value;
    });
    return to.CanBeNull() ? content : RequirePresent(content, to);
}

Operand Binder::RequirePresent(const Operand& value, const Type& result) {
    return Emit(result, [code = value.Code](Frame& frame) {
        const Slot content = code->Run(frame);
        return content.IsNull() ? throw InvalidOperationException("The optional value is empty.") : content;
    });
}

/// The type in which two numbers or enumerations meet, optional or not; null when there is none.
const Type* Binder::Promote(const Operand& left, const Operand& right) const {
    const auto a = NumberKind(left.Plain());
    const auto b = NumberKind(right.Plain());
    if (!a || !b) {
        return nullptr;
    }
    // Tries kinds from narrow to wide and takes the first that both sides reach. For a uint and
    // the literal 1, Int32 fails because the uint does not widen to it; UInt32 succeeds because 1
    // fits, so the result is uint.
    for (const Kind kind : {Kind::Int32, Kind::UInt32, Kind::Int64, Kind::UInt64, Kind::Float, Kind::Double}) {
        const auto reaches = [kind](const Operand& operand, Kind own) {
            const auto literal = IntLiteral(operand);
            return own == kind || Widens(own, kind) || (literal && Fits(kind, *literal));
        };
        // Relies on the integer kinds coming before Float. Reaching this with two integers, as
        // with a long and a ulong, means no integer kind holds both.
        if (kind == Kind::Float && std::max(*a, *b) < kind) {
            return nullptr;  // two integers never quietly turn into a float
        }
        if (reaches(left, *a) && reaches(right, *b)) {
            return &Of(kind);
        }
    }
    return nullptr;
}

/// The type to which both convert without a cast; null when there is none.
const Type* Binder::CommonType(const Operand& left, const Operand& right) const {
    const bool areNumbers = left.Plain().IsNumber() && right.Plain().IsNumber();
    if (areNumbers && &left.Plain() != &right.Plain()) {
        const Type* promoted = Promote(left, right);
        // Promote answers with a plain type, so the optional layer of either side is put back
        // here.
        return promoted && (left.IsOptional() || right.IsOptional()) ? promoted->Optional : promoted;
    }
    // The operands' own types are tried before their nullable forms, left before right. For `int`
    // and null, neither type takes both, but `int?` does. The size of the costs plays no part,
    // only whether there is one.
    for (const Type* type : {left.Of, right.Of, &left.Of->OrNull(), &right.Of->OrNull()}) {
        if (ConversionCost(left, *type) && ConversionCost(right, *type)) {
            return type;
        }
    }
    return nullptr;
}

}  // namespace scorvex::expression

/*
 * Binds operator nodes into operands whose steps do the work later, once per evaluation, against a
 * Frame. Operands are bound first, then the possible meanings are tried in a fixed order; a Try
 * method answers nullopt to let the next one have its turn, and only the Bind methods report a
 * failure at the node. Types are compared by address throughout. The emitted lambdas hold plain
 * pointers to the steps and types they use, so those have to live as long as the bound formula.
 */
#include <array>

#include <fmt/format.h>

#include "expression/binder.h"

namespace scorvex::expression {
namespace {

bool IsEquality(NodeKind kind) { return kind == NodeKind::Equal || kind == NodeKind::NotEqual; }
// This test and IsBitwise compare enumerator values, so the kinds between each pair of ends must
// stay next to each other in NodeKind.
bool IsOrder(NodeKind kind) { return kind >= NodeKind::LessThan && kind <= NodeKind::GreaterThanOrEqual; }
bool IsBitwise(NodeKind kind) { return kind >= NodeKind::And && kind <= NodeKind::ExclusiveOr; }
bool IsShift(NodeKind kind) { return kind == NodeKind::LeftShift || kind == NodeKind::RightShift; }

}  // namespace

Operand Binder::BindUnary(const SyntaxNode& node, const OperatorSyntax& syntax, bool isChecked) {
    const Operand value = Bind(node.Child("expression"));
    const Type& type = value.Plain();
    if (type.Is == Kind::Bool && syntax.Kind == NodeKind::Not) {
        return Map(value, type, [](Slot truth) { return Slot::OfBool(!truth.Bool()); });
    }
    // Promoting the operand against itself applies the rules of a binary operator to a single
    // value.
    if (const Type* number = Promote(value, value)) {
        // A negated UInt32 needs a signed type that holds its whole range: 4000000000 becomes
        // -4000000000, which fits only Int64.
        if (number->Is == Kind::UInt32 && syntax.Kind == NodeKind::Negate) {
            number = &Of(Kind::Int64);
        }
        if (const UnaryOperation operation = FindUnaryOperation(syntax.Kind, number->Is, isChecked)) {
            // A negative number is still a literal.
            if (value.Constant && value.Of == number && !isChecked) {
                // Folding happens only when promotion left the type alone. A negated UInt32
                // constant has moved to Int64, so it becomes a step instead.
                return Literal(*number, operation(*value.Constant));
            }
            const Operand result = Map(value, *number, operation);
            // The work is done on the underlying number, so the result is cast back to value.Of,
            // which also keeps an optional enumeration optional. The test relies on where Not
            // stands in NodeKind.
            const bool invertsFlags = type.Is == Kind::Enum && syntax.Kind >= NodeKind::Not;
            return invertsFlags ? *TryCast(result, *value.Of, false) : result;
        }
    }
    if (const auto result = TryRegisteredOperator(syntax.Symbol, {{{}, value}})) {
        return *result;
    }
    node.Fail(fmt::format("The operator '{}' does not apply to '{}'.", syntax.Symbol, value.Of->Name));
}

Operand Binder::BindBinary(const SyntaxNode& node, const OperatorSyntax& syntax, bool isChecked) {
    const NodeKind kind = syntax.Kind;
    const Operand left = Bind(node.Child("left"));
    const Operand right = Bind(node.Child("right"));
    // This comes before arithmetic, and one text is enough: 1 + "a" joins the two instead of
    // looking for a common number type.
    if (kind == NodeKind::Add && (left.Of->Is == Kind::Text || right.Of->Is == Kind::Text)) {
        return Concatenate(left, right);
    }
    // Arithmetic also covers equality and order of numbers. What it declines is split by kind, so
    // an equality or order never reaches the registered operators, and a type that registers one
    // of those symbols would not have it called here.
    auto result = TryArithmetic(kind, left, right, isChecked);
    if (!result) {
        result = IsEquality(kind) ? TryEquality(left, right, kind == NodeKind::Equal)
                 : IsOrder(kind)  ? TryOrder(kind, left, right)
                                  : TryRegisteredOperator(syntax.Symbol, {{{}, left}, {{}, right}});
    }
    if (!result) {
        node.Fail(fmt::format("The operator '{}' does not apply to '{}' and '{}'.", syntax.Symbol, left.Of->Name,
                              right.Of->Name));
    }
    return *result;
}

/// Every operator on numbers, enumerations and truth values.
std::optional<Operand> Binder::TryArithmetic(NodeKind kind, const Operand& left, const Operand& right, bool isChecked) {
    const Type& a = left.Plain();
    const Type& b = right.Plain();
    if (a.Is == Kind::Bool && b.Is == Kind::Bool && IsBitwise(kind)) {
        // Truth values borrow the Int32 operation, which relies on their slots being readable as
        // whole numbers. Through Combine, an absent side makes the result absent even when the
        // other side is false.
        return Combine(left, right, a, FindBinaryOperation(kind, Kind::Int32, false));
    }
    // The left operand alone settles the type of a shift; the right one need only be an integer
    // and is cast to that type below. An Int32 shifted by an Int64 is therefore not widened.
    const Type* type = IsShift(kind) ? (b.IsInteger() ? Promote(left, left) : nullptr) : Promote(left, right);
    const bool areEnumerations = a.Is == Kind::Enum && b.Is == Kind::Enum;
    if (!type || (areEnumerations && &a != &b)) {
        return std::nullopt;
    }
    // Whole numbers have their power taken in double precision, so 2 ** 3 gives the Double 8.
    if (kind == NodeKind::Power && !type->IsReal()) {
        type = &Of(Kind::Double);
    }
    const BinaryOperation operation = FindBinaryOperation(kind, type->Is, isChecked);
    if (!operation) {
        return std::nullopt;
    }
    // Each side keeps its own optionality, so that Combine can tell whether it must check for
    // absent values. The dereference counts on both operands being castable to the type chosen
    // above.
    const Operand first = *TryCast(left, left.IsOptional() ? *type->Optional : *type, false);
    const Operand second = *TryCast(right, right.IsOptional() ? *type->Optional : *type, false);
    if (!IsEquality(kind) && !IsOrder(kind)) {
        // Two values of one enumeration stay in it under a bitwise operator, as with A | B, while
        // A + B gives the underlying number.
        return Combine(first, second, areEnumerations && IsBitwise(kind) ? a : *type, operation);
    }
    if (!first.IsOptional() && !second.IsOptional()) {
        return Combine(first, second, Of(Kind::Bool), operation);
    }
    // Combine would answer absent when a side is absent. TryEquality always gives a plain truth
    // value.
    if (IsEquality(kind)) {
        return TryEquality(first, second, kind == NodeKind::Equal);
    }
    // An absent value is neither less nor greater than anything.
    const Step* lifted = Combine(first, second, Of(Kind::Bool), operation).Code;
    // The lifted step gives an empty slot when a side is absent, and this step relies on Bool()
    // reading that as false. Both 5 < x and 5 >= x are false for an absent x.
    return Emit(Of(Kind::Bool), [lifted](Frame& frame) { return Slot::OfBool(lifted->Run(frame).Bool()); });
}

/// An absent operand gives an absent result.
Operand Binder::Combine(const Operand& left, const Operand& right, const Type& result, BinaryOperation operation) {
    const Step* first = left.Code;
    const Step* second = right.Code;
    if (left.IsOptional() || right.IsOptional()) {
        return Emit(result.OrNull(), [=](Frame& frame) {
            // Both sides run before either is checked, so a failure in the right one still
            // surfaces when the left is absent. The operation itself never gets an empty slot.
            const Slot a = first->Run(frame);
            const Slot b = second->Run(frame);
            return a.IsNull() || b.IsNull() ? Slot() : operation(a, b);
        });
    }
    // A constant right side, as in x * 2, is copied into the step and saves a virtual call on each
    // evaluation.
    if (right.Constant) {
        return Emit(result, [=, b = *right.Constant](Frame& frame) { return operation(first->Run(frame), b); });
    }
    return Emit(result, [=](Frame& frame) {
        // The left value gets its own statement because C++ leaves the order of evaluating
        // arguments open.
        const Slot a = first->Run(frame);
        return operation(a, second->Run(frame));
    });
}

std::optional<Operand> Binder::TryEquality(const Operand& left, const Operand& right, bool wanted) {
    // Comparing with a literal null needs no common type, so it works for a left operand of any
    // type. For x != null, wanted is false: an absent x gives true == false, hence false.
    if (right.Constant && right.Constant->IsNull() && right.Of->Is == Kind::Null) {
        return Emit(Of(Kind::Bool), [code = left.Code, wanted](Frame& frame) {
            return Slot::OfBool(code->Run(frame).IsNull() == wanted);
        });
    }
    const Type* type = CommonType(left, right);
    if (!type) {
        return std::nullopt;
    }
    const Step* first = TryCast(left, *type, false)->Code;
    const Step* second = TryCast(right, *type, false)->Code;
    return Emit(Of(Kind::Bool), [=](Frame& frame) {
        const Slot a = first->Run(frame);
        return Slot::OfBool(SlotsEqual(*type, a, second->Run(frame)) == wanted);
    });
}

std::optional<Operand> Binder::TryOrder(NodeKind kind, const Operand& left, const Operand& right) {
    // No conversion is tried here: both sides must have the very same type, and it must supply a
    // comparison.
    if (left.Of != right.Of || !left.Of->Compare) {
        return std::nullopt;
    }
    const BinaryOperation test = FindBinaryOperation(kind, Kind::Int32, false);
    return Emit(Of(Kind::Bool),
                [first = left.Code, second = right.Code, compare = left.Of->Compare, test](Frame& frame) {
                    const Slot a = first->Run(frame);
                    const Slot b = second->Run(frame);
                    // This has to come before Object() is handed to the comparison, and it makes
                    // every order test on an absent value false.
                    if (a.IsNull() || b.IsNull()) {
                        return Slot::OfBool(false);
                    }
                    // The comparison's answer is tested against zero with the Int32 form of the
                    // same operator: -1 for a <= b becomes -1 <= 0, which is true.
                    return test(Slot::OfInteger(compare(a.Object(), b.Object())), Slot::OfInteger(0));
                });
}

std::optional<Operand> Binder::TryRegisteredOperator(std::string_view symbol, const std::vector<Argument>& operands) {
    // The left operand's type is searched first and the first match wins, so an operator may also
    // be declared by the right operand's type alone.
    for (const Argument& operand : operands) {
        if (auto overload = Choose(*operand.Value.Of, symbol, true, operands)) {
            const Type& result = overload->Chosen->Result->OrNull();
            return Emit(result, [call = std::move(*overload)](Frame& frame) {
                // Two slots suffice because callers pass one or two operands. All arguments run,
                // but the registered function is skipped if any is absent, which is why the result
                // type is made optional.
                std::array<Slot, 2> values;
                bool isAbsent = false;
                for (std::size_t index = 0; index < call.Arguments.size(); ++index) {
                    values[index] = call.Arguments[index]->Run(frame);
                    isAbsent |= values[index].IsNull();
                }
                return isAbsent ? Slot() : call.Chosen->Call(*call.Chosen, values.data(), frame.Temporaries);
            });
        }
    }
    return std::nullopt;
}

Operand Binder::Concatenate(const Operand& left, const Operand& right) {
    const auto textOf = [](const Operand& operand) {
        return [code = operand.Code, type = operand.Of](Frame& frame) {
            const Slot value = code->Run(frame);
            // The converted text is kept in the frame's scratch memory, since the view returned
            // here would otherwise point into a string that is already gone.
            return (type->Is == Kind::Text ? value : frame.Temporaries.KeepText(SlotText(*type, value))).Text();
        };
    };
    return Emit(Of(Kind::Text), [first = textOf(left), second = textOf(right)](Frame& frame) {
        const std::string_view a = first(frame);
        const std::string_view b = second(frame);
        // Checked on the sizes before anything is joined, so the oversized text is never built.
        if (a.size() + b.size() > MaxTextSize) {
            throw InvalidOperationException("The formula builds too long a text.");
        }
        return frame.Temporaries.KeepText(a, b);
    });
}

Operand Binder::BindLogical(const SyntaxNode& node, bool stopsAt) {
    const Step* first = Convert(node, Bind(node.Child("left")), Of(Kind::Bool)).Code;
    const Step* second = Convert(node, Bind(node.Child("right")), Of(Kind::Bool)).Code;
    return Emit(Of(Kind::Bool), [=](Frame& frame) {
        const Slot a = first->Run(frame);
        // With stopsAt false this is a logical "and": a false left side is the answer and the
        // right side never runs. With true it is an "or".
        return a.Bool() == stopsAt ? a : second->Run(frame);
    });
}

Operand Binder::BindCoalesce(const SyntaxNode& node) {
    const Operand left = Bind(node.Child("left"));
    const Operand right = Bind(node.Child("right"));

    // What becomes of a left operand that is there reads it from a local.
    const std::size_t local = product_.localCount_++;
    Operand present = Emit(left.Plain(), [local](Frame& frame) { return frame.Locals[local]; });
    if (const auto conversion = node.FindChild("conversion")) {
        const Types parameters{present.Of};
        const Operand function = BindFunction(*conversion, &parameters, nullptr);
        // The conversion may bring its own parameter list, so the count is checked before
        // Parameters[0] is read.
        if (function.Of->Parameters.size() != 1) {
            node.Fail("The conversion must take one parameter.");
        }
        present = CallFunction(function, {Convert(node, present, *function.Of->Parameters[0]).Code});
    }

    // The left side takes part without its optionality, because the converted branch runs only
    // when a value is there.
    const Type* type = CommonType(present, right);
    if (!type) {
        node.Fail(fmt::format("'{}' and '{}' have no common type.", left.Of->Name, right.Of->Name));
    }
    const Step* converted = Convert(node, present, *type).Code;
    const Step* fallback = Convert(node, right, *type).Code;
    return Emit(*type, [=, first = left.Code](Frame& frame) {
        // The store must come first: the converted step reads this local rather than running the
        // left operand again, so the left side runs once.
        frame.Locals[local] = first->Run(frame);
        return (frame.Locals[local].IsNull() ? fallback : converted)->Run(frame);
    });
}

}  // namespace scorvex::expression

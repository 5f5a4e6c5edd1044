/*
 * Splits the work on a formula into two phases. While binding, nodes become Operands, each pairing
 * a static type with a Step, and mistakes in names or types are reported through the node. While
 * running, a Step pulls its inputs by calling Run on the Steps it has captured and returns a Slot.
 * Emit joins the phases by wrapping a callable as a Step. An Operand also carries what later
 * binding needs: a literal's value, and whether an earlier `?.` makes reads from it null.
 * Variables in scope are state of the Binder, so nested nodes are bound by the same object.
 */
#pragma once

#include <optional>
#include <span>
#include <vector>

#include "expression/bound_expression.h"
#include "expression/operations.h"
#include "expression/syntax.h"

namespace scorvex::expression {

/// A piece of a formula that has been bound.
struct Operand {
    // The static type. Types are compared by address throughout the binder, so two operands have
    // the same type only when they point at the same Type object.
    const Type* Of = nullptr;
    // Computes the value each time it is run. Conversions that leave the slot as it is put the
    // same step under a new type, so one step may be shared by several operands.
    const Step* Code = nullptr;
    /// The value, for a literal that is no object.
    std::optional<Slot> Constant;
    /// It comes from a `?.`, so that whatever is read from it is null too when it is null.
    bool PropagatesNull = false;

    // The type with any optional layer taken off: for an `int?` this is `int`. Of must be set,
    // since it is dereferenced without a check.
    const Type& Plain() const { return Of->Plain(); }
    bool IsOptional() const { return Of->Is == Kind::Optional; }
};

/// Turns a stored tree into the steps of a `BoundExpression`, which is the way to use it.
class Binder {
public:
    static constexpr std::int64_t MaxArrayLength = 1024;
    static constexpr std::size_t MaxTextSize = 16 * 1024;

    // Both arguments are kept as references, so the product and the registry have to outlive the
    // binder.
    Binder(BoundExpression& product, const TypeRegistry& types) : product_(product), types_(types) {}

    void BindRoot(const SyntaxNode& root);

private:
    using Types = std::vector<const Type*>;

    // A name in scope with the operand it stands for. Looking up the name hands out a copy of that
    // operand, so each use refers to the same step.
    struct Variable {
        std::string_view Name;
        Operand Value;
    };

    /// What stands before a dot: a value, a type, or, with neither, a namespace.
    struct Target {
        std::optional<Operand> Value;
        const Type* Named = nullptr;
    };

    // Name is empty for a positional argument. Overload choice depends on that to tell positional
    // arguments from named ones.
    struct Argument {
        std::string_view Name;
        Operand Value;
    };

    /// A member with its arguments in order and converted.
    struct Overload {
        // Points into the Members of the type that was searched, and emitted steps go on referring
        // to it, so that Member must stay where it is for as long as the steps may run.
        const Member* Chosen;
        std::vector<const Step*> Arguments;
    };

    /// What a value of a function type points at.
    struct Lambda {
        std::size_t FirstLocal;
        const Step* Body;

        Slot Call(std::span<const Slot> arguments, Frame& frame) const;
    };

    // binder.cpp: the kinds of node, types, arrays and lambdas.
    Operand Bind(const SyntaxNode& node);
    Operand BindConstant(const SyntaxNode& node);
    Operand BindScope(const SyntaxNode& node, bool isChecked);
    Operand BindDefault(const SyntaxNode& node, const Type& type);
    Operand BindCast(const SyntaxNode& node, bool isChecked);
    Operand BindTypeTest(const SyntaxNode& node);
    Operand BindCondition(const SyntaxNode& node);
    Operand BindNew(const SyntaxNode& node);
    Operand BindMemberInit(const SyntaxNode& node);
    Operand BindListInit(const SyntaxNode& node);
    Operand BindArray(const SyntaxNode& node, const Type& element, const std::vector<SyntaxArgument>& items);
    Operand BindArrayBounds(const SyntaxNode& node);
    Operand BindFunction(const SyntaxNode& node, const Types* parameters, const Type* result);
    Operand BindLambda(const SyntaxNode& node, const Types* parameters, const Type* result);
    const Type& Resolve(const SyntaxNode& node, const TypeReference& reference);
    const Type& CreatedType(const SyntaxNode& node);
    const Type& ArrayOf(const SyntaxNode& node, const Type& element);
    const Type& FunctionOf(const SyntaxNode& node, const Types& parameters, const Type& result);
    const Type& Intern(Type type);

    // binder_conversions.cpp
    std::optional<int> ConversionCost(const Operand& value, const Type& to) const;
    Operand Convert(const SyntaxNode& node, const Operand& value, const Type& to);
    // Covers more than Convert does: explicit casts such as unboxing or narrowing a variable
    // succeed here but have no ConversionCost. An empty result means that no cast exists; a cast
    // that depends on the value can still throw when the step runs.
    std::optional<Operand> TryCast(const Operand& value, const Type& to, bool isChecked);
    Operand Map(const Operand& value, const Type& result, UnaryOperation operation);
    Operand Box(const Operand& value);
    Operand Unbox(const Operand& value, const Type& to);
    Operand RequirePresent(const Operand& value, const Type& result);
    const Type* Promote(const Operand& left, const Operand& right) const;
    const Type* CommonType(const Operand& left, const Operand& right) const;

    // binder_operators.cpp
    Operand BindUnary(const SyntaxNode& node, const OperatorSyntax& syntax, bool isChecked);
    Operand BindBinary(const SyntaxNode& node, const OperatorSyntax& syntax, bool isChecked);
    Operand BindLogical(const SyntaxNode& node, bool stopsAt);
    Operand BindCoalesce(const SyntaxNode& node);
    std::optional<Operand> TryArithmetic(NodeKind kind, const Operand& left, const Operand& right, bool isChecked);
    std::optional<Operand> TryEquality(const Operand& left, const Operand& right, bool wanted);
    std::optional<Operand> TryOrder(NodeKind kind, const Operand& left, const Operand& right);
    std::optional<Operand> TryRegisteredOperator(std::string_view symbol, const std::vector<Argument>& operands);
    Operand Concatenate(const Operand& left, const Operand& right);
    Operand Combine(const Operand& left, const Operand& right, const Type& result, BinaryOperation operation);

    // binder_members.cpp
    Target BindTarget(const SyntaxNode& node);
    Target BindName(const SyntaxNode& node);
    Target BindBareName(const SyntaxNode& node, std::string_view name);
    std::optional<Target> BindQualifier(const SyntaxNode& node, std::string_view referenceKey);
    Operand RequireValue(const SyntaxNode& node, const Target& target);
    Operand BindCall(const SyntaxNode& node);
    Operand BindInvoke(const SyntaxNode& node);
    Operand CallFunction(const Operand& function, std::vector<const Step*> arguments);
    Operand BindIndex(const SyntaxNode& node);
    Operand BindMember(const SyntaxNode& node, const Target& target, std::string_view name,
                       const std::vector<SyntaxArgument>& arguments);
    Operand BindRegistered(const SyntaxNode& node, const Type& type, const Operand* target, std::string_view name,
                           const std::vector<SyntaxArgument>& arguments);
    std::optional<Operand> TryCommonMember(const SyntaxNode& node, const Operand& target, std::string_view name,
                                           const std::vector<SyntaxArgument>& arguments);
    std::optional<Operand> TryCollectionMember(const SyntaxNode& node, const Operand& target, std::string_view name,
                                               const std::vector<SyntaxArgument>& arguments);
    Operand BindQuantifier(const Operand& list, std::string_view name, const SyntaxNode& predicate);
    Operand BindElement(const SyntaxNode& node, const Operand& collection, const Operand& index);
    std::vector<Argument> BindArguments(const std::vector<SyntaxArgument>& arguments);
    std::optional<Overload> Choose(const Type& type, std::string_view name, bool isStatic,
                                   const std::vector<Argument>& arguments);
    // Defined in binder_members.cpp rather than here, so only code in that file can instantiate
    // it. A caller elsewhere would need the definition moved into this header.
    template <class Read>
    Operand OnTarget(const Operand& target, std::string_view name, const Type& result, Read read);

    const Type& Of(Kind kind) const;
    Operand Literal(const Type& type, Slot value);

    /// Adds a step that runs `run(frame)`.
    template <class Function>
    Operand Emit(const Type& type, Function run) {
        // Each callable passed to Emit gets a step type of its own, which stores the callable by
        // value. Whatever the callable captured by reference or pointer must therefore live as
        // long as the step, which is why callers capture Types and Steps but copy names.
        struct FunctionStep final : Step {
            explicit FunctionStep(Function&& function) : Body(std::move(function)) {}
            // Run is const, so the callable is invoked as const and a mutable lambda will not
            // compile here. State that belongs to one evaluation goes in the frame or in locals of
            // the callable.
            Slot Run(Frame& frame) const override { return Body(frame); }

            Function Body;
        };
        return Keep(type, new FunctionStep(std::move(run)));
    }
    Operand Keep(const Type& type, Step* step);

    BoundExpression& product_;
    const TypeRegistry& types_;
    // Used as a stack: names are searched from the back, so the variable added last hides an outer
    // one of the same name.
    std::vector<Variable> variables_;
    bool isChecked_ = false;
};

}  // namespace scorvex::expression

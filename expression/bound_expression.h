#pragma once

#include <list>
#include <memory>
#include <string>
#include <vector>

#include "base/value.h"
#include "expression/type.h"

namespace scorvex::expression {

class TypeRegistry;

/// What a formula is given and what it must answer.
struct Signature {
    std::vector<Parameter> Parameters;
    /// Null to take whatever the formula gives.
    const Type* Result = nullptr;
    /// The type of `this`; null when there is none.
    const Type* Owner = nullptr;
};

/// The state of one evaluation.
struct Frame {
    const Slot* Arguments;
    Slot Owner;
    Slot* Locals;  // the parameters of the lambdas
    Scratch& Temporaries;
};

/// One operation of a bound formula, with all names and types already settled. It runs its own operands.
class Step {
public:
    virtual ~Step() = default;
    virtual Slot Run(Frame& frame) const = 0;
};

/// A formula that has been checked against its types and is ready to run, from any thread.
class BoundExpression {
public:
    /// Throws `ExpressionException`, or `InvalidCastException` when the formula gives the wrong type of result.
    BoundExpression(Value tree, Signature signature, const TypeRegistry& types);

    /// Takes one slot for each parameter. The result may point into `scratch`. Whatever fails on the way throws.
    Slot Evaluate(const Slot* arguments, const void* owner, Scratch& scratch) const {
        Slot* locals = localCount_ == 0 ? nullptr : scratch.NewSlots(localCount_).data();
        Frame frame{arguments, Slot::OfObject(owner), locals, scratch};
        return root_->Run(frame);
    }

    /// Its result type is always set.
    const Signature& GetSignature() const { return signature_; }

    /// The formula as source text.
    std::string ToString() const;

private:
    friend class Binder;

    Value tree_;
    Signature signature_;
    const Step* root_ = nullptr;
    std::size_t localCount_ = 0;
    std::vector<std::unique_ptr<Step>> steps_;
    std::list<Type> ownTypes_;  // the arrays and functions that the formula makes
};

}  // namespace scorvex::expression

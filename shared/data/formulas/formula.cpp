/*
 * Turns a formula's stored tree into a bound expression and runs it. `Bind` comes first and uses
 * up the stored tree; formulas with the same signature, tree and registry can then hold one bound
 * expression through the shared bindings. Evaluation passes the outcome to a receiver callback,
 * and the `Try` form turns failures into false and a log entry.
 */
#include "shared/data/formulas/formula.h"

#include <atomic>

#include <fmt/format.h>

#include "base/failures.h"
#include "expression/bound_expression.h"
#include "expression/renderer.h"
#include "expression/syntax.h"
#include "expression/type_registry.h"

namespace scorvex {
namespace {

using expression::Slot;

/// A formula that only passes a context by still binds where the layer that defines it is not in use.
const expression::Type& TypeNamed(const expression::TypeRegistry& types, std::string_view name) {
    // Signatures keep pointers to types, so the placeholder must outlive this call. All missing
    // names share it.
    static const expression::Type unregistered{.Name = "an unregistered class"};
    const expression::Type* type = types.Find(name);
    return type ? *type : unregistered;
}

expression::Signature Resolve(const FormulaSignature& names, const expression::TypeRegistry& types) {
    expression::Signature signature{{}, &TypeNamed(types, names.ResultType), &TypeNamed(types, names.Owner)};
    // The two lists run in parallel: `ParameterTypes` needs an entry for each name.
    for (std::size_t index = 0; index < names.ParameterNames.size(); ++index) {
        signature.Parameters.push_back(
            {&TypeNamed(types, names.ParameterTypes[index]), std::string(names.ParameterNames[index])});
    }
    return signature;
}

std::string SourceOf(const Value& tree) {
    if (!tree.If<ValueMap>()) {
        return "<none>";
    }
    try {
        const std::string* source = expression::SyntaxNode(tree).SourceText();
        return source ? *source : expression::Render(tree);
    } catch (const Exception&) {
        // This text goes into the message of another failure, which a throw from here would
        // replace.
        return "<expression rendering failed>";
    }
}

std::string ArgumentsText(const expression::BoundExpression& formula, const Slot* arguments) {
    std::string text;
    for (const auto& parameter : formula.GetSignature().Parameters) {
        try {
            // The pointer advances before `SlotText` runs, so after a throw the next parameter
            // still reads its own slot.
            text += expression::SlotText(*parameter.Of, *arguments++);
        } catch (const std::exception&) {
            // What broke the formula may break the argument's text form too, and the caller is promised no failure.
            text += parameter.Of->Name;
        }
    }
    return text;
}

}  // namespace

std::string FormulaSignature::ClassName() const { return fmt::format("{}{}Expression", Owner, Member); }

void FormulaBase::Bind(const expression::TypeRegistry& types, std::string_view ownerId, FormulaBindings* shared) {
    // The tree leaves this object whether or not binding succeeds.
    const Value tree = std::exchange(stored_, {});
    if (tree.IsNull()) {
        return;
    }
    static std::atomic<std::uint64_t> bindings{0};
    // The key compares addresses, not contents: equal trees stored apart are bound separately, and
    // an entry has meaning only while those objects stay in place.
    const std::tuple<const void*, const void*, const void*> key(signature_, tree.If<ValueMap>(), &types);
    // A tree that is not a map has a null address in the key. Without this test, the constants 2
    // and 5 under one signature would share the first one's binding.
    const bool isShared = shared && std::get<1>(key);
    if (isShared) {
        if (const auto found = shared->bound_.find(key); found != shared->bound_.end()) {
            bound_ = found->second;
            // Formulas sharing an expression still get distinct identities, counted from 1.
            // Relaxed order is enough, as only uniqueness matters.
            identity_ = bindings.fetch_add(1, std::memory_order_relaxed) + 1;
            return;
        }
    }
    try {
        bound_ = std::make_shared<expression::BoundExpression>(tree, Resolve(*signature_, types), types);
        identity_ = bindings.fetch_add(1, std::memory_order_relaxed) + 1;
        // Reached only after a successful bind, so a broken tree fails anew for each owner, with
        // that owner's id in the message.
        if (isShared) shared->bound_.emplace(key, bound_);
    } catch (const Exception& failure) {
        throw InvalidOperationException(
            fmt::format("An error occurred while trying to create {} Expression '{}' for {} with id '{}':\r\n{}",
                        signature_->Member, SourceOf(tree), signature_->Owner, ownerId, failure.Message()),
            std::current_exception());
    }
}

const expression::BoundExpression& FormulaBase::GetExpression() const {
    if (!bound_) {
        throw NullReferenceException(fmt::format("The {} has no {} formula.", signature_->Owner, signature_->Member));
    }
    return *bound_;
}

std::string FormulaBase::ToString() const { return bound_ ? bound_->ToString() : std::string(); }

std::int32_t FormulaBase::GetHashCode() const {
    return static_cast<std::int32_t>(std::hash<std::uint64_t>()(identity_));
}

void FormulaBase::Evaluate(const Slot* arguments, Receiver receive, void* result) const {
    // The scratch lives until `receive` returns, so the receiver must copy out anything that
    // refers to it.
    expression::Scratch scratch;
    receive(GetExpression().Evaluate(arguments, owner_, scratch), result);
}

bool FormulaBase::TryEvaluate(const Slot* arguments, Receiver receive, void* result, ILog* log) const {
    // A missing formula is a quiet false without a log; with one, it goes on to the throw in
    // `GetExpression`, so that it gets reported.
    if (!bound_ && !log) {
        return false;
    }
    try {
        Evaluate(arguments, receive, result);
        return true;
    } catch (const std::exception& failure) {
        if (log && log->IsErrorEnabled()) {
            // `bound_` may be null here, which `ToString` tolerates but `ArgumentsText` cannot.
            log->ErrorFormat("An error occurred while executing '{0}' expression with arguments '{1}':{2}{3}",
                             ToString(), bound_ ? ArgumentsText(*bound_, arguments) : "", "\n",
                             DescribeFailure(failure));
        }
        return false;
    }
}

}  // namespace scorvex

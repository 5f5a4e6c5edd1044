#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>

#include "base/log.h"
#include "base/value.h"
#include "expression/slot.h"

namespace scorvex {

namespace expression {
class BoundExpression;
class TypeRegistry;
}  // namespace expression

/// What all formulas of one member of one schema have in common. Types are given by the names under which the
/// type registry knows them, so that the game data can declare formulas over types of the layers above it.
struct FormulaSignature {
    std::string_view Owner;
    std::string_view Member;
    std::string_view ResultType;
    std::span<const std::string_view> ParameterTypes;
    std::span<const std::string_view> ParameterNames;

    /// "AbilityTemplateUseCostExpression" and the like.
    std::string ClassName() const;
};

/// What one load has bound: formulas of one member whose stored trees are one and the same share their binding.
class FormulaBindings {
private:
    friend class FormulaBase;

    /// By signature, stored tree and type registry.
    std::map<std::tuple<const void*, const void*, const void*>, std::shared_ptr<const expression::BoundExpression>>
        bound_;
};

/// A formula member of a game-data record, as the loader sees it. The loader calls `Store` for each tree that it
/// reads or patches in, `Bind` once the record is complete, and `SetOwner` when it initialises the record.
class FormulaBase {
public:
    /// Whether the record has a formula for this member.
    explicit operator bool() const { return bound_ != nullptr; }

    const FormulaSignature& Signature() const { return *signature_; }

    /// Keeps a stored tree until `Bind`. A null value stands for no formula.
    void Store(Value tree) { stored_ = std::move(tree); }
    const Value& StoredTree() const { return stored_; }

    /// Binds the stored tree, if there is one, and lets go of it. A tree that does not bind is an
    /// `InvalidOperationException` that names the member, the formula and its owner. `types` must outlive the formula.
    /// With `shared`, a tree that another formula of the same member has bound against the same `types` is not bound
    /// again: the two run the same steps, yet stay two formulas.
    void Bind(const expression::TypeRegistry& types, std::string_view ownerId, FormulaBindings* shared = nullptr);

    /// Sets what the formula calls `this`: the address of the whole record, of the type that the signature names.
    void SetOwner(const void* owner) { owner_ = owner; }

    /// Throws when the formula is absent.
    const expression::BoundExpression& GetExpression() const;

    /// The formula as source text, with member names as the data writes them; empty when absent.
    std::string ToString() const;

    /// Formulas compare by identity: two that read the same are still two formulas.
    friend bool operator==(const FormulaBase& left, const FormulaBase& right) {
        return left.identity_ == right.identity_;
    }
    std::int32_t GetHashCode() const;

protected:
    /// Copies the result out while the temporaries that it may point into are still alive.
    using Receiver = void (*)(expression::Slot value, void* result);

    explicit FormulaBase(const FormulaSignature& signature) : signature_(&signature) {}

    void Evaluate(const expression::Slot* arguments, Receiver receive, void* result) const;
    bool TryEvaluate(const expression::Slot* arguments, Receiver receive, void* result, ILog* log) const;

private:
    const FormulaSignature* signature_;
    const void* owner_ = nullptr;
    std::shared_ptr<const expression::BoundExpression> bound_;
    /// Which binding this is: none is 0, and a copy keeps it.
    std::uint64_t identity_ = 0;
    Value stored_;
};

/// The registry's name of a parameter or result type; formula_types.h has one for each.
template <class T>
inline constexpr std::string_view FormulaTypeName{};

/// A text that can be a template argument.
template <std::size_t Size>
struct FormulaName {
    consteval FormulaName(const char (&text)[Size]) { std::copy_n(text, Size, Characters); }
    constexpr std::string_view View() const { return {Characters, Size - 1}; }

    char Characters[Size]{};
};

template <FormulaName Owner, FormulaName Member, class Function, FormulaName... Names>
class Formula;

/// A designer's formula with the given C++ signature. Parameters of class type may be incomplete.
template <FormulaName Owner, FormulaName Member, class Result, class... Parameters, FormulaName... Names>
class Formula<Owner, Member, Result(Parameters...), Names...> final : public FormulaBase {
    static_assert(sizeof...(Parameters) == sizeof...(Names), "Each parameter needs a name.");

    static constexpr std::string_view parameterTypes_[] = {FormulaTypeName<std::remove_cvref_t<Parameters>>...};
    static constexpr std::string_view parameterNames_[] = {Names.View()...};

public:
    using Function = std::function<Result(Parameters...)>;

    static constexpr FormulaSignature ClassSignature{Owner.View(), Member.View(), FormulaTypeName<Result>,
                                                     parameterTypes_, parameterNames_};

    Formula() : FormulaBase(ClassSignature) {}

    /// Any failure reaches the caller. An absent formula is a `NullReferenceException`.
    Result Invoke(Parameters... arguments) const {
        const expression::Slot slots[] = {Pass(arguments)...};
        Result result{};
        Evaluate(slots, Receive, &result);
        return result;
    }

    /// On any failure, absence included: leaves the default in `result`, writes one error to `log` and answers false.
    bool TryInvoke(Parameters... arguments, Result& result, ILog* log = nullptr) const {
        const expression::Slot slots[] = {Pass(arguments)...};
        result = Result{};
        return TryEvaluate(slots, Receive, &result, log);
    }

    /// On any failure, absence included: writes one error to `log` and answers `result`.
    Result InvokeSafe(Parameters... arguments, Result result, ILog* log = nullptr) const {
        const expression::Slot slots[] = {Pass(arguments)...};
        TryEvaluate(slots, Receive, &result, log);
        return result;
    }

    /// The formula as a function to keep for as long as the game data lives. Throws when the formula is absent.
    Function CompileAot() const {
        GetExpression();
        return [this](Parameters... arguments) { return Invoke(arguments...); };
    }
    /// The same function: bound trees are evaluated as they stand, so there is only one way to compile them.
    Function Compile() const { return CompileAot(); }

private:
    static expression::Slot Pass(std::int32_t value) { return expression::Slot::OfInteger(value); }
    static expression::Slot Pass(float value) { return expression::Slot::OfFloat(value); }
    static expression::Slot Pass(double value) { return expression::Slot::OfDouble(value); }
    template <class Object>
    static expression::Slot Pass(const Object& value) {
        return expression::Slot::OfObject(std::addressof(value));
    }

    static void Receive(expression::Slot value, void* result) {
        auto& target = *static_cast<Result*>(result);
        if constexpr (std::is_integral_v<Result>) {
            target = static_cast<Result>(value.Integer());
        } else if constexpr (std::is_same_v<Result, float>) {
            target = value.Float();
        } else if constexpr (std::is_same_v<Result, double>) {
            target = value.Double();
        } else {
            target = value.IsNull() ? Result{} : *static_cast<const Result*>(value.Object());
        }
    }
};

}  // namespace scorvex

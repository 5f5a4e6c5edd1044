#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "base/record.h"

namespace scorvex {

class IServiceProvider;

/// What a predicate answers: it holds, it does not, or `CannotTell` because the thing to test is missing.
using Verdict = std::optional<bool>;
inline constexpr std::nullopt_t CannotTell = std::nullopt;

/// `Stop` makes a requirement guard the ones after it: when it fails, they are not evaluated.
enum class OnCheckFailure { Continue, Stop };

/// The outcome of one requirement.
struct RequirementCheckResult {
    std::string_view CheckMethod;  // the predicate's name
    std::vector<std::string> Arguments;
    bool Result = false;

    /// Such as "!ItemIsExists(42)"; a passed requirement has no exclamation mark.
    std::string ToString() const;
};

namespace detail {

/// The unqualified name at the end of a signature of the form "... [Predicate = &scope::Name]".
constexpr std::string_view NameInSignature(std::string_view signature) {
    signature = signature.substr(0, signature.rfind(']'));
    return signature.substr(signature.find_last_of(":& ") + 1);
}

template <auto Predicate>
constexpr std::string_view PredicateName() {
    return NameInSignature(__PRETTY_FUNCTION__);
}

/// A predicate with its arguments.
class BoundCheck {
public:
    virtual ~BoundCheck() = default;
    virtual Verdict Evaluate(const IServiceProvider& serviceProvider) const = 0;
    virtual std::vector<std::string> ArgumentTexts() const = 0;
};

/// A block may outlive the command that built it, so it keeps copies of the arguments.
template <class Parameter>
using StoredArgument =
    std::conditional_t<std::is_same_v<Parameter, std::string_view>, std::string, std::remove_cvref_t<Parameter>>;

template <class Answer, class... Parameters>
class BoundFunction final : public BoundCheck {
public:
    using Function = Answer (*)(const IServiceProvider&, Parameters...);

    explicit BoundFunction(Function function, StoredArgument<Parameters>... arguments)
        : function_(function), arguments_(std::move(arguments)...) {}

    Verdict Evaluate(const IServiceProvider& serviceProvider) const override {
        return std::apply([&](const auto&... arguments) { return function_(serviceProvider, arguments...); },
                          arguments_);
    }

    std::vector<std::string> ArgumentTexts() const override {
        return std::apply([](const auto&... arguments) { return std::vector<std::string>{TextOf(arguments)...}; },
                          arguments_);
    }

private:
    Function function_;
    std::tuple<StoredArgument<Parameters>...> arguments_;
};

template <class Answer, class... Parameters, class... Arguments>
std::shared_ptr<const BoundCheck> Bind(Answer (*function)(const IServiceProvider&, Parameters...),
                                       Arguments&&... arguments) {
    return std::make_shared<BoundFunction<Answer, Parameters...>>(function, std::forward<Arguments>(arguments)...);
}

}  // namespace detail

/// The conditions of a command, in order. A predicate is a plain function, and is reported under its own name:
///
///     Verdict ItemIsExists(const IServiceProvider& services, std::int32_t itemId);  // or answering bool
///
///     return RequirementsBlock().Add<ItemIsExists>(Stop, ItemId).Add<ItemIsNotBusy>(Continue, ItemId);
class RequirementsBlock {
public:
    struct Requirement {
        std::string_view CheckFunction;  // the predicate's name
        std::shared_ptr<const detail::BoundCheck> CheckFunctionAdapter;
        OnCheckFailure CheckFailureBehavior = OnCheckFailure::Continue;
    };

    RequirementsBlock() = default;

    /// The read-only block of commands without conditions.
    static const RequirementsBlock& Empty();

    template <auto Predicate, class... Arguments>
    RequirementsBlock& Add(OnCheckFailure failureBehavior, Arguments&&... arguments) & {
        constexpr auto name = detail::PredicateName<Predicate>();
        Append({name, detail::Bind(Predicate, std::forward<Arguments>(arguments)...), failureBehavior});
        return *this;
    }

    template <auto Predicate, class... Arguments>
    RequirementsBlock&& Add(OnCheckFailure failureBehavior, Arguments&&... arguments) && {
        return std::move(Add<Predicate>(failureBehavior, std::forward<Arguments>(arguments)...));
    }

    /// Evaluates this block and those chained to it, up to the first failed `Stop` or the first `CannotTell`.
    std::vector<RequirementCheckResult> Check(const IServiceProvider& serviceProvider,
                                              bool skipSuccessful = true) const;
    /// Whether every requirement holds.
    bool CheckFast(const IServiceProvider& serviceProvider) const;
    /// One line for each failed requirement.
    std::string PrintFailedChecks(const IServiceProvider& serviceProvider) const;

    /// The block's own requirements, without those of a chained block.
    auto begin() const { return requirements_.begin(); }
    auto end() const { return requirements_.end(); }

    std::string ToString() const;

    using Pointer = std::shared_ptr<RequirementsBlock>;

    /// Chains `b2` after `b1` and answers `b1`; with either absent, answers the other.
    friend Pointer operator+(const Pointer& b1, const Pointer& b2);
    /// Undoes `b1 + b2`.
    friend Pointer operator-(const Pointer& b1, const Pointer& b2);

private:
    void Append(Requirement requirement);
    void RequireWritable() const;

    template <class Visitor>
    void Evaluate(const IServiceProvider& serviceProvider, Visitor visit) const;

    std::vector<Requirement> requirements_;
    bool isReadOnly_ = false;
    Pointer nextBlock_;
};

/// The first result of the predicate with that name, or null.
const RequirementCheckResult* TryGet(const std::vector<RequirementCheckResult>& results, std::string_view checkName);
bool Contains(const std::vector<RequirementCheckResult>& results, std::string_view checkName);
bool IsOk(const std::vector<RequirementCheckResult>& results);

template <auto Predicate>
bool Contains(const std::vector<RequirementCheckResult>& results) {
    return Contains(results, detail::PredicateName<Predicate>());
}

}  // namespace scorvex

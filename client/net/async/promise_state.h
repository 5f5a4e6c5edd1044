#pragma once

#include <atomic>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "base/function_ref.h"

namespace scorvex {

class MainThreadContext;

namespace detail {

class RoutineRunner;

/// What the copies of a `Promise` share, apart from the value.
class PromiseState : public std::enable_shared_from_this<PromiseState> {
public:
    /// It is handed the state, so that it need not keep the state alive.
    using Continuation = std::function<void(const std::shared_ptr<PromiseState>&)>;

    enum class Outcome { Pending, Succeeded, Failed, Abandoned };

    PromiseState();

    Outcome GetOutcome() const { return outcome_; }
    /// Null unless the outcome is `Failed`. Does not count as observing.
    std::exception_ptr PeekError() const { return outcome_ == Outcome::Failed ? error_ : nullptr; }

    /// `storeValue` runs only if this call is the one that settles the promise.
    bool TrySucceed(FunctionRef<void()> storeValue);
    bool TryFail(std::exception_ptr fault);
    void Dispose();
    /// Like `Dispose`, but nobody is told. For the end of the program.
    void Discard();
    void Attach(Continuation continuation);
    void Wait() const { outcome_.wait(Outcome::Pending); }

    std::atomic<bool> IsDisposed = false;
    std::atomic<bool> IsErrorObserved = false;
    bool CantBeDisposed = false;
    /// Set for the promise of a routine.
    std::weak_ptr<RoutineRunner> Runner;

private:
    bool TrySettle(Outcome outcome, FunctionRef<void()> store);
    void ExecuteContinuations();

    std::mutex mutex_;
    std::atomic<Outcome> outcome_ = Outcome::Pending;
    std::exception_ptr error_;
    std::vector<Continuation> continuations_;
    std::shared_ptr<MainThreadContext> context_;
};

template <class T>
struct PromiseStateOf : PromiseState {
    std::optional<T> Value;
};

}  // namespace detail
}  // namespace scorvex

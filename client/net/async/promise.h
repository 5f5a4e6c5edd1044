#pragma once

#include <string>
#include <type_traits>

#include "base/composite_format.h"
#include "base/time_span.h"
#include "client/net/async/aggregate_exception.h"
#include "client/net/async/promise_state.h"
#include "engine/tasks/task.h"

namespace scorvex {

template <class T = void>
class Promise;

/// The outcome of work that ends later, once: in success, in failure or by disposal.
///
/// A new promise is pending, and copies refer to the same one; where there may be none, use `std::optional`.
/// Any thread may complete it. Its continuations run newest first, inside the completing call, unless it was made on
/// the main thread and completed on another: then they are posted back.
/// Wait for it with `ContinueWith`, with `co_yield` in a `Coroutine`, or with `co_await` in an engine task.
template <>
class Promise<void> {
public:
    Promise();
    // There is no move, which would leave a promise that refers to nothing.
    Promise(const Promise&) = default;
    Promise& operator=(const Promise&) = default;

    /// Has succeeded, and cannot be disposed.
    static const Promise& Fulfilled();
    static Promise FromError(std::exception_ptr error);
    /// Succeeds in the first stepping pass after `timeSpan` has gone by on the wall clock.
    static Promise Delayed(TimeSpan timeSpan);
    /// Completes after all of them, and fails with their distinct failures if there are any.
    static Promise WhenAll(const std::vector<Promise>& promises);
    /// Takes the outcome of whichever completes first.
    static Promise WhenAny(const Promise& first, const Promise& second);

    /// True after any outcome, disposal included.
    bool IsCompleted() const { return state_->GetOutcome() != Outcome::Pending; }
    bool HasErrors() const { return state_->GetOutcome() == Outcome::Failed; }
    /// Also true for a promise that had completed before; that one keeps its value or failure.
    bool IsDisposed() const { return state_->IsDisposed; }
    bool IsErrorObserved() const { return state_->IsErrorObserved; }
    /// The `AggregateException`, or null. Reading it counts as observing it.
    std::exception_ptr Error() const;
    /// `ExceptionUtils::Unwrap` of `Error()`.
    std::exception_ptr UnwrappedError() const { return ExceptionUtils::Unwrap(Error()); }
    /// Throws while pending, and after a failure: its cause if it has just one, else the aggregate.
    void GetResult() const;

    // The `Try` forms return false, and the others throw, when the promise has completed already.
    bool TrySetCompleted() const;
    bool TrySetFailed(std::exception_ptr fault) const { return state_->TryFail(std::move(fault)); }
    template <std::derived_from<std::exception> Failure>
    bool TrySetFailed(Failure fault) const {
        return TrySetFailed(std::make_exception_ptr(std::move(fault)));
    }
    void SetFailed(std::exception_ptr fault) const { RequireSettled(TrySetFailed(std::move(fault))); }
    void SetFailed(std::vector<std::exception_ptr> faults) const;

    /// Completes a pending promise with neither value nor failure. A routine is ended where it waits.
    void Dispose() const;

    /// Calls `callback(promise)` after any outcome; at once if there is one already. The promise that is returned
    /// gets the callback's result or failure.
    template <class Callback>
    auto ContinueWith(Callback callback) const {
        return Continue<Promise>(std::nullopt, std::move(callback));
    }
    /// The same, unless `owner` has ended by then; the returned promise is then disposed.
    template <class Callback>
    auto ContinueWith(const engine::Owner& owner, Callback callback) const {
        return Continue<Promise>(owner.GetLifetime(), std::move(callback));
    }

    /// Completes `target` with this promise's success or failure, but not with its value.
    void PropagateTo(const Promise& target) const;
    /// Succeeds after any outcome of this promise, and leaves a failure unobserved.
    Promise IgnoreFault() const;
    /// Logs the failure, should there be one.
    Promise LogErrors() const;

    /// Fails with the `AggregateException`, and is cancelled when the promise is disposed while pending.
    engine::Task<> AsTask() const;
    /// Blocks until completion. Not for the main thread.
    void Wait() const;

    std::string ToString() const { return IsCompleted() ? "Fulfilled promise." : "Unfulfilled promise"; }
    friend bool operator==(const Promise&, const Promise&) = default;

protected:
    friend class detail::RoutineRunner;
    using Outcome = detail::PromiseState::Outcome;

    explicit Promise(std::shared_ptr<detail::PromiseState> state) : state_(std::move(state)) {}

    void RequireSettled(bool settled) const;
    bool IsAbandoned() const { return state_->GetOutcome() == Outcome::Abandoned; }

    template <class Self, class Callback>
    auto Continue(std::optional<engine::Lifetime> owner, Callback callback) const;

    std::shared_ptr<detail::PromiseState> state_;
};

/// A promise of a value. It converts to the plain promise of the same work.
template <class T>
class Promise : public Promise<> {
public:
    Promise() : Promise<>(std::make_shared<detail::PromiseStateOf<T>>()) {}

    static Promise FromResult(T value) {
        const Promise promise;
        promise.SetResult(std::move(value));
        return promise;
    }

    static Promise FromError(std::exception_ptr error) {
        RequireNotNull(error, "error");
        const Promise promise;
        promise.SetFailed(std::move(error));
        return promise;
    }

    bool TrySetResult(T value) const {
        return state_->TrySucceed([&] { Slot().emplace(std::move(value)); });
    }
    void SetResult(T value) const { RequireSettled(TrySetResult(std::move(value))); }

    /// The value, which lives as long as the promise; a default one if it completed without. Throws like the plain
    /// form.
    const T& GetResult() const {
        Promise<>::GetResult();
        if (Slot()) return *Slot();
        if constexpr (std::is_default_constructible_v<T>) {
            static const T none{};
            return none;
        } else {
            throw ObjectDisposedException("Promise");
        }
    }

    template <class Callback>
    auto ContinueWith(Callback callback) const {
        return Continue<Promise>(std::nullopt, std::move(callback));
    }
    template <class Callback>
    auto ContinueWith(const engine::Owner& owner, Callback callback) const {
        return Continue<Promise>(owner.GetLifetime(), std::move(callback));
    }

    Promise LogErrors() const {
        Promise<>::LogErrors();
        return *this;
    }

    engine::Task<T> AsTask() const {
        const engine::CompletionSource<T> source;
        ContinueWith([source](const Promise& done) {
            if (done.HasErrors()) return source.TrySetFailure(done.Error());
            return done.IsAbandoned() ? source.TrySetCanceled() : source.TrySetResult(done.GetResult());
        });
        return source.AsTask();
    }

    /// Only for a `T` that `Format` can write.
    std::string ToString() const {
        return IsCompleted() ? Format("Fulfilled promise, result={0}.", Slot()) : Promise<>::ToString();
    }

private:
    friend class Promise<>;

    explicit Promise(std::shared_ptr<detail::PromiseState> state) : Promise<>(std::move(state)) {}

    std::optional<T>& Slot() const { return static_cast<detail::PromiseStateOf<T>&>(*state_).Value; }
};

template <class Self, class Callback>
auto Promise<>::Continue(std::optional<engine::Lifetime> owner, Callback callback) const {
    using Result = std::remove_cvref_t<std::invoke_result_t<Callback&, const Self&>>;
    const Promise<Result> next;
    state_->Attach([next, owner, callback = std::move(callback)](const auto& state) mutable {
        if (owner && !owner->IsAlive()) return next.Dispose();
        try {
            const Self done(state);
            if constexpr (std::is_void_v<Result>) {
                callback(done);
                next.TrySetCompleted();
            } else {
                next.TrySetResult(callback(done));
            }
        } catch (...) {
            next.TrySetFailed(std::current_exception());
        }
    });
    return next;
}

}  // namespace scorvex

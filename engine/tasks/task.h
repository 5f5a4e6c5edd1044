#pragma once

#include <type_traits>
#include <utility>

#include "engine/core/signal.h"
#include "engine/tasks/task_state.h"

namespace scorvex::engine {

template <class T>
class TaskPromise;

/// Work on the main thread that ends later: a coroutine, a wait (`waits.h`) or a `CompletionSource`.
///
/// A coroutine runs at once, up to its first wait, and goes on whether or not its task is kept. It is stopped when
/// its `Owner` ends. One without an owner is stopped with the coroutine that called and awaits it.
/// Take arguments by value, and do not make a capturing lambda a coroutine: neither survives a wait.
/// Awaiting a cancelled or stopped task throws `OperationCanceledException`, which silently cancels the waiter too.
/// Copies refer to the same work. A default task counts as done, without a result.
template <class T = void>
class Task {
public:
    using promise_type = TaskPromise<T>;

    Task() = default;
    explicit Task(std::shared_ptr<TaskStateOf<T>> state) : state_(std::move(state)) {}

    /// False for a default task.
    explicit operator bool() const { return state_ != nullptr; }
    TaskStatus Status() const { return state_ ? state_->Status() : TaskStatus::Succeeded; }
    bool IsDone() const { return Status() != TaskStatus::Pending; }
    bool IsPending() const { return !IsDone(); }

    /// The result of a task that is done; throws its failure.
    T Result() const {
        if constexpr (std::is_void_v<T>) {
            if (state_) state_->ThrowUnlessSucceeded();
        } else {
            if (!state_) TaskState().ThrowUnlessSucceeded();
            state_->ThrowUnlessSucceeded();
            return *state_->Value;
        }
    }

    /// Ends the work where it waits. Its locals are destroyed, and whoever awaits it is cancelled.
    void Stop() const {
        if (const auto state = state_) state->Stop();
    }

    /// Says that nobody will await this, so that a failure is reported as soon as it happens.
    void Forget() const {
        if (state_) state_->ReportFailureAtOnce();
    }

    /// Calls `callback`, with the result if there is one, on success, unless `owner` has ended by then.
    template <class Callback>
    Task<> Then(const Owner& owner, Callback callback) const;

    /// The same work, without its result.
    operator Task<>() const
        requires(!std::is_void_v<T>);

    const std::shared_ptr<TaskStateOf<T>>& State() const { return state_; }
    friend bool operator==(const Task&, const Task&) = default;

private:
    std::shared_ptr<TaskStateOf<T>> state_;
};

/// The part of a coroutine's promise that does not depend on its result.
class TaskPromiseBase {
public:
    std::suspend_never initial_suspend() noexcept { return {}; }
    void unhandled_exception() { failure_ = std::current_exception(); }

    auto final_suspend() noexcept {
        struct Ending : std::suspend_always {
            TaskPromiseBase& Promise;
            void await_suspend(std::coroutine_handle<>) noexcept { Promise.state_->End(Promise.failure_); }
        };
        return Ending{{}, *this};
    }

    template <class U>
    auto await_transform(Task<U> task) {
        struct Awaiter : std::suspend_always {
            TaskState& Waiter;
            Task<U> Awaited;
            bool await_suspend(std::coroutine_handle<>) { return Awaited && Waiter.Await(*Awaited.State()); }
            U await_resume() { return Awaited.Result(); }
        };
        return Awaiter{{}, *state_, std::move(task)};
    }

    /// Anything with an `AsTask()` can be awaited too.
    template <class Source>
        requires requires(Source& source) { source.AsTask(); }
    auto await_transform(Source&& source) {
        return await_transform(source.AsTask());
    }

protected:
    static const Owner* OwnerAmong() { return nullptr; }
    template <class First, class... Rest>
    static const Owner* OwnerAmong(First& first, Rest&...) {
        if constexpr (std::is_convertible_v<First*, const Owner*>) return &first;
        return nullptr;
    }

    std::shared_ptr<TaskState> state_;
    std::exception_ptr failure_;
};

template <class T>
class TaskPromiseResult : public TaskPromiseBase {
public:
    void return_value(T value) { static_cast<TaskStateOf<T>&>(*state_).Value.emplace(std::move(value)); }
};

template <>
class TaskPromiseResult<void> : public TaskPromiseBase {
public:
    void return_void() {}
};

template <class T>
class TaskPromise : public TaskPromiseResult<T> {
public:
    template <class... Arguments>
    explicit TaskPromise(Arguments&... arguments) {
        this->state_ = std::make_shared<TaskStateOf<T>>();
        this->state_->Begin(std::coroutine_handle<TaskPromise>::from_promise(*this), this->OwnerAmong(arguments...));
    }

    Task<T> get_return_object() { return Task<T>(std::static_pointer_cast<TaskStateOf<T>>(this->state_)); }
};

/// A task that is settled by hand. Only the first settlement counts, and it resumes the waiters at once.
/// Copies share one task.
template <class T = void>
class CompletionSource {
public:
    Task<T> AsTask() const { return Task<T>(state_); }
    bool IsDone() const { return state_->IsDone(); }

    template <class... Result>
    bool TrySetResult(Result&&... result) const {
        if (IsDone()) return false;
        if constexpr (!std::is_void_v<T>) state_->Value.emplace(std::forward<Result>(result)...);
        return state_->Succeed();
    }
    bool TrySetFailure(std::exception_ptr failure) const { return state_->Fail(std::move(failure)); }
    bool TrySetCanceled() const { return state_->Cancel(); }

    friend bool operator==(const CompletionSource&, const CompletionSource&) = default;

private:
    std::shared_ptr<TaskStateOf<T>> state_ = std::make_shared<TaskStateOf<T>>();
};

/// Stops the work that `slot` holds and keeps `next` there in its place; without `next`, only stops it.
///
/// Dropping or overwriting a task does not end its coroutine, so a member that holds a timer, a retry or a load has
/// to be replaced this way, or the old work goes on beside the new. A slot that is default or done is simply
/// overwritten. `next` has begun by the time the old work stops: stop the slot first where the old work's unwinding
/// would undo what the new one does at once.
template <class T>
void ReplaceTask(Task<T>& slot, std::type_identity_t<Task<T>> next = {}) {
    slot.Stop();
    slot = std::move(next);
}

/// A task that has succeeded with `value` already.
template <class T>
Task<T> CompletedTask(T value) {
    CompletionSource<T> source;
    source.TrySetResult(std::move(value));
    return source.AsTask();
}

/// Raised with the failure of a task that nobody awaited. While it has listeners they take such failures in place of
/// the engine's log.
Signal<const std::exception_ptr&>& UnobservedTaskFailure();

namespace detail {

template <class T, class Callback>
Task<> ContinueWith(const Owner&, Task<T> task, Callback callback) {
    if constexpr (std::is_void_v<T>) {
        co_await task;
        callback();
    } else {
        callback(co_await task);
    }
}

Task<> WithoutResult(std::shared_ptr<TaskState> state);

}  // namespace detail

template <class T>
template <class Callback>
Task<> Task<T>::Then(const Owner& owner, Callback callback) const {
    Task<> continuation = detail::ContinueWith(owner, *this, std::move(callback));
    continuation.Forget();
    return continuation;
}

template <class T>
Task<T>::operator Task<>() const
    requires(!std::is_void_v<T>)
{
    return detail::WithoutResult(state_);
}

}  // namespace scorvex::engine

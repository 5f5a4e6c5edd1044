#pragma once

#include <coroutine>
#include <variant>

#include "client/net/async/promise.h"

namespace scorvex {

/// Something that the stepping pass can step.
class IUpdatable {
public:
    virtual ~IUpdatable() = default;
    virtual void Update() = 0;
};

/// Steps `updatable` in every pass, for as long as the engine runs.
void AddToUpdateList(std::shared_ptr<IUpdatable> updatable);

/// `co_yield NextPass;` waits for the next stepping pass.
inline constexpr struct NextPassTag {
} NextPass;

namespace detail {

template <class T>
class RoutineFrame;

}  // namespace detail

/// A stepwise routine, and the promise of its end. All routines are stepped together on the main thread, at most
/// once a frame. Calling one only queues it: its first step is in the next pass, or later in the running one.
///
///     Coroutine<int> CountBytes(Promise<Bytes> download) {
///         co_yield download;                     // resumes when it completes, and then disposes it
///         co_yield NextPass;
///         co_yield download.GetResult().size();  // the last value yielded is the result
///     }
///
/// When a yielded promise fails the routine does not resume, and fails in its turn; yield `promise.IgnoreFault()` to
/// go on. However a routine ends, disposal included, its locals are destroyed. A failure nobody reads is logged.
///
/// Take arguments by value. A member function of an `engine::Owner` is disposed in place of its first step after the
/// owner's end, so its locals must not touch the owner as they go. Any other routine must keep alive what it uses.
template <class T = void>
class Coroutine : public Promise<T> {
public:
    using promise_type = detail::RoutineFrame<T>;

    explicit Coroutine(const Promise<T>& outcome) : Promise<T>(outcome) {}

    /// Whether it runs, and how it ended. Telling of a failure does not count as observing it.
    std::string ToString() const {
        if (!this->IsCompleted()) return "Coroutine, running";
        const auto error = this->state_->PeekError();
        return error ? "Coroutine, error: " + FailureAs<AggregateException>(error)->ToString() : "Coroutine, complete";
    }
};

/// Ends once `timeToWait` has gone by on the wall clock since its first step.
Coroutine<> WaitTime(TimeSpan timeToWait);
/// Steps `promise` if it is a routine, and ends when it has completed, without reading its failure.
Coroutine<> WaitForUpdatablePromise(Promise<> promise);

namespace detail {

class RoutineFrameBase {
public:
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { failure_ = std::current_exception(); }
    void await_transform() = delete;

    std::suspend_always yield_value(NextPassTag) { return {}; }
    std::suspend_always yield_value(const Promise<>& promise) {
        yielded_ = promise;
        return {};
    }

protected:
    friend class RoutineRunner;

    RoutineFrameBase() = default;
    template <class First, class... Rest>
    explicit RoutineFrameBase(First& first, Rest&...) {
        if constexpr (std::is_convertible_v<First*, const engine::Owner*>) {
            owner_ = static_cast<const engine::Owner&>(first).GetLifetime();
        }
    }
    ~RoutineFrameBase() = default;

    void Start(std::coroutine_handle<> handle, const Promise<>& outcome);
    virtual void Succeed() = 0;

private:
    std::optional<engine::Lifetime> owner_;
    std::optional<Promise<>> yielded_;
    std::exception_ptr failure_;
};

template <class T>
class RoutineFrame final : public RoutineFrameBase {
    using Result = std::conditional_t<std::is_void_v<T>, std::monostate, T>;

public:
    template <class... Arguments>
    explicit RoutineFrame(Arguments&... arguments) : RoutineFrameBase(arguments...) {}

    Coroutine<T> get_return_object() {
        Start(std::coroutine_handle<RoutineFrame>::from_promise(*this), outcome_);
        return Coroutine<T>(outcome_);
    }

    using RoutineFrameBase::yield_value;
    std::suspend_always yield_value(Result result) {
        lastResult_ = std::move(result);
        return {};
    }

private:
    void Succeed() override {
        if constexpr (!std::is_void_v<T>) {
            if (lastResult_) return void(outcome_.TrySetResult(std::move(*lastResult_)));
        }
        outcome_.TrySetCompleted();
    }

    Promise<T> outcome_;
    std::optional<Result> lastResult_;
};

}  // namespace detail
}  // namespace scorvex

#include "client/net/async/promise.h"

#include <algorithm>

#include "client/net/async/main_thread_context.h"
#include "client/net/async/routine_runner.h"
#include "client/net/logging/game_log.h"
#include "engine/core/log.h"

namespace scorvex {
namespace detail {

PromiseState::PromiseState() : context_(MainThreadContext::Current()) {}

bool PromiseState::TrySucceed(FunctionRef<void()> storeValue) { return TrySettle(Outcome::Succeeded, storeValue); }

bool PromiseState::TryFail(std::exception_ptr fault) {
    RequireNotNull(fault, "fault");
    if (!FailureAs<AggregateException>(fault)) fault = std::make_exception_ptr(AggregateException({fault}));
    return TrySettle(Outcome::Failed, [&] { error_ = fault; });
}

void PromiseState::Dispose() {
    if (!CantBeDisposed && !IsDisposed.exchange(true)) TrySettle(Outcome::Abandoned, [] {});
}

void PromiseState::Discard() {
    std::vector<Continuation> dropped;
    IsDisposed = true;
    TrySettle(Outcome::Abandoned, [&] { dropped.swap(continuations_); });
}

void PromiseState::Attach(Continuation continuation) {
    {
        const std::scoped_lock lock(mutex_);
        if (outcome_ == Outcome::Pending) return continuations_.push_back(std::move(continuation));
    }
    continuation(shared_from_this());
}

bool PromiseState::TrySettle(Outcome outcome, FunctionRef<void()> store) {
    const auto self = shared_from_this();
    {
        const std::scoped_lock lock(mutex_);
        if (outcome_ != Outcome::Pending) return false;
        store();
        outcome_ = outcome;
    }
    outcome_.notify_all();

    // From here on nobody else touches the continuations.
    if (continuations_.empty()) return true;
    if (context_ && context_ != MainThreadContext::Current()) {
        context_->TryPost([self] { self->ExecuteContinuations(); });
    } else {
        ExecuteContinuations();
    }
    return true;
}

void PromiseState::ExecuteContinuations() {
    const auto self = shared_from_this();
    const auto chain = std::exchange(continuations_, {});
    for (auto entry = chain.rbegin(); entry != chain.rend(); ++entry) {
        try {
            (*entry)(self);
        } catch (...) {
            engine::WriteLog(engine::LogKind::Warning,
                             "Unhandled exception in promise callback:\n" + DescribeFailure(std::current_exception()));
        }
    }
}

}  // namespace detail

Promise<>::Promise() : state_(std::make_shared<detail::PromiseState>()) {}

const Promise<>& Promise<>::Fulfilled() {
    static const Promise fulfilled = [] {
        const Promise promise;
        promise.state_->CantBeDisposed = true;
        promise.TrySetCompleted();
        return promise;
    }();
    return fulfilled;
}

Promise<> Promise<>::FromError(std::exception_ptr error) {
    RequireNotNull(error, "error");
    const Promise promise;
    promise.SetFailed(std::move(error));
    return promise;
}

Promise<> Promise<>::Delayed(TimeSpan timeSpan) { return WaitTime(timeSpan); }

Promise<> Promise<>::WhenAll(const std::vector<Promise>& promises) {
    if (promises.empty()) throw ArgumentOutOfRangeException("promises");

    // It holds only promises that have completed, so one that never does is not kept alive by its own continuation.
    struct Gathering {
        std::vector<std::optional<Promise>> Completed;
        std::atomic<std::size_t> Count = 0;
        Promise Result;

        void Finish() const {
            std::vector<std::exception_ptr> failures;
            for (const auto& promise : Completed) {
                const auto error = promise->Error();
                if (error && std::ranges::count(failures, error) == 0) failures.push_back(error);
            }
            failures.empty() ? Result.TrySetCompleted() : Result.TrySetFailed(AggregateException(failures).Flatten());
        }
    };
    const auto gathering = std::make_shared<Gathering>();
    gathering->Completed.resize(promises.size());
    for (std::size_t i = 0; i < promises.size(); ++i) {
        promises[i].ContinueWith([gathering, i](const Promise& done) {
            gathering->Completed[i] = done;
            if (++gathering->Count == gathering->Completed.size()) gathering->Finish();
        });
    }
    return gathering->Result;
}

Promise<> Promise<>::WhenAny(const Promise& first, const Promise& second) {
    const Promise result;
    first.PropagateTo(result);
    second.PropagateTo(result);
    return result;
}

std::exception_ptr Promise<>::Error() const {
    auto error = state_->PeekError();
    if (error) state_->IsErrorObserved = true;
    return error;
}

void Promise<>::GetResult() const {
    if (!IsCompleted()) throw InvalidOperationException("Promise is not yet fulfilled.");
    if (const auto error = Error()) {
        const auto& causes = FailureAs<AggregateException>(error)->InnerExceptions();
        std::rethrow_exception(causes.size() == 1 ? causes.front() : error);
    }
}

bool Promise<>::TrySetCompleted() const {
    return state_->TrySucceed([] {});
}

void Promise<>::SetFailed(std::vector<std::exception_ptr> faults) const {
    RequireSettled(TrySetFailed(AggregateException(std::move(faults))));
}

void Promise<>::RequireSettled(bool settled) const {
    if (settled) return;
    if (IsDisposed()) throw ObjectDisposedException("Promise");
    throw InvalidOperationException("Promise is already fulfilled.");
}

void Promise<>::Dispose() const {
    const auto state = state_;  // a routine's clean-up may destroy this copy
    if (const auto runner = state->Runner.lock()) runner->Stop();
    state->Dispose();
}

void Promise<>::PropagateTo(const Promise& target) const {
    ContinueWith([target](const Promise& done) {
        done.HasErrors() ? target.TrySetFailed(done.Error()) : target.TrySetCompleted();
    });
}

Promise<> Promise<>::IgnoreFault() const {
    if (!state_->Runner.expired()) return WaitForUpdatablePromise(*this);
    return ContinueWith([](const Promise&) {});
}

Promise<> Promise<>::LogErrors() const {
    ContinueWith([](const Promise& done) {
        if (!done.HasErrors()) return;
        GameLogManager::Default()
            .GetLogger(LogGroup::Promises)
            .ErrorFormat("is finished with error \n{0}", done.Error());
    });
    return *this;
}

engine::Task<> Promise<>::AsTask() const {
    const engine::CompletionSource<> source;
    ContinueWith([source](const Promise& done) {
        if (done.HasErrors()) return source.TrySetFailure(done.Error());
        return done.IsAbandoned() ? source.TrySetCanceled() : source.TrySetResult();
    });
    return source.AsTask();
}

void Promise<>::Wait() const {
    if (IsDisposed()) throw ObjectDisposedException("Promise");
    state_->Wait();
}

}  // namespace scorvex

/*
 * Drives coroutines in passes on the main thread. Starting a routine wraps its frame in a runner
 * and adds that to the update list, which steps its entries and posts another pass while some
 * remain. A runner resumes its coroutine up to the next yield, and waits for a yielded promise to
 * complete before it resumes or fails. The list keeps the runners alive, while a promise refers to
 * its runner only weakly.
 */
#include "client/net/async/coroutine.h"

#include "base/class_name.h"
#include "base/clock.h"
#include "client/net/async/main_thread_context.h"
#include "client/net/async/routine_runner.h"
#include "client/net/logging/game_log.h"
#include "engine/core/engine.h"

namespace scorvex {
namespace {

using detail::RoutineRunner;

/// The engine service that steps every routine. A pass is one item of the main thread's work, and posts the next.
class UpdateList final : public engine::Owner {
public:
    static UpdateList& Current() { return engine::Engine::Current().Service<UpdateList>(); }

    void Add(std::shared_ptr<IUpdatable> updatable) {
        entries_.push_back(std::move(updatable));
        // During a pass the flag is still set, so a routine started by another posts nothing; the
        // running loop reaches it in the same pass.
        if (!passIsDue_) PostPass();
    }

private:
    void PostPass() {
        // The posted item may run after the list is gone, hence the lifetime test. If the post is
        // refused, the flag stays false and the next `Add` tries again.
        passIsDue_ = context_->TryPost([this, life = GetLifetime()] {
            if (life.IsAlive()) UpdateCoroutines();
        });
    }

    void UpdateCoroutines() {
        try {
            for (std::size_t i = 0; i < entries_.size(); ++i) {
                // Stepping may call `Add` and reallocate the vector, so the entry is held by a
                // copy. Finished ones are only nulled here, to keep the indices steady.
                const auto entry = entries_[i];
                if (!Step(*entry)) entries_[i] = nullptr;
            }
        } catch (...) {
            log_.Error("An error occured while updating coroutines.", std::current_exception());
        }
        std::erase(entries_, nullptr);
        passIsDue_ = false;
        if (!entries_.empty()) PostPass();
    }

    /// Returns whether the object stays in the list.
    bool Step(IUpdatable& updatable) {
        try {
            updatable.Update();
        } catch (...) {
            Warn(ClassName(typeid(updatable)), std::current_exception());
        }
        const auto* runner = dynamic_cast<RoutineRunner*>(&updatable);
        // Other updatables have no outcome and stay in the list, even after a failure.
        if (!runner) return true;
        const auto& outcome = runner->Outcome();
        if (outcome.HasErrors() && !outcome.IsErrorObserved()) Warn("Coroutine", outcome.Error());
        return !outcome.IsCompleted();
    }

    void Warn(std::string_view name, const std::exception_ptr& failure) {
        log_.WarnFormat("{0} was finished with error: {1}", name, ExceptionUtils::Unwrap(failure));
    }

    GameLog& log_ = GameLogManager::Default().GetLogger("Coroutine", LogGroup::Promises);
    std::shared_ptr<MainThreadContext> context_ = MainThreadContext::GetOrCreate();
    std::vector<std::shared_ptr<IUpdatable>> entries_;
    bool passIsDue_ = false;
};

}  // namespace

void AddToUpdateList(std::shared_ptr<IUpdatable> updatable) {
    RequireNotNull(updatable, "updatable");
    UpdateList::Current().Add(std::move(updatable));
}

Coroutine<> WaitTime(TimeSpan timeToWait) {
    const auto start = Clock::UtcNow();
    while (Clock::UtcNow() - start < timeToWait) co_yield NextPass;
}

Coroutine<> WaitForUpdatablePromise(Promise<> promise) {
    // Even a promise that is already complete costs one pass, since the test comes after the
    // yield.
    do {
        RoutineRunner::Step(promise);
        co_yield NextPass;
    } while (!promise.IsCompleted());
}

namespace detail {

void RoutineFrameBase::Start(std::coroutine_handle<> handle, const Promise<>& outcome) {
    auto& list = UpdateList::Current();  // fails without an engine, so it comes before the frame has an owner
    list.Add(RoutineRunner::Create(handle, *this, outcome));
}

std::shared_ptr<RoutineRunner> RoutineRunner::Create(std::coroutine_handle<> handle, RoutineFrameBase& frame,
                                                     const Promise<>& outcome) {
    std::shared_ptr<RoutineRunner> runner(new RoutineRunner(handle, frame, outcome));
    outcome.state_->Runner = runner;
    return runner;
}

void RoutineRunner::Step(const Promise<>& promise) {
    if (const auto runner = promise.state_->Runner.lock()) runner->Update();
}

RoutineRunner::~RoutineRunner() {
    if (!outcome_.IsCompleted()) outcome_.state_->Discard();
    Stop();
}

void RoutineRunner::Update() {
    if (running_ || IsOver()) return;

    // The flag turns away a nested `Update`, and keeps `Stop` from destroying a frame that is
    // still in use.
    running_ = true;
    if (current_) Step(*current_);
    running_ = false;
    if (IsOver() || (current_ && !current_->IsCompleted())) return;

    const auto awaited = std::exchange(current_, std::nullopt);
    if (awaited && awaited->HasErrors()) {
        Fail(awaited->Error());
    } else {
        Advance();
    }
    // Disposed only after the coroutine has been resumed, because its body reads the awaited
    // result then.
    if (awaited) awaited->Dispose();
}

bool RoutineRunner::IsOver() {
    // `handle_` is tested first, because `frame_` must not be read once `Stop` has destroyed the
    // frame.
    if (handle_ && frame_.owner_ && !frame_.owner_->IsAlive()) outcome_.Dispose();
    if (outcome_.IsCompleted()) Stop();
    return !handle_;
}

void RoutineRunner::Advance() {
    running_ = true;
    handle_.resume();
    if (handle_.done() && !frame_.failure_) frame_.Succeed();
    running_ = false;

    if (frame_.failure_) return Fail(frame_.failure_);
    current_ = std::exchange(frame_.yielded_, std::nullopt);
    // If the outcome was completed while the body ran, `Stop` could do nothing then because of the
    // flag, so it is called again.
    if (outcome_.IsCompleted()) Stop();
}

// The failure is taken by value, since `Stop` destroys the frame that holds the original. The
// outcome fails only once the frame's locals are gone.
void RoutineRunner::Fail(std::exception_ptr failure) {
    Stop();
    outcome_.TrySetFailed(std::move(failure));
}

void RoutineRunner::Stop() {
    if (running_ || !handle_) return;
    current_.reset();
    // The handle is cleared first, so a local's destructor that leads back here finds the routine
    // already stopped.
    std::exchange(handle_, nullptr).destroy();
}

}  // namespace detail
}  // namespace scorvex

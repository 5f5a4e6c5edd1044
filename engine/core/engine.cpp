#include "engine/core/engine.h"

#include <chrono>
#include <thread>

#include "base/clock.h"
#include "base/failures.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/scene/scene.h"
#include "engine/tasks/scheduler.h"
#include "engine/tasks/workers.h"

namespace scorvex::engine {
namespace {

/// After a stall, scaled time moves on by no more than this, so that animations are seen rather than skipped.
constexpr float LongestFrame = 1.0f / 3;

Engine* current = nullptr;

}  // namespace

Time::State Time::state_;

void PostQueue::Post(std::function<void()> work) {
    RequireNotNull(work, "work");
    const std::scoped_lock lock(mutex_);
    if (!closed_) posted_.push_back(std::move(work));
}

void PostQueue::RunPosted() {
    std::vector<std::function<void()>> batch;
    {
        const std::scoped_lock lock(mutex_);
        batch.swap(posted_);
    }
    for (const auto& work : batch) RunGuarded("Posted work", work);
}

void PostQueue::Close() {
    std::vector<std::function<void()>> dropped;
    const std::scoped_lock lock(mutex_);
    closed_ = true;
    dropped.swap(posted_);
}

Engine::Engine() : scene_(std::make_unique<Scene>()) {
    if (current) throw InvalidOperationException("Another engine is running.");
    current = this;
    Time::state_ = {};
}

Engine::~Engine() {
    scene_->DestroyAll();
    EndLifetime();
    scheduler::Reset();
    mainThread_->Close();
    while (!services_.empty()) {
        const ServiceEntry last = std::move(services_.back());
        services_.pop_back();
    }
    current = nullptr;
}

Engine& Engine::Current() {
    if (!current) throw InvalidOperationException("No engine is running.");
    return *current;
}

Engine* Engine::TryCurrent() { return current; }

void Engine::Step(float deltaSeconds) { RunFrame(deltaSeconds, deltaSeconds); }

void Engine::RunFrame(float realSeconds, float gameSeconds) {
    if (std::exchange(stepping_, true)) throw InvalidOperationException("A frame cannot run inside another.");
    AdvanceTime(realSeconds, gameSeconds);

    RunPhase(Phase::Input);
    mainThread_->RunPosted();
    scene_->RunUpdates();
    scheduler::RunFrameWaits();
    RunPhase(Phase::Animation);
    scene_->RunLateUpdates();
    RunPhase(Phase::Physics);
    RunPhase(Phase::Effects);
    RunPhase(Phase::BeforeLayout);
    RunPhase(Phase::Cameras);
    RunPhase(Phase::Layout);
    RunPhase(Phase::Draw);
    RunPhase(Phase::Sound);
    scheduler::RunEndOfFrameWaits();
    scene_->DestroyDoomed();

    stepping_ = false;
}

void Engine::Run() {
    Service<Workers>().Start();
    // Frames start on a fixed beat, so that one slow frame is made up by a shorter rest after it. Behind by more than
    // a whole frame, the beat starts again from now rather than rushing frames out to catch up.
    double next = Clock::Monotonic().TotalSeconds();
    for (double last = next; !quitting_;) {
        const double start = Clock::Monotonic().TotalSeconds();
        const auto elapsed = static_cast<float>(start - std::exchange(last, start));
        RunFrame(elapsed, std::min(elapsed, LongestFrame));
        if (TargetFrameRate <= 0) continue;
        const double period = 1.0 / TargetFrameRate;
        const double now = Clock::Monotonic().TotalSeconds();
        next += period;
        if (now - next > period) next = now;
        if (next > now) std::this_thread::sleep_for(std::chrono::duration<double>(next - now));
    }
    scene_->TellQuit();
}

void Engine::AdvanceTime(float realSeconds, float gameSeconds) {
    Time::State& time = Time::state_;
    time.UnscaledDelta = realSeconds > 0 ? realSeconds : 0;
    time.Delta = gameSeconds > 0 ? gameSeconds * time.Scale : 0;
    time.UnscaledNow += time.UnscaledDelta;
    time.Now += time.Delta;
    ++time.Frame;
}

void Engine::On(Phase phase, const Owner& owner, std::function<void()> hook) {
    phases_[static_cast<std::size_t>(phase)].Connect(owner,
                                                     [hook = std::move(hook)] { RunGuarded("A frame hook", hook); });
}

void Engine::Disconnect(Phase phase, const Owner& owner) { phases_[static_cast<std::size_t>(phase)].Disconnect(owner); }

void Engine::RunPhase(Phase phase) { phases_[static_cast<std::size_t>(phase)].Raise(); }

void Engine::SetPaused(bool paused) {
    if (std::exchange(paused_, paused) != paused) scene_->TellPaused(paused);
}

void Engine::SetFocused(bool focused) {
    if (std::exchange(focused_, focused) != focused) scene_->TellFocused(focused);
}

// Asked for many times a frame. A type's `typeid` is one object within the program, so comparing addresses almost
// always finds the service; comparing the types by name is left for one that came from elsewhere.
void* Engine::FindService(const std::type_info& type) const {
    for (auto entry = services_.rbegin(); entry != services_.rend(); ++entry) {
        if (entry->Type == &type) return entry->Instance.get();
    }
    for (auto entry = services_.rbegin(); entry != services_.rend(); ++entry) {
        if (*entry->Type == type) return entry->Instance.get();
    }
    return nullptr;
}

}  // namespace scorvex::engine

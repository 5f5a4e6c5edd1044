#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <source_location>
#include <string>

namespace scorvex {

/// Runs work from any thread on the main thread, a few items early in each frame. It works for as long as the engine
/// in which it was made; other threads keep the shared pointer.
class MainThreadContext {
public:
    static constexpr std::size_t MAX_TASKS_PER_UPDATE = 5;

    /// For the main thread only.
    static std::shared_ptr<MainThreadContext> GetOrCreate();
    /// The calling thread's context: null on any other thread, and before `GetOrCreate`.
    static std::shared_ptr<MainThreadContext> Current();

    /// Queues `callback` for a later frame. Its failure is logged. Throws once the context has ended.
    void Post(std::function<void()> callback, std::source_location origin = std::source_location::current());
    /// Returns false instead of throwing.
    bool TryPost(std::function<void()> callback, std::source_location origin = std::source_location::current());
    /// Runs `callback` and waits for it. From another thread its failure comes as a `TargetInvocationException`.
    void Send(std::function<void()> callback, std::source_location origin = std::source_location::current());

    /// Ends the context before its engine does. Queued work is dropped.
    void Dispose();
    bool IsDestroyed() const;

    std::string ToString() const { return "MainThreadContext"; }

private:
    class MainThreadWorkQueue;

    struct SendOrPost {
        std::function<void()> Callback;
        std::source_location Origin;
    };

    MainThreadContext() = default;

    void Update();
    void Destroy();

    mutable std::mutex mutex_;
    std::deque<SendOrPost> queue_;
    bool destroyed_ = false;
};

}  // namespace scorvex

/*
 * Runs jobs on a small pool of threads and brings their outcome back through a coroutine. Run
 * queues a job and checks its future after each NextFrame, so the coroutine stays on the thread
 * that steps the waits and only the job leaves it. Before Start there is no pool, and the job runs
 * within that step.
 */
#include "engine/tasks/workers.h"

#include <condition_variable>
#include <deque>
#include <future>
#include <optional>
#include <thread>

#include <sys/resource.h>
#include <unistd.h>

#include "engine/core/engine.h"
#include "engine/tasks/waits.h"

namespace scorvex::engine {

namespace {

/// The niceness of each priority: lower runs sooner.
int NicenessOf(ThreadPriority priority) {
    switch (priority) {
        case ThreadPriority::Low: return 10;
        case ThreadPriority::BelowNormal: return 5;
        case ThreadPriority::Normal: return 0;
        case ThreadPriority::High: return -5;
    }
    return 0;
}

}  // namespace

struct Workers::Pool {
    static constexpr int ThreadCount = 2;

    explicit Pool(const std::atomic<ThreadPriority>& priority) : Priority(priority) {
        for (int i = 0; i < ThreadCount; ++i) Threads.emplace_back([this](std::stop_token stop) { Work(stop); });
    }

    std::future<void> Add(std::function<void()> job) {
        // Held until the future has been taken: once it is released, a worker may move the job out
        // of the queue.
        const std::scoped_lock lock(Mutex);
        Arrived.notify_one();
        return Jobs.emplace_back(std::move(job)).get_future();
    }

    void Work(const std::stop_token& stop) {
        std::unique_lock lock(Mutex);
        // On a stop the wait still returns true while jobs are left, so the second test ends the
        // thread and queued jobs are dropped unrun.
        while (Arrived.wait(lock, stop, [this] { return !Jobs.empty(); }) && !stop.stop_requested()) {
            std::packaged_task<void()> job = std::move(Jobs.front());
            Jobs.pop_front();
            lock.unlock();
            TakePriority();
            job();
            lock.lock();
        }
    }

    /// Linux schedules each thread by its own niceness. A refusal leaves the thread as it was.
    void TakePriority() {
        thread_local std::optional<ThreadPriority> taken;
        const ThreadPriority wanted = Priority.load();
        if (taken == wanted) return;
        taken = wanted;
        setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), NicenessOf(wanted));
    }

    const std::atomic<ThreadPriority>& Priority;
    std::mutex Mutex;
    std::condition_variable_any Arrived;
    std::deque<std::packaged_task<void()>> Jobs;
    // Declared last and so destroyed first: each jthread requests a stop and joins while the mutex
    // and the queue still exist.
    std::vector<std::jthread> Threads;
};

Workers::Workers() = default;

Workers::~Workers() = default;

void Workers::Start() {
    if (!pool_) pool_ = std::make_unique<Pool>(priority_);
}

Task<> Workers::Run(std::function<void()> job) {
    if (!pool_) {
        co_await NextFrame();
        job();
        co_return;
    }
    std::future<void> outcome = pool_->Add(std::move(job));
    do {
        co_await NextFrame();
    } while (outcome.wait_for(std::chrono::seconds(0)) != std::future_status::ready);
    // Rethrows what the job threw, which the packaged task had stored, so that it becomes this
    // task's failure.
    outcome.get();
}

Task<> RunInBackground(std::function<void()> job) { return Engine::Current().Service<Workers>().Run(std::move(job)); }

}  // namespace scorvex::engine

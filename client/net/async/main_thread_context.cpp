#include "client/net/async/main_thread_context.h"

#include <future>

#include "client/net/async/aggregate_exception.h"
#include "client/net/logging/game_log.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace scorvex {
namespace {

thread_local std::weak_ptr<MainThreadContext> currentContext;

}  // namespace

/// The engine service that ties a context to the frame loop.
class MainThreadContext::MainThreadWorkQueue final : public engine::Owner {
public:
    MainThreadWorkQueue() {
        currentContext = Context;
        engine::Engine::Current().On(engine::Phase::Input, *this, [this] { Context->Update(); });
    }

    ~MainThreadWorkQueue() override {
        currentContext.reset();
        Context->Destroy();
    }

    const std::shared_ptr<MainThreadContext> Context{new MainThreadContext};
};

std::shared_ptr<MainThreadContext> MainThreadContext::GetOrCreate() {
    return engine::Engine::Current().Service<MainThreadWorkQueue>().Context;
}

std::shared_ptr<MainThreadContext> MainThreadContext::Current() { return currentContext.lock(); }

void MainThreadContext::Post(std::function<void()> callback, std::source_location origin) {
    if (!TryPost(std::move(callback), origin)) {
        throw InvalidOperationException("Unable to queue new job to MainThreadWorkQueue because it is destroyed.");
    }
}

bool MainThreadContext::TryPost(std::function<void()> callback, std::source_location origin) {
    RequireNotNull(callback, "d");
    const std::scoped_lock lock(mutex_);
    if (!destroyed_) queue_.push_back({std::move(callback), origin});
    return !destroyed_;
}

void MainThreadContext::Send(std::function<void()> callback, std::source_location origin) {
    RequireNotNull(callback, "d");
    if (Current().get() == this) return callback();

    // Only the work item holds the promise, so dropping the item wakes the sender too.
    auto sync = std::make_shared<std::promise<std::exception_ptr>>();
    auto outcome = sync->get_future();
    auto work = [&callback, sync = std::move(sync)] {
        try {
            callback();
        } catch (...) {
            sync->set_value(std::current_exception());
            throw;
        }
        sync->set_value(nullptr);
    };
    Post(std::move(work), origin);
    try {
        if (const auto failure = outcome.get()) throw TargetInvocationException(failure);
    } catch (const std::future_error&) {
        throw InvalidOperationException("Work is not complete but Sync event is set.");
    }
}

void MainThreadContext::Update() {
    std::unique_lock lock(mutex_);
    for (auto left = std::min(queue_.size(), MAX_TASKS_PER_UPDATE); left > 0 && !queue_.empty(); --left) {
        SendOrPost item = std::move(queue_.front());
        queue_.pop_front();
        lock.unlock();
        try {
            std::exchange(item.Callback, nullptr)();
        } catch (const std::bad_alloc&) {
            throw;
        } catch (...) {
            GameLogManager::Default()
                .GetLogger<MainThreadWorkQueue>(LogGroup::GameCore)
                .Error(Format("Error at '{0}' while executing synchronized task at main thread:\r\n",
                              item.Origin.function_name()),
                       std::current_exception());
        }
        lock.lock();
    }
}

void MainThreadContext::Dispose() {
    engine::WriteLog(engine::LogKind::Info, "An instance of " + ToString() + " has been disposed.");
    Destroy();
}

bool MainThreadContext::IsDestroyed() const {
    const std::scoped_lock lock(mutex_);
    return destroyed_;
}

void MainThreadContext::Destroy() {
    std::deque<SendOrPost> dropped;
    const std::scoped_lock lock(mutex_);
    destroyed_ = true;
    dropped.swap(queue_);
}

}  // namespace scorvex

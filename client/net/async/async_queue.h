#pragma once

#include <deque>
#include <mutex>

#include "client/net/async/promise.h"

namespace scorvex {

/// A first-in first-out queue that any thread may fill, and that one consumer empties by promises.
template <class T>
class AsyncQueue {
public:
    /// Throws the close failure when the queue is closed.
    void Enqueue(T item) {
        const std::scoped_lock lock(mutex_);
        if (!TryEnqueue(std::move(item))) std::rethrow_exception(closeError_);
    }

    /// False when the queue is closed.
    bool TryEnqueue(T item) {
        const std::scoped_lock lock(mutex_);
        if (closeError_) return false;
        items_.push_back(std::move(item));
        Fulfil();
        return true;
    }

    /// The next item; complete on return when one is waiting.
    Promise<T> DequeueAsync() {
        const std::scoped_lock lock(mutex_);
        if (IsDequeuePending()) {
            throw InvalidOperationException("Only one pending DequeueAsync operation is allowed on async queue.");
        }
        const Promise<T> promise = dequeuePromise_.emplace();
        Fulfil();
        return promise;
    }

    /// Drops the waiting items, and fails the pending dequeue and every later one.
    void Close(std::exception_ptr closeError = nullptr) {
        const std::scoped_lock lock(mutex_);
        closeError_ = closeError ? closeError
                                 : std::make_exception_ptr(InvalidOperationException(
                                       "Queue is closed and can't enqueue or dequeue items."));
        items_.clear();
        Fulfil();
    }

    std::string ToString() const {
        const std::scoped_lock lock(mutex_);
        return Format("count: {0}", items_.size());
    }

private:
    bool IsDequeuePending() const { return dequeuePromise_ && !dequeuePromise_->IsCompleted(); }

    void Fulfil() {
        if (!IsDequeuePending() || (!closeError_ && items_.empty())) return;
        const auto promise = *std::exchange(dequeuePromise_, std::nullopt);
        if (closeError_) return void(promise.TrySetFailed(closeError_));
        T item = std::move(items_.front());
        items_.pop_front();
        promise.SetResult(std::move(item));
    }

    mutable std::recursive_mutex mutex_;
    std::deque<T> items_;
    std::optional<Promise<T>> dequeuePromise_;
    std::exception_ptr closeError_;
};

}  // namespace scorvex

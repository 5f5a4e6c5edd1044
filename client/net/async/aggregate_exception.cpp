/*
 * Gathers several failures into one exception and walks nested ones to list, describe or find the
 * causes. Flattening visits every nested aggregate, whereas unwrapping follows only the first
 * cause of each.
 */
#include "client/net/async/aggregate_exception.h"

#include <algorithm>

#include "base/composite_format.h"

namespace scorvex {

// The base is initialised before the member, so it copies the first cause before the vector is
// moved from; the null check must then read the member.
AggregateException::AggregateException(std::vector<std::exception_ptr> innerExceptions, std::string message)
    : Exception(std::move(message), innerExceptions.empty() ? nullptr : innerExceptions.front()),
      innerExceptions_(std::move(innerExceptions)) {
    if (std::ranges::count(innerExceptions_, std::exception_ptr()) > 0)
        throw ArgumentException("Inner exception is null");
}

// [A, [B, C], D] becomes A, D, B, C. The loop goes by index because `walk` grows during it.
AggregateException AggregateException::Flatten() const {
    std::vector<std::exception_ptr> causes;
    std::vector<const AggregateException*> walk{this};
    for (std::size_t i = 0; i < walk.size(); ++i) {
        for (const auto& inner : walk[i]->innerExceptions_) {
            if (const auto* nested = FailureAs<AggregateException>(inner)) {
                walk.push_back(nested);
            } else {
                causes.push_back(inner);
            }
        }
    }
    return AggregateException(std::move(causes), Message());
}

std::exception_ptr AggregateException::GetBaseException() const {
    if (innerExceptions_.size() != 1) return std::make_exception_ptr(*this);
    const auto* nested = FailureAs<AggregateException>(Inner());
    // [[X]] gives X, while [[X, Y]] gives the stored inner aggregate, not a copy.
    return nested && nested->innerExceptions_.size() == 1 ? nested->GetBaseException() : Inner();
}

std::string AggregateException::ToString() const {
    auto text = DescribeFailure(*this);
    for (std::size_t i = 0; i < innerExceptions_.size(); ++i) {
        text += Format("\n---> (Inner Exception #{0}) {1}<---\n", i, innerExceptions_[i]);
    }
    return text;
}

std::exception_ptr ExceptionUtils::Unwrap(std::exception_ptr exception) {
    while (FailureAs<AggregateException>(exception) || FailureAs<TargetInvocationException>(exception)) {
        // Copied before the assignment, which may release the wrapper that holds the inner
        // failure.
        exception = std::exception_ptr(FailureAs<Exception>(exception)->Inner());
    }
    return exception;
}

}  // namespace scorvex

#pragma once

#include <vector>

#include "base/failures.h"

namespace scorvex {

/// The failure of a promise: one or more causes, of which the first is also `Inner()`.
class AggregateException : public Exception {
public:
    static constexpr const char* DefaultMessage = "One or more error occured";

    explicit AggregateException(std::vector<std::exception_ptr> innerExceptions, std::string message = DefaultMessage);

    const std::vector<std::exception_ptr>& InnerExceptions() const { return innerExceptions_; }

    /// The same causes, with nested aggregates opened breadth first.
    AggregateException Flatten() const;
    /// The first failure, from this one inwards, that is not an aggregate of exactly one.
    std::exception_ptr GetBaseException() const;
    /// Describes every cause.
    std::string ToString() const;

private:
    std::vector<std::exception_ptr> innerExceptions_;
};

/// Carries the failure of a call that was made on another thread.
class TargetInvocationException final : public Exception {
public:
    explicit TargetInvocationException(std::exception_ptr inner)
        : Exception("The invoked callback has failed.", std::move(inner)) {}
};

namespace ExceptionUtils {

/// The first failure that is not one of the two wrappers above; null when the chain ends before one.
std::exception_ptr Unwrap(std::exception_ptr exception);

}  // namespace ExceptionUtils
}  // namespace scorvex

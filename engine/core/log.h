#pragma once

#include <exception>
#include <functional>
#include <string_view>

namespace scorvex::engine {

enum class LogKind { Info, Warning, Error, Failure };

/// `context` says what the engine was doing when a failure was caught; it is empty for plain messages.
using LogListener = std::function<void(std::string_view message, std::string_view context, LogKind kind)>;

/// Routes the engine's log to `listener`, on whichever thread writes, and returns the listener it replaces.
/// Without one, everything but `Info` goes to standard error.
LogListener SetLogListener(LogListener listener);
/// What happens without a listener.
void WriteToStandardError(std::string_view message, std::string_view context, LogKind kind);

void WriteLog(LogKind kind, std::string_view message, std::string_view context = {});
/// Logs a failure that has nobody left to be thrown to.
void ReportFailure(const std::exception_ptr& failure, std::string_view context);

/// Runs `action`; a failure is reported instead of thrown, so that one faulty callback does not end the frame.
template <class Action>
void RunGuarded(std::string_view context, Action&& action) {
    try {
        action();
    } catch (...) {
        ReportFailure(std::current_exception(), context);
    }
}

}  // namespace scorvex::engine

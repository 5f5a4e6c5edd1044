/*
 * Passes messages to one listener shared by the whole process, or to standard error while none is
 * set. ReportFailure turns an exception into text and then takes the same way through WriteLog.
 */
#include "engine/core/log.h"

#include <mutex>
#include <utility>

#include <fmt/format.h>

#include "base/failures.h"

namespace scorvex::engine {
namespace {

struct Route {
    std::mutex Mutex;
    LogListener Listener;
};

// Never destroyed: static objects may still log while the process ends.
Route& TheRoute() {
    static auto* const route = new Route;
    return *route;
}

// Returns a copy, so that the lock is released before the listener runs. A listener that itself
// logs or calls SetLogListener would otherwise lock a mutex that its own thread already holds.
LogListener CurrentListener() {
    const std::scoped_lock lock(TheRoute().Mutex);
    return TheRoute().Listener;
}

}  // namespace

LogListener SetLogListener(LogListener listener) {
    const std::scoped_lock lock(TheRoute().Mutex);
    return std::exchange(TheRoute().Listener, std::move(listener));
}

void WriteToStandardError(std::string_view message, std::string_view context, LogKind kind) {
    if (kind != LogKind::Info) fmt::print(stderr, "{}{}{}\n", context, context.empty() ? "" : ": ", message);
}

void WriteLog(LogKind kind, std::string_view message, std::string_view context) {
    if (const LogListener listener = CurrentListener()) {
        listener(message, context, kind);
    } else {
        WriteToStandardError(message, context, kind);
    }
}

void ReportFailure(const std::exception_ptr& failure, std::string_view context) {
    WriteLog(LogKind::Failure, DescribeFailure(failure), context);
}

}  // namespace scorvex::engine

/*
 * Filters messages by severity before they reach `Write`, and supplies a logger and a manager that
 * discard whatever they get, as shared instances the caller does not own.
 */
#include "base/log.h"

#include "base/class_name.h"

namespace scorvex {
namespace {

class SilentLog final : public ILog {
    bool IsEnabled(LogSeverity) const override { return false; }
    void Write(LogSeverity, std::string_view) override {}
};

class SilentLogManager final : public ILogManager {
    ILog& GetLogger(std::string_view) override { return NullLog(); }
};

}  // namespace

void ILog::Log(LogSeverity severity, std::string_view message) {
    if (IsEnabled(severity)) {
        Write(severity, message);
    }
}

void ILog::Log(LogSeverity severity, std::string_view message, Failure failure) {
    if (IsEnabled(severity)) {
        const auto description = failure.ToString();
        // An empty description takes the shorter pattern, which leaves no trailing blank;
        // otherwise "a" and "b" become " a b".
        Write(severity, Format(description.empty() ? " {0}" : " {0} {1}", message, description));
    }
}

ILog& ILogManager::GetLogger(const std::type_info& type) { return GetLogger(ClassName(type)); }

ILog& NullLog() {
    static SilentLog log;
    return log;
}

ILogManager& NullLogManager() {
    static SilentLogManager manager;
    return manager;
}

}  // namespace scorvex

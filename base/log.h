#pragma once

#include <exception>
#include <string>
#include <string_view>
#include <typeinfo>

#include "base/composite_format.h"

namespace scorvex {

enum class LogSeverity { Debug, Info, Warn, Error, Fatal };

/// A named logger. Every call tests its level first, and the `…Format` calls build their text only when it passes.
class ILog {
public:
    /// A failure to attach to a message, whether caught by reference or held as a pointer.
    class Failure {
    public:
        Failure(const std::exception& failure) : failure_(failure) {}
        Failure(const std::exception_ptr& failure) : failure_(failure) {}
        std::string ToString() const { return failure_.ToString(); }

    private:
        FormatArgument failure_;
    };

    virtual ~ILog() = default;

    virtual bool IsEnabled(LogSeverity severity) const = 0;

    bool IsDebugEnabled() const { return IsEnabled(LogSeverity::Debug); }
    bool IsInfoEnabled() const { return IsEnabled(LogSeverity::Info); }
    bool IsWarnEnabled() const { return IsEnabled(LogSeverity::Warn); }
    bool IsErrorEnabled() const { return IsEnabled(LogSeverity::Error); }
    bool IsFatalEnabled() const { return IsEnabled(LogSeverity::Fatal); }

    void Debug(std::string_view message) { Log(LogSeverity::Debug, message); }
    void Info(std::string_view message) { Log(LogSeverity::Info, message); }
    void Warn(std::string_view message) { Log(LogSeverity::Warn, message); }
    void Error(std::string_view message) { Log(LogSeverity::Error, message); }
    void Fatal(std::string_view message) { Log(LogSeverity::Fatal, message); }

    void Debug(std::string_view message, Failure failure) { Log(LogSeverity::Debug, message, failure); }
    void Info(std::string_view message, Failure failure) { Log(LogSeverity::Info, message, failure); }
    void Warn(std::string_view message, Failure failure) { Log(LogSeverity::Warn, message, failure); }
    void Error(std::string_view message, Failure failure) { Log(LogSeverity::Error, message, failure); }
    void Fatal(std::string_view message, Failure failure) { Log(LogSeverity::Fatal, message, failure); }

    template <class... Arguments>
    void DebugFormat(std::string_view pattern, const Arguments&... arguments) {
        LogFormat(LogSeverity::Debug, pattern, arguments...);
    }
    template <class... Arguments>
    void InfoFormat(std::string_view pattern, const Arguments&... arguments) {
        LogFormat(LogSeverity::Info, pattern, arguments...);
    }
    template <class... Arguments>
    void WarnFormat(std::string_view pattern, const Arguments&... arguments) {
        LogFormat(LogSeverity::Warn, pattern, arguments...);
    }
    template <class... Arguments>
    void ErrorFormat(std::string_view pattern, const Arguments&... arguments) {
        LogFormat(LogSeverity::Error, pattern, arguments...);
    }
    template <class... Arguments>
    void FatalFormat(std::string_view pattern, const Arguments&... arguments) {
        LogFormat(LogSeverity::Fatal, pattern, arguments...);
    }

    void Log(LogSeverity severity, std::string_view message);
    /// Writes the message and the failure's description, each after a blank.
    void Log(LogSeverity severity, std::string_view message, Failure failure);

    template <class... Arguments>
    void LogFormat(LogSeverity severity, std::string_view pattern, const Arguments&... arguments) {
        if (IsEnabled(severity)) {
            Write(severity, Format(pattern, arguments...));
        }
    }

protected:
    /// Only called for an enabled severity.
    virtual void Write(LogSeverity severity, std::string_view message) = 0;
};

/// Hands out loggers, which live as long as it does.
class ILogManager {
public:
    virtual ~ILogManager() = default;

    virtual ILog& GetLogger(std::string_view name) = 0;
    /// The logger named after a class.
    ILog& GetLogger(const std::type_info& type);
};

/// A logger with every level off, and a manager that hands out only that one.
ILog& NullLog();
ILogManager& NullLogManager();

}  // namespace scorvex

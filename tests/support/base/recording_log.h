/*
 * Collects log lines in memory so that a test can read them back. Since GetLogger hands out the
 * object itself, lines written under different logger names land in one list, in the order of
 * writing.
 */
#pragma once

#include <string>
#include <vector>

#include "base/log.h"

namespace scorvex {

/// Keeps what is logged. It is also a log manager that answers every name with itself.
class RecordingLog final : public ILog, public ILogManager {
public:
    struct Line {
        LogSeverity Severity;
        std::string Message;
    };

    LogSeverity Threshold = LogSeverity::Debug;
    std::vector<Line> Lines;

    std::vector<std::string> Messages(LogSeverity severity) const {
        std::vector<std::string> messages;
        for (const auto& line : Lines) {
            if (line.Severity == severity) {
                messages.push_back(line.Message);
            }
        }
        return messages;
    }

    // Write does not look at Threshold; this answer is the only place where it counts.
    bool IsEnabled(LogSeverity severity) const override { return severity >= Threshold; }

    using ILogManager::GetLogger;
    ILog& GetLogger(std::string_view) override { return *this; }

private:
    void Write(LogSeverity severity, std::string_view message) override {
        // The text is copied, since a view does not keep its characters alive.
        Lines.push_back({severity, std::string(message)});
    }
};

}  // namespace scorvex

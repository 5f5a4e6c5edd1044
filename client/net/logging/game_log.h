#pragma once

#include <array>
#include <atomic>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "base/log.h"
#include "client/net/logging/log_level.h"

namespace scorvex {

class Command;
class GameLogManager;

/// A named logger that writes to `MemoryLogs`. Any thread may use it.
class GameLog final : public ILog {
public:
    GameLog(GameLogManager& manager, std::string logName, LogLevel level);

    /// What stands in front of every message, such as "#Network #MessageChannel".
    const std::string& LogName() const { return logName_; }

    bool IsEnabled(LogSeverity severity) const override;
    /// Gives this logger a level of its own, until its group's level is next applied.
    void UpdateLogLevel(LogLevel value) { level_ = value; }

private:
    void Write(LogSeverity severity, std::string_view message) override;

    GameLogManager& manager_;
    std::string logName_;
    std::atomic<LogLevel> level_;
};

/// The registry of loggers and of their groups' levels. Look a logger up once and keep the reference:
///
///     GameLog& log_ = GameLogManager::Default().GetLogger<PlayerApi>(LogGroup::Network);
class GameLogManager final : public ILogManager {
public:
    /// The registry of the process. It is never destroyed.
    static GameLogManager& Default();
    static GameLog& EditorLogger() { return Default().GetLogger(LogGroup::Editor); }

    /// The level string built into the client.
    static std::string_view DefaultLogLevels();
    /// The key of the preference that `LoadLogLevels` reads.
    static constexpr std::string_view LogLevelsKey = "LogLevels";

    GameLogManager();

    /// The same name in the same group always gives the same logger.
    GameLog& GetLogger(std::string_view loggerName, LogGroup logGroup);
    GameLog& GetLogger(const std::type_info& loggerType, LogGroup loggerGroup);
    /// The logger of a class. A command's is in `Commands`, whatever is asked for.
    template <class T>
    GameLog& GetLogger(LogGroup loggerGroup) {
        return GetLogger(typeid(T), std::is_base_of_v<Command, T> ? LogGroup::Commands : loggerGroup);
    }
    /// The group's own logger.
    GameLog& GetLogger(LogGroup logGroup);
    /// For the shared game logic, whose loggers are all in `Commands`.
    GameLog& GetLogger(std::string_view name) override { return GetLogger(name, LogGroup::Commands); }
    using ILogManager::GetLogger;

    /// The first logger of that name, taking the groups in the order of their first use; null when there is none.
    GameLog* TryFindLogger(std::string_view loggerName);

    LogLevel GetLogLevel(LogGroup logGroup) const;
    void SetLogLevel(LogGroup logGroup, LogLevel level);
    /// Changes one logger, if it exists by now.
    void SetLogLevel(std::string_view loggerName, LogLevel level);
    void SetLogLevel(const std::type_info& loggerType, LogLevel level);

    /// One lower-case hex digit per group.
    std::string GetLogLevelString() const;
    /// Any other character means `None`; groups beyond the end keep their level. Ends with `UpdateLogLevels`.
    void SetLogLevelsString(std::string_view levelsString);
    /// Gives every logger its group's level.
    void UpdateLogLevels();
    /// Applies the level string in the device's preferences, if there is one.
    void LoadLogLevels();

    static LogLevel ParseLogLevel(std::int32_t value) { return static_cast<LogLevel>(value) & LogLevel::All; }

    /// Hears the text of every `Error`, but not of `Fatal`. Set it before other threads log.
    std::function<void(std::string_view)> OnErrorCallback;

private:
    struct Group {
        LogLevel Level = LogLevel::None;
        std::map<std::string, GameLog, std::less<>> Loggers;

        void ApplyLevel();
    };

    mutable std::recursive_mutex mutex_;
    std::array<Group, LogGroupCount> groups_;
    std::vector<Group*> groupsByFirstUse_;
};

}  // namespace scorvex

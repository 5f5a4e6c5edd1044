/*
 * Keeps named loggers in groups and sends what they write to MemoryLogs. GameLogManager creates a
 * logger on first request and gives it its group's level; after that the logger checks its own
 * atomic copy, without the manager's lock. Changing a group's level pushes it to the group's
 * loggers, overwriting levels set on single ones. The manager's mutex guards the groups and must
 * be recursive, because locked methods call one another.
 */
#include "client/net/logging/game_log.h"

#include <fmt/format.h>

#include "base/build_parameters.h"
#include "base/class_name.h"
#include "base/encoding.h"
#include "client/net/logging/memory_logs.h"
#include "engine/device/device.h"

namespace scorvex {
namespace {

LogLevel LevelOf(LogSeverity severity) {
    switch (severity) {
        case LogSeverity::Debug: return LogLevel::Debug;
        case LogSeverity::Info: return LogLevel::Info;
        case LogSeverity::Warn: return LogLevel::Warnings;
        // Error and Fatal both come here and share one level bit.
        default: return LogLevel::Errors;
    }
}

std::string LogNameOf(std::string_view loggerName, LogGroup group) {
    const auto groupName = EnumName(group);
    // "HttpClient" in Network gives "#Network #HttpClient"; a group's own logger gives just
    // "#Network".
    return Format(loggerName == groupName ? "#{0}" : "#{0} #{1}", groupName, loggerName);
}

std::size_t IndexOf(LogGroup group) {
    // A negative value becomes a huge unsigned one, so the single comparison refuses both ends.
    const auto index = static_cast<std::size_t>(group);
    if (index >= LogGroupCount) throw ArgumentOutOfRangeException("logGroup");
    return index;
}

}  // namespace

GameLog::GameLog(GameLogManager& manager, std::string logName, LogLevel level)
    : manager_(manager), logName_(std::move(logName)), level_(level) {}

bool GameLog::IsEnabled(LogSeverity severity) const {
    return (level_.load(std::memory_order_relaxed) & LevelOf(severity)) != LogLevel::None;
}

void GameLog::Write(LogSeverity severity, std::string_view message) {
    MemoryLogs::Log(LevelOf(severity), fmt::format("{} {}", logName_, message));
    // The callback gets the message without the logger's name, on the thread that logged it. It
    // must not log an Error through the same manager, which would call it again.
    if (severity == LogSeverity::Error && manager_.OnErrorCallback) manager_.OnErrorCallback(message);
}

GameLogManager& GameLogManager::Default() {
    static auto* const manager = new GameLogManager;
    return *manager;
}

std::string_view GameLogManager::DefaultLogLevels() {
    return BuildParameters::IsTestBuild ? "ff777010330f111077373f33f3f" : "333333333333333333333333333";
}

GameLogManager::GameLogManager() {
    // Levels come first, because a new logger copies its group's level. Creating the Editor logger
    // here also makes Editor the first group that TryFindLogger searches.
    SetLogLevelsString(DefaultLogLevels());
    GetLogger(LogGroup::Editor);
}

GameLog& GameLogManager::GetLogger(std::string_view loggerName, LogGroup logGroup) {
    const std::scoped_lock lock(mutex_);
    Group& group = groups_[IndexOf(logGroup)];
    if (const auto known = group.Loggers.find(loggerName); known != group.Loggers.end()) return known->second;
    if (group.Loggers.empty()) groupsByFirstUse_.push_back(&group);
    // Built in place, as a logger with an atomic member cannot be moved. Map nodes keep their
    // address, and loggers are not removed, so the returned reference lasts as long as the
    // manager.
    return group.Loggers.try_emplace(std::string(loggerName), *this, LogNameOf(loggerName, logGroup), group.Level)
        .first->second;
}

GameLog& GameLogManager::GetLogger(const std::type_info& loggerType, LogGroup loggerGroup) {
    return GetLogger(ClassName(loggerType), loggerGroup);
}

GameLog& GameLogManager::GetLogger(LogGroup logGroup) { return GetLogger(EnumName(logGroup), logGroup); }

GameLog* GameLogManager::TryFindLogger(std::string_view loggerName) {
    const std::scoped_lock lock(mutex_);
    for (Group* group : groupsByFirstUse_) {
        if (const auto found = group->Loggers.find(loggerName); found != group->Loggers.end()) return &found->second;
    }
    return nullptr;
}

LogLevel GameLogManager::GetLogLevel(LogGroup logGroup) const {
    const std::scoped_lock lock(mutex_);
    return groups_[IndexOf(logGroup)].Level;
}

void GameLogManager::SetLogLevel(LogGroup logGroup, LogLevel level) {
    const std::scoped_lock lock(mutex_);
    Group& group = groups_[IndexOf(logGroup)];
    group.Level = level & LogLevel::All;  // the level string has one hexadecimal digit for each group
    group.ApplyLevel();
}

void GameLogManager::SetLogLevel(std::string_view loggerName, LogLevel level) {
    // Only the first match changes; a logger of the same name in another group keeps its level.
    if (GameLog* logger = TryFindLogger(loggerName)) logger->UpdateLogLevel(level);
}

void GameLogManager::SetLogLevel(const std::type_info& loggerType, LogLevel level) {
    SetLogLevel(ClassName(loggerType), level);
}

std::string GameLogManager::GetLogLevelString() const {
    const std::scoped_lock lock(mutex_);
    std::string levels;
    // The level serves as an index, which is why each way of setting it masks it to 0 through 15.
    for (const Group& group : groups_) levels += HexConvert::HexChar[static_cast<std::size_t>(group.Level)];
    return levels;
}

void GameLogManager::SetLogLevelsString(std::string_view levelsString) {
    const std::scoped_lock lock(mutex_);
    for (std::size_t i = 0; i < std::min(groups_.size(), levelsString.size()); ++i) {
        // The digit's position is its value, read as bits: "b" is 11, which lets errors, warnings
        // and debug messages through but not info.
        const auto digit = HexConvert::HexChar.find(levelsString[i]);
        groups_[i].Level = digit == std::string_view::npos ? LogLevel::None : ParseLogLevel(static_cast<int>(digit));
    }
    UpdateLogLevels();
}

void GameLogManager::UpdateLogLevels() {
    const std::scoped_lock lock(mutex_);
    for (Group& group : groups_) group.ApplyLevel();
}

void GameLogManager::LoadLogLevels() {
    const auto& preferences = engine::Device::Current().GetPreferences();
    if (preferences.HasKey(LogLevelsKey)) SetLogLevelsString(preferences.GetString(LogLevelsKey, DefaultLogLevels()));
}

void GameLogManager::Group::ApplyLevel() {
    for (auto& [name, logger] : Loggers) logger.UpdateLogLevel(Level);
}

}  // namespace scorvex

#pragma once

#include <string>

#include "base/dictionary.h"
#include "client/core/loading/game_settings.h"
#include "engine/tasks/task.h"

namespace scorvex {

class ILog;
class ProgressData;

/// Reads the settings file, takes the record of this build's branch, and finds a server that answers. It keeps
/// trying, ever more slowly, for as long as either fails.
class GameSettingsLoader final : public engine::Owner {
public:
    explicit GameSettingsLoader(Shared<ProgressData> progressData);

    engine::Task<> LoadGameSettings();
    /// One read of the file.
    void LoadDefault();
    /// Asks the addresses in turn.
    engine::Task<> CheckServerStatus();
    void ConvertProdServersToReview();

    /// Every record, by server name.
    Dictionary<std::string, Shared<scorvex::GameSettings>> SettingsList;
    /// The record in force.
    Shared<scorvex::GameSettings> GameSettings;
    Shared<api::ServerStatusResponse> ServerStatus;

private:
    bool TryLoadDefault();
    std::string ReadSettingsFile() const;
    void ChooseRecord();
    scorvex::GameSettings DefaultRecord(const std::string& branch) const;

    ILog& log_;
    Shared<ProgressData> progressData_;
};

}  // namespace scorvex

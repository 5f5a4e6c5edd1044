#pragma once

#include <string>
#include <vector>

#include "shared/commands/command_processor.h"
#include "shared/commands/tactical/setup_commands.h"
#include "shared/data/model/point.h"
#include "shared/world/team_id.h"

// The start of an offline tutorial battle: each playcard stands on a fixed cell instead of walking to its line.
namespace scorvex {

/// One row of a tutorial mission's table of start cells. A row is found by team and template id; the first counts.
struct PlaycardPosition {
    scorvex::TeamId TeamId{};
    std::string TemplateId;
    Point Position;
    bool IsFirstStep = false;  ///< Set on the rows of the team that moves first.

    static PlaycardPosition Get(scorvex::TeamId teamId, std::string templateId, Point position, bool isFirstStep) {
        return {teamId, std::move(templateId), position, isFirstStep};
    }

    static const RecordType& Table();
};

/// Opens round 1 as the ordinary start does, but teleports each playcard to its row's cell, and takes the armour of
/// the team that moves first. A playcard without a row fails the start.
struct TutorialStartGameCommand final : StartGameCommand {
    std::vector<PlaycardPosition> Positions;

    SCORVEX_COMMAND_PARAMETERS(TutorialStartGameCommand, Positions)
    void Commit(ExecutionContext& context) override;

private:
    void OrderRules() const {}
    const PlaycardPosition* FindRow(TeamId team, const std::string& templateId) const;
};

/// The command processor of the tutorial's local world.
class TutorialCommandProcessor final : public CommandProcessor {
public:
    using CommandProcessor::CommandProcessor;

protected:
    ExecutionResult ExecuteCommand(Shared<Command> command, std::optional<TimeSpan> gameTime, Text toRevision) override;
};

}  // namespace scorvex

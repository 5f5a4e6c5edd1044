/*
 * Starts a tutorial battle with its playcards already on fixed cells. `Commit` begins the first
 * round, teleports each non-neutral playcard to the cell that its table row gives, and only then
 * fixes the turn order, opens the first turns and hands out action points. A missing row throws
 * during placement, so none of those later steps run. A last pass compares cells with the table
 * and merely logs a difference.
 */
#include "shared/commands/tactical/tutorial/tutorial_start.h"

#include <fmt/format.h>

#include "base/failures.h"
#include "base/log.h"
#include "shared/commands/tactical/common.h"
#include "shared/world/tactical/tactical_helpers.h"

namespace scorvex {

using namespace tactical;

SCORVEX_RECORD(PlaycardPosition, TeamId, TemplateId, Position, IsFirstStep)
SCORVEX_TACTICAL_COMMAND(TutorialStartGameCommand)

namespace {

// Falls back to the null log when there is no log manager, so `Commit` can log without testing for
// one.
ILog& TacticalViewLog(const IServiceProvider& services) {
    auto* logs = services.Find<ILogManager>();
    return logs ? logs->GetLogger("TacticalView") : NullLog();
}

}  // namespace

// Returns a pointer into `Positions`, valid only while that list stays unchanged, or null when no
// row has both the team and the template.
const PlaycardPosition* TutorialStartGameCommand::FindRow(TeamId team, const std::string& templateId) const {
    for (const auto& row : Positions) {
        if (row.TeamId == team && row.TemplateId == templateId) return &row;
    }
    return nullptr;
}

void TutorialStartGameCommand::Commit(ExecutionContext& context) {
    OrderRules();
    auto& log = TacticalViewLog(context);
    const auto entities = BeginFirstRound(context);

    // A playcard without a cell would leave the battle with no team on turn, so the start fails instead. Every
    // playcard still to place is equally likely at each draw; the draws only order the events.
    std::vector<const BattleEntity*> bag;
    for (const auto& entity : entities) {
        // Neutral playcards stay out of the bag and so need no row.
        if (entity.IsPlaycard() && entity.Side() != TeamId::Neutral) bag.push_back(&entity);
    }
    while (!bag.empty()) {
        // The index must stay below the bag's size: with three playcards left, 0, 1 and 2 are
        // valid.
        const auto drawn = bag.begin() + context.Random().Next(0, static_cast<std::int32_t>(bag.size()));
        // Binds to the entity and not to the bag's slot, so it stays valid after the erase.
        const auto& playcard = **drawn;
        bag.erase(drawn);
        const auto team = playcard.Side();
        if (std::ranges::none_of(Positions, [&](const PlaycardPosition& row) { return row.TeamId == team; })) {
            const auto message = fmt::format("Rules not contains rule for team: {0}", EnumName(team));
            log.Error(message);
            throw InvalidOperationException(message);
        }
        const auto* row = FindRow(team, playcard.TemplateId());
        if (!row) {
            const auto message = "rule.TeamStartPositions not contains position for Playcard: " + playcard.TemplateId();
            log.Error(message);
            throw InvalidOperationException(message);
        }
        Common::Teleport(playcard, Identity::World(), row->Position, context);
        // Comes after the teleport so that being placed does not count as distance travelled.
        if (const auto movement = playcard.Movement()) movement->DistanceTraveled = 0;
    }

    for (const auto& playcard : FixTurnOrder(entities, context)) {
        OpenFirstTurn(playcard, context);
        if (const auto movement = playcard.Movement()) movement->DistanceTraveled = 0;
        if (const auto armor = playcard.Armor()) {
            armor->ArmorPoints = 0;
            armor->MaxArmorPoints = 0;
        }
    }
    GiveFirstActionPoints(context);

    for (const auto& entity : entities) {
        if (!entity.Team() || entity.Side() == TeamId::Neutral) break;
        const auto* row = FindRow(entity.Side(), entity.TemplateId());
        if (row && entity.Cell() != row->Position) {
            log.Error(entity.TemplateId() + " position: " + entity.Cell().ToString());
        }
    }
}

ExecutionResult TutorialCommandProcessor::ExecuteCommand(Shared<Command> command, std::optional<TimeSpan> gameTime,
                                                         Text toRevision) {
    // Stops a null command before anything is passed to the base processor.
    if (!command) throw ArgumentNullException("command");
    return CommandProcessor::ExecuteCommand(std::move(command), gameTime, std::move(toRevision));
}

}  // namespace scorvex

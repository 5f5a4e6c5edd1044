/*
 * Plays one team's turn by running lists of actions in order against a single environment: the
 * opening once, the main list for up to three rounds, then the leftovers. Control passes to the
 * next list only while action points remain. The actions share what they know through that
 * environment, which is built once per call.
 */
#include "shared/ai/action_list/team_ai.h"

#include "base/clock.h"
#include "base/log.h"
#include "shared/ai/action_list/ai_actions.h"
#include "shared/ai/actors.h"

namespace scorvex::ai::NewAi::TeamAi {
namespace {

using ActionList = std::span<const AiAction* const>;

constexpr int MainRounds = 3;

constexpr const AiAction* SingleActions[] = {&FirstTurnMoveAiAction};

// The order is the priority, as earlier actions get the points first: kills lead and plain
// movement closes the list. Entries that appear twice get another chance after the actions between
// them have changed the situation.
constexpr const AiAction* MainActions[] = {
    &SingleKillAiAction,
    &UrgentReloadAiAction,
    &FocusTargetsForKillingAiAction,
    &MoveToKillingAiAction,
    &UseFirstAbilityAiAction,
    &UrgentReloadAiAction,
    &SwitchTargetAiAction,
    &CurrentTargetsAttackAiAction,
    &UseFirstAndSecondAbilityAiAction,
    &MoveToAttackAiAction,
    &RegularReloadAiAction,
    &MoveToAttackPositionAiAction,
    &CurrentTargetsAttackAiAction,
    &UseFirstAndSecondAbilityAiAction,
    &SelfPreservationAiAction,
    &MoveAiAction,
};

constexpr const AiAction* PostActions[] = {&ReloadAiAction, &UseLastAbilityAiAction};

/// False once the team has no action point left.
bool Run(ActionList actions, AiEnvironment& environment, ILog& log) {
    for (const AiAction* action : actions) {
        // Checked before each action and not after the last, so a list whose last action spends
        // the final point still returns true; the next list then stops at its first check.
        if (!environment.HasActionPoint()) return false;
        if (action->Execute(environment)) {
            log.DebugFormat("--- {0} executed, action points: {1}", action->ToString(), environment.ActionPoint());
        }
    }
    return true;
}

}  // namespace

void PlayForTheTeam(const TacticalHelpers& tactical, TeamId teamId, const CommandExecutor& commandExecutor,
                    GameRandom& random) {
    RequireNotNull(commandExecutor, "commandExecutor");
    // `GetActors` throws if it isn't this team's turn, so that check also comes before the
    // environment is built.
    if (GetActors(tactical, teamId).empty()) return;

    ILog& log = tactical.Get<ILogManager>().GetLogger("TeamAi");
    const Stopwatch stopwatch;
    AiEnvironment environment(tactical, teamId, commandExecutor, random);
    log.DebugFormat("------------------------------------------------------\nStart ai actions, time build: ({0})\n",
                    stopwatch.Elapsed());

    bool hasPoints = Run(SingleActions, environment, log);
    for (int round = 0; hasPoints && round < MainRounds; ++round) hasPoints = Run(MainActions, environment, log);
    // Reached with points only if all the main rounds left some over.
    if (hasPoints) Run(PostActions, environment, log);

    log.DebugFormat(
        "Complete ai actions, time: ({0}), action points: {1}\n--------------------------------------------------\n",
        stopwatch.Elapsed(), environment.ActionPoint());
}

}  // namespace scorvex::ai::NewAi::TeamAi

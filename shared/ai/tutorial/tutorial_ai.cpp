/*
 * Plays the tutorial opponents from scripts keyed by template id. InitAi fills a script once and
 * rewinds it on later calls; DoAction then runs one stage a turn, passing the commands its steps
 * propose to the executor, and turns to OnNoAction when no stage is left. InitAi must come before
 * the first DoAction, since without a script every turn goes to the fallback. Progress is kept in
 * the script objects and lasts until the next rewind.
 */
#include "shared/ai/tutorial/tutorial_ai.h"

#include <fmt/format.h>

#include "base/class_name.h"
#include "base/log.h"
#include "shared/ai/roles/routines.h"
#include "shared/commands/tactical/turn_commands.h"
#include "shared/data/game_data.h"
#include "shared/world/tactical/tactical_helpers.h"

namespace scorvex::ai {
namespace {

// Without a log manager the null log stands in, so callers need no check.
ILog& Logger(const TacticalHelpers& tactical, std::string_view group) {
    auto* logs = tactical.Find<ILogManager>();
    return logs ? logs->GetLogger(group) : NullLog();
}

std::optional<BattleEntity> FindEnemy(AiDecisionContext& context, const std::string& templateId) {
    for (const auto& enemy : context.Enemies()) {
        if (enemy.TemplateId() == templateId) return enemy;
    }
    return std::nullopt;
}

}  // namespace

std::vector<Shared<Command>> MoveToAbsolutePointStep::DoStep(const BattleEntity& playcardInfo,
                                                             const TacticalHelpers& /*tactical*/) {
    return {std::make_shared<MoveCommand>(playcardInfo.Id(), Point{x_, y_})};
}

std::vector<Shared<Command>> WeaponAttackToPerson::DoStep(const BattleEntity& playcardInfo,
                                                          const TacticalHelpers& tactical) {
    AiDecisionContext context(tactical, playcardInfo);
    const auto target = FindEnemy(context, enemyName_);
    if (!target) return {};
    std::vector<Shared<Command>> commands;
    // Nothing is executed between rounds. A round for which the routine proposes no command adds
    // nothing, so the list may be shorter than the counter.
    for (std::int32_t attack = 0; attack < counter_; ++attack) {
        auto result = TacticalAlgoritm::WeaponAttackTo(context, &*target);
        commands.insert(commands.end(), result.Commands.begin(), result.Commands.end());
    }
    return commands;
}

std::vector<Shared<Command>> UseAbilityStep::DoStep(const BattleEntity& playcardInfo, const TacticalHelpers& tactical) {
    const auto ability = playcardInfo.GetAbility(abilityTemplateName_);
    if (!ability) return {};
    if (!enemyName_.empty()) {
        AiDecisionContext context(tactical, playcardInfo);
        if (auto enemy = FindEnemy(context, enemyName_)) target_ = std::move(enemy);
        // A named enemy that was never found leaves nobody to aim at: the step is empty.
        if (!target_) return {};
    }
    const AbilityTarget target = target_ ? AbilityTarget(*target_) : AbilityTarget();
    auto command = AbilityHelper::CreateUseCommand(*ability, tactical.Get<GameData>(), playcardInfo, target);
    // The conditions are checked before the command is handed out: a refused one is logged with
    // its first failed check and dropped, and the stage goes on with its next step.
    const auto checks = command->GetCondition().Check(tactical);
    if (!checks.empty()) {
        Logger(tactical, "TacticalView").Error(checks.front().CheckMethod);
        return {};
    }
    return {command};
}

void TutorialStep::AddStep(std::shared_ptr<IStep> step) {
    // back() needs an existing stage, so an empty script gets one first.
    if (stepList_.empty()) AddNextStep();
    stepList_.back().push_back(std::move(step));
}

void TutorialStep::RunStep(const BattleEntity& playcardInfo, const TacticalHelpers& tactical,
                           const CommandExecutor& executeCommandFn) {
    auto& log = Logger(tactical, "Tutorial");
    // Call only while CanRunStep() holds, as at() throws past the last stage. Each step's commands
    // go to the executor before the next step is asked for its own.
    for (const auto& step : stepList_.at(currentStep_)) {
        IStep& action = *step;
        if (log.IsInfoEnabled()) log.InfoFormat("Step {0} action: {1}", currentStep_, ClassName(typeid(action)));
        for (const auto& command : action.DoStep(playcardInfo, tactical)) {
            try {
                executeCommandFn(command);
            } catch (const std::exception& failure) {
                log.Error(failure.what(), std::current_exception());
            }
        }
    }
    // Reached only when every step has returned, so an exception from DoStep leaves the stage
    // current.
    ++currentStep_;
}

void TutorialStep::Reset() {
    currentStep_ = 0;
    for (const auto& stage : stepList_) {
        for (const auto& step : stage) step->Reset();
    }
}

void BaseTutorialAi::DoAction(const AiTurn& turn) {
    // find() rather than operator[], which would insert an empty script and make HasScript() true,
    // keeping InitAi from filling in the real one.
    const auto script = playcardActions_.find(turn.Playcard.TemplateId());
    if (script != playcardActions_.end() && script->second.CanRunStep()) {
        script->second.RunStep(turn.Playcard, turn.Tactical, turn.Execute);
    } else {
        OnNoAction({turn.Playcard, turn.Tactical, turn.Execute, turn.Log, false, turn.ActivePlaycardCount});
    }
}

void BaseTutorialAi::InitAi() {
    for (auto& [playcard, script] : playcardActions_) script.Reset();
}

void BaseTutorialAi::AddInState(const std::string& playcard, std::shared_ptr<IStep> step) {
    // operator[] creates the script on a playcard's first mention.
    playcardActions_[playcard].AddStep(std::move(step));
}

void BaseTutorialAi::AddNextState(const std::string& playcard) { playcardActions_[playcard].AddNextStep(); }

void Tutorial1Ai::InitAi() {
    // The guard keeps a repeated InitAi from appending the stages again: a second pass would give
    // Rifleman two stages and so a second scripted turn.
    if (!HasScript()) {
        AddNextState("RozoruzOze");
        AddInState("RozoruzOze", std::make_shared<WeaponAttackToPerson>("Ivan", 1));
        AddInState("RozoruzOze", std::make_shared<MoveToAbsolutePointStep>(8, 11));
        // Opens the second stage. Turn one attacks Ivan and then moves to (8, 11), turn two
        // attacks up to five times; after that currentStep_ is 2, equal to the number of stages,
        // and OnNoAction takes over.
        AddNextState("RozoruzOze");
        AddInState("RozoruzOze", std::make_shared<WeaponAttackToPerson>("Machinegunner", 5));
        AddNextState("Rifleman");
        AddInState("Rifleman", std::make_shared<MoveToAbsolutePointStep>(10, 16));
        AddNextState("Pistoleer");
        AddInState("Pistoleer", std::make_shared<MoveToAbsolutePointStep>(12, 11));
        AddInState("Pistoleer", std::make_shared<WeaponAttackToPerson>("Vizuv", 3));
    }
    BaseTutorialAi::InitAi();
}

void Tutorial2Ai::InitAi() {
    if (!HasScript()) {
        AddNextState("Machinegunner");
        AddInState("Machinegunner", std::make_shared<MoveToAbsolutePointStep>(11, 7));
        // Steps run in the order they were added: the move is executed first, then the ability,
        // then the attack.
        AddInState("Machinegunner", std::make_shared<UseAbilityStep>("CaptureChain", "VovevAvuvi"));
        AddInState("Machinegunner", std::make_shared<WeaponAttackToPerson>("VovevAvuvi", 1));
    }
    BaseTutorialAi::InitAi();
}

void Tutorial2Ai::OnNoAction(const AiTurn& turn) {
    static CommonPlaycardAi common;
    // The common player has no state, so one static instance serves every call. The playcard count
    // passed on is always 4, whatever the turn says.
    common.DoAction({turn.Playcard, turn.Tactical, turn.Execute, turn.Log, false, 4});
}

void Tutorial3Ai::InitAi() {
    if (!HasScript()) {
        // The list's element type is deduced from the first pair, and the plain braces after it
        // convert to that. The four end up in one row, at x 8, 10, 12 and 14 with y 11.
        for (const auto& [playcard, x] : {std::pair{"SWAT", 8}, {"Pigzby", 10}, {"Thug", 12}, {"Brawler", 14}}) {
            AddNextState(playcard);
            AddInState(playcard, std::make_shared<MoveToAbsolutePointStep>(x, 11));
        }
    }
    BaseTutorialAi::InitAi();
}

void Tutorial3Ai::OnNoAction(const AiTurn& turn) {
    // With a null player the playcard does nothing once its script has run out.
    if (tacticalAi_) tacticalAi_->DoAction({turn.Playcard, turn.Tactical, turn.Execute, turn.Log, false, 4});
}

}  // namespace scorvex::ai

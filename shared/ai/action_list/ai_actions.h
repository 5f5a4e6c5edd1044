#pragma once

#include <string_view>

#include "shared/ai/action_list/ai_environment.h"

namespace scorvex::ai::NewAi {

/// The name of a kind of action without its trailing "AiAction"; a name without it stays whole.
constexpr std::string_view RemoveActionSuffix(std::string_view commandName) {
    constexpr std::string_view Suffix = "AiAction";
    return commandName.ends_with(Suffix) ? commandName.substr(0, commandName.size() - Suffix.size()) : commandName;
}

/// One entry of the bot's lists. It is only tried while the team has an action point.
struct AiAction {
    /// What may have changed when the action has done something.
    enum class Refresh { Nothing, Enemies, Friends, Both };

    /// The kind of action, as "SingleKillAiAction".
    std::string_view ClassName;
    /// Answers whether it did what it is for.
    bool (*MainAction)(AiEnvironment& environment);
    Refresh PostActions;

    /// "SingleKill" for a "SingleKillAiAction".
    std::string_view ToString() const { return RemoveActionSuffix(ClassName); }

    bool Execute(AiEnvironment& environment) const {
        if (!MainAction(environment)) return false;
        if (PostActions == Refresh::Enemies || PostActions == Refresh::Both) environment.UpdateEnemy();
        if (PostActions == Refresh::Friends || PostActions == Refresh::Both) environment.UpdateFriends();
        return true;
    }
};

// attack_actions.cpp
extern const AiAction SingleKillAiAction;
extern const AiAction FocusTargetsForKillingAiAction;
extern const AiAction MoveToKillingAiAction;
extern const AiAction SwitchTargetAiAction;
extern const AiAction CurrentTargetsAttackAiAction;
extern const AiAction MoveToAttackAiAction;

// move_actions.cpp
extern const AiAction FirstTurnMoveAiAction;
extern const AiAction MoveToAttackPositionAiAction;
extern const AiAction SelfPreservationAiAction;
extern const AiAction MoveAiAction;

// support_actions.cpp
extern const AiAction UrgentReloadAiAction;
extern const AiAction RegularReloadAiAction;
extern const AiAction ReloadAiAction;
extern const AiAction UseFirstAbilityAiAction;
extern const AiAction UseFirstAndSecondAbilityAiAction;
extern const AiAction UseLastAbilityAiAction;

/// The enemies that a playcard knows of, best target first.
std::vector<BattleEntity> PreferredTargets(const AiEntityWrapper& ally);

/// Whether one hit would overkill any enemy that the playcard knows of.
bool CouldKillSomeone(const AiEntityWrapper& ally);

}  // namespace scorvex::ai::NewAi

#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "shared/ai/roles/routines.h"
#include "shared/ai/roles/team_ai.h"

namespace scorvex::ai {

using Routine = std::function<ActionResultInfo(AiDecisionContext& context)>;

/// What follows an action whose commands have all run.
struct AfterStep {
    /// What becomes of the move gate.
    std::optional<bool> UseMoveAction;
    UpdateTarget Refresh = UpdateTarget::None;
};

struct TacticalAction {
    std::string Name;
    std::string Description;
    Routine MainAction;
    AfterStep PostAction;

    std::string ToString() const { return "Action - " + Name + "(" + Description + ")"; }
};

/// Actions that are tried in order while a guard answers `Success`.
struct TacticalGroup {
    std::string Name;
    std::string Description;
    Routine CheckExecuteGroup;
    std::vector<TacticalAction> Actions;

    ActionResultInfo SafeCheckGroup(AiDecisionContext& context) const {
        return CheckExecuteGroup ? CheckExecuteGroup(context) : TacticalResult::Success;
    }
    std::string ToString() const { return "Group - " + Name + "(" + Description + ")"; }
};

/// A role: four groups of actions. The first action that succeeds is carried out, and then it all starts again.
/// A role keeps nothing of a battle, so one serves every playcard of its class.
class BaseTactial : public IPlayerAi {
public:
    enum GroupId { FirstCommon, TargetForAttack, NonTargetForAttack, LastCommon };

    /// Every role starts out knowing how to finish an enemy off and how to shoot a barrel.
    explicit BaseTactial(TacticalAlgoritm::Goals mainGoals = {});

    /// "{main}" and "{other}" in a name become the lists of goals.
    void AddToGroup(GroupId group, std::initializer_list<TacticalAction> actions);
    const std::array<TacticalGroup, 4>& Groups() const { return groups_; }

    void DoAction(const AiTurn& turn) override;

    /// The classes that it hunts first, and all the others.
    const TacticalAlgoritm::Goals MainGoals;
    const TacticalAlgoritm::Goals OtherGoals;

private:
    static TacticalResult DoActionsInGroup(AiDecisionContext& context, const TacticalGroup& group,
                                           const CommandExecutor& execute);

    std::array<TacticalGroup, 4> groups_;
};

}  // namespace scorvex::ai

#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "base/shared.h"
#include "shared/commands/tactical/tactical_commands.h"
#include "shared/data/battle/battle_enums.h"
#include "shared/data/model/point.h"
#include "shared/world/team_id.h"

namespace scorvex {

class TacticalGameService;
class TacticalViewBase;

/// Where the player's commands go: the battle's game service, or a world of its own.
class ITacticalCommandSink {
public:
    virtual ~ITacticalCommandSink() = default;
    /// Whether the command may run now.
    virtual bool Check(const TacticalCommand& command) const = 0;
    /// Runs the command when it may run; answers whether it ran.
    virtual bool TryExecute(Shared<TacticalCommand> command) = 0;
};

/// The battle's game service as a sink: it checks a command against the rules and runs it while connected.
class TacticalServiceSink final : public ITacticalCommandSink {
public:
    explicit TacticalServiceSink(TacticalGameService& service) : service_(service) {}
    bool Check(const TacticalCommand& command) const override;
    /// The commands that the battle screen makes (a move, the three uses of an ability, the end of a turn and a
    /// surrender) and those of the tester's panel. Any other is refused.
    bool TryExecute(Shared<TacticalCommand> command) override;

private:
    TacticalGameService& service_;
};

/// Turns a tap on the grid into a tactical command of the current fighter, by way of a proposal that the player
/// confirms: each proposal publishes `UiBattleConfirmActionEvent` on the `Ui` channel. A proposal holds the command
/// made when it was proposed; confirming takes it, so a second confirmation has nothing left to run.
class TacticalInput {
public:
    /// What a tap on the grid touched.
    struct Click {
        Point cell;
        /// The entity under the pointer, read in ability mode; 0 for none.
        std::int32_t entityId = 0;
        bool entityVisible = true;
        /// One of the fighter's operative abilities can shoot at the cell, so that a tap there may use the ability
        /// that needs no target.
        bool operativeCanShoot = false;
    };

    /// The point that stands for no point.
    static constexpr Point NoPoint{-100, -100};

    TacticalInput(TacticalViewBase& view, ITacticalCommandSink& sink) : view_(view), sink_(sink) {}

    /// The fighter whose commands the taps make; 0 for none. Changing it drops the waiting proposal.
    void SetCurrent(std::int32_t playcardId);
    std::int32_t Current() const { return current_; }

    void OnClickAtTile(const Click& click);
    /// Movement mode with `value`; either way ability mode ends, and back to moving the waiting proposal is dropped.
    void SetMovementState(bool value);
    /// Ability mode with the current fighter's ability of that template; nothing changes when it has none.
    void SetCurrentAbility(const std::string& abilityId);
    void SetLockMovement(bool value) { lockMovement_ = value; }
    /// Proposes the current ability on the target; answers whether it did. With no target nothing is chosen.
    bool ChoiceAsTarget(std::int32_t targetId);
    /// Runs the waiting proposal, which stays waiting (approved), or drops it; answers whether a command ran.
    bool OnConfirmed(bool isApproved);
    void CancelAction();
    /// Lets the time of a frame pass: a floating message goes once its time is up.
    void Tick(float deltaSeconds);
    /// The command of an ability used without a choice: on the fighter itself or on its own cell.
    bool UseAbility(const std::string& abilityId);
    /// Makes that command into `command` (none without a current fighter) and answers whether the rules let it run.
    /// A passive ability, or one of no type the player can use, fails with `ArgumentOutOfRangeException`.
    bool GetAndCheckAbilityCommand(const std::string& abilityId, Shared<TacticalCommand>& command) const;
    /// The fighter, by default the current one, reloads its weapon; answers whether it ran.
    bool ReloadWeapon(std::int32_t cardId = 0);
    /// The team gives up; answers whether it ran.
    bool Surrender(TeamId team);

    bool IsMovement() const { return isMovement_; }
    bool IsAbilityState() const { return isAbilityState_; }
    /// The template id of the ability that a tap in ability mode uses; empty before one is armed.
    const std::string& CurrentAbility() const { return ability_; }
    bool HasProposal() const { return proposal_ != nullptr; }
    /// The command waiting for confirmation, or null.
    const TacticalCommand* Proposal() const { return proposal_.get(); }
    const Shared<TacticalCommand>& ProposalCommand() const { return proposal_; }
    std::int32_t SelectedTarget() const { return selectedTarget_; }
    /// The cell chosen by the last tap, or `NoPoint`.
    Point BattlePointSelected = NoPoint;
    /// Told of each tap of the current fighter, with the entity on the cell or 0, before its command is checked.
    std::function<void(Point cell, std::int32_t entityId)> Chosen;
    /// How long a floating message shows.
    static constexpr float MessageSeconds = 2.0f;
    /// The floating message that shows: the entity it shows over and the key of its localised text.
    struct Message {
        std::int32_t entityId = 0;
        std::string text;
        float secondsLeft = MessageSeconds;
    };
    std::optional<Message> lastMessage;

private:
    /// The current fighter's command of the ability at a target or a cell, or null for a targeted one without
    /// a target and for an ability of no type.
    Shared<TacticalCommand> AbilityCommand(const std::string& abilityId, std::int32_t targetId, Point cell) const;
    AbilityType CurrentType() const;
    bool CanPayCurrentAbility() const;
    /// Whether the target stands in the reach of the current ability from the fighter's own cell.
    bool InReachOfCurrentAbility(std::int32_t targetId) const;
    void Propose(Shared<TacticalCommand> command, std::int32_t targetId);
    void ShowMessage(std::int32_t entityId, std::string text);

    TacticalViewBase& view_;
    ITacticalCommandSink& sink_;
    std::int32_t current_ = 0;
    std::string ability_;
    bool isMovement_ = true;
    bool isAbilityState_ = false;
    bool lockMovement_ = false;
    std::int32_t selectedTarget_ = 0;
    Shared<TacticalCommand> proposal_;
};

}  // namespace scorvex

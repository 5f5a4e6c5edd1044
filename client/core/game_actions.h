#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/dictionary.h"
#include "base/text.h"
#include "engine/core/handle.h"

namespace scorvex {

class Command;
class RecordType;
class UiGameAction;

/// The choices made on screen, as texts. A parameter goes by its class name, such as "PlaycardDataStateParameter".
class IStateParameters {
public:
    virtual ~IStateParameters() = default;

    /// The names of all parameters. It is asked before the state machine exists.
    virtual std::vector<std::string> StateParameterTypes() const = 0;
    virtual Text LinkString(std::string_view parameterType) const = 0;
};

enum class GameActionType { Strategy, Tactical, StateParameter };

/// What a tutorial step demands: a command's class name, then the link strings of the choices it is built from.
using GameActionRule = std::vector<std::string>;

/// A choice on screen that differs from the rule.
struct RuleBreak {
    std::string ParameterType;
    std::string ExpectedText;

    bool operator==(const RuleBreak&) const = default;
};

/// One kind of thing that a tutorial step can ask of the player: running a command, or setting a state parameter.
/// It never looks at a command's properties, only at what is chosen on screen.
struct GameAction {
    /// The name by which controls are marked, such as "GameActionMoveCommand".
    std::string Name;
    scorvex::GameActionType GameActionType{};
    /// The class name of the command that it runs, or of the parameter that it sets.
    std::string Subject;
    /// In the order of the rule.
    std::vector<std::string> InvolvedStateParameters;
    const IStateParameters* StateParameters = nullptr;

    bool CheckRule(const GameActionRule& rule) const;
    /// The first choice that differs; none when the rule is met, or is not for this action.
    std::optional<RuleBreak> GetRuleBreaksParameterType(const GameActionRule& rule) const;
};

/// The rules of a scripted battle. A position is written as "(12,10)".
namespace GameActionRules {

GameActionRule Move(std::string stuffOrPlaycardId, std::string position);
GameActionRule UseSelfAbility(std::string stuffOrPlaycardId, std::string abilityTemplateId);
GameActionRule UseTargetedAbility(std::string stuffOrPlaycardId, std::string abilityTemplateId,
                                  std::string targetStuffOrPlaycardId);
GameActionRule UseGroundAbility(std::string stuffOrPlaycardId, std::string abilityTemplateId,
                                std::string targetPosition);

}  // namespace GameActionRules

/// All game actions, and the controls that perform them. The lookups answer null for what they do not know.
class GameActions {
public:
    explicit GameActions(const IStateParameters& stateParameters);

    const GameAction* FindActionByCommandName(std::string_view name) const;
    const GameAction* FindActionByCommandType(const RecordType& type) const;
    const GameAction* FindActionByCommand(const Command& command) const;
    const GameAction* FindActionByName(std::string_view name) const;
    const GameAction* FindActionByStateParameterType(std::string_view parameterType) const;

    /// Notes a control under the action of that name, if there is one, and announces it.
    void RegisterGameAction(std::string_view gameActionTypeName, engine::Handle<UiGameAction> uiGameAction);
    /// The controls of an action that still exist, in the order of their registration.
    std::vector<engine::Handle<UiGameAction>> UiGameActions(const GameAction& action) const;

private:
    std::vector<GameAction> commandActions_;
    std::vector<GameAction> parameterActions_;
    Dictionary<const GameAction*, std::vector<engine::Handle<UiGameAction>>> uiGameActions_;
};

}  // namespace scorvex

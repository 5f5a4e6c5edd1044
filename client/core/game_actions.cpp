/*
 * Checks commands and on-screen choices against the rules of tutorial steps, and keeps the
 * controls that belong to each action. A fixed table ties command names to the state parameters
 * they are built from; the constructor checks it against the parameters that exist and adds one
 * action per parameter. The lookups hand out pointers into these two vectors, and registered
 * controls are filed under the same addresses, so neither vector may grow or be reordered after
 * construction.
 */
#include "client/core/game_actions.h"

#include <algorithm>

#include "client/net/bus/message_broker.h"
#include "client/net/bus/ui_events.h"
#include "shared/commands/command.h"

namespace scorvex {
namespace {

constexpr const char* Playcard = "PlaycardDataStateParameter";
constexpr const char* Item = "ItemDataStateParameter";
constexpr const char* IsPremiumPayment = "IsPremiumPaymentStateParameter";
constexpr const char* Process = "ProcessComponentStateParameter";
constexpr const char* Actor = "BattleCurrentPlaycardStateParameter";
constexpr const char* Cell = "BattlePointSelectedStateParameter";
constexpr const char* Ability = "BattleSelectedAbilityStateParameter";
constexpr const char* Target = "BattleTargetSelectedStateParameter";

std::vector<GameAction> CommandActions() {
    using enum GameActionType;
    // The parameters of a row stand in the order of the texts that follow the command name in a
    // rule. They must agree with the builders in GameActionRules: {Actor, Ability, Target} pairs
    // with the three arguments of UseTargetedAbility.
    return {
        {"GameActionEndTurnCommand", Tactical, "EndTurnCommand", {}},
        {"GameActionMoveCommand", Tactical, "MoveCommand", {Actor, Cell}},
        {"GameActionUseSelfAbilityCommand", Tactical, "UseSelfAbilityCommand", {Actor, Ability}},
        {"GameActionUseTargetedAbilityCommand", Tactical, "UseTargetedAbilityCommand", {Actor, Ability, Target}},
        {"GameActionUseGroundAbilityCommand", Tactical, "UseGroundAbilityCommand", {Actor, Ability, Cell}},
        {"GameActionSurrenderCommand", Tactical, "SurrenderCommand", {}},
        {"GameActionUpgradePlaycardCommand", Strategy, "UpgradePlaycardCommand", {Playcard, IsPremiumPayment}},
        {"GameActionBoostProcessCommand", Strategy, "BoostProcessCommand", {Process}},
        {"GameActionAddToSquadCommand", Strategy, "AddToSquadCommand", {Playcard}},
        {"GameActionEquipUtilityItemCommand", Strategy, "EquipItemCommand", {Item, Playcard}},
    };
}

const GameAction* Find(const std::vector<GameAction>& actions, std::string GameAction::* key, std::string_view value) {
    const auto found = std::ranges::find(actions, value, key);
    // Points into the vector itself, not to a copy; with equal keys the first row wins.
    return found == actions.end() ? nullptr : &*found;
}

/// An action that involves no choices ignores whatever follows the command's name.
bool IsAddressedBy(const GameAction& action, const GameActionRule& rule) {
    const auto choices = action.InvolvedStateParameters.size();
    // The length must fit exactly. MoveCommand has two choices, so its rule needs three texts, and
    // {"MoveCommand", "7"} is not taken as addressed to it.
    return !rule.empty() && rule.front() == action.Subject && (choices == 0 || rule.size() == choices + 1);
}

}  // namespace

bool GameAction::CheckRule(const GameActionRule& rule) const {
    // Setting a parameter passes whatever the rule says; only commands are held to it.
    if (GameActionType == GameActionType::StateParameter) return true;
    return IsAddressedBy(*this, rule) && !GetRuleBreaksParameterType(rule);
}

std::optional<RuleBreak> GameAction::GetRuleBreaksParameterType(const GameActionRule& rule) const {
    // Guards the index i + 1 below against a rule that is too short. The empty answer here looks
    // the same as that of a rule that is met, which is why CheckRule asks IsAddressedBy for
    // itself.
    if (!IsAddressedBy(*this, rule)) return std::nullopt;
    for (std::size_t i = 0; i < InvolvedStateParameters.size(); ++i) {
        const auto& parameter = InvolvedStateParameters[i];
        // For {"MoveCommand", "7", "(12,10)"} with playcard 7 chosen and the cell at "(3,4)", the
        // first pass matches and the second returns the Cell parameter with "(12,10)", the
        // expected text rather than the chosen one.
        if (StateParameters->LinkString(parameter) != rule[i + 1]) return RuleBreak{parameter, rule[i + 1]};
    }
    return std::nullopt;
}

namespace GameActionRules {

GameActionRule Move(std::string stuffOrPlaycardId, std::string position) {
    return {"MoveCommand", std::move(stuffOrPlaycardId), std::move(position)};
}

GameActionRule UseSelfAbility(std::string stuffOrPlaycardId, std::string abilityTemplateId) {
    return {"UseSelfAbilityCommand", std::move(stuffOrPlaycardId), std::move(abilityTemplateId)};
}

GameActionRule UseTargetedAbility(std::string stuffOrPlaycardId, std::string abilityTemplateId,
                                  std::string targetStuffOrPlaycardId) {
    return {"UseTargetedAbilityCommand", std::move(stuffOrPlaycardId), std::move(abilityTemplateId),
            std::move(targetStuffOrPlaycardId)};
}

GameActionRule UseGroundAbility(std::string stuffOrPlaycardId, std::string abilityTemplateId,
                                std::string targetPosition) {
    return {"UseGroundAbilityCommand", std::move(stuffOrPlaycardId), std::move(abilityTemplateId),
            std::move(targetPosition)};
}

}  // namespace GameActionRules

GameActions::GameActions(const IStateParameters& stateParameters) : commandActions_(CommandActions()) {
    const auto types = stateParameters.StateParameterTypes();
    // The strategy's actions are made before the battle's, so a missing parameter of theirs is named first.
    for (const auto kind : {GameActionType::Strategy, GameActionType::Tactical}) {
        for (auto& action : commandActions_) {
            if (action.GameActionType != kind) continue;
            for (const auto& parameter : action.InvolvedStateParameters) {
                if (std::ranges::count(types, parameter) == 0) {
                    throw ArgumentException("parameter " + parameter + " must implement IStateParameter interface");
                }
            }
            // Only the address is kept, so the state parameters must outlive this object.
            action.StateParameters = &stateParameters;
        }
    }
    for (const auto& type : types) {
        parameterActions_.push_back(
            {"GameActionSet" + type, GameActionType::StateParameter, type, {}, &stateParameters});
    }
}

const GameAction* GameActions::FindActionByCommandName(std::string_view name) const {
    return Find(commandActions_, &GameAction::Subject, name);
}

const GameAction* GameActions::FindActionByCommandType(const RecordType& type) const {
    return FindActionByCommandName(type.Name());
}

const GameAction* GameActions::FindActionByCommand(const Command& command) const {
    return FindActionByCommandType(command.GetTable());
}

const GameAction* GameActions::FindActionByName(std::string_view name) const {
    const auto* action = Find(commandActions_, &GameAction::Name, name);
    // Command actions are searched first, so they win over a parameter action of the same name.
    return action ? action : Find(parameterActions_, &GameAction::Name, name);
}

const GameAction* GameActions::FindActionByStateParameterType(std::string_view parameterType) const {
    return Find(parameterActions_, &GameAction::Subject, parameterType);
}

void GameActions::RegisterGameAction(std::string_view gameActionTypeName, engine::Handle<UiGameAction> uiGameAction) {
    const auto* action = FindActionByName(gameActionTypeName);
    if (!action) return;

    auto& controls = uiGameActions_[action];
    // Controls that no longer exist are cleared out here, so the list does not fill up with dead
    // handles as screens come and go.
    std::erase_if(controls, [](const auto& control) { return !control; });
    if (std::ranges::find(controls, uiGameAction.Get(), &engine::Handle<UiGameAction>::Get) == controls.end()) {
        controls.push_back(uiGameAction);
    }
    // Published even when the control was already listed, so a subscriber can hear of the same
    // control more than once.
    MessageBroker::Ui.Publish(UiGameActionRegisteredEvent{.gameAction = uiGameAction});
}

std::vector<engine::Handle<UiGameAction>> GameActions::UiGameActions(const GameAction& action) const {
    // A copy, so dropping dead handles leaves the stored list as it was. The key is the address,
    // so the action must be one that a lookup returned, not a copy of it.
    auto controls = uiGameActions_.GetValueOrDefault(&action);
    std::erase_if(controls, [](const auto& control) { return !control; });
    return controls;
}

}  // namespace scorvex

/*
 * Builds GameActions over a fixed table of on-screen choices and checks which rules let a command
 * through. The table supplies both the parameter names that actions may refer to and the text now
 * chosen for each. An action is looked up by command, by name or by the parameter it sets, and
 * then compares a rule's command name and texts with the table. When a rule does not fit, the
 * action can also name the first differing choice, which leads on to the action that sets it.
 */
#include "client/core/game_actions.h"

#include <gtest/gtest.h>

#include "shared/commands/tactical/ability_commands.h"
#include "shared/commands/tactical/turn_commands.h"

namespace scorvex {
namespace {

struct Choices final : IStateParameters {
    std::vector<std::string> StateParameterTypes() const override { return Links.Keys(); }
    Text LinkString(std::string_view parameterType) const override { return Links.At(parameterType); }

    // An entry without a value means that nothing is chosen, which differs from an entry with an
    // empty text. The target uses the first form, and the last rule of the next test but one
    // depends on it.
    Dictionary<std::string, Text> Links{{"BattleCurrentPlaycardStateParameter", "Ivan"},
                                        {"BattlePointSelectedStateParameter", "(12,10)"},
                                        {"BattleSelectedAbilityStateParameter", "Attack"},
                                        {"BattleTargetSelectedStateParameter", std::nullopt},
                                        {"PlaycardDataStateParameter", ""},
                                        {"IsPremiumPaymentStateParameter", "False"},
                                        {"ProcessComponentStateParameter", ""},
                                        {"ItemDataStateParameter", ""}};
};

TEST(GameActions, EveryChoiceThatAnActionNamesMustBeAStateParameter) {
    for (const char* missing : {"ItemDataStateParameter", "BattlePointSelectedStateParameter"}) {
        Choices choices;
        // Keys() feeds StateParameterTypes, so removing the entry takes the name out of the known
        // types. The constructor must then throw at once and name that type.
        choices.Links.Remove(missing);
        try {
            const GameActions actions(choices);
            ADD_FAILURE() << missing;
        } catch (const ArgumentException& failure) {
            EXPECT_EQ(failure.Message(),
                      "parameter " + std::string(missing) + " must implement IStateParameter interface");
        }
    }
}

TEST(GameActions, ARuleMustNameTheCommandAndEveryChoiceOnScreen) {
    const Choices choices;
    const GameActions actions(choices);
    const auto allows = [&](const Command& command, const GameActionRule& rule) {
        return Dereference(actions.FindActionByCommand(command)).CheckRule(rule);
    };

    EXPECT_TRUE(allows(MoveCommand(), GameActionRules::Move("Ivan", "(12,10)")));
    EXPECT_TRUE(allows(UseSelfAbilityCommand(), GameActionRules::UseSelfAbility("Ivan", "Attack")));
    EXPECT_TRUE(allows(UseGroundAbilityCommand(), GameActionRules::UseGroundAbility("Ivan", "Attack", "(12,10)")));
    // An extra text does no harm to an end-turn rule, whereas one surplus empty text after the two
    // choices of a move, below, refuses the move.
    EXPECT_TRUE(allows(EndTurnCommand(), {"EndTurnCommand", "anything"}));

    EXPECT_FALSE(allows(MoveCommand(), GameActionRules::Move("Ivan", "(12,11)")));
    EXPECT_FALSE(allows(MoveCommand(), {"MoveCommand", "Ivan", "(12,10)", ""}));
    EXPECT_FALSE(allows(MoveCommand(), {"moveCommand", "Ivan", "(12,10)"}));
    EXPECT_FALSE(allows(SurrenderCommand(), {"EndTurnCommand"}));
    EXPECT_FALSE(allows(EndTurnCommand(), {}));
    EXPECT_FALSE(allows(UseTargetedAbilityCommand(), GameActionRules::UseTargetedAbility("Ivan", "Attack", "")))
        << "no text is not the empty text";
}

TEST(GameActions, TheFirstDifferingChoiceLeadsToTheActionThatSetsIt) {
    const Choices choices;
    const GameActions actions(choices);
    const auto* attack = actions.FindActionByCommandName("UseTargetedAbilityCommand");

    // Both the ability (Burst against Attack) and the target (Bob against none) differ. Only the
    // ability is reported, together with the text that the rule wants.
    const auto broken = attack->GetRuleBreaksParameterType(GameActionRules::UseTargetedAbility("Ivan", "Burst", "Bob"));
    ASSERT_EQ(broken, (RuleBreak{"BattleSelectedAbilityStateParameter", "Burst"}));
    const auto* select = actions.FindActionByStateParameterType(broken->ParameterType);
    ASSERT_NE(select, nullptr);
    EXPECT_EQ(select, actions.FindActionByName("GameActionSetBattleSelectedAbilityStateParameter"));
    // An action that sets a choice accepts the empty rule, while the end-turn action above refuses
    // it.
    EXPECT_TRUE(select->CheckRule({}));
    // The rule is for another command, so no break is reported, although "Bob" and "(0,0)" both
    // differ from the choices.
    EXPECT_FALSE(attack->GetRuleBreaksParameterType(GameActionRules::Move("Bob", "(0,0)")));
}

}  // namespace
}  // namespace scorvex

/*
 * Drives the battle HUD through a started client and checks what its cards, buttons, timer and
 * panels show. The tests open the battle screen either with EnterBattle or step by step:
 * StartBattle, EnterBattleScreen, SetPlaycards for both sides, then Subscribe(Model). From there
 * data goes one way: a test sets a property of the shared Model, the subscribed HUD redraws, and
 * the test reads the widgets back through Hud() or Ui. Input goes the other way, as a click
 * through Ui makes the HUD run a reactive command that the test counts. Model keeps its values
 * within a test, so later steps often build on what earlier ones left.
 */
#include "client/battle/scene/battle_hud.h"

#include <gmock/gmock.h>

#include "base/numerics.h"
#include "client/battle/view/battle_scene_controller.h"
#include "client/battle/view/cheats.h"
#include "client/core/core_service.h"
#include "client/core/session/connection_service.h"
#include "client/screens/battle/battle_hud_canvas.h"
#include "client/ui/models/playcard_data.h"
#include "client/ui/resources/resources.h"
#include "client/ui/widgets/buttons.h"
#include "engine/ui/box.h"
#include "shared/data/battle/battle_settings.h"
#include "shared/data/game_data.h"
#include "shared/data/strategy/items.h"
#include "shared/data/strategy/playcards.h"
#include "shared/data/values/items_with_quantity.h"
#include "shared/world/tactical/ability.h"
#include "tests/client/ui/battle_screens_fixture.h"

namespace scorvex::test {
namespace {

using ActionType = UiBattleStateModel::ActionType;
using Status = UiCommonBattleCanvas::ActionActiveStatusUiButton;
using testing::Contains;
using testing::ElementsAre;

// Adds only a shortcut for the model's per-fighter maps. Most checks follow a Set directly with no
// frame between them, so they also rely on the HUD reacting within the Set itself.
class BattleHudTest : public BattleScreensFixture {
protected:
    /// The first fighter's values, as the state would set them.
    template <class T>
    void Set(UiBattleStateModel::PropertyMap<T>& map, T value, std::int32_t index = 0) {
        // The entry has to exist already: the value goes into the property that the HUD has
        // subscribed to, so a new one put in its place would change nothing on the screen.
        map.at(index)->Set(std::move(value));
    }
};

// The expected numbers come from the battle's own entities, taken with Team(), rather than from
// Model, so the cards are compared with what the world holds.
TEST_F(BattleHudTest, TheRowsShowEachFightersValuesAsTheRulesHaveThem) {
    Start();
    EnterBattle();
    auto& hud = Hud();
    const auto mine = Team(true);
    const auto theirs = Team(false);
    ASSERT_FALSE(mine.empty());
    ASSERT_FALSE(theirs.empty());
    for (std::size_t k = 0; k < hud.MySlotCount(); ++k) {
        auto& card = hud.MyCard(k);
        ASSERT_EQ(card.Root().IsActiveSelf(), k < mine.size()) << k;
        // A slot past the team has no fighter behind it, and mine[k] would read beyond the
        // vector's end. With three fighters, slot 3 is only checked to be hidden.
        if (k >= mine.size()) continue;
        const auto health = mine[k]->Health();
        EXPECT_EQ(card.HpText(), std::to_string(health->HitPoints) + "/" + std::to_string(health->MaxHitPoints));
        EXPECT_FALSE(card.IsSkullShown());
        EXPECT_EQ(card.IsGlowing(), k == 0) << "the selected fighter glows";
    }
    EXPECT_EQ(hud.OpponentPlaycardsCount(), static_cast<std::int32_t>(theirs.size()));
    for (std::size_t j = 0; j < 4; ++j) {
        auto& card = hud.OpponentCard(j);
        EXPECT_EQ(card.Root().IsActiveSelf(), j < theirs.size()) << j;
        EXPECT_EQ(hud.OpponentCardStatus(j).Root().IsActiveSelf(), j < theirs.size()) << j;
        if (j < theirs.size()) {
            EXPECT_EQ(card.HpText(), std::to_string(theirs[j]->Health()->HitPoints) + "/" +
                                         std::to_string(theirs[j]->Health()->MaxHitPoints));
        }
    }
    // A new fighter has moved nowhere, and nothing holds it.
    EXPECT_EQ(hud.ButtonStatus(ActionType::Move), Status::Selected);
    EXPECT_EQ(hud.ButtonStatus(ActionType::Attack), Status::Unselected);
    // The index counts from zero while the nodes count from one, so 3 stands for the point P4, the
    // same one that glows when a confirmation is awaited.
    EXPECT_EQ(hud.LastActive(), 3);
    // The first three flags are fixed for a fresh fighter, but the fourth depends on whether the
    // fighter carries a utility with charges, so it is worked out from the status that the HUD
    // holds for slot 0.
    EXPECT_THAT(hud.MyCardTypes(0).Usable(), ElementsAre(true, true, true, hud.EffectStatusOf(0)->UtilityCharges > 0));
    EXPECT_THAT(Ui.VisibleTexts(), Contains(Player.Data->LocalizationStrings().SelectMoveTarget()));
    // The loop leaves the client in Russian, so the text check has to stand before it, and the
    // overlap check below measures the controls with Russian captions.
    for (const auto& language : {"en-US", "ru-RU"}) {
        InLanguage(language);
        ShootEverySize(std::string("battle-hud-move-") + language);
    }
    // Every shape of window keeps the controls along the bottom apart, a portrait one too.
    const std::vector<const char*> bottom{"Zoom", "EndTurn", "Actions", "Execute", "Points", "Info"};
    // Three shapes: 16:9, 4:3 and a portrait 9:14. The frames stepped after each resize let the
    // layout take its new places before the areas are read.
    for (const auto& [width, height] : {std::pair{1280, 720}, {1024, 768}, {900, 1400}}) {
        Ui.Resize(width, height);
        Ui.Step(5);
        for (std::size_t a = 0; a < bottom.size(); ++a) {
            // Starting at a + 1 compares each pair once and no control with itself, which would
            // overlap. Six controls give 15 pairs for each shape of window.
            for (std::size_t b = a + 1; b < bottom.size(); ++b) {
                EXPECT_FALSE(engine::Box::Of(hud.Node(bottom[a]))
                                 .ScreenArea()
                                 .Overlaps(engine::Box::Of(hud.Node(bottom[b])).ScreenArea()))
                    << bottom[a] << " and " << bottom[b] << " at " << width << "x" << height;
            }
        }
    }
}

TEST_F(BattleHudTest, ACardFollowsLifeArmourAndStatuses) {
    Start();
    EnterBattle();
    auto& card = Hud().MyCard(0);
    auto& status = Hud().MyCardStatus(0);
    // The maximum comes first, so that each health set below is read as a share of 100.
    Set(Model.myPlaycardMaxHp, 100);
    struct Case {
        std::int32_t hp;
        float offset;
        const char* text;
        bool skull;
    };
    // The bar slides by -170 times the share of health lost, and that share is kept between 0 and
    // 1. 50 of 100 gives -85, 0 gives -170, and 150 of 100 stays at 0 although the text still says
    // 150/100. With no damage previewed, both bars stand at the same offset.
    for (const Case& c :
         {Case{50, -85, "50/100", false}, Case{150, 0, "150/100", false}, Case{0, -170, "0/100", true}}) {
        Set(Model.myHp, c.hp);
        EXPECT_FLOAT_EQ(card.HpOffset(), c.offset) << c.hp;
        EXPECT_FLOAT_EQ(card.DamageOffset(), c.offset) << c.hp;
        EXPECT_EQ(card.HpText(), c.text);
        EXPECT_EQ(card.IsSkullShown(), c.skull) << c.hp;
        EXPECT_EQ(card.IsPortraitGrey(), c.skull) << c.hp;
    }
    // The dead show no status, and a tap on them selects nothing; a hold still opens the details.
    Set(Model.MyPlaycardEffectsStatus, UiBattleStateModel::StatusList{EffectStatus::Stunned, EffectStatus::Burning});
    // The last case above left the health at 0, so the fighter is dead here and neither of the two
    // statuses may appear.
    EXPECT_EQ(status.Shown(), EffectStatus::None);
    std::vector<std::int32_t> taps;
    std::vector<std::int32_t> holds;
    // The vectors are declared before the subscriptions whose callbacks write into them, so at the
    // end of the test the subscriptions are destroyed first.
    auto tap = Hud().myPlaycardPressedReactiveCommand.Subscribe([&](std::int32_t i) { taps.push_back(i); });
    auto hold = Hud().myPlaycardInfoPressedReactiveCommand.Subscribe([&](std::int32_t i) { holds.push_back(i); });
    Ui.Click(card.Root());
    EXPECT_TRUE(taps.empty());
    Ui.Press(Ui.CenterOf(card.Root()));
    // The press lasts for these frames and the second that passes after them before it is
    // released, which is long enough to count as a hold instead of a tap.
    Ui.Step(20);
    Pass(1);
    Ui.Release(Ui.CenterOf(card.Root()));
    Ui.Step();
    EXPECT_THAT(holds, ElementsAre(0));
    EXPECT_TRUE(taps.empty()) << "the release that ends a hold is no tap";

    Set(Model.myHp, 80);
    EXPECT_EQ(status.Shown(), EffectStatus::None) << "until the statuses are told again";
    // The property already holds this same list from the time when the fighter was dead. It is
    // sent out again by force, because the card did not show it then and does not bring it back
    // when the health rises.
    Model.MyPlaycardEffectsStatus.at(0)->SetForced({EffectStatus::Stunned, EffectStatus::Burning});
    EXPECT_EQ(status.Shown(), EffectStatus::Stunned | EffectStatus::Burning);
    Set(Model.MyPlaycardEffectsStatus, UiBattleStateModel::StatusList{EffectStatus::None});
    EXPECT_EQ(status.Shown(), EffectStatus::None);
    // The preview takes 30 from the health of 80. The front bar goes to 50 of 100, which is -170 *
    // 0.5 = -85, and the bar behind stays at 80 of 100, which is -170 * 0.2 = -34. The skull stays
    // away because 50 is still above zero.
    card.UpdateDamage(30);
    EXPECT_FLOAT_EQ(card.HpOffset(), -85) << "the preview shows 50";
    EXPECT_FLOAT_EQ(card.DamageOffset(), -34) << "behind it the bar keeps 80";
    EXPECT_FALSE(card.IsSkullShown());
    Set(Model.myPlaycardMaxHp, 0);
    // The health is above zero here, so the skull can come only from the maximum of 0, over which
    // no share can be worked out.
    Set(Model.myHp, 40);
    EXPECT_TRUE(card.IsSkullShown()) << "no maximum reads as empty";
    for (const auto& [armor, shown] : {std::pair{0, false}, {5, true}}) {
        Set(Model.myArmor, armor);
        EXPECT_EQ(card.IsArmorShown(), shown);
    }
    // The loop's last case left the armour at 5.
    EXPECT_EQ(card.ArmorText(), "5");
}

// A locked button still takes a press. The HUD then either runs the command or shows one reason
// for refusing, and the test sets up one reason after another to see which of them wins.
TEST_F(BattleHudTest, LockedButtonsStillCheckAndExplainTheirRefusal) {
    Start();
    EnterBattle();
    auto& hud = Hud();
    const auto& texts = Player.Data->LocalizationStrings();
    std::vector<std::string> ran;
    SubscriptionBag commands;
    commands += hud.moveButtonReactiveCommand.Subscribe([&] { ran.push_back("move"); });
    commands += hud.attackButtonReactiveCommand.Subscribe([&] { ran.push_back("attack"); });
    commands += hud.abilityButtonReactiveCommand.Subscribe([&] { ran.push_back("ability"); });
    commands += hud.utilityButtonReactiveCommand.Subscribe([&] { ran.push_back("utility"); });
    // Clearing the list first means that each check sees the commands of its own press and none
    // from an earlier one. The frames after the click give the refusal's text time to appear.
    const auto press = [&](const char* button) {
        ran.clear();
        Ui.Click(hud.Node(button));
        Ui.Step(3);
    };

    Set(Model.MyPlaycardEffectsStatus, UiBattleStateModel::StatusList{EffectStatus::Stunned});
    for (const ActionType type : {ActionType::Move, ActionType::Attack, ActionType::Ability, ActionType::Utility}) {
        EXPECT_EQ(hud.ButtonStatus(type), Status::Locked) << static_cast<int>(type);
    }
    press("Actions/Move");
    EXPECT_TRUE(ran.empty());
    EXPECT_THAT(Ui.VisibleTexts(), Contains(texts.Stunned()));
    // The fighter is still stunned, so two reasons hold at once and the one about the used move
    // has to win over the stun shown just before.
    Set(Model.MyPlaycardActions, UiBattleStateModel::PlaycardActionState{.MoveUsed = true, .AttackUsed = true});
    press("Actions/Move");
    EXPECT_THAT(Ui.VisibleTexts(), Contains(texts.MoveUsed())) << "a used move is told first";

    // Only pinned: the move is refused with its reason; the attack is drawn locked once used, yet a press runs it.
    Set(Model.MyPlaycardActions, UiBattleStateModel::PlaycardActionState{.AttackUsed = true});
    Set(Model.MyPlaycardEffectsStatus, UiBattleStateModel::StatusList{EffectStatus::Rooted});
    // Charges without limit are a special value that must not be compared as a plain count. The
    // cooldown is cleared as well, so that nothing else can hold the ability back.
    Set(Model.MyPlaycardAbilityCharges, UiBattleStateModel::UnlimitedCharges);
    Set(Model.MyPlaycardAbilityCoolDown, 0);
    EXPECT_EQ(hud.ButtonStatus(ActionType::Attack), Status::Locked);
    press("Actions/Move");
    EXPECT_THAT(Ui.VisibleTexts(), Contains(texts.Rooted()));
    press("Actions/Attack");
    EXPECT_THAT(ran, ElementsAre("attack"));
    press("Actions/Abilities/Ability");
    EXPECT_THAT(ran, ElementsAre("ability")) << "unlimited charges are never short";

    // The root is lifted first, so the refusal that follows can come only from the utility's
    // charges.
    Set(Model.MyPlaycardEffectsStatus, UiBattleStateModel::StatusList{EffectStatus::None});
    Set(Model.MyPlaycardUtilityCharges, 0);
    EXPECT_EQ(hud.ButtonStatus(ActionType::Utility), Status::Locked);
    // With 0 charges the counter is not on the screen at all, rather than reading x0. With 3 it
    // comes back as x3.
    EXPECT_FALSE(Ui.TryFind("Actions/Abilities/Utility/Charges"));
    press("Actions/Abilities/Utility");
    EXPECT_THAT(Ui.VisibleTexts(), Contains(texts.NoChargesForUtilityPopUp()));
    Set(Model.MyPlaycardUtilityCharges, 3);
    EXPECT_THAT(Ui.VisibleTexts(), Contains("x3"));
    // The charges are still without limit from above, so the cooldown is the only reason left to
    // refuse the ability.
    Set(Model.MyPlaycardAbilityCoolDown, 2);
    EXPECT_EQ(hud.ButtonStatus(ActionType::Ability), Status::Locked);
    press("Actions/Abilities/Ability");
    EXPECT_THAT(Ui.VisibleTexts(), Contains(texts.AbilityOnCooldown()));
    Ui.Screenshot("battle-hud-refused");
}

TEST_F(BattleHudTest, ActionPointsConfirmationAndTheWatchingTurn) {
    Start();
    EnterBattle();
    auto& hud = Hud();
    // Holding the zoom button keeps the camera out; letting go brings it back.
    std::vector<std::string> zoom;
    auto out = hud.zoomOutButtonReactiveCommand.Subscribe([&] { zoom.push_back("out"); });
    auto in = hud.zoomInButtonReactiveCommand.Subscribe([&] { zoom.push_back("in"); });
    Ui.Press(Ui.CenterOf(hud.Node("Zoom")));
    // The button is still held down in this frame, so exactly one command may have run by now. The
    // second one belongs to the release.
    Ui.Step();
    EXPECT_THAT(zoom, ElementsAre("out"));
    Ui.Release(Ui.CenterOf(hud.Node("Zoom")));
    Ui.Step();
    EXPECT_THAT(zoom, ElementsAre("out", "in"));

    Model.IsWaitingForConfirm.Set(true);
    EXPECT_TRUE(hud.Node("Points/P4/Glow").IsActiveSelf());
    EXPECT_TRUE(hud.Node("Execute/Button").GetComponent<UiButton>()->Interactable);
    Model.IsWaitingForConfirm.Set(false);
    // All four points were free until now. With none left there is no new last point, so the index
    // stays at 3 instead of falling below zero.
    Model.FreeActionPointCount.Set(0);
    EXPECT_EQ(hud.LastActive(), 3) << "no points leave the last one known";

    // The enemy's turn: nothing to do but watch, or surrender once past the tutorial.
    Model.IsMineTurnNow.Set(false);
    Model.CurrentActionType.Set(ActionType::Spectator);
    Settle();
    EXPECT_FALSE(Ui.TryFind("UiBattleStrategyCanvas/Actions"));
    EXPECT_FALSE(Ui.TryFind("UiBattleStrategyCanvas/EndTurn"));
    // The check compares the button with the tutorial's state instead of expecting one answer, so
    // it holds whichever state the fixture's player is in.
    EXPECT_EQ(Ui.TryFind("UiBattleStrategyCanvas/RunAway") != nullptr, Player.Helpers().Player.IsTutorialCompleted());
    EXPECT_EQ(hud.ButtonStatus(ActionType::Move), Status::Selected);
    EXPECT_THAT(hud.MyCardTypes(0).Usable(), ElementsAre(false, false, false, false));
    EXPECT_THAT(Ui.VisibleTexts(), Contains(Player.Data->LocalizationStrings().BattleTimeToOpponentEndTurn()));
    for (const auto& language : {"en-US", "ru-RU"}) {
        InLanguage(language);
        ShootEverySize(std::string("battle-hud-enemy-turn-") + language);
    }
    // Only the action type changes here, while the turn flag still says that it is the enemy's
    // turn. The action buttons and the surrender button therefore follow the action type and not
    // the flag.
    Model.CurrentActionType.Set(ActionType::Attack);
    EXPECT_TRUE(Ui.TryFind("UiBattleStrategyCanvas/Actions"));
    EXPECT_FALSE(Ui.TryFind("UiBattleStrategyCanvas/RunAway"));
}

TEST_F(BattleHudTest, TheBattlesValuesAreFollowedOnlyWhileItsViewLasts) {
    Components().Add<Cheats>();
    Start();
    auto& view = engine::Node::Create("Battle").AddComponent<BattleSceneController>();
    // The view has to be known to the service before the battle is entered, since the HUD's
    // subscriptions are to last only as long as this view does.
    Core().TacticalGameService.TacticalViewInstance = engine::Handle<TacticalViewInstance>(&view);
    EnterBattle();
    auto& hud = Hud();
    // Switching the glow on and off first proves that the value reaches the HUD. Without this, the
    // dark glow at the end could also mean that nothing was ever connected. It also leaves the
    // flag at false, so the last Set is a real change.
    Model.IsWaitingForConfirm.Set(true);
    ASSERT_TRUE(hud.Node("Points/P4/Glow").IsActiveSelf());
    Model.IsWaitingForConfirm.Set(false);
    ASSERT_FALSE(hud.Node("Points/P4/Glow").IsActiveSelf());
    // The service lets go of the view before its node is destroyed, so its handle is not left on a
    // destroyed component.
    Core().TacticalGameService.TacticalViewInstance = {};
    view.GetNode().DestroyNow();
    Model.IsWaitingForConfirm.Set(true);
    EXPECT_FALSE(hud.Node("Points/P4/Glow").IsActiveSelf());
    // The view stands here without its map, and says so.
    for (const std::string& error : TakeErrors()) EXPECT_EQ(error, "_selectedTile is null");
}

TEST_F(BattleHudTest, TheTimerCountsWholeSecondsAndEndsAnOverdueTurnEachTick) {
    Start();
    StartBattle();
    EnterBattleScreen();
    auto& hud = Hud();
    // Both rows get their fighters before Subscribe, so the model's values find cards that are
    // already filled.
    hud.SetPlaycards(PlaycardsOf(true), {}, {}, true);
    hud.SetPlaycards(PlaycardsOf(false), {}, {}, false);
    hud.Subscribe(Model);
    int ended = 0;
    auto end = hud.endTurnButtonReactiveCommand.Subscribe([&] { ++ended; });
    const auto seconds = [&] {
        return Ui.Find("UiBattleStrategyCanvas/Timer/Seconds").GetComponent<engine::Label>()->Text;
    };

    hud.UpdateTimer();
    EXPECT_EQ(seconds(), "1000") << "no turn time yet";
    // From here the turn has 45 seconds. After 10 ms there are 44.99 left, and the display cuts
    // the fraction off rather than rounding, so it reads 44.
    hud.UpdateEndTurnTimer(45, true);
    Player.Advance(TimeSpan::FromMilliseconds(10));
    hud.UpdateTimer();
    EXPECT_EQ(seconds(), "44");
    Player.Advance(TimeSpan::FromMilliseconds(44'490));  // half a second left
    hud.UpdateTimer();
    EXPECT_EQ(seconds(), "0");
    // 46.5 of the 45 seconds have passed. The turn is 1.5 seconds over, yet it is not ended, so
    // the HUD leaves some time after the end before it acts.
    Player.Advance(TimeSpan::FromSeconds(2));  // 1.5 s over
    hud.UpdateTimer();
    EXPECT_EQ(ended, 0);
    // Now 47.1 seconds have passed and the limit is exceeded. Each UpdateTimer runs the end-turn
    // command again, so two calls count two, and the display stays at 0 instead of going negative.
    Player.Advance(TimeSpan::FromMilliseconds(600));  // 2.1 s over
    hud.UpdateTimer();
    hud.UpdateTimer();
    EXPECT_EQ(ended, 2) << "once a tick until a new end arrives";
    EXPECT_EQ(seconds(), "0");
}

// A campaign mission runs without a turn timer: its tile stays, empty, and no tick ends the turn.
TEST_F(BattleHudTest, ACampaignMissionsTimerStandsEmptyAndEndsNoTurn) {
    Start();
    StartBattle();
    auto& tactical = Core().TacticalGameService;
    auto start = std::make_shared<api::BattleInitializationEvent>();
    start->MissionTemplateId = "Mission01_1";
    // The mission is put in place before the screen is entered, so the HUD knows from its first
    // frame that this battle is a campaign one.
    tactical.BattleInfo.BattleInitializationEvent = Shared<api::BattleInitializationEvent>(start);
    EnterBattleScreen();
    auto& hud = Hud();
    hud.SetPlaycards(PlaycardsOf(true), {}, {}, true);
    hud.SetPlaycards(PlaycardsOf(false), {}, {}, false);
    hud.Subscribe(Model);
    int ended = 0;
    auto end = hud.endTurnButtonReactiveCommand.Subscribe([&] { ++ended; });
    // Goes through the player's turn, the enemy's and the player's again, since the timer must
    // stay empty whichever side is to move and also after a change back.
    for (const bool mine : {true, false, true}) {
        Model.IsMineTurnNow.Set(mine);
        hud.UpdateEndTurnTimer(0, true);
        // Five seconds past an end of 0 is well beyond the delay after which a timed battle ends
        // the turn, so a count of 0 below means that the campaign switches the timer off.
        Player.Advance(TimeSpan::FromSeconds(5));
        hud.UpdateTimer();
        const engine::Node& seconds = Ui.Find("UiBattleStrategyCanvas/Timer/Seconds");
        EXPECT_TRUE(seconds.IsActive()) << "the tile stays up";
        EXPECT_EQ(seconds.GetComponent<engine::Label>()->Text, "");
        EXPECT_EQ(Ui.Find("UiBattleStrategyCanvas/Timer/Caption").GetComponent<engine::Label>()->Text, "");
    }
    EXPECT_EQ(ended, 0);
    Ui.Screenshot("battle-hud-campaign-timer");
}

}  // namespace
}  // namespace scorvex::test

namespace scorvex::test {
namespace {

TEST_F(BattleHudTest, AShortSquadHidesItsEmptySlotsAndAnUnknownAbilityReadsEmpty) {
    Start();
    StartBattle();
    EnterBattleScreen();
    auto& hud = Hud();
    // Three fighters, and the state's values only for those three.
    auto playcards = PlaycardsOf(true);
    playcards.resize(3);
    // These three maps share one type and can go through one loop; the two below hold other types.
    // The entries are erased before Subscribe, which therefore has to cope with a fourth fighter
    // that has no values.
    for (auto* map : {&Model.myHp, &Model.myPlaycardMaxHp, &Model.myArmor}) map->erase(3);
    Model.MyPlaycardActions.erase(3);
    Model.MyPlaycardEffectsStatus.erase(3);
    hud.SetPlaycards(playcards, {}, {}, true);
    hud.SetPlaycards(PlaycardsOf(false), {}, {}, false);
    hud.Subscribe(Model);
    for (std::size_t k = 0; k < 4; ++k) {
        EXPECT_EQ(hud.MyCard(k).Root().IsActiveSelf(), k < 3) << k;
        EXPECT_EQ(hud.MyCardTypes(k).Root().IsActiveSelf(), k < 3) << k;
        EXPECT_EQ(hud.MyCardStatus(k).Root().IsActiveSelf(), k < 3) << k;
    }
    // A slot without a fighter gives a null pointer, so callers have to check it before reading
    // charges or effects.
    EXPECT_EQ(hud.EffectStatusOf(3), nullptr);

    Model.CurrentActionType.Set(ActionType::Ability);
    // The ability exists but its id is not in the game data. The panel has to open with empty
    // texts rather than fail on the lookup.
    auto unknown = std::make_shared<Ability>();
    unknown->TemplateId = "NoSuchAbility";
    Model.CurrentSelectedAbility.Set(unknown);
    EXPECT_TRUE(hud.Node("Info").IsActiveSelf());
    EXPECT_EQ(hud.Node("Info/Title").GetComponent<engine::Label>()->Text, "");
    EXPECT_EQ(hud.Node("Info/Description").GetComponent<engine::Label>()->Text, "");
}

TEST_F(BattleHudTest, ARowLongerThanTheLayoutFailsNamingTheSlotAndAGangWithoutItsPictureShowsBlank) {
    Start();
    StartBattle();
    EnterBattleScreen();
    auto& hud = Hud();
    // The layout has four places a side.
    auto five = PlaycardsOf(true);
    // The loop below copies front(), which must not be called on an empty vector.
    ASSERT_FALSE(five.empty());
    while (five.size() < 5) five.push_back(five.front());
    // Slots count from zero, so the four places are 0 to 3 and the fifth fighter is the one
    // refused, as slot 4.
    EXPECT_EQ(FailureOf([&] { hud.SetPlaycards(five, {}, {}, true); }),
              "UiCommonBattleCanvas: the player's row has no card slot 4");

    // A gang picture that the game data leaves out shows blank.
    const auto mine = PlaycardsOf(true);
    const PlaycardSkinSet* gang = mine.front()->CurrentSkinSetTemplate();
    ASSERT_TRUE(gang);
    // The skin set belongs to the game data that the whole client reads, so the change is undone
    // right after the call and before the result is checked. FailureOf hands an error back as
    // text, so the line that restores the icons is reached even when the call fails.
    auto& changed = const_cast<PlaycardSkinSet&>(*gang);
    const auto icons = changed.IconSet;
    changed.IconSet = {};
    const std::string failure = FailureOf([&] { hud.SetPlaycards(mine, {}, {}, true); });
    changed.IconSet = icons;
    EXPECT_EQ(failure, "");
    EXPECT_EQ(FailureOf([&] { hud.SetPlaycards(mine, {}, {}, true); }), "");
}

TEST_F(BattleHudTest, AnAbilityThatTakesNoTargetAsksOnlyForTheConfirm) {
    Start();
    StartBattle();
    EnterBattleScreen();
    auto& hud = Hud();
    hud.SetPlaycards(PlaycardsOf(true), {}, {}, true);
    hud.SetPlaycards(PlaycardsOf(false), {}, {}, false);
    hud.Subscribe(Model);
    const auto label = [&] { return hud.Node("Info/Hint").GetComponent<engine::Label>()->Text; };
    // Only the id is filled in, so whether a target is needed has to be found through the game
    // data.
    const auto ability = [](std::string id) {
        auto made = std::make_shared<Ability>();
        made->TemplateId = std::move(id);
        return made;
    };
    Model.CurrentActionType.Set(ActionType::Ability);
    Model.CurrentSelectedAbility.Set(ability("Prayer"));
    EXPECT_EQ(label(), "Choose a target for the ability");
    // The state asks for the confirm as it takes the ability, and the hint says so only while it asks.
    Model.CurrentSelectedAbility.Set(ability("ArmorUp"));
    Model.IsWaitingForConfirm.Set(true);
    EXPECT_EQ(label(), "Press OK to use it") << "the Golden Parachute takes no target";
    // The same when the ability is chosen before its action type.
    Model.CurrentActionType.Set(ActionType::Move);
    // The ability and the awaited confirmation are already in the model when the type returns to
    // Ability, and neither is set again. The hint therefore has to be made from the current values
    // and not from the last change alone.
    Model.CurrentActionType.Set(ActionType::Ability);
    EXPECT_EQ(label(), "Press OK to use it");
    // Confirmed, the ability plays: nothing is left to press.
    Model.IsWaitingForConfirm.Set(false);
    EXPECT_EQ(label(), "");
    EXPECT_EQ(hud.Node("Info/Title").GetComponent<engine::Label>()->Text, "Golden Parachute") << "what plays";
}

TEST_F(BattleHudTest, ThePanelsOverTheHeadsKeepOutFromUnderTheCardsAndTheInformationPanelWithItsHint) {
    Start();
    StartBattle();
    EnterBattleScreen();
    auto& hud = Hud();
    hud.SetPlaycards(PlaycardsOf(true), {}, {}, true);
    hud.SetPlaycards(PlaycardsOf(false), {}, {}, false);
    hud.Subscribe(Model);
    engine::Node& manager = engine::Node::Create("Panels");
    const HUDManager& panels = manager.AddComponent<HUDManager>();
    const auto covers = [&](engine::Node& node) {
        const engine::Rect area = engine::Box::Of(node).ScreenArea();
        // A node counts as covered when one single area holds it whole, since the intersection
        // equals the node's area only then. An area that hides half of it gives a smaller
        // intersection and does not count.
        return std::ranges::any_of(panels.Covered(),
                                   [&](const engine::Rect& covered) { return covered.Intersection(area) == area; });
    };
    engine::Node& info = hud.Node("Info");
    engine::Node& hint = hud.Node("Info/Hint");
    Model.CurrentActionType.Set(ActionType::NothingSelected);
    Ui.Step(2);  // the manager starts with the next frame
    EXPECT_TRUE(covers(hud.Node("Mine/S1/Card")));
    // With nothing selected the panel may be hidden while its node keeps a place in the layout.
    // That place must not be reported as covered.
    EXPECT_FALSE(info.IsActive() && covers(info));
    Model.CurrentActionType.Set(ActionType::Attack);
    Ui.Step();
    ASSERT_TRUE(info.IsActive());
    const engine::Rect plate = engine::Box::Of(info).ScreenArea();
    const engine::Rect hinted = engine::Box::Of(hint).ScreenArea();
    EXPECT_EQ(plate.Intersection(hinted), hinted) << "the hint stands on the panel's plate, not on the battle";
    EXPECT_TRUE(covers(info)) << "a bar would cross the panel's texts";
    EXPECT_TRUE(covers(hint)) << "and the hint over it";
    manager.DestroyNow();
}

TEST_F(BattleHudTest, AUtilityButtonShowsThePictureOfItsAbility) {
    Start();
    StartBattle();
    EnterBattleScreen();
    auto& hud = Hud();
    // Without an ability there is still a picture to load, the one for an empty utility slot, so
    // the caller needs no null check of its own.
    EXPECT_EQ(hud.GetUtilityIconPath(nullptr), "Icons/Abilities/Utility/NonIconUtility");
    Ability grenade;
    grenade.TemplateId = "ItemGrenadeF1";
    EXPECT_EQ(hud.GetUtilityIconPath(&grenade), "Icons/Abilities/Utility/ItemGrenadeF1");
    // Every utility item's ability has a picture of its own.
    for (const UtilityItemTemplate& item : Player.Data->GetUtilityItemTemplates()) {
        // One item can carry several bonuses and each bonus several abilities, so the loops go
        // down to each ability granted.
        for (const ItemBonusTemplate& bonus : item.Bonuses) {
            for (const AbilityTemplate& granted : bonus.GrantedAbilities) {
                Ability ability;
                ability.TemplateId = granted.Id;
                // A picture that cannot be found loads as the shared invalid image instead of
                // failing, so comparing with that image is what reveals it. The ability's id is
                // printed to tell which one lacks its picture.
                EXPECT_NE(UiResourcesHelper::Load(hud.GetUtilityIconPath(&ability), CacheType::AllTime),
                          UiResourcesHelper::InvalidImage())
                    << granted.Id;
            }
        }
    }
}

}  // namespace
}  // namespace scorvex::test

#include "client/ui/popups/popup_canvas.h"

namespace scorvex::test {
namespace {

// The surrender button only opens a question, and the command runs on a yes. The test asks it in
// the enemy's turn, again while the turn changes beneath it, and then compares the button's place
// with the controls of the player's turn.
TEST_F(BattleHudTest, SurrenderIsAskedFirstAndOnlyAYesGivesUp) {
    Start();
    EnterBattle();
    auto& hud = Hud();
    // No rated opponent: the question costs nothing.
    EXPECT_EQ(hud.SurrenderScoreLoss(), 0);
    int surrendered = 0;
    auto given = hud.runAwayButtonReactiveCommand.Subscribe([&] { ++surrendered; });
    auto& popup = Dereference(Canvases().FindCanvas<UiPopupCanvas>());
    // Past the tutorial, in the enemy's turn, the surrender button is offered.
    Player.Player().GangLevel = 6;
    Model.IsMineTurnNow.Set(false);
    Model.CurrentActionType.Set(ActionType::Spectator);
    Settle();
    ASSERT_TRUE(Ui.TryFind("UiBattleStrategyCanvas/RunAway"));
    // The expected numbers are running totals. The cancel comes first and leaves the count at 0,
    // then the yes makes it 1, and the next loop goes on from there: 1 after its cancel and 2
    // after its yes.
    for (const auto& [answer, expected] : {std::pair{"CancelButton", 0}, {"OkButton", 1}}) {
        Ui.Click("UiBattleStrategyCanvas/RunAway");
        Settle();
        ASSERT_TRUE(popup.IsShown());
        EXPECT_EQ(popup.CurrentPopupData().Title, Player.Data->LocalizationStrings().BattleLeaveTitle());
        // Its dimmed copy under the question would read as a second surrender, and a press on it would only cancel.
        EXPECT_FALSE(Ui.TryFind("UiBattleStrategyCanvas/RunAway")) << "the surrender button waits for the answer";
        Ui.Screenshot("battle-surrender-question");
        Ui.Click(Dereference(popup.GetNode().FindChild("Window/ButtonsContainer/Buttons/" + std::string(answer))));
        Settle();
        EXPECT_EQ(surrendered, expected) << answer;
        EXPECT_TRUE(Ui.TryFind("UiBattleStrategyCanvas/RunAway")) << "and comes back with the answer";
    }

    // An enemy's turn may end before the player has read the question: it stays over his own turn, which shows no
    // surrender of its own, and a yes then gives up.
    for (const auto& [answer, expected] : {std::pair{"CancelButton", 1}, {"OkButton", 2}}) {
        // Each round ends in the player's turn, where the surrender button is not offered, so the
        // enemy's turn has to be set up again before the click.
        Model.IsMineTurnNow.Set(false);
        Model.CurrentActionType.Set(ActionType::Spectator);
        Settle();
        Ui.Click("UiBattleStrategyCanvas/RunAway");
        Settle();
        Model.IsMineTurnNow.Set(true);
        Model.CurrentActionType.Set(ActionType::Move);
        Settle();
        ASSERT_TRUE(popup.IsShown()) << "the question once the player's turn has begun";
        EXPECT_FALSE(Ui.TryFind("UiBattleStrategyCanvas/RunAway"));
        Ui.Click(Dereference(popup.GetNode().FindChild("Window/ButtonsContainer/Buttons/" + std::string(answer))));
        Settle();
        EXPECT_FALSE(popup.IsShown());
        EXPECT_EQ(surrendered, expected) << answer << " in the player's turn";
        EXPECT_FALSE(Ui.TryFind("UiBattleStrategyCanvas/RunAway")) << "none in the player's own turn";
    }

    // It never stands where a control of the player's turn stood, so a press meant for one that comes late does not
    // open it: at every shape of window.
    for (const auto& [width, height] : {std::pair{1280, 720}, {1024, 768}, {900, 1400}}) {
        Ui.Resize(width, height);
        Model.CurrentActionType.Set(ActionType::Move);
        Ui.Step(5);
        // The two sets of controls are not shown together, so the areas of the player's controls
        // are kept as copies before the turn changes and are then compared with the surrender
        // button's area.
        std::vector<std::pair<const char*, engine::Rect>> controls;
        for (const char* name : {"Zoom", "EndTurn", "Actions", "Execute"}) {
            controls.emplace_back(name, engine::Box::Of(hud.Node(name)).ScreenArea());
        }
        Model.IsMineTurnNow.Set(false);
        Model.CurrentActionType.Set(ActionType::Spectator);
        Ui.Step(5);
        const engine::Rect surrender = engine::Box::Of(hud.Node("RunAway")).ScreenArea();
        for (const auto& [name, area] : controls) {
            EXPECT_FALSE(surrender.Overlaps(area)) << name << " at " << width << "x" << height;
        }
        // Gives the turn back, so that the next shape of window is again measured with the
        // player's own controls.
        Model.IsMineTurnNow.Set(true);
    }
}

}  // namespace
}  // namespace scorvex::test

namespace scorvex::test {
namespace {

// The loss shown is what the formula takes, limited to the score held, and it is 0 unless the
// match is rated. The case with a score of 400 that pays in full is the base; each case after it
// changes one condition and has to cost nothing.
TEST_F(BattleHudTest, ASurrenderCostsWhatTheRatedMatchWouldTakeAndNoMoreThanTheScoreHeld) {
    Start();
    EnterBattle();
    auto& hud = Hud();
    auto& tactical = Core().TacticalGameService;
    auto& connection = Core().ConnectionService;
    const auto saved = tactical.BattleInfo.BattleInitializationEvent;
    const DateTime savedTime = connection.ServerTime;
    const DateTime inASeason = DateTime::Utc(2027, 2, 1);
    const auto opponentOf = [](TeamId team, std::int32_t score) {
        api::OpponentInfo opponent;
        opponent.Team = team;
        opponent.Score = score;
        return opponent;
    };
    // Works out the loss for the held score against an opponent with 380, the score that the cases
    // below also use. The size is taken without its sign, as the HUD shows a loss as a positive
    // number.
    const auto taken = [&](std::int32_t score) {
        return RoundToInt(
            std::abs(static_cast<float>(Player.Data->BattleSettings().ScoreLossFormulaPvP.Invoke(score, 380))));
    };
    // These two checks keep the cases meaningful. If the formula took nothing at 400, the paying
    // case would look like the free ones; if it took no more than 1 at a score of 1, the limit
    // would never come into play.
    ASSERT_GE(taken(400), 1);
    ASSERT_GT(taken(1), 1) << "the formula takes more than a score of 1";
    struct Case {
        const char* what;
        std::int32_t score;
        std::int32_t gangLevel;
        TeamId opponentTeam;
        DateTime time;
        const char* mission;
        std::int32_t expected;
    };
    const char* rated = "MutiplayerChurchyard";
    // In order of the score held, which only grows.
    for (const Case& c : {
             Case{"nothing to lose", 0, 6, TeamId::Team2, inASeason, rated, 0},
             Case{"no more than the score held", 1, 6, TeamId::Team2, inASeason, rated, 1},
             Case{"what the formula takes", 400, 6, TeamId::Team2, inASeason, rated, taken(400)},
             Case{"below the season's gang level", 400, 5, TeamId::Team2, inASeason, rated, 0},
             Case{"outside every season", 400, 6, TeamId::Team2, DateTime::Utc(2020, 1, 1), rated, 0},
             Case{"no opponent of another team", 400, 6, TeamId::Team1, inASeason, rated, 0},
             Case{"a campaign mission", 400, 6, TeamId::Team2, inASeason, "Mission01_1", 0},
         }) {
        // Score can only be added here, which is why the cases are sorted by it. Going from 0 to 1
        // gives 1, going on to 400 gives 399, and the remaining cases give nothing.
        const std::int32_t more = c.score - Player.World().Strategy().Player.Score();
        if (more > 0) {
            ItemsWithQuantity score;
            score.Add("Score", more);
            Player.Give(score);
        }
        ASSERT_EQ(Player.World().Strategy().Player.Score(), c.score) << c.what;
        Player.Player().GangLevel = c.gangLevel;
        connection.ServerTime = c.time;
        auto start = std::make_shared<api::BattleInitializationEvent>();
        start->MissionTemplateId = std::string(c.mission);
        // The first entry stands for the player's side, always in Team1. When the second is in
        // Team1 too, nobody is left to be rated against.
        start->Opponents = std::vector{opponentOf(TeamId::Team1, c.score), opponentOf(c.opponentTeam, 380)};
        tactical.BattleInfo.BattleInitializationEvent = Shared<api::BattleInitializationEvent>(start);
        EXPECT_EQ(hud.SurrenderScoreLoss(), c.expected) << c.what;
    }
    tactical.BattleInfo.BattleInitializationEvent = saved;
    connection.ServerTime = savedTime;
}

// In UpdatePlaycardTargetMode the first argument tells whether the action can reach the fighter,
// the second whether the card is in the player's row, and the third is the place in that row.
TEST_F(BattleHudTest, GlowsAndTargetMarksFollowTheSelectionAndTheTurn) {
    Start();
    EnterBattle();
    auto& hud = Hud();
    auto& enemy = hud.OpponentCard(0);
    // An enemy that the action cannot reach is greyed; one it can is drawn plainly.
    hud.UpdatePlaycardTargetMode(false, false, 0);
    EXPECT_TRUE(enemy.IsPortraitGrey());
    hud.UpdatePlaycardTargetMode(true, false, 0);
    EXPECT_FALSE(enemy.IsPortraitGrey());
    hud.UpdatePlaycardTargetMode(false, false, 0);
    // The card was greyed again just before, so the reset has something to undo.
    hud.ResetTargetMode();
    EXPECT_FALSE(enemy.IsPortraitGrey()) << "a living enemy is drawn plainly again";
    hud.UpdatePlaycardTargetMode(true, true, 1);
    EXPECT_TRUE(hud.MyCard(1).IsTargetShown()) << "the ability acts on this fighter";
    hud.ResetTargetMode();
    EXPECT_FALSE(hud.MyCard(1).IsTargetShown());

    Model.MyPlaycardSelection.Set(UiBattleStateModel::PlaycardSelection::Second);
    EXPECT_FALSE(hud.MyCard(0).IsGlowing());
    EXPECT_TRUE(hud.MyCard(1).IsGlowing());
    EXPECT_EQ(hud.SelectedMyPlaycard(), 1);
    // In the player's turn the chosen enemy is marked as a target; in the enemy's it glows.
    Model.OpponentPlaycardSelection.Set(UiBattleStateModel::PlaycardSelection::Second);
    EXPECT_TRUE(hud.OpponentCard(1).IsTargetShown());
    EXPECT_FALSE(hud.OpponentCard(1).IsGlowing());
    // Only the turn changes and the selection is not set again, so the HUD has to redraw the
    // chosen cards on the turn flag alone.
    Model.IsMineTurnNow.Set(false);
    EXPECT_TRUE(hud.OpponentCard(1).IsGlowing());
    EXPECT_FALSE(hud.MyCard(1).IsGlowing()) << "the player's glows go off";
    // An index beyond the enemy's fighters is ignored.
    hud.UpdatePlaycardTargetMode(true, false, 3);
    // The layout has a fourth card for the enemy, but no fighter stands behind it in this battle,
    // so marking it must not bring it onto the screen.
    EXPECT_FALSE(hud.OpponentCard(3).Root().IsActiveSelf());
}

}  // namespace
}  // namespace scorvex::test

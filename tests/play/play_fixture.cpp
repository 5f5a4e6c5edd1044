#include "tests/play/play_fixture.h"

#include <functional>
#include <map>
#include <utility>

#include <fmt/ranges.h>
#include <gmock/gmock.h>

#include "base/build_parameters.h"
#include "base/text.h"
#include "client/battle/presentations/ability_manager.h"
#include "client/battle/view/battle_scene_controller.h"
#include "client/battle/view/event_queue_handler.h"
#include "client/core/game_services.h"
#include "client/net/bus/message_broker.h"
#include "client/net/bus/world_events.h"
#include "client/screens/bank/bank_screen_canvas.h"
#include "client/screens/battle/battle_cards.h"
#include "client/screens/battle/battle_loading_states.h"
#include "client/screens/battle/battle_prepare_canvas.h"
#include "client/screens/battle/battle_prepare_states.h"
#include "client/screens/battle/battle_state.h"
#include "client/screens/battle/round_info_canvas.h"
#include "client/screens/battle/squad_select_states.h"
#include "client/screens/hub/hub_state.h"
#include "client/screens/items/item_select_canvas.h"
#include "client/screens/leagues/league_changed_state.h"
#include "client/screens/raids/raid_map_canvas.h"
#include "client/screens/rewards/reward_canvases.h"
#include "client/screens/rewards/reward_states.h"
#include "client/ui/framework/canvas_helper.h"
#include "client/ui/framework/state_machine.h"
#include "client/ui/popups/popup_data.h"
#include "client/ui/resources/language_helper.h"
#include "engine/ui/box.h"
#include "engine/ui/label.h"
#include "shared/data/battle/battle_settings.h"
#include "shared/data/game_data.h"
#include "shared/data/strategy/purchases.h"
#include "shared/data/strategy/shop.h"
#include "shared/events/ability_events.h"
#include "shared/events/attribute_events.h"
#include "shared/events/battlefield_events.h"
#include "shared/world/strategy/strategy_helpers.h"
#include "shared/world/tactical/move_graph.h"
#include "shared/world/tactical/tactical_helpers.h"

namespace scorvex::test {

/// The first button of the debug menu's row whose text holds `text`; the row must be drawn.
engine::Node* CheatButton(Game& game, std::string_view text, std::string_view title) {
    engine::Node* content = game.TryFind("UiCheats/Panel/List/View/Content");
    if (!content) return nullptr;
    for (engine::Node* row : content->Children()) {
        if (!row->IsActive()) continue;
        const auto* label = row->FindChild("Text") ? row->FindChild("Text")->GetComponent<engine::Label>() : nullptr;
        if (!label || label->Text.find(text) == std::string::npos) continue;
        for (engine::Node* button : row->FindChild("Buttons")->Children()) {
            if (button->IsActive() && Player::TextsIn(*button).find(title) != std::string::npos) return button;
        }
    }
    return nullptr;
}

/// Opens a tab of the open debug menu, narrows it by `filter` if one is given, and presses the button `title` of the
/// row that holds `text`, then waits until the server has the command. False when there is no such button.
bool PressCheat(Game& game, std::string_view tab, std::string_view filter, std::string_view text,
                std::string_view title) {
    game.Click(fmt::format("UiCheats/Panel/Tabs/{}", tab));
    game.Step(3);
    if (!filter.empty()) {
        game.Click("UiCheats/Panel/Filter");
        game.Type(std::string(filter));
        game.Step(3);
    }
    engine::Node* button = CheatButton(game, text, title);
    if (!button) return false;
    game.Click(*button);
    game.WaitUntilSynced();
    return true;
}

void PlayTest::SetUp() {
    if (!BuildParameters::IsTestBuild) GTEST_SKIP() << "only a test build lets a new player skip the tutorial";
}

std::int32_t PlayTest::Quantity(const std::string& item) const { return player.World().Items.GetQuantity(item); }

std::int32_t PlayTest::Trainings() const {
    return static_cast<std::int32_t>(player.World().PlaycardTrainingHelper.GetCurrentTrainingProcesses().size());
}

std::string PlayTest::CurrentLanguage() const {
    return game.Core().UiService.UiHelper<LanguageHelper>().GetCurrentSelectedLanguage();
}

bool PlayTest::Overlap(std::string_view one, std::string_view other) const {
    engine::Node* first = game.TryFind(one);
    engine::Node* second = game.TryFind(other);
    if (!first || !second) {
        ADD_FAILURE() << one << " or " << other << " is not drawn";
        return true;
    }
    return engine::Box::Of(*first).ScreenArea().Overlaps(engine::Box::Of(*second).ScreenArea());
}

void PlayTest::RestartIntoTheWaitForTheBattle() {
    game.Quit();
    game.Launch();
    game.WaitUntil(
        "the wait for the battle",
        [&] {
            const auto* core = game.FindCore();
            return core && core->UiService.UiStateMachine && IsAt<UiWaitBattleState>();
        },
        120);
}

void PlayTest::ReachHub(std::string_view step) {
    // A new account is offered the tutorial first; these roads skip it, as a player may.
    game.WaitUntil(
        "the hub", [&] { return game.IsConnected() && (IsAt<UiMainState>() || game.IsTutorialOffered()); }, 120);
    if (game.IsTutorialOffered()) {
        player.Shoot("tutorial-offer");
        game.SkipTheTutorial();
    }
    game.WaitUntil("the hub", [&] { return game.IsConnected() && IsAt<UiMainState>(); }, 120);
    game.Settle();
    // A gang that has reached the leagues since the last start is told of its league first.
    if (IsAt<UiLeagueChangedState>()) {
        game.Wait(4);
        game.Click("UiLeagueChangedCanvas/FullScreenClose");
        game.Settle();
    }
    player.CloseWelcomeWindows();
    ExpectNoErrors(step);
}

void PlayTest::ChooseLanguage(std::string_view language) {
    player.OpenFromMenu("SettingsButton");
    game.Click("LanguageListDropdown");
    game.Step(2);
    player.Shoot("settings-languages");
    for (int option = 0;; ++option) {
        engine::Node* row = game.TryFind(fmt::format("LanguageListDropdown/Option{}", option));
        ASSERT_NE(row, nullptr) << "no option of the list is " << language;
        if (Player::TextsIn(*row).find(language) != std::string::npos) {
            game.Click(*row);
            break;
        }
    }
    game.Wait(1);  // the language changes a moment after the choice
    game.Settle();
}

void PlayTest::LaunchWithCheats() {
    game.StopServer();
    game.ServerOptions.Cheats = true;
    game.StartServer();
    game.Launch({.Language = player.Language});
    ReachHub("start with cheats");
}

void PlayTest::LaunchWithCheatsAndHireEveryone() {
    LaunchWithCheats();
    player.Go("UiTopPanelCanvas/Testers/CheatsButton");
    game.Settle();
    ASSERT_TRUE(PressCheat(game, "Playcards", "", "Current Gang Level", "Add All"));
    player.CloseRewards();
}

void PlayTest::LeaveTheDebugMenu() {
    player.CloseRewards();
    EXPECT_EQ(player.GoBack(), "");
    game.Settle();
    player.CloseRewards();
    player.CloseWelcomeWindows();
    ASSERT_TRUE(IsAt<UiMainState>());
    ExpectNoErrors("the debug menu");
}

engine::Node& PlayTest::BankCard(std::string_view lotId) const {
    auto* bank = game.Core().UiService.UiCanvasHelper->FindCanvas<UiBankScreenCanvas>();
    if (bank) {
        for (auto* cell : bank->ItemsScroll().Cells()) {
            auto* card = dynamic_cast<ItemCardReelCell*>(cell);
            if (!card || !cell->GetNode().IsActive()) continue;
            const UiItemCardElement& lot = card->GetCard();
            const std::string id = lot.HeldShopLot()         ? lot.HeldShopLot()->Id
                                   : lot.HeldInAppPurchase() ? lot.HeldInAppPurchase()->Id
                                                             : "";
            if (id == lotId) return *cell->GetNode().FindChild("Card");
        }
    }
    throw InvalidOperationException(fmt::format("No card of {} is in view.", lotId));
}

bool PlayTest::WinByTheKeyUnlessWon() {
    const bool byPlay = !IsAt<UiBattleState>() || hud.BattleScreen().IsMissionFinished();
    RecordProperty("WonByPlay", byPlay ? "yes" : "no");
    if (byPlay) return true;
    game.Wait(2);  // a cheat must follow the server's last update, or it is refused
    game.PressKey(engine::Key::F2);
    return false;
}

void PlayTest::RecordTheBattlesCommands() {
    commandRecorder_ = MessageBroker::TacticalCommand.Receive<CommandExecutedEvent>().Subscribe(
        [this](const CommandExecutedEvent& executed) { commandsSinceAgreed_.push_back(Describe(executed)); });
}

std::string PlayTest::Describe(const CommandExecutedEvent& executed) const {
    std::string text(executed.CommandName());
    const auto id = [](const IdentityRef& identity) { return EventQueueHandler::GetEntityID(identity); };
    for (const auto& event : executed.Events) {
        if (const auto* hp = event.As<EntityHitPointsChangedEvent>()) {
            text += fmt::format("\n    hit points of {}: {:+} to {}", id(hp->Entity), hp->Delta, hp->HitPoints);
        } else if (const auto* armor = event.As<EntityArmorPointsChangedEvent>()) {
            text += fmt::format("\n    armour of {}: {:+} to {}", id(armor->Entity), armor->Delta, armor->ArmorPoints);
        } else if (const auto* shots = event.As<EntityWeaponMagazineShotsChangedEvent>()) {
            text += fmt::format("\n    shots of {}: to {}", id(shots->Weapon), shots->ShotsLeft);
        } else if (const auto* died = event.As<EntityHasDiedEvent>()) {
            text += fmt::format("\n    death of {}", id(died->Entity));
        } else if (const auto* used = event.As<AbilityIsUsedEvent>()) {
            const std::int32_t user = id(used->Ability);
            const std::string ability = OrEmpty(used->AbilityTemplateId);
            std::string presentation = "the plain presentation";
            const auto* view =
                dynamic_cast<const BattleSceneController*>(game.Core().TacticalGameService.TacticalViewInstance.Get());
            const IDynamicObject* figure = view ? view->GetEntityByID(user) : nullptr;
            if (const AbilityManager* manager = figure ? figure->abilities() : nullptr) {
                for (const auto& own : manager->CustomAbilityBehaviour()) {
                    if (own && own->TemplateId() == ability) presentation = own->TypeName();
                }
            }
            text += fmt::format("\n    {} by {} on {}, played by {}", ability, user, id(used->Target), presentation);
        } else {
            text += fmt::format("\n    {}", event.GetTable().Name());
        }
    }
    return text;
}

bool PlayTest::TheSquadsTurn() const {
    if (!IsAt<UiBattleState>() || hud.BattleScreen().IsMissionFinished() || !hud.BattleScreen().IsMineTurnNow.Value())
        return false;
    const TeamId team = game.Core().TacticalGameService.PlayerTeam;
    for (Entity& side : hud.Battle().Teams.List()) {
        if (side.HasComponent<EnabledComponent>()) return hud.Battle().Teams.GetTeam(side).Id == team;
    }
    return false;
}

bool PlayTest::ExpectTheFiguresAsTheRules(std::string_view when) {
    game.WaitUntil(
        "the squad's turn",
        [&] { return TheSquadsTurn() || !IsAt<UiBattleState>() || hud.BattleScreen().IsMissionFinished(); }, 120);
    if (!TheSquadsTurn()) return false;
    hud.Quiet();
    std::string parted;
    const auto figuresAsTheRules = [&] {
        parted.clear();
        for (const auto& entity : hud.Battle().Playcards.List()) {
            const IDynamicObject* figure = hud.View().GetEntityByID(entity.Id());
            if (entity.IsDead()) {
                if (!hud.View().allDeadEntities.contains(entity.Id()))
                    parted += fmt::format(" {} lives on", entity.Id());
                continue;
            }
            const DynamicObjectModel* model = figure ? figure->model() : nullptr;
            if (!model) continue;
            const auto differ = [&](std::string_view what, std::int32_t shown, std::int32_t rules) {
                if (shown != rules) {
                    parted +=
                        fmt::format(" {} {} shows {} {} for {}", entity.TemplateId(), entity.Id(), shown, what, rules);
                }
            };
            if (const auto health = entity.Health()) differ("hit points", model->HitPoints, health->HitPoints);
            if (const auto armor = entity.Armor()) differ("armour", model->ArmorPoints, armor->ArmorPoints);
            if (const auto magazine = entity.WeaponMagazine(); magazine && model->ShotsLeft >= 0)
                differ("shots", model->ShotsLeft, magazine->ShotsLeft);
        }
        return parted.empty();
    };
    // A blow or a fall may still be on its way (a thrown bottle, a death held for its blow): the view gets a few
    // seconds.
    for (int frame = 0; frame < 10 * Game::FramesPerSecond && !figuresAsTheRules() && TheSquadsTurn(); ++frame)
        game.Step();
    if (!TheSquadsTurn()) return false;
    if (parted.empty()) {
        commandsSinceAgreed_.clear();
    } else if (!std::exchange(figuresParted_, true)) {
        std::string waiting;
        if (const auto* queue = hud.View().EventsQueue()) {
            for (const auto& wrapper : queue->events) {
                if (wrapper) waiting += fmt::format(" {}({})", wrapper->evt.GetTable().Name(), wrapper->sourceId);
            }
            waiting += fmt::format("; {} playing", queue->ActionsInProcess().size());
        }
        ADD_FAILURE() << "after " << when << ", the figures part from the rules:" << parted
                      << "\nthe view waits with:" << waiting << "\nthe commands since they agreed:\n  "
                      << fmt::format("{}", fmt::join(commandsSinceAgreed_, "\n  "));
    }
    return true;
}

void PlayTest::ExpectTheCardsAsTheRules(std::string_view when) {
    if (!ExpectTheFiguresAsTheRules(when)) return;
    for (const bool mine : {true, false}) {
        const auto side = hud.Side(mine);
        for (std::size_t k = 0; k < side.size() && k < 4; ++k) {
            const auto health = side[k]->Health();
            if (const IDynamicObject* figure = hud.View().GetEntityByID(side[k]->Id());
                side[k]->IsAlive() && figure && figure->model()) {
                EXPECT_EQ(figure->model()->HitPoints, health->HitPoints)
                    << "the figure of " << side[k]->TemplateId() << " " << side[k]->Id();
            }
            engine::Node& card =
                game.Find(fmt::format("UiBattleStrategyCanvas/{}/S{}/Card", mine ? "Mine" : "Opponent", k + 1));
            EXPECT_THAT(Player::TextsIn(card),
                        testing::HasSubstr(fmt::format("{}/{}", std::max(0, health->HitPoints), health->MaxHitPoints)))
                << (mine ? "mine " : "theirs ") << k << " " << side[k]->TemplateId();
        }
    }
}

void PlayTest::ExpectTheInfoCardAsTheRules(std::size_t opponent, std::string_view shot) {
    const auto side = hud.Side(false);
    if (opponent >= side.size() || opponent >= 4 || !side[opponent]->IsAlive()) return;
    engine::Node& card = game.Find(fmt::format("UiBattleStrategyCanvas/Opponent/S{}/Card", opponent + 1));
    const engine::Vec2 at = game.CenterOf(card);
    game.Press(at);
    game.Wait(UiBattlePlaycardCard::LongPressSeconds + 0.5f);
    game.Release(at);
    game.Settle();
    EXPECT_EQ(player.TextAt("UiBattlePlaycardInfoCanvas/Card/Info/Numbers/Life/Value"),
              std::to_string(side[opponent]->Health()->HitPoints))
        << "the info card of " << side[opponent]->TemplateId();
    if (!shot.empty()) player.Shoot(shot);
    player.Go("UiBattlePlaycardInfoCanvas/Card/Close");
    game.Settle();
}

void PlayTest::ShootTheHud(std::string_view shot) {
    hud.Quiet();
    const auto* info = game.Core().UiService.UiCanvasHelper->FindCanvas<UiBattleAdditionalInfoCanvas>();
    game.WaitUntil("the round's banner gone", [&] { return !info || !info->IsBannerShown(); }, 10);
    game.Settle();
    player.Shoot(shot);
}

void PlayTest::ShootTheEndTitle(std::string_view shot, std::string_view title) {
    game.WaitUntil(
        fmt::format("the title {}", title), [&] { return std::ranges::count(game.VisibleTexts(), title) > 0; }, 10);
    game.Wait(1);  // as it has dropped in, over the row of skulls that has risen under it
    ASSERT_THAT(game.VisibleTexts(), testing::Contains(title));
    player.ShootInPassing(shot);
}

void PlayTest::WatchTheVideoForTheBonus() {
    auto& received = game.Get<UiRewardReceivedCanvas>();
    ASSERT_TRUE(received.IsAdOffered()) << "the video for a bonus";
    const std::size_t listed = received.Rewards().size();
    std::map<std::string, std::int32_t> before;
    const ItemsWithQuantity bonus = ToItems(game.Core().GameData().BattleSettings().MultiplayerMatchBonusReward);
    for (const auto& [item, count] : bonus) before[item] = Quantity(item);
    ASSERT_FALSE(before.empty());
    game.Click("UiRewardReceivedCanvas/AdsLayer/Ads/Button");
    game.WaitUntil("the video's bonus", [&] { return received.Rewards().size() > listed; }, 60);
    game.Settle();
    player.Shoot("battle-video-bonus");
    for (const auto& [item, count] : bonus) {
        EXPECT_EQ(Quantity(item) - before.at(item), count) << item;
        EXPECT_THAT(received.Rewards(), testing::Contains(std::pair{item, count}));
    }
    EXPECT_FALSE(received.IsAdOffered()) << "one video a battle";
    ExpectNoErrors("the video's bonus");
}

void PlayTest::BackInTheCity(std::string_view road) {
    game.WaitUntil("the city", [&] { return IsAt<UiMainState>() || IsAt<UiLeagueChangedState>(); }, 60);
    game.Settle();
    if (IsAt<UiLeagueChangedState>()) {
        game.Wait(4);
        player.Shoot(fmt::format("{}-league", road));
        game.Click("UiLeagueChangedCanvas/FullScreenClose");
        game.Settle();
    }
    ASSERT_TRUE(IsAt<UiMainState>()) << game.Core().UiService.UiStateMachine->CurrentState()->Name();
    player.CloseRewards();
    player.CloseWelcomeWindows();
}

void PlayTest::FitAUtility() {
    player.Go("UiBattlePrepareCanvas/Squad/S1/Items/Utility");
    ASSERT_TRUE(IsAt<UiUtilityItemSelectState>());
    auto& select = game.Get<UiItemSelectCanvas>();
    ASSERT_TRUE(select.SelectedItem().Item);
    const std::string item = select.SelectedItem().Item->ItemTemplate->Id;
    if (Quantity(item) == 0) {
        const auto [pages, lot] = select.PurchasePages();
        ASSERT_TRUE(pages[0].Price);
        const auto& [currency, price] = *pages[0].Price->begin();
        if (Quantity(currency) < price) game.Give({{currency, price}});
        const std::int32_t before = Quantity(currency);
        player.Go("UiItemSelectCanvas/Info/Actions/BuyButton");
        player.Accept();
        game.WaitUntilSynced();
        game.Settle();
        EXPECT_EQ(before - Quantity(currency), price) << "the purchase charges what its offer shows";
        if (IsAt<UiRewardState>()) player.CloseRewards();
    }
    ASSERT_GT(Quantity(item), 0);
    player.Go("UiItemSelectCanvas/Info/Actions/SelectButton");
    game.WaitUntilSynced();
    game.WaitUntil("the squad", [&] { return IsAt<UiBattlePrepareState>(); }, 10);
    game.Settle();
    EXPECT_TRUE(game.Get<UiBattlePrepareCanvas>().Slot(0).Filled()[0]) << "the utility is fitted";
}

void PlayTest::EnterABattleAtTheSquadsTurn() {
    EnterABattle();
    auto& state = hud.BattleScreen();
    game.WaitUntil("the squad's turn", [&] { return state.IsMineTurnNow.Value(); }, 180);
    hud.Quiet();
    ExpectNoErrors("the battle");
}

void PlayTest::EnterABattle(const std::function<void()>& onTheSquad) {
    game.Click("UiMatchmakerCanvas/BattleButton");
    game.WaitUntil("the squad", [&] { return IsAt<UiBattlePrepareState>(); }, 10);
    game.Settle();
    if (onTheSquad) onTheSquad();
    game.Click("UiMatchmakerCanvas/BattleButton");
    game.WaitUntil("the battle's screen", [&] { return IsAt<UiBattleState>(); }, 120);
    game.Settle();
    hud.Quiet();
}

}  // namespace scorvex::test

// The real client against the local game server, played by clicks on the drawn screens as a new user plays it.

#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <utility>

#include <fmt/ranges.h>
#include <gmock/gmock.h>

#include "base/clock.h"
#include "base/text.h"
#include "client/battle/grid/tile_math.h"
#include "client/battle/presentations/ability_manager.h"
#include "client/battle/presentations/base_ability_behaviour.h"
#include "client/battle/scene/battle_hud.h"
#include "client/battle/scene/camera_control.h"
#include "client/battle/scene/map_3d.h"
#include "client/battle/view/battle_scene_controller.h"
#include "client/battle/view/event_queue_handler.h"
#include "client/core/core_service.h"
#include "client/core/game_services.h"
#include "client/core/loading/progress_data.h"
#include "client/core/services/store/purchases.h"
#include "client/net/bus/message_broker.h"
#include "client/net/bus/world_events.h"
#include "client/net/http/http_client.h"
#include "client/screens/achievements/achievements_canvas.h"
#include "client/screens/achievements/achievements_state.h"
#include "client/screens/bank/bank_screen_canvas.h"
#include "client/screens/bank/bank_states.h"
#include "client/screens/battle/battle_cards.h"
#include "client/screens/battle/battle_loading_states.h"
#include "client/screens/battle/battle_lost_states.h"
#include "client/screens/battle/battle_prepare_canvas.h"
#include "client/screens/battle/battle_prepare_states.h"
#include "client/screens/battle/battle_reward_states.h"
#include "client/screens/battle/battle_state.h"
#include "client/screens/battle/round_info_canvas.h"
#include "client/screens/battle/single_battle_prepare_state.h"
#include "client/screens/battle/squad_select_states.h"
#include "client/screens/battle/start_single_battle_canvas.h"
#include "client/screens/casino/casino_wheel.h"
#include "client/screens/casino/casino_wheel_state.h"
#include "client/screens/debug/cheats_state.h"
#include "client/screens/gang/filter_canvases.h"
#include "client/screens/gang/gang_state.h"
#include "client/screens/hub/hub_state.h"
#include "client/screens/hub/initializing_state.h"
#include "client/screens/hub/location_map/mission_on_map.h"
#include "client/screens/items/item_list.h"
#include "client/screens/items/item_select_canvas.h"
#include "client/screens/items/item_select_states.h"
#include "client/screens/leagues/league_changed_state.h"
#include "client/screens/missions/mission_briefing_canvas.h"
#include "client/screens/missions/mission_briefing_state.h"
#include "client/screens/playcard/playcard_states.h"
#include "client/screens/quests/daily_quest_state.h"
#include "client/screens/raids/raid_map_canvas.h"
#include "client/screens/raids/raid_map_state.h"
#include "client/screens/ratings/ratings_state.h"
#include "client/screens/rewards/reward_canvases.h"
#include "client/screens/rewards/reward_states.h"
#include "client/screens/tournaments/tournament_cards_canvases.h"
#include "client/screens/tournaments/tournament_state.h"
#include "client/screens/training/training_state.h"
#include "client/ui/framework/canvas_helper.h"
#include "client/ui/framework/state_machine.h"
#include "client/ui/framework/state_parameters.h"
#include "client/ui/helpers/reward_helper.h"
#include "client/ui/resources/language_helper.h"
#include "engine/assets/picture.h"
#include "engine/scene/scene.h"
#include "engine/ui/box.h"
#include "engine/ui/label.h"
#include "engine/ui/screen.h"
#include "engine/ui/ui_system.h"
#include "engine/world/camera.h"
#include "engine/world/shapes.h"
#include "shared/ai/roles/team_ai.h"
#include "shared/commands/tactical/ability_commands.h"
#include "shared/commands/tactical/turn_commands.h"
#include "shared/data/battle/abilities.h"
#include "shared/data/battle/battle_settings.h"
#include "shared/data/battle/maps.h"
#include "shared/data/game_data.h"
#include "shared/data/strategy/purchases.h"
#include "shared/data/strategy/raids.h"
#include "shared/data/strategy/rewards.h"
#include "shared/data/strategy/shop.h"
#include "shared/events/ability_events.h"
#include "shared/events/attribute_events.h"
#include "shared/events/battlefield_events.h"
#include "shared/events/mission_events.h"
#include "shared/world/game_world.h"
#include "shared/world/strategy/strategy_helpers.h"
#include "shared/world/tactical/move_graph.h"
#include "shared/world/tactical/tactical_components.h"
#include "shared/world/tactical/tactical_helpers.h"
#include "tests/play/hud_player.h"
#include "tests/play/player.h"

namespace scorvex::test {
namespace {

using testing::IsEmpty;

constexpr const char* WelcomeCode = "WELCOME";
constexpr const char* WelcomeFighter = "Lotus";
constexpr std::int32_t WelcomeGold = 300;

bool PressCheat(Game& game, std::string_view tab, std::string_view filter, std::string_view text,
                std::string_view title);

class PlayTest : public testing::Test {
protected:
    ~PlayTest() override { EXPECT_THAT(player.TakeCutLabels(), IsEmpty()) << "labels that end in an ellipsis"; }

    /// Fails the test on any error that the game or the engine has logged since the last step.
    void ExpectNoErrors(std::string_view step) { EXPECT_THAT(game.TakeErrors(), IsEmpty()) << step; }

    template <class State>
    bool IsAt() const {
        return game.Core().UiService.UiStateMachine->IsCurrentState<State>();
    }
    std::int32_t Quantity(const std::string& item) const { return player.World().Items.GetQuantity(item); }
    std::int32_t Trainings() const {
        return static_cast<std::int32_t>(player.World().PlaycardTrainingHelper.GetCurrentTrainingProcesses().size());
    }
    std::string CurrentLanguage() const {
        return game.Core().UiService.UiHelper<LanguageHelper>().GetCurrentSelectedLanguage();
    }

    /// Whether two drawn nodes share any pixel.
    bool Overlap(std::string_view one, std::string_view other) const {
        engine::Node* first = game.TryFind(one);
        engine::Node* second = game.TryFind(other);
        if (!first || !second) {
            ADD_FAILURE() << one << " or " << other << " is not drawn";
            return true;
        }
        return engine::Box::Of(*first).ScreenArea().Overlaps(engine::Box::Of(*second).ScreenArea());
    }

    /// From the first frame of a start to the settled hub.
    /// Quits and starts again while a battle runs, until the start-up waits for the battle's room.
    void RestartIntoTheWaitForTheBattle() {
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

    void ReachHub(std::string_view step) {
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

    /// Opens the settings and chooses that language in the list.
    void ChooseLanguage(std::string_view language) {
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

    /// Starts against a server that takes cheats, and has the debug menu hire every fighter; the menu stays open.
    void LaunchWithCheatsAndHireEveryone() {
        game.StopServer();
        game.ServerOptions.Cheats = true;
        game.StartServer();
        game.Launch();
        ReachHub("start with cheats");
        player.Go("UiTopPanelCanvas/Testers/CheatsButton");
        game.Settle();
        ASSERT_TRUE(PressCheat(game, "Playcards", "", "Current Gang Level", "Add All"));
        player.CloseRewards();
    }

    /// Closes the open debug menu and what the gang's new level brings, back to the hub.
    void LeaveTheDebugMenu() {
        player.CloseRewards();
        EXPECT_EQ(player.GoBack(), "");
        game.Settle();
        player.CloseRewards();
        player.CloseWelcomeWindows();
        ASSERT_TRUE(IsAt<UiMainState>());
        ExpectNoErrors("the debug menu");
    }

    /// The bank's card of that lot, in view.
    engine::Node& BankCard(std::string_view lotId) const {
        auto* bank = game.Core().UiService.UiCanvasHelper->FindCanvas<UiBankScreenCanvas>();
        if (bank) {
            for (auto* cell : bank->ItemsScroll().Cells()) {
                auto* card = dynamic_cast<ItemCardReelCell*>(cell);
                if (!card || !cell->GetNode().IsActive()) continue;
                const BankData& data = card->Data();
                const std::string id = data.ShopLot         ? data.ShopLot->Id
                                       : data.InAppPurchase ? data.InAppPurchase->Id
                                                            : "";
                if (id == lotId) return *cell->GetNode().FindChild("Card");
            }
        }
        throw InvalidOperationException(fmt::format("No card of {} is in view.", lotId));
    }

    // The battle, as the battle's screen shows it; its HUD is played by `hud`.

    /// A battle that the squad has not won by play is ended by the testers' key, so that the road goes on; the test's
    /// record says which way it was won.
    /// Answers whether the battle had ended by play.
    bool WinByTheKeyUnlessWon() {
        const bool byPlay = !IsAt<UiBattleState>() || hud.BattleScreen().IsMissionFinished();
        RecordProperty("WonByPlay", byPlay ? "yes" : "no");
        if (byPlay) return true;
        game.Wait(2);  // a cheat must follow the server's last update, or it is refused
        game.PressKey(engine::Key::F2);
        return false;
    }
    /// What the battle's commands did since the figures last agreed with the rules: each command, the changes of
    /// points and shots that it made, and the presentation that plays each use of an ability.
    std::vector<std::string> commandsSinceAgreed_;
    Subscription commandRecorder_;
    bool figuresParted_ = false;
    void RecordTheBattlesCommands() {
        commandRecorder_ = MessageBroker::TacticalCommand.Receive<CommandExecutedEvent>().Subscribe(
            [this](const CommandExecutedEvent& executed) { commandsSinceAgreed_.push_back(Describe(executed)); });
    }
    std::string Describe(const CommandExecutedEvent& executed) const {
        std::string text(executed.CommandName());
        const auto id = [](const IdentityRef& identity) { return EventQueueHandler::GetEntityID(identity); };
        for (const auto& event : executed.Events) {
            if (const auto* hp = event.As<EntityHitPointsChangedEvent>()) {
                text += fmt::format("\n    hit points of {}: {:+} to {}", id(hp->Entity), hp->Delta, hp->HitPoints);
            } else if (const auto* armor = event.As<EntityArmorPointsChangedEvent>()) {
                text +=
                    fmt::format("\n    armour of {}: {:+} to {}", id(armor->Entity), armor->Delta, armor->ArmorPoints);
            } else if (const auto* shots = event.As<EntityWeaponMagazineShotsChangedEvent>()) {
                text += fmt::format("\n    shots of {}: to {}", id(shots->Weapon), shots->ShotsLeft);
            } else if (const auto* died = event.As<EntityHasDiedEvent>()) {
                text += fmt::format("\n    death of {}", id(died->Entity));
            } else if (const auto* used = event.As<AbilityIsUsedEvent>()) {
                const std::int32_t user = id(used->Ability);
                const std::string ability = OrEmpty(used->AbilityTemplateId);
                std::string presentation = "the plain presentation";
                const auto* view = dynamic_cast<const BattleSceneController*>(
                    game.Core().TacticalGameService.TacticalViewInstance.Get());
                const IDynamicObject* figure = view ? view->GetEntityByID(user) : nullptr;
                if (const AbilityManager* manager = figure ? figure->abilities() : nullptr) {
                    for (const auto& own : manager->CustomAbilityBehaviour()) {
                        if (own && own->TemplateId() == ability) presentation = own->TypeName();
                    }
                }
                text +=
                    fmt::format("\n    {} by {} on {}, played by {}", ability, user, id(used->Target), presentation);
            } else {
                text += fmt::format("\n    {}", event.GetTable().Name());
            }
        }
        return text;
    }
    /// The squad has the turn in the rules and on the HUD, in a battle that goes on.
    bool TheSquadsTurn() const {
        if (!IsAt<UiBattleState>() || hud.BattleScreen().IsMissionFinished() ||
            !hud.BattleScreen().IsMineTurnNow.Value())
            return false;
        const TeamId team = game.Core().TacticalGameService.PlayerTeam;
        for (Entity& side : hud.Battle().Teams.List()) {
            if (side.HasComponent<EnabledComponent>()) return hud.Battle().Teams.GetTeam(side).Id == team;
        }
        return false;
    }
    /// Every figure shows the hit points, armour and shots that the rules have; at the first turn where one does
    /// not, the failure lists the commands since they last agreed, and the presentations that played them. While
    /// the opponent plays, the rules run ahead of what the view has shown so far (the turn's timer may also end the
    /// squad's turn while its presses go on): the figures are compared in the squad's turn only, with the view at
    /// rest. Answers whether they were compared.
    bool ExpectTheFiguresAsTheRules(std::string_view when) {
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
                        parted += fmt::format(" {} {} shows {} {} for {}", entity.TemplateId(), entity.Id(), shown,
                                              what, rules);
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
    /// Each card of the HUD shows its fighter's hit points as the rules have them.
    void ExpectTheCardsAsTheRules(std::string_view when = "the squad's turn") {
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
                EXPECT_THAT(Player::TextsIn(card), testing::HasSubstr(fmt::format(
                                                       "{}/{}", std::max(0, health->HitPoints), health->MaxHitPoints)))
                    << (mine ? "mine " : "theirs ") << k << " " << side[k]->TemplateId();
            }
        }
    }
    /// A long press on the card of that opponent opens its info card, which shows the hit points that the rules have;
    /// its close button shuts it.
    void ExpectTheInfoCardAsTheRules(std::size_t opponent, std::string_view shot = {}) {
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
    /// A picture of the battle's HUD once the view is at rest and no round's banner covers it.
    void ShootTheHud(std::string_view shot) {
        hud.Quiet();
        const auto* info = game.Core().UiService.UiCanvasHelper->FindCanvas<UiBattleAdditionalInfoCanvas>();
        game.WaitUntil("the round's banner gone", [&] { return !info || !info->IsBannerShown(); }, 10);
        game.Settle();
        player.Shoot(shot);
    }
    /// The scene at a battle's end, shot while its title stands, before it falls away for the reward screens.
    void ShootTheEndTitle(std::string_view shot, std::string_view title) {
        game.WaitUntil(
            fmt::format("the title {}", title), [&] { return std::ranges::count(game.VisibleTexts(), title) > 0; }, 10);
        game.Wait(1);  // as it has dropped in, over the row of skulls that has risen under it
        ASSERT_THAT(game.VisibleTexts(), testing::Contains(title));
        player.ShootInPassing(shot);
    }
    /// On the battle's rewards: the offered video is watched to its end, and the bonus that the server then grants is
    /// held and listed beside the battle's reward.
    void WatchTheVideoForTheBonus() {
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
    /// From the way out of a battle to the settled hub, past a change of league that the battle brought (shot as
    /// `<road>-league`).
    void BackInTheCity(std::string_view road) {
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
    /// On the squad's screen: the first fighter's utility slot offers a utility, which is bought at the price that its
    /// offer shows, if none is held, and fitted.
    void FitAUtility() {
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
    /// From the hub through the squad, the search and the "Vs" screen to the battle's HUD; `onTheSquad` runs on the
    /// squad's screen.
    void EnterABattle(const std::function<void()>& onTheSquad = {}) {
        game.Click("UiMatchmakerCanvas/BattleButton");
        game.WaitUntil("the squad", [&] { return IsAt<UiBattlePrepareState>(); }, 10);
        game.Settle();
        if (onTheSquad) onTheSquad();
        game.Click("UiMatchmakerCanvas/BattleButton");
        game.WaitUntil("the battle's screen", [&] { return IsAt<UiBattleState>(); }, 120);
        game.Settle();
        hud.Quiet();
    }

    Game game;
    Player player{game};
    HudPlayer hud{game, player};
};

TEST_F(PlayTest, ANewUserPlaysTheFirstScreensAndFindsEverythingKeptAtTheNextStart) {
    // A first start asks for consent before it connects.
    game.Launch({.HasConsented = false});
    game.WaitFor("UiConnectionIndicator/AskPermition");
    player.Shoot("consent");
    EXPECT_FALSE(game.IsConnected());
    game.Click("AskPermition/Window/Buttons/AskPermitionButton");
    game.WaitUntil("the loading screen", [&] { return game.TryFind("UiLoadingCanvas") != nullptr; });
    player.ShootInPassing("loading");
    ReachHub("start and loading");
    const std::string account = game.Core().AccountId();
    player.Shoot("hub");

    // The welcome code, typed in the settings, brings a fifth fighter and some gold.
    const std::int32_t gold = Quantity("RealMoney");
    player.OpenFromMenu("SettingsButton");
    ASSERT_NE(game.TryFind("UiSettingsCanvas/PromoCodeInput"), nullptr) << "the settings are open";
    player.Shoot("settings");
    game.Click("PromoCodeInput");
    game.Type(WelcomeCode);
    game.Click("SendPromoCodeButton");
    game.WaitUntil("the welcome gift", [&] { return Quantity(WelcomeFighter) > 0; });
    game.Settle();
    EXPECT_EQ(Quantity("RealMoney"), gold + WelcomeGold);
    EXPECT_EQ(game.TryFind("UiPopupCanvas/Window"), nullptr) << "an accepted code shows no notice";
    ExpectNoErrors("promo code");
    // The gold shows in the reward window, and the new fighter on a screen of its own.
    player.CloseRewards();
    ASSERT_TRUE(IsAt<UiPlaycardUnlockedState>()) << "the welcome fighter is shown";
    player.Shoot("welcome-fighter");
    EXPECT_EQ(player.GoBack(), "");
    if (!IsAt<UiMainState>()) EXPECT_EQ(player.GoBack(), "");
    ASSERT_TRUE(IsAt<UiMainState>());

    // A second training slot, bought with gold.
    player.Go("TrainingButton");
    ASSERT_TRUE(IsAt<UiTrainingState>());
    player.Shoot("training");
    const std::int32_t slots = player.World().Player.TrainingSlots();
    game.Click("Slot2");
    game.Step(10);
    player.Shoot("training-unlock");
    player.Accept();
    game.WaitUntilSynced();
    EXPECT_EQ(player.World().Player.TrainingSlots(), slots + 1);
    game.Wait(1);
    EXPECT_NE(game.TryFind("Slot2/FreeSlotBlock"), nullptr) << "the bought slot is free within a second";
    ExpectNoErrors("slot");

    // The new fighter trains; its slot counts down.
    const std::int32_t cards = Quantity(WelcomeFighter);
    player.ScrollToCard(WelcomeFighter);
    player.Shoot("training-gangs");  // moved on to the line of the new fighter's gang
    game.Click(player.ScrollToCard(WelcomeFighter));
    game.Step(10);
    player.Shoot("training-offer");
    EXPECT_FALSE(Overlap("UiPopupCanvas/Window/BackButton", "UiTopPanelCanvas/CenterPanel/GoldButton"));
    // Paid in cash, though a free training for a video may be offered first.
    const std::string paid = game.Core().GameData().LocalizationStrings().TrainingPaymentTab();
    for (engine::Node* tab : game.Find("UiPopupCanvas/TabBar").Children()) {
        if (tab->IsActive() && Player::TextsIn(*tab) == paid + "\n") game.Click(*tab);
    }
    game.Step(5);
    player.Accept();
    ASSERT_EQ(Trainings(), 1);
    game.Wait(1);
    const std::string started = player.TextAt("Slot1/PlaycardBlock/Timer");
    player.WaitMinutes(1);
    EXPECT_NE(player.TextAt("Slot1/PlaycardBlock/Timer"), started) << "the countdown goes on";
    player.Shoot("training-running");
    ExpectNoErrors("training");

    // A tap on the running slot offers to speed it up; accepted, the training is collected at once.
    const std::int32_t goldBeforeBoost = Quantity("RealMoney");
    game.Click("Slot1");
    game.Step(10);
    player.Shoot("training-boost");
    player.Accept();
    game.WaitUntilSynced();
    game.Wait(1);
    EXPECT_EQ(Trainings(), 0);
    EXPECT_GT(Quantity(WelcomeFighter), cards) << "the fighter has its cards";
    EXPECT_LT(Quantity("RealMoney"), goldBeforeBoost);
    // The cards that the training brought show on the experience screen, which goes back to the training.
    EXPECT_TRUE(IsAt<UiPlaycardExpState>());
    player.Shoot("training-experience");
    EXPECT_EQ(player.CloseRewards(), 1);
    EXPECT_TRUE(IsAt<UiTrainingState>());
    EXPECT_NE(game.TryFind("Slot1/FreeSlotBlock"), nullptr);
    player.Shoot("training-collected");
    ExpectNoErrors("speed-up and collection");
    const std::int32_t keptGold = Quantity("RealMoney");
    const std::int32_t keptCards = Quantity(WelcomeFighter);
    const std::int32_t keptSlots = player.World().Player.TrainingSlots();
    EXPECT_EQ(player.GoBack(), "");

    // In Russian.
    ChooseLanguage("ru");
    player.Language = "ru";
    EXPECT_THAT(CurrentLanguage(), testing::StartsWith("ru"));
    player.Shoot("settings");
    EXPECT_EQ(player.GoBack(), "");
    player.Shoot("hub");
    player.Go("TrainingButton");
    player.Shoot("training");
    const std::string cardAfterSwitch = Player::TextsIn(player.CardOf(WelcomeFighter));
    EXPECT_EQ(player.GoBack(), "");
    ExpectNoErrors("language");

    // The server goes away and comes back: the client says so, then carries on where it was.
    game.StopServer();
    game.WaitUntil("the loss of the session", [&] { return !game.IsConnected(); }, 120);
    game.Wait(3);
    player.Shoot("server-lost");
    engine::Node* waiting = game.TryFind("UiConnectionIndicator/WaitingIndicator/Notice/Text");
    ASSERT_NE(waiting, nullptr);
    ASSERT_NE(waiting->GetComponent<engine::Label>(), nullptr);
    EXPECT_EQ(waiting->GetComponent<engine::Label>()->Text, "Загрузка") << "the waiting notice follows the language";
    // Every screen takes no input meanwhile: the notice dims them all and stands clear of the top panel.
    for (const char* control : {"UiTopPanelCanvas/CenterPanel/GoldButton", "UiTopPanelCanvas/BackButton"}) {
        if (game.TryFind(control)) EXPECT_FALSE(Overlap("UiConnectionIndicator/WaitingIndicator/Notice", control));
    }
    // The watchdog logs each failed status request of a rebuild, as it should; nothing else may be logged.
    auto outage = game.TakeErrors();
    std::erase_if(outage, [](const std::string& error) {
        return error.starts_with("is finished with error") && error.find("Connection refused") != std::string::npos;
    });
    game.StartServer();
    game.WaitUntil("the session again", [&] { return game.IsConnected(); }, 120);
    game.WaitUntilSynced();
    game.Settle();
    player.Shoot("server-back");
    EXPECT_TRUE(IsAt<UiMainState>());
    EXPECT_EQ(game.TryFind("UiConnectionIndicator/NoInternetConnection"), nullptr);
    EXPECT_EQ(game.TryFind("UiConnectionIndicator/ServerUnavailable"), nullptr);
    EXPECT_EQ(game.TryFind("UiConnectionIndicator/ConnectionClosedWindow"), nullptr);
    EXPECT_THAT(outage, IsEmpty()) << "errors while the server was away, besides its refused connections";
    ExpectNoErrors("server back");

    // Quit, and start again: the same account, in Russian, with the gift, the slot and the training's cards.
    game.Quit();
    ExpectNoErrors("quit");
    game.Launch();
    ReachHub("second start");
    EXPECT_EQ(game.Core().AccountId(), account);
    EXPECT_THAT(CurrentLanguage(), testing::StartsWith("ru"));
    EXPECT_EQ(Quantity("RealMoney"), keptGold);
    EXPECT_EQ(Quantity(WelcomeFighter), keptCards);
    EXPECT_EQ(player.World().Player.TrainingSlots(), keptSlots);
    player.Shoot("hub-again");
    player.Go("TrainingButton");
    EXPECT_NE(game.TryFind("Slot2/FreeSlotBlock"), nullptr) << "the bought slot is still there";
    EXPECT_EQ(Player::TextsIn(player.CardOf(WelcomeFighter)), cardAfterSwitch)
        << "a card shows the same texts after a change of language as after a start in that language";
    player.Shoot("training-again");
    EXPECT_EQ(player.GoBack(), "");

    // The code counts once per account.
    player.OpenFromMenu("SettingsButton");
    game.Click("PromoCodeInput");
    game.Type(WelcomeCode);
    game.Click("SendPromoCodeButton");
    game.WaitUntil("the refusal", [&] { return game.TryFind("UiPopupCanvas/Window") != nullptr; });
    game.Settle();
    player.Shoot("promo-refused");
    EXPECT_EQ(Quantity("RealMoney"), keptGold);
    ExpectNoErrors("second start");
}

TEST_F(PlayTest, AMachineInRussianStartsInRussian) {
    player.Language = "ru";
    game.Launch({.Language = "ru", .HasConsented = false});
    game.WaitFor("UiConnectionIndicator/AskPermition");
    player.Shoot("consent");
    game.Click("AskPermition/Window/Buttons/AskPermitionButton");
    game.WaitUntil("the loading screen", [&] { return game.TryFind("UiLoadingCanvas") != nullptr; });
    player.ShootInPassing("loading");
    ReachHub("start in Russian");
    EXPECT_THAT(CurrentLanguage(), testing::StartsWith("ru"));

    player.Go("TrainingButton");
    game.Click("Slot2");
    game.Step(10);
    player.Shoot("training-unlock");
    game.Click("UiPopupCanvas/Buttons/CancelButton");
    game.Settle();
    game.Click(player.CardOf("Ivan"));  // in the squad, so it cannot train
    game.Step(10);
    player.Shoot("training-squad-notice");
    ExpectNoErrors("training in Russian");
}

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

TEST_F(PlayTest, ARaidIsStartedSpedUpAndCollectedOnTheRaidMapAfterTheDebugMenuOpensTheFirstDistrict) {
    game.StopServer();
    game.ServerOptions.Cheats = true;
    game.StartServer();
    game.Launch();
    ReachHub("start with cheats");

    // The debug menu gives the gang that the first district asks for before it may be raided.
    player.Go("UiTopPanelCanvas/Testers/CheatsButton");
    ASSERT_TRUE(IsAt<UiCheatsState>());
    game.Settle();
    player.Shoot("cheats-player");
    for (const char* tab : {"Missions", "Bots", "Playcards", "Weapons", "Cars", "Shop", "LogsLevel", "DynamicLinks"}) {
        game.Click(fmt::format("UiCheats/Panel/Tabs/{}", tab));
        game.Step(3);
        player.Shoot(fmt::format("cheats-{}", ToLower(tab)));
    }
    game.Click("UiCheats/Panel/Tabs/Items");
    game.Step(3);
    game.Click("UiCheats/Panel/Filter");
    game.Type("gang1");
    game.Step(3);
    player.Shoot("cheats-items");
    engine::Node* add = CheatButton(game, "Gang1", "+1");
    ASSERT_NE(add, nullptr) << "the row of the first district's gang";
    game.Click(*add);
    game.WaitUntilSynced();
    EXPECT_EQ(Quantity("Gang1"), 1) << "the local server takes cheats where it is told to";
    ExpectNoErrors("debug menu");
    player.CloseRewards();
    EXPECT_EQ(player.GoBack(), "");

    // The raid map: the first district is chosen, and offers a raid.
    player.OpenFromMenu("GlobalMapButton");
    ASSERT_TRUE(IsAt<UiGlobalMapState>());
    auto& map = game.Get<UiRaidMapCanvas>();
    EXPECT_EQ(map.SelectedLocationIndex(), 0);
    player.Shoot("raid-map");
    game.Click("UiRaidMapCanvas/Map/Road/Location2");
    game.Step(3);
    EXPECT_EQ(map.SelectedLocationIndex(), 1);
    EXPECT_EQ(map.RaidElement().CurrentMode(), MissionOnMapElement::Mode::Free) << "the second district is locked";
    player.Shoot("raid-map-locked");
    game.Click("UiRaidMapCanvas/Map/Road/Location1");
    game.Step(3);
    ASSERT_EQ(map.RaidElement().CurrentMode(), MissionOnMapElement::Mode::StartRaid);

    const std::int32_t drones = Quantity("DroneCharge");
    game.Click("RaidElement/StartRaidContainer/SelectStarRaidButton");
    game.WaitUntilSynced();
    game.Wait(1);
    EXPECT_EQ(Quantity("DroneCharge"), drones - 1);
    ASSERT_EQ(map.RaidElement().CurrentMode(), MissionOnMapElement::Mode::Raid);
    EXPECT_EQ(map.LocationElement(0).StatusText(), "Raid under way");
    player.Shoot("raid-running");

    // Sped up at the price that the popup shows, then collected.
    const auto price = map.RaidElement().BoostPrice();
    ASSERT_FALSE(price.empty());
    const std::int32_t gold = Quantity("RealMoney");
    const auto offerBoost = [&] {
        game.Click("RaidElement/RaidContainer/SelectRaidButton");
        game.Step(10);
    };
    offerBoost();
    player.ShootPopup("raid-boost", offerBoost);
    player.Accept();
    game.WaitUntilSynced();
    game.Wait(1);
    std::int32_t charged = 0;
    for (const auto& [item, amount] : price) charged += item == "RealMoney" ? amount : 0;
    EXPECT_EQ(Quantity("RealMoney"), gold - charged) << "the speed-up charges the price that it showed";
    player.Shoot("raid-finished");
    // What the district's raids may bring, as held before the collection; a failure below says what it brought.
    std::map<std::string, std::int32_t> loot;
    for (const auto& reward : game.Core().GameData().GetRaidRewards()) {
        if (reward.LocationMapRestriction->Id != "LocationMap1") continue;
        for (const auto& drop : reward.ItemDrop) loot[drop.Item->Id] = Quantity(drop.Item->Id);
    }
    game.Click("RaidElement/RaidContainer/SelectRaidButton");
    game.WaitUntilSynced();
    game.Wait(1);
    // What a raid brings is drawn when it is collected: goods show the reward window, a new fighter or car its own
    // screen, and cards of fighters owned already wait as experience for the next reward window.
    const bool window = game.TryFind("UiSkipCanvas/Next") != nullptr;
    const bool fighter = IsAt<UiPlaycardUnlockedState>();
    const bool car = IsAt<UiCarRewardState>();
    if (window) player.Shoot("raid-reward");
    player.CloseRewards();
    if (fighter) {
        player.Shoot("raid-new-fighter");
        EXPECT_EQ(player.GoBack(), "");
    }
    if (car) {
        game.Wait(2);
        game.Settle();
        player.Shoot("raid-new-car");
        game.Click("UiCarRewardCanvas/Close");
        game.Settle();
    }
    const auto& experience = game.Core().UiService.UiHelper<RewardHelper>().GetPlayCardsExpToShow();
    std::string brought;
    for (const auto& [item, before] : loot) {
        if (Quantity(item) != before) brought += fmt::format(" {} {}", Quantity(item) - before, item);
    }
    EXPECT_TRUE(window || fighter || car || !experience->empty())
        << "the raid's reward shows, or waits as experience; it brought" << brought << ", and "
        << game.Core().UiService.UiStateMachine->CurrentState()->Name() << " is open";
    ASSERT_TRUE(IsAt<UiGlobalMapState>()) << "the map again, past the raid's reward";
    EXPECT_EQ(map.RaidElement().CurrentMode(), MissionOnMapElement::Mode::StartRaid) << "collected, a raid may start";
    player.Shoot("raid-collected");
    ExpectNoErrors("raid");
}

TEST_F(PlayTest, AMissionIsBriefedAndTheFirstDistrictsAchievementClaimedOnceTheDebugMenuHasWonIt) {
    game.StopServer();
    game.ServerOptions.Cheats = true;
    game.StartServer();
    game.Launch();
    ReachHub("start with cheats");

    // The first mission on the hub's map opens its briefing; its start waits for the battle preparation.
    std::string seen;
    for (engine::Node* mission : game.Find("UiLocationMapCanvas/Missions").Children()) {
        auto* container = mission->FindChild("SingleContainer");
        if (!mission->IsActive() || !container || !container->IsActive()) continue;
        seen += Player::TextsIn(*mission);
        game.Click(*container->FindChild("SelectButton"));
        game.Settle();
        if (IsAt<UiSingleSelectState>()) break;
    }
    ASSERT_TRUE(IsAt<UiSingleSelectState>()) << "no mission on the map could be briefed: " << seen;
    ASSERT_TRUE(IsAt<UiSingleSelectState>());
    const auto& briefing = game.Get<UiSingleSelectCanvas>();
    ASSERT_NE(briefing.Mission(), nullptr);
    EXPECT_FALSE(briefing.RewardCaptions().empty());
    player.Shoot("mission-briefing");
    ExpectNoErrors("mission briefing");
    EXPECT_EQ(player.GoBack(), "");
    ASSERT_TRUE(IsAt<UiMainState>());

    // The debug menu wins the first district's missions, which earns its achievement.
    player.Go("UiTopPanelCanvas/Testers/CheatsButton");
    ASSERT_TRUE(IsAt<UiCheatsState>());
    ASSERT_TRUE(PressCheat(game, "Missions", "", "chapter", "01_3")) << "the first district's last mission";
    game.Step(3);
    player.Shoot("cheats-missions-done");
    ExpectNoErrors("missions completed");
    EXPECT_EQ(player.GoBack(), "");

    // The achievement waits at the head of the chain, and its claim pays its reward.
    player.OpenFromMenu("OpenAchievementsButton");
    ASSERT_TRUE(IsAt<UiAchievementsState>());
    game.Step(10);
    auto& achievements = game.Get<UiAchievementsCanvas>();
    ASSERT_FALSE(achievements.CurrentData().empty());
    EXPECT_EQ(achievements.CurrentData().front().AchievementStatus, AchievementStatus::NeedToBeCompleted);
    ASSERT_TRUE(achievements.IsClaimShown());
    player.Shoot("achievements-claim");
    const std::int32_t gold = Quantity("RealMoney");
    const std::int32_t drones = Quantity("DroneCharge");
    game.Click("UiAchievementsCanvas/Claim/Collect");
    game.WaitUntilSynced();
    game.Step(3);
    EXPECT_GE(Quantity("RealMoney"), gold + 10);
    EXPECT_GE(Quantity("DroneCharge"), drones + 2);
    EXPECT_FALSE(achievements.IsClaimShown());
    // The claimed reward shows in the reward window, which leads back to the achievements.
    ASSERT_NE(game.TryFind("UiSkipCanvas/Next"), nullptr) << "the claim shows its reward";
    player.Shoot("achievements-reward");
    player.CloseRewards();
    // The missions won meanwhile may have brought a new fighter, whose screen follows the reward.
    if (IsAt<UiPlaycardUnlockedState>()) {
        player.Shoot("achievements-new-fighter");
        EXPECT_EQ(player.GoBack(), "");
    }
    ASSERT_TRUE(IsAt<UiAchievementsState>()) << game.Core().UiService.UiStateMachine->CurrentState()->Name();
    EXPECT_EQ(player.GoBack(), "");
    player.OpenFromMenu("OpenAchievementsButton");
    game.Step(10);
    EXPECT_EQ(achievements.CurrentData().front().AchievementStatus, AchievementStatus::Completed);
    player.Shoot("achievements-claimed");
    ExpectNoErrors("achievement claimed");

    // The won district opened its special offer, which the hub shows with its picture from the content server.
    EXPECT_EQ(player.GoBack(), "");
    ASSERT_TRUE(IsAt<UiMainState>());
    game.Step(30);
    EXPECT_NE(game.TryFind("PromoButton/PromoImage"), nullptr) << "the offer's picture is on the hub's button";
    player.Shoot("hub-special-offer");
    ExpectNoErrors("special offer shown");

    // Its button opens the offer in the bank, and the offer is bought for the gold on its button.
    player.Go("PromoButton");
    ASSERT_TRUE(IsAt<UiBankState>());
    game.Step(10);
    player.Shoot("bank-special-offer");
    ASSERT_NE(game.TryFind("Shelf/Offers/Buttons/BuyForItems"), nullptr) << "the district's offer is sold for gold";
    const std::string price = Player::TextsIn(game.Find("Shelf/Offers/Buttons/BuyForItems"));
    const std::int32_t goldBefore = Quantity("RealMoney");
    const std::int32_t charges = Quantity("DroneCharge");
    const auto confirmOffer = [&] {
        game.Click("Shelf/Offers/Buttons/BuyForItems");
        game.Step(10);
    };
    confirmOffer();
    player.ShootPopup("bank-special-offer-confirm", confirmOffer);
    player.Accept();
    game.WaitUntilSynced();
    EXPECT_EQ(price, std::to_string(goldBefore - Quantity("RealMoney")) + "\n")
        << "the offer charges what its button shows";
    EXPECT_GT(Quantity("DroneCharge"), charges);
    player.Shoot("bank-special-offer-bought");
    player.CloseRewards();
    ExpectNoErrors("special offer bought");

    // The day's finished quests offer their rewards; the first is claimed on its row.
    while (!IsAt<UiMainState>() && !player.GoBack().empty()) {
    }
    ASSERT_TRUE(IsAt<UiMainState>()) << game.Core().UiService.UiStateMachine->CurrentState()->Name();
    player.Go("UiMainCanvas/QuestsButton");
    ASSERT_TRUE(IsAt<UiDailyQuestState>());
    game.Step(10);
    player.Shoot("daily-quests");
    ASSERT_NE(game.TryFind("UiDailyQuestsCanvas/Claim"), nullptr) << "a finished quest offers its reward";
    const std::int32_t paid = Quantity("Money") + Quantity("RealMoney");
    game.Click("UiDailyQuestsCanvas/Claim");
    game.WaitUntilSynced();
    game.Step(10);
    EXPECT_GT(Quantity("Money") + Quantity("RealMoney"), paid) << "the claim pays the quest's reward";
    player.Shoot("daily-quest-claimed");
    player.CloseRewards();
    ExpectNoErrors("daily quest claimed");
}

// Each special offer of the game data has its pictures on the content server in every language, for its own window and
// for the hub's button; a picture that is not there is missing there, not a fault of the server.
TEST_F(PlayTest, TheContentServerHoldsThePicturesOfEverySpecialOffer) {
    game.Launch();
    ReachHub("start");
    const HttpClient http;
    const auto fetch = [&](const std::string& path) {
        auto download = http.DownloadAsStream(game.Server().ContentAddress() + "promo/" + path);
        game.WaitUntil(path, [&] { return download.IsCompleted(); });
        return download;
    };
    int offers = 0;
    for (const SpecialOffer& offer : game.Core().GameData().GetSpecialOffers()) {
        ++offers;
        for (const std::string language : {"en", "ru"}) {
            for (const auto& [kind, width] : {std::pair{"", 800}, std::pair{"mini.", 300}}) {
                const std::string path = ToLower(offer.Id) + "/" + kind + language + ".png";
                const auto download = fetch(path);
                ASSERT_FALSE(download.HasErrors()) << path << ": " << DescribeFailure(download.UnwrappedError());
                const auto& body = download.GetResult().Body;
                const auto picture = engine::Picture::Decode(std::string(body.begin(), body.end()), path);
                EXPECT_GE(picture->Width, width) << path;
                EXPECT_GT(picture->Width, picture->Height) << path;
            }
        }
    }
    EXPECT_GE(offers, 6);
    const auto missing = fetch("nooffer/en.png");
    ASSERT_TRUE(missing.HasErrors());
    EXPECT_THAT(DescribeFailure(missing.UnwrappedError()), testing::HasSubstr("404"));
    ExpectNoErrors("pictures");
}

TEST_F(PlayTest, AGangPastTheTutorialSeesItsLeagueRatingAndTheRunningTournament) {
    game.StopServer();
    game.ServerOptions.Cheats = true;
    game.StartServer();
    game.Launch();
    ReachHub("start with cheats");

    // The debug menu hires every fighter, which takes the gang past the level that seasons ask for.
    player.Go("UiTopPanelCanvas/Testers/CheatsButton");
    game.Settle();
    ASSERT_TRUE(PressCheat(game, "Playcards", "", "Current Gang Level", "Add All"));
    player.CloseRewards();
    EXPECT_EQ(player.GoBack(), "");
    game.Settle();
    player.CloseRewards();
    ASSERT_GT(player.World().Player.GangLevel(), 5) << "past the tutorial";
    // Past the tutorial the starter offer opens; the local store sells it at the price on its button, and the server
    // grants its goods.
    game.WaitFor("UiSpecialOffersOneTimeShowCanvas/Window/BuySpecialOfferForReal/Store/Price");
    game.Settle();
    const auto* starter = game.Core().GameData().GetSpecialOffers().Find(
        [](const SpecialOffer& offer) { return offer.Id == "StarterOffer"; });
    ASSERT_TRUE(starter && starter->InAppPurchase);
    const std::string shown =
        player.TextAt("UiSpecialOffersOneTimeShowCanvas/Window/BuySpecialOfferForReal/Store/Price");
    EXPECT_EQ(shown, Purchases::Instance().GetPrice(*starter->InAppPurchase));
    EXPECT_EQ(shown, fmt::format("{} USD", starter->InAppPurchase->ApproximateCost)) << "the local store's price";
    player.Shoot("starter-offer");
    const std::int32_t gold = Quantity("RealMoney");
    const std::int32_t money = Quantity("Money");
    game.Click("UiSpecialOffersOneTimeShowCanvas/Window/BuySpecialOfferForReal");
    game.WaitUntil("the starter pack", [&] { return Quantity("RealMoney") >= gold + 250; }, 30);
    game.Settle();
    EXPECT_EQ(Quantity("RealMoney"), gold + 250);
    EXPECT_EQ(Quantity("Money"), money + 2500);
    EXPECT_EQ(Quantity("IvanCaptainSkin"), 1);
    EXPECT_FALSE(player.World().Shop.GetShop().ActiveSpecialOffers.Contains("StarterOffer")) << "sold once";
    player.Shoot("starter-offer-bought");
    player.CloseRewards();
    // The pack's outfit is news for its fighter, which the road leaves for later.
    game.WaitFor("UiPopupCanvas/Buttons/CancelButton");
    player.Shoot("starter-offer-new-outfit");
    game.Click("UiPopupCanvas/Buttons/CancelButton");
    game.Settle();
    player.CloseWelcomeWindows();
    ExpectNoErrors("hiring and the starter offer");

    // The league screen, with the rating that the local server keeps for the player's league.
    player.Go("LeaguesButton");
    ASSERT_TRUE(IsAt<UiRatingsState>());
    game.Wait(1);
    game.Settle();
    player.Shoot("ratings");
    // Without a league of its own the player sees the top league, and steps down through the other prizes.
    game.Click("UiRatingsCanvas/Rewards/LeftArrow");
    game.Step(3);
    player.Shoot("ratings-lower-league-prize");
    ExpectNoErrors("ratings");
    EXPECT_EQ(player.GoBack(), "");

    // The tournament of the season, from the menu.
    player.OpenFromMenu("TournamentsButton");
    ASSERT_TRUE(IsAt<UiTournamentState>());
    game.Wait(1);
    game.Settle();
    player.Shoot("tournaments");
    ExpectNoErrors("tournaments");
}

TEST_F(PlayTest, ALeagueChangesAfterEnoughScoreAndATournamentRunsThroughItsRoundsToItsPrizeAndThePass) {
    game.StopServer();
    game.ServerOptions.Cheats = true;
    game.StartServer();
    game.Launch();
    ReachHub("start with cheats");

    // Past the tutorial by hiring every fighter, by the debug menu.
    player.Go("UiTopPanelCanvas/Testers/CheatsButton");
    game.Settle();
    ASSERT_TRUE(PressCheat(game, "Playcards", "", "Current Gang Level", "Add All"));
    player.CloseRewards();
    ExpectNoErrors("hiring");

    // Score from the debug menu: the server moves the player into the league that it reaches, and the city
    // celebrates the change, first the first league and then a promotion.
    // A league holds its top score, so the second change needs a little more.
    std::set<std::string> ratingTitles;
    for (const auto& [league, buttons] : {std::pair{"Bronze2", std::vector<const char*>{"+100"}},
                                          std::pair{"Bronze3", std::vector<const char*>{"+100", "+10"}}}) {
        if (!IsAt<UiCheatsState>()) player.Go("UiTopPanelCanvas/Testers/CheatsButton");
        game.Settle();
        game.Click("UiCheats/Panel/Tabs/Player");
        game.Step(3);
        for (const char* title : buttons) {
            engine::Node* add = CheatButton(game, "Authority", title);
            ASSERT_NE(add, nullptr) << "the score row";
            game.Click(*add);
            game.WaitUntilSynced();
            game.Step(3);
        }
        game.Wait(1);
        game.Settle();
        // The hub hears of the change, and the league screen follows the menu's way back, unless the news was in
        // time to come over the menu itself.
        if (IsAt<UiCheatsState>() && game.TryFind("UiTopPanelCanvas/BackButton")) EXPECT_EQ(player.GoBack(), "");
        game.WaitUntil(league, [&] { return IsAt<UiLeagueChangedState>(); }, 30);
        game.Settle();
        game.Wait(4);
        EXPECT_EQ(player.World().Player.League(), Text(league));
        player.Shoot(fmt::format("league-change-{}", ToLower(league)));
        game.Click("UiLeagueChangedCanvas/FullScreenClose");
        game.Settle();
        ASSERT_TRUE(IsAt<UiMainState>()) << "the change closes to the city";
        player.CloseRewards();
        player.CloseWelcomeWindows();
        ExpectNoErrors(league);

        // The league screen now rates the new league, with the player among its rows.
        player.Go("LeaguesButton");
        ASSERT_TRUE(IsAt<UiRatingsState>());
        const std::string name = player.TextAt("UiRatingsCanvas/Player/Name");
        game.WaitUntil(
            "the league's rating",
            [&] { return Player::TextsIn(game.Find("UiRatingsCanvas/Rating/List")).find(name) != std::string::npos; },
            30);
        game.Settle();
        ratingTitles.insert(player.TextAt("UiRatingsCanvas/Rating/Title"));
        player.Shoot(fmt::format("ratings-{}", ToLower(league)));
        EXPECT_EQ(player.GoBack(), "");
        game.Settle();
        player.CloseWelcomeWindows();
        ExpectNoErrors(fmt::format("{} rating", league));
    }
    EXPECT_EQ(ratingTitles.size(), 2u) << "the ratings of two leagues";
    EXPECT_EQ(Quantity("Score"), 210);

    // The tournament's round runs, and the player's group has the player in it.
    player.OpenFromMenu("TournamentsButton");
    ASSERT_TRUE(IsAt<UiTournamentState>());
    game.Wait(1);
    game.Settle();
    EXPECT_NE(game.TryFind("UiTournamentsCanvas/Rating/List"), nullptr) << "in a group";
    player.Shoot("tournament-round");

    // The guaranteed case waits for its points; the debug menu gives them, and the case is taken.
    player.Go("UiTournamentsCanvas/Round/Case");
    ASSERT_TRUE(IsAt<UiTournamentGuaranteedRewardState>());
    auto& guaranteed = game.Get<UiGuaranteedRewardCanvas>();
    EXPECT_FALSE(guaranteed.CanTakeCase());
    player.Shoot("tournament-case");
    EXPECT_EQ(player.GoBack(), "");
    EXPECT_EQ(player.GoBack(), "");
    player.Go("UiTopPanelCanvas/Testers/CheatsButton");
    game.Settle();
    ASSERT_TRUE(PressCheat(game, "Items", "TournamentPoint", "TournamentPoint", "+100"));
    game.Step(3);
    EXPECT_EQ(Quantity("TournamentPoint"), 100);
    EXPECT_EQ(player.GoBack(), "");
    player.OpenFromMenu("TournamentsButton");
    game.Settle();
    player.Go("UiTournamentsCanvas/Round/Case");
    ASSERT_TRUE(guaranteed.CanTakeCase());
    EXPECT_EQ(guaranteed.PointsText(), "100/50");
    player.Shoot("tournament-case-ready");
    const auto cars = static_cast<std::int32_t>(player.World().Items.ListCars().Count());
    game.Click("UiGuaranteedRewardCanvas/Points/Take");
    game.WaitUntilSynced();
    game.Wait(1);
    EXPECT_EQ(Quantity("TournamentPoint"), 50) << "the case costs what the screen asks";
    // The case always holds a car: its screen follows the reward window's entries.
    ASSERT_TRUE(game.TryFind("UiSkipCanvas/Next")) << "the case's reward shows";
    player.Shoot("tournament-case-opened");
    int carScreens = 0;
    for (int step = 0; step < 20 && !IsAt<UiTournamentGuaranteedRewardState>(); ++step) {
        if (game.TryFind("UiPopupCanvas/Window")) {
            // The case may also hold an outfit, whose notice comes up over whichever screen shows.
            game.Click("UiPopupCanvas/Buttons/CancelButton");
        } else if (IsAt<UiCarRewardState>()) {
            game.Wait(2);
            game.Settle();
            if (carScreens++ == 0) player.Shoot("tournament-case-new-car");
            game.Click("UiCarRewardCanvas/Close");
        } else if (IsAt<UiPlaycardUnlockedState>()) {
            EXPECT_EQ(player.GoBack(), "");
        } else if (game.TryFind("UiSkipCanvas/Next")) {
            game.Click("UiSkipCanvas/Next");
        }
        game.Settle();
    }
    EXPECT_EQ(static_cast<std::int32_t>(player.World().Items.ListCars().Count()), cars + 1) << "a new car";
    EXPECT_EQ(carScreens, 1) << "the new car's screen";
    ExpectNoErrors("guaranteed case");
    std::string over;
    for (int step = 0; step < 4 && !IsAt<UiMainState>() && over.empty(); ++step) over = player.GoBack();
    ASSERT_TRUE(IsAt<UiMainState>()) << game.Core().UiService.UiStateMachine->CurrentState()->Name() << " " << over;
    ExpectNoErrors("tournament round");

    // A week later the round's results are being counted.
    game.Skip(DateTime::Utc(2026, 1, 21, 23, 30) - Clock::UtcNow());
    game.WaitUntil("the city again", [&] { return game.IsConnected() && IsAt<UiMainState>(); }, 120);
    game.Settle();
    player.CloseRewards();
    player.CloseWelcomeWindows();
    player.OpenFromMenu("TournamentsButton");
    game.Wait(1);
    game.Settle();
    EXPECT_EQ(player.TextAt("UiTournamentsCanvas/Rating/Message/Text"),
              game.Core().GameData().LocalizationStrings().TournamentInHaltingState());
    player.Shoot("tournament-halt");
    EXPECT_EQ(player.GoBack(), "");
    ExpectNoErrors("halt");

    // On the tournament's last day its prizes are given: the player, first of a group of one, takes theirs.
    game.Skip(DateTime::Utc(2026, 3, 31, 6) - Clock::UtcNow());
    game.WaitUntil("the city again", [&] { return game.IsConnected() && IsAt<UiMainState>(); }, 120);
    game.Settle();
    player.CloseRewards();
    player.CloseWelcomeWindows();
    if (IsAt<UiLeagueChangedState>()) {
        game.Click("UiLeagueChangedCanvas/FullScreenClose");
        game.Settle();
    }
    player.OpenFromMenu("TournamentsButton");
    game.Wait(1);
    game.Settle();
    ASSERT_NE(game.TryFind("UiTournamentsCanvas/Round/Closed/Collect"), nullptr) << "the prize waits";
    player.Shoot("tournament-prize-waits");
    player.Go("UiTournamentsCanvas/Round/Closed/Collect");
    ASSERT_TRUE(IsAt<UiTournamentRewardState>());
    auto& prize = game.Get<UiTournamentRewardInfoCanvas>();
    EXPECT_EQ(prize.Rank(), 1);
    EXPECT_EQ(prize.RewardValue(), "600");
    EXPECT_EQ(prize.RewardBonusValue(), "1200");
    player.Shoot("tournament-prize");

    // The pass, at the price that its button shows.
    player.Go("UiTournamentRewardInfoCanvas/Prize/Bonus/Pass");
    ASSERT_TRUE(IsAt<UiTournamentAccountBuyState>());
    auto& pass = game.Get<UiTournamentAccountBuyCanvas>();
    const ItemsWithQuantity price = pass.BuyButton().Price();
    ASSERT_EQ(price.size(), 1u);
    const std::int32_t gold = Quantity("RealMoney");
    ASSERT_GE(gold, price.At("RealMoney"));
    player.Shoot("tournament-pass");
    game.Click("UiTournamentAccountBuyCanvas/Offer/Buy");
    game.WaitUntilSynced();
    game.Wait(1);
    EXPECT_EQ(Quantity("RealMoney"), gold - price.At("RealMoney")) << "the pass costs what it showed";
    EXPECT_TRUE(player.World().Player.HasTournamentAccount()) << "bought, the pass is active";
    player.CloseRewards();
    ASSERT_TRUE(IsAt<UiTournamentAccountBuyState>());
    EXPECT_EQ(player.GoBack(), "");
    game.Settle();

    // With the pass the prize doubles, and taking it pays that.
    ASSERT_TRUE(IsAt<UiTournamentRewardState>());
    EXPECT_EQ(prize.RewardValue(), "1200");
    EXPECT_FALSE(prize.IsPassButtonShown());
    player.Shoot("tournament-prize-with-pass");
    const std::int32_t chips = Quantity("TournamentMoney");
    player.Go("UiTournamentRewardInfoCanvas/Prize/Take");
    game.WaitUntilSynced();
    game.Wait(1);
    EXPECT_GT(Quantity("TournamentMoney"), chips) << "the prize is paid";
    player.CloseRewards();
    ASSERT_TRUE(IsAt<UiTournamentState>());
    EXPECT_EQ(game.TryFind("UiTournamentsCanvas/Round/Closed/Collect"), nullptr) << "taken once";
    player.Shoot("tournament-prize-taken");
    ExpectNoErrors("tournament prize and pass");
}

TEST_F(PlayTest, TheBankSellsForGoldAndInTheStoreAtThePricesItShows) {
    game.Launch();
    ReachHub("start");
    player.Go("BankButton");
    ASSERT_TRUE(IsAt<UiBankState>());
    for (const char* tab : {"Gold", "Bucks", "Vip", "Offers", "Drones"}) {
        player.Go(std::string("UiBankScreenCanvas/Tabs/") + tab);
        player.Shoot(std::string("bank-") + tab);
    }
    ExpectNoErrors("tabs");

    // A drone charge for gold, at the price on its card, once the player agrees to spend it.
    const std::string shown = Player::TextsIn(*BankCard("DroneCharge1").FindChild("Price"));
    game.Click(BankCard("DroneCharge1"));
    game.Settle();
    ASSERT_TRUE(IsAt<UiBankItemInfoState>());
    player.Shoot("bank-info");
    const std::int32_t gold = Quantity("RealMoney");
    const std::int32_t charges = Quantity("DroneCharge");
    const auto confirmGold = [&] {
        game.Click("Buy/ShopLotBuyButton");
        game.Step(10);
    };
    confirmGold();
    player.ShootPopup("bank-gold-confirm", confirmGold);
    player.Accept();
    game.WaitUntilSynced();
    EXPECT_EQ(shown, "10\n");
    EXPECT_EQ(Quantity("RealMoney"), gold - 10);
    EXPECT_EQ(Quantity("DroneCharge"), charges + 1);
    ExpectNoErrors("bought for gold");
    player.CloseRewards();
    EXPECT_EQ(player.GoBack(), "");
    ASSERT_TRUE(IsAt<UiBankState>());

    // A pack of gold in the local store, which has the server grant it.
    player.Go("UiBankScreenCanvas/Tabs/Gold");
    const std::string price = Player::TextsIn(*BankCard("GoldPinch").FindChild("Price"));
    EXPECT_NE(price, " \n") << "the store names its price";
    game.Click(BankCard("GoldPinch"));
    game.Settle();
    player.Shoot("bank-info-store");
    const std::int32_t before = Quantity("RealMoney");
    game.Click("Buy/InAppBuyButton");
    game.WaitUntil("the store's gold", [&] { return Quantity("RealMoney") >= before + 80; });
    game.Settle();
    EXPECT_EQ(Quantity("RealMoney"), before + 80);
    EXPECT_EQ(game.TryFind("UiPopupCanvas/Window"), nullptr) << "a purchase that went through shows no notice";
    ExpectNoErrors("bought in the store");
}

TEST_F(PlayTest, TheCasinoSpinsForFreeAndForGoldAndACaseBoughtInTheTournamentsShopOpensWithItsRewards) {
    game.Launch();
    ReachHub("start");
    // The reward window, and the experience screen after it for fighters' cards, go back to where the prize came.
    const auto leaveRewards = [&] {
        player.CloseRewards();
        game.Settle();
        EXPECT_FALSE(IsAt<UiRewardState>() || IsAt<UiPlaycardExpState>()) << "the reward screens lead back";
    };

    // The casino's free spin: the arrow turns to a sector of the prize, and the reward screens follow.
    player.Go("CasinoButton");
    ASSERT_TRUE(IsAt<UiCasinoWheelState>());
    player.Shoot("casino");
    auto& wheel = game.Get<UiCasinoWheel>();
    game.Click("Panel/Spin/FreeButton");
    game.Step(5);
    // A sector whose goods this gang cannot get yet pays nothing, and then the arrow has nowhere to go.
    if (wheel.IsPlaying()) {
        game.Wait(3);
        player.Shoot("casino-spinning");
    }
    game.WaitUntil("the arrow's stop", [&] { return !wheel.IsPlaying(); }, 20);
    game.Settle();
    player.Shoot("casino-free-prize");
    leaveRewards();
    ExpectNoErrors("free spin");

    // A paid spin on a gold bet takes the price on its button.
    if (!IsAt<UiCasinoWheelState>()) player.Go("CasinoButton");
    ASSERT_TRUE(IsAt<UiCasinoWheelState>());
    player.Go("Panel/Bets/Tab1");
    player.Shoot("casino-gold-bet");
    const std::string price = Player::TextsIn(game.Find("Panel/Spin/BuyButton/Prices"));
    const std::int32_t gold = Quantity("RealMoney");
    game.Click("Panel/Spin/BuyButton");
    game.WaitUntilSynced();
    game.WaitUntil("the arrow's stop", [&] { return !wheel.IsPlaying(); }, 20);
    EXPECT_EQ(price, "20\n");
    EXPECT_LE(Quantity("RealMoney"), gold - 20 + 50) << "paid 20, and won at most 50";
    game.Settle();
    player.Shoot("casino-gold-prize");
    leaveRewards();
    ExpectNoErrors("paid spin");
    if (IsAt<UiCasinoWheelState>()) EXPECT_EQ(player.GoBack(), "");
    ASSERT_TRUE(IsAt<UiMainState>());

    // The tournament's shop sells a case for its points; its info screen lists what it may hold, and buying it opens
    // it: the reward window, then each new fighter.
    game.Give({{"TournamentMoney", 300}});
    game.WaitFor("UiSkipCanvas/Next");  // the points are shown as a reward
    game.Settle();
    leaveRewards();
    ASSERT_TRUE(IsAt<UiMainState>()) << game.Core().UiService.UiStateMachine->CurrentState()->Name();
    player.OpenFromMenu("TournamentsButton");
    ASSERT_TRUE(IsAt<UiTournamentState>());
    player.Go("UiTournamentsCanvas/Shop/Lots/Lot2");
    ASSERT_TRUE(IsAt<UiBankItemInfoState>());
    player.Shoot("case-info");
    const std::int32_t points = Quantity("TournamentMoney");
    const std::int32_t fighters = static_cast<std::int32_t>(player.World().Items.ListPlaycards().Count());
    game.Click("Buy/ShopLotBuyButton");
    game.WaitUntilSynced();
    game.Settle();
    EXPECT_EQ(Quantity("TournamentMoney"), points - 160);
    ASSERT_TRUE(IsAt<UiRewardState>()) << "the case's content is listed first";
    player.Shoot("case-opened");
    int screens = 0;
    for (int step = 0; step < 12 && !IsAt<UiBankItemInfoState>(); ++step) {
        if (IsAt<UiPlaycardUnlockedState>()) {
            // A new fighter's screen has no next button: it is left as any screen is.
            player.Shoot(fmt::format("case-new-fighter-{}", ++screens));
            EXPECT_EQ(player.GoBack(), "");
        } else if (game.TryFind("UiSkipCanvas/Next")) {
            game.Click("UiSkipCanvas/Next");
        }
        game.Settle();
    }
    EXPECT_TRUE(IsAt<UiBankItemInfoState>()) << "the chain ends where the case was bought, not at "
                                             << game.Core().UiService.UiStateMachine->CurrentState()->Name();
    const auto gained = static_cast<std::int32_t>(player.World().Items.ListPlaycards().Count()) - fighters;
    EXPECT_EQ(screens, gained) << "a screen for each new fighter";
    ExpectNoErrors("case opened");
}

TEST_F(PlayTest, ASeasonThatEndsShowsTheLeaguesRewardWindowWhoseCaseGoesToTheRewardScreens) {
    // Hired fighters take the gang past the level that seasons ask for, and the next start enters the season.
    LaunchWithCheatsAndHireEveryone();
    // The window of a battle's reward, which the debug menu opens for a won match, steps through its entries.
    ASSERT_TRUE(IsAt<UiCheatsState>());
    ASSERT_TRUE(PressCheat(game, "Missions", "battle reward", "Battle reward window", "match"));
    game.Settle();
    player.Shoot("battle-reward-window");
    for (int entry = 0; entry < 10 && game.TryFind("UiCommonReward/Next"); ++entry) {
        game.Click("UiCommonReward/Next");
        game.Step(3);
    }
    EXPECT_EQ(game.TryFind("UiCommonReward/Next"), nullptr) << "closed after its last entry";
    ExpectNoErrors("battle reward window");
    EXPECT_EQ(player.GoBack(), "");
    game.Settle();
    player.CloseRewards();

    // Past the tutorial, once the free spin is spent, a video pays for the next: the connection is made anew after
    // it, and the spin goes out on the new one.
    player.CloseWelcomeWindows();
    player.Go("CasinoButton");
    ASSERT_TRUE(IsAt<UiCasinoWheelState>());
    auto& wheel = game.Get<UiCasinoWheel>();
    game.Click("Panel/Spin/FreeButton");
    game.Step(5);
    game.WaitUntil("the free spin's stop", [&] { return !wheel.IsPlaying(); }, 30);
    game.Settle();
    player.CloseRewards();
    game.Settle();
    if (!IsAt<UiCasinoWheelState>()) player.Go("CasinoButton");
    game.Wait(1);
    player.Shoot("casino-video-offer");
    const std::int32_t videoRolls = player.World().Player.GetRouletteAdvertisementRolls();
    game.Click("Panel/Spin/Extras/AdButton");
    game.WaitUntil(
        "the video's spin",
        [&] { return player.World().Player.GetRouletteAdvertisementRolls() == videoRolls - 1 && !wheel.IsPlaying(); },
        90);
    game.Step(3);  // the roll reaches the screen a frame after the command
    game.WaitUntil("the arrow's stop", [&] { return !wheel.IsPlaying(); }, 30);
    game.Settle();
    player.Shoot("casino-video-prize");
    player.CloseRewards();
    ExpectNoErrors("video spin");
    game.Quit();
    game.Launch();
    game.WaitUntil("the hub", [&] { return game.IsConnected() && !IsAt<UiInitializingState>(); }, 120);
    game.Settle();
    ASSERT_FALSE(OrEmpty(player.World().Player.League()).empty()) << "in a league of the season";
    ExpectNoErrors("in the season");

    // The season ends while the game is closed; the next start shows the league's reward.
    game.Quit();
    game.Skip(TimeSpan::FromDays(80));
    game.Launch();
    game.WaitUntil("the league's reward", [&] { return game.IsConnected() && IsAt<UiLeagueRewardState>(); }, 120);
    game.Settle();
    player.Shoot("league-reward");
    ExpectNoErrors("season over");
    player.Go("Window/Collect");
    EXPECT_FALSE(IsAt<UiLeagueRewardState>());
    player.Shoot("league-reward-screens");
    player.CloseRewards();
    game.Settle();
    ExpectNoErrors("league reward taken");
}

TEST_F(PlayTest, TheGangIsBrowsedAndAFighterFittedWithACapAndUpgraded) {
    game.StopServer();
    game.ServerOptions.Cheats = true;
    game.StartServer();
    game.Launch();
    ReachHub("start with cheats");

    // The debug menu gives a cap, the first fighter's headgear, and the outfit in which he joins a second gang.
    player.Go("UiTopPanelCanvas/Testers/CheatsButton");
    game.Settle();
    ASSERT_TRUE(PressCheat(game, "Items", "cap", "MarksmanCap", "+1")) << "the row of the cap";
    ASSERT_EQ(Quantity("MarksmanCap"), 1);
    engine::Node* outfit = CheatButton(game, "IvanCaptainSkin", "+1");
    ASSERT_NE(outfit, nullptr) << "the row of the outfit";
    game.Click(*outfit);
    game.WaitUntilSynced();
    ASSERT_EQ(Quantity("IvanCaptainSkin"), 1);
    player.CloseRewards();
    EXPECT_EQ(player.GoBack(), "");
    ExpectNoErrors("debug menu");

    // The gang, by level and by gang, and a fighter's panel.
    player.Go("ArmoryButton");
    ASSERT_TRUE(IsAt<UiGangState>());
    player.Shoot("gang");
    player.Go("UiGangListCanvas/Panel/Header/Sorting/LevelToggle");
    player.Shoot("gang-by-level");
    player.Go("UiGangListCanvas/Panel/Header/Sorting/GangToggle");
    game.Click(player.ScrollToCard("Ivan"));
    game.Settle();
    player.Shoot("gang-fighter");
    ExpectNoErrors("gang list");

    // The fighter's management, with its equipment slots.
    player.Go("UiGangPlaycardInfoCanvas/Band/Actions/UpgradeButton");
    ASSERT_TRUE(IsAt<UiPlaycardManagementState>());
    player.Shoot("playcard-management");

    // The cap's slot lists the cap; its fitting is offered at a price, started, and sped up.
    player.Go("UiPlaycardParametersInfoCanvas/Info/Equipment/Slots/Slot1");
    ASSERT_TRUE(IsAt<UiItemEquipmentSelectState>());
    player.Shoot("item-select");
    const auto offerFitting = [&] {
        game.Click("UiItemSelectCanvas/Info/Actions/SelectButton");
        game.Step(10);
    };
    offerFitting();
    player.ShootPopup("item-select-fitting-offer", offerFitting);
    player.Accept();
    game.WaitUntilSynced();
    game.Wait(1);
    game.Settle();
    EXPECT_TRUE(IsAt<UiPlaycardManagementState>()) << "back from the choice once the fitting runs";
    EXPECT_EQ(player.World().Processes.List().Count(), 1);
    player.Shoot("playcard-fitting");
    ExpectNoErrors("fitting");
    const std::int32_t gold = Quantity("RealMoney");
    const auto offerSpeedUp = [&] {
        game.Click("UiPlaycardParametersInfoCanvas/Info/Equipment/Slots/Slot1");
        game.Step(10);
    };
    offerSpeedUp();
    player.ShootPopup("playcard-fitting-speed-up", offerSpeedUp);
    player.Accept();
    game.WaitUntilSynced();
    game.Wait(1);
    game.Settle();
    EXPECT_LT(Quantity("RealMoney"), gold) << "the speed-up is paid";
    player.Shoot("playcard-fitted");
    ExpectNoErrors("speed-up");

    // The upgrade, confirmed, is celebrated, and its screen goes back.
    // The fitting took the money that the button asks, so the button first offers to change gold for it.
    const auto offerUpgrade = [&] {
        game.Click("UiPlaycardParametersInfoCanvas/Info/Level/PlaycardLevelUpButton");
        game.Step(10);
    };
    offerUpgrade();
    if (Quantity("Money") < 100) {
        player.ShootPopup("playcard-upgrade-exchange", offerUpgrade);
        player.Accept();
        game.WaitUntilSynced();
        game.Step(10);
    }
    player.ShootPopup("playcard-upgrade-offer", offerUpgrade);
    player.Accept();
    game.WaitUntil("the level-up", [&] { return IsAt<UiPlaycardLevelUpState>(); });
    game.Settle();
    player.Shoot("playcard-level-up");
    game.Wait(14);
    player.Shoot("playcard-level-up-end");
    player.Go("UiPlaycardLevelUp/Continue");
    EXPECT_TRUE(IsAt<UiPlaycardManagementState>());
    ExpectNoErrors("level-up");

    // The gang's popup, the fighter's pictures full screen, what the next level and the weapon bring, and back.
    const auto showGang = [&] { player.Go("UiPlaycardParametersInfoCanvas/Picture/TribeInfoButton"); };
    showGang();
    ASSERT_NE(game.TryFind("UiPopupCanvas/Window"), nullptr) << "the gang's popup";
    player.ShootPopup("playcard-gang-popup", showGang);
    player.Go("UiPopupCanvas/Window/BackButton");
    EXPECT_EQ(game.TryFind("UiPopupCanvas/Window"), nullptr);
    EXPECT_EQ(game.TryFind("UiPlaycardParametersInfoCanvas/Picture/SecondTribeInfoButton"), nullptr)
        << "a fighter in his own gang's outfit belongs to one gang";

    // In the outfit of another gang he belongs to two: the second one's popup says that it is still locked.
    player.Go("UiPlaycardParametersInfoCanvas/Picture/SkinButton");
    ASSERT_TRUE(IsAt<UiPlaycardSkinSelectState>());
    auto& skins = game.Get<UiItemSelectCanvas>();
    ItemListElement* captain = nullptr;
    for (ItemListElement* card : skins.ItemListElements()) {
        const auto& data = card->GetItemData();
        if (card->GetNode().IsActive() && data && data->ItemTemplate && data->ItemTemplate->Id == "IvanCaptainSkin") {
            captain = card;
        }
    }
    ASSERT_NE(captain, nullptr) << "the outfit is listed";
    game.Click(captain->GetNode());
    game.Settle();
    player.Shoot("playcard-outfits");
    player.Go("UiItemSelectCanvas/Info/Actions/SelectButton");
    game.WaitUntilSynced();
    game.Settle();
    ASSERT_TRUE(IsAt<UiPlaycardManagementState>()) << "back once the outfit is worn";
    const auto showSecondGang = [&] { player.Go("UiPlaycardParametersInfoCanvas/Picture/SecondTribeInfoButton"); };
    ASSERT_NE(game.TryFind("UiPlaycardParametersInfoCanvas/Picture/SecondTribeInfoButton"), nullptr);
    player.Shoot("playcard-two-gangs");
    showSecondGang();
    ASSERT_NE(game.TryFind("UiPopupCanvas/Window"), nullptr) << "the second gang's popup";
    player.ShootPopup("playcard-second-gang-popup", showSecondGang);
    player.Go("UiPopupCanvas/Window/BackButton");
    EXPECT_EQ(game.TryFind("UiPopupCanvas/Window"), nullptr);
    ExpectNoErrors("the second gang");

    player.Go("UiPlaycardParametersInfoCanvas/Picture/FullScreenPlaycardButton");
    ASSERT_TRUE(IsAt<UiPlaycardSrollState>());
    player.Shoot("playcard-full-screen");
    if (game.TryFind("UiPlaycardFullScreenCanvas/Stage/LeftButton")) {
        player.Go("UiPlaycardFullScreenCanvas/Stage/LeftButton");
        player.Shoot("playcard-full-screen-earlier");
    }
    EXPECT_EQ(player.GoBack(), "");
    EXPECT_TRUE(IsAt<UiPlaycardManagementState>());
    player.Go("UiPlaycardParametersInfoCanvas/Info/Stats/Damage");
    ASSERT_TRUE(IsAt<UiWeaponInfoState>());
    player.Shoot("weapon-info");
    EXPECT_EQ(player.GoBack(), "");
    player.Go("UiPlaycardParametersInfoCanvas/Info/Level/Count");
    ASSERT_TRUE(IsAt<UiPlaycardInfoState>());
    player.Shoot("playcard-level-info");
    player.Go("UiPlaycardParametersScreenCanvas/Panel/Tabs/ForGold");
    player.Shoot("playcard-level-info-gold");
    EXPECT_EQ(player.GoBack(), "");
    EXPECT_TRUE(IsAt<UiPlaycardManagementState>());
    ExpectNoErrors("the fighter's views");
    EXPECT_EQ(player.GoBack(), "");
    EXPECT_TRUE(IsAt<UiGangState>());
    EXPECT_EQ(player.GoBack(), "");
    EXPECT_TRUE(IsAt<UiMainState>());
    ExpectNoErrors("back to the hub");

    // The fighter's consumables are bought on the item screen of his squad place, at the price that it shows.
    game.Click("UiMatchmakerCanvas/BattleButton");
    game.WaitUntil("the squad", [&] { return IsAt<UiBattlePrepareState>(); }, 10);
    game.Settle();
    player.Go("UiBattlePrepareCanvas/Squad/S1/Items/Utility");
    ASSERT_TRUE(IsAt<UiUtilityItemSelectState>());
    auto& select = game.Get<UiItemSelectCanvas>();
    ASSERT_TRUE(select.SelectedItem().Item);
    const std::string utility = select.SelectedItem().Item->ItemTemplate->Id;
    player.Shoot("utility-choice");
    const auto offerPurchase = [&] { player.Go("UiItemSelectCanvas/Info/Actions/BuyButton"); };
    offerPurchase();
    ASSERT_NE(game.TryFind("UiPopupCanvas/Buttons/BuyButton"), nullptr) << "the purchase popup";
    const auto [pages, lot] = select.PurchasePages();
    ASSERT_TRUE(pages[0].Price);
    const auto [currency, price] = *pages[0].Price->begin();
    EXPECT_THAT(Player::TextsIn(game.Find("UiPopupCanvas/Buttons/BuyButton")),
                testing::HasSubstr(std::to_string(price)))
        << "the button shows the price";
    player.ShootPopup("utility-offer", offerPurchase);
    // The fitting and the upgrade may have taken the cash; the gang earns it back in a battle.
    if (Quantity(currency) < price) game.Give({{currency, price}});
    const std::int32_t money = Quantity(currency);
    const std::int32_t owned = Quantity(utility);
    player.Accept();
    game.WaitUntilSynced();
    game.Settle();
    EXPECT_EQ(Quantity(utility), owned + 1);
    EXPECT_EQ(money - Quantity(currency), price) << "the purchase charges what its offer shows";
    player.CloseRewards();
    ASSERT_TRUE(IsAt<UiUtilityItemSelectState>());
    player.Shoot("utility-bought");
    EXPECT_EQ(player.GoBack(), "");
    EXPECT_TRUE(IsAt<UiBattlePrepareState>());
    EXPECT_EQ(player.GoBack(), "");
    EXPECT_TRUE(IsAt<UiMainState>());
    ExpectNoErrors("utility bought");

    // The training screen's filters: no weapon, confirmed, then every weapon again; the gangs' popup.
    player.Go("TrainingButton");
    ASSERT_TRUE(IsAt<UiTrainingState>());
    auto& weapons = game.Get<UiWeaponTypeFilterCanvas>();
    player.Go("UiGangListCanvas/Panel/Header/WeaponFilterButton");
    player.Shoot("training-weapon-filter");
    player.Go("UiWeaponTypeFilterCanvas/Filter/Window/Buttons/SelectAllButton");
    player.Go("UiWeaponTypeFilterCanvas/Filter/Window/Buttons/OkButton");
    EXPECT_EQ(weapons.Filter(), WeaponFilter::None);
    player.Shoot("training-no-weapon");
    player.Go("UiGangListCanvas/Panel/Header/WeaponFilterButton");
    player.Go("UiWeaponTypeFilterCanvas/Filter/Window/Buttons/SelectAllButton");
    player.Go("UiWeaponTypeFilterCanvas/Filter/Window/Buttons/OkButton");
    EXPECT_EQ(weapons.Filter(), WeaponFilter::All);
    player.Go("UiGangListCanvas/Panel/Header/TribeFilterButton");
    player.Shoot("training-gang-filter");
    player.Go("UiTribeFilterCanvas/Filter/Window/Buttons/OkButton");
    EXPECT_EQ(player.GoBack(), "");
    ExpectNoErrors("training filters");
}

TEST_F(PlayTest, ACampaignMissionsSquadIsChosenAnItemBoughtAndFittedAndTheMissionStartedOnTheServer) {
    game.StopServer();
    game.ServerOptions.Cheats = true;
    game.StartServer();
    game.Launch();
    ReachHub("start with cheats");

    // The tutorial's missions are won, by its skip or else by the debug menu, so that the first district's mission
    // is on the map.
    player.Go("UiTopPanelCanvas/Testers/CheatsButton");
    if (PressCheat(game, "Missions", "", "chapter", "TutorialMission3")) {
        game.Step(3);
        player.CloseRewards();
    }
    while (!IsAt<UiMainState>() && !player.GoBack().empty()) {
    }
    ASSERT_TRUE(IsAt<UiMainState>());
    ExpectNoErrors("tutorial won");

    // The won mission's reward is collected on the map, which then offers the next mission: its briefing, its
    // dialogue, and its squad, which starts empty.
    for (int round = 0; round < 4 && !IsAt<UiSingleSelectState>(); ++round) {
        for (engine::Node* mission : game.Find("UiLocationMapCanvas/Missions").Children()) {
            auto* container = mission->FindChild("SingleContainer");
            if (!mission->IsActive() || !container || !container->IsActive()) continue;
            game.Click(*container->FindChild("SelectButton"));
            game.Settle();
            if (!IsAt<UiMainState>()) break;
        }
        if (IsAt<UiRewardState>()) {
            player.Shoot("campaign-tutorial-reward");
            player.CloseRewards();
            while (!IsAt<UiMainState>() && !player.GoBack().empty()) {
            }
        }
    }
    ASSERT_TRUE(IsAt<UiSingleSelectState>()) << game.Core().UiService.UiStateMachine->CurrentState()->Name();
    ExpectNoErrors("briefing");
    player.Go("UiSingleSelectCanvas/Panel/Start");
    for (int tap = 0; tap < 40 && game.TryFind("NextButton"); ++tap) {
        game.Click("NextButton");
        game.Step(10);
    }
    game.Settle();
    ASSERT_TRUE(IsAt<UiSingleBattlePrepareState>()) << game.Core().UiService.UiStateMachine->CurrentState()->Name();
    auto& start = game.Get<UiStartSingleBattleCanvas>();
    EXPECT_FALSE(start.IsButtonShown());
    player.Shoot("campaign-squad-empty");
    ExpectNoErrors("campaign preparation");

    // Four fighters, each from its place's list, and a car.
    const std::vector<std::string> fighters = {"Ivan", "Ludmila", "Bishop", "VovevAvuvi"};
    for (std::size_t place = 0; place < fighters.size(); ++place) {
        player.Go(fmt::format("UiBattlePrepareCanvas/Squad/S{}/Card", place + 1));
        ASSERT_TRUE(IsAt<UiSinglePlaycardSelectState>());
        if (place == 0) player.Shoot("campaign-fighter-choice");
        game.Click(player.ScrollToCard(fighters[place]));
        game.Settle();
        player.Go("UiGangPlaycardInfoCanvas/Band/Actions/SelectButton");
        ASSERT_TRUE(IsAt<UiSingleBattlePrepareState>()) << fighters[place];
    }
    player.Go("UiBattlePrepareCanvas/Car/Picture/Button");
    ASSERT_TRUE(IsAt<UiSingleCarSelectState>());
    player.Shoot("campaign-car-choice");
    player.Go("UiItemSelectCanvas/Info/Actions/SelectButton");
    ASSERT_TRUE(IsAt<UiSingleBattlePrepareState>());
    EXPECT_TRUE(start.IsButtonShown()) << "the squad can go";
    player.Shoot("campaign-squad");
    ExpectNoErrors("campaign squad");

    // The first fighter's utility place lists what is sold; one is bought at its price and fitted.
    player.Go("UiBattlePrepareCanvas/Squad/S1/Items/Utility");
    ASSERT_TRUE(IsAt<UiUtilityItemSelectState>());
    auto& select = game.Get<UiItemSelectCanvas>();
    ASSERT_TRUE(select.SelectedItem().Item);
    const std::string item = select.SelectedItem().Item->ItemTemplate->Id;
    const auto [pages, lot] = select.PurchasePages();
    ASSERT_TRUE(pages[0].Price);
    const auto& [currency, price] = *pages[0].Price->begin();
    if (Quantity(currency) < price) {
        game.Give({{currency, price}});
    }
    player.Shoot("campaign-utility-choice");

    // Another utility is compared with it: the panel describes each one picked.
    const auto cardOf = [&](auto&& wanted) -> ItemListElement* {
        for (ItemListElement* card : select.ItemListElements()) {
            const auto& data = card->GetItemData();
            if (card->GetNode().IsActive() && data && data->ItemTemplate && wanted(data->ItemTemplate->Id)) return card;
        }
        return nullptr;
    };
    ItemListElement* other = cardOf([&](const std::string& id) { return id != item; });
    ASSERT_NE(other, nullptr) << "a second utility to compare";
    const std::string described = player.TextAt("UiItemSelectCanvas/Info/Name");
    game.Click(other->GetNode());
    game.Settle();
    ASSERT_TRUE(select.SelectedItem().Item);
    EXPECT_EQ(select.SelectedItem().Item, other->GetItemData());
    EXPECT_NE(player.TextAt("UiItemSelectCanvas/Info/Name"), described);
    player.Shoot("campaign-utility-compare");
    ItemListElement* first = cardOf([&](const std::string& id) { return id == item; });
    ASSERT_NE(first, nullptr);
    game.Click(first->GetNode());
    game.Settle();
    ASSERT_TRUE(select.SelectedItem().Item);
    EXPECT_EQ(select.SelectedItem().Item->ItemTemplate->Id, item);
    EXPECT_EQ(player.TextAt("UiItemSelectCanvas/Info/Name"), described);
    ExpectNoErrors("utility comparison");

    const std::int32_t before = Quantity(currency);
    const std::int32_t owned = Quantity(item);
    const auto offerPurchase = [&] { player.Go("UiItemSelectCanvas/Info/Actions/BuyButton"); };
    offerPurchase();
    player.ShootPopup("campaign-utility-offer", offerPurchase);
    player.Accept();
    game.WaitUntilSynced();
    game.Settle();
    EXPECT_EQ(Quantity(item), owned + 1);
    EXPECT_EQ(before - Quantity(currency), price) << "the purchase charges what its offer shows";
    if (IsAt<UiRewardState>()) {
        player.Shoot("campaign-utility-received");
        player.CloseRewards();
    }
    ASSERT_TRUE(IsAt<UiUtilityItemSelectState>()) << game.Core().UiService.UiStateMachine->CurrentState()->Name();
    EXPECT_EQ(select.SelectedItem().Item->ItemQuantity, owned + 1) << "the list shows the bought item at once";
    player.Shoot("campaign-utility-bought");
    player.Go("UiItemSelectCanvas/Info/Actions/SelectButton");
    game.WaitUntilSynced();
    ASSERT_TRUE(IsAt<UiSingleBattlePrepareState>());
    EXPECT_TRUE(game.Get<UiBattlePrepareCanvas>().Slot(0).Filled()[0]) << "the item is fitted";
    player.Shoot("campaign-squad-fitted");
    ExpectNoErrors("utility fitted");

    // The start asks the server for the mission, which it starts with this squad.
    player.Go("UiStartSingleBattleCanvas/BattleButton");
    game.WaitUntil("the mission's battle", [&] { return player.World().Battle.Find() != nullptr; });
    game.Settle();
    player.ShootInPassing("campaign-started");
    ExpectNoErrors("mission started");

    // The mission's battle loads on the map of the briefing.
    game.WaitUntil("the mission's loading", [&] { return IsAt<UiBattleLoadingState>(); }, 30);
    game.Settle();
    player.ShootInPassing("campaign-loading");
    auto& loading = game.Core().UiService.UiStateMachine->GetState<UiBattleLoadingState>();
    game.WaitUntil("the mission's start", [&] { return loading.Progress()->Progress() >= 0.99f; }, 120);
    ExpectNoErrors("mission loading");

    // The mission is fought out on the HUD, each fighter's moves chosen as the game's bot chooses them.
    game.WaitUntil("the mission's screen", [&] { return IsAt<UiBattleState>(); }, 60);
    game.Settle();
    hud.Quiet();
    auto& state = hud.BattleScreen();
    game.WaitUntil("my turn", [&] { return state.IsMineTurnNow.Value(); }, 120);
    hud.Quiet();
    EXPECT_FALSE(game.TryFind("UiBattleStrategyCanvas/Timer")) << "a mission runs without a turn timer";
    player.Shoot("campaign-hud");
    hud.Road = "campaign";
    HudPlayer::Played played;
    int turns = 0;
    for (; turns < 30 && IsAt<UiBattleState>() && !state.IsMissionFinished() && !hud.IsAsGoodAsBeaten(); ++turns) {
        hud.PlayTheTurnAsTheBotChooses(played);
        if (!IsAt<UiBattleState>() || state.IsMissionFinished()) break;
        if (turns == 1) ShootTheHud("campaign-turn");
        hud.EndTheTurn();
        if (!IsAt<UiBattleState>()) break;
        if (!state.IsMissionFinished()) ExpectTheCardsAsTheRules();
        ExpectNoErrors(fmt::format("the mission's turn {}", turns));
    }
    EXPECT_GT(played.Moves + played.Attacks, 0);
    RecordProperty("ChoicesNotOnTheHud", played.Unplayed);
    RecordProperty("Turns", turns);
    if (IsAt<UiBattleState>()) {
        const auto standing =
            std::ranges::count_if(hud.Side(true), [](const BattleEntityRef& f) { return f->IsAlive(); });
        RecordProperty("SquadStanding", static_cast<int>(standing));
    }
    WinByTheKeyUnlessWon();
    game.WaitUntil("the mission's end", [&] { return !IsAt<UiBattleState>(); }, 60);
    // The victory's title plays, then leads on by itself.
    game.WaitUntil("the victory", [&] { return IsAt<UiBattleRewardState>(); }, 10);
    ShootTheEndTitle("campaign-victory", "Victory");
    game.Settle();
    ASSERT_TRUE(IsAt<UiBattleRewardState>() || IsAt<UiBattleRewardStatePlaycardExperience>())
        << game.Core().UiService.UiStateMachine->CurrentState()->Name();
    player.Shoot("campaign-result");
    ExpectNoErrors("the mission's result");
    for (int screen = 1; screen < 8 && game.TryFind("UiSkipCanvas/Next"); ++screen) {
        player.Go("UiSkipCanvas/Next");
        if (game.TryFind("UiSkipCanvas/Next")) player.Shoot(fmt::format("campaign-result-{}", screen));
    }
    BackInTheCity("campaign");
    player.Shoot("campaign-map-after");
    ExpectNoErrors("the map again");

    // The won mission's reward waits on the map.
    bool collected = false;
    for (engine::Node* mission : game.Find("UiLocationMapCanvas/Missions").Children()) {
        auto* container = mission->FindChild("SingleContainer");
        if (collected || !mission->IsActive() || !container || !container->IsActive()) continue;
        game.Click(*container->FindChild("SelectButton"));
        game.Settle();
        if (IsAt<UiRewardState>()) {
            player.Shoot("campaign-mission-reward");
            collected = player.CloseRewards() > 0;
        }
        while (!IsAt<UiMainState>() && !player.GoBack().empty()) {
        }
    }
    EXPECT_TRUE(collected) << "the mission's reward";
    player.Shoot("campaign-map-collected");
    ExpectNoErrors("the mission's reward");
}

TEST_F(PlayTest, TheBattleButtonLeadsThroughTheSquadAndASearchToTheTwoSidesFaceToFaceWhileTheBattleLoads) {
    game.Launch();
    ReachHub("start");

    // The hub's call to battle shows the squad; there the same button starts the search.
    game.Click("UiMatchmakerCanvas/BattleButton");
    game.WaitUntil("the squad", [&] { return IsAt<UiBattlePrepareState>(); }, 10);
    game.Settle();
    EXPECT_EQ(std::ranges::count(game.VisibleTexts(), "Before the battle"), 1) << "the top panel names the screen";
    player.Shoot("battle-squad");
    ExpectNoErrors("the squad");
    game.Click("UiMatchmakerCanvas/BattleButton");
    game.WaitUntil("the search", [&] { return IsAt<UiBattleMatchmakingState>(); }, 10);
    player.ShootInPassing("battle-search");

    // A new gang's first battle is against a bot, found at once, and the battle's room announces it.
    game.WaitUntil("the loading", [&] { return IsAt<UiBattleLoadingState>(); }, 30);
    game.Settle();
    player.ShootInPassing("battle-vs");
    auto& loading = game.Core().UiService.UiStateMachine->GetState<UiBattleLoadingState>();
    game.WaitUntil("the battle's start", [&] { return loading.Progress()->Progress() >= 0.99f; }, 120);
    EXPECT_TRUE(player.World().Battle.Find()) << "the server runs the battle";
    ExpectNoErrors("the loading");

    game.WaitUntil("the battle's screen", [&] { return IsAt<UiBattleState>(); }, 60);
    game.Settle();
    player.Shoot("battle-hud");
    ExpectNoErrors("the battle's screen");
}

TEST_F(PlayTest, ABattleAgainstABotIsPlayedThroughTheHudToVictoryAndItsRewardsReachTheTopPanel) {
    // A server that takes cheats. A gang in its tutorial plays unrated and is offered no video: the debug menu takes
    // it past the tutorial. The squad stays the starting one, which the debug menu raises to level 5, as a tester
    // does so that the squad wins against the bot's squad of its league.
    LaunchWithCheatsAndHireEveryone();
    ASSERT_TRUE(PressCheat(game, "Playcards", "", "Current Gang Level", "to lvl 5"));
    player.CloseRewards();
    LeaveTheDebugMenu();
    std::map<std::string, std::int32_t> held;
    EnterABattle([&] {
        FitAUtility();
        player.Shoot("battle-squad-utility");
        ExpectNoErrors("the utility");
        held = {{"Money", Quantity("Money")}, {"RealMoney", Quantity("RealMoney")}};
    });
    ExpectNoErrors("the battle's screen");
    auto& state = hud.BattleScreen();
    RecordTheBattlesCommands();
    ExpectTheCardsAsTheRules();

    // The turn's countdown runs.
    const std::string before = player.TextAt("UiBattleStrategyCanvas/Timer/Seconds");
    game.Wait(2);
    EXPECT_NE(player.TextAt("UiBattleStrategyCanvas/Timer/Seconds"), before) << "the timer";

    // The squad fights as a player who weighs cover, reach and the foe to finish off: the choices are those that the
    // game's own bot makes for a fighter of each class, each pressed on the HUD. The ability and the utility are each
    // used once on the way, as soon as one of the squad has a target for them.
    HudPlayer::Played played;
    int turns = 0;
    int turnsEndedByTheTimer = 0;
    while (IsAt<UiBattleState>() && !state.IsMissionFinished() && turns < 30 && !hud.IsAsGoodAsBeaten()) {
        if (!state.IsMineTurnNow.Value()) {
            game.Wait(1);
            continue;
        }
        const auto mine = hud.Side(true);
        const auto playing = [&] {
            return IsAt<UiBattleState>() && state.IsMineTurnNow.Value() && !state.IsMissionFinished();
        };
        const auto use = [&](std::size_t k, UiBattleStateModel::ActionType type) {
            if (!mine[k]->IsAlive() || !playing() || !hud.SelectFighter(mine[k]->Id()) ||
                !state.CanChangeActionType(type))
                return false;
            const bool ability = type == UiBattleStateModel::ActionType::Ability;
            hud.Press(ability ? "UiBattleStrategyCanvas/Actions/Abilities/Ability"
                              : "UiBattleStrategyCanvas/Actions/Abilities/Utility");
            hud.Quiet();
            if (ability) hud.ShootTheAbilityOnce();
            const auto& chosen = ability ? state.CurrentSelectedAbility.Value() : state.CurrentSelectedUtility.Value();
            if (chosen && !state.IsWaitingForConfirm.Value()) hud.ClickTargetFor(chosen->TemplateId);
            return hud.Confirm();
        };
        // The first standing opponent's info card, opened as the turn begins, once the first blows have fallen.
        if (turns == 1) {
            const auto foes = hud.Side(false);
            const auto standing = std::ranges::find_if(foes, [](const BattleEntityRef& foe) { return foe->IsAlive(); });
            ExpectTheInfoCardAsTheRules(standing - foes.begin(), "battle-info-card");
        }
        for (std::size_t k = 0; turns > 0 && k < mine.size() && k < 4; ++k) {
            if (played.Abilities == 0 && use(k, UiBattleStateModel::ActionType::Ability)) ++played.Abilities;
            if (played.Utilities == 0 && use(k, UiBattleStateModel::ActionType::Utility)) ++played.Utilities;
        }
        hud.PlayTheTurnAsTheBotChooses(played);
        if (!IsAt<UiBattleState>() || state.IsMissionFinished()) break;
        // The turn's timer may have ended the squad's turn meanwhile: then the check after the opponent's covers it.
        if (TheSquadsTurn()) {
            ExpectTheCardsAsTheRules();
        } else {
            ++turnsEndedByTheTimer;
        }
        if (turns == 0) ShootTheHud("battle-turn");
        if (state.IsMineTurnNow.Value()) ++turns;
        hud.EndTheTurn();
        if (IsAt<UiBattleState>() && !state.IsMissionFinished()) ExpectTheCardsAsTheRules("the opponent's turn");
        ExpectNoErrors(fmt::format("turn {}", turns));
    }
    EXPECT_GT(played.Moves, 0);
    EXPECT_GT(played.Attacks, 0);
    EXPECT_GT(played.Abilities, 0);
    EXPECT_GT(played.Utilities, 0);
    EXPECT_GT(turns, 0);
    RecordProperty("ReloadsByTheIcon", played.Reloads);
    RecordProperty("TurnsEndedByTheTimer", turnsEndedByTheTimer);
    RecordProperty("ChoicesNotOnTheHud", played.Unplayed);
    RecordProperty("Turns", turns);
    const auto standing = std::ranges::count_if(hud.Side(true), [](const BattleEntityRef& f) { return f->IsAlive(); });
    RecordProperty("SquadStanding", static_cast<int>(standing));
    const bool byPlay = WinByTheKeyUnlessWon();

    // Victory, then the score, the experience and the rewards, each gone on from by its button.
    game.WaitUntil("the victory", [&] { return IsAt<UiBattleRewardState>(); }, 60);
    const Shared<BattleCompletedEvent> result =
        game.Core().UiService.UiStateMachine->Parameters.BattleCompletedEvent.Value();
    ASSERT_TRUE(result);
    EXPECT_TRUE(result->IsVictory()) << fmt::format(
        "the battle ended {} after {} turns ({} ended by the timer), with {} of the squad standing",
        byPlay ? "by play" : "by the key", turns, turnsEndedByTheTimer, standing);
    ShootTheEndTitle("battle-victory", "Victory");
    ExpectNoErrors("the victory");
    std::set<std::string> seen;
    game.WaitUntil(
        "the hub after the rewards",
        [&] {
            if (IsAt<UiMainState>() || IsAt<UiLeagueChangedState>() || IsAt<UiTournamentRatingState>()) return true;
            const std::string name = game.Core().UiService.UiStateMachine->CurrentState()->Name();
            const bool chain = IsAt<UiBattleRewardStateScore>() || IsAt<UiBattleRewardStatePlaycardExperience>() ||
                               IsAt<UiBattleRewardStateRewards>();
            if (chain && seen.insert(name).second) {
                game.Settle();
                player.Shoot("battle-" + name);
                ExpectNoErrors(name);
                if (IsAt<UiBattleRewardStateRewards>()) WatchTheVideoForTheBonus();
                game.Click("UiSkipCanvas/Next");
            }
            return false;
        },
        120);
    // A won battle of a gang past its tutorial raises the score, which has its screen.
    const std::int32_t* score = result->Reward ? result->Reward->Find("Score") : nullptr;
    EXPECT_TRUE(score && *score > 0) << (result->Reward ? result->Reward->ToString() : "no reward");
    EXPECT_EQ(seen, (std::set<std::string>{"UiBattleRewardStateScore", "UiBattleRewardStatePlaycardExperience",
                                           "UiBattleRewardStateRewards"}));
    if (IsAt<UiTournamentRatingState>()) {
        game.Settle();
        player.Shoot("battle-tournament");
        player.Go("UiTournamentRatingCanvas/Close");
    }
    BackInTheCity("battle");
    player.Shoot("battle-back-in-the-city");
    ExpectNoErrors("back in the city");

    // The rewards are in the top panel.
    ASSERT_TRUE(result->Reward);
    for (const auto& [item, path] : {std::pair{"Money", "MoneyButton"}, std::pair{"RealMoney", "GoldButton"}}) {
        const std::int32_t* quantity = result->Reward->Find(item);
        if (!quantity) continue;
        // The city may add more as it opens (a quest's or a league's reward).
        EXPECT_GE(Quantity(item), held.at(item) + *quantity) << item;
        EXPECT_EQ(player.TextAt(fmt::format("UiTopPanelCanvas/CenterPanel/{}/Amount", path)),
                  std::to_string(Quantity(item)))
            << item;
    }
    EXPECT_TRUE(result->Reward->Contains("Money")) << result->Reward->ToString();
}

TEST_F(PlayTest, ABattleGivenUpAtTheTimersSurrenderIsLostAndItsAdviceLeadsBackToTheCity) {
    // A gang in its tutorial cannot give a battle up: the debug menu takes it past the tutorial.
    LaunchWithCheatsAndHireEveryone();
    LeaveTheDebugMenu();

    for (int battle = 1; battle <= 2 && !IsAt<UiBattleLoseAdviceState>(); ++battle) {
        EnterABattle();
        ExpectNoErrors("the battle's screen");

        // The surrender stands by the turn's timer while the opponent plays.
        auto& state = hud.BattleScreen();
        game.WaitUntil(
            "the surrender button",
            [&] {
                if (state.IsMineTurnNow.Value() && game.TryFind("UiBattleStrategyCanvas/EndTurn")) {
                    hud.Press("UiBattleStrategyCanvas/EndTurn");
                }
                return game.TryFind("UiBattleStrategyCanvas/RunAway") != nullptr;
            },
            60);
        const auto surrender = [&] { player.Go("UiBattleStrategyCanvas/RunAway"); };
        if (battle == 1) {
            player.Shoot("battle-opponents-turn");
            // Shot as it stands: closed and opened again for the other language, it might meet the next turn.
            surrender();
            player.Shoot("battle-surrender");
        } else {
            surrender();
        }
        ExpectNoErrors("the surrender's question");

        // The battle ends lost; the lost screen and those after it go on by their buttons.
        player.Accept();
        game.WaitUntil("the lost screen", [&] { return IsAt<UiBattleRewardState>(); }, 30);
        if (battle == 1) ShootTheEndTitle("battle-lost", "Defeat");
        game.Settle();
        EXPECT_FALSE(player.World().Battle.Find()) << "the server has ended the battle";
        ExpectNoErrors("the lost screen");
        for (int screen = 0; screen < 5 && game.TryFind("UiSkipCanvas/Next"); ++screen) {
            if (screen > 0 && battle == 1) player.Shoot(fmt::format("battle-lost-{}", screen));
            player.Go("UiSkipCanvas/Next");
        }
        // The first battle of a tournament's player shows the rating first; it leads to the city.
        if (IsAt<UiTournamentRatingState>()) {
            player.Shoot("battle-lost-tournament");
            player.Go("UiTournamentRatingCanvas/Close");
            BackInTheCity("battle-lost");
        }
    }
    ASSERT_TRUE(IsAt<UiBattleLoseAdviceState>());
    game.Settle();
    player.Shoot("battle-lose-advice");
    ExpectNoErrors("the advice");
    player.Go("UiMainBattleLostAdviceCanvas/Close");
    BackInTheCity("battle-lost");
    player.Shoot("battle-lost-hub");
    ExpectNoErrors("back in the city");
}

TEST_F(PlayTest, AGameQuitInTheMiddleOfABattleIsTakenBackIntoItAtTheNextStartAndTheBattleGoesOn) {
    game.Launch();
    ReachHub("start");
    EnterABattle();
    auto& state = hud.BattleScreen();

    // Some turns: a fighter steps towards the enemy, and the turn ends, until the second round.
    const auto myTurn = [&] {
        game.WaitUntil("my turn", [&] { return state.IsMineTurnNow.Value() || state.IsMissionFinished(); }, 120);
        hud.Quiet();
    };
    myTurn();
    const BattleEntityRef walker = hud.Side(true).front();
    hud.Press("UiBattleStrategyCanvas/Mine/S1/Card");
    hud.Quiet();
    hud.Press("UiBattleStrategyCanvas/Actions/Move");
    hud.Quiet();
    ASSERT_TRUE(hud.ClickCellTowardsTheEnemy(*walker));
    hud.Confirm();
    for (int turn = 0; turn < 2; ++turn) {
        hud.Press("UiBattleStrategyCanvas/EndTurn");
        game.WaitUntil("the opponent's turn", [&] { return !state.IsMineTurnNow.Value(); }, 30);
        myTurn();
    }
    ASSERT_FALSE(state.IsMissionFinished());
    std::map<std::int32_t, Point> cells;
    for (const auto& fighter : hud.Side(true)) cells[fighter->Id()] = fighter->Cell();
    const auto revision = game.Core().TacticalGameService.GameWorld->Revision();
    const std::string round = player.TextAt("UiBattleAdditionalInfoCanvas/Round/Label");
    player.Shoot("battle-before-quit");
    ExpectNoErrors("the turns before the quit");

    // The server keeps the battle; the next start waits for its room and loads it again.
    RestartIntoTheWaitForTheBattle();
    game.Settle();
    player.ShootInPassing("battle-wait");
    game.WaitUntil("the loading again", [&] { return IsAt<UiBattleLoadingState>(); }, 30);
    game.WaitUntil("the battle's screen again", [&] { return IsAt<UiBattleState>(); }, 120);
    game.Settle();
    hud.Quiet();
    player.Shoot("battle-back");
    ExpectNoErrors("the way back");

    // It is the same battle, as far as it went: my fighters stand where they were, and the HUD shows it.
    EXPECT_GE(game.Core().TacticalGameService.GameWorld->Revision(), revision);
    for (const auto& fighter : hud.Side(true)) {
        ASSERT_TRUE(cells.contains(fighter->Id())) << fighter->TemplateId();
        EXPECT_EQ(fighter->Cell(), cells[fighter->Id()]) << fighter->TemplateId();
    }
    EXPECT_EQ(player.TextAt("UiBattleAdditionalInfoCanvas/Round/Label"), round);
    ExpectTheCardsAsTheRules();

    // And it goes on: the turn ends, the opponent plays, and the next turn is mine again.
    auto& again = hud.BattleScreen();
    game.WaitUntil("my turn", [&] { return again.IsMineTurnNow.Value(); }, 120);
    hud.Quiet();
    hud.Press("UiBattleStrategyCanvas/EndTurn");
    game.WaitUntil("the opponent's turn", [&] { return !again.IsMineTurnNow.Value(); }, 30);
    game.WaitUntil("my next turn", [&] { return again.IsMineTurnNow.Value(); }, 120);
    hud.Quiet();
    EXPECT_NE(player.TextAt("UiBattleAdditionalInfoCanvas/Round/Label"), round);
    ExpectNoErrors("the battle after the way back");
}

TEST_F(PlayTest, AGameQuitWhileItsBattleLoadsIsTakenBackToTheBattleAtTheNextStart) {
    game.Launch();
    ReachHub("start");
    game.Click("UiMatchmakerCanvas/BattleButton");
    game.WaitUntil("the squad", [&] { return IsAt<UiBattlePrepareState>(); }, 10);
    game.Settle();
    game.Click("UiMatchmakerCanvas/BattleButton");
    game.WaitUntil("the loading", [&] { return IsAt<UiBattleLoadingState>(); }, 30);
    ExpectNoErrors("the search");

    // The server keeps the battle; the next start waits for its room and loads it again.
    RestartIntoTheWaitForTheBattle();
    game.WaitUntil("the loading again", [&] { return IsAt<UiBattleLoadingState>(); }, 30);
    auto& loading = game.Core().UiService.UiStateMachine->GetState<UiBattleLoadingState>();
    game.WaitUntil("the battle's start", [&] { return loading.Progress()->Progress() >= 0.99f; }, 120);
    ExpectNoErrors("the way back");
}

}  // namespace
}  // namespace scorvex::test

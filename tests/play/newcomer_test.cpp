// A newcomer's first start against the local server, by presses on the drawn screens: the tutorial's offer, its
// offline battles with their dialogues, hints and arrows, and the city after them; and the road that skips it.

#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <limits>
#include <optional>
#include <set>

#include <gmock/gmock.h>

#include "base/build_parameters.h"
#include "client/battle/grid/tile_math.h"
#include "client/battle/scene/camera_control.h"
#include "client/battle/scene/map_3d.h"
#include "client/battle/view/battle_scene_controller.h"
#include "client/battle/view/event_queue_handler.h"
#include "client/battle/view/tutorial_tactical_view.h"
#include "client/core/core_service.h"
#include "client/core/game_services.h"
#include "client/screens/battle/battle_loading_states.h"
#include "client/screens/battle/battle_lost_states.h"
#include "client/screens/battle/battle_reward_states.h"
#include "client/screens/battle/battle_state.h"
#include "client/screens/battle/tutorial_battle_state.h"
#include "client/screens/dialogue/character_dialogue.h"
#include "client/screens/dialogue/dialogue_states.h"
#include "client/screens/gang/gang_state.h"
#include "client/screens/hub/hub_state.h"
#include "client/screens/hub/initializing_state.h"
#include "client/screens/leagues/league_changed_state.h"
#include "client/screens/playcard/playcard_states.h"
#include "client/screens/tournaments/tournament_state.h"
#include "client/screens/tutorial/tutorial.h"
#include "client/screens/tutorial/tutorial_steps.h"
#include "client/screens/tutorial/tutorial_ui.h"
#include "client/ui/framework/state_machine.h"
#include "client/ui/widgets/localization_setter.h"
#include "engine/scene/scene.h"
#include "engine/ui/box.h"
#include "engine/ui/canvas.h"
#include "engine/ui/label.h"
#include "engine/ui/ui_system.h"
#include "engine/world/camera.h"
#include "shared/commands/tactical/ability_commands.h"
#include "shared/commands/tactical/turn_commands.h"
#include "shared/data/game_data.h"
#include "shared/data/strategy/rewards.h"
#include "shared/events/mission_events.h"
#include "shared/world/game_world.h"
#include "shared/world/strategy/strategy_helpers.h"
#include "shared/world/tactical/move_graph.h"
#include "shared/world/tactical/tactical_components.h"
#include "shared/world/tactical/tactical_helpers.h"
#include "standin/game/realm.h"
#include "tests/play/hud_player.h"
#include "tests/play/kept_state.h"
#include "tests/play/player.h"

namespace scorvex::test {
namespace {

using testing::IsEmpty;

/// Whether a text reads in that language: Russian is written in Cyrillic, of which English has none.
bool ReadsIn(std::string_view language, std::string_view text) {
    const bool cyrillic = std::ranges::any_of(text, [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte == 0xD0 || byte == 0xD1;
    });
    return !text.empty() && cyrillic == (language == "ru");
}

/// What the open dialogue's bubbles say.
std::string DialogueWords() {
    std::string words;
    for (const auto* bubble : engine::Scene::Current().FindComponents<UiCharacterMessage>()) {
        for (const auto& line : bubble->Lines()) words += line + " ";
    }
    return words;
}

/// The titles of a won battle's scene that show, in whichever language.
std::vector<std::string> VictoryTitles() {
    std::vector<std::string> titles;
    for (const auto* setter : engine::Scene::Current().FindComponents<UiLocalizationSetter>()) {
        if (setter->LocalizationStringId == "BattleResultsWin") {
            titles.push_back(Dereference(setter->GetComponent<engine::Label>()).Text);
        }
    }
    return titles;
}

class NewcomerTest : public testing::Test {
protected:
    ~NewcomerTest() override {
        EXPECT_THAT(player.TakeRestless(), IsEmpty()) << "screens shot before they came to rest";
        // What no place along the control's side keeps clear is told, not failed.
        for (const std::string& note : arrowCovers_)
            std::cout << "the arrow covers, for want of room: " << note << "\n";
    }

    template <class State>
    bool IsAt() const {
        const auto* core = game.FindCore();
        return core && core->UiService.UiStateMachine && core->UiService.UiStateMachine->IsCurrentState<State>();
    }
    std::string StateName() const {
        const auto* core = game.FindCore();
        const UiState* state =
            core && core->UiService.UiStateMachine ? core->UiService.UiStateMachine->CurrentState() : nullptr;
        return state ? std::string(state->Name()) : "none";
    }
    void ExpectNoErrors(std::string_view step) { EXPECT_THAT(game.TakeErrors(), IsEmpty()) << step; }
    UiTutorial& Director() const { return *game.Core().UiService.UiTutorial; }
    UiBattleState& BattleScreen() const { return game.Core().UiService.UiStateMachine->GetState<UiBattleState>(); }
    BattleSceneController* View() const {
        return dynamic_cast<BattleSceneController*>(game.Core().TacticalGameService.TacticalViewInstance.Get());
    }
    TutorialTacticalViewInstance* TutorialView() const { return dynamic_cast<TutorialTacticalViewInstance*>(View()); }

    /// Runs until the battle's view has shown all that has happened.
    void Quiet() {
        game.WaitUntil(
            "the battle's view at rest",
            [&] {
                auto* view = View();
                auto* queue = view ? view->EventsQueue() : nullptr;
                // The view's own scenes wait for their dialogues to be read.
                return !queue || (queue->events.empty() && queue->ActionsInProcess().empty()) ||
                       game.TryFind("UiCharacterDialogue/NextButton");
            },
            60);
        game.Step(3);
    }

    /// Where the battle's camera shows that point of the scene.
    engine::Vec2 SpotOf(engine::Vec3 world) const {
        engine::Camera& lens = Dereference(Dereference(View()).cameraController->mainCamera());
        const engine::Vec3 at = lens.WorldToScreenPoint(world);
        return {at.X, at.Y};
    }
    /// A press where the battle's camera shows that point of the scene.
    void ClickInTheScene(engine::Vec3 world) {
        game.ClickAt(SpotOf(world));
        game.Step(2);
    }

    /// Reads the open dialogue to its end by its Next button; each dialogue is shot as its first phrase shows.
    bool ReadDialogue(std::string_view road) {
        engine::Node* next = game.TryFind("UiCharacterDialogue/NextButton");
        if (!next) return false;
        game.Settle();
        if (engine::Node* dialogue = game.TryFind("UiCharacterDialogue"); dialogue && dialogue->IsActive()) {
            if (phrases_.insert(Player::TextsIn(*dialogue)).second) {
                player.Shoot(fmt::format("{}-dialogue-{}", road, phrases_.size()), [](std::string_view language) {
                    EXPECT_TRUE(ReadsIn(language, DialogueWords())) << language << ": " << DialogueWords();
                });
            }
        }
        for (int phrase = 0; phrase < 40 && game.TryFind("UiCharacterDialogue/NextButton"); ++phrase) {
            try {
                game.Click("UiCharacterDialogue/NextButton");
            } catch (const InvalidOperationException&) {
                // While the dialogue fades in or out, a press may reach nothing.
            }
            game.Wait(0.5);
        }
        return true;
    }

    /// Checks that the arrow, if it shows beside a control, covers no text of another control where it could stand
    /// clear of it further along the control's side.
    std::function<void(std::string_view)> ArrowStandsClear(std::string shot) {
        return [this, shot = std::move(shot)](std::string_view language) {
            const UiTutorialUi* overlay = Director().TutorialUi();
            if (!overlay || !overlay->IsArrowShown() || !overlay->WrappedElement()) return;
            std::vector<std::string> unavoidable;
            for (const std::string& note : player.ArrowCoversNeedlessly(*overlay, unavoidable)) {
                ADD_FAILURE() << shot << " " << language << ": the arrow covers " << note
                              << ", though it could stand clear of it";
            }
            for (const std::string& note : unavoidable)
                arrowCovers_.push_back(fmt::format("{} {} {}", shot, language, note));
        };
    }
    /// Checks that the hint that shows, if any, reads in the language of the shot; beside a control that the arrow
    /// points at, that it covers no text of the other controls in view; and that the arrow stands clear.
    std::function<void(std::string_view)> HintReadsIn(std::string shot) {
        return [this, arrow = ArrowStandsClear(std::move(shot))](std::string_view language) {
            arrow(language);
            const UiTutorialUi* overlay = Director().TutorialUi();
            if (!overlay || !overlay->IsHintShown()) return;
            EXPECT_TRUE(ReadsIn(language, overlay->HintText())) << language << ": " << overlay->HintText();
            const auto* fade = overlay->HintBubble().GetComponent<engine::OpacityGroup>();
            EXPECT_TRUE(!fade || fade->Alpha > 0.99f)
                << language << ": the hint is shot before it has come in, at " << fade->Alpha;
            if (!overlay->IsArrowShown() || !overlay->WrappedElement()) return;
            const engine::Rect bubble = engine::Box::Of(overlay->HintBubble()).ScreenArea();
            EXPECT_THAT(Player::TextsUnder(bubble, {overlay->WrappedElement(), &overlay->HintBubble()}), IsEmpty())
                << language << ": the hint " << overlay->HintText() << " covers the texts of other controls";
        };
    }

    /// Presses a control of the HUD once it takes presses again (it shuts while the view plays an action out).
    bool Press(std::string_view path) {
        for (int frame = 0; frame < 10 * Game::FramesPerSecond; frame += game.WaitPace) {
            // The view's own scenes hide the HUD.
            if (!IsAt<UiBattleState>() || !BattleScreen().IsMineTurnNow.Value() ||
                !game.TryFind("UiBattleStrategyCanvas/EndTurn")) {
                return false;
            }
            try {
                game.Click(path);
                return true;
            } catch (const InvalidOperationException&) {
                game.WaitAMoment();  // not drawn yet, or not yet reached by a press
            }
        }
        ADD_FAILURE() << path << " takes no press";
        return false;
    }

    /// The script's last lesson over, each fighter shoots the weakest foe in its reach, or steps towards the nearest
    /// one; then the turn ends.
    void PlayATurnFreely() {
        auto& screen = BattleScreen();
        const auto& tactical = game.Core().TacticalGameService.GameWorld->Tactical();
        const TeamId team = game.Core().TacticalGameService.PlayerTeam;
        const IServiceProvider& services = Dereference(Dereference(View()).WorldServices());
        std::vector<BattleEntity> mine;
        for (const auto& entity : tactical.Playcards.List()) {
            if (entity.Side() == team) mine.push_back(entity);
        }
        const auto playing = [&] {
            return IsAt<UiBattleState>() && screen.IsMineTurnNow.Value() && !screen.IsMissionFinished();
        };
        for (std::size_t k = 0; k < mine.size() && k < 4; ++k) {
            for (int action = 0; action < 4 && playing() && mine[k].IsAlive(); ++action) {
                if (!Press(fmt::format("UiBattleStrategyCanvas/Mine/S{}/Card", k + 1))) break;
                Quiet();
                const std::string basic = mine[k].HasAbility("RangedAttack") ? "RangedAttack" : "MeleeAttack";
                std::optional<BattleEntity> target;
                for (const auto& enemy : tactical.Playcards.List()) {
                    if (enemy.Side() == team || !enemy.IsAlive()) continue;
                    if (!UseTargetedAbilityCommand(mine[k].Id(), basic, enemy.Id()).CheckCondition(services)) continue;
                    if (!target || enemy.Health()->HitPoints < target->Health()->HitPoints) target = enemy;
                }
                if (target && screen.CanChangeActionType(UiBattleStateModel::ActionType::Attack)) {
                    Press("UiBattleStrategyCanvas/Actions/Attack");
                    Quiet();
                    if (!ClickCell(target->Cell())) break;
                } else if (screen.CanChangeActionType(UiBattleStateModel::ActionType::Move)) {
                    Press("UiBattleStrategyCanvas/Actions/Move");
                    Quiet();
                    if (!ClickTowardsTheFoes(mine[k], services)) break;
                } else {
                    break;
                }
                if (!screen.IsWaitingForConfirm.Value() || !Press("UiBattleStrategyCanvas/Execute/Button")) break;
                Quiet();
            }
        }
        if (playing()) Press("UiBattleStrategyCanvas/EndTurn");
        game.WaitUntil(
            "the next turn",
            [&] { return !IsAt<UiBattleState>() || screen.IsMineTurnNow.Value() || screen.IsMissionFinished(); }, 120);
        Quiet();
    }

    engine::Vec3 CellInTheScene(Point cell) const {
        auto& view = Dereference(View());
        return view.GetNode().TransformPoint(Dereference(view.mapGrid.Get()).Tiles.PointToUnit(cell));
    }
    /// Whether a press where the battle's camera shows the cell reaches it: where a control of the screen covers that
    /// spot, the press is the control's.
    bool CanPressCell(Point cell) const { return !engine::UiSystem::Current().HitTest(SpotOf(CellInTheScene(cell))); }
    /// A press on the cell where the battle's camera shows it, if it can be pressed there; answers whether it was.
    bool ClickCell(Point cell) {
        if (!CanPressCell(cell)) return false;
        ClickInTheScene(CellInTheScene(cell));
        return true;
    }

    /// A press on the free cell in reach that is nearest to a foe.
    bool ClickTowardsTheFoes(const BattleEntity& actor, const IServiceProvider& services) {
        const auto& tactical = game.Core().TacticalGameService.GameWorld->Tactical();
        const auto reach = tactical.Get<MoveGraph>().GetMovementRange(actor.Cell(), actor.Movement()->GetMoveRange(1));
        std::optional<Point> best;
        int nearest = std::numeric_limits<int>::max();
        for (const Point cell : reach) {
            if (!MoveCommand(actor.Id(), cell).CheckCondition(services) || !CanPressCell(cell)) continue;
            for (const auto& enemy : tactical.Playcards.List()) {
                if (enemy.Side() == actor.Side() || !enemy.IsAlive()) continue;
                const int distance = std::abs(enemy.Cell().X - cell.X) + std::abs(enemy.Cell().Y - cell.Y);
                if (distance < nearest) nearest = distance, best = cell;
            }
        }
        if (best) ClickCell(*best);
        return best.has_value();
    }

    /// Plays one tutorial battle as its script leads, then freely, until the battle's screen is left.
    void PlayTutorialBattle(std::string_view road) {
        game.WaitUntil("the tutorial battle", [&] { return IsAt<UiBattleState>(); }, 120);
        game.Settle();
        player.Shoot(fmt::format("{}-start", road));
        // The offline battle has the panels over the heads as every battle has.
        auto* battleView = TutorialView();
        ASSERT_TRUE(battleView && battleView->Hud) << road;
        for (const auto& entity : game.Core().TacticalGameService.GameWorld->Tactical().Playcards.List()) {
            const IDynamicObject* figure = battleView->GetEntityByID(entity.Id());
            EXPECT_TRUE(figure && figure->HUD()) << road << ": the panel over " << entity.Id();
        }
        int pointed = 0;
        bool free = false;
        for (int round = 0; round < 4000 && IsAt<UiBattleState>(); ++round) {
            // A lesson's dialogue darkens the battle: it waits until the battle has shown what was done.
            if (Director().IsDialogActive() && game.TryFind("UiCharacterDialogue/NextButton")) {
                const auto* queue = View() ? View()->EventsQueue() : nullptr;
                EXPECT_TRUE(!queue || (queue->events.empty() && queue->ActionsInProcess().empty()))
                    << road << ": a dialogue opens over " << queue->events.size() << " events still to play";
                // Nor does the last lesson's arrow stay over it, pointing at a control done with.
                const UiTutorialUi* overlay = Director().TutorialUi();
                EXPECT_FALSE(overlay && (overlay->IsArrowShown() || overlay->WrappedElement()))
                    << road << ": an arrow over the dialogue";
            }
            if (ReadDialogue(road)) continue;
            auto& screen = BattleScreen();
            if (screen.IsMissionFinished()) {
                game.WaitAMoment();
                continue;
            }
            const UiTutorialUi* overlay = Director().TutorialUi();
            auto* view = TutorialView();
            if (overlay && overlay->IsArrowShown() && overlay->WrappedElement()) {
                game.Settle();
                if (!overlay->IsArrowShown() || !overlay->WrappedElement()) continue;
                const std::string shot = fmt::format("{}-arrow-{}", road, ++pointed);
                player.Shoot(shot, HintReadsIn(shot));
                // The confirm is lit only when it is what the lesson points at: an action armed unasked would wait
                // for a press that the lesson refuses.
                const engine::Node* confirm = game.TryFind("UiBattleStrategyCanvas/Execute");
                if (!confirm || !overlay->WrappedElement()->IsWithin(*confirm)) {
                    EXPECT_FALSE(BattleScreen().IsWaitingForConfirm.Value()) << shot << ": the confirm is lit";
                }
                game.ClickAt(UiDriver::CenterOf(*overlay->WrappedElement()));
                Quiet();
                continue;
            }
            if (view && view->TutorialPoint() && view->TutorialPoint()->IsActive()) {
                game.Settle();
                const std::string shot = fmt::format("{}-cell-{}", road, ++pointed);
                player.Shoot(shot, HintReadsIn(shot));
                // The cell to press stands well inside the screen, under no control.
                const engine::Vec2 spot = SpotOf(view->TutorialPoint()->Position());
                const engine::Vec2 pixels = Dereference(View()->cameraController->mainCamera()).PixelSize();
                EXPECT_TRUE(spot.X > 0.2f * pixels.X && spot.X < 0.8f * pixels.X && spot.Y > 0.2f * pixels.Y &&
                            spot.Y < 0.8f * pixels.Y)
                    << shot << ": the cell stands at (" << spot.X << ", " << spot.Y << ")";
                EXPECT_FALSE(engine::UiSystem::Current().HitTest(spot)) << shot << ": a control covers the cell";
                ClickInTheScene(view->TutorialPoint()->Position());
                Quiet();
                continue;
            }
            // Between lessons, or after the last, the player's turn is the player's own.
            const auto isFree = [&] {
                return screen.IsMineTurnNow.Value() && screen.IsInteractable.Value() &&
                       game.TryFind("UiBattleStrategyCanvas/EndTurn") && !Director().CurrentBattleAction() &&
                       !Director().IsDialogActive() && !game.TryFind("UiCharacterDialogue/NextButton");
            };
            if (isFree()) {
                game.Settle();  // a lesson may still be on its way
                if (!isFree()) continue;
                if (!std::exchange(free, true)) player.Shoot(fmt::format("{}-free", road));
                PlayATurnFreely();
                continue;
            }
            game.WaitAMoment();
        }
        ExpectNoErrors(road);
    }

    /// From the won battle through its reward screens, each shot and gone on from by its button, and the story video
    /// that a battle may end in, to the city; answers the screens met, by name.
    std::set<std::string> LeaveTheBattle(std::string_view road) {
        std::set<std::string> seen;
        game.WaitUntil(
            "the city after the battle",
            [&] {
                if (IsAt<UiMainState>() || IsAt<UiLeagueChangedState>()) return true;
                if (ReadDialogue(road)) return false;
                const std::string name = StateName();
                if (IsAt<UiComicsState>() && seen.insert(name).second) {
                    // The video plays by itself; its first frames, and a later one.
                    game.Wait(1);
                    player.Shoot(fmt::format("{}-video", road));
                    game.Wait(3);
                    game.Screenshot(fmt::format("play-{}-video-later", road));
                    ExpectNoErrors(name);
                }
                const auto shootOnce = [&] {
                    if (!seen.insert(name).second) return;
                    game.Settle();
                    player.Shoot(fmt::format("{}-{}", road, name));
                    ExpectNoErrors(name);
                };
                // The advice after a battle lost again, and a move up the tournament's table after a battle against
                // a player, have closes of their own.
                if (IsAt<UiBattleLoseAdviceState>() || IsAt<UiTournamentRatingState>()) {
                    shootOnce();
                    player.Go(IsAt<UiBattleLoseAdviceState>() ? "UiMainBattleLostAdviceCanvas/Close"
                                                              : "UiTournamentRatingCanvas/Close");
                    return false;
                }
                if (game.TryFind("UiSkipCanvas/Next")) {
                    if (seen.insert(name).second) {
                        game.Settle();
                        const bool won = IsAt<UiBattleRewardState>();
                        player.Shoot(fmt::format("{}-{}", road, name), [won](std::string_view language) {
                            if (!won) return;
                            // A battle against a player has let its title go by the time its rewards show.
                            const auto titles = VictoryTitles();
                            EXPECT_LE(titles.size(), 1u) << "one title at most shows, in the language of the moment";
                            for (const auto& title : titles)
                                EXPECT_TRUE(ReadsIn(language, title)) << language << ": " << title;
                        });
                        ExpectNoErrors(name);
                    }
                    // A dialogue may have opened over the screen meanwhile.
                    if (game.TryFind("UiCharacterDialogue/NextButton")) return false;
                    PressNext();
                }
                return false;
            },
            240);
        game.Settle();
        ExpectNoErrors(road);
        return seen;
    }

    /// Goes on from a reward screen, which takes the press only once its clip lets it go, and may have gone on by
    /// itself meanwhile.
    void PressNext() {
        try {
            if (engine::Node* next = game.TryFind("UiSkipCanvas/Next")) game.Click(*next);
        } catch (const InvalidOperationException&) {
        }
        game.Step(5);
    }

    /// A battle against another player, whom the local server's matchmaking finds as a bot: the squad's turns by
    /// presses on the HUD, each fighter's choices as the game's own bot makes them; then its reward screens, and a
    /// victory's reward in the top panel. Answers whether it was won.
    bool PlayABattleAgainstAPlayer(std::string_view road) {
        hud.Road = road;
        hud.MinimumSecondsLeft = 12;
        auto& screen = hud.BattleScreen();
        game.Settle();
        hud.Quiet();
        player.Shoot(fmt::format("{}-start", road));
        const std::int32_t money = player.World().Items.GetQuantity("Money");
        HudPlayer::Played played;
        int turns = 0;
        // Its first turns, up to its first shot or blow.
        while (IsAt<UiBattleState>() && !screen.IsMissionFinished() &&
               (turns < TurnsByPresses || played.Attacks == 0) && turns < 10) {
            if (!screen.IsMineTurnNow.Value()) {
                game.Wait(1);
                continue;
            }
            hud.PlayTheTurnAsTheBotChooses(played);
            if (!IsAt<UiBattleState>() || screen.IsMissionFinished()) break;
            if (turns++ == 0) player.Shoot(fmt::format("{}-turn", road));
            hud.EndTheTurn();
            ExpectNoErrors(fmt::format("{} turn {}", road, turns));
        }
        EXPECT_GT(played.Moves, 0) << road;
        EXPECT_GT(played.Attacks, 0) << road;
        // A whole battle by presses is the battle road's; here the testers' key ends it, so that the tutorial's
        // lessons after it follow.
        const bool byPlay = !IsAt<UiBattleState>() || screen.IsMissionFinished();
        if (!byPlay) {
            game.Wait(2);  // a cheat must follow the server's last update, or it is refused
            game.PressKey(engine::Key::F2);
        }
        game.WaitUntil("the battle's end", [&] { return !IsAt<UiBattleState>(); }, 60);
        const Shared<BattleCompletedEvent> result =
            game.Core().UiService.UiStateMachine->Parameters.BattleCompletedEvent.Value();
        if (!result) {
            ADD_FAILURE() << road << " ends without a result";
            return false;
        }
        RecordProperty(std::string(road), fmt::format("{} in {} turns by {}", result->IsVictory() ? "won" : "lost",
                                                      turns, TextOf(result->VictoryType)));
        LeaveTheBattle(road);
        game.WaitUntilSynced();
        if (!result->IsVictory()) return false;
        const std::int32_t* won = result->Reward ? result->Reward->Find("Money") : nullptr;
        EXPECT_TRUE(won) << road << " brings no money";
        if (won) EXPECT_GE(player.World().Items.GetQuantity("Money"), money + *won);
        EXPECT_EQ(player.TextAt("UiTopPanelCanvas/CenterPanel/MoneyButton/Amount"),
                  std::to_string(player.World().Items.GetQuantity("Money")));
        ExpectNoErrors(road);
        return true;
    }

    /// Each client command that the server has taken, by its type's name.
    int Taken(std::string_view command) const {
        const auto& taken = game.Server().Traffic().CommandsTaken;
        const auto found = taken.find(command);
        return found == taken.end() ? 0 : found->second;
    }
    /// What a tutorial must keep off the server: a battle room or a search for a match.
    void ExpectOffline(std::string_view step) const {
        EXPECT_EQ(game.Server().Traffic().BattlesOpened, 0) << step;
        EXPECT_EQ(game.Server().Traffic().MatchSearches, 0) << step;
    }

    /// The squad's turns of a battle against a player that are played by presses before the testers' key ends it.
    static constexpr int TurnsByPresses = 3;
    /// A squad of newcomers may lose to the bot that the matchmaking finds; a player tries again.
    static constexpr int MostBattlesAgainstPlayers = 4;

    /// Follows the tutorial through the city: each control that it lifts is pressed, its dialogues are read and the
    /// reward screens gone on from, each shot the first time; its battles are played, and what the server saw of
    /// them checked, and the battles against players played to a victory. Ends in the city once the tutorial leads no
    /// more, or as soon as `until` holds.
    void FollowTheCitySteps(std::string_view road, const std::function<bool()>& until = {}) {
        std::set<std::string>& shot = cityShots_;
        int idle = 0;
        int battles = 0;
        int stuck = 0;
        int ordinary = 0;
        bool won = false;
        for (int round = 0; round < 800 && idle < 10 && !(until && until()); ++round) {
            if (IsAt<UiBattleState>()) {
                if (Director().IsTutorial()) {
                    const std::string name = fmt::format("{}-battle-{}", road, ++battles);
                    const int completions = Taken("CompleteTutorialMissionCommand");
                    PlayTutorialBattle(name);
                    LeaveTheBattle(name);
                    game.WaitUntilSynced();
                    EXPECT_EQ(Taken("CompleteTutorialMissionCommand"), completions + 1) << name;
                    ExpectOffline(name);
                    continue;
                }
                // The battles against other players are ordinary ones. The next lesson waits for a victory, and
                // until then the tutorial leads to the next battle, as it would lead a newcomer whose squad lost.
                if (won) {
                    ADD_FAILURE() << "a battle against a player after the lesson that needed one";
                    break;
                }
                won = PlayABattleAgainstAPlayer(fmt::format("{}-pvp-{}", road, ++ordinary));
                if (!won && ordinary == MostBattlesAgainstPlayers) {
                    ADD_FAILURE() << "each of " << ordinary << " battles against a player is lost";
                    break;
                }
                idle = 0;
                continue;
            }
            // The search for another player, then the two sides face to face while the battle loads.
            if (IsAt<UiBattleMatchmakingState>() || (IsAt<UiBattleLoadingState>() && !Director().IsTutorial())) {
                if (shot.insert(StateName()).second) {
                    game.Settle();
                    player.Shoot(fmt::format("{}-{}", road, IsAt<UiBattleMatchmakingState>() ? "search" : "vs"));
                }
                game.Step(5);
                continue;
            }
            const std::string state = StateName();
            const UiTutorialUi* overlay = Director().TutorialUi();
            // A step may speak while it points: what it points at goes first, where a press reaches it.
            if (Director().IsSubscribed() && overlay && overlay->IsArrowShown() && overlay->WrappedElement()) {
                game.Settle();
                engine::Node* lifted = overlay->WrappedElement();
                const engine::Node* hit =
                    lifted ? engine::UiSystem::Current().HitTest(UiDriver::CenterOf(*lifted)) : nullptr;
                if (lifted && overlay->IsArrowShown() && hit && hit->IsWithin(*lifted)) {
                    const std::string step = Director().CurrentStep() ? Director().CurrentStep()->Name() : "none";
                    if (shot.insert(state + step + lifted->Path()).second) {
                        const std::string name = fmt::format("{}-{}-{}", road, step, shot.size());
                        player.Shoot(name, ArrowStandsClear(name));
                    }
                    game.Click(*lifted);
                    game.Settle();
                    ExpectNoErrors(fmt::format("{} on {}", step, state));
                    idle = 0;
                    continue;
                }
            }
            if (ReadDialogue(road)) {
                idle = 0;
                // A dialogue that its Next does not close waits for something that the road did not do.
                if (!game.TryFind("UiCharacterDialogue/NextButton")) {
                    stuck = 0;
                } else if (++stuck > 3) {
                    ADD_FAILURE() << "a dialogue stays open on " << state;
                    break;
                }
                continue;
            }
            if (IsAt<UiLeagueChangedState>()) {
                game.Wait(4);
                player.Shoot(fmt::format("{}-league", road));
                game.Click("UiLeagueChangedCanvas/FullScreenClose");
                game.Settle();
                continue;
            }
            if (game.TryFind("UiSkipCanvas/Next")) {
                if (shot.insert(state).second) {
                    game.Settle();
                    player.Shoot(fmt::format("{}-{}", road, state));
                }
                if (game.TryFind("UiCharacterDialogue/NextButton")) continue;
                PressNext();
                continue;
            }
            // A search, a loading or a transition takes its time; the city without a lesson counts towards the end,
            // and so does any screen once the tutorial is complete.
            if (IsAt<UiMainState>() || player.World().Player.IsTutorialCompleted()) ++idle;
            game.Wait(1);
        }
        ExpectNoErrors(road);
    }

    Game game;
    Player player{game};
    HudPlayer hud{game, player};
    /// Quits, and keeps what the client and the server have stored, with what the road has shot so far, for the
    /// next leg of the road to go on from.
    void KeepTheRoad(std::string_view name) {
        KeepForTheNextLeg(game, name, player.World(), [&](const std::filesystem::path& kept) {
            std::ofstream notes(kept / "shot.txt");
            for (const auto& [kind, texts] : {std::pair{'d', &phrases_}, std::pair{'c', &cityShots_}}) {
                for (const std::string& text : *texts) notes << kind << Escaped(text) << "\n";
            }
        });
    }
    /// Goes on from the state that the leg before keeps, as the checkout holds it, against a server that takes
    /// cheats.
    void GoOnFrom(std::string_view name) {
        game.ServerOptions.Cheats = true;
        const std::filesystem::path kept = CheckedInState(name);
        game.StartFrom(kept);
        std::ifstream notes(kept / "shot.txt");
        for (std::string line; std::getline(notes, line);) {
            if (line.empty()) continue;
            (line[0] == 'd' ? phrases_ : cityShots_).insert(Unescaped(line.substr(1)));
        }
    }
    /// A text on one line: its line breaks and backslashes written as escapes.
    static std::string Escaped(std::string_view text) {
        std::string line;
        for (const char c : text) line += c == '\n' ? "\\n" : c == '\\' ? "\\\\" : std::string(1, c);
        return line;
    }
    static std::string Unescaped(std::string_view line) {
        std::string text;
        for (std::size_t k = 0; k < line.size(); ++k) {
            if (line[k] == '\\' && k + 1 < line.size()) {
                text += line[++k] == 'n' ? '\n' : line[k];
            } else {
                text += line[k];
            }
        }
        return text;
    }

    /// The dialogues shot so far, by their texts, and the city's screens and steps: each is shot the first time.
    std::set<std::string> phrases_;
    std::set<std::string> cityShots_;
    std::vector<std::string> arrowCovers_;
};

/// The states that the legs of the newcomer's road keep, in order, each for the next leg to go on from.
constexpr const char* AfterTheFirstBattle = "newcomer-after-the-first-battle";
constexpr const char* AtTheSecondBattle = "newcomer-at-the-second-battle";
constexpr const char* AfterTheSecondBattle = "newcomer-after-the-second-battle";

TEST_F(NewcomerTest, PlaysTheTutorialsFirstBattleFromItsOfferToTheCity) {
    // The testers' key ends the battles against players.
    game.StopServer();
    game.ServerOptions.Cheats = true;
    game.StartServer();
    game.Launch();
    // A test build asks a new player first; a release build starts the tutorial without asking.
    if (BuildParameters::IsTestBuild) {
        game.WaitUntil("the tutorial's offer", [&] { return game.IsConnected() && game.IsTutorialOffered(); }, 120);
        game.Settle();
        player.Shoot("newcomer-offer");
        game.Click("UiPopupCanvas/Buttons/OkButton");
    }

    // The first battle, offline: its lessons, then its end in the win animation; its completion reaches the server
    // once.
    PlayTutorialBattle("newcomer-first");
    EXPECT_THAT(LeaveTheBattle("newcomer-first"), testing::Contains("UiBattleRewardState"));
    game.WaitUntilSynced();
    EXPECT_TRUE(player.World().Campaigns.IsMissionCompleted("TutorialMission1"));
    EXPECT_EQ(Taken("CompleteTutorialMissionCommand"), 1);
    ExpectOffline("the first battle");
    player.Shoot("newcomer-city");
    KeepTheRoad(AfterTheFirstBattle);
}

TEST_F(NewcomerTest, StartsAgainAfterTheFirstBattleAndFollowsTheCitysLessonsToTheSecond) {
    GoOnFrom(AfterTheFirstBattle);

    // A quit and a start again go on from there: a test build asks again, and "Play" leads to the city; a release
    // build leads there without asking.
    game.Launch();
    if (BuildParameters::IsTestBuild) {
        game.WaitUntil("the offer again", [&] { return game.IsConnected() && game.IsTutorialOffered(); }, 120);
        game.Settle();
        game.Click("UiPopupCanvas/Buttons/OkButton");
    }
    game.WaitUntil("the city again", [&] { return IsAt<UiMainState>() || IsAt<UiBattleState>(); }, 120);
    ASSERT_TRUE(IsAt<UiMainState>()) << "the first battle is not played again";
    game.Settle();
    player.CloseWelcomeWindows();
    player.Shoot("newcomer-city-again");
    ExpectNoErrors("the start again");

    // The city's lessons lead to the second battle.
    FollowTheCitySteps("newcomer-city", [&] { return IsAt<UiBattleState>(); });
    ASSERT_TRUE(IsAt<UiBattleState>()) << "the second battle: " << StateName();
    ExpectOffline("the city's lessons");
    KeepTheRoad(AtTheSecondBattle);
}

TEST_F(NewcomerTest, StartsAgainAtTheSecondBattleAndPlaysItToTheStoryVideo) {
    GoOnFrom(AtTheSecondBattle);
    game.Launch();
    game.WaitUntil(
        "the start at the second battle",
        [&] {
            return game.IsConnected() && (IsAt<UiMainState>() || IsAt<UiBattleState>() || game.IsTutorialOffered());
        },
        120);
    if (game.IsTutorialOffered()) {
        game.Settle();
        game.Click("UiPopupCanvas/Buttons/OkButton");
    }
    ExpectNoErrors("the start at the second battle");

    // The second battle, offline too, ends in the police's arrival and the story video.
    FollowTheCitySteps("newcomer-city", [&] {
        return player.World().Campaigns.IsMissionCompleted("TutorialMission3") && !IsAt<UiBattleState>();
    });
    EXPECT_TRUE(player.World().Campaigns.IsMissionCompleted("TutorialMission3"));
    EXPECT_EQ(Taken("CompleteTutorialMissionCommand"), 1) << "once for the second battle";
    ExpectOffline("the second battle");
    KeepTheRoad(AfterTheSecondBattle);
}

TEST_F(NewcomerTest, GoesOnAfterTheSecondBattleThroughTheTrainingAndABattleAgainstAPlayerToTheEndOfTheTutorial) {
    // The battles against players are ended by the testers' key, which a release build lacks.
    if (!BuildParameters::IsTestBuild) GTEST_SKIP() << "only a test build has the testers' key that ends a battle";
    GoOnFrom(AfterTheSecondBattle);
    game.Launch();
    game.WaitUntil(
        "the start after the second battle",
        [&] { return game.IsConnected() && (IsAt<UiMainState>() || game.IsTutorialOffered()); }, 120);
    if (game.IsTutorialOffered()) {
        game.Settle();
        game.Click("UiPopupCanvas/Buttons/OkButton");
        game.WaitUntil("the city again", [&] { return IsAt<UiMainState>() || IsAt<UiBattleState>(); }, 120);
    }
    ASSERT_TRUE(IsAt<UiMainState>()) << "no tutorial battle again: " << StateName();
    game.Settle();
    player.CloseWelcomeWindows();
    ExpectNoErrors("the start after the second battle");

    // Then through the training to the first battle against another player, an ordinary one on the server, and after
    // its victory to the first upgrade, Ivan's.
    FollowTheCitySteps("newcomer-city");
    EXPECT_EQ(Taken("CompleteTutorialMissionCommand"), 0) << "the tutorial's battles are behind";
    EXPECT_GE(game.Server().Traffic().BattlesOpened, 1) << "the battles against players";
    EXPECT_GE(game.Server().Traffic().MatchSearches, 1);
    EXPECT_EQ(Taken("UpgradePlaycardCommand"), 1);
    const auto& items = player.World().Items;
    for (const auto& playcard : items.ListPlaycards()) {
        if (items.GetItem(playcard).TemplateId == "Ivan") EXPECT_EQ(items.GetPlaycard(playcard).Level, 2);
    }

    // The upgrade shows its promotion; the player goes on, and back to the hub.
    if (IsAt<UiPlaycardLevelUpState>()) {
        game.Settle();
        player.Shoot("newcomer-promotion");
        player.Go("UiPlaycardLevelUp/Continue");
    }
    for (int back = 0; back < 6 && !IsAt<UiMainState>(); ++back) {
        // The gang's screen may speak first.
        if (ReadDialogue("newcomer-gang")) continue;
        EXPECT_EQ(player.GoBack(), "") << StateName();
        game.Settle();
    }

    // That ends the tutorial: the hub without its overlay, where the director leads no more.
    const auto expectTheTutorialComplete = [&](std::string_view when) {
        ASSERT_TRUE(IsAt<UiMainState>()) << when << ": " << StateName();
        EXPECT_TRUE(player.World().Player.IsTutorialCompleted()) << when;
        EXPECT_FALSE(Director().IsTutorial()) << when;
        EXPECT_FALSE(Director().IsBlocked()) << when;
        const UiTutorialUi* overlay = Director().TutorialUi();
        EXPECT_FALSE(overlay && (overlay->IsArrowShown() || overlay->WrappedElement())) << when;
        EXPECT_FALSE(game.TryFind("UiCharacterDialogue/NextButton")) << when;
    };
    expectTheTutorialComplete("after the upgrade");
    game.WaitUntilSynced();
    player.Shoot("newcomer-hub-tutorial-complete");
    ExpectNoErrors("the tutorial complete");

    // And so it stays: a start again neither offers the tutorial nor leads.
    game.Quit();
    game.Launch();
    game.WaitUntil(
        "the hub again", [&] { return game.IsConnected() && (IsAt<UiMainState>() || game.IsTutorialOffered()); }, 120);
    EXPECT_FALSE(game.IsTutorialOffered());
    game.Settle();
    // The gang that the tutorial has brought on is told of its league first.
    if (IsAt<UiLeagueChangedState>()) {
        game.Wait(4);
        player.Shoot("newcomer-league");
        game.Click("UiLeagueChangedCanvas/FullScreenClose");
        game.Settle();
    }
    player.CloseWelcomeWindows();
    game.Wait(3);
    expectTheTutorialComplete("at the next start");
    player.Shoot("newcomer-hub-next-start");
    ExpectNoErrors("the start after the tutorial");
}

TEST_F(NewcomerTest, WhoSkipsTheTutorialFindsItsGiftsInTheTopPanelAndTheGang) {
    if (!BuildParameters::IsTestBuild) GTEST_SKIP() << "only a test build lets a new player skip the tutorial";
    game.Launch();
    game.WaitUntil("the tutorial's offer", [&] { return game.IsConnected() && game.IsTutorialOffered(); }, 120);
    game.Settle();
    const std::int32_t money = player.World().Player.Money();
    game.Click("UiPopupCanvas/Buttons/CancelButton");
    game.WaitUntil("the hub", [&] { return IsAt<UiMainState>(); }, 120);
    game.Settle();
    player.CloseWelcomeWindows();
    game.WaitUntilSynced();
    player.Shoot("skipper-hub");

    // Both missions' rewards, in the world and in the top panel.
    for (const char* mission : {"TutorialMission1", "TutorialMission3"}) {
        EXPECT_TRUE(player.World().Campaigns.IsMissionCompleted(mission)) << mission;
    }
    EXPECT_GT(player.World().Player.Money(), money);
    EXPECT_EQ(player.TextAt("UiTopPanelCanvas/CenterPanel/MoneyButton/Amount"),
              std::to_string(player.World().Player.Money()));
    EXPECT_EQ(player.TextAt("UiTopPanelCanvas/CenterPanel/GoldButton/Amount"),
              std::to_string(player.World().Player.RealMoney()));

    // The gang has the first mission's fighter, and Ivan upgraded.
    player.Go("ArmoryButton");
    ASSERT_TRUE(IsAt<UiGangState>()) << StateName();
    player.Shoot("skipper-gang");
    EXPECT_THAT(Player::TextsIn(player.CardOf("Ivan")), testing::HasSubstr("2"));
    EXPECT_NO_THROW(player.ScrollToCard("President")) << "the first mission's fighter";
    const auto& items = player.World().Items;
    for (const auto& playcard : items.ListPlaycards()) {
        if (items.GetItem(playcard).TemplateId == "Ivan") EXPECT_EQ(items.GetPlaycard(playcard).Level, 2);
    }
    EXPECT_EQ(Taken("UpgradePlaycardCommand"), 1);
    EXPECT_EQ(Taken("CompleteCampaignMissionCheatCommand"), 2);
    ExpectOffline("the skip");
    ExpectNoErrors("the gang");
}

}  // namespace
}  // namespace scorvex::test

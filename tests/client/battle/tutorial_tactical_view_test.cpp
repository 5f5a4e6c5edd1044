// The tutorial's battle view over the shipped tutorial battles: the look circle that the director places, the cut
// scene that replaces the opponent's surrender in the second battle, and what stays as in any battle.

#include "client/battle/view/tutorial_tactical_view.h"

#include <filesystem>
#include <map>
#include <set>

#include <gmock/gmock.h>

#include "client/battle/entities/character.h"
#include "client/battle/entities/character_animation.h"
#include "client/battle/grid/tile_math.h"
#include "client/battle/scene/map_3d.h"
#include "client/battle/view/battle_hud.h"
#include "client/battle/view/dynamic_object_model.h"
#include "client/core/battle_assets.h"
#include "client/net/bus/message_broker.h"
#include "client/net/bus/screen_events.h"
#include "client/net/bus/world_events.h"
#include "engine/scene/fields.h"
#include "shared/commands/execution_context.h"
#include "shared/commands/tactical/setup_commands.h"
#include "shared/commands/tactical/turn_commands.h"
#include "shared/data/battle/maps.h"
#include "shared/data/battle/presentation.h"
#include "shared/data/game_data.h"
#include "shared/data/strategy/campaign.h"
#include "shared/data/strategy/playcards.h"
#include "shared/data/strategy/weapons.h"
#include "shared/events/battlefield_events.h"
#include "shared/server_api/battle_room_messages.h"
#include "shared/world/tactical/tactical_components.h"
#include "tests/client/battle/quiet_hud.h"
#include "tests/support/base/paths.h"
#include "tests/support/bots/bot_battle.h"
#include "tests/support/client/battle_scene.h"
#include "tests/support/engine/engine_fixture.h"
#include "tests/support/world/battle_fixture.h"

namespace scorvex::test {

/// A fighter without a body that arrives at once where it walks, and keeps its walks.
class TutorialWalker final : public Character {
public:
    static const RecordType& Table();

    // One entry for each order to walk, in the order given, so a test can check both the route and
    // that there was only one.
    std::vector<std::vector<Point>> walks;

    // The figure counts as idle even while it walks, so nothing has to wait for a body that it
    // doesn't have.
    bool IsBaseIdle() const override { return true; }
    // The walk is recorded as soon as it is ordered, but the figure moves only when the returned
    // sequence runs. It then jumps to the last cell of the path; an empty path leads to cell (0,
    // 0).
    SequencePtr MoveByPath(const std::vector<Point>& path, engine::Vec3) override {
        walks.push_back(path);
        auto sequence = std::make_shared<SequenceOfAction>();
        // The sequence can outlive the figure, so it holds a handle and does nothing to a figure
        // that has gone, instead of keeping a bare pointer.
        const engine::Handle<TutorialWalker> self = this;
        const engine::Vec3 last = TileMath::PointToVector3(path.empty() ? Point{} : path.back());
        sequence->Add([self, last] {
            if (self) self->Character::SetPositionOrtho(last, false);
            return ActionStatus::Next;
        });
        return sequence;
    }
};

SCORVEX_COMPONENT(TutorialWalker, Character)

namespace {

class NoHud final : public QuietHud {
public:
    // Removals are counted per figure rather than just noted, so a bar that is removed twice shows
    // up as well as one that is never removed.
    void RemoveHUD(IDynamicObject& figure) override { ++removed[&figure]; }

    std::map<IDynamicObject*, int> removed;
};

// Refuses each command the view would send for the player. The world changes only through the
// battle that the test runs itself, and through the view's ExecuteSpawn.
class Spectator final : public ITacticalCommandSink {
public:
    bool Check(const TacticalCommand&) const override { return false; }
    bool TryExecute(Shared<TacticalCommand>) override { return false; }
};

/// What the cut scene asked of the battle screen, with the dialogue that waits to be closed.
class RecordingScreen final : public ITutorialBattleScreen {
public:
    // The calls of the three methods go into one list, so a test can check their order across
    // methods.
    void HideInterface() override { calls.push_back("HideInterface"); }
    void ShowDialogue(std::string_view dialogueId, std::function<void()> onClosed) override {
        calls.push_back(std::string(dialogueId));
        // The callback is kept and not run: the cut scene stays at this dialogue until the test
        // calls Close.
        close = std::move(onClosed);
    }
    void MoveToComicsState(std::string comicsName) override { calls.push_back("Comics " + comicsName); }

    // The stored callback is emptied before it runs, so a dialogue opened from inside it can store
    // its own. Closing when no dialogue is waiting throws std::bad_function_call.
    void Close() { std::exchange(close, {})(); }

    std::vector<std::string> calls;
    std::function<void()> close;
};

/// A shipped tutorial battle with the starting squad against the mission's enemies, and the tutorial's view over it.
struct TutorialBattle {
    explicit TutorialBattle(const std::string& mapId) : battle(mapId, 1) {
        MountShippedBattle();
        // Set before the squads are spawned and the battle starts, so that the events of those
        // commands are published too.
        battle.AfterCommand = [](ExecutionContext& context) { PublishExecuted(context); };
        battle.SpawnStartingSquad(TeamId::Team1);
        battle.SpawnMissionEnemies();
        battle.Start();

        view = &engine::Node::Create("Battle").AddComponent<TutorialTacticalViewInstance>();
        engine::Node& figure = engine::Node::Create("Figure");
        figure.AddComponent<CharacterAnimation>();
        figure.AddComponent<BodyHolders>();
        figure.AddComponent<TutorialWalker>();
        // The template itself stays out of the scene; it is there to be copied. One figure serves
        // for the skins, and one bare node for the weapons.
        figure.SetActive(false);
        // The cache is filled under the prefab paths that the view will ask for, so it finds these
        // plain templates in place of the shipped figures. A skin without a prefab has no path to
        // be stored under.
        for (const auto& skin : battle.Data().GetPlaycardSkinTemplates()) {
            if (skin.Prefab) view->cachedTemplates[OrEmpty(skin.Prefab->FullPath)] = &figure;
        }
        engine::Node& weapon = engine::Node::Create("Weapon");
        weapon.SetActive(false);
        for (const auto& gun : battle.Data().GetWeaponTemplates()) {
            if (gun.Prefab)
                view->cachedTemplates[TacticalGameInstanceExtend::GetWeaponPrefabPath(battle.Data(), gun.Id)] = &weapon;
        }
        view->Hud = &hud;
        view->autoTurn = false;
        view->Screen = &screen;
        // The refused cells are looked up when a spawn is asked for, not here, so a test can add
        // one after the battle has been built. An empty result stands for a spawn that didn't
        // happen.
        view->ExecuteSpawn = [this](const SpawnPlaycardCommand& command) -> std::optional<ExecutionResult> {
            if (refused.contains(command.Position)) return std::nullopt;
            return battle.Run(std::make_shared<SpawnPlaycardCommand>(command));
        };
        // The HUD, the screen and the spawn function are in place before Init and the start, which
        // may already use them.
        view->Init(battle.Services, sink, TeamId::Team1);
        view->EventsQueue()->Init();
        auto start = view->StartGame();
        // At most 600 frames, or 20 seconds of play, are given to the start. A start that never
        // finishes fails the check below instead of hanging the test.
        for (int i = 0; i < 600 && start.IsPending(); ++i) Step(1);
        EXPECT_TRUE(start.IsDone() && view->IsAllSpawned());
    }
    // The view holds pointers to the HUD, the screen and the sink, which are members here. Members
    // are destroyed after this body has run, so the view has to go first.
    ~TutorialBattle() { view->GetNode().DestroyNow(); }

    void Step(int frames) { engine.Step(frames, 1.0f / 30); }
    /// The team gives up as the game instance makes it give up, once it has no living playcard.
    void Surrender(TeamId team) {
        // The command goes straight to the battle and not through the view's sink, which would
        // refuse it.
        SurrenderCommand surrender;
        surrender.Team = team;
        battle.Run(surrender);
    }

    std::vector<std::int32_t> Living(TeamId team) const {
        std::vector<std::int32_t> ids;
        for (const auto& entity : battle.Helpers().Playcards.List()) {
            if (entity.Side() == team && entity.IsAlive()) ids.push_back(entity.Id());
        }
        return ids;
    }
    // The id must belong to a playcard that the world knows: the result of Find is used without a
    // check.
    Point CellOf(std::int32_t id) const { return battle.Helpers().Playcards.Find(id)->Cell(); }

    // Declared first and so destroyed last: the members below are built and taken down while the
    // engine exists.
    TestEngine engine;
    BotBattle battle;
    TutorialTacticalViewInstance* view = nullptr;
    NoHud hud;
    Spectator sink;
    RecordingScreen screen;
    std::set<Point> refused;
};

TEST(TutorialTacticalViewTest, TheLookCircleCarriesTheHandAndTheHintAnchorAndGoesWithTheMissionsEnd) {
    TutorialBattle scene("TutorialMission1");
    TutorialTacticalViewInstance& view = *scene.view;
    engine::Node* circle = view.TutorialPoint();
    ASSERT_TRUE(circle && view.HintHelper() && view.CameraHelper());
    EXPECT_FALSE(circle->IsActiveSelf());
    EXPECT_EQ(view.HintHelper()->Parent(), circle);
    EXPECT_EQ(view.HintHelper()->LocalPosition(), (engine::Vec3{3, 0, -3}));
    // The hand stands on the circle.
    const std::size_t parts = circle->Children().size();
    // The hand is found by a part of its name, and exactly one is expected, so a second hand would
    // fail the test just like a missing one.
    EXPECT_EQ(std::ranges::count_if(
                  circle->Children(),
                  [](const engine::Node* child) { return child->Name().find("TutorialHand") != std::string::npos; }),
              1);

    // Made once: a second map initialisation keeps them.
    view.InitHelpers();
    EXPECT_EQ(view.TutorialPoint(), circle);
    EXPECT_EQ(circle->Children().size(), parts);

    // A pause and the return from it neither rebuild the scene nor change the zoom.
    view.IsZoomOut = true;
    const auto* first = view.GetEntityByID(scene.Living(TeamId::Team1).front());
    view.OnPause(true);
    scene.Step(60);
    view.OnPause(false);
    scene.Step(60);
    EXPECT_TRUE(view.IsZoomOut);
    // The pointers are compared, not the ids: a scene that was built again would have the same
    // fighter under a new figure.
    EXPECT_EQ(view.GetEntityByID(scene.Living(TeamId::Team1).front()), first);

    // The first mission has no cut scene: the opponent's surrender only ends the battle.
    circle->SetActive(true);
    scene.Surrender(TeamId::Team2);
    // The result of the battle is published by the test itself, after the surrender, as the
    // message that ends the mission for the view.
    MessageBroker::Tactical.Publish(
        api::BattleResolutionEvent{.WinningTeam = TeamId::Team1, .VictoryType = MissionVictoryType::Surrender});
    scene.Step(120);
    EXPECT_THAT(scene.screen.calls, testing::IsEmpty());
    EXPECT_FALSE(circle->IsActiveSelf());
}

TEST(TutorialTacticalViewTest, OnlyTheOpponentsSurrenderIsReplaced) {
    TutorialBattle scene("TutorialMission3");
    // The view was set up for Team1, so Team2 is the opponent. The same event is tried with each
    // team, and only the team decides the answer.
    for (const auto& [team, replaced] : {std::pair{TeamId::Team1, false}, std::pair{TeamId::Team2, true}}) {
        const auto wrapper = EventWrapper::Create(*scene.view, AnyOf<IEvent>(TeamHasSurrenderedEvent{.Team = team}),
                                                  EventWrapper::DEFAULT_ID, 0, 0);
        ASSERT_TRUE(wrapper);
        EXPECT_EQ(scene.view->SurrenderPredicate(wrapper), replaced) << EnumName(team);
    }
    // An event of another kind must be turned down by its type, before there is a team to look at.
    const auto moved = EventWrapper::Create(*scene.view, AnyOf<IEvent>(EntityHasMovedEvent{}), 0, 0, 0);
    EXPECT_FALSE(scene.view->SurrenderPredicate(moved));
}

TEST(TutorialTacticalViewTest, AReinforcementIsAFirstLevelSwatWithOneHitPointAndTheGunOfItsSpecialisation) {
    TutorialBattle scene("TutorialMission3");
    const GameData& data = scene.battle.Data();
    const auto command = scene.view->ReinforcementCommand({19, 4});
    const auto& swat = data.GetPlaycardTemplate("SWAT");
    EXPECT_EQ(command.Team, TeamId::Team2);
    EXPECT_EQ(command.Position, (Point{19, 4}));
    EXPECT_EQ(command.PlaycardTemplateId, "SWAT");
    EXPECT_EQ(command.Level, 1);
    EXPECT_EQ(command.MaxHitPoints, 1);
    EXPECT_EQ(command.Speed, swat.Speed);
    EXPECT_EQ(command.SkinTemplateId, swat.Skins[0].Id);
    EXPECT_EQ(command.RangedAccuracyBonus, 1.0f);
    // The gun expected below follows from this specialisation. If the shipped data changes it, the
    // test stops here rather than failing on a weapon that no longer applies.
    ASSERT_EQ(swat.WeaponSpecialization, WeaponType::MachineGun);
    EXPECT_EQ(command.RangedWeaponTemplateId, "SWATGun");
    EXPECT_EQ(command.RangedDamage, data.GetWeaponTemplate("SWATGun").DamageHitPoints);
    // The fighter gets one weapon: with a ranged one chosen, the melee weapon stays empty.
    EXPECT_FALSE(command.MeleeWeaponTemplateId);
}

TEST(TutorialTacticalViewTest, AReinforcementThatTheGameDataCannotArmOrDressFails) {
    struct Case {
        const char* name;
        std::string yaml;
        bool fails;
    };
    const std::string pistol = "WeaponTemplate: {Id: SheriffPistol, Type: Pistol, DamageHitPoints: 7}\n";
    // The first case has what a reinforcement needs and must succeed. The others leave out the
    // weapon for their specialisation or the skin, so a failure there comes from the missing piece
    // and not from the rest of the short data.
    for (const Case& c : {
             Case{"armed and dressed",
                  pistol + "PlaycardTemplate: {Id: SWAT, Skins: FighterSkin, "
                           "WeaponSpecialization: Pistol}",
                  false},
             Case{"without its pistol",
                  "PlaycardTemplate: {Id: SWAT, Skins: FighterSkin, WeaponSpecialization: Pistol}", true},
             Case{"without the bat", "PlaycardTemplate: {Id: SWAT, Skins: FighterSkin, WeaponSpecialization: Melee}",
                  true},
             Case{"without a default melee weapon",
                  "PlaycardTemplate: {Id: SWAT, Skins: FighterSkin, WeaponSpecialization: Unarmed}", true},
             Case{"without a skin", pistol + "PlaycardTemplate: {Id: SWAT, WeaponSpecialization: Pistol}", true},
         }) {
        SCOPED_TRACE(c.name);
        TestEngine engine;
        Battle battle(c.yaml);
        Spectator sink;
        auto& view = engine::Node::Create("Battle").AddComponent<TutorialTacticalViewInstance>();
        view.Init(battle.Services, sink, TeamId::Team1);
        if (c.fails) {
            // The command is refused by an exception and not returned half filled; which type of
            // exception it is doesn't matter here.
            EXPECT_ANY_THROW(view.ReinforcementCommand({19, 4}));
        } else {
            const SpawnPlaycardCommand command = view.ReinforcementCommand({19, 4});
            EXPECT_EQ(command.RangedWeaponTemplateId, "SheriffPistol");
            EXPECT_EQ(command.RangedDamage, 7);
            EXPECT_EQ(command.SkinTemplateId, "FighterSkin");
        }
        // The view is destroyed while the sink and the battle it was given are still alive.
        view.GetNode().DestroyNow();
    }
}

TEST(TutorialTacticalViewTest, TheSecondBattleEndsInTheArrivalOfThePoliceAndTheStoryVideo) {
    TutorialBattle scene("TutorialMission3");
    TutorialTacticalViewInstance& view = *scene.view;
    engine::Owner listener;
    int comics = 0;
    MessageBroker::Ui.Receive<UiTutorialComicsEvent>().Subscribe(listener,
                                                                 [&](const UiTutorialComicsEvent&) { ++comics; });
    // The spawn on the second cell is refused: the others come and walk in all the same.
    scene.refused.insert({12, 0});
    const std::vector<std::int32_t> gang = scene.Living(TeamId::Team1);
    ASSERT_GE(gang.size(), 3u);
    // The opponents present before the cut scene, kept to tell the newcomers from them later.
    const std::vector<std::int32_t> before = scene.Living(TeamId::Team2);

    scene.Surrender(TeamId::Team2);
    scene.Step(10);
    EXPECT_THAT(scene.screen.calls, testing::ElementsAre("HideInterface", "TutorialSecondBattleGetReward"));
    EXPECT_TRUE(view.IsDialogOpened());
    // Nothing walks while the player reads.
    scene.Step(60);
    // Y 18 is the column of the edge that the gang will walk to, so a fighter standing there now
    // would have left before the dialogue was closed.
    for (const std::int32_t id : gang) EXPECT_NE(scene.CellOf(id).Y, 18) << id;

    scene.screen.Close();
    scene.Step(2);
    // The gang walks off to the edge in the order of its arrival; the world takes the cells at once.
    std::int32_t row = 11;
    // The view's list gives the order of arrival. The first of the gang goes to (11, 18), the
    // second to (9, 18), the third to (7, 18), two rows apart each time.
    for (const auto& entry : view.allEntities) {
        if (std::ranges::find(gang, entry.id) == gang.end()) continue;
        EXPECT_EQ(scene.CellOf(entry.id), (Point{row, 18})) << entry.id;
        // Looking up a figure that was never removed creates a count of 0, so a missing removal
        // fails here just as a repeated one does.
        EXPECT_EQ(scene.hud.removed[entry.object.Get()], 1);
        row -= 2;
    }
    EXPECT_FALSE(view.IsEnabled());

    // Five seconds on, three reinforcements arrive; the cut scene waits for their figures, not for any four of the
    // opponent's, which were there all along.
    scene.Step(30 * 5 + 10);
    // One of the four spawns was refused. It leaves no gap in the list, so the three that came are
    // numbered 0 to 2.
    ASSERT_EQ(view.Reinforcements().size(), 3u);
    scene.Step(30 * 3);
    const std::vector<Point> destinations = {{14, 18}, {10, 15}, {6, 16}};
    for (std::size_t i = 0; i < destinations.size(); ++i) {
        const std::int32_t id = view.Reinforcements()[i];
        // The id must be new: a fighter that the opponent already had doesn't count as a
        // reinforcement.
        EXPECT_EQ(std::ranges::find(before, id), before.end());
        EXPECT_EQ(scene.CellOf(id), destinations[i]) << i;
        // The cast gives null both when there is no figure for the id and when the figure isn't
        // the test's walker, so the check after it covers both.
        auto* walker = dynamic_cast<TutorialWalker*>(view.GetEntityByID(id));
        ASSERT_TRUE(walker) << i;
        ASSERT_EQ(walker->walks.size(), 1u);
        EXPECT_EQ(walker->walks.front().back(), destinations[i]);
    }
    // The first comes by way of (16, 18).
    auto* first = dynamic_cast<TutorialWalker*>(view.GetEntityByID(view.Reinforcements()[0]));
    EXPECT_NE(std::ranges::find(first->walks.front(), Point{16, 18}), first->walks.front().end());
    EXPECT_EQ(scene.screen.calls.back(), "TutorialSecondBattleCops");

    scene.screen.Close();
    // 80 frames are about 2.7 s and the next 20 bring it to 3.3 s, so the video has to start about
    // three seconds after the dialogue is closed, neither at once nor much later.
    scene.Step(30 * 3 - 10);
    EXPECT_EQ(comics, 0);
    scene.Step(20);
    EXPECT_EQ(scene.screen.calls.back(), "Comics Tutorial");
    EXPECT_EQ(comics, 1);
    // With the story video taking over, the view's node is switched off.
    EXPECT_FALSE(view.GetNode().IsActiveSelf());
}

// The cut scene on the shipped map with the shipped figures, a picture at each of its moments under
// screenshots/battles/tutorial/ in the build folder.
TEST(TutorialTacticalViewTest, TheCutSceneIsDrawnWithTheGangWalkingOffAndThePoliceWalkingIn) {
    TestEngine game;
    MountShippedBattle();
    BotBattle battle("TutorialMission3", 1);
    battle.AfterCommand = [](ExecutionContext& context) { PublishExecuted(context); };
    battle.SpawnStartingSquad(TeamId::Team1);
    battle.SpawnMissionEnemies();
    battle.Start();
    RecordingScreen screen;
    TutorialTacticalViewInstance* view = nullptr;
    const std::string location = battle.Data().GetCampaignMission("TutorialMission3").Map->Location->Id;
    // The scene creates the view through this function, so the pointer stays null until it has
    // been called. The screen and the spawn function are set here, before the view is handed back
    // to be started.
    BattleScene scene(game, location, battle.Services, 1920, 1080, [&](engine::Node& root) -> BattleSceneController& {
        view = &root.AddComponent<TutorialTacticalViewInstance>();
        view->Screen = &screen;
        view->ExecuteSpawn = [&battle](const SpawnPlaycardCommand& command) -> std::optional<ExecutionResult> {
            return battle.Run(std::make_shared<SpawnPlaycardCommand>(command));
        };
        return *view;
    });
    ASSERT_TRUE(scene.Start());
    scene.PlayOut(300);
    const std::filesystem::path folder = BuildPath("screenshots/battles/tutorial");
    // Old pictures are removed first, so the folder holds only those of this run, even if the test
    // stops halfway.
    std::filesystem::remove_all(folder);
    const auto shoot = [&](const std::string& name) { BattleScene::Save(*scene.Draw(), folder / (name + ".png")); };
    const auto pass = [&](float seconds) {
        // The seconds are turned into whole frames, and a remaining part of a frame is dropped.
        for (int i = 0; i < static_cast<int>(seconds / BattleScene::FrameSeconds); ++i) scene.Frame();
    };
    // The director shows a cell with the look circle.
    view->TutorialPoint()->SetLocalPosition(view->mapGrid->Tiles.PointToUnit({10, 10}));
    view->TutorialPoint()->SetActive(true);
    pass(0.5f);
    shoot("look-circle");
    view->TutorialPoint()->SetActive(false);

    SurrenderCommand surrender;
    surrender.Team = TeamId::Team2;
    // The surrender starts the cut scene, and the passes below are timed against it.
    battle.Run(surrender);
    pass(1);
    ASSERT_TRUE(view->IsDialogOpened());
    screen.Close();
    // Four seconds fall inside the five-second wait, so the picture shows the gang walking and no
    // police yet.
    pass(4);
    shoot("walk-off");
    pass(5);
    // No cell is refused here, so the full four come, against three in the test above.
    ASSERT_EQ(view->Reinforcements().size(), 4u);
    shoot("police-arrive");
    pass(8);
    ASSERT_EQ(screen.calls.back(), "TutorialSecondBattleCops");
    for (std::size_t i = 0; i < 4; ++i) {
        const std::int32_t id = view->Reinforcements()[i];
        // The world takes the new cell at once while the figure walks there over time. The two
        // agree only when the walk has ended on the right cell.
        EXPECT_EQ(TileMath::PointToVector3(battle.Helpers().Playcards.Find(id)->Cell()),
                  view->GetEntityByID(id)->orthoPosition())
            << "the figure stands where the world has it: " << i;
    }
    shoot("police-in");
}

}  // namespace
}  // namespace scorvex::test

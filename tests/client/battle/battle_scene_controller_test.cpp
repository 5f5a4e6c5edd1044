// The battle scene controller over real battles: a whole bot battle spawned and played through it, the reactions
// that change a figure's values, the end of a turn with and without a new round, and the end of the battle.

#include <functional>
#include <string>
#include <vector>

#include "client/battle/scene/map_3d.h"
#include "client/battle/scene/static_object.h"
#include "client/battle/view/event_wrapper.h"
#include "client/battle/view/internal_events.h"
#include "engine/world/physics.h"
#include "shared/events/ability_events.h"
#include "tests/client/battle/quiet_hud.h"
#include "tests/client/battle/scene_controller_fixture.h"
#include "tests/support/engine/engine_fixture.h"

namespace scorvex::test {
namespace {

/// Takes no command: the view only watches.
class Spectator final : public ITacticalCommandSink {
public:
    // Refuses and records. Check is const but still has to log, which is why the list below is
    // mutable. Both entry points write to the same list, so an empty list shows that the view
    // neither probed nor ran a command.
    bool Check(const TacticalCommand& command) const override {
        asked.push_back(command.ToString());
        return false;
    }
    bool TryExecute(Shared<TacticalCommand> command) override {
        asked.push_back(command->ToString());
        return false;
    }
    mutable std::vector<std::string> asked;
};

// A battle view with an engine and a recording HUD around it. Member order matters: the engine is
// declared first, so it is built before the constructor body creates the node and is destroyed
// after the view and the HUD are gone.
struct Controller {
    Controller() { view = &engine::Node::Create("Battle").AddComponent<BattleSceneController>(); }
    ~Controller() {
        // Destroys the node while the HUD and the engine are still alive, since members go only
        // after this body. A test that destroys the node itself must set `view` to null first, or
        // this line would touch a dead object.
        if (view) view->GetNode().DestroyNow();
    }
    /// Steps until the queue is empty, at most `limit` frames.
    int PlayOut(float seconds, int limit = 200000) {
        // Both halves of the condition are needed: the list of events may be empty while an action
        // taken from it is still running. An already idle queue returns 0 without a single step,
        // so callers that expect events from a later frame must step before calling. A return
        // value equal to `limit` means the queue did not drain in time, which is why callers
        // compare with less-than.
        int frames = 0;
        auto& queue = *view->EventsQueue();
        while (frames < limit && (!queue.events.empty() || !queue.ActionsInProcess().empty())) {
            engine.Step(1, seconds);
            ++frames;
        }
        return frames;
    }
    void Spawn(float seconds) {
        // The start is asynchronous and advances only with engine frames, so it is stepped here
        // for at most 1000 of them. A failed ASSERT leaves just this function; the caller goes on
        // with an incomplete scene and the test is marked as failed.
        auto start = view->StartGame();
        for (int i = 0; i < 1000 && start.IsPending(); ++i) engine.Step(1, seconds);
        ASSERT_TRUE(start.IsDone());
        ASSERT_TRUE(view->IsAllSpawned());
    }

    TestEngine engine;
    BattleSceneController* view = nullptr;
    RecordingHud hud;
};

/// A bot battle of the first mission on a controller whose templates `fill` gives, each command published as the battle
/// room publishes it; it keeps the rounds and turns that the rules began, which the screen must show once each.
struct ShownBotBattle {
    using Fill = void (*)(const GameData&, std::unordered_map<std::string, engine::Handle<engine::Node>>&);

    // `view` is a reference into `scene`, so `scene` has to stay declared before it. The body then
    // follows a fixed order: templates, HUD and sink are in place before the squads are spawned
    // and the view's start is played.
    ShownBotBattle(float seconds, Fill fill) : view(*scene.view) {
        fill(battle.Data(), view.cachedTemplates);
        view.Hud = &scene.hud;
        view.autoTurn = false;
        view.Init(battle.Services, sink, TeamId::Team1);
        view.EventsQueue()->Init();
        // Set before the squads are spawned and the battle starts, so that commands run from then
        // on reach the view. The expected values are read from the same context that is published
        // afterwards, which makes the rules, not the view, the source of what the screen must
        // show.
        battle.AfterCommand = [this](ExecutionContext& context) {
            if (dynamic_cast<const EndTurnCommand*>(context.Command.get())) {
                for (const auto& event : context.Events) {
                    const auto* end = event.As<EndOfTurnEvent>();
                    // An end that names Neutral as the next team hands the turn to nobody and is
                    // not counted. The loop stops at the first event that does count, so one
                    // command adds at most one expected turn.
                    if (!end || end->NextTeam == TeamId::Neutral) continue;
                    ++expectedTurns;
                    // The assignment inside the call records the new round and remembers it in one
                    // step. For example, ends carrying round numbers 1, 2, 2, 3 give four expected
                    // turns but only the rounds 2 and 3, because `round` starts at 1.
                    if (end->NewRoundNumber != round) expectedRounds.push_back(round = end->NewRoundNumber);
                    break;
                }
            }
            PublishExecuted(context);
        };
        battle.SpawnStartingSquad(TeamId::Team1);
        battle.SpawnMissionEnemies();
        battle.Start();
        scene.Spawn(seconds);
    }

    /// The queue has played everything, nothing was asked of the sink, each round was announced once, each end of turn
    /// played, and the battle ended once on screen.
    void ExpectEverythingShownOnce() {
        auto& queue = *view.EventsQueue();
        EXPECT_TRUE(queue.events.empty());
        EXPECT_EQ(queue.LinkCount(0), 0);
        // The streamed text is evaluated only when the check fails, that is when the list has an
        // entry, so front() is never called on an empty list.
        EXPECT_TRUE(sink.asked.empty()) << sink.asked.front();
        EXPECT_EQ(heard.rounds, expectedRounds);
        EXPECT_EQ(static_cast<int>(heard.turns.size()), expectedTurns);
        // Guards the comparisons above against passing on a trivial battle: at least two round
        // changes must have happened, so an empty list of rounds on both sides cannot count as
        // success.
        EXPECT_GT(expectedRounds.size(), 1u);
        EXPECT_EQ(heard.completed, 1);
    }

    Controller scene;
    BattleSceneController& view;
    Heard heard;
    BotBattle battle{"Mission01_1", 3};
    Spectator sink;
    std::vector<std::int32_t> expectedRounds;
    int expectedTurns = 0;
    // Round 1 is under way from the start and is not expected as an announcement; the first number
    // that differs from this value is the first one expected.
    std::int32_t round = 1;
};

// Plays a bot battle on stub figures at the given frame length, then compares the scene with the
// world. The world runs ahead of the screen here: a few frames pass between turns and the
// remaining queue is played at the end, so the view must cope with a long backlog.
void PlayBotBattle(float seconds) {
    // The death counts are reached through a static function and outlive one battle, so counts
    // left by an earlier run in the same process would spoil the check for exactly one death per
    // fighter.
    PlayFigure::Deaths().clear();
    ShownBotBattle shown(seconds, FillTemplates);
    Controller& scene = shown.scene;
    BattleSceneController& view = shown.view;
    BotBattle& battle = shown.battle;

    // Every playcard has a figure with its panel, and the first of the team on turn is current.
    std::map<std::int32_t, PlayFigure*> figures;
    // The figures are collected before the first command because a fighter that dies is removed
    // from the view's entities and could no longer be looked up by its id at the end.
    for (const auto& entity : battle.Helpers().Playcards.List()) {
        auto* figure = dynamic_cast<PlayFigure*>(view.GetEntityByID(entity.Id()));
        ASSERT_TRUE(figure) << entity.Id();
        figures[entity.Id()] = figure;
        EXPECT_TRUE(scene.hud.made.contains(figure));
        EXPECT_EQ(figure->model()->IsEnemy, entity.Side() != TeamId::Team1);
        EXPECT_EQ(figure->Armed(), entity.HasAbility("RangedAttack") ? "RangedAttack" : "MeleeAttack");
    }
    ASSERT_TRUE(view.CurrentPlaycard());
    EXPECT_EQ(view.CurrentPlaycard()->model()->teamId, TeamId::Team1);

    // The turn cap keeps two bots that never finish each other from looping forever. If it is
    // reached without a winner, the ASSERT below fails the test.
    while (!battle.Winner() && battle.Turn() <= 40) {
        battle.Play(battle.TeamOnTurn() == TeamId::Team1 ? Bot::Roles : Bot::ActionList);
        battle.EndTurn();
        // Three frames are far too few to show a turn (a tenth of a second at thirty frames a
        // second, 0.75 seconds at four), so events pile up in the queue on purpose.
        scene.engine.Step(3, seconds);
    }
    ASSERT_TRUE(battle.Winner().has_value());
    const TeamId winner = *battle.Winner();
    // The test announces the result itself, after the last end of turn, so it queues up behind
    // everything the battle produced. The single completion expected later comes from this one
    // event.
    MessageBroker::Tactical.Publish(
        api::BattleResolutionEvent{.WinningTeam = winner, .VictoryType = MissionVictoryType::Elimination});

    EXPECT_LT(scene.PlayOut(seconds), 200000);
    shown.ExpectEverythingShownOnce();
    EXPECT_FALSE(view.isReady);
    EXPECT_EQ(view.GetLastTeam(), winner);

    // The scene ends as the world: the dead died once and left the view (their objects go a little later), the
    // living stand on their cells with the values that the world gives them, and only the winners strike the pose.
    int dead = 0;
    for (const auto& entity : battle.Helpers().Playcards.List()) {
        SCOPED_TRACE(entity.Id());
        if (entity.IsDead()) {
            ++dead;
            // Indexing the map yields 0 for a fighter whose death was never played, so a missed
            // death fails here just as a repeated one does.
            EXPECT_EQ(PlayFigure::Deaths()[entity.Id()], 1);
            EXPECT_FALSE(view.allEntities.Contains(entity.Id()));
            EXPECT_TRUE(view.allDeadEntities.contains(entity.Id()));
            // The stored pointer serves only as a key here. The figure's object may already be
            // destroyed by this time, so it must not be dereferenced in this branch.
            EXPECT_EQ(scene.hud.removed[figures[entity.Id()]], 1);
            continue;
        }
        PlayFigure& figure = *figures[entity.Id()];
        EXPECT_EQ(figure.deaths, 0);
        EXPECT_EQ(figure.orthoPosition(), TileMath::PointToVector3(entity.Cell()));
        EXPECT_EQ(figure.model()->HitPoints, entity.Entity().GetComponent<HealthComponent>()->HitPoints);
        // The winners' pose begins with their panels hidden.
        EXPECT_EQ(scene.hud.shown.contains(&figure), entity.Side() == winner);
    }
    // Without at least one dead fighter the branch for the dead would never have run, and the loop
    // would prove nothing about it.
    EXPECT_GT(dead, 0);
}

/// A head panel that keeps the line of text it shows.
class TextPanel final : public StubHUDLayout {
public:
    static const RecordType& Table();
};
SCORVEX_COMPONENT(TextPanel, HUDLayout)

struct Talker final : StubDynamicObject {
    static const RecordType& Table();
};
SCORVEX_COMPONENT(Talker, StubDynamicObject)

TEST(BattleSceneControllerTest, AFloatingMessageShowsForTwoSecondsAndTheNextTakesItsPlaceAtOnce) {
    // The times are chosen so that one shared timer would be caught. The first message shows at 0
    // seconds and the second at 1.5. At 3.0 the second is 1.5 seconds old and must still show,
    // although two seconds from the first message ended at 2.0. At 3.6 it is 2.1 seconds old and
    // must be gone.
    TestEngine engine;
    auto& view = engine::Node::Create("View").AddComponent<BattleSceneController>();
    // Builds a figure with its own text panel and returns both, so the test can speak through the
    // figure and read the panel directly.
    const auto talker = [](const char* name) -> std::pair<Talker*, TextPanel*> {
        auto& figure = engine::Node::Create(name).AddComponent<Talker>();
        auto& panel = figure.GetNode().AddComponent<TextPanel>();
        figure.SetHUD(engine::Handle<HUDLayout>(&panel));
        return {&figure, &panel};
    };
    const auto [first, firstText] = talker("First");
    const auto [second, secondText] = talker("Second");
    view.ShowMessage(*first, "Out of range");
    EXPECT_EQ(firstText->text, "Out of range");
    engine.Step(15, 0.1f);
    view.ShowMessage(*second, "No points");
    // No frame has passed since the second message, so the first text must be cleared within the
    // call itself and not by a timer.
    EXPECT_FALSE(firstText->text);
    EXPECT_EQ(secondText->text, "No points");
    engine.Step(15, 0.1f);
    EXPECT_TRUE(secondText->text) << "its own two seconds";
    engine.Step(6, 0.1f);
    EXPECT_FALSE(secondText->text);
    engine.TakeLog();
}

TEST(BattleSceneControllerTest, ArmingAnAbilityChoosesItsTargetAsTheGameDataSays) {
    // The four templates differ just in what the choice depends on: the target type and, for
    // SecondWind, a trigger. SecondWind and Rally are both Targeted, so the trigger alone explains
    // why one gets no target in the table below.
    const Battle battle(R"(
AbilityTemplate:
  - {Id: Brace, Type: Self}
  - {Id: Lob, Type: Ground}
  - {Id: Rally, Type: Targeted}
  - {Id: SecondWind, Type: Targeted, Trigger: GotHpDamage}
)");
    // The provider is the identity that grants the ability. The same ability is tried with
    // different providers, because the choice depends on that as well as on the setting: Lob finds
    // a target from a utility item but not from a playcard.
    const auto by = [](IdentityType type) {
        return IdentityRef(std::make_shared<Identity>("1", Text{}, type, nullptr));
    };
    const auto ability = [&](const char* id, IdentityType provider) {
        return Ability(battle.Data().GetAbilityTemplate(id), by(provider));
    };
    using Choice = BattleSceneController::AutoTarget;
    using Setting = ActionType;
    // One row of the decision table: an ability, what grants it, the automatic targeting setting
    // and the expected choice. Rows come in contrasting groups that change one input at a time, so
    // a failing row points to the condition that broke.
    struct Case {
        const char* ability;
        IdentityType provider;
        ActionType setting;
        Choice choice;
    };
    const Case cases[] = {
        {"RangedAttack", IdentityType::Weapon, Setting::attackAction, Choice::Nearest},
        {"MeleeAttack", IdentityType::Weapon, Setting::attackAction, Choice::Nearest},
        {"RangedAttack", IdentityType::Weapon, Setting::moveAction, Choice::None},
        {"Brace", IdentityType::Playcard, Setting::None, Choice::Self},
        // An ability of the fighter's own needs both bits of `abilityAction`: `attackAction` alone is not enough.
        {"Rally", IdentityType::Playcard, Setting::abilityAction, Choice::Nearest},
        {"Rally", IdentityType::Playcard, Setting::attackAction, Choice::None},
        {"SecondWind", IdentityType::Playcard, Setting::abilityAction, Choice::None},
        {"Lob", IdentityType::UtilityItem, Setting::utilityAction, Choice::Nearest},
        {"Lob", IdentityType::UtilityItem, Setting::abilityAction, Choice::None},
        {"Lob", IdentityType::Playcard, Setting::utilityAction, Choice::None},
    };
    for (const Case& c : cases) {
        // Names the row in failure output, as ability, provider and setting, since the loop shares
        // a single assertion.
        SCOPED_TRACE(std::string(c.ability) + " " + EnumName(c.provider) + " " + EnumName(c.setting));
        const Ability armed = ability(c.ability, c.provider);
        // The function is static and takes its inputs as arguments, so the table needs the game
        // data but neither a scene nor a spawned battle.
        EXPECT_EQ(
            BattleSceneController::ChooseAutoTarget(c.setting, armed, battle.Data().GetAbilityTemplate(c.ability)),
            c.choice);
    }
}

TEST(BattleSceneControllerTest, TheStartOfTheBattleListsEachTeamsPlaycardsALineEach) {
    // The log accumulates, so its length is noted first and only the text written after this point
    // is searched. Otherwise the start of an earlier battle could satisfy the check.
    const auto before = MemoryLogs::Contents().size();
    ShownBotBattle shown(1.0f / 30, FillTemplates);
    std::map<TeamId, std::vector<std::string>> squads;
    for (const auto& entity : shown.battle.Helpers().Playcards.List()) {
        squads[entity.Side()].push_back(entity.Playcard()->ToString());
    }
    ASSERT_EQ(squads.size(), 2u);
    // Puts line breaks between the texts but none after the last, so two entries "a" and "b"
    // become "a", a break and "b". The expected text below therefore adds its own final break.
    const auto lines = [](const std::vector<std::string>& texts) {
        std::string joined;
        for (const auto& text : texts) joined += (joined.empty() ? "" : "\n") + text;
        return joined;
    };
    // The match is exact, including the space before the line break after "Start Battle" and the
    // one before the Team2 heading.
    const std::string expected = "Start Battle \nTeam1 playcards:\n" + lines(squads[TeamId::Team1]) +
                                 " \nTeam2 playcards:\n" + lines(squads[TeamId::Team2]) + "\n";
    EXPECT_NE(MemoryLogs::Contents().substr(before).find(expected), std::string::npos);
}

TEST(BattleSceneControllerTest, TheMapIsSetUpFromTheWorldsGridAndAWorldWithoutItFails) {
    Spectator sink;
    {
        // Each case lives in its own block so that its engine and world are gone before the next
        // controller builds another engine.
        Controller intact;
        Battle battle;
        intact.view->Init(battle.Services, sink, TeamId::Team1);
        EXPECT_TRUE(intact.view->IsMapInitialized);
    }
    {
        Controller broken;
        Battle battle;
        // Only the grid's component is removed; the world itself stays registered. This separates
        // a world without a grid from the last case, where the container has no world at all.
        battle.World().Tactical().Grid.Get().RemoveComponent<GridComponent>();
        EXPECT_ANY_THROW(broken.view->Init(battle.Services, sink, TeamId::Team1));
        // The flag must stay false after the failure, so that a map that was only partly set up is
        // never taken for a finished one.
        EXPECT_FALSE(broken.view->IsMapInitialized);
    }
    Controller worldless;
    const ServiceContainer noWorld(nullptr);
    EXPECT_ANY_THROW(worldless.view->Init(noWorld, sink, TeamId::Team1));
    EXPECT_FALSE(worldless.view->IsMapInitialized);
}

// The props of the map's scene take the cells under them from the world's grid as the map is set up, so that a
// wall's cells are its own and a shield shows over it.
TEST(BattleSceneControllerTest, TheMapsPropsFindTheirCellsInTheWorldsGridAsTheMapIsSetUp) {
    TestEngine engine;
    engine.Mount({{"assets/_prefabs/tactical/hud/sheild.prefab", "Box: {}\n"}});
    // The one wall is in the third row and the fourth column. Counted from zero that is column 3
    // and row 2, which is the Point{3, 2} expected of the prop below.
    Battle battle("", R"(
        ..........
        ..........
        ...#......
        ..........
        ..........
        ..........
        ..........
        ..........
        ..........
        ..........)");
    engine::Node& root = engine::Node::Create("Battle");
    engine::Node& wall = engine::Node::Create("Wall", &root);
    // Cell (3, 2) of the plain world: ortho (2, 0, 3).
    wall.SetLocalPosition({-0.98f * 2, 0, -0.98f * 3});
    // The box is narrower than the 0.98 spacing of cells and centred on its own cell, so the prop
    // covers that one cell and no neighbour. A wider box would add points to the zone.
    wall.AddComponent<engine::BoxCollider>().Size = {0.5f, 1, 0.5f};
    StaticObject& prop = wall.AddComponent<StaticObject>();
    root.AddComponent<Map3D>();
    auto& view = root.AddComponent<BattleSceneController>();
    Spectator sink;
    view.Init(battle.Services, sink, TeamId::Team2);
    // The zone is checked right after Init with no frame stepped, so the props must find their
    // cells during the map's set-up and not on a later update.
    EXPECT_THAT(prop.Zone, testing::ElementsAre(Point{3, 2}));
    // The shield may take a few frames to appear. The loop stops as soon as it does and gives up
    // after ten, leaving the check below to report the failure.
    for (int i = 0; i < 10 && !prop.safeIcon(); ++i) engine.Step(1, 1.0f / 30);
    EXPECT_TRUE(prop.safeIcon()) << "a wall's shield";
    // This root belongs to no Controller, so it is destroyed by hand while the battle, the sink
    // and the engine that the view refers to are still in scope.
    root.DestroyNow();
}

TEST(BattleSceneControllerTest, PlaysAWholeBotBattleAtThirtyFramesASecond) { PlayBotBattle(1.0f / 30); }

TEST(BattleSceneControllerTest, PlaysAWholeBotBattleAtFourFramesASecond) { PlayBotBattle(0.25f); }

/// The shipped figure for every look of fighter and the shipped weapon of each weapon that has one (the pistol for
/// the rest), as the view would load them; the assets are mounted and their components registered.
void FillShippedTemplates(const GameData& data,
                          std::unordered_map<std::string, engine::Handle<engine::Node>>& templates) {
    // The layer names, the component registry and the mounted assets are all set up before the
    // first template is loaded below, as loading builds nodes from those assets.
    engine::Layers::Name(8, "World");
    engine::Layers::Name(9, "DynamicObjects");
    engine::Layers::Name(10, "Characters");
    engine::Layers::Name(11, "RaycastGround");
    RegisterComponents(engine::Assets::Current().Registry);
    MountShippedAssets();
    auto& assets = engine::Assets::Current();
    const engine::Handle<engine::Node> figure = assets.LoadTemplate("Battle/Characters/IvanDefaultSkin");
    const engine::Handle<engine::Node> pistol = assets.LoadTemplate("Battle/Weapons/Pistol");
    ASSERT_TRUE(figure);
    ASSERT_TRUE(pistol);
    // One inactive node stands in for every item template. It is only copied from, and keeping it
    // inactive keeps the template itself out of the running scene.
    engine::Node& stuff = engine::Node::Create("Stuff");
    stuff.AddComponent<DynamicObject>();
    stuff.SetActive(false);
    for (const auto& skin : data.GetPlaycardSkinTemplates()) {
        // Every look maps to the same shipped figure, so a battle with any mix of skins finds a
        // template under each path it asks for.
        if (skin.Prefab) templates[OrEmpty(skin.Prefab->FullPath)] = figure;
    }
    for (const auto& stuffTemplate : data.GetStuffTemplates()) {
        if (stuffTemplate.Prefab) templates[OrEmpty(stuffTemplate.Prefab->FullPath)] = &stuff;
    }
    for (const auto& weaponTemplate : data.GetWeaponTemplates()) {
        if (!weaponTemplate.Prefab) continue;
        const std::string path = TacticalGameInstanceExtend::GetWeaponPrefabPath(data, weaponTemplate.Id);
        const engine::Handle<engine::Node> own = assets.LoadTemplate(path);
        // An unset handle means that no asset was found under the weapon's path. The entry is
        // still written, with the pistol, so that no weapon with a prefab is left without a
        // template.
        templates[path] = own ? own : pistol;
    }
}

/// The same whole bot battle with the shipped fighters, weapons and presentations: every use of an ability plays
/// through the fighters' own presentations to its end.
void PlayBotBattleWithShippedFighters(float seconds) {
    // Unlike the battle on stub figures, this one drains the queue after each turn, so the full
    // presentations are played in step with the world and a stuck sequence is reported in the turn
    // that caused it.
    ShownBotBattle shown(seconds, FillShippedTemplates);
    Controller& scene = shown.scene;
    BattleSceneController& view = shown.view;
    BotBattle& battle = shown.battle;

    std::map<std::int32_t, Character*> figures;
    // Two views of the same figures: the raw pointers remain usable as keys after death, while the
    // handles become false once the object is destroyed, so the body can be examined only while it
    // still exists.
    std::map<std::int32_t, engine::Handle<Character>> bodies;
    for (const auto& entity : battle.Helpers().Playcards.List()) {
        auto* figure = dynamic_cast<Character*>(view.GetEntityByID(entity.Id()));
        ASSERT_TRUE(figure) << entity.Id();
        ASSERT_TRUE(figure->abilities()) << entity.Id();
        figures[entity.Id()] = figure;
        bodies[entity.Id()] = figure;
    }

    auto& queue = *view.EventsQueue();
    while (!battle.Winner() && battle.Turn() <= 40) {
        battle.Play(battle.TeamOnTurn() == TeamId::Team1 ? Bot::Roles : Bot::ActionList);
        battle.EndTurn();
        scene.engine.Step(3, seconds);
        // Each turn's sequences play out before the next turn, as a player would watch them.
        ASSERT_LT(scene.PlayOut(seconds, static_cast<int>(120 / seconds)), static_cast<int>(120 / seconds))
            << "turn " << battle.Turn() << ", " << queue.events.size() << " events left";
    }
    ASSERT_TRUE(battle.Winner().has_value());
    const TeamId winner = *battle.Winner();
    MessageBroker::Tactical.Publish(
        api::BattleResolutionEvent{.WinningTeam = winner, .VictoryType = MissionVictoryType::Elimination});

    EXPECT_LT(scene.PlayOut(seconds, static_cast<int>(120 / seconds)), static_cast<int>(120 / seconds));
    shown.ExpectEverythingShownOnce();

    // The dead died once on screen and left the view; the living stand where the world has them.
    int dead = 0;
    for (const auto& entity : battle.Helpers().Playcards.List()) {
        SCOPED_TRACE(entity.Id());
        if (entity.IsDead()) {
            ++dead;
            EXPECT_FALSE(view.allEntities.Contains(entity.Id()));
            EXPECT_TRUE(view.allDeadEntities.contains(entity.Id()));
            EXPECT_EQ(scene.hud.removed[figures[entity.Id()]], 1);
            // Its body stays a while, fallen.
            if (const engine::Handle<Character>& body = bodies[entity.Id()]) EXPECT_TRUE(body->IsDead());
            continue;
        }
        Character& figure = *figures[entity.Id()];
        EXPECT_FALSE(figure.IsDead());
        EXPECT_FALSE(figure.IsBusy());
        // Compared by cell and not by exact coordinates, as is done for the stub figures: what has
        // to agree with the world is the cell that the shipped fighter ends on.
        EXPECT_EQ(Vector3Extend::ToPoint(figure.orthoPosition()), entity.Cell());
        EXPECT_EQ(figure.model()->HitPoints, entity.Entity().GetComponent<HealthComponent>()->HitPoints);
    }
    EXPECT_GT(dead, 0);
}

TEST(BattleSceneControllerTest, PlaysAWholeBotBattleWithTheShippedFightersAtThirtyFramesASecond) {
    PlayBotBattleWithShippedFighters(1.0f / 30);
}

TEST(BattleSceneControllerTest, PlaysAWholeBotBattleWithTheShippedFightersAtFourFramesASecond) {
    PlayBotBattleWithShippedFighters(0.25f);
}

/// The fixture's fighters wear a look that has a figure.
constexpr std::string_view Looks = R"(
PlaycardSkinTemplate: {Id: FighterSkin, IsDefault: true, Prefab: {FullPath: Battle/Characters/IvanDefaultSkin}}
WeaponPrefab:
  - {Id: Pistol, FullPath: Battle/Weapons/Pistol}
  - {Id: Knife, FullPath: Battle/Weapons/Knife}
WeaponTemplate:
  - {Id: Pistol, Type: Pistol, DamageHitPoints: 20, AttackCost: 1, Accuracy: 1, MaximalAttackRange: 5,
     MagazineSize: 6, GrantedAbilities: RangedAttack, Prefab: Pistol}
  - {Id: Knife, Type: Melee, DamageHitPoints: 30, AttackCost: 1, Accuracy: 1, MaximalAttackRange: 1,
     GrantedAbilities: MeleeAttack, Prefab: Knife}
)";

/// A fixture's battle shown by the controller, with a hero of the player's and a thug.
struct SmallBattle {
    // Members are declared as battle, sink, scene, so the sink can be built on the battle, and the
    // scene is torn down first while both still exist. Passing false for `queueReady` leaves the
    // event queue uninitialised, which is how tests reproduce a battle that is still loading.
    explicit SmallBattle(bool queueReady = true, std::string_view moreData = {})
        : battle(std::string(Looks) + std::string(moreData)), sink(battle) {
        hero = battle.Spawn({.Team = TeamId::Team1, .At = {1, 1}}).Id();
        thug = battle.Spawn({.Team = TeamId::Team2, .At = {4, 1}}).Id();
        battle.Start();
        FillTemplates(battle.Data(), scene.view->cachedTemplates);
        scene.view->Hud = &scene.hud;
        scene.view->Init(battle.Services, sink, TeamId::Team1);
        if (queueReady) scene.view->EventsQueue()->Init();
        scene.Spawn(1.0f / 30);
    }
    BattleSceneController& View() const { return *scene.view; }
    // The id must belong to a figure still in the view. The cast result is dereferenced unchecked,
    // so this is not for fighters that have died and been removed.
    PlayFigure& Figure(std::int32_t id) const { return *dynamic_cast<PlayFigure*>(View().GetEntityByID(id)); }
    /// Ends the turn on the server once for each of those teams in turn, each end published as the battle room does.
    void EndTurnsOnTheServer(std::initializer_list<TeamId> teams) {
        for (const TeamId team : teams) {
            // Ends the turn of whichever team has it, while `team` only goes into the published
            // command. The list must therefore follow the real order of turns, or the command and
            // its events would disagree.
            battle.EndTurn();
            const auto events = battle.AllEvents();
            PublishNextFrame(Executed(battle.Services, Shared<Command>(std::make_shared<EndTurnCommand>(team)), events),
                             MessageBroker::TacticalCommand, MessageBroker::Tactical);
        }
    }
    /// Plays the event as the queue would.
    void Play(AnyOf<IEvent> event) {
        // Hands the event straight to the queue, without the message broker or the world, and
        // returns when its presentation is over. The model therefore changes only by what the
        // event carries, while the world keeps its old values.
        auto* queue = View().EventsQueue();
        queue->OnEvent(event);
        scene.PlayOut(1.0f / 30);
    }

    Battle battle;
    PublishingSink sink;
    Controller scene;
    std::int32_t hero = 0, thug = 0;
};

// Builds the two-level source that a change by an ability carries: the ability's identity, owned
// by the identity of the playcard that used it. The reactions need both, the owner for who struck
// and the ability's name for how.
IdentityRef Source(std::int32_t playcard, const std::string& ability = "RangedAttack") {
    auto owner = std::make_shared<Identity>(playcard, Text("Fighter"), IdentityType::Playcard, nullptr);
    return IdentityRef(std::make_shared<Identity>(ability, Text(ability), IdentityType::Ability, IdentityRef(owner)));
}

TEST(BattleSceneControllerTest, ALifeChangeShowsItsNumberAndABlowOnlyWhereOneLanded) {
    // `blow` tells whether the figure must play being hit, and `fromOwnCell` whether that hit
    // comes from its own position because there is no attacker to look at. A hit is expected for
    // foreign or unsourced damage and even for a change of 0, but not for healing, fire or the
    // fighter's own act.
    struct Case {
        const char* name;
        std::int32_t delta;
        bool byThug;
        const char* ability;
        bool blow;
        bool fromOwnCell;
    };
    for (const Case& c :
         {Case{"damage", -7, true, "RangedAttack", true, false}, Case{"healing", 5, true, "RangedAttack", false, false},
          Case{"no change", 0, true, "RangedAttack", true, false},
          Case{"fire bottle", -4, true, "ItemMolotovCocktail", false, false},
          Case{"own blow", -3, false, "RangedAttack", false, false},
          Case{"nobody's", -2, false, nullptr, true, true}}) {
        SCOPED_TRACE(c.name);
        SmallBattle fight;
        PlayFigure& hero = fight.Figure(fight.hero);
        EntityHitPointsChangedEvent event;
        event.Entity = PlaycardIdentity(fight.hero);
        // Without an ability the source stays unset, which is the case of damage that nobody
        // dealt.
        if (c.ability) event.ChangeSource = Source(c.byThug ? fight.thug : fight.hero, c.ability);
        event.Delta = c.delta;
        // The event carries the change and the resulting value separately. With a delta of -7 the
        // model must read 33, while the number shown over the figure is -7.
        event.HitPoints = 40 + c.delta;
        fight.Play(AnyOf<IEvent>(event));

        EXPECT_EQ(hero.model()->HitPoints, 40 + c.delta);
        // Exactly one number is expected in each case, including the change of 0, so the number
        // does not depend on whether a blow is played.
        EXPECT_THAT(fight.scene.hud.numbers[&hero], testing::ElementsAre(c.delta));
        ASSERT_EQ(hero.blows.size(), c.blow ? 1u : 0u);
        if (!c.blow) continue;
        // Figures without a weapon object strike as a single hit of the first attack.
        EXPECT_EQ(hero.blows[0].damageType, DamageType::SingleHit);
        EXPECT_EQ(hero.blows[0].attackType, AttackType::Attack1);
        EXPECT_EQ(hero.blows[0].damage, c.delta);
        EXPECT_EQ(hero.blows[0].from, c.fromOwnCell ? hero.orthoPosition() : fight.Figure(fight.thug).orthoPosition());
        // Reached only in the cases with a blow. The victim takes the thug as its target when the
        // thug struck, and has no target when the damage came from nobody.
        EXPECT_EQ(hero.MyTarget() != nullptr, c.byThug);
    }
}

TEST(BattleSceneControllerTest, ALifeChangeByAWeaponModificationIsCaptionedByItsItemAndOneTheDataLacksFails) {
    SmallBattle fight(true, R"(
WeaponModificationTemplate:
  - Id: LongBarrel
    Item: {DisplayName: {en-US: Long barrel, ru-RU: Long barrel}}
    Restriction: RangedWeapon
)");
    PlayFigure& hero = fight.Figure(fight.hero);
    // Plays a heal of 3 whose source is a weapon modification named by the given id. Its owner is
    // the hero itself, so the two calls differ in nothing but whether the game data knows the
    // modification.
    const auto healBy = [&](const std::string& modification) {
        EntityHitPointsChangedEvent event;
        event.Entity = PlaycardIdentity(fight.hero);
        event.ChangeSource = IdentityRef(std::make_shared<Identity>(
            "5", Text(modification), IdentityType::WeaponModification, PlaycardIdentity(fight.hero)));
        event.Delta = 3;
        event.HitPoints = 43;
        fight.Play(AnyOf<IEvent>(event));
    };
    healBy("LongBarrel");
    EXPECT_THAT(fight.scene.hud.labels[&hero], testing::ElementsAre("Long barrel"));
    const auto before = MemoryLogs::Contents().size();
    // The missing template must not break the queue: the failure ends up in the log, Play returns
    // normally, and the list of captions still holds only the first one.
    healBy("Silencer");
    EXPECT_THAT(fight.scene.hud.labels[&hero], testing::ElementsAre("Long barrel"));
    EXPECT_THAT(MemoryLogs::Contents().substr(before),
                testing::AllOf(testing::HasSubstr("WeaponModificationTemplate"), testing::HasSubstr("Silencer")));
}

TEST(BattleSceneControllerTest, AFighterOutOfActionsIsLoggedByItsTextFormAsTheTurnMovesOn) {
    Battle battle(std::string(Looks) + "UiBattleSettings: {Id: 1}\n");
    const std::int32_t hero = battle.Spawn({.Team = TeamId::Team1, .At = {1, 1}}).Id();
    battle.Spawn({.Team = TeamId::Team2, .At = {4, 1}});
    battle.Start();
    Controller scene;
    BattleSceneController& view = *scene.view;
    FillTemplates(battle.Data(), view.cachedTemplates);
    view.Hud = &scene.hud;
    PublishingSink sink(battle);
    view.Init(battle.Services, sink, TeamId::Team1);
    view.EventsQueue()->Init();
    scene.Spawn(1.0f / 30);
    ASSERT_EQ(view.CurrentTeamID, TeamId::Team1);
    // The points belong to the team and not to the fighter, so emptying the team's pool is enough
    // to leave this figure without actions. The ASSERT below confirms that the model sees it
    // without any event.
    battle.ActionPoints(TeamId::Team1) = 0;
    auto& figure = *dynamic_cast<PlayFigure*>(view.GetEntityByID(hero));
    ASSERT_FALSE(figure.model()->HaveActions());

    const auto before = MemoryLogs::Contents().size();
    // No ability is passed, so this covers the path on which an action ends without a presentation
    // behind it.
    view.OnActionComplete(&figure, nullptr);
    EXPECT_NE(MemoryLogs::Contents().substr(before).find("OnActionComplete haveAction=false card=" + figure.ToString()),
              std::string::npos);
}

TEST(BattleSceneControllerTest, ValuesReachTheModelBeforeThePanelIsRefreshed) {
    SmallBattle fight;
    PlayFigure& hero = fight.Figure(fight.hero);
    // Drops what was recorded while the figure was spawned, so that the list afterwards holds only
    // the refresh caused by the event.
    hero.shotsAtRefresh.clear();
    EntityWeaponMagazineShotsChangedEvent shots;
    shots.Weapon = PlaycardIdentity(fight.hero);
    shots.ShotsLeft = 3;
    fight.Play(AnyOf<IEvent>(shots));
    // The figure notes its shot count at the moment the panel is refreshed. A single entry of 3
    // proves both the order and the number: refreshing before the model is written would have
    // recorded the old count, and a double refresh would give two entries.
    EXPECT_THAT(hero.shotsAtRefresh, testing::ElementsAre(3));

    EntityMaxHitPointsChangedEvent maximum;
    maximum.Entity = PlaycardIdentity(fight.hero);
    maximum.MaxHitPoints = 75;
    fight.Play(AnyOf<IEvent>(maximum));
    EXPECT_EQ(hero.model()->MaxHitPoints, 75);

    EntityArmorPointsChangedEvent armor;
    armor.Entity = PlaycardIdentity(fight.hero);
    armor.ArmorPoints = 6;
    fight.Play(AnyOf<IEvent>(armor));
    EXPECT_EQ(hero.model()->ArmorPoints, 6);

    // Only the player's own watchers show the icon; any watcher's end hides it.
    PlayFigure& thug = fight.Figure(fight.thug);
    for (std::int32_t id : {fight.hero, fight.thug}) {
        EntityOverwatchStartedEvent started;
        started.Entity = PlaycardIdentity(id);
        fight.Play(AnyOf<IEvent>(started));
    }
    EXPECT_TRUE(fight.scene.hud.overwatch[&hero]);
    // The thug must have no entry at all, not merely a false one: its watch has to stay unseen by
    // the player. The hero's entry, in contrast, exists and turns false when its watch ends.
    EXPECT_FALSE(fight.scene.hud.overwatch.contains(&thug));
    EntityOverwatchEndedEvent ended;
    ended.Entity = PlaycardIdentity(fight.hero);
    fight.Play(AnyOf<IEvent>(ended));
    EXPECT_FALSE(fight.scene.hud.overwatch[&hero]);
}

TEST(BattleSceneControllerTest, TheEndOfATurnWaitsForANewRoundsBannerOnlyWhenTheRoundChanges) {
    SmallBattle fight;
    Heard heard;
    BattleSceneController& view = fight.View();
    ASSERT_EQ(view.CurrentPlaycard(), &fight.Figure(fight.hero));
    EXPECT_TRUE(fight.scene.hud.arrow.contains(&fight.Figure(fight.hero)));

    // The player's end: the command runs, the grid locks, and the end plays without delay.
    view.EndTurn(0);
    EXPECT_EQ(heard.ownEnds, 1);
    EXPECT_TRUE(view.waitEndTurn());
    ASSERT_THAT(fight.sink.executed, testing::ElementsAre("EndTurn, Team: Team1."));
    // PlayOut returns at once on an empty queue, so two frames go by first to let the published
    // events arrive.
    fight.scene.engine.Step(2, 1.0f / 30);
    fight.scene.PlayOut(1.0f / 30);
    EXPECT_THAT(heard.turns, testing::ElementsAre(TeamId::Team2));
    EXPECT_FALSE(view.waitEndTurn());
    EXPECT_EQ(view.CurrentTeamID, TeamId::Team2);
    EXPECT_EQ(view.CurrentPlaycard(), &fight.Figure(fight.thug));
    EXPECT_TRUE(heard.rounds.empty());

    // The opponent's end begins a new round: the banner, three seconds, then the end of turn.
    fight.battle.EndTurn();
    const auto events = fight.battle.AllEvents();
    PublishNextFrame(
        Executed(fight.battle.Services, Shared<Command>(std::make_shared<EndTurnCommand>(TeamId::Team2)), events),
        MessageBroker::TacticalCommand, MessageBroker::Tactical);
    fight.scene.engine.Step(3, 1.0f / 30);
    ASSERT_THAT(heard.rounds, testing::ElementsAre(2));
    EXPECT_EQ(heard.turns.size(), 1u);
    // With the three frames before, this makes 83 frames or about 2.77 seconds, just short of the
    // banner's three. The turn must still be held back here; a shorter wait would have let it
    // through.
    fight.scene.engine.Step(80, 1.0f / 30);
    EXPECT_EQ(heard.turns.size(), 1u) << "the end of turn came before the banner's three seconds";
    fight.scene.PlayOut(1.0f / 30);
    EXPECT_THAT(heard.turns, testing::ElementsAre(TeamId::Team2, TeamId::Team1));
    EXPECT_EQ(view.currentRound, 2);
    EXPECT_EQ(view.CurrentPlaycard(), &fight.Figure(fight.hero));
}

TEST(BattleSceneControllerTest, ANewRoundNoLongerWaitingTakesAlongItsCommandsWrappersFromTheStartOfTheQueue) {
    SmallBattle fight;
    BattleSceneController& view = fight.View();
    auto& queue = *view.EventsQueue();
    // Makes a wrapper around a step that does nothing. All three wrappers in this test get the
    // same last argument, 7, so they stand for the events of one command.
    const auto own = [&view] {
        InternalEvent step;
        step.func = [](const WrapperPtr&) { return std::make_shared<SequenceOfAction>(); };
        return EventWrapper::Create(view, AnyOf<IEvent>(std::move(step)), 0, 0, 7);
    };
    const WrapperPtr before = own();
    const WrapperPtr round = EventWrapper::Create(view, AnyOf<IEvent>(NewRoundDetect()), 0, 0, 7);
    const WrapperPtr after = own();
    ASSERT_TRUE(before && round && after);
    round->isWithdrawn = true;
    // One wrapper is placed before the round and one after it. Taking along only those behind it
    // would leave `before` in the queue, to be played for a command that has been withdrawn.
    queue.events = {before, round, after};

    const SequencePtr sequence = view.NewRound(round);
    EXPECT_EQ(sequence->Count(), 2);
    EXPECT_TRUE(before->isWithdrawn);
    EXPECT_TRUE(after->isWithdrawn);
    // The wrappers were put into the queue by hand, so they are taken out by hand before the
    // fixture is torn down.
    queue.events.clear();
}

TEST(BattleSceneControllerTest, APressOnEndTurnWhileTheViewShowsATurnThatIsOverDoesNotEndTheNext) {
    SmallBattle fight;
    Heard heard;
    BattleSceneController& view = fight.View();
    // The player's time ran out: the server ended the turn, and the opponent played its own out. The world has run
    // both ends before the view has shown either.
    fight.EndTurnsOnTheServer({TeamId::Team1, TeamId::Team2});
    ASSERT_EQ(fight.battle.TeamOnTurn(), TeamId::Team1);
    // Both sides name Team1 although the world is two turns ahead, so comparing teams cannot
    // reveal that the turn on show is over. Counting turns can: the view is still at turn 1 while
    // the world, after two ends, is at turn 3.
    ASSERT_EQ(view.CurrentTeamID, TeamId::Team1);

    // Pressed at once, and again as the view begins to show the first end.
    view.EndTurn(0);
    fight.scene.engine.Step(2, 1.0f / 30);
    view.EndTurn(0);
    EXPECT_THAT(fight.sink.executed, testing::IsEmpty()) << "the press ended the turn after the one on show";
    EXPECT_FALSE(view.waitEndTurn());

    // Once both ends are shown, the turn on show is the world's, and a press ends it.
    fight.scene.PlayOut(1.0f / 30);
    ASSERT_THAT(heard.turns, testing::ElementsAre(TeamId::Team2, TeamId::Team1));
    // The same call that was ignored twice now goes through. This shows that the earlier presses
    // were held back because of the turn on show and left nothing locked behind them.
    view.EndTurn(0);
    EXPECT_THAT(fight.sink.executed, testing::ElementsAre("EndTurn, Team: Team1."));
}

TEST(BattleSceneControllerTest, AReloadShowsTheWorldsTurnThoughTheEndThatItPlaysAgainIsOlder) {
    SmallBattle fight;
    BattleSceneController& view = fight.View();
    // Two ends reach the view's queue; two more the client misses, and the reload brings the world past them all.
    fight.EndTurnsOnTheServer({TeamId::Team1, TeamId::Team2});
    fight.scene.engine.Step(2, 1.0f / 30);
    fight.battle.EndTurn();
    fight.battle.EndTurn();
    // The events of these two ends are fetched but never published, which is what makes the client
    // miss them.
    fight.battle.AllEvents();
    ReplaceTheWorld(fight.battle);
    fight.scene.PlayOut(1.0f / 30);
    ASSERT_EQ(fight.battle.TeamOnTurn(), TeamId::Team1);
    ASSERT_EQ(view.CurrentTeamID, TeamId::Team1);

    // The end played again after the reload is older than the world: the turn on show stays the world's, and a press
    // for it is let through.
    EXPECT_EQ(view.TurnOnShow, 5);
    EXPECT_FALSE(view.IsTurnOnShowOver());
}

TEST(BattleSceneControllerTest, AUseThatTookTheScreensInputGivesItBackWhenItEndsWhoeverHasTheTurnThen) {
    struct Case {
        const char* name;
        bool byHero;
        TeamId turnAtStart;
        bool turnPassesMeanwhile;
        std::vector<bool> told;
    };
    for (const Case& c : {
             Case{"own use within the turn", true, TeamId::Team1, false, {false, true}},
             // The last action point's use ends the turn before its presentation is over.
             Case{"own use that outlasts the turn", true, TeamId::Team1, true, {false, true}},
             Case{"opponent's use in its turn", false, TeamId::Team2, false, {}},
         }) {
        SCOPED_TRACE(c.name);
        SmallBattle fight;
        BattleSceneController& view = fight.View();
        // Set directly on the view, so each case begins in the wanted turn without playing an end
        // of turn first.
        view.CurrentTeamID = c.turnAtStart;
        std::vector<bool> told;
        // Declared after `told`, so it goes first at the end of each pass, while the vector that
        // the handler captured by reference still exists.
        engine::Owner listener;
        MessageBroker::Ui.Receive<UiSetTemporaryInteractableEvent>().Subscribe(
            listener, [&told](const UiSetTemporaryInteractableEvent& e) { told.push_back(e.isInteractable); });
        AbilityIsUsedEvent used;
        used.AbilityTemplateId = Text("RangedAttack");
        auto wrapper = std::make_shared<EventWrapper>();
        wrapper->sourceId = c.byHero ? fight.hero : fight.thug;
        wrapper->evt = AnyOf<IEvent>(used);
        const SequencePtr shown = view.OnApplyAbility(wrapper);
        if (c.turnPassesMeanwhile) {
            // This step is appended behind those that OnApplyAbility built and runs before the
            // sequence is complete, so the turn has already passed when the use ends. A release
            // that checked for the player's turn at that point would leave the screens locked.
            shown->Add([&view] {
                view.CurrentTeamID = TeamId::Team2;
                return ActionStatus::Next;
            });
        }
        // The sequence is not in the queue, so nothing else advances it. It is driven by hand, one
        // call a frame, for at most 300 frames or ten seconds.
        for (int frame = 0; frame < 300 && !shown->IsComplete; ++frame) {
            shown->Next();
            fight.scene.engine.Step(1, 1.0f / 30);
        }
        ASSERT_TRUE(shown->IsComplete);
        EXPECT_EQ(told, c.told) << "the screens' input is taken and given back in pairs";
    }
}

/// A presentation of an ability by its id alone.
struct NamedPresentation final : IAbilityBehaviour {
    // The id and the owner are the only parts with content; using, initialising and cancelling do
    // nothing. This is enough for code that merely looks up the template of a finished
    // presentation.
    NamedPresentation(std::string id, IDynamicObject& owner) : id(std::move(id)), owner(&owner) {}
    const std::string& TemplateId() const override { return id; }
    IDynamicObject* Owner() const override { return owner; }
    SequencePtr Use(const WrapperPtr&) override { return nullptr; }
    void Initialize(const Shared<Ability>&, AbilityType) override {}
    void Cancel() override {}

    std::string id;
    IDynamicObject* owner;
};

TEST(BattleSceneControllerTest, AnAbilityThatTheGameDataLacksFailsWhereTheViewReadsItsTemplate) {
    struct Case {
        const char* name;
        std::function<void(SmallBattle&)> act;
    };
    const std::vector<Case> cases = {
        {"an opponent's use, which makes its user current by the template's type",
         [](SmallBattle& fight) {
             fight.View().CurrentTeamID = TeamId::Team2;
             AbilityIsUsedEvent used;
             used.AbilityTemplateId = Text("Gone");
             auto wrapper = std::make_shared<EventWrapper>();
             wrapper->sourceId = fight.thug;
             wrapper->evt = AnyOf<IEvent>(used);
             // The sequence is also advanced once, so the failure is caught whether the template
             // is read while the sequence is built or in its first step.
             fight.View().OnApplyAbility(wrapper)->Next();
         }},
        {"the end of a presentation, which counts as an action unless its template is passive",
         [](SmallBattle& fight) {
             NamedPresentation gone("Gone", fight.Figure(fight.hero));
             fight.View().OnActionComplete(&fight.Figure(fight.hero), &gone);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SmallBattle fight;
        // The full message is compared, so an unrelated exception, such as one caused by the
        // incomplete wrapper, does not pass for the expected one.
        EXPECT_EQ(FailureOf([&] { c.act(fight); }), "Unable find AbilityTemplate with Id 'Gone'. (Parameter 'id')");
    }
}

TEST(BattleSceneControllerTest, AnOpponentsSurrenderWalksItsFightersHomeAndTheOwnEndsAtOnce) {
    {
        SmallBattle fight;
        Heard heard;
        PlayFigure& thug = fight.Figure(fight.thug);
        // It started the battle further back.
        thug.SetStartSpawnPosition(TileMath::PointToVector3({6, 6}));
        fight.View().EventsQueue()->OnEvent(AnyOf<IEvent>(
            api::BattleResolutionEvent{.WinningTeam = TeamId::Team1, .VictoryType = MissionVictoryType::Surrender}));
        // Thirty frames are one second, half of the time that the end is shown, so the battle must
        // not be completed yet.
        fight.scene.engine.Step(30, 1.0f / 30);
        EXPECT_EQ(heard.completed, 0) << "the end shows for two seconds first";
        fight.scene.PlayOut(1.0f / 30);
        EXPECT_EQ(heard.completed, 1);
        EXPECT_TRUE(fight.scene.hud.shown.contains(&fight.Figure(fight.hero)));
        EXPECT_FALSE(fight.scene.hud.shown.contains(&thug));
        ASSERT_EQ(thug.walks.size(), 1u);
        EXPECT_EQ(thug.orthoPosition(), thug.StartSpawnPosition());
    }
    {
        SmallBattle fight;
        Heard heard;
        // A walk plays and something waits behind it when the player gives up.
        EntityHasMovedEvent moved;
        moved.Entity = PlaycardIdentity(fight.hero);
        moved.Mover = moved.Entity;
        moved.OldPosition = {1, 1};
        moved.NewPosition = {3, 1};
        moved.Path =
            SharedList<Point>(std::make_shared<std::vector<Point>>(std::vector<Point>{{1, 1}, {2, 1}, {3, 1}}));
        fight.View().EventsQueue()->OnEvent(AnyOf<IEvent>(moved));
        EntityOverwatchStartedEvent started;
        started.Entity = PlaycardIdentity(fight.hero);
        fight.View().EventsQueue()->OnEvent(AnyOf<IEvent>(started));
        // Set after the walk and the overwatch are queued and before the result arrives. The flag
        // is what separates the player's own surrender from a defeat, and the result must then
        // overtake what is still waiting.
        fight.View().isSurrender = true;
        fight.View().EventsQueue()->OnEvent(AnyOf<IEvent>(
            api::BattleResolutionEvent{.WinningTeam = TeamId::Team2, .VictoryType = MissionVictoryType::Surrender}));
        // Two frames are too few to finish a walk of two cells, so completion at this point means
        // that the queue was dropped and not played out. The overwatch icon that never appeared
        // confirms it.
        fight.scene.engine.Step(2, 1.0f / 30);
        EXPECT_EQ(heard.completed, 1);
        EXPECT_TRUE(fight.View().EventsQueue()->events.empty());
        EXPECT_FALSE(fight.scene.hud.overwatch.contains(&fight.Figure(fight.hero)));
        EXPECT_TRUE(fight.scene.hud.shown.empty()) << "no pose after the player's own surrender";
        EXPECT_EQ(fight.View().GetLastTeam(), TeamId::Team2);
    }
}

TEST(BattleSceneControllerTest, AWorldReloadWhileTheBattleLoadsRebuildsTheSceneOnceItIsReady) {
    SmallBattle fight(false);
    PlayFigure& hero = fight.Figure(fight.hero);
    // Used as a marker: a rebuild places the figure again with `first` false, so the value tells
    // whether one has taken place. The tests below use it in the same way.
    hero.first = true;
    EXPECT_NO_THROW(MessageBroker::Tactical.Publish(TacticalGameWorldStateEvent{}));
    fight.scene.engine.Step(3, 1.0f / 30);
    EXPECT_TRUE(hero.first) << "rebuilt before the screen was ready";
    fight.View().EventsQueue()->Init();
    fight.scene.engine.Step(3, 1.0f / 30);
    EXPECT_FALSE(hero.first);
    EXPECT_EQ(hero.orthoPosition(), TileMath::PointToVector3(fight.battle.Get(fight.hero).Cell()));
    EXPECT_TRUE(fight.View().IsAllSpawned());
}

TEST(BattleSceneControllerTest, AWorldReplacedByAReloadReachesEveryFigureAtOnceThoughTheRebuildWaits) {
    for (const bool ready : {true, false}) {
        SCOPED_TRACE(ready ? "in the battle" : "while the battle loads");
        SmallBattle fight(ready);
        PlayFigure& hero = fight.Figure(fight.hero);
        hero.first = true;
        ReplaceTheWorld(fight.battle);
        // Checked before any frame is stepped. The figures must already read the new world here,
        // even in the case where the rebuild is still held back, or they would go on using the
        // replaced one.
        ExpectTheFiguresOnTheWorld(fight.View(), fight.battle, {fight.hero, fight.thug});
        fight.scene.engine.Step(3, 1.0f / 30);
        EXPECT_EQ(hero.first, !ready) << "rebuilt only once the screen is ready";
        ExpectTheFiguresOnTheWorld(fight.View(), fight.battle, {fight.hero, fight.thug});
    }
}

TEST(BattleSceneControllerTest, OnlyAPauseOfASecondOrMoreRebuildsTheSceneWithTheSameFighterCurrent) {
    for (const float pause : {0.9f, 1.0f, 3.0f}) {
        SCOPED_TRACE(pause);
        SmallBattle fight;
        BattleSceneController& view = fight.View();
        // The thug belongs to the team that is not on turn. A rebuild that chose a fighter by
        // itself would pick the hero, so finding the thug current afterwards shows that the
        // selection was restored.
        view.NextCard(fight.thug);
        PlayFigure& thug = fight.Figure(fight.thug);
        thug.first = true;
        view.OnPause(true);
        // Gives 27, 30 and 90 frames for the three pauses. The middle one sits exactly on the
        // limit and must already rebuild, while 0.9 seconds must not.
        const int frames = static_cast<int>(std::lround(pause * 30));
        fight.scene.engine.Step(frames, 1.0f / 30);
        view.OnPause(false);
        fight.scene.engine.Step(3, 1.0f / 30);
        const bool rebuilt = pause >= 1.0f;
        // A rebuild places the figures again, not as they first appear, and selects the fighter that was current,
        // though by itself it would choose one of the team on turn.
        EXPECT_EQ(thug.first, !rebuilt);
        EXPECT_EQ(view.CurrentPlaycard(), &thug);
    }
}

TEST(BattleSceneControllerTest, BackToMovingTheFighterOnTurnPutsDownTheAbilityThatItHasArmed) {
    Battle battle(std::string(Looks) +
                  "AbilityTemplate:\n  - {Id: Brace, Type: Self, UseCost: 1}\nUiBattleSettings: {Id: 1}\n");
    const std::int32_t hero = battle.Spawn({.Team = TeamId::Team1, .At = {1, 1}, .Abilities = {"Brace"}}).Id();
    const std::int32_t mate = battle.Spawn({.Team = TeamId::Team1, .At = {1, 3}}).Id();
    battle.Spawn({.Team = TeamId::Team2, .At = {6, 1}});
    battle.Start();
    Controller scene;
    BattleSceneController& view = *scene.view;
    FillTemplates(battle.Data(), view.cachedTemplates);
    // Figures that keep what they have armed in their own ability managers, as the shipped ones do.
    engine::Node& armed = engine::Node::Create("ArmedFigure");
    armed.AddComponent<CharacterAnimation>();
    armed.AddComponent<BodyHolders>();
    armed.AddComponent<AbilityManager>();
    armed.AddComponent<PlayFigure>();
    armed.SetActive(false);
    // Replaces the plain figure that FillTemplates put under this look. It has to come after that
    // call and before the spawn, as the figures are made from whatever template is cached at that
    // time.
    view.cachedTemplates["Battle/Characters/IvanDefaultSkin"] = &armed;
    view.Hud = &scene.hud;
    PublishingSink sink(battle);
    view.Init(battle.Services, sink, TeamId::Team1);
    view.EventsQueue()->Init();
    scene.Spawn(1.0f / 30);
    const auto figure = [&view](std::int32_t id) -> PlayFigure& {
        return *dynamic_cast<PlayFigure*>(view.GetEntityByID(id));
    };

    // The hero arms its own ability, then its mate the attack.
    view.NextCard(hero);
    view.SetCurrentAbility("Brace");
    scene.PlayOut(1.0f / 30);
    ASSERT_EQ(figure(hero).Armed(), "Brace");
    // The mate arms the attack last on purpose. If the view relied on the most recently armed
    // ability instead of what the hero itself holds, it would see the attack already in place and
    // leave Brace armed.
    view.NextCard(mate);
    view.SetCurrentAbility("RangedAttack");
    scene.PlayOut(1.0f / 30);

    // Back on the hero and moving: what the hero holds gives way to its attack, whatever its mate armed last, and
    // its feet are free.
    view.NextCard(hero);
    // Locks the hero's feet so that the release below is a real change and not just the default
    // state.
    figure(hero).SetLockMovement(true);
    view.SetMovementState(true);
    EXPECT_EQ(figure(hero).Armed(), "RangedAttack");
    EXPECT_FALSE(figure(hero).IsLockMovement());
    EXPECT_EQ(figure(mate).Armed(), "RangedAttack");
}

TEST(BattleSceneControllerTest, ThePoolsAndTheirObjectsGoWithTheBattle) {
    Controller scene;
    engine::Node& spark = engine::Node::Create("Spark");
    spark.SetActive(false);
    Pool::CreatePool(&spark, 2, EmptyActionType::create);
    const engine::Handle<engine::Node> taken = Pool::GetItem("Spark");
    ASSERT_TRUE(taken);
    // This destruction is deferred, unlike DestroyNow, so one frame must pass before the checks.
    // The pointer is cleared at once to keep the Controller's destructor from destroying the node
    // a second time.
    scene.view->GetNode().Destroy();
    scene.view = nullptr;
    scene.engine.Step(1, 1.0f / 30);
    EXPECT_FALSE(taken) << "a pooled object outlived its battle";
    EXPECT_EQ(Pool::Find("Spark"), nullptr);
    for (const engine::Node* root : engine::Scene::Current().Roots()) EXPECT_NE(root->Name(), "Pools");
    // The next battle's pools are its own.
    Pool::CreatePool(&spark, 1, EmptyActionType::ignore);
    EXPECT_TRUE(Pool::GetItem("Spark"));
    EXPECT_FALSE(Pool::GetItem("Spark"));
    // The view that would have taken the pools with it is already gone, so they are removed by
    // hand and do not leak into the next test.
    Pool::Destroy();
}

TEST(BattleSceneControllerTest, AWatcherThatFiresTurnsToItsTargetByEighthsAndWaitsUntilItReachesTheCell) {
    SmallBattle fight;
    PlayFigure& hero = fight.Figure(fight.hero);
    PlayFigure& thug = fight.Figure(fight.thug);
    // One cell across and two along lies between two eighths of a turn.
    thug.SetPositionOrtho(hero.orthoPosition() + engine::Vec3{1, 0, 2}, false);
    const engine::Vec3 cell = hero.orthoPosition() + engine::Vec3{2, 0, 2};
    auto sequence = fight.View().OnOverwatchTriggered(fight.hero, fight.thug, Vector3Extend::ToPoint(cell));
    // The first call already turns the watcher but reports that it is not finished, because the
    // target stands at (1, 2) from it and the awaited cell is (2, 2).
    EXPECT_FALSE(sequence->Next()) << "the target has not reached the cell";
    const TileMath& tiles = ViewTiles(&fight.View());
    const float side = tiles.GetSideAngle(hero.orthoPosition(), thug.orthoPosition(), TileMath::Forward);
    const engine::Vec3 facing =
        engine::Quat::FromEuler({0, TileMath::SnapNumber(side, 45), 0}) * engine::Vec3::Forward();
    // Compares the directions that the rotations give and not the quaternions, since a quaternion
    // and its negative describe the same rotation. The small tolerance absorbs rounding.
    EXPECT_LT((hero.GetNode().LocalRotation() * engine::Vec3::Forward() - facing).Length(), 1e-4f);
    thug.SetPositionOrtho(cell, false);
    EXPECT_TRUE(sequence->Next());
    EXPECT_EQ(fight.View().OnOverwatchTriggered(fight.hero, 999, {})->Count(), 0) << "no target, no script";
}

TEST(BattleSceneControllerTest, PhysicsRunsUntilTheLastUserLetsItGo) {
    Controller scene;
    BattleSceneController& view = *scene.view;
    const engine::Dynamics& simulation = engine::WorldSystem::Current().Simulation();
    // Releasing more often than taking must not push the count of users below zero. Otherwise the
    // single request that follows would not bring it above zero and physics would stay off.
    for (int i = 0; i < 3; ++i) view.EnablePhysic(false);
    EXPECT_FALSE(view.IsPhysicEnabled());
    EXPECT_FALSE(simulation.IsRunning());
    view.EnablePhysic(true);
    EXPECT_TRUE(simulation.IsRunning());
    view.EnablePhysic(true);
    // Two users have asked and one lets go, so physics must keep running. Only the second release
    // stops it.
    view.EnablePhysic(false);
    EXPECT_TRUE(view.IsPhysicEnabled());
    EXPECT_TRUE(simulation.IsRunning());
    view.EnablePhysic(false);
    EXPECT_FALSE(view.IsPhysicEnabled());
    EXPECT_FALSE(simulation.IsRunning());
}

TEST(BattleSceneControllerTest, TheViewGivesTheWorldItsBackLightAsItIsMadeAndWhenAskedAgain) {
    Controller scene;
    BattleSceneController& view = *scene.view;
    engine::WorldSystem& world = engine::WorldSystem::Current();
    // Nothing has been called on the view yet, so these values must have been given to the world
    // while the component was made.
    EXPECT_EQ(world.BackLightColor(), engine::Color::White());
    EXPECT_EQ(world.BackLightDirection(), (engine::Vec3{0.5f, -0.6f, -0.6f}));
    // An edited back light takes effect when it is written again.
    view.BacklightColor = *engine::Color::FromHex("ffd27a");
    view.BacklightDirection = {-1, 0, 0};
    // Changing the fields alone has no effect on the world; it keeps the old light until the
    // update below is called.
    EXPECT_EQ(world.BackLightColor(), engine::Color::White());
    view.UpdateBackLightDirection();
    EXPECT_EQ(world.BackLightColor(), *engine::Color::FromHex("ffd27a"));
    EXPECT_EQ(world.BackLightDirection(), (engine::Vec3{-1, 0, 0}));
}

TEST(SceneControllerTemplates, ALoadedTemplateIsKeptUnderItsNameInPlaceOfAnEarlierOne) {
    Controller controller;
    RegisterComponents(engine::Assets::Current().Registry);
    MountShippedAssets();
    BattleSceneController& view = *controller.view;
    const std::string name = "Battle/HUD/ExplosionIcon";
    engine::Node& stale = engine::Node::Create("Stale");
    // Puts another node under the same name first. A loader that returned early on an existing
    // entry, or inserted without replacing, would leave this one in place.
    view.cachedTemplates[name] = stale;
    auto load = view.LoadAndCache(name);
    for (int i = 0; i < 10 && load.IsPending(); ++i) controller.engine.Step(1, 1 / 30.f);
    ASSERT_TRUE(load.IsDone());
    ASSERT_TRUE(view.cachedTemplates[name]);
    // The cached node must be the very one that the asset system returns for this name, not a
    // separate copy.
    EXPECT_EQ(view.cachedTemplates[name].Get(), engine::Assets::Current().LoadTemplate(name).Get());
    EXPECT_NE(view.cachedTemplates[name].Get(), &stale);
}

/// A head panel that keeps the life and armour that it was last given.
class GaugePanel final : public StubHUDLayout {
public:
    static const RecordType& Table();
    void SetLife(float fraction) override { life = fraction; }
    void SetDefence(float fraction) override { defence = fraction; }
    // Optional, so that a panel that was never given a value can be told from one that was given
    // zero.
    std::optional<float> life, defence;
};
SCORVEX_COMPONENT(GaugePanel, HUDLayout)

/// Gives every figure a gauge panel of its own.
class GaugeHuds final : public QuietHud {
public:
    // Builds the panel on the figure's own node and attaches it at once, so that values sent right
    // after creation reach a panel that keeps them.
    void CreateHUD(IDynamicObject& figure, Kind, bool) override {
        GaugePanel& panel = figure.GetNode().AddComponent<GaugePanel>();
        figure.SetHUD(engine::Handle<HUDLayout>(&panel));
    }
};

// A battle on a shipped map in which the hero is already hurt before the view starts. No event
// reports that wound to the view, so its panel can learn of it only from the state of the world.
class WoundedHero : public PlayerInput {
protected:
    void SetUp() override {
        const auto maps = content::ReadLocationGrids(SourcePath("content/data"));
        ASSERT_FALSE(maps.empty());
        Open(maps.front(), InputGame);
        view->Hud = &gauges;
        const std::vector<Point> clear = ClearCells(maps.front());
        // The two fighters take the first and the last free cell; asking for more than two keeps
        // them apart.
        ASSERT_GT(clear.size(), 2u);
        hero = battle->Spawn({.Team = TeamId::Team1, .At = clear.front()}).Id();
        battle->Spawn({.Team = TeamId::Team2, .At = clear.back()});
        battle->Start();
        // The order matters: the life is lowered after the battle has started and before the scene
        // is put on screen. Doing it later would test the reaction to a change instead of the
        // first filling of the panel.
        battle->Helpers().Playcards.Find(hero)->Health()->HitPoints = 40;
        CacheShippedLooks(*battle, *view);
        sink = std::make_unique<PublishingSink>(*battle);
        ASSERT_NO_FATAL_FAILURE(StartOnScreen(*sink));
    }

    GaugeHuds gauges;
    std::int32_t hero = 0;
    // Held by pointer because it needs the battle, which exists only once SetUp has opened the
    // map.
    std::unique_ptr<PublishingSink> sink;
};

TEST_F(WoundedHero, ANewFiguresPanelShowsItsLifeFromTheStart) {
    const IDynamicObject* figure = view->GetEntityByID(hero);
    ASSERT_NE(figure, nullptr);
    const auto* panel = dynamic_cast<const GaugePanel*>(figure->HUD());
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(panel->life.has_value()) << "the panel was never given the fighter's life";
    // The hero has 40 points, so a share of 0.4 corresponds to a maximum of 100. The presence
    // check before it keeps the empty optional from being read.
    EXPECT_FLOAT_EQ(*panel->life, 0.4f);
    EXPECT_TRUE(panel->defence.has_value());
}

}  // namespace
}  // namespace scorvex::test

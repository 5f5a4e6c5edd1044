// The battle scene controller over real battles: a whole bot battle spawned and played through it, the reactions
// that change a figure's values, the end of a turn with and without a new round, and the end of the battle.

#include "client/battle/view/battle_scene_controller.h"

#include <map>

#include <gmock/gmock.h>

#include "client/app/application.h"
#include "client/battle/entities/character.h"
#include "client/battle/entities/character_animation.h"
#include "client/battle/entities/death_presentation.h"
#include "client/battle/entities/dynamic_object.h"
#include "client/battle/entities/hud_layout.h"
#include "client/battle/grid/tile_3d.h"
#include "client/battle/grid/tile_grid.h"
#include "client/battle/grid/tile_math.h"
#include "client/battle/presentations/ability_manager.h"
#include "client/battle/scene/battle_hud.h"
#include "client/battle/scene/camera_control.h"
#include "client/battle/scene/circle_under_char.h"
#include "client/battle/scene/map_3d.h"
#include "client/battle/scene/pool.h"
#include "client/battle/view/battle_hud.h"
#include "client/battle/view/cheats.h"
#include "client/battle/view/dynamic_object_model.h"
#include "client/core/battle_assets.h"
#include "client/core/services/sound/sound_manager.h"
#include "client/net/bus/battle_view_events.h"
#include "client/net/bus/message_broker.h"
#include "client/net/bus/world_events.h"
#include "client/net/logging/game_log.h"
#include "client/net/logging/memory_logs.h"
#include "client/ui/framework/state_parameters.h"
#include "client/ui/scene/geometry.h"
#include "engine/assets/assets.h"
#include "engine/core/engine.h"
#include "engine/device/files.h"
#include "engine/render/window.h"
#include "engine/scene/fields.h"
#include "engine/scene/layers.h"
#include "engine/scene/scene.h"
#include "engine/ui/controls.h"
#include "engine/ui/drop_down.h"
#include "engine/ui/input.h"
#include "engine/ui/screen.h"
#include "engine/ui/text_input.h"
#include "engine/world/bodies.h"
#include "engine/world/camera.h"
#include "engine/world/physics.h"
#include "engine/world/shapes.h"
#include "engine/world/world.h"
#include "shared/commands/execution_context.h"
#include "shared/commands/tactical/ability_commands.h"
#include "shared/commands/tactical/cheats/cheat_commands.h"
#include "shared/commands/tactical/turn_commands.h"
#include "shared/data/battle/stuff.h"
#include "shared/data/game_data.h"
#include "shared/data/strategy/playcards.h"
#include "shared/events/attribute_events.h"
#include "shared/events/battlefield_events.h"
#include "shared/server_api/battle_room_messages.h"
#include "shared/world/snapshot.h"
#include "shared/world/tactical/tactical_components.h"
#include "tests/client/battle/fake_view.h"
#include "tests/client/battle/stub_entities.h"
#include "tests/support/base/paths.h"
#include "tests/support/bots/bot_battle.h"
#include "tests/support/client/battle_scene.h"
#include "tests/support/world/battle_fixture.h"
#include "tools/content/assets/battle_maps.h"

namespace scorvex::test {

/// A fighter without a body that arrives at once where it walks and notes what it was shown: its blows, deaths,
/// placements and the shots that its model held at each refresh.
class PlayFigure final : public Character {
public:
    static const RecordType& Table();

    using Blow = StubCharacter::Blow;
    std::vector<Blow> blows;
    std::vector<std::vector<Point>> walks;
    int deaths = 0;
    /// The deaths shown, by entity id, of every such fighter: a dead one's object goes after a while.
    static std::map<std::int32_t, int>& Deaths() {
        static std::map<std::int32_t, int> deaths;
        return deaths;
    }
    /// The last placement was the first one.
    bool first = false;
    std::vector<std::int32_t> shotsAtRefresh;

    /// The ability armed last.
    const std::string& Armed() const { return armed_; }
    void SetCurrentAbility(const std::string& id) override {
        armed_ = id;
        Character::SetCurrentAbility(id);
    }
    /// Without an animated body it always stands in its base idle.
    bool IsBaseIdle() const override { return true; }
    void UpdateData(const std::optional<BattleEntity>& data) override {
        Character::UpdateData(data);
        if (model()) shotsAtRefresh.push_back(model()->ShotsLeft);
    }
    void SetPositionOrtho(engine::Vec3 ortho, bool isFirst) override {
        Character::SetPositionOrtho(ortho, isFirst);
        first = isFirst;
    }
    void Hit(engine::Vec3 from, DamageType damageType, AttackType attackType, std::int32_t damage) override {
        blows.push_back({from, damageType, attackType, damage, false});
    }
    void Dodge(engine::Vec3 from, DamageType damageType, AttackType attackType, bool) override {
        blows.push_back({from, damageType, attackType, 0, true});
    }
    void Die(engine::Vec3 direction, bool custom, float destroyTime) override {
        if (!IsDead()) {
            ++deaths;
            if (model()) ++Deaths()[model()->Id];
        }
        Character::Die(direction, custom, destroyTime);
    }
    SequencePtr MoveByPath(const std::vector<Point>& path, engine::Vec3) override {
        walks.push_back(path);
        auto sequence = std::make_shared<SequenceOfAction>();
        const engine::Handle<PlayFigure> self = this;
        const engine::Vec3 last = TileMath::PointToVector3(path.back());
        sequence->Add([self, last] {
            if (self) self->Character::SetPositionOrtho(last, false);
            return ActionStatus::Next;
        });
        return sequence;
    }

private:
    std::string armed_;
};

SCORVEX_COMPONENT(PlayFigure, Character)

namespace {

/// The panels over the heads, as calls noted by figure.
class RecordingHud final : public IBattleHud {
public:
    void CreateHUD(IDynamicObject& figure, Kind kind, bool active) override { made[&figure] = {kind, active}; }
    void RemoveHUD(IDynamicObject& figure) override { ++removed[&figure]; }
    void SetVisible(IDynamicObject& figure, bool visible) override { shown[&figure] = visible; }
    void ShowSelectionArrow(IDynamicObject& figure, engine::Color color) override { arrow[&figure] = color; }
    void HideSelectionArrow(IDynamicObject& figure) override { arrow.erase(&figure); }
    void SetOverwatchIconVisible(IDynamicObject& figure, bool visible) override { overwatch[&figure] = visible; }
    void HideSightIcon(IDynamicObject&) override {}
    void AddHitPointsChange(IDynamicObject& figure, std::int32_t delta) override { numbers[&figure].push_back(delta); }
    void AddSourceLabel(IDynamicObject& figure, const std::string& text) override { labels[&figure].push_back(text); }
    void ShowHudInfo(IDynamicObject& figure, const std::string& text) override { notes[&figure].push_back(text); }

    std::map<IDynamicObject*, std::pair<Kind, bool>> made;
    std::map<IDynamicObject*, int> removed;
    std::map<IDynamicObject*, bool> shown, overwatch;
    std::map<IDynamicObject*, engine::Color> arrow;
    std::map<IDynamicObject*, std::vector<std::int32_t>> numbers;
    std::map<IDynamicObject*, std::vector<std::string>> labels, notes;
};

/// Takes no command: the view only watches.
class Spectator final : public ITacticalCommandSink {
public:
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

/// Runs commands in a fixture's battle and publishes each as the battle's room does, a frame later.
class PublishingSink final : public ITacticalCommandSink {
public:
    explicit PublishingSink(Battle& battle) : battle_(battle) {}

    bool Check(const TacticalCommand& command) const override { return battle_.Refusals(command).empty(); }
    bool TryExecute(Shared<TacticalCommand> command) override {
        if (!command || !Check(*command)) return false;
        executed.push_back(command->ToString());
        if (const auto* end = dynamic_cast<const EndTurnCommand*>(command.get())) {
            battle_.Run(*end);
        } else if (const auto* move = dynamic_cast<const MoveCommand*>(command.get())) {
            battle_.Run(*move);
        } else if (const auto* shot = dynamic_cast<const UseTargetedAbilityCommand*>(command.get())) {
            battle_.Run(*shot);
        } else if (const auto* ground = dynamic_cast<const UseGroundAbilityCommand*>(command.get())) {
            battle_.Run(*ground);
        } else if (const auto* self = dynamic_cast<const UseSelfAbilityCommand*>(command.get())) {
            battle_.Run(*self);
        } else if (!RunCheat<ForceMoveCommand>(*command) && !RunCheat<SwitchAiCommand>(*command) &&
                   !RunCheat<ApplyStatusEffectCommand>(*command) && !RunCheat<ApplyEffectCommand>(*command)) {
            return false;
        }
        PublishNextFrame(Executed(battle_.Services, Shared<Command>(command), battle_.AllEvents()),
                         MessageBroker::TacticalCommand, MessageBroker::Tactical);
        return true;
    }
    std::vector<std::string> executed;
    std::vector<Shared<TacticalCommand>> commands;

private:
    template <class T>
    bool RunCheat(const TacticalCommand& command) {
        const auto* cheat = dynamic_cast<const T*>(&command);
        if (!cheat) return false;
        battle_.Run(*cheat);
        commands.push_back(std::make_shared<T>(*cheat));
        return true;
    }

    Battle& battle_;
};

/// Stand-in templates for every look of fighter, weapon and placed object that the game data names.
void FillTemplates(const GameData& data, std::unordered_map<std::string, engine::Handle<engine::Node>>& templates) {
    FillStandInTemplates(data, templates, [](engine::Node& figure) { figure.AddComponent<PlayFigure>(); });
}

/// What the screens heard.
struct Heard {
    Heard() {
        MessageBroker::Ui.Receive<UiBattleNewRoundEvent>().Subscribe(
            listener, [this](const UiBattleNewRoundEvent& e) { rounds.push_back(e.round); });
        MessageBroker::Ui.Receive<UiBattleEndTurnEvent>().Subscribe(
            listener, [this](const UiBattleEndTurnEvent& e) { turns.push_back(e.nextTeam); });
        MessageBroker::Ui.Receive<UiBattleCompleteEvent>().Subscribe(
            listener, [this](const UiBattleCompleteEvent&) { ++completed; });
        MessageBroker::Ui.Receive<UiBattleOnTurnIsEndEvent>().Subscribe(
            listener, [this](const UiBattleOnTurnIsEndEvent&) { ++ownEnds; });
        MessageBroker::Ui.Receive<UiBattleConfirmActionEvent>().Subscribe(
            listener, [this](const UiBattleConfirmActionEvent& e) {
                proposals.push_back(e.BattleEntity ? e.BattleEntity->Id() : 0);
            });
    }
    /// The target of each proposal that asked for confirmation; 0 for a cell.
    std::vector<std::int32_t> proposals;
    engine::Owner listener;
    std::vector<std::int32_t> rounds;
    std::vector<TeamId> turns;
    int completed = 0;
    int ownEnds = 0;
};

struct Controller {
    Controller() { view = &engine::Node::Create("Battle").AddComponent<BattleSceneController>(); }
    ~Controller() {
        if (view) view->GetNode().DestroyNow();
    }
    /// Steps until the queue is empty, at most `limit` frames.
    int PlayOut(float seconds, int limit = 200000) {
        int frames = 0;
        auto& queue = *view->EventsQueue();
        while (frames < limit && (!queue.events.empty() || !queue.ActionsInProcess().empty())) {
            engine.Step(1, seconds);
            ++frames;
        }
        return frames;
    }
    void Spawn(float seconds) {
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

    ShownBotBattle(float seconds, Fill fill) : view(*scene.view) {
        fill(battle.Data(), view.cachedTemplates);
        view.Hud = &scene.hud;
        view.autoTurn = false;
        view.Init(battle.Services, sink, TeamId::Team1);
        view.EventsQueue()->Init();
        battle.AfterCommand = [this](ExecutionContext& context) {
            if (dynamic_cast<const EndTurnCommand*>(context.Command.get())) {
                for (const auto& event : context.Events) {
                    const auto* end = event.As<EndOfTurnEvent>();
                    if (!end || end->NextTeam == TeamId::Neutral) continue;
                    ++expectedTurns;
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
        EXPECT_TRUE(sink.asked.empty()) << sink.asked.front();
        EXPECT_EQ(heard.rounds, expectedRounds);
        EXPECT_EQ(static_cast<int>(heard.turns.size()), expectedTurns);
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
    std::int32_t round = 1;
};

void PlayBotBattle(float seconds) {
    PlayFigure::Deaths().clear();
    ShownBotBattle shown(seconds, FillTemplates);
    Controller& scene = shown.scene;
    BattleSceneController& view = shown.view;
    BotBattle& battle = shown.battle;

    // Every playcard has a figure with its panel, and the first of the team on turn is current.
    std::map<std::int32_t, PlayFigure*> figures;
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

    while (!battle.Winner() && battle.Turn() <= 40) {
        battle.Play(battle.TeamOnTurn() == TeamId::Team1 ? Bot::Roles : Bot::ActionList);
        battle.EndTurn();
        scene.engine.Step(3, seconds);
    }
    ASSERT_TRUE(battle.Winner().has_value());
    const TeamId winner = *battle.Winner();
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
            EXPECT_EQ(PlayFigure::Deaths()[entity.Id()], 1);
            EXPECT_FALSE(view.allEntities.Contains(entity.Id()));
            EXPECT_TRUE(view.allDeadEntities.contains(entity.Id()));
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
    TestEngine engine;
    auto& view = engine::Node::Create("View").AddComponent<BattleSceneController>();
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
    EXPECT_FALSE(firstText->text);
    EXPECT_EQ(secondText->text, "No points");
    engine.Step(15, 0.1f);
    EXPECT_TRUE(secondText->text) << "its own two seconds";
    engine.Step(6, 0.1f);
    EXPECT_FALSE(secondText->text);
    engine.TakeLog();
}

TEST(BattleSceneControllerTest, ArmingAnAbilityChoosesItsTargetAsTheGameDataSays) {
    const Battle battle(R"(
AbilityTemplate:
  - {Id: Brace, Type: Self}
  - {Id: Lob, Type: Ground}
  - {Id: Rally, Type: Targeted}
  - {Id: SecondWind, Type: Targeted, Trigger: GotHpDamage}
)");
    const auto by = [](IdentityType type) {
        return IdentityRef(std::make_shared<Identity>("1", Text{}, type, nullptr));
    };
    const auto ability = [&](const char* id, IdentityType provider) {
        return Ability(battle.Data().GetAbilityTemplate(id), by(provider));
    };
    using Choice = BattleSceneController::AutoTarget;
    using Setting = ActionType;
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
        SCOPED_TRACE(std::string(c.ability) + " " + EnumName(c.provider) + " " + EnumName(c.setting));
        const Ability armed = ability(c.ability, c.provider);
        EXPECT_EQ(
            BattleSceneController::ChooseAutoTarget(c.setting, armed, battle.Data().GetAbilityTemplate(c.ability)),
            c.choice);
    }
}

TEST(BattleSceneControllerTest, PlaysAWholeBotBattleAtThirtyFramesASecond) { PlayBotBattle(1.0f / 30); }

TEST(BattleSceneControllerTest, PlaysAWholeBotBattleAtFourFramesASecond) { PlayBotBattle(0.25f); }

/// The shipped figure for every look of fighter and the shipped weapon of each weapon that has one (the pistol for
/// the rest), as the view would load them; the assets are mounted and their components registered.
void FillShippedTemplates(const GameData& data,
                          std::unordered_map<std::string, engine::Handle<engine::Node>>& templates) {
    engine::Layers::Name(8, "World");
    engine::Layers::Name(9, "DynamicObjects");
    engine::Layers::Name(10, "Characters");
    engine::Layers::Name(11, "RaycastGround");
    RegisterComponents(engine::Assets::Current().Registry);
    engine::Assets::Current().MountFolder(BuildPath("shipped/Linux"));
    auto& assets = engine::Assets::Current();
    const engine::Handle<engine::Node> figure = assets.LoadTemplate("Battle/Characters/IvanDefaultSkin");
    const engine::Handle<engine::Node> pistol = assets.LoadTemplate("Battle/Weapons/Pistol");
    ASSERT_TRUE(figure);
    ASSERT_TRUE(pistol);
    engine::Node& stuff = engine::Node::Create("Stuff");
    stuff.AddComponent<DynamicObject>();
    stuff.SetActive(false);
    for (const auto& skin : data.GetPlaycardSkinTemplates()) {
        if (skin.Prefab) templates[OrEmpty(skin.Prefab->FullPath)] = figure;
    }
    for (const auto& stuffTemplate : data.GetStuffTemplates()) {
        if (stuffTemplate.Prefab) templates[OrEmpty(stuffTemplate.Prefab->FullPath)] = &stuff;
    }
    for (const auto& weaponTemplate : data.GetWeaponTemplates()) {
        if (!weaponTemplate.Prefab) continue;
        const std::string path = TacticalGameInstanceExtend::GetWeaponPrefabPath(data, weaponTemplate.Id);
        const engine::Handle<engine::Node> own = assets.LoadTemplate(path);
        templates[path] = own ? own : pistol;
    }
}

/// The same whole bot battle with the shipped fighters, weapons and presentations: every use of an ability plays
/// through the fighters' own presentations to its end.
void PlayBotBattleWithShippedFighters(float seconds) {
    ShownBotBattle shown(seconds, FillShippedTemplates);
    Controller& scene = shown.scene;
    BattleSceneController& view = shown.view;
    BotBattle& battle = shown.battle;

    std::map<std::int32_t, Character*> figures;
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
    explicit SmallBattle(bool queueReady = true) : battle(Looks), sink(battle) {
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
    PlayFigure& Figure(std::int32_t id) const { return *dynamic_cast<PlayFigure*>(View().GetEntityByID(id)); }
    /// Plays the event as the queue would.
    void Play(AnyOf<IEvent> event) {
        auto* queue = View().EventsQueue();
        queue->OnEvent(event);
        scene.PlayOut(1.0f / 30);
    }

    Battle battle;
    PublishingSink sink;
    Controller scene;
    std::int32_t hero = 0, thug = 0;
};

IdentityRef Source(std::int32_t playcard, const std::string& ability = "RangedAttack") {
    auto owner = std::make_shared<Identity>(playcard, Text("Fighter"), IdentityType::Playcard, nullptr);
    return IdentityRef(std::make_shared<Identity>(ability, Text(ability), IdentityType::Ability, IdentityRef(owner)));
}

TEST(BattleSceneControllerTest, ALifeChangeShowsItsNumberAndABlowOnlyWhereOneLanded) {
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
        if (c.ability) event.ChangeSource = Source(c.byThug ? fight.thug : fight.hero, c.ability);
        event.Delta = c.delta;
        event.HitPoints = 40 + c.delta;
        fight.Play(AnyOf<IEvent>(event));

        EXPECT_EQ(hero.model()->HitPoints, 40 + c.delta);
        EXPECT_THAT(fight.scene.hud.numbers[&hero], testing::ElementsAre(c.delta));
        ASSERT_EQ(hero.blows.size(), c.blow ? 1u : 0u);
        if (!c.blow) continue;
        // Figures without a weapon object strike as a single hit of the first attack.
        EXPECT_EQ(hero.blows[0].damageType, DamageType::SingleHit);
        EXPECT_EQ(hero.blows[0].attackType, AttackType::Attack1);
        EXPECT_EQ(hero.blows[0].damage, c.delta);
        EXPECT_EQ(hero.blows[0].from, c.fromOwnCell ? hero.orthoPosition() : fight.Figure(fight.thug).orthoPosition());
        EXPECT_EQ(hero.MyTarget() != nullptr, c.byThug);
    }
}

TEST(BattleSceneControllerTest, ValuesReachTheModelBeforeThePanelIsRefreshed) {
    SmallBattle fight;
    PlayFigure& hero = fight.Figure(fight.hero);
    hero.shotsAtRefresh.clear();
    EntityWeaponMagazineShotsChangedEvent shots;
    shots.Weapon = PlaycardIdentity(fight.hero);
    shots.ShotsLeft = 3;
    fight.Play(AnyOf<IEvent>(shots));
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
    fight.scene.engine.Step(80, 1.0f / 30);
    EXPECT_EQ(heard.turns.size(), 1u) << "the end of turn came before the banner's three seconds";
    fight.scene.PlayOut(1.0f / 30);
    EXPECT_THAT(heard.turns, testing::ElementsAre(TeamId::Team2, TeamId::Team1));
    EXPECT_EQ(view.currentRound, 2);
    EXPECT_EQ(view.CurrentPlaycard(), &fight.Figure(fight.hero));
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
        fight.View().isSurrender = true;
        fight.View().EventsQueue()->OnEvent(AnyOf<IEvent>(
            api::BattleResolutionEvent{.WinningTeam = TeamId::Team2, .VictoryType = MissionVictoryType::Surrender}));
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

/// The battle's room lets a world go as soon as a reload replaces it: the server's copy of the battle takes the place
/// of the one on screen, and the old one goes with its entities.
void ReplaceTheWorld(Battle& battle) {
    battle.Services.Load(SerializableGameWorld(battle.World()));
    MessageBroker::Tactical.Publish(TacticalGameWorldStateEvent{});
}

/// Whether every figure reads its entity from the battle's world as it is now.
void ExpectTheFiguresOnTheWorld(const TacticalViewBase& view, const Battle& battle, std::vector<std::int32_t> ids) {
    for (const std::int32_t id : ids) {
        const IDynamicObject* figure = view.GetEntityByID(id);
        ASSERT_TRUE(figure && figure->model() && figure->model()->data) << id;
        EXPECT_EQ(&figure->model()->data->Entity(), &battle.Get(id).Entity()) << id;
    }
}

TEST(BattleSceneControllerTest, AWorldReplacedByAReloadReachesEveryFigureAtOnceThoughTheRebuildWaits) {
    for (const bool ready : {true, false}) {
        SCOPED_TRACE(ready ? "in the battle" : "while the battle loads");
        SmallBattle fight(ready);
        PlayFigure& hero = fight.Figure(fight.hero);
        hero.first = true;
        ReplaceTheWorld(fight.battle);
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
        view.NextCard(fight.thug);
        PlayFigure& thug = fight.Figure(fight.thug);
        thug.first = true;
        view.OnPause(true);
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
    view.NextCard(mate);
    view.SetCurrentAbility("RangedAttack");
    scene.PlayOut(1.0f / 30);

    // Back on the hero and moving: what the hero holds gives way to its attack, whatever its mate armed last, and
    // its feet are free.
    view.NextCard(hero);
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
    Pool::Destroy();
}

TEST(BattleSceneControllerTest, PhysicsRunsUntilTheLastUserLetsItGo) {
    Controller scene;
    BattleSceneController& view = *scene.view;
    const engine::Dynamics& simulation = engine::WorldSystem::Current().Simulation();
    for (int i = 0; i < 3; ++i) view.EnablePhysic(false);
    EXPECT_FALSE(view.IsPhysicEnabled());
    EXPECT_FALSE(simulation.IsRunning());
    view.EnablePhysic(true);
    EXPECT_TRUE(simulation.IsRunning());
    view.EnablePhysic(true);
    view.EnablePhysic(false);
    EXPECT_TRUE(view.IsPhysicEnabled());
    EXPECT_TRUE(simulation.IsRunning());
    view.EnablePhysic(false);
    EXPECT_FALSE(view.IsPhysicEnabled());
    EXPECT_FALSE(simulation.IsRunning());
}

/// A shipped map's scene with its ground, grid and camera, driven by the controller, over a battle on the map's own
/// cells; the player's fingers go through the engine's input onto the camera's picture.
class PlayerInput : public testing::Test {
protected:
    PlayerInput() {
        engine::Layers::Name(8, "World");
        engine::Layers::Name(11, "RaycastGround");
        RegisterComponents(engine::Assets::Current().Registry);
        engine::Assets::Current().MountFolder(BuildPath("shipped/Linux"));
        engine::Screen::Current() = {1280, 720};
    }
    ~PlayerInput() override {
        if (scene) scene->DestroyNow();
        engine::Screen::Current() = saved_;
    }

    void Open(const content::LocationGrid& location, std::string_view yaml) {
        std::string rows;
        for (const std::string& row : location.Rows) rows += row + "\n";
        battle = std::make_unique<Battle>(yaml, rows);
        const auto made = engine::Assets::Current().LoadTemplate("Battle/Maps/" + location.Id);
        ASSERT_TRUE(made);
        scene = &engine::Instantiate(*made);
        Map3D& map = scene->AddComponent<Map3D>();
        map.material = engine::Assets::Current().Load<engine::WorldMaterial>("Battle/Shared/Grid");
        map.gridTexture = engine::Assets::Current().Load<engine::Picture>("Battle/Shared/GridTexture");
        map.CircleUnderChar_template = engine::Assets::Current().LoadTemplate("Battle/Shared/CircleUnderChar");
        CameraControl& camera = scene->FindChild("CameraControl")->AddComponent<CameraControl>();
        const auto columns = static_cast<float>(location.Rows.front().size());
        const auto across = (columns + static_cast<float>(location.Rows.size())) * TileMath::BattleTileSize * 0.7071f;
        camera.visibleAreaWidth = across + 6;
        camera.visibleAreaHeight = across * 0.643f + 6;
        camera.Resize(720);
        view = &scene->AddComponent<BattleSceneController>();
        view->Hud = &hud;
    }

    /// A press and a release on the cell's middle as the camera shows it, a frame apart.
    void Tap(Point cell, const std::function<void()>& betweenPressAndRelease = {}) {
        const Map3D& map = *scene->GetComponent<Map3D>();
        const engine::Camera& camera = *view->cameraController->mainCamera();
        const engine::Vec3 screen = camera.WorldToScreenPoint(scene->TransformPoint(map.Tiles.PointToUnit(cell)));
        engine::Input::Current().Feed(engine::PointerInput{engine::PointerInput::Action::Press, {screen.X, screen.Y}});
        engine.Step(1, 1.0f / 30);
        if (betweenPressAndRelease) betweenPressAndRelease();
        engine::Input::Current().Feed(
            engine::PointerInput{engine::PointerInput::Action::Release, {screen.X, screen.Y}});
        engine.Step(1, 1.0f / 30);
    }
    /// The player's side of the battle on screen, its commands going to `sink`, once every entity has its figure.
    void StartOnScreen(ITacticalCommandSink& sink) {
        view->Init(battle->Services, sink, TeamId::Team1);
        if (queueReady) view->EventsQueue()->Init();
        auto start = view->StartGame();
        for (int i = 0; i < 100 && start.IsPending(); ++i) engine.Step(1, 1.0f / 30);
        ASSERT_TRUE(view->IsAllSpawned());
    }
    /// Whether the screen has told the queue that it is ready, as the battle's loading does at its end.
    bool queueReady = true;

    void Settle() {
        engine.Step(3, 1.0f / 30);
        auto& queue = *view->EventsQueue();
        for (int i = 0; i < 2000 && (!queue.events.empty() || !queue.ActionsInProcess().empty()); ++i) {
            engine.Step(1, 1.0f / 30);
        }
        // The camera's springs settle.
        engine.Step(20, 1.0f / 30);
    }

    void Shoot(const std::string& name) {
        auto* window = engine::Engine::Current().FindService<engine::Window>();
        if (!window)
            window = &engine::Engine::Current().AddService<engine::Window>(engine::WindowOptions{.Offscreen = true});
        const auto frame = window->Capture();
        ASSERT_TRUE(frame);
        engine::WriteFileAtomically(BuildPath("screenshots/battle/" + name + ".png"), frame->Encode());
    }

    TestEngine engine;
    std::unique_ptr<Battle> battle;
    engine::Node* scene = nullptr;
    BattleSceneController* view = nullptr;
    RecordingHud hud;

private:
    engine::Screen saved_ = engine::Screen::Current();
};

/// The shipped figure and pistol of the fixture's fighters, loaded before the battle starts.
void CacheShippedLooks(const Battle& battle, BattleSceneController& view) {
    for (const std::string& name : {std::string("Battle/Characters/IvanDefaultSkin"),
                                    TacticalGameInstanceExtend::GetWeaponPrefabPath(battle.Data(), "Pistol")}) {
        view.cachedTemplates[name] = engine::Assets::Current().LoadTemplate(name);
    }
}

/// The clear cells of a location, row by row.
std::vector<Point> ClearCells(const content::LocationGrid& location) {
    std::vector<Point> cells;
    for (int y = 0; y < static_cast<int>(location.Rows.size()); ++y) {
        for (int x = 0; x < static_cast<int>(location.Rows[static_cast<std::size_t>(y)].size()); ++x) {
            if (location.Rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] == '.') cells.push_back({x, y});
        }
    }
    return cells;
}

constexpr std::string_view InputGame = R"(
PlaycardSkinTemplate: {Id: FighterSkin, IsDefault: true, Prefab: {FullPath: Battle/Characters/IvanDefaultSkin}}
WeaponPrefab:
  - {Id: Pistol, FullPath: Battle/Weapons/Pistol}
WeaponTemplate:
  - {Id: Pistol, Type: Pistol, DamageHitPoints: 20, AttackCost: 1, Accuracy: 1, MaximalAttackRange: 8,
     MagazineSize: 6, GrantedAbilities: RangedAttack, Prefab: Pistol}
AbilityTemplate:
  - {Id: Brace, Type: Self, UseCost: 1, ChanceOfSuccess: 1}
UiBattleSettings: {Id: 1, AutoSelectTargetForAction: attackAction}
)";

TEST_F(PlayerInput, TapsOnTheCamerasPictureMoveShootUseAnAbilityAndEndTheTurn) {
    const auto maps = content::ReadLocationGrids(SourcePath("content/data"));
    ASSERT_FALSE(maps.empty());
    const content::LocationGrid& location = maps.front();
    Open(location, InputGame);
    const std::vector<Point> clear = ClearCells(location);
    ASSERT_GT(clear.size(), 20u);
    // The hero in the middle of the clear cells, the thug a little way along the same row when it can be.
    const Point from = clear[clear.size() / 2];
    Point at = clear.front();
    for (const Point p : clear) {
        if (p.Y == from.Y && p.X > from.X + 2 && p.X <= from.X + 5) at = p;
    }
    const std::int32_t hero =
        battle->Spawn({.Team = TeamId::Team1, .At = from, .Abilities = {"Brace"}, .Speed = 6}).Id();
    const std::int32_t thug = battle->Spawn({.Team = TeamId::Team2, .At = at}).Id();
    battle->Start();
    // The shipped figures, with their presentations of every ability.
    CacheShippedLooks(*battle, *view);
    PublishingSink sink(*battle);
    Heard heard;
    ASSERT_NO_FATAL_FAILURE(StartOnScreen(sink));
    Map3D& map = *scene->GetComponent<Map3D>();

    // The battle screen picks the hero: its move range shows on the grid.
    view->NextCard(hero);
    Settle();
    ASSERT_EQ(view->CurrentPlaycard(), view->GetEntityByID(hero));
    EXPECT_TRUE(std::ranges::any_of(map.CurrentGrid(), [](const VisualGridData& r) {
        return (r.type & VisualTileType::EdgeOfMovement) == VisualTileType::EdgeOfMovement;
    }));

    // A tap on a free cell within reach proposes the move and draws its route; confirming runs it once.
    Point target = from;
    for (const Point p : clear) {
        const auto path = view->GetPath(from, p);
        if (p != from && p != at && path.size() == 3) {
            target = p;
            break;
        }
    }
    ASSERT_NE(target, from);
    // A press that went down over the interface is no tap, even when it is let go over the grid.
    bool overUi = true;
    view->IsUiRaycasted = [&overUi] { return overUi; };
    Tap(target, [&overUi] { overUi = false; });
    EXPECT_TRUE(heard.proposals.empty());
    Tap(target);
    ASSERT_THAT(heard.proposals, testing::ElementsAre(0));
    ASSERT_TRUE(view->Indication().lineOfPath());
    view->OnConfirmed(true);
    // Confirmed, the preview goes: the ghost and the pointer's tile.
    EXPECT_FALSE(view->Indication().isDrawGhost);
    EXPECT_FALSE(view->Indication().selectedTile()->IsVisible());
    view->OnConfirmed(true);
    Settle();
    ASSERT_THAT(sink.executed, testing::ElementsAre(testing::StartsWith("Move")));
    EXPECT_EQ(battle->Get(hero).Cell(), target);
    EXPECT_EQ(view->GetEntityByID(hero)->orthoPosition(), TileMath::PointToVector3(target));

    // The attack: its zone shows and, as the game data asks, the nearest foe in reach is proposed as the target; a
    // tap on the thug proposes it again, and the shot plays.
    view->SetCurrentAbility("RangedAttack");
    Settle();
    EXPECT_TRUE(std::ranges::any_of(map.CurrentGrid(), [](const VisualGridData& r) {
        return (r.type & VisualTileType::InAbilityZone) == VisualTileType::InAbilityZone ||
               (r.type & VisualTileType::EdgeOfAttack) == VisualTileType::EdgeOfAttack;
    }));
    ASSERT_THAT(heard.proposals, testing::ElementsAre(0, thug));
    ASSERT_TRUE(map.FindCircle(thug));
    EXPECT_TRUE(map.FindCircle(thug)->IsActive()) << "the chosen target's circle pulses";
    Tap(at);
    ASSERT_THAT(heard.proposals, testing::ElementsAre(0, thug, thug));
    view->OnConfirmed(true);
    Settle();
    ASSERT_EQ(sink.executed.size(), 2u);
    EXPECT_THAT(sink.executed[1], testing::StartsWith("UseTargetedAbility"));
    auto& thugFigure = dynamic_cast<Character&>(*view->GetEntityByID(thug));
    EXPECT_EQ(thugFigure.model()->HitPoints, battle->Get(thug).Entity().GetComponent<HealthComponent>()->HitPoints);

    // An ability without a choice, then the end of the turn; every command was one the rules took.
    view->UseAbility("Brace");
    Settle();
    view->EndTurn(0);
    Settle();
    ASSERT_EQ(sink.executed.size(), 4u);
    EXPECT_THAT(sink.executed[2], testing::StartsWith("UseSelfAbility"));
    EXPECT_THAT(sink.executed[3], testing::StartsWith("EndTurn"));
    EXPECT_EQ(view->CurrentTeamID, TeamId::Team2);
    EXPECT_EQ(battle->TeamOnTurn(), TeamId::Team2);

    // On the opponent's turn a tap proposes nothing.
    Tap(target);
    EXPECT_EQ(heard.proposals.size(), 3u);
}

/// A hero of the shipped look with a thug of the rival gang a few cells along its row on the first district's map,
/// the hero current.
class HeroAndThug : public PlayerInput {
protected:
    void SetUp() override {
        const auto maps = content::ReadLocationGrids(SourcePath("content/data"));
        ASSERT_FALSE(maps.empty());
        Open(maps.front(), InputGame);
        const std::vector<Point> clear = ClearCells(maps.front());
        ASSERT_GT(clear.size(), 20u);
        from = clear[clear.size() / 2];
        at = clear.front();
        for (const Point p : clear) {
            if (p.Y == from.Y && p.X > from.X + 2 && p.X <= from.X + 5) at = p;
        }
        hero = battle->Spawn({.Team = TeamId::Team1, .At = from}).Id();
        thug = battle->Spawn({.Team = TeamId::Team2, .At = at}).Id();
        battle->Start();
        CacheShippedLooks(*battle, *view);
        sink = std::make_unique<PublishingSink>(*battle);
        ASSERT_NO_FATAL_FAILURE(StartOnScreen(*sink));
        view->NextCard(hero);
        Settle();
        ASSERT_EQ(view->CurrentPlaycard(), view->GetEntityByID(hero));
        // A free cell two steps away.
        step = from;
        for (const Point p : clear) {
            if (p != at && view->GetPath(from, p).size() == 3) step = p;
        }
        ASSERT_NE(step, from);
    }

    Point from, at, step;
    std::int32_t hero = 0, thug = 0;
    std::unique_ptr<PublishingSink> sink;
};

TEST_F(PlayerInput, TheViewTakesInTheWholeGroundSoThatAFocusOnAnyCornerOfTheGridBringsItIn) {
    const auto maps = content::ReadLocationGrids(SourcePath("content/data"));
    ASSERT_FALSE(maps.empty());
    const content::LocationGrid& location = maps.front();
    for (const auto& [width, height] : {std::pair{1920, 1080}, {1280, 720}, {1024, 768}}) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        engine::Screen::Current() = {width, height};
        Open(location, InputGame);
        // As the battle's loading sets the camera up: from the ground of the scene.
        CameraControl& camera = *view->cameraController;
        const auto* ground = scene->FindChild("Ground")->GetComponent<engine::BoxCollider>();
        ASSERT_TRUE(ground);
        camera.ShowGround(ground->WorldBounds().Min, ground->WorldBounds().Max, 3);
        const std::vector<Point> clear = ClearCells(location);
        const auto extreme = [&](auto key) { return *std::ranges::max_element(clear, {}, key); };
        const std::vector<Point> corners{
            extreme([](Point p) { return p.X + p.Y; }), extreme([](Point p) { return -p.X - p.Y; }),
            extreme([](Point p) { return p.X - p.Y; }), extreme([](Point p) { return p.Y - p.X; })};
        battle->Spawn({.Team = TeamId::Team1, .At = corners[0]});
        battle->Spawn({.Team = TeamId::Team2, .At = corners[1]});
        battle->Start();
        CacheShippedLooks(*battle, *view);
        PublishingSink sink(*battle);
        ASSERT_NO_FATAL_FAILURE(StartOnScreen(sink));
        engine.Step(2, 1.0f / 30);
        const engine::Camera& lens = *camera.mainCamera();
        const Map3D& map = *scene->GetComponent<Map3D>();
        for (const Point corner : corners) {
            SCOPED_TRACE(std::to_string(corner.X) + "," + std::to_string(corner.Y));
            camera.Focus(std::vector<Point>{corner});
            engine.Step(60, 1.0f / 30);
            const engine::Vec3 at = lens.WorldToScreenPoint(scene->TransformPoint(map.Tiles.PointToUnit(corner)));
            EXPECT_GT(at.X, 0.1f * static_cast<float>(width));
            EXPECT_LT(at.X, 0.9f * static_cast<float>(width));
            EXPECT_GT(at.Y, 0.1f * static_cast<float>(height));
            EXPECT_LT(at.Y, 0.9f * static_cast<float>(height));
        }
        scene->DestroyNow();
        scene = nullptr;
        engine.Step(1, 1.0f / 30);
    }
}

TEST_F(HeroAndThug, ANewSizeOfScreenKeepsTheViewOverTheGroundThatItShowedWithTheFighterOnTurnInIt) {
    const engine::Camera& lens = *view->cameraController->mainCamera();
    const Map3D& map = *scene->GetComponent<Map3D>();
    const auto ahead = [&] {
        const engine::Ray look{lens.GetNode().Position(), lens.GetNode().Forward()};
        const auto hit = engine::physics::Raycast(look, 1000, map.physicGroundLayer);
        return hit ? hit->Point : engine::Vec3{-1000, -1000, -1000};
    };
    const auto heroInView = [&] {
        const engine::Vec3 at = lens.WorldToScreenPoint(scene->TransformPoint(map.Tiles.PointToUnit(from)));
        const engine::Vec2 pixels = lens.PixelSize();
        return at.X > 0 && at.X < pixels.X && at.Y > 0 && at.Y < pixels.Y;
    };
    ASSERT_TRUE(heroInView());
    const engine::Vec3 before = ahead();
    for (const auto& [width, height] : {std::pair{1920, 1080}, {1024, 768}, {1280, 720}}) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        engine::Screen::Current() = {width, height};
        engine.Step(30, 1.0f / 30);
        EXPECT_LT((ahead() - before).Length(), 0.5f) << "the view stays where it was";
        EXPECT_TRUE(heroInView());
    }
}

TEST_F(HeroAndThug, ANewSizeOfScreenOnTheCamerasWayStopsItOverTheGroundAheadAtTheNearZoom) {
    CameraControl& camera = *view->cameraController;
    const engine::Camera& lens = *camera.mainCamera();
    const Map3D& map = *scene->GetComponent<Map3D>();
    // As the battle's loading sets the camera up, so that the way is not cut short by the bounds.
    const auto* ground = scene->FindChild("Ground")->GetComponent<engine::BoxCollider>();
    ASSERT_TRUE(ground);
    camera.ShowGround(ground->WorldBounds().Min, ground->WorldBounds().Max, 3);
    const auto ahead = [&] {
        const engine::Ray look{lens.GetNode().Position(), lens.GetNode().Forward()};
        const auto hit = engine::physics::Raycast(look, 1000, map.physicGroundLayer);
        return hit ? hit->Point : engine::Vec3{-1000, -1000, -1000};
    };
    const std::vector<Point> clear = ClearCells(content::ReadLocationGrids(SourcePath("content/data")).front());
    // The clear cell farthest from the view's middle.
    const auto offCentre = [&](Point cell) {
        const engine::Vec3 at = lens.WorldToScreenPoint(scene->TransformPoint(map.Tiles.PointToUnit(cell)));
        return (engine::Vec2{at.X, at.Y} - lens.PixelSize() * 0.5f).LengthSquared();
    };
    const Point far = *std::ranges::max_element(clear, {}, offCentre);
    const engine::Vec3 start = ahead();
    camera.Focus(std::vector<Point>{far});
    ASSERT_TRUE(camera.needUpdatePosition);
    engine.Step(2, 1.0f / 30);
    const engine::Vec3 midway = ahead();
    ASSERT_GT((midway - start).Length(), 0.5f) << "the camera is on its way";
    engine::Screen::Current() = {1920, 1080};
    engine.Step(60, 1.0f / 30);
    EXPECT_LT((ahead() - midway).Length(), 0.5f) << "the camera rests over the ground that was ahead at the change";
    EXPECT_FALSE(view->IsZoomOut);
    EXPECT_FLOAT_EQ(camera.requiredSizeValue(), camera.originalSizeValue() * camera.MinZoomPrc());
}

TEST_F(HeroAndThug, ATapLeavesTheCellThatItChoseAndTheTargetUnderItToTheScreens) {
    StateParameters parameters;
    view->stateParameters = &parameters;
    Tap(step);
    ASSERT_TRUE(view->Taps().HasProposal());
    EXPECT_EQ(parameters.BattlePointSelected.Value(), step);
    // A figure's cell is no place to walk to: no point, and the walk that waits keeps its zones.
    const auto zones = [this] {
        std::vector<std::pair<engine::Vec3, VisualTileType>> cells;
        for (const VisualGridData& cell : scene->GetComponent<Map3D>()->CurrentGrid()) {
            cells.emplace_back(cell.orthoPosition, cell.type);
        }
        return cells;
    };
    const auto shown = zones();
    Tap(at);
    EXPECT_EQ(parameters.BattlePointSelected.Value(), TacticalInput::NoPoint);
    EXPECT_EQ(zones(), shown);
    // Nor is any cell while the hero's feet are held.
    view->OnConfirmed(false);
    auto& figure = dynamic_cast<Character&>(*view->GetEntityByID(hero));
    figure.SetLockMovement(true);
    Tap(step);
    EXPECT_FALSE(view->Taps().HasProposal());
    EXPECT_EQ(parameters.BattlePointSelected.Value(), TacticalInput::NoPoint);
    figure.SetLockMovement(false);

    // Armed, a tap on the thug chooses it and its cell.
    view->SetCurrentAbility("RangedAttack");
    Settle();
    Tap(at);
    ASSERT_TRUE(parameters.BattleTargetSelected.Value());
    EXPECT_EQ(parameters.BattleTargetSelected.Value()->Id(), thug);
    EXPECT_EQ(parameters.BattlePointSelected.Value(), view->Taps().HasProposal() ? at : TacticalInput::NoPoint);
    EXPECT_TRUE(view->Taps().HasProposal());
}

/// The battle on screen while it still loads: the figures stand and the fighter on turn is shown, but the screen has
/// not yet told the queue that it is ready.
class HeroAndThugWhileLoading : public HeroAndThug {
protected:
    HeroAndThugWhileLoading() { queueReady = false; }
};

TEST_F(HeroAndThugWhileLoading, TheGridGoesOnShowingTheFighterOnTurnFromTheWorldThatAReloadBrought) {
    ReplaceTheWorld(*battle);
    ExpectTheFiguresOnTheWorld(*view, *battle, {hero, thug});
    // The zones, the rings and the chosen target, from the entities of the new world, before and after the rebuild.
    const Map3D& map = *scene->GetComponent<Map3D>();
    for (const char* moment : {"before the rebuild", "after it"}) {
        SCOPED_TRACE(moment);
        view->SetCurrentAbility("RangedAttack");
        Settle();
        EXPECT_FALSE(map.CurrentGrid().empty());
        ASSERT_TRUE(map.FindCircle(thug));
        EXPECT_TRUE(map.FindCircle(thug)->isSelected);
        ASSERT_TRUE(map.FindCircle(hero));
        EXPECT_TRUE(map.FindCircle(hero)->IsVisibleCircle()) << "the fighter on turn still has its actions";
        ExpectTheFiguresOnTheWorld(*view, *battle, {hero, thug});
        view->OnConfirmed(false);
        view->EventsQueue()->Init();
    }
}

TEST_F(HeroAndThug, ACancelledTargetsCircleStopsPulsing) {
    const Map3D& map = *scene->GetComponent<Map3D>();
    // The attack chooses the thug by itself, as the game data asks.
    view->SetCurrentAbility("RangedAttack");
    Settle();
    ASSERT_TRUE(map.FindCircle(thug));
    ASSERT_TRUE(map.FindCircle(thug)->isSelected);
    view->OnConfirmed(false);
    EXPECT_FALSE(view->Taps().HasProposal());
    EXPECT_FALSE(map.FindCircle(thug)->isSelected);
    EXPECT_FALSE(map.FindCircle(thug)->IsActive());
    EXPECT_TRUE(map.FindCircle(thug)->IsVisibleCircle());
}

/// A pistol's shot that wounds as the game's does, played by its presentation.
constexpr std::string_view ShotGame = R"(
PlaycardSkinTemplate: {Id: FighterSkin, IsDefault: true, Prefab: {FullPath: Battle/Characters/IvanDefaultSkin}}
WeaponPrefab:
  - {Id: Pistol, FullPath: Battle/Weapons/Pistol}
WeaponTemplate:
  - {Id: Pistol, Type: Pistol, DamageHitPoints: 20, AttackCost: 1, Accuracy: 1, MaximalAttackRange: 8,
     MagazineSize: 6, GrantedAbilities: RangedAttack, Prefab: Pistol}
AbilityTemplate:
  - {Id: RangedAttack, Type: Targeted, Prefab: SingleAttack, ChanceOfSuccess: 1, UseCost: context.Source.RangedWeapon.UseCost,
     TargetSelector: target.IsAlive && context.Source.IsHostileTowards(target), UseZoneLayer: Attack,
     InheritZones: RangedWeapon,
     Effects: [{Subject: Target, Attribute: HitPoints, ApplicationTime: Instant, ApplicationMethod: Addition, Value: -20}]}
AbilityPrefab:
  - {Id: SingleAttack, FullPath: Battle/Abilities/SingleAttack}
UiBattleSettings: {Id: 1, AutoSelectTargetForAction: attackAction}
)";

/// The hero shoots a thug dead on the first district's map: the thug falls limp the way the shot went and comes to
/// rest on the ground. Pictures of the shot, the fall and the body under screenshots/battle/ in the build folder.
TEST_F(PlayerInput, AFighterShotDeadFallsLimpTheWayTheShotWentAndLiesStill) {
    const auto maps = content::ReadLocationGrids(SourcePath("content/data"));
    ASSERT_FALSE(maps.empty());
    Open(maps.front(), ShotGame);
    const std::vector<Point> clear = ClearCells(maps.front());
    ASSERT_GT(clear.size(), 20u);
    const Point from = clear[clear.size() / 2];
    Point at = clear.front();
    for (const Point p : clear) {
        if (p.Y == from.Y && p.X > from.X + 2 && p.X <= from.X + 4) at = p;
    }
    const std::int32_t hero = battle->Spawn({.Team = TeamId::Team1, .At = from}).Id();
    const std::int32_t thug = battle->Spawn({.Team = TeamId::Team2, .At = at, .HitPoints = 10}).Id();
    battle->Start();
    CacheShippedLooks(*battle, *view);
    PublishingSink sink(*battle);
    ASSERT_NO_FATAL_FAILURE(StartOnScreen(sink));
    view->NextCard(hero);
    Settle();
    view->cameraController->Focus(std::vector<Point>{from, at});
    view->cameraController->ZoomIn();
    Settle();

    auto& body = dynamic_cast<Character&>(*view->GetEntityByID(thug));
    engine::Node& head = *body.holders()->Head;
    const engine::Vec3 standing = head.Position();
    const engine::Vec3 shot =
        (body.GetNode().Position() - view->GetEntityByID(hero)->GetNode().Position()).Normalized();
    // A shot may miss; the hero has the points for a few.
    for (int shots = 0; shots < 3 && !body.IsDead(); ++shots) {
        view->SetCurrentAbility("RangedAttack");
        Settle();
        Tap(at);
        view->OnConfirmed(true);
        for (int frame = 0; frame < 300 && !body.IsDead() && !view->EventsQueue()->events.empty(); ++frame) {
            engine.Step(1, 1.0f / 30);
        }
        for (int frame = 0; frame < 60 && !body.IsDead(); ++frame) engine.Step(1, 1.0f / 30);
    }
    ASSERT_TRUE(body.IsDead());
    ASSERT_TRUE(body.ragDoll()->Enable()) << "it goes limp";
    EXPECT_TRUE(view->IsPhysicEnabled());
    Shoot("ragdoll-shot");
    engine.Step(6, 1.0f / 30);
    Shoot("ragdoll-falling");
    engine.Step(9, 1.0f / 30);
    Shoot("ragdoll-landing");
    const engine::Handle<RagDoll> ragdoll = body.ragDoll();
    for (int frame = 0; frame < 200 && ragdoll->Enable(); ++frame) engine.Step(1, 1.0f / 30);
    EXPECT_FALSE(ragdoll->Enable()) << "it comes to rest";
    EXPECT_FALSE(view->IsPhysicEnabled()) << "and the physics stop with it";
    const engine::Vec3 lying = head.Position();
    EXPECT_GT(Dot(lying - standing, shot), 0.3f) << "it fell the way the shot went";
    EXPECT_LT(lying.Y - scene->Position().Y, 0.4f) << "its head lies on the ground";
    engine.Step(30, 1.0f / 30);
    EXPECT_EQ(head.Position(), lying) << "still";
    Shoot("ragdoll-lying");
}

TEST_F(HeroAndThug, AFightersFootfallsAndItsIdlesAreHeard) {
    auto& figure = dynamic_cast<Character&>(*view->GetEntityByID(hero));
    CharacterAnimation* animation = figure.characterAnimation();
    ASSERT_TRUE(animation && animation->movement());
    // No sound is loaded here, so each one asked for says so by its path.
    GameLogManager& logs = GameLogManager::Default();
    const LogLevel level = logs.GetLogLevel(LogGroup::Sounds);
    logs.SetLogLevel(LogGroup::Sounds, LogLevel::Warnings);
    const auto asked = [](const char* name, SoundsSection section) {
        const std::string logs = MemoryLogs::Contents();
        const std::string path = "Not cached " + NewSoundManager::GetPath(name, section);
        int times = 0;
        for (auto at = logs.find(path); at != std::string::npos; at = logs.find(path, at + 1)) ++times;
        return times;
    };
    const int walks = asked("FootstepsShot", SoundsSection::Animations);
    const int runs = asked("FootstepsShotRun", SoundsSection::Animations);
    const int idles = asked("IdleVictory", SoundsSection::Speech);
    animation->movement()->OnStep.Raise(false);
    animation->movement()->OnStep.Raise(true);
    animation->PlayIdle(IdleType::Victory, IdleType::None);
    EXPECT_EQ(asked("FootstepsShot", SoundsSection::Animations), walks + 1);
    EXPECT_EQ(asked("FootstepsShotRun", SoundsSection::Animations), runs + 1);
    EXPECT_EQ(asked("IdleVictory", SoundsSection::Speech), idles + 1);
    logs.SetLogLevel(LogGroup::Sounds, level);
    engine.TakeLog();
}

/// The tester's panel of a test build over a battle of a hero and a thug, with the hero current.
class TestersPanel : public PlayerInput {
protected:
    void SetUp() override {
        const auto maps = content::ReadLocationGrids(SourcePath("content/data"));
        ASSERT_FALSE(maps.empty());
        location = maps.front();
        Open(location, InputGame);
        clear = ClearCells(location);
        from = clear[clear.size() / 2];
        hero = battle->Spawn({.Team = TeamId::Team1, .At = from}).Id();
        thug = battle->Spawn({.Team = TeamId::Team2, .At = clear[clear.size() / 2 + 4]}).Id();
        battle->Start();
        FillTemplates(battle->Data(), view->cachedTemplates);
        sink = std::make_unique<PublishingSink>(*battle);
        view->Init(battle->Services, *sink, TeamId::Team1);
        view->EventsQueue()->Init();
        auto start = view->StartGame();
        for (int i = 0; i < 100 && start.IsPending(); ++i) engine.Step(1, 1.0f / 30);
        ASSERT_TRUE(view->IsAllSpawned());
        view->NextCard(hero);
        Settle();
        ASSERT_TRUE(view->_cheats) << "a test build has the panel";
        cheats = view->_cheats.Get();
    }
    void Key(engine::Key key, bool press) {
        engine::Input::Current().Feed(engine::KeyInput{.Which = key, .IsPress = press});
        engine.Step(1, 1.0f / 30);
    }
    /// The cells that the grid shows a tile on.
    int TilesShown() const { return scene->GetComponent<Map3D>()->grid()->cellVertexOffset() / 4; }

    content::LocationGrid location;
    std::vector<Point> clear;
    Point from;
    std::int32_t hero = 0, thug = 0;
    std::unique_ptr<PublishingSink> sink;
    Cheats* cheats = nullptr;
};

TEST_F(TestersPanel, ListsEveryNameAndStaysHiddenUntilAsked) {
    EXPECT_FALSE(cheats->IsShown());
    const auto names = [](const engine::DropDown& list) {
        std::vector<std::string> texts;
        for (const auto& option : list.Options) texts.push_back(option.Text);
        return texts;
    };
    std::vector<std::string> statuses, units;
    for (const auto value : EnumValues<EffectStatus>()) statuses.push_back(EnumName(value));
    for (const auto value : EnumValues<EntityEvent>()) units.push_back(EnumName(value));
    EXPECT_EQ(names(*cheats->statusEffect), statuses);
    EXPECT_EQ(names(*cheats->durationUnits), units);
    EXPECT_EQ(cheats->attribute->Options.size(), EnumValues<EffectAttribute>().size());

    // Without Shift the keys do nothing.
    Key(engine::Key::E, true);
    Key(engine::Key::E, false);
    EXPECT_FALSE(cheats->IsShown());
    EXPECT_TRUE(sink->executed.empty());
}

TEST_F(TestersPanel, ShiftShowsTheWholeGridAndArmsTapsAndKeys) {
    Map3D& map = *scene->GetComponent<Map3D>();
    const int before = TilesShown();
    ASSERT_LT(before, map.mapWidth() * map.mapHeight());
    Key(engine::Key::LeftShift, true);
    EXPECT_TRUE(cheats->IsCheatPrepare());
    EXPECT_EQ(TilesShown(), map.mapWidth() * map.mapHeight());

    // An armed tap moves the hero wherever it is sent, as a debug move and not as a proposal.
    Heard heard;
    Point far = from;
    for (const Point p : clear) {
        if (view->GetPath(from, p).size() > 12 && p != from) far = p;
    }
    ASSERT_NE(far, from);
    Tap(far);
    Settle();
    EXPECT_TRUE(heard.proposals.empty());
    ASSERT_THAT(sink->executed, testing::ElementsAre(testing::StartsWith("ForceMove")));
    EXPECT_EQ(battle->Get(hero).Cell(), far);

    // A hands the hero to the computer; E opens the panel and shuts it again.
    Key(engine::Key::A, true);
    Key(engine::Key::A, false);
    ASSERT_EQ(sink->commands.size(), 2u);
    EXPECT_EQ(dynamic_cast<const SwitchAiCommand&>(*sink->commands[1]).StuffOrPlaycardId, hero);
    Key(engine::Key::E, true);
    Key(engine::Key::E, false);
    EXPECT_TRUE(cheats->IsShown());
    Shoot("testers-panel");
    cheats->OnClickCancel();
    EXPECT_FALSE(cheats->IsShown());

    // The grid goes back to what it showed in the frame in which Shift is let go.
    Key(engine::Key::LeftShift, false);
    EXPECT_FALSE(cheats->IsCheatPrepare());
    EXPECT_LT(TilesShown(), map.mapWidth() * map.mapHeight());
}

TEST_F(TestersPanel, AppliesTheChosenEffectAndRunsNothingForADurationThatIsNoNumber) {
    const auto statuses = EnumValues<EffectStatus>();
    cheats->statusEffect->SetValue(
        static_cast<int>(std::ranges::find(statuses, EffectStatus::Stunned) - statuses.begin()));
    cheats->attribute->SetValue(1);
    cheats->durationUnits->SetValue(2);
    for (const char* text : {"", "two", "-", "99999999999"}) {
        SCOPED_TRACE(text);
        cheats->duration->SetText(text);
        EXPECT_NO_THROW(cheats->OnClickApplyEffects());
        EXPECT_TRUE(sink->executed.empty());
    }
    cheats->duration->SetText("3");
    cheats->OnClickApplyEffects();
    ASSERT_EQ(sink->commands.size(), 1u);
    const auto& command = dynamic_cast<const ApplyEffectCommand&>(*sink->commands[0]);
    EXPECT_EQ(command.StuffOrPlaycardId, hero);
    ASSERT_TRUE(command.Effect);
    EXPECT_EQ(command.Effect->Status, EffectStatus::Stunned);
    EXPECT_EQ(command.Effect->Attribute, EnumValues<EffectAttribute>()[1]);
    EXPECT_EQ(command.Effect->DurationUnits, EnumValues<EntityEvent>()[2]);
    EXPECT_EQ(command.Effect->Duration, 3);
    EXPECT_EQ(command.Effect->ApplicationMethod, EffectApplicationMethod::Set);
    EXPECT_EQ(command.Effect->ApplicationTime, EffectApplicationTime::Instant);
    EXPECT_FLOAT_EQ(command.Effect->Value, 1);

    // A view that is not ready runs no command.
    view->isReady = false;
    cheats->OnClickApplyEffects();
    cheats->AIDisable(hero);
    cheats->Move(hero, from, MovementType::Walk);
    EXPECT_EQ(sink->commands.size(), 1u);
    view->isReady = true;
}

constexpr std::string_view DrawnGame = R"(
PlaycardSkinTemplate: {Id: FighterSkin, IsDefault: true, Prefab: {FullPath: Battle/Characters/IvanDefaultSkin}}
WeaponPrefab:
  - {Id: Pistol, FullPath: Battle/Weapons/Pistol}
WeaponTemplate:
  - {Id: Pistol, Type: Pistol, DamageHitPoints: 20, AttackCost: 1, Accuracy: 1, MaximalAttackRange: 6,
     MagazineSize: 6, GrantedAbilities: RangedAttack, Prefab: Pistol}
)";

/// The pistol fighters of the drawn battles with a throw of their own and a grenade in their pockets.
constexpr std::string_view Throws = R"(
EffectZone:
  - {Id: Throw, ZoneGenerator: 'shape.Circle(2, 4)'}
  - {Id: Blast, ZoneGenerator: 'shape.Square(0, 1)'}
AbilityTemplate:
  - {Id: Lob, Type: Ground, UseCost: 1, ChanceOfSuccess: 1, UseZone: Throw, UseZoneLayer: Air, ImpactZone: Blast,
     ImpactZoneLayer: Air}
UtilityItemTemplate:
  Id: Grenade
  Bonuses:
    GrantedAbilities: {Id: ThrowGrenade, Type: Ground, UseCost: 1, ChanceOfSuccess: 1, UseZone: Throw,
                       UseZoneLayer: Air, ImpactZone: Blast, ImpactZoneLayer: Air}
UiBattleSettings: {Id: 1, AutoSelectTargetForAction: attackAction}
)";

// What the grid shows for the fighter on turn in each mode, on a shipped map: the move range with a route, the
// pointer's tile and the ghost; the attack's reach with its target chosen; the own ability's and a utility item's
// throws, each aimed at a cell with the area it would hit. Pictures under screenshots/battle/ in the build folder.
TEST_F(PlayerInput, TheGridShowsEachModeOfTheFighterOnTurn) {
    const auto maps = content::ReadLocationGrids(SourcePath("content/data"));
    ASSERT_FALSE(maps.empty());
    const content::LocationGrid& location = maps.front();
    Open(location, std::string(DrawnGame) + std::string(Throws));
    const std::vector<Point> clear = ClearCells(location);
    const Point middle{static_cast<int>(location.Rows.front().size()) / 2, static_cast<int>(location.Rows.size()) / 2};
    const auto nearest = [&clear](Point to) {
        return *std::ranges::min_element(clear, {},
                                         [to](Point p) { return (p - to).X * (p - to).X + (p - to).Y * (p - to).Y; });
    };
    const Point from = nearest(middle);
    const Point rival = nearest({middle.X + 4, middle.Y});
    SpawnPlaycardCommand spawn =
        Fighter{.Team = TeamId::Team1, .At = from, .Abilities = {"Lob"}, .Speed = 5}.ToCommand(battle->Data());
    spawn.UtilityItemTemplateId = "Grenade";
    const std::int32_t hero = battle->Spawn(spawn).Id();
    const std::int32_t thug = battle->Spawn({.Team = TeamId::Team2, .At = rival}).Id();
    battle->Spawn({.Team = TeamId::Team1, .At = nearest({middle.X - 2, middle.Y + 2})});
    battle->Start();
    CacheShippedLooks(*battle, *view);
    PublishingSink sink(*battle);
    ASSERT_NO_FATAL_FAILURE(StartOnScreen(sink));
    Map3D& map = *scene->GetComponent<Map3D>();
    const auto shows = [&map](VisualTileType kind) {
        return std::ranges::count_if(map.CurrentGrid(),
                                     [kind](const VisualGridData& r) { return (r.type & kind) == kind; });
    };

    // Moving: the range, a route to a cell three steps off with the pointer's tile, and the ghost standing there.
    view->NextCard(hero);
    Settle();
    Point walkTo = from;
    for (const Point p : clear) {
        if (view->GetPath(from, p).size() == 4 && p.Y < from.Y) walkTo = p;
    }
    ASSERT_NE(walkTo, from);
    Tap(walkTo);
    engine.Step(10, 1.0f / 30);
    EXPECT_GT(shows(VisualTileType::EdgeOfMovement), 0);
    EXPECT_FALSE(view->Indication().lineOfPath()->Points.empty());
    EXPECT_TRUE(view->Indication().isDrawGhost);
    Shoot("indication-move");
    view->OnConfirmed(false);

    // The attack: its reach, and the rival chosen as its target.
    view->SetMovementState(false);
    view->SetCurrentAbility("RangedAttack");
    Settle();
    EXPECT_GT(shows(VisualTileType::EdgeOfAttack), 0);
    EXPECT_EQ(view->Taps().SelectedTarget(), thug);
    Shoot("indication-attack");
    view->OnConfirmed(false);

    // The fighter's own throw and the grenade: their reach, and a cell within it aimed at with the area it hits.
    for (const auto& [ability, kind] : {std::pair{"Lob", VisualTileType::InAbilityZone},
                                        std::pair{"ThrowGrenade", VisualTileType::InUtilityItemZone}}) {
        SCOPED_TRACE(ability);
        view->SetMovementState(false);
        view->SetCurrentAbility(ability);
        Settle();
        EXPECT_GT(shows(kind), 0);
        Point aim = from;
        for (const Point p : clear) {
            const Point d = p - from;
            if (d.X * d.X + d.Y * d.Y == 9 && p.Y > from.Y) aim = p;
        }
        ASSERT_NE(aim, from);
        Tap(aim);
        engine.Step(10, 1.0f / 30);
        EXPECT_TRUE(view->Taps().HasProposal());
        ASSERT_TRUE(view->Indication().lastImpactZone());
        EXPECT_EQ(view->Indication().lastImpactZone()->size(), 9u);
        Shoot(std::string("indication-") + (kind == VisualTileType::InAbilityZone ? "ability" : "utility"));
        view->OnConfirmed(false);
    }

    // Back to moving, a longer walk: its ghost at the far end of the route.
    view->SetMovementState(true);
    Settle();
    Point farther = walkTo;
    for (const Point p : clear) {
        if (view->GetPath(from, p).size() == 5 && p.X < from.X) farther = p;
    }
    Tap(farther);
    engine.Step(10, 1.0f / 30);
    EXPECT_TRUE(view->Indication().isDrawGhost);
    Shoot("indication-ghost");
    EXPECT_TRUE(sink.executed.empty()) << "nothing was confirmed";
}

// A battle on every district's map, drawn at the start, mid-turn with a move's route and the zones showing, and at
// its end, at three screen sizes: pictures under screenshots/battle/ in the build folder.
TEST_F(PlayerInput, EveryDistrictShowsABattleAtItsStartMidTurnAndAtItsEnd) {
    const auto maps = content::ReadLocationGrids(SourcePath("content/data"));
    for (const auto& [width, height] : {std::pair{1280, 720}, {1920, 1080}, {1024, 768}}) {
        for (const content::LocationGrid& location : maps) {
            SCOPED_TRACE(location.Id);
            engine::Screen::Current() = {width, height};
            Open(location, DrawnGame);
            const std::vector<Point> clear = ClearCells(location);
            // Three of the player's on the left of the middle, three of the rival gang's on the right.
            std::vector<std::int32_t> ours;
            const Point middle{static_cast<int>(location.Rows.front().size()) / 2,
                               static_cast<int>(location.Rows.size()) / 2};
            std::vector<Point> left, right;
            for (const Point p : clear) {
                if (std::abs(p.Y - middle.Y) > 2) continue;
                if (p.X >= middle.X - 5 && p.X <= middle.X - 3 && left.size() < 3) left.push_back(p);
                if (p.X >= middle.X + 2 && p.X <= middle.X + 4 && right.size() < 3) right.push_back(p);
            }
            ASSERT_FALSE(left.empty());
            ASSERT_FALSE(right.empty());
            for (const Point p : left) ours.push_back(battle->Spawn({.Team = TeamId::Team1, .At = p}).Id());
            for (const Point p : right) battle->Spawn({.Team = TeamId::Team2, .At = p});
            battle->Start();

            CacheShippedLooks(*battle, *view);
            PublishingSink sink(*battle);
            ASSERT_NO_FATAL_FAILURE(StartOnScreen(sink));
            const std::string size = std::to_string(width) + "x" + std::to_string(height);
            Settle();
            Shoot(location.Id + "-start-" + size);

            // The fighter on turn, its range and attack's outline, and a tap that proposes a walk along a route.
            view->NextCard(ours.front());
            Settle();
            Point target = left.front();
            for (const Point p : clear) {
                if (view->GetPath(left.front(), p).size() == 4 && p.Y < left.front().Y) target = p;
            }
            Tap(target);
            engine.Step(10, 1.0f / 30);
            EXPECT_TRUE(view->Taps().HasProposal());
            Shoot(location.Id + "-turn-" + size);

            view->OnConfirmed(true);
            Settle();
            view->EventsQueue()->OnEvent(AnyOf<IEvent>(api::BattleResolutionEvent{
                .WinningTeam = TeamId::Team1, .VictoryType = MissionVictoryType::Elimination}));
            Settle();
            Shoot(location.Id + "-end-" + size);

            scene->DestroyNow();
            scene = nullptr;
            engine.Step(1, 1.0f / 30);
        }
    }
}

constexpr std::string_view ReloadGame = R"(
Defaults:
  EffectTemplate: {ApplicationTime: Instant, ApplicationMethod: Addition}
AbilityPrefab:
  - {Id: SingleAttack, FullPath: Battle/Abilities/SingleAttack}
  - {Id: Reload, FullPath: Battle/Abilities/Reload}
PlaycardSkinTemplate: {Id: FighterSkin, IsDefault: true, Prefab: {FullPath: Battle/Characters/IvanDefaultSkin}}
WeaponPrefab:
  - {Id: Pistol, FullPath: Battle/Weapons/Pistol}
WeaponTemplate:
  - {Id: Pistol, Type: Pistol, DamageHitPoints: 20, AttackCost: 1, Accuracy: 1, MaximalAttackRange: 8,
     MagazineSize: 6, GrantedAbilities: RangedAttack, Prefab: Pistol}
AbilityTemplate:
  - {Id: RangedAttack, Type: Targeted, Prefab: SingleAttack, ChanceOfSuccess: 1, UseCost: context.Source.RangedWeapon.UseCost,
     TargetSelector: target.IsAlive && context.Source.IsHostileTowards(target), UseZoneLayer: Attack,
     InheritZones: RangedWeapon, UseCondition: 'context.Source.WeaponMagazine?.ShotsLeft > 0',
     Effects: [{Subject: Self, Attribute: ShotsInMagazine, Value: -1}]}
  - {Id: Reload, Type: Self, Prefab: Reload, UseCost: 1, ChanceOfSuccess: 1,
     UseCondition: 'context.Source.WeaponMagazine?.ShotsLeft < context.Source.WeaponMagazine?.Capacity',
     Effects: [{Subject: Self, Attribute: ShotsInMagazine, Value: context.Source.WeaponMagazine.Capacity}]}
UiBattleSettings: {Id: 1, AutoSelectTargetForAction: attackAction}
)";

/// A hero with one shot left and a thug of the rival gang, both able to reload, on the first district's map with the
/// battle's own panels over their heads; the hero is on turn.
class ReloadIconPress : public PlayerInput {
protected:
    void SetUp() override {
        const auto maps = content::ReadLocationGrids(SourcePath("content/data"));
        ASSERT_FALSE(maps.empty());
        Open(maps.front(), ReloadGame);
        const auto huds = engine::Assets::Current().LoadTemplate("Battle/HUD/HUDManager");
        ASSERT_TRUE(huds);
        HUDManager& manager = *engine::Instantiate(*huds, scene).GetComponent<HUDManager>();
        manager.world = *scene;
        view->Hud = &manager;
        const std::vector<Point> clear = ClearCells(maps.front());
        const Point from = clear[clear.size() / 2];
        Point at = clear.front();
        for (const Point p : clear) {
            if (p.Y == from.Y && p.X > from.X + 2 && p.X <= from.X + 5) at = p;
        }
        hero = battle->Spawn({.Team = TeamId::Team1, .At = from, .Abilities = {"Reload"}}).Id();
        thug = battle->Spawn({.Team = TeamId::Team2, .At = at, .Abilities = {"Reload"}}).Id();
        battle->Get(hero).WeaponMagazine()->ShotsLeft = 1;
        battle->Get(thug).WeaponMagazine()->ShotsLeft = 0;
        battle->Start();
        CacheShippedLooks(*battle, *view);
        sink = std::make_unique<PublishingSink>(*battle);
        ASSERT_NO_FATAL_FAILURE(StartOnScreen(*sink));
        view->NextCard(hero);
        Settle();
        ASSERT_EQ(view->CurrentPlaycard(), view->GetEntityByID(hero));
    }

    BattleHUD& HudOf(std::int32_t id) const { return dynamic_cast<BattleHUD&>(*view->GetEntityByID(id)->HUD()); }
    static bool Shown(const HUDElementView* icon) { return icon && icon->IsVisible() && icon->GetNode().IsActive(); }
    /// A press and a release on the middle of the reload icon of that figure, as the camera shows it.
    void PressTheReloadIcon(std::int32_t id) {
        const auto* sprite = HudOf(id).ReloadIcon->GetNode().GetComponentInChildren<engine::SpriteRenderer>(
            engine::Search::IncludeInactive);
        ASSERT_TRUE(sprite);
        const engine::Camera& camera = *view->cameraController->mainCamera();
        const engine::Vec3 screen = camera.WorldToScreenPoint(sprite->WorldBounds().Center());
        engine::Input::Current().Feed(engine::PointerInput{engine::PointerInput::Action::Press, {screen.X, screen.Y}});
        engine.Step(1, 1.0f / 30);
        engine::Input::Current().Feed(
            engine::PointerInput{engine::PointerInput::Action::Release, {screen.X, screen.Y}});
        engine.Step(1, 1.0f / 30);
    }
    std::int32_t Shots(std::int32_t id) const { return battle->Get(id).WeaponMagazine()->ShotsLeft; }

    std::int32_t hero = 0, thug = 0;
    std::unique_ptr<PublishingSink> sink;
};

TEST_F(ReloadIconPress, APressOnTheIconOfTheOwnFighterOnTurnReloadsItsEmptyGunAndNothingElse) {
    BattleHUD& own = HudOf(hero);
    EXPECT_FALSE(Shown(own.ReloadIcon)) << "a loaded gun shows no reload icon";

    // The last shot: the icon shows, red.
    view->SetCurrentAbility("RangedAttack");
    Settle();
    view->OnConfirmed(true);
    Settle();
    ASSERT_THAT(sink->executed, testing::ElementsAre(testing::StartsWith("UseTargetedAbility")));
    ASSERT_EQ(Shots(hero), 0);
    EXPECT_EQ(view->GetEntityByID(hero)->model()->ShotsLeft, 0);
    ASSERT_TRUE(own.ReloadIcon);
    ASSERT_TRUE(Shown(own.ReloadIcon));
    const auto* ownSprite = own.ReloadIcon->GetNode().GetComponentInChildren<engine::SpriteRenderer>();
    ASSERT_TRUE(ownSprite);
    EXPECT_EQ(ownSprite->Color, (engine::Color{1, 0, 0, 1}));

    // A foe's icon, even shown over an empty gun, takes no press of the player's.
    HudOf(thug).ReloadIconVisible(true);
    Settle();
    PressTheReloadIcon(thug);
    Settle();
    EXPECT_EQ(sink->executed.size(), 1u);
    EXPECT_EQ(Shots(thug), 0);

    // The own fighter's icon reloads it: the rules' magazine, the figure's and the panel's follow, and the press is
    // not a tap on the grid besides.
    PressTheReloadIcon(hero);
    Settle();
    ASSERT_THAT(sink->executed,
                testing::ElementsAre(testing::StartsWith("UseTargetedAbility"), testing::StartsWith("UseSelfAbility")));
    EXPECT_EQ(Shots(hero), 6);
    EXPECT_EQ(view->GetEntityByID(hero)->model()->ShotsLeft, 6);
    EXPECT_FALSE(view->Taps().HasProposal());
    engine.Step(45, 1.0f / 30);
    EXPECT_FALSE(Shown(own.ReloadIcon)) << "the icon turns once and goes with the full magazine";

    // Over a full magazine the icon, shown anyway, reloads nothing.
    own.ReloadIconVisible(true);
    Settle();
    PressTheReloadIcon(hero);
    Settle();
    EXPECT_EQ(sink->executed.size(), 2u);
    EXPECT_EQ(Shots(hero), 6);
}

}  // namespace
}  // namespace scorvex::test

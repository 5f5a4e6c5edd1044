#pragma once

// What the tests of the battle scene's controller share: a fighter that notes what it was shown, the panels and
// the screens as notes, a command sink that plays the battle's room, and a battle on a shipped map that takes taps.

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
#include "client/battle/view/battle_scene_controller.h"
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
#include "tests/support/engine/engine_fixture.h"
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
inline void FillTemplates(const GameData& data,
                          std::unordered_map<std::string, engine::Handle<engine::Node>>& templates) {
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

/// The battle's room lets a world go as soon as a reload replaces it: the server's copy of the battle takes the place
/// of the one on screen, and the old one goes with its entities.
inline void ReplaceTheWorld(Battle& battle) {
    battle.Services.Load(SerializableGameWorld(battle.World()));
    MessageBroker::Tactical.Publish(TacticalGameWorldStateEvent{});
}

/// Whether every figure reads its entity from the battle's world as it is now.
inline void ExpectTheFiguresOnTheWorld(const TacticalViewBase& view, const Battle& battle,
                                       std::vector<std::int32_t> ids) {
    for (const std::int32_t id : ids) {
        const IDynamicObject* figure = view.GetEntityByID(id);
        ASSERT_TRUE(figure && figure->model() && figure->model()->data) << id;
        EXPECT_EQ(&figure->model()->data->Entity(), &battle.Get(id).Entity()) << id;
    }
}

/// A shipped map's scene with its ground, grid and camera, driven by the controller, over a battle on the map's own
/// cells; the player's fingers go through the engine's input onto the camera's picture.
class PlayerInput : public testing::Test {
protected:
    PlayerInput() {
        engine::Layers::Name(8, "World");
        engine::Layers::Name(11, "RaycastGround");
        RegisterComponents(engine::Assets::Current().Registry);
        MountShippedAssets();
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
inline void CacheShippedLooks(const Battle& battle, BattleSceneController& view) {
    for (const std::string& name : {std::string("Battle/Characters/IvanDefaultSkin"),
                                    TacticalGameInstanceExtend::GetWeaponPrefabPath(battle.Data(), "Pistol")}) {
        view.cachedTemplates[name] = engine::Assets::Current().LoadTemplate(name);
    }
}

/// The clear cells of a location, row by row.
inline std::vector<Point> ClearCells(const content::LocationGrid& location) {
    std::vector<Point> cells;
    for (int y = 0; y < static_cast<int>(location.Rows.size()); ++y) {
        for (int x = 0; x < static_cast<int>(location.Rows[static_cast<std::size_t>(y)].size()); ++x) {
            if (location.Rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] == '.') cells.push_back({x, y});
        }
    }
    return cells;
}

inline constexpr std::string_view InputGame = R"(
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

}  // namespace scorvex::test

// What the grid shows for a fighter of a real battle: its move range with the outline of its attack, which figures
// show nothing, a previewed move's route and pointer tile with its cost, and an impact zone laid and taken down.

#include "client/battle/grid/grid_indication.h"

#include <functional>
#include <tuple>

#include <gmock/gmock.h>

#include "client/battle/entities/contracts.h"
#include "client/battle/entities/hud_layout.h"
#include "client/battle/grid/tile_3d.h"
#include "client/battle/presentations/ability_manager.h"
#include "client/battle/scene/map_3d.h"
#include "client/battle/scene/static_object.h"
#include "client/net/bus/battle_view_events.h"
#include "client/net/bus/message_broker.h"
#include "client/ui/scene/geometry.h"
#include "engine/assets/assets.h"
#include "engine/render/atlas.h"
#include "engine/render/draw_list.h"
#include "engine/scene/fields.h"
#include "engine/scene/layers.h"
#include "engine/world/camera.h"
#include "engine/world/physics.h"
#include "engine/world/shapes.h"
#include "engine/world/world.h"
#include "shared/commands/tactical/cheats/cheat_commands.h"
#include "shared/world/tactical/tactical_components.h"
#include "tests/client/battle/fake_view.h"
#include "tests/support/base/paths.h"
#include "tests/support/engine/engine_fixture.h"
#include "tests/support/world/battle_fixture.h"

namespace scorvex::test {

namespace {

using engine::Vec3;
using enum VisualTileType;

bool Has(const VisualGridData& record, VisualTileType flag) { return (record.type & flag) == flag; }

constexpr auto Abilities = R"(
EffectZone:
  - {Id: Wide, ZoneGenerator: 'shape.Circle(1, 3)'}
  - {Id: Beam, ZoneGenerator: 'shape.Line(1, 2)'}
  - {Id: Round, ZoneGenerator: 'shape.Square(0, 1)'}
StuffTemplate: {Id: Barrel, HitPoints: 5, Abilities: [Blast]}
AbilityTemplate:
  - {Id: Blast, Type: Self, ImpactZone: Round, ImpactZoneLayer: Air}
  - {Id: Lob, Type: Ground, UseZone: Wide, UseZoneLayer: Air}
  - {Id: Shout, Type: Self, ImpactZone: Beam, ImpactZoneLayer: Air}
)";

class GridIndicationTest : public testing::Test {
protected:
    explicit GridIndicationTest(Point thugAt = {8, 2}, std::string_view grid = Battle::OpenGround)
        : battle(Abilities, grid) {
        MountShippedAssets();
        View().services = &battle.Services;
        View().gridData = battle.Helpers().Grid.Get().GetComponent<GridComponent>();
        engine::Node& node = engine::Node::Create("Map", &View().GetNode());
        Map3D& map = node.AddComponent<Map3D>();
        map.Tiles.Initialize(TileMath::BattleTileSize, 10, 10, false);
        map.CreateGrid(10, 10);
        View().mapGrid = engine::Handle<Map3D>(&map);
        hero = Show(battle.Spawn({.Team = TeamId::Team1, .At = {2, 2}, .Abilities = {"Lob"}}), false);
        thug = Show(battle.Spawn({.Team = TeamId::Team2, .At = thugAt}), true);
        battle.Start();
        Refresh();
    }

    GridFigure* Show(const BattleEntity& entity, bool enemy) { return &GridFigure::Show(View(), entity, enemy); }
    /// The models take the world's values, as the view's refresh gives them.
    void Refresh() {
        for (GridFigure* figure : {hero, thug}) figure->model()->UpdateData(battle.Get(figure->model()->Id));
    }
    const VisualGridData* At(const TileRecords& records, Point p) const {
        return records.Find(CellKey::Of(VisualGridData(Vector3Extend::From(p), Free)));
    }
    FakeView& View() const { return fixture.View(); }
    Map3D& Map() const { return *View().mapGrid; }

    Battle battle;
    ViewFixture fixture;
    GridIndication indication{View()};
    GridFigure* hero = nullptr;
    GridFigure* thug = nullptr;
};

TEST_F(GridIndicationTest, AFighterShowsItsMoveRangeInsideTheOutlineOfItsAttack) {
    const TileRecords shown = indication.UpdateGrid(hero, true, false);
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(Map().CurrentGrid().size(), shown.size());

    // Every cell of the move range is there, and the range's rim carries the edge of movement.
    const Zone range = View().gridData->GetMoveGraph()->GetMovementRange({2, 2}, hero->model()->GetMoveRange());
    ASSERT_GT(range.size(), 1u);
    int rim = 0;
    for (const Point p : range) {
        const VisualGridData* record = At(shown, p);
        ASSERT_TRUE(record) << p.ToString();
        rim += Has(*record, EdgeOfMovement);
    }
    EXPECT_GT(rim, 0);

    // The pistol reaches five cells: its outline lies beyond the move range, and the enemy's cell is outside it.
    int attack = 0;
    for (const VisualGridData& record : shown) attack += Has(record, EdgeOfAttack);
    EXPECT_GT(attack, 0);
    EXPECT_FALSE(At(shown, {8, 2}));

    // From another cell the zones move with it.
    const TileRecords from = indication.UpdateGrid(hero, true, true, Vector3Extend::From({6, 6}));
    const VisualGridData* far = At(from, {9, 9});
    ASSERT_TRUE(far);
    EXPECT_TRUE(Has(*far, EdgeOfAttack));
}

TEST_F(GridIndicationTest, AnEnemyAnEmptyMagazineAndNoWorldShowLess) {
    EXPECT_TRUE(indication.UpdateGrid(thug, true, false).empty());
    EXPECT_TRUE(Map().CurrentGrid().empty());

    battle.Get(hero->model()->Id).WeaponMagazine()->ShotsLeft = 0;
    Refresh();
    const TileRecords shown = indication.UpdateGrid(hero, true, false);
    EXPECT_FALSE(shown.empty());
    for (const VisualGridData& record : shown) EXPECT_FALSE(Has(record, EdgeOfAttack));

    // Without the attack kind in the active set its outline is not drawn either, and a locked grid keeps its picture.
    battle.Get(hero->model()->Id).WeaponMagazine()->ShotsLeft = 6;
    Refresh();
    indication.ActiveVisualTileTypes = EdgeOfMovement;
    for (const VisualGridData& record : indication.UpdateGrid(hero, true, false))
        EXPECT_FALSE(Has(record, EdgeOfAttack));
    const std::size_t before = Map().CurrentGrid().size();
    Map().IsLockGrid = true;
    EXPECT_TRUE(indication.UpdateGrid(nullptr, true, false).empty());
    EXPECT_EQ(Map().CurrentGrid().size(), before);
    Map().IsLockGrid = false;

    View().services = nullptr;
    EXPECT_TRUE(indication.UpdateGrid(hero, true, false).empty());
    EXPECT_EQ(Map().CurrentGrid().size(), before);
}

TEST_F(GridIndicationTest, TheFightersOwnAbilityShowsWhileItHasChargesAndIsReady) {
    const Shared<Ability> lob = battle.Get(hero->model()->Id).GetAbility("Lob");
    ASSERT_TRUE(lob);
    struct Case {
        std::optional<std::int32_t> charges;
        std::int32_t cooldown;
        bool shown;
    };
    for (const Case c :
         {Case{std::nullopt, 0, true}, Case{2, 0, true}, Case{0, 0, false}, Case{std::nullopt, 1, false}}) {
        SCOPED_TRACE(testing::Message() << c.charges.value_or(-1) << " charges, cooldown " << c.cooldown);
        lob->Charges = c.charges;
        lob->Cooldown = c.cooldown;
        int inZone = 0;
        for (const VisualGridData& record : indication.UpdateGrid(hero, true, false))
            inZone += Has(record, InAbilityZone);
        EXPECT_EQ(inZone > 0, c.shown);
    }

    // Armed and shown alone, the ability's outline is all there is; a self ability aimed nowhere covers its impact.
    lob->Cooldown = 0;
    const TileRecords armed = indication.UpdateGrid(hero, false, true, {}, lob);
    ASSERT_FALSE(armed.empty());
    for (const VisualGridData& record : armed) EXPECT_FALSE(Has(record, EdgeOfMovement));
    const Ability shout(battle.Data().GetAbilityTemplate("Shout"), {});
    EXPECT_EQ(indication.GetAbilityZone(shout, {4, 4}), View().GetImpactZone({4, 4}, {4, 4}, &shout));
    EXPECT_FALSE(indication.GetAbilityZone(shout, {4, 4}).empty());
}

TEST_F(GridIndicationTest, AnAbilityThatTheGameDataLacksFailsTheZonesThatWouldShowIt) {
    const Shared<Ability> lob = battle.Get(hero->model()->Id).GetAbility("Lob");
    ASSERT_TRUE(lob);
    lob->TemplateId = "Gone";
    const std::string failure = "Unable find AbilityTemplate with Id 'Gone'. (Parameter 'id')";
    // Unarmed, the fighter's zones pick its first own ability that is not passive.
    EXPECT_EQ(FailureOf([&] { indication.UpdateGrid(hero, true, false); }), failure);
}

TEST_F(GridIndicationTest, AMovePreviewDrawsTheRouteAndTheTileAndCostsItsSteps) {
    const Vec3 target = Vector3Extend::From({4, 3});
    const std::int32_t cost = indication.PreviewMove(*hero, target);
    const std::vector<Point> route = View().GetPath(Point{2, 2}, Point{4, 3});
    ASSERT_GE(route.size(), 3u);
    EXPECT_EQ(cost, hero->model()->HowManyPointsIsSpentOnTravel(static_cast<std::int32_t>(route.size()) - 1));
    EXPECT_EQ(indication.pointsLeft, cost);
    ASSERT_TRUE(indication.lineOfPath());
    const auto& line = indication.lineOfPath()->Points;
    // Five points for each control point (the cells and one beyond either end) and one to close it, from the
    // fighter's cell to the target's.
    ASSERT_EQ(line.size(), 5 * (route.size() + 2) + 1);
    const Vec3 start = Map().Tiles.OrthoToUnit(Vector3Extend::From({2, 2}));
    const Vec3 end = Map().Tiles.OrthoToUnit(target);
    EXPECT_NEAR(line.front().X, start.X, 1e-4f);
    EXPECT_NEAR(line.front().Z, start.Z, 1e-4f);
    EXPECT_NEAR(line.back().X, end.X, 1e-4f);
    EXPECT_NEAR(line.back().Z, end.Z, 1e-4f);
    ASSERT_TRUE(indication.selectedTile());
    EXPECT_TRUE(indication.selectedTile()->IsVisible());
    EXPECT_EQ(indication.selectedTile()->GetLocalPosition(), end);
    // Made and shown in one frame, it is still showing after its first.
    fixture.engine.Step(1, 1 / 30.f);
    EXPECT_TRUE(indication.selectedTile()->IsVisible());

    // Out of reach, off the map, or out of turn: nothing shows and the move costs -1.
    for (const Vec3 refused : {Vector3Extend::From({9, 9}), Vector3Extend::From({12, 3})}) {
        EXPECT_EQ(indication.PreviewMove(*hero, refused), -1);
        EXPECT_TRUE(indication.lineOfPath()->Points.empty());
        EXPECT_FALSE(indication.selectedTile()->IsVisible());
        EXPECT_EQ(indication.pointsLeft, 0);
    }
    battle.EndTurn();
    EXPECT_EQ(indication.PreviewMove(*hero, target), -1);
}

/// A fighter whose move preview draws one white square.
class GhostFigure final : public StubCharacter {
public:
    static const RecordType& Table();
    const FigureSnapshot* GhostMesh() const override { return &snapshot; }
    FigureSnapshot snapshot;
};
SCORVEX_COMPONENT(GhostFigure, StubCharacter)

TEST_F(GridIndicationTest, TheGhostOfAPreviewedMoveStandsAtTheMouseTileForAFrameInMoveModeOnly) {
    engine::Node& eye = engine::Node::Create("Camera");
    eye.SetLocalPosition({0, 10, 0});
    eye.SetLocalRotation(engine::Quat::FromEuler({90, 0, 0}));
    eye.AddComponent<engine::Camera>().OrthographicSize = 12;
    GhostFigure& ghost = engine::Node::Create("Ghost").AddComponent<GhostFigure>();
    ghost.Initialize(&View());
    engine::Decal& body = engine::Node::Create("Body", &ghost.GetNode()).AddComponent<engine::Decal>();
    body.Color = engine::Color::White();
    body.Opacity = 0;  // the figure itself leaves no mark
    ghost.snapshot.pieces.push_back(
        {engine::Handle<engine::Renderer>(&body), engine::Mat4::Compose({}, {}, Vec3::One())});
    auto look = std::make_shared<engine::WorldMaterial>();
    look->Tint = engine::Color{0, 1, 1, 1};
    indication.ghostMaterial = look;
    indication.currPlaycard = engine::Handle<IDynamicObject>(&ghost);

    // The vertices drawn in the ghost's tint in the next frame.
    bool previewed = false;
    const auto ghostly = [&](std::optional<bool> isMovement) {
        if (isMovement) indication.DrawGhost(*isMovement, previewed);
        fixture.engine.Step(1, 1 / 30.f);
        engine::DrawList list;
        engine::Atlas atlas;
        engine::WorldSystem::Current().Draw(list, atlas);
        int tinted = 0;
        for (const auto& vertex : list.Vertices())
            tinted += vertex.Rgba == std::array<std::uint8_t, 4>{0, 255, 255, 255} ? 1 : 0;
        return tinted;
    };
    EXPECT_EQ(ghostly(true), 0) << "no move previewed yet";
    ASSERT_GT(indication.PreviewMove(*hero, Vector3Extend::From({4, 3})), 0);
    EXPECT_EQ(ghostly(true), 0) << "the view has not taken the preview";
    previewed = true;
    EXPECT_EQ(ghostly(true), 4);
    EXPECT_EQ(ghostly(std::nullopt), 0) << "drawn for one frame only";
    EXPECT_EQ(ghostly(false), 0) << "not in move mode";
    ghost.lockMovement = true;
    EXPECT_EQ(ghostly(true), 0) << "movement locked";
    ghost.lockMovement = false;
    indication.currPlaycard = nullptr;
    EXPECT_EQ(ghostly(true), 0) << "no playcard";
    GridIndication::DrawGhost(nullptr, {}, {}, Vec3::One(), look.get());
    EXPECT_EQ(ghostly(std::nullopt), 0) << "no mesh";
}

TEST_F(GridIndicationTest, AnImpactZoneIsRememberedUntilItIsTakenDown) {
    indication.HideLastImpactZone();
    EXPECT_FALSE(indication.lastImpactZone());
    indication.ShowImpactZone(Zone{{{5, 5}, {5, 6}}});
    ASSERT_TRUE(indication.lastImpactZone());
    EXPECT_EQ(indication.lastImpactZone()->size(), 2u);
    EXPECT_EQ(Map().prevImpactZone().size(), 2u);
    indication.HideLastImpactZone();
    EXPECT_FALSE(indication.lastImpactZone());
    EXPECT_TRUE(Map().prevImpactZone().empty());
}

TEST_F(GridIndicationTest, ExplosiveStuffShowsItsBlastWhateverTheFigure) {
    const BattleEntity barrel = battle.SpawnStuff("Barrel", {6, 6});
    GridFigure::Show(View(), barrel, false);
    for (const IDynamicObject* figure : std::initializer_list<const IDynamicObject*>{thug, nullptr, hero}) {
        const TileRecords shown =
            figure ? indication.UpdateGrid(figure, true, false) : (indication.ResetGrid(), Map().CurrentGrid());
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                const VisualGridData* record = At(shown, {6 + dx, 6 + dy});
                ASSERT_TRUE(record) << dx << ", " << dy;
                EXPECT_TRUE(Has(*record, EdgeOfStuff));
            }
        }
        EXPECT_FALSE(At(shown, {8, 6}) && Has(*At(shown, {8, 6}), EdgeOfStuff));
    }
}

TEST_F(GridIndicationTest, TheSceneryBetweenTheCameraAndAFigureFadesAndOnlyWhileItCovers) {
    engine::Layers::Name(8, "World");
    engine::Node& eye = engine::Node::Create("Eye");
    eye.SetPosition({0, 0, -10});
    const engine::Camera& camera = eye.AddComponent<engine::Camera>();
    // Two props in front of the figure, one beside the line of sight, and one in front on another layer.
    const auto prop = [&](Vec3 at, int layer) -> ChangeOpacity& {
        engine::Node& node = engine::Node::Create("Prop", &Map().GetNode());
        node.SetPosition(at);
        node.SetLayer(layer);
        node.AddComponent<engine::BoxCollider>().Size = {2, 2, 0.5f};
        return node.AddComponent<ChangeOpacity>();
    };
    ChangeOpacity& near = prop({0, 0, -3}, 8);
    ChangeOpacity& far = prop({0.2f, 0, -6}, 8);
    ChangeOpacity& beside = prop({5, 0, -3}, 8);
    ChangeOpacity& elsewhere = prop({0, 0, -8}, 0);
    Map().InitObjects();
    hero->GetNode().SetPosition({0, 0, 0});
    thug->GetNode().SetPosition({40, 0, 0});

    indication.UpdateStaticObjects(camera);
    EXPECT_TRUE(near.IsHaveOverlapByCharacter);
    EXPECT_TRUE(far.IsHaveOverlapByCharacter);
    EXPECT_FALSE(beside.IsHaveOverlapByCharacter);
    EXPECT_FALSE(elsewhere.IsHaveOverlapByCharacter);
    EXPECT_EQ(GridIndication::ProjectToCameraPlane(camera, {3, 1, 7}), (Vec3{3, 1, -10}));

    // The marks are worked out again whenever what the rays would meet has changed, and hold while nothing has.
    auto& farShape = *far.GetComponent<engine::BoxCollider>();
    const std::vector<std::tuple<const char*, std::function<void()>, bool, bool>> frames{
        {"nothing changes", [] {}, true, true},
        {"the near prop is lifted", [&] { near.GetNode().SetPosition({0, 5, -3}); }, false, true},
        {"and put back", [&] { near.GetNode().SetPosition({0, 0, -3}); }, true, true},
        {"the far prop shrinks", [&] { farShape.Size = {0.1f, 0.1f, 0.1f}; }, true, false},
        {"and grows again", [&] { farShape.Size = {2, 2, 0.5f}; }, true, true},
        {"the far prop's shape is switched off", [&] { farShape.SetEnabled(false); }, true, false},
        {"and on", [&] { farShape.SetEnabled(true); }, true, true},
        {"the camera comes between them", [&] { eye.SetPosition({0, 0, -4.5f}); }, true, false},
        {"and goes back", [&] { eye.SetPosition({0, 0, -10}); }, true, true},
        {"the figure is hidden from sight", [&] { hero->SetVisible(false); }, false, false},
        {"and seen again", [&] { hero->SetVisible(true); }, true, true},
        {"the far prop goes to another layer", [&] { far.GetNode().SetLayer(0); }, true, false},
    };
    for (const auto& [name, change, nearCovers, farCovers] : frames) {
        change();
        indication.UpdateStaticObjects(camera);
        EXPECT_EQ(near.IsHaveOverlapByCharacter, nearCovers) << name;
        EXPECT_EQ(far.IsHaveOverlapByCharacter, farCovers) << name;
        EXPECT_FALSE(beside.IsHaveOverlapByCharacter) << name;
        // The props take their colours at once, without waiting for a frame.
        EXPECT_EQ(near.IsTransparency, nearCovers) << name;
        EXPECT_EQ(far.IsTransparency, farCovers) << name;
    }

    // Once the figure has walked off, every mark of the earlier frame is gone.
    hero->GetNode().SetPosition({-30, 0, 0});
    indication.UpdateStaticObjects(camera);
    for (const ChangeOpacity* fading : {&near, &far, &beside, &elsewhere}) {
        EXPECT_FALSE(fading->IsHaveOverlapByCharacter);
        EXPECT_FALSE(fading->IsTransparency);
    }

    // A prop switched off while the figure comes back behind it keeps its colour, and fades once switched on.
    near.SetEnabled(false);
    hero->GetNode().SetPosition({0, 0, 0});
    indication.UpdateStaticObjects(camera);
    EXPECT_TRUE(near.IsHaveOverlapByCharacter);
    EXPECT_FALSE(near.IsTransparency);
    near.SetEnabled(true);
    EXPECT_TRUE(near.IsTransparency);
}

constexpr auto Guns = R"(
EffectZone: [{Id: Far, ZoneGenerator: 'shape.Circle(1, 9)'}]
AbilityTemplate:
  - {Id: Spray, Type: Targeted, UseZone: Far, UseZoneLayer: Air,
     TargetSelector: target.IsAlive && context.Source.IsHostileTowards(target)}
WeaponTemplate:
  - {Id: Gun, Type: MachineGun, DamageHitPoints: 10, AttackCost: 1, Accuracy: 1, MaximalAttackRange: 8}
  - {Id: Rifle, Type: SniperRifle, DamageHitPoints: 10, AttackCost: 1, Accuracy: 1, MaximalAttackRange: 8}
)";

/// The weapon in the shooter's hands, known by its template id alone.
class HeldGun final : public StubWeapon {
public:
    static const RecordType& Table();
};
SCORVEX_COMPONENT(HeldGun, IWeapon)

/// A shooter with a friend just ahead, four enemies in a row behind it and one off the line.
class LineOfFireTest : public testing::Test {
protected:
    LineOfFireTest() : battle(Guns) {
        View().services = &battle.Services;
        View().gridData = battle.Helpers().Grid.Get().GetComponent<GridComponent>();
        shooter = Show(battle.Spawn({.Team = TeamId::Team1, .At = {1, 2}, .Abilities = {"Spray"}}), false);
        Show(battle.Spawn({.Team = TeamId::Team1, .At = {2, 2}}), false);
        for (int x = 3; x <= 6; ++x) row.push_back(Show(battle.Spawn({.Team = TeamId::Team2, .At = {x, 2}}), true));
        aside = Show(battle.Spawn({.Team = TeamId::Team2, .At = {3, 5}}), true);
        battle.Start();
        shooter->GetNode().AddComponent<AbilityManager>();
        gun = &shooter->GetNode().AddComponent<HeldGun>();
        shooter->SetWeapon(gun);
    }

    GridFigure* Show(const BattleEntity& entity, bool enemy) { return &GridFigure::Show(View(), entity, enemy); }
    FakeView& View() const { return fixture.View(); }

    Battle battle;
    ViewFixture fixture;
    GridFigure* shooter = nullptr;
    std::vector<GridFigure*> row;
    GridFigure* aside = nullptr;
    HeldGun* gun = nullptr;
};

TEST_F(LineOfFireTest, AShotMeetsEnemiesOnItsLineNearestFirstAsFarAsItsWeaponCarries) {
    EXPECT_TRUE(View().GetPotentialTargetInAttackLine(*shooter, {6, 2}).empty()) << "no ability chosen";
    shooter->abilities()->SetCurrentAbility("Spray");
    const auto targets = [&](const std::string& weapon, Point at) {
        gun->templateId = weapon;
        std::vector<IDynamicObject*> found = View().GetPotentialTargetInAttackLine(*shooter, at);
        return std::vector<void*>(found.begin(), found.end());
    };
    const auto of = [](std::initializer_list<GridFigure*> figures) {
        std::vector<void*> expected;
        for (GridFigure* figure : figures) expected.push_back(static_cast<IDynamicObject*>(figure));
        return expected;
    };
    // A pistol hits only what stands on the aimed cell, however near the others stand.
    EXPECT_EQ(targets("Pistol", {6, 2}), of({row[3]}));
    EXPECT_EQ(targets("Pistol", {4, 2}), of({row[1]}));
    // A machine gun the first three beyond the friend; a sniper rifle every one of them.
    EXPECT_EQ(targets("Gun", {6, 2}), of({row[0], row[1], row[2]}));
    EXPECT_EQ(targets("Rifle", {4, 2}), of({row[0], row[1], row[2], row[3]}));
    // Off the line no one is met; aimed at the enemy aside, only that one.
    EXPECT_EQ(targets("Rifle", {3, 5}), of({aside}));
}

/// A head panel that keeps the icons it was told to show.
class IconPanel final : public StubHUDLayout {
public:
    static const RecordType& Table();
};
SCORVEX_COMPONENT(IconPanel, HUDLayout)

/// The hero's rival stands within its pistol's reach, beside a wall; both figures have their abilities and panels,
/// and it is the player's turn.
class ArmedIndicationTest : public GridIndicationTest {
protected:
    ArmedIndicationTest() : GridIndicationTest({5, 2}, Walled) {
        View().myStep = true;
        for (GridFigure* figure : {hero, thug}) {
            figure->GetNode().AddComponent<AbilityManager>();
            figure->SetHUD(engine::Handle<HUDLayout>(&figure->GetNode().AddComponent<IconPanel>()));
        }
        indication.currPlaycard = hero;
        MessageBroker::Ui.Receive<UiBattlePointsWillBeSpentByCountEvent>().Subscribe(
            listener, [this](const UiBattlePointsWillBeSpentByCountEvent& e) { costs.push_back(e.pointsWillBeSpent); });
        MessageBroker::Ui.Receive<UiBattleUpdateShootMarksEvent>().Subscribe(
            listener, [this](const UiBattleUpdateShootMarksEvent& e) {
                if (e.dynamicObject.Get() == thug && (e.enoughPointsToShoot || e.isUnderDefense)) marks.push_back(e);
            });
    }

    static constexpr std::string_view Walled = R"(
        ..........
        ..........
        ..........
        ..........
        ....#.....
        ..........
        ..........
        ..........
        ..........
        ..........)";

    void Arm(const std::string& abilityId) { hero->abilities()->SetCurrentAbility(abilityId); }
    /// The pointer over the cell; the answer is the cell as an ortho position.
    Vec3 Point(scorvex::Point cell) {
        Map().Tiles.PrepareCoords(Map().Tiles.OrthoToUnit(Vector3Extend::From(cell)));
        return Vector3Extend::From(cell);
    }
    IconPanel& PanelOf(GridFigure* figure) const { return *figure->GetNode().GetComponent<IconPanel>(); }

    engine::Owner listener;
    std::vector<std::int32_t> costs;
    std::vector<UiBattleUpdateShootMarksEvent> marks;
};

TEST_F(ArmedIndicationTest, InMoveModeATapMovesOnFreeGroundSelectsAFigureAndRefusesTheRest) {
    using Mode = GridIndication::PointerMode;
    const Mode moving{.isMovement = true, .isUpdateTouchPosition = true};
    const std::int32_t twoSteps = hero->model()->HowManyPointsIsSpentOnTravel(2);
    struct Case {
        const char* name;
        scorvex::Point cell;
        Mode mode;
        ActionState answer;
        std::vector<std::int32_t> costs;
        bool ghost;
    };
    const std::vector<Case> cases{
        {"a free cell in reach", {4, 3}, moving, ActionState::Move, {twoSteps}, true},
        {"the rival's cell", {5, 2}, moving, ActionState::Selected, {0}, false},
        {"the wall", {4, 4}, moving, ActionState::None, {}, false},
        {"out of reach", {9, 9}, moving, ActionState::None, {-1}, false},
        {"neither mode", {4, 3}, {.isMovement = false, .isUpdateTouchPosition = true}, ActionState::None, {}, false},
        {"no tap this frame", {4, 3}, {.isMovement = true}, ActionState::None, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        costs.clear();
        indication.isDrawGhost = false;
        EXPECT_EQ(indication.UpdateActionState(Point(c.cell), false, c.mode), c.answer);
        EXPECT_EQ(costs, c.costs);
        EXPECT_EQ(indication.isDrawGhost, c.ghost);
        EXPECT_EQ(indication.pointsLeft, c.ghost ? twoSteps : 0);
        if (c.ghost) {
            EXPECT_FALSE(indication.lineOfPath()->Points.empty());
            EXPECT_TRUE(indication.selectedTile()->IsVisible());
        }
    }
    // Without a tap the preview is taken down; out of the player's turn nothing is judged at all.
    EXPECT_TRUE(indication.lineOfPath()->Points.empty());
    EXPECT_FALSE(indication.selectedTile()->IsVisible());
    View().myStep = false;
    costs.clear();
    EXPECT_EQ(indication.UpdateActionState(Point({4, 3}), false, moving), ActionState::None);
    EXPECT_TRUE(costs.empty());
}

TEST_F(ArmedIndicationTest, AnArmedAbilityAimsAtItsTargetOrItsCellAndMarksWhatItReaches) {
    const GridIndication::PointerMode aiming{
        .isMovement = false, .isAbilityState = true, .isUpdateTouchPosition = true};
    // The pistol on the rival: a target, framed red, its shoot marks saying the hero can pay and fire.
    Arm("RangedAttack");
    indication.selectedEntity = thug;
    GridIndication::PointerMode onRival = aiming;
    onRival.entityUnderPointer = thug;
    EXPECT_EQ(indication.UpdateActionState(Point({5, 2}), false, onRival), ActionState::Target);
    EXPECT_EQ(thug->frame, GridIndication::COLOR_UNDERATTACK_ENEMY);
    ASSERT_EQ(marks.size(), 1u);
    EXPECT_TRUE(marks[0].enoughPointsToShoot);
    EXPECT_EQ(PanelOf(thug).sight, (std::pair{true, SightIconType::Default}));
    EXPECT_FALSE(hero->frame) << "the card does not reach itself";

    // Aimed at its own figure the rules refuse the shot, and nothing is marked.
    GridIndication::PointerMode onSelf = aiming;
    onSelf.entityUnderPointer = hero;
    indication.UnHighlightEntities();
    EXPECT_EQ(indication.UpdateActionState(Point({2, 2}), false, onSelf), ActionState::None);
    EXPECT_FALSE(thug->frame);

    // Hidden in the world, the rival may not be shot from the hero's own cell; a vantage away from both figures is
    // taken as usable.
    battle.Run(ApplyStatusEffectCommand(thug->model()->Id, EffectStatus::Hidden, 2, EntityEvent::EndOfTurn));
    EXPECT_EQ(indication.UpdateActionState(Point({5, 2}), false, onRival), ActionState::None);
    EXPECT_FALSE(thug->frame);
    marks.clear();
    const Zone around{{{5, 2}}};
    indication.IndicationFor(hero, Vector3Extend::From({3, 6}), around, std::nullopt);
    ASSERT_EQ(marks.size(), 1u);
    EXPECT_TRUE(marks[0].enoughPointsToShoot);
    marks.clear();
    indication.IndicationFor(hero, hero->orthoPosition(), around, std::nullopt);
    EXPECT_TRUE(marks.empty());
    EXPECT_EQ(thug->frame, GridIndication::COLOR_UNDERATTACK_ENEMY) << "framed all the same";

    // The grenade aimed at ground: a free cell within its throw shows where it lands, alone when it has no impact
    // zone of its own; the wall and the cells beyond its throw show nothing.
    Arm("Lob");
    EXPECT_EQ(indication.UpdateActionState(Point({2, 4}), false, aiming), ActionState::Ground);
    ASSERT_TRUE(indication.lastImpactZone());
    EXPECT_TRUE(indication.lastImpactZone()->Contains({2, 4}));
    EXPECT_EQ(Map().prevImpactZone().size(), indication.lastImpactZone()->size());
    for (const scorvex::Point refused : {scorvex::Point{4, 4}, scorvex::Point{9, 9}}) {
        SCOPED_TRACE(refused.ToString());
        indication.HideLastImpactZone();
        const ActionState answer = indication.UpdateActionState(Point(refused), false, aiming);
        EXPECT_TRUE(answer == ActionState::Ground || answer == ActionState::None);
        EXPECT_FALSE(indication.lastImpactZone());
    }
}

TEST_F(ArmedIndicationTest, TheCellUnderThePointerAloneShowsAMoveOrWhereAThrowLands) {
    costs.clear();
    Point({4, 3});
    indication.UpdateStateEachCell({.isMovement = true});
    EXPECT_TRUE(indication.isDrawGhost);
    EXPECT_EQ(indication.pointsLeft, hero->model()->HowManyPointsIsSpentOnTravel(2));
    EXPECT_FALSE(indication.lineOfPath()->Points.empty());
    indication.HideMouseTile();
    indication.isDrawGhost = false;
    Point({4, 4});
    indication.UpdateStateEachCell({.isMovement = true});
    EXPECT_FALSE(indication.isDrawGhost) << "the wall";

    Arm("Lob");
    Point({2, 4});
    indication.UpdateStateEachCell({.isMovement = false});
    ASSERT_TRUE(indication.lastImpactZone());
    EXPECT_TRUE(indication.lastImpactZone()->Contains({2, 4}));
    EXPECT_TRUE(costs.empty()) << "the battle screen hears nothing";
}

TEST_F(ArmedIndicationTest, TakingAnImpactZoneDownClearsTheFramesAndWarningsOfThoseInIt) {
    thug->ShowFrame(GridIndication::COLOR_UNDERATTACK_ENEMY);
    hero->ShowFrame(GridIndication::COLOR_UNDERATTACK_ENEMY);
    PanelOf(thug).warning = true;
    indication.ShowImpactZone(Zone{{{5, 2}, {6, 2}}});
    indication.HideLastImpactZone();
    EXPECT_FALSE(thug->frame);
    EXPECT_EQ(PanelOf(thug).warning, false);
    EXPECT_TRUE(hero->frame) << "outside the zone";
    EXPECT_TRUE(Map().prevImpactZone().empty());
}

}  // namespace
}  // namespace scorvex::test

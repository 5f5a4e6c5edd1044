/*
 * Builds a battle view in an engine for tests that need the shipped figures, and offers two ways
 * to get them. `Spawn` sends a fighter through the battle and the view's spawner onto the grid,
 * and `Step` then lets time pass. For pictures, `OpenDrawing` has to come first, because it finds
 * the row that `PlaceOnRow` counts from; `Shoot` then writes the frame, and `CloseDrawing` removes
 * the map and restores the screen size.
 */
#include "tests/client/battle/shipped_fighters.h"

#include "client/app/application.h"
#include "client/core/battle_assets.h"
#include "engine/assets/assets.h"
#include "engine/core/engine.h"
#include "engine/device/files.h"
#include "engine/render/window.h"
#include "engine/scene/layers.h"
#include "engine/world/camera.h"
#include "shared/world/tactical/tactical_components.h"
#include "tests/support/base/paths.h"
#include "tests/support/engine/engine_fixture.h"
#include "tools/content/assets/battle_maps.h"

namespace scorvex::test {

namespace {

// The skin's path is spelled out again in the constructor's preloading and in `PlaceOnRow`, so
// another figure has to be changed in all three places.
constexpr std::string_view Looks = R"(
WeaponPrefab: {Id: Pistol, FullPath: Battle/Weapons/Pistol}
PlaycardSkinTemplate: {Id: FighterSkin, IsDefault: true, Prefab: {FullPath: Battle/Characters/IvanDefaultSkin}}
WeaponTemplate:
  - {Id: Pistol, Type: Pistol, DamageHitPoints: 20, AttackCost: 1, Accuracy: 1, MaximalAttackRange: 5,
     MagazineSize: 6, GrantedAbilities: RangedAttack, Prefab: Pistol}
StuffTemplate:
  - {Id: GasBarrel, HitPoints: 10, Size: SmallObject, Prefab: {FullPath: Battle/Stuff/GasBarrel}}
  - {Id: PersonnelMine, HitPoints: 1, Prefab: {FullPath: Battle/Stuff/PersonnelMine}}
  - {Id: Springtrap, HitPoints: 1, Prefab: {FullPath: Battle/Stuff/Springtrap}}
  - {Id: C4Charge, HitPoints: 1, Prefab: {FullPath: Battle/Stuff/C4Charge}}
)";

}  // namespace

ShippedFighters::ShippedFighters() : battle(Looks) {
    engine::Layers::Name(8, "World");
    engine::Layers::Name(9, "DynamicObjects");
    engine::Layers::Name(10, "Characters");
    engine::Layers::Name(11, "RaycastGround");
    RegisterComponents(engine::Assets::Current().Registry);
    MountShippedAssets();
    // The view gets a bare pointer into `battle`. That member is declared before `fixture`, so it
    // is destroyed after it and the pointer holds for the view's whole life.
    fixture.View().services = &battle.Services;
    MakeGrid({});
    spawner = std::make_unique<WorldSpawner>(fixture.View(), fixture.View().GetNode(), battle.Services, TeamId::Team1);
    // Loaded at once, so that a spawn is done in its first frame.
    for (const std::string& name : {std::string("Battle/Characters/IvanDefaultSkin"),
                                    TacticalGameInstanceExtend::GetWeaponPrefabPath(battle.Data(), "Pistol")}) {
        spawner->cachedTemplates[name] = engine::Assets::Current().LoadTemplate(name);
    }
}

// The spawner goes while the view and the battle it was built on are still whole.
ShippedFighters::~ShippedFighters() { spawner.reset(); }

void ShippedFighters::MakeGrid(std::vector<std::pair<Point, CellState>> cells) {
    auto grid = std::make_shared<GridComponent>();
    grid->Width = 10;
    grid->Height = 10;
    CellGrid rows(10, std::vector(10, CellState::Clear));
    // Rows come first: the point {3, 7} lands in `rows[7][3]`. Coordinates must lie in 0 to 9, as
    // the index is not checked, and for a cell given twice the last state wins.
    for (const auto& [p, state] : cells) rows[static_cast<std::size_t>(p.Y)][static_cast<std::size_t>(p.X)] = state;
    grid->Cells = Shared<CellGrid>(std::move(rows));
    fixture.View().gridData = Shared<GridComponent>(grid);
}

Character& ShippedFighters::Spawn(Point at, TeamId team) {
    const BattleEntity entity = battle.Spawn({.Team = team, .At = at});
    const auto made = spawner->SpawnPlaycard(entity, team, at);
    // The presentations of its abilities load meanwhile.
    for (int frame = 0; frame < 60 && !made.IsDone(); ++frame) fixture.engine.Step(1, 1 / 30.f);
    fixture.engine.Step(1, 1 / 30.f);
    auto* character = made.IsDone() ? dynamic_cast<Character*>(made.Result().Get()) : nullptr;
    // A throw, because a function that returns a reference cannot use the ASSERT macros.
    if (!character) throw std::runtime_error("the shipped fighter was not made");
    return *character;
}

void ShippedFighters::Step(float seconds, float frame) {
    // The small margin keeps rounding in the running sum from adding a frame. A time that is no
    // multiple of the frame is rounded up: 0.5 seconds in frames of 0.2 makes three frames.
    // `frame` must be above zero, or the loop does not end.
    for (float passed = 0; passed < seconds - 1e-4f; passed += frame) fixture.engine.Step(1, frame);
}

bool ShippedFighters::OpenDrawing() {
    const std::vector<content::LocationGrid> maps = content::ReadLocationGrids(SourcePath("content/data"));
    if (maps.empty()) return false;
    const content::LocationGrid& map = maps.front();
    savedScreen_ = engine::Screen::Current();
    engine::Screen::Current() = {1280, 720};
    const engine::Handle<engine::Node> prefab = engine::Assets::Current().LoadTemplate("Battle/Maps/" + map.Id);
    if (!prefab) return false;
    drawing_ = &engine::Instantiate(*prefab);
    auto* camera = drawing_->GetComponentInChildren<engine::Camera>();
    if (!camera) return false;
    // Tied to the 720 of the screen height set above: 720 / 200 gives 3.6.
    camera->OrthographicSize = 720.f / 200;

    const int middle = static_cast<int>(map.Rows.size()) / 2;
    // The search goes outwards from the middle: with 12 rows it tries 6, then 7 and 5, then 8 and
    // 4, up to 11 and 1. Stopping `reach` short of `middle` keeps both indices inside the map.
    for (int reach = 0; reach < middle && row_ < 0; ++reach) {
        for (const int r : {middle + reach, middle - reach}) {
            const std::string& cells = map.Rows[static_cast<std::size_t>(r)];
            // Starts four cells left of the middle, at column 6 in a row of 20. In a row shorter
            // than eight the subtraction wraps to a huge position, for which `find` reports
            // nothing.
            const auto found = cells.find(".....", cells.size() / 2 - 4);
            // `row_` is tested again here because both rows of a pair may match; the first one
            // tried is kept.
            if (found != std::string::npos && row_ < 0) {
                row_ = r;
                column_ = static_cast<int>(found);
            }
        }
    }
    return row_ >= 0;
}

Character& ShippedFighters::PlaceOnRow(int offset, float yaw) {
    const engine::Handle<engine::Node> figure =
        engine::Assets::Current().LoadTemplate("Battle/Characters/IvanDefaultSkin");
    engine::Node& copy = engine::Instantiate(*figure, &fixture.View().GetNode());
    auto& fighter = *copy.GetComponent<Character>();
    fighter.Initialize(&fixture.View());
    // Row first, column last: with a run that starts at column 6, offset 3 stands on column 9.
    // Offsets 0 to 4 are the cells known to be clear.
    fighter.SetPositionOrtho({static_cast<float>(row_), 0, static_cast<float>(column_ + offset)}, true);
    fighter.RotateImmediately(yaw);
    return fighter;
}

void ShippedFighters::Shoot(const std::string& name) {
    engine::Window* window = engine::Engine::Current().FindService<engine::Window>();
    if (!window) {
        window = &engine::Engine::Current().AddService<engine::Window>(engine::WindowOptions{.Offscreen = true});
    }
    const auto frame = window->Capture();
    // A failure here leaves `Shoot` but not the calling test, which still goes on to its own
    // cleanup.
    ASSERT_TRUE(frame);
    engine::WriteFileAtomically(BuildPath("screenshots/battle/" + name + ".png"), frame->Encode());
}

void ShippedFighters::CloseDrawing() {
    if (drawing_) drawing_->Destroy();
    engine::Screen::Current() = savedScreen_;
}

}  // namespace scorvex::test

// Pictures of battles on shipped maps: the grid in each mode of the fighter on turn, and every district at the
// start, mid-turn and at the end of a battle, at each screen size.

#include "tests/client/battle/scene_controller_fixture.h"

namespace scorvex::test {
namespace {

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

/// The screen's width and height.
class DistrictsOnScreen : public PlayerInput, public testing::WithParamInterface<std::pair<int, int>> {};

// A battle on every district's map, drawn at the start, mid-turn with a move's route and the zones showing, and at
// its end, at each of three screen sizes: pictures under screenshots/battle/ in the build folder.
TEST_P(DistrictsOnScreen, EveryOneShowsABattleAtItsStartMidTurnAndAtItsEnd) {
    const auto maps = content::ReadLocationGrids(SourcePath("content/data"));
    const auto [width, height] = GetParam();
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
        view->EventsQueue()->OnEvent(AnyOf<IEvent>(
            api::BattleResolutionEvent{.WinningTeam = TeamId::Team1, .VictoryType = MissionVictoryType::Elimination}));
        Settle();
        Shoot(location.Id + "-end-" + size);

        scene->DestroyNow();
        scene = nullptr;
        engine.Step(1, 1.0f / 30);
    }
}

INSTANTIATE_TEST_SUITE_P(EveryDistrict, DistrictsOnScreen,
                         testing::Values(std::pair{1280, 720}, std::pair{1920, 1080}, std::pair{1024, 768}),
                         [](const testing::TestParamInfo<std::pair<int, int>>& info) {
                             return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
                         });

}  // namespace
}  // namespace scorvex::test

// Taps on the camera's picture of a shipped map: a fighter moved, shooting, using an ability, ending its turn,
// the cell and target that a tap leaves to the screens, a cancelled target, a shot that kills and the sounds.

#include "engine/world/physics.h"
#include "shared/commands/tactical/cheats/cheat_commands.h"
#include "tests/client/battle/scene_controller_fixture.h"

namespace scorvex::test {
namespace {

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
    // Nor is one let go in the same frame on a screen that closes on its click, gone before the battle looks.
    view->IsUiRaycasted = {};
    engine.Mount(
        {{"assets/closing.prefab", "Canvas: {scaling: none}\n/Next: {Box: {fill: 0}, Button: {}, Plate: clear}"}});
    engine::Owner listening;
    engine::Node& closing = engine::Instantiate(*engine::Assets::Current().LoadTemplate("closing"));
    closing.FindChild("Next")->GetComponent<engine::Button>()->Clicked.Connect(
        listening, [&closing] { closing.SetActive(false); });
    engine.Step(1, 1.0f / 30);
    {
        const engine::Camera& camera = *view->cameraController->mainCamera();
        const engine::Vec3 screen = camera.WorldToScreenPoint(scene->TransformPoint(map.Tiles.PointToUnit(target)));
        engine::Input::Current().Feed(engine::PointerInput{engine::PointerInput::Action::Press, {screen.X, screen.Y}});
        engine::Input::Current().Feed(
            engine::PointerInput{engine::PointerInput::Action::Release, {screen.X, screen.Y}});
        // The release is judged a click in a frame after, once it has been held long enough.
        engine.Step(3, 1.0f / 30);
    }
    EXPECT_FALSE(closing.IsActiveSelf());
    EXPECT_TRUE(heard.proposals.empty());
    closing.DestroyNow();
    view->IsUiRaycasted = [&overUi] { return overUi; };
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

TEST_F(HeroAndThug, AConfirmedShotWaitsWhileTheViewIsNotPlayingTheBattle) {
    view->SetCurrentAbility("RangedAttack");
    Settle();
    ASSERT_TRUE(view->Taps().HasProposal());
    // The battle's result has stopped the view: the confirmation uses nothing, and the shot still waits.
    view->isReady = false;
    view->OnConfirmed(true);
    Settle();
    EXPECT_TRUE(sink->executed.empty());
    EXPECT_TRUE(view->Taps().HasProposal());
    view->isReady = true;
    view->OnConfirmed(true);
    Settle();
    EXPECT_THAT(sink->executed, testing::ElementsAre(testing::StartsWith("UseTargetedAbility")));
}

/// A grenade in the hero's pocket, thrown at a cell and bursting over the square around it.
constexpr std::string_view GrenadeItem = R"(
EffectZone:
  - {Id: Throw, ZoneGenerator: 'shape.Circle(0, 7)'}
  - {Id: Blast, ZoneGenerator: 'shape.Square(0, 1)'}
UtilityItemTemplate:
  Id: Grenade
  Bonuses:
    GrantedAbilities: {Id: ThrowGrenade, Type: Ground, UseCost: 1, ChanceOfSuccess: 1, UseZone: Throw,
                       UseZoneLayer: Air, ImpactZone: Blast, ImpactZoneLayer: Air}
)";

// The game data picks no target for a utility item, so an armed grenade shows the area it would hit only where the
// player aims it: the cell of a tap made before it was armed, here the squad-mate's beside the hero, is no aim.
TEST_F(PlayerInput, AnArmedGrenadeShowsTheAreaItWouldHitOnlyWhereThePlayerAimsIt) {
    const auto maps = content::ReadLocationGrids(SourcePath("content/data"));
    ASSERT_FALSE(maps.empty());
    Open(maps.front(), std::string(InputGame) + std::string(GrenadeItem));
    const std::vector<Point> clear = ClearCells(maps.front());
    const Point from = clear[clear.size() / 2];
    const auto isClear = [&clear](Point p) { return std::ranges::find(clear, p) != clear.end(); };
    Point mate = from;
    Point at = from;
    for (const Point p : clear) {
        if (p.Y == from.Y && (p.X == from.X + 1 || p.X == from.X - 1)) mate = p;
        if (p.Y == from.Y && p.X > from.X + 2 && p.X <= from.X + 4) at = p;
    }
    ASSERT_TRUE(mate != from && at != from && isClear(at));
    SpawnPlaycardCommand spawn = Fighter{.Team = TeamId::Team1, .At = from}.ToCommand(battle->Data());
    spawn.UtilityItemTemplateId = "Grenade";
    const std::int32_t hero = battle->Spawn(spawn).Id();
    battle->Spawn({.Team = TeamId::Team1, .At = mate});
    battle->Spawn({.Team = TeamId::Team2, .At = at});
    battle->Start();
    CacheShippedLooks(*battle, *view);
    PublishingSink sink(*battle);
    ASSERT_NO_FATAL_FAILURE(StartOnScreen(sink));
    view->NextCard(hero);
    Settle();

    // In the move mode a press on the squad-mate plans nothing; then the grenade is armed.
    Tap(mate);
    ASSERT_FALSE(view->Taps().HasProposal());
    view->SetMovementState(false);
    view->SetCurrentAbility("ThrowGrenade");
    Settle();
    EXPECT_FALSE(view->Indication().lastImpactZone()) << "an area over the hero's own side that nobody aimed";
    EXPECT_TRUE(scene->GetComponent<Map3D>()->prevImpactZone().empty());
    EXPECT_FALSE(view->Taps().HasProposal());

    // Aimed at the rival's cell, the area shows round it and the throw waits for its confirmation.
    Tap(at);
    ASSERT_TRUE(view->Indication().lastImpactZone());
    EXPECT_TRUE(view->Indication().lastImpactZone()->Contains(at));
    EXPECT_TRUE(view->Taps().HasProposal());
}

/// A head panel that keeps the line of text it shows, and may be left off the picture as one under the screens is.
class SayingPanel final : public StubHUDLayout {
public:
    static const RecordType& Table();
    bool IsDrawn() const override { return drawn; }
    bool drawn = true;
};
SCORVEX_COMPONENT(SayingPanel, HUDLayout)

// Out of reach is told where the player sees it: an attack armed with no foe in its reach says so over the fighter
// who aims; a tap on a foe beyond it says so over the foe, or over the fighter while the foe's panel is not drawn.
TEST_F(PlayerInput, OutOfReachIsToldWhereThePlayerSeesIt) {
    const auto maps = content::ReadLocationGrids(SourcePath("content/data"));
    ASSERT_FALSE(maps.empty());
    Open(maps.front(),
         std::string(InputGame) + "LocalizationString:\n- Id: BattleOutOfRange\n  Text: {en-US: Out of range}\n");
    const std::vector<Point> clear = ClearCells(maps.front());
    const Point from = clear[clear.size() / 2];
    // Beyond the pistol's eight cells, but where the camera still shows it.
    Point far = from;
    for (const Point p : clear) {
        const Point d = p - from;
        if (d.X * d.X + d.Y * d.Y > 11 * 11 && d.X * d.X + d.Y * d.Y < 13 * 13) far = p;
    }
    ASSERT_NE(far, from);
    const std::int32_t hero = battle->Spawn({.Team = TeamId::Team1, .At = from}).Id();
    const std::int32_t thug = battle->Spawn({.Team = TeamId::Team2, .At = far}).Id();
    battle->Start();
    CacheShippedLooks(*battle, *view);
    PublishingSink sink(*battle);
    ASSERT_NO_FATAL_FAILURE(StartOnScreen(sink));
    const auto panelOf = [this](std::int32_t id) {
        IDynamicObject& figure = *view->GetEntityByID(id);
        auto& panel = figure.GetNode().AddComponent<SayingPanel>();
        figure.SetHUD(engine::Handle<HUDLayout>(&panel));
        return &panel;
    };
    SayingPanel* heroPanel = panelOf(hero);
    SayingPanel* thugPanel = panelOf(thug);
    const std::string outOfRange = battle->Data().LocalizationStrings().BattleOutOfRange();
    view->NextCard(hero);
    Settle();

    view->SetMovementState(false);
    view->SetCurrentAbility("RangedAttack");
    engine.Step(5, 1.0f / 30);
    EXPECT_FALSE(view->Taps().HasProposal());
    EXPECT_EQ(heroPanel->text, outOfRange) << "nothing to shoot at, and nothing said";
    Settle();

    Tap(far);
    EXPECT_EQ(thugPanel->text, outOfRange);
    EXPECT_FALSE(heroPanel->text);
    Settle();
    thugPanel->drawn = false;
    Tap(far);
    EXPECT_EQ(heroPanel->text, outOfRange) << "over a foe whose panel is not drawn it would not be seen";
    EXPECT_FALSE(thugPanel->text);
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

}  // namespace
}  // namespace scorvex::test

namespace scorvex::test {
namespace {

TEST_F(HeroAndThug, APressOnAFigureInTheMoveModePlansNoWalkToTheGroundBehindIt) {
    const engine::Camera& camera = *view->cameraController->mainCamera();
    Map3D& map = *view->mapGrid;
    const std::vector<Point> clear = ClearCells(content::ReadLocationGrids(SourcePath("content/data")).front());
    const auto place = [&](std::int32_t id, Point cell) {
        auto move = std::make_shared<ForceMoveCommand>();
        move->StuffOrPlaycardId = id;
        move->NewPosition = cell;
        ASSERT_TRUE(sink->TryExecute(Shared<TacticalCommand>(std::move(move))));
        Settle();
    };
    // The pointer goes down on the thug's chest, which the camera shows over the ground of a cell behind the thug's
    // own: the ray through it, and the ground that it reaches, as a press takes them.
    const auto pointAtTheChest = [&] {
        const engine::Node& body = Dereference(view->GetEntityByID(thug)->GetNode().FindChild("Hit"));
        const engine::Vec3 screen = camera.WorldToScreenPoint(body.TransformPoint(engine::Vec3{0, 1.2f, 0}));
        view->ray = camera.ScreenPointToRay({screen.X, screen.Y});
        const auto ground = engine::physics::Raycast(view->ray, 2000, map.physicGroundLayer);
        if (!ground) return TacticalInput::NoPoint;
        map.Tiles.PrepareCoords(view->GetNode().InverseTransformPoint(ground->Point));
        return Vector3Extend::ToPoint(map.Tiles.ortho());
    };
    // The thug where the ground behind it is free, and the hero beside that ground, so that a walk there is taken.
    std::optional<Point> behind;
    for (const Point cell : clear) {
        if (cell == battle->Get(hero).Cell()) continue;
        place(thug, cell);
        const Point ground = pointAtTheChest();
        const auto beside = std::ranges::find_if(clear, [&](Point p) {
            return p != cell && p != ground && std::abs(p.X - ground.X) + std::abs(p.Y - ground.Y) == 1;
        });
        if (ground == cell || std::ranges::find(clear, ground) == clear.end() || beside == clear.end()) continue;
        place(hero, *beside);
        if (!MoveCommand(hero, ground).CheckCondition(battle->Services)) continue;
        behind = ground;
        break;
    }
    ASSERT_TRUE(behind);
    ASSERT_EQ(pointAtTheChest(), *behind);
    ASSERT_EQ(view->GetEntityByPointer(false), view->GetEntityByID(thug));

    view->OnClickAtTile();
    EXPECT_FALSE(view->Taps().HasProposal()) << view->Taps().Proposal()->ToString();
    EXPECT_EQ(view->Taps().BattlePointSelected, TacticalInput::NoPoint);
    // The same ground, pressed from straight above where no figure stands between, takes the walk.
    const engine::Vec3 above = scene->TransformPoint(map.Tiles.PointToUnit(*behind)) + engine::Vec3{0, 50, 0};
    view->ray = engine::Ray{above, {0, -1, 0}};
    ASSERT_EQ(view->GetEntityByPointer(false), nullptr);
    view->OnClickAtTile();
    EXPECT_TRUE(view->Taps().HasProposal());
}

}  // namespace
}  // namespace scorvex::test

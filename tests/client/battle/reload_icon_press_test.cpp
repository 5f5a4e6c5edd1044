// A press on the reload icon over the own fighter on turn.

#include "tests/client/battle/scene_controller_fixture.h"

namespace scorvex::test {
namespace {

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

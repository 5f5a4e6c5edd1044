// Fighters from the shipped templates, spawned by the view's spawner in a headless engine: hit, missed, turned,
// crouched behind cover, frozen and killed, at frames of 1/30 s and 1/4 s.

#include "client/battle/entities/character.h"

#include <cmath>

#include <gmock/gmock.h>

#include "client/app/application.h"
#include "client/battle/entities/character_animation.h"
#include "client/battle/entities/death_presentation.h"
#include "client/battle/entities/hud_layout.h"
#include "client/battle/grid/tile_math.h"
#include "client/battle/presentations/ability_manager.h"
#include "client/battle/view/world_spawner.h"
#include "client/core/battle_assets.h"
#include "client/net/bus/battle_view_events.h"
#include "client/net/bus/message_broker.h"
#include "client/net/logging/game_log.h"
#include "client/net/logging/memory_logs.h"
#include "engine/animation/animator.h"
#include "engine/assets/assets.h"
#include "engine/device/files.h"
#include "engine/render/window.h"
#include "engine/scene/fields.h"
#include "engine/scene/layers.h"
#include "engine/ui/screen.h"
#include "engine/world/bodies.h"
#include "engine/world/camera.h"
#include "engine/world/figure.h"
#include "engine/world/physics.h"
#include "engine/world/shapes.h"
#include "engine/world/world.h"
#include "shared/events/ability_events.h"
#include "shared/world/tactical/tactical_components.h"
#include "tests/client/battle/fake_view.h"
#include "tests/client/battle/shipped_fighters.h"
#include "tests/client/battle/stub_entities.h"
#include "tests/support/base/paths.h"
#include "tests/support/world/battle_fixture.h"
#include "tools/content/assets/battle_maps.h"

namespace scorvex::test {

/// A panel over a head that keeps what it was last told.
class RecordedHud final : public HUDLayout {
public:
    static const RecordType& Table();

    void SetVisible(bool value) override { visible = value; }
    void SetLife(float fraction) override { life = fraction; }
    void SetDefence(float fraction) override { defence = fraction; }
    void LifeBarVisible(bool value) override { lifeBar = value; }
    void DefenceBarVisible(bool) override {}
    void ShowEffects(EffectsState) override {}
    void AddBuffs(EffectStatus) override {}
    void BuffVisible(bool value) override { buff = value; }
    // The marks pile up rather than replace one another, so their number shows whether a death was
    // announced twice.
    void AddFloatValue(const HUDElement& element) override { floats.push_back(element); }
    bool HasReloadIcon() const override { return true; }
    void ActivateReloadIcon() override {}
    void SetReloadIconColor(engine::Color) override {}
    void ReloadIconVisible(bool value) override { reloadIcon = value; }

    // Life and defence start at -1, which is no fraction of a bar: a test that then reads 0 knows
    // that the value was really set.
    bool visible = true, lifeBar = true, buff = true, reloadIcon = false;
    float life = -1, defence = -1;
    std::vector<HUDElement> floats;
};

/// A pistol that notes whether it is drawn.
class HeldWeapon final : public StubWeapon {
public:
    static const RecordType& Table();

    // The template id decides whether there is anything to reload: the reload test swaps it for a
    // knife's and then gets an empty sequence.
    HeldWeapon() { templateId = "Pistol"; }
};

SCORVEX_COMPONENT(RecordedHud, HUDLayout)
SCORVEX_COMPONENT(HeldWeapon, IWeapon)

namespace {

using engine::Vec3;

/// The two frame lengths that every presentation must survive.
constexpr float Frames[] = {1 / 30.f, 0.25f};

// The yaw in degrees with angles above 180 folded to negative ones, so 270 reads as -90 while 180
// stays 180. Left and right turns can then be compared by sign.
float Yaw(const engine::Node& node) {
    const float yaw = node.LocalRotation().Euler().Y;
    return yaw > 180 ? yaw - 360 : yaw;
}

/// How squarely the fighter faces a cell: 1 straight at it.
float Facing(const ICharacter& character, Vec3 ortho) {
    // Both cells are taken from ortho to unit space first, since the node's rotation lives there.
    // The result is the cosine of the angle between the two directions: 0.99 allows about 8
    // degrees and 0.999 about 2.6. The cell must not be the fighter's own, which gives no
    // direction.
    const TileMath tiles;
    const Vec3 towards = tiles.OrthoToUnit(ortho) - tiles.OrthoToUnit(character.orthoPosition());
    return Dot((character.GetNode().LocalRotation() * Vec3::Forward()).Normalized(), towards.Normalized());
}

// Adds a recording panel and a test weapon to the shipped fighters, so that the tests can read
// back what a fighter told them.
class ShippedFighter : public ShippedFighters {
protected:
    /// With a panel over its head.
    Character& Spawn(Point at) {
        Character& character = ShippedFighters::Spawn(at);
        // The panel's node hangs from the view and not from the fighter, so it does not go merely
        // because something below the fighter's node is removed. The death test relies on this
        // when it checks that the clean-up takes the panel away.
        auto& hud = engine::Node::Create("Hud", &fixture.View().GetNode()).AddComponent<RecordedHud>();
        character.SetHUD(&hud);
        return character;
    }

    /// A pistol in the fighter's right hand.
    HeldWeapon& Arm(Character& character) {
        // Hung from the hand's node, so the weapon follows the pose of the arm and counts among
        // the fighter's children when its ghost is taken.
        auto& weapon = engine::Node::Create("Pistol", character.holders()->RightHand.Get()).AddComponent<HeldWeapon>();
        character.SetWeapon(&weapon);
        return weapon;
    }

    // Needs a fighter that still has its animation; after the clean-up that follows a death both
    // the character and its animator are gone.
    engine::Animator& AnimatorOf(const Character& character) const {
        return *character.characterAnimation()->animator();
    }
};

TEST_F(ShippedFighter, IsSpawnedWithItsAnimationBodyAndLimbs) {
    battle.Spawn({.Team = TeamId::Team2, .At = {8, 8}});
    Character& hero = Spawn({2, 3});

    ASSERT_NE(hero.characterAnimation(), nullptr);
    ASSERT_NE(hero.holders(), nullptr);
    ASSERT_NE(hero.ragDoll(), nullptr);
    ASSERT_NE(hero.abilities(), nullptr);
    EXPECT_EQ(hero.CurrentAbility(), "RangedAttack") << "a gun's fighter shoots first";
    EXPECT_TRUE(AnimatorOf(hero).IsInitialized());
    EXPECT_EQ(hero.holders()->RightHand->Name(), "RightHand");
    EXPECT_EQ(hero.TargetAim(), hero.holders()->Chest.Get()) << "attackers aim at the chest";
    // A point is (row, column) while an ortho position reads (column, 0, row), so the cell {2, 3}
    // becomes (3, 0, 2).
    EXPECT_EQ(hero.orthoPosition(), (Vec3{3, 0, 2}));
    // Unit space runs against the ortho axes with cells 0.98 wide: column 3 lies at x = -2.94 and
    // row 2 at z = -1.96.
    EXPECT_EQ(hero.GetLocalPosition(), (Vec3{-3 * 0.98f, 0, -2 * 0.98f}));
    EXPECT_FLOAT_EQ(Yaw(hero.GetNode()), 90) << "the player's fighters face the enemy's side";
    EXPECT_EQ(hero.model()->MaxHitPoints, 100);
    ASSERT_NE(hero.Renderer(), nullptr);
    EXPECT_NE(hero.Renderer()->GetComponent<engine::FigurePart>(), nullptr) << "the body is the figure's parts";
    EXPECT_TRUE(hero.BulletCollider);
    EXPECT_TRUE(hero.PickCollider);
    EXPECT_EQ(hero.FakeShadow()->Name(), "Shadow");
    EXPECT_THAT(hero.ToString(), testing::StartsWith("Character playcardId: "));

    // Its panel follows its model, and the screens hear that it changed.
    int updates = 0;
    // Counts the events about this fighter alone, as the channel is shared by the whole interface.
    // The data update and the reload check below must bring exactly one between them.
    MessageBroker::Ui.Receive<UiBattleUpdateHudEvent>().Subscribe(
        fixture.View(), [&](const auto& update) { updates += update.character.Get() == &hero ? 1 : 0; });
    // 25 of the 100 hit points checked above make the life bar's 0.25.
    hero.model()->HitPoints = 25;
    hero.model()->ShotsLeft = 0;
    hero.UpdateData(std::nullopt);
    hero.CheckReload();
    const auto* hud = dynamic_cast<RecordedHud*>(hero.HUD());
    EXPECT_FLOAT_EQ(hud->life, 0.25f);
    EXPECT_FLOAT_EQ(hud->defence, 0);
    EXPECT_TRUE(hud->reloadIcon) << "an empty magazine shows the reload icon";
    EXPECT_EQ(updates, 1);

    // Hiding has to reach three separate things: the body's renderer, the shadow's node and the
    // panel.
    hero.SetVisible(false);
    EXPECT_FALSE(hero.Renderer()->IsEnabled());
    EXPECT_FALSE(hero.FakeShadow()->IsActiveSelf());
    EXPECT_FALSE(dynamic_cast<RecordedHud*>(hero.HUD())->visible);
    hero.SetVisible(true);
    EXPECT_TRUE(hero.Renderer()->IsEnabled());
}

TEST_F(ShippedFighter, AHitTurnsItToTheBlowFlinchesItAndFlashesItRed) {
    int row = 1;
    for (const float frame : Frames) {
        // The rows are 3 and then 5: the first fighter stays on the map, so the second needs a
        // cell of its own.
        Character& hero = Spawn({2, row += 2});
        engine::Animator& animator = AnimatorOf(hero);
        // From the cell ahead along the row, then from its own cell.
        const Vec3 from = hero.orthoPosition() + Vec3{0, 0, 3};
        hero.Hit(from, DamageType::Explode, AttackType::Attack1, -30);
        EXPECT_GT(Facing(hero, from), 0.99f) << "it turns to the blow";
        // The animator takes the enums as plain integers, by which its transitions choose a clip.
        // Renumbering the damage or attack types would therefore change which animation plays.
        EXPECT_EQ(animator.GetInteger("DamageType"), 3);
        EXPECT_EQ(animator.GetInteger("AttackType"), 1);
        // Kept as the yaw that the next two blows must leave alone.
        const float turned = Yaw(hero.GetNode());
        fixture.engine.Step(1, frame);
        EXPECT_TRUE(hero.characterAnimation()->IsHitAnimationPlay()) << frame;
        EXPECT_GT(hero.Renderer()->Emission.R, 0) << "the flash has begun";
        // Half a second is fifteen frames at 1/30 s but just two at 1/4 s, so the flash must reach
        // its end colour even when a frame oversteps it.
        Step(0.5f, frame);
        EXPECT_FALSE(hero.HitFlash().IsPlaying());
        EXPECT_EQ(hero.Renderer()->Emission, (engine::Color{0, 0, 0, 1})) << "and ends black";

        hero.Hit(hero.orthoPosition(), DamageType::SingleHit, AttackType::None, -5);
        EXPECT_FLOAT_EQ(animator.GetFloat("HitAngle"), 0) << "a blow from its own cell does not turn it";
        EXPECT_FLOAT_EQ(Yaw(hero.GetNode()), turned);

        // The blow comes from a distant cell in another direction, so a fighter that did turn
        // would be noticed.
        hero.Hit({9, 0, 9}, DamageType::Trap, AttackType::None, -5);
        EXPECT_FLOAT_EQ(Yaw(hero.GetNode()), turned) << "a trap does not turn it";
        EXPECT_EQ(hero.characterAnimation()->GetIdle(), IdleType::Trap);
        EXPECT_TRUE(hero.HitFlash().IsPlaying()) << "but it still flashes";
        Step(1, frame);
    }
}

TEST_F(ShippedFighter, TurnsAtOnceTowardsAnyCell) {
    Character& hero = Spawn({4, 4});
    // Four cells along the axes, one on a diagonal and one at an uneven angle, two columns back
    // and three rows on. The last would show a turn that snaps to steps of 45 degrees.
    for (const Vec3 cell : {Vec3{4, 0, 8}, Vec3{4, 0, 0}, Vec3{8, 0, 4}, Vec3{0, 0, 4}, Vec3{6, 0, 6}, Vec3{2, 0, 7}}) {
        hero.RotateImmediately(cell);
        EXPECT_GT(Facing(hero, cell), 0.999f) << cell.X << "," << cell.Z;
    }
    const float yaw = Yaw(hero.GetNode());
    // The turn is reported as 0, and the yaw is kept rather than reset to some default.
    EXPECT_EQ(hero.RotateImmediately(hero.orthoPosition()), 0) << "its own cell turns it nowhere";
    EXPECT_FLOAT_EQ(Yaw(hero.GetNode()), yaw);
}

TEST_F(ShippedFighter, AHitWithoutAMaximumOfHitPointsBleedsTheLeast) {
    // The intensity is the size of the change over the maximum: 30 of 100 gives 0.3 and 20 of 40
    // gives 0.5. A maximum of zero or below gives 0.
    EXPECT_FLOAT_EQ(HitIntensity(-30, 100), 0.3f);
    EXPECT_FLOAT_EQ(HitIntensity(20, 40), 0.5f) << "healing counts by its size";
    EXPECT_FLOAT_EQ(HitIntensity(-30, 0), 0) << "not a division by zero";
    EXPECT_FLOAT_EQ(HitIntensity(-30, -4), 0);
}

TEST_F(ShippedFighter, DodgesUnlessStunnedOrCovered) {
    Character& hero = Spawn({2, 3});
    engine::Animator& animator = AnimatorOf(hero);
    const float facing = Yaw(hero.GetNode());

    hero.SetStanned(true);
    // A fist is used on purpose: it is the blow that turns a fighter who can react, as the end of
    // this test shows, so an unchanged yaw proves that the stun was heeded.
    hero.Dodge({3, 0, 5}, DamageType::Fist, AttackType::Attack1, true);
    EXPECT_TRUE(hero.BulletCollider->IsEnabled()) << "a stunned fighter changes nothing";
    EXPECT_FLOAT_EQ(Yaw(hero.GetNode()), facing);
    hero.SetStanned(false);

    // The collider is switched off for the length of the dodge, so a shot that is meant to miss is
    // not stopped by the body. It stays off until StopDodge is called.
    hero.Dodge({0, 0, 2}, DamageType::SingleHit, AttackType::Attack1, true);
    EXPECT_FALSE(hero.BulletCollider->IsEnabled()) << "bullets pass by";
    EXPECT_FLOAT_EQ(Yaw(hero.GetNode()), facing) << "only a fist turns it";
    // The attacker stands on the same row, three columns lower. The animator gets the signed
    // shortest turn from the present facing to that side, not the map angle, so the flinch suits a
    // fighter that faces any way.
    const float side = TileMath().GetSideAngle(hero.orthoPosition(), {0, 0, 2}, TileMath::Forward);
    EXPECT_NEAR(animator.GetFloat("HitAngle"), engine::DeltaAngle(facing, side), 0.01f);
    fixture.engine.Step(1, 1 / 30.f);
    // The flinch plays on layer 1, while the idles and the death are read from layer 0 in the
    // other tests.
    EXPECT_TRUE(animator.CurrentState(1).IsName("Hit.Hit And Miss.Flinch"));
    hero.StopDodge();
    EXPECT_TRUE(hero.BulletCollider->IsEnabled());

    hero.Dodge({3, 0, 5}, DamageType::Fist, AttackType::Attack1, false);
    EXPECT_GT(Facing(hero, {3, 0, 5}), 0.999f) << "it faces the puncher";
    // Once turned to the puncher, the blow comes from straight ahead, so no angle is left.
    EXPECT_FLOAT_EQ(animator.GetFloat("HitAngle"), 0);
}

TEST_F(ShippedFighter, CrouchesOnTheSideOfItsCover) {
    Character& hero = Spawn({3, 3});
    // Fighters are spawned facing 90 degrees. The cover's side is told relative to the facing, so
    // the table below holds for yaw 0 and no other.
    hero.RotateImmediately(0.f);
    struct Case {
        Point cover;
        IdleType side;
    };
    // Facing along the map's +z, which runs towards lower X: ahead, behind, and to either side.
    for (const Case& cover : {Case{{2, 3}, IdleType::CoverForward}, Case{{4, 3}, IdleType::CoverBackward},
                              Case{{3, 2}, IdleType::CoverLeft}, Case{{3, 4}, IdleType::CoverRight}}) {
        // The new grid replaces the one before it, so one obstacle at a time is in play. The
        // fighter does not notice by itself: CheckCover has to be called after the change.
        MakeGrid({{cover.cover, CellState::SmallStaticObstacle}});
        hero.CheckCover(false);
        EXPECT_TRUE(hero.IsCovered());
        // The main idle is the same for all four sides; the side travels in the separate
        // SubIdleType number.
        EXPECT_EQ(hero.characterAnimation()->GetIdle(), IdleType::Cover);
        EXPECT_EQ(AnimatorOf(hero).GetInteger("SubIdleType"), static_cast<int>(cover.side))
            << cover.cover.X << "," << cover.cover.Y;
    }
    // Obstacles ahead and behind at once. The fighter's ortho position is (3, 0, 3) and the cell
    // {4, 3} is (3, 0, 4), so the one behind wins.
    MakeGrid({{{2, 3}, CellState::SmallStaticObstacle}, {{4, 3}, CellState::SmallStaticObstacle}});
    hero.CheckCover(false);
    EXPECT_EQ(AnimatorOf(hero).GetInteger("SubIdleType"), static_cast<int>(IdleType::CoverBackward))
        << "of two, the one at (x, z+1) counts";

    // The same cell as before, now with a large obstacle: it must also undo the crouch left over
    // from the last check.
    MakeGrid({{{4, 3}, CellState::LargeStaticObstacle}});
    hero.CheckCover(false);
    EXPECT_FALSE(hero.IsCovered()) << "a large obstacle is no cover";
    EXPECT_EQ(hero.characterAnimation()->GetIdle(), IdleType::None);
}

TEST_F(ShippedFighter, FreezesInLookAndCountsItsActions) {
    Character& hero = Spawn({2, 3});
    hero.SetFrozen(true);
    EXPECT_FLOAT_EQ(hero.Renderer()->FrozenPower, 1);
    // Freezing sets the look of the body; the stiff pose is asked for separately, and both have to
    // be taken back below.
    hero.characterAnimation()->PlayIdle(IdleType::Frozen, IdleType::None);
    Step(0.5f, 0.25f);
    EXPECT_TRUE(AnimatorOf(hero).CurrentState(0).IsName(CharacterAnimation::FrozenIdleNode)) << "and stands stiff";
    hero.characterAnimation()->PlayIdle(IdleType::None, IdleType::None);
    hero.SetFrozen(false);
    EXPECT_FLOAT_EQ(hero.Renderer()->FrozenPower, 0);

    std::vector<IAbilityBehaviour*> completed;
    hero.OnActionCompleteCallback.Connect(fixture.View(),
                                          [&](ICharacter*, IAbilityBehaviour* a) { completed.push_back(a); });
    hero.StartTurn();
    hero.SetBusy(true);
    // No ability is passed, as for a move or a reload. The call has to free the fighter, add to
    // its actions and tell the listeners, each once.
    hero.OnActionComplete(nullptr);
    EXPECT_FALSE(hero.IsBusy());
    EXPECT_EQ(hero.ActionCount(), 1) << "a move or a reload counts";
    EXPECT_EQ(completed.size(), 1u);
    // A new turn clears the count of actions and raises that of turns.
    hero.StartTurn();
    EXPECT_EQ(hero.ActionCount(), 0);
    EXPECT_EQ(hero.TurnCount(), 2);
}

// The shipped figures have no walker yet: a walk must still end, or the fighter stays busy and its next ability
// waits for ever.
TEST_F(ShippedFighter, AWalkWithoutAWalkerEndsOnItsLastCellAndFreesTheFighter) {
    Character& hero = Spawn({2, 3});
    // A figure that is given no walker, as a template may leave it out.
    if (ICharacterMovement* walker = hero.characterAnimation()->movement()) walker->DestroyNow();
    ASSERT_EQ(hero.characterAnimation()->movement(), nullptr);
    hero.StartTurn();
    // The order matters: the first path brings the fighter to {4, 4}, and the empty one must then
    // leave it there, so both share one expected cell.
    for (const std::vector<Point>& path : {std::vector<Point>{{2, 3}, {3, 3}, {4, 4}}, std::vector<Point>{}}) {
        const SequencePtr walk = hero.MoveByPath(path, {});
        // No engine frame is run in between, so the walk has to end by its own steps. The limit of
        // ten turns an endless walk into a failure instead of a hang.
        for (int frame = 0; frame < 10 && !walk->IsComplete; ++frame) walk->Next();
        EXPECT_TRUE(walk->IsComplete) << path.size();
        EXPECT_FALSE(hero.IsBusy()) << path.size();
        EXPECT_EQ(hero.orthoPosition(), TileMath::PointToVector3({4, 4})) << path.size();
    }
    EXPECT_EQ(hero.ActionCount(), 2) << "each walk counts as a move";
}

TEST_F(ShippedFighter, DiesOnceFallsLimpTheWayTheBlowWentAndLeavesItsBodyBehind) {
    int row = 1;
    // Pushed away from the camera at thirty frames a second, and to the side at four.
    const std::pair<float, Vec3> falls[] = {{Frames[0], {0, 0, 10}}, {Frames[1], {-10, 0, 0}}};
    // The fighters stand on different cells, {2, 4} and {2, 7}, and the first body is destroyed
    // before the second falls.
    for (const auto& [frame, push] : falls) {
        Character& hero = Spawn({2, row += 3});
        engine::Node& body = hero.GetNode();
        // Handles are taken while the fighter is alive: they read as empty once their node is
        // gone, where a plain pointer would dangle. The panel's raw pointer below is read only
        // before the clean-up.
        const engine::Handle<engine::Node> hud = &hero.HUD()->GetNode();
        const engine::Handle<engine::Node> collider = &hero.BulletCollider->GetNode();
        const engine::Handle<engine::Node> picked = &hero.PickCollider->GetNode();
        const auto* recorded = dynamic_cast<RecordedHud*>(hero.HUD());
        const engine::Handle<engine::Node> weapon = &Arm(hero).GetNode();
        engine::Node& hand = *hero.holders()->RightHand;
        engine::Node& head = *hero.holders()->Head;
        const Vec3 standing = head.Position();
        const engine::Handle<RagDoll> ragdoll = hero.ragDoll();
        ASSERT_EQ(ragdoll->Bodies().size(), 19u) << "a body on every bone of the rig";
        // While the fighter lives the animation moves the bones, so their bodies must neither fall
        // nor collide.
        for (const auto& [bone, rigid] : ragdoll->Bodies()) {
            EXPECT_TRUE(rigid->IsKinematic && !rigid->UseGravity && !rigid->DetectCollisions) << bone << " is passive";
        }
        // Where each bone hangs from the one above it, which the joints keep.
        std::map<std::string, float> reach;
        // Bodies hung straight from the fighter's root are left out, as no bone above holds them.
        for (const auto& [bone, rigid] : ragdoll->Bodies()) {
            if (const engine::Node* up = rigid->GetNode().Parent(); up && up != &body) {
                reach[bone] = (rigid->GetNode().Position() - up->Position()).Length();
            }
        }

        // Building the sequence kills nobody yet; the death happens on its first Next. A second
        // request then yields an empty sequence, and a direct Die changes nothing.
        const SequencePtr death = hero.Death(push, false, 0);
        ASSERT_EQ(death->Count(), 1);
        death->Next();
        EXPECT_TRUE(hero.IsDead());
        EXPECT_EQ(hero.Death(push, false, 0)->Count(), 0) << "the dead have no second death";
        hero.Die(push, false, 0);
        EXPECT_EQ(recorded->floats.size(), 1u) << "nor a second mark";
        EXPECT_EQ(recorded->floats[0].icon, HUDIconType::Death);
        EXPECT_FLOAT_EQ(recorded->life, 0);
        EXPECT_FALSE(recorded->lifeBar);
        EXPECT_TRUE(fixture.View().IsPhysicEnabled()) << "the body falls";
        EXPECT_TRUE(engine::WorldSystem::Current().Simulation().IsRunning());
        // A running animator would write its pose over the bones and fight the simulation.
        EXPECT_FALSE(AnimatorOf(hero).IsEnabled());
        EXPECT_TRUE(ragdoll->Enable());
        for (const auto& [bone, rigid] : ragdoll->Bodies()) {
            EXPECT_TRUE(!rigid->IsKinematic && rigid->UseGravity && rigid->DetectCollisions) << bone << " falls";
        }

        // Stepped at 1/30 s in both cases, so the speed is read at the same early moment, before
        // the ground has slowed the head.
        Step(0.1f, 1 / 30.f);
        const Vec3 flung = ragdoll->Bodies().at("Head")->Velocity();
        EXPECT_GT(Dot(flung, push.Normalized()), 1) << frame << ": the head flies the way the blow went";
        // About 2.7 seconds since the death, just short of the clean-up. The body must have come
        // down by now, at either frame length.
        Step(2.6f, frame);
        ASSERT_TRUE(body.GetComponent<Character>()) << "the clean-up waits three seconds";
        const Vec3 fallen = head.Position();
        EXPECT_LT(fallen.Y, 0.4f) << frame << ": the head lies on the ground";
        EXPECT_GT(Dot(fallen - standing, push.Normalized()), 0.5f) << frame << ": where the blow sent it";
        for (const auto& [bone, rigid] : ragdoll->Bodies()) {
            // Bones without a shape have nothing that could meet the ground, so their height is
            // not checked.
            if (rigid->Shape != engine::BodyShape::None) {
                EXPECT_GT(rigid->GetNode().Position().Y, -0.05f) << frame << ": " << bone << " does not sink";
            }
            if (const auto length = reach.find(bone); length != reach.end()) {
                const Vec3 from = rigid->GetNode().Parent()->Position();
                // Joints may give by two centimetres of unit space at most; a longer gap would
                // show a limb torn from the body.
                EXPECT_NEAR((rigid->GetNode().Position() - from).Length(), length->second, 0.02f)
                    << frame << ": " << bone << " still hangs from its joint";
            }
        }

        Step(0.5f, frame);
        // About 3.2 seconds after the death the character is gone, so from here on the test uses
        // the node, the handles and the bones, and no longer the fighter itself.
        EXPECT_EQ(body.GetComponent<Character>(), nullptr);
        EXPECT_EQ(body.GetComponent<CharacterAnimation>(), nullptr);
        EXPECT_EQ(body.GetComponent<BodyHolders>(), nullptr);
        EXPECT_EQ(body.GetComponent<AbilityManager>(), nullptr);
        EXPECT_EQ(body.GetComponent<engine::Animator>(), nullptr);
        EXPECT_FALSE(hud) << "the panel goes";
        EXPECT_FALSE(weapon) << "and the weapon";
        EXPECT_TRUE(hand.FindChild("RightPalm")) << "but not the hand that held it";
        // The nodes that carried the colliders are still there; it is their box components that
        // have been removed.
        EXPECT_FALSE(collider->GetComponent<engine::BoxCollider>()) << "bullets no longer stop at it";
        EXPECT_FALSE(picked->GetComponent<engine::BoxCollider>()) << "nor does the pointer pick it";

        // This brings the time to about 4.2 seconds, past the latest moment for the freeze: three
        // seconds to the clean-up and one more.
        Step(1, frame);
        EXPECT_FALSE(ragdoll->Enable()) << frame << ": at rest, or a second after the clean-up, it is frozen";
        EXPECT_FALSE(fixture.View().IsPhysicEnabled()) << "and the physics with it";
        EXPECT_FALSE(engine::WorldSystem::Current().Simulation().IsRunning());
        const auto pose = head.Position();
        Step(1, frame);
        // Compared exactly and not within a tolerance, since a frozen body may not creep at all.
        EXPECT_EQ(head.Position(), pose) << "and stays so";
        EXPECT_TRUE(body.IsActive()) << "the body stays on the map";
        body.Destroy();
    }
}

TEST_F(ShippedFighter, APushWithoutItsBoneIsLoggedAndSkippedAndTheLastBodyToGoStopsThePhysics) {
    Character& first = Spawn({2, 3});
    Character& second = Spawn({5, 3});
    Character& standing = Spawn({8, 3});
    // The step after this lets the removal take effect before the death looks for the bone's body.
    first.holders()->Head->GetComponent<engine::RigidBody>()->Destroy();
    Step(0.1f, 1 / 30.f);
    GameLogManager& logs = GameLogManager::Default();
    const LogLevel level = logs.GetLogLevel(LogGroup::TacticalView);
    // The level belongs to a shared log manager, so it is raised just for this death and put back
    // before the first check can fail.
    logs.SetLogLevel(LogGroup::TacticalView, LogLevel::Errors);
    const std::string before = MemoryLogs::Contents();
    first.Die({0, 0, 10}, false, 0);
    logs.SetLogLevel(LogGroup::TacticalView, level);
    const std::string missing = " has no rigid body on the bone Head";
    // The log may hold text from earlier tests. That the line was missing before is what ties it
    // to this death.
    EXPECT_EQ(before.find(missing), std::string::npos);
    EXPECT_NE(MemoryLogs::Contents().find(missing), std::string::npos);
    EXPECT_TRUE(first.ragDoll()->Enable()) << "it still goes limp";
    second.Die({0, 0, 10}, false, 0);
    // The body is limp already, so enabling it again must not count as another fall; otherwise the
    // physics would still run after both fallen fighters are gone.
    first.ragDoll()->SetEnable(true);
    EXPECT_TRUE(fixture.View().IsPhysicEnabled());
    Step(0.5f, 1 / 30.f);
    EXPECT_LT(first.holders()->Chest->Position().Y, 1.1f) << "it falls, unpushed";

    // A fighter that never fell goes without stopping the other's fall; the last fallen one to go stops it.
    first.GetNode().Destroy();
    // Barely 0.8 seconds pass from the deaths to the end of the test, well before any clean-up, so
    // it is the removal of the nodes that stops the physics.
    Step(0.1f, 1 / 30.f);
    EXPECT_TRUE(fixture.View().IsPhysicEnabled());
    standing.GetNode().Destroy();
    Step(0.1f, 1 / 30.f);
    EXPECT_TRUE(fixture.View().IsPhysicEnabled());
    second.GetNode().Destroy();
    Step(0.1f, 1 / 30.f);
    EXPECT_FALSE(fixture.View().IsPhysicEnabled());
    EXPECT_FALSE(engine::WorldSystem::Current().Simulation().IsRunning());
}

TEST_F(ShippedFighter, ReloadsUntilItsAnimationSaysItIsDone) {
    int row = 1;
    for (const float frame : Frames) {
        Character& hero = Spawn({2, row += 2});
        Arm(hero);
        int starts = 0;
        // Connected before the reload is asked for, so a start signalled at once is counted too.
        hero.OnStartReload.Connect(fixture.View(), [&] { ++starts; });
        hero.SetBusy(true);
        const SequencePtr reload = hero.Reload(AbilityIsUsedEvent{});
        ASSERT_GT(reload->Count(), 0);
        int frames = 0;
        // Forty frames are about 1.3 seconds at the short frame and 10 at the long one, enough for
        // the clip and still an end if the reload never completes.
        while (!reload->IsComplete && frames < 40) {
            reload->Next();
            fixture.engine.Step(1, frame);
            ++frames;
        }
        EXPECT_TRUE(reload->IsComplete) << frame;
        // At 1/30 s this asks for 27 frames and at 1/4 s for four, so a reload that ends before
        // its animation fails.
        EXPECT_GE(static_cast<float>(frames) * frame, 0.9f) << "the reload's clip plays out";
        EXPECT_EQ(starts, 1);
        EXPECT_FALSE(hero.IsBusy());
        EXPECT_EQ(hero.ActionCount(), 1);

        hero.Weapon()->SetWeponTemplateId("Knife");
        EXPECT_EQ(hero.Reload(AbilityIsUsedEvent{})->Count(), 0) << "a blade has nothing to reload";
    }
}

TEST_F(ShippedFighter, TheGhostOfAMoveIsTheBodyWithItsWeaponInItsIdle) {
    Character& hero = Spawn({2, 3});
    // The shipped pistol is in its hand, and its picture comes last.
    IWeapon* shipped = hero.Weapon();
    ASSERT_NE(shipped, nullptr);
    ASSERT_NE(hero.GhostMesh(), nullptr);
    EXPECT_EQ(hero.GhostMesh()->pieces.back().renderer.Get(),
              shipped->GetNode().GetComponentInChildren<engine::Renderer>());
    // The shipped pistol has to go first, or its picture would be among the ghost's pieces beside
    // the new one.
    shipped->GetNode().Destroy();
    HeldWeapon& pistol = Arm(hero);
    auto& picture = engine::Node::Create("Model", &pistol.GetNode()).AddComponent<engine::SpriteRenderer>();
    fixture.engine.Step(1, 1 / 30.f);
    // The ghost is a snapshot, so a change of weapon shows in it only after it is taken again.
    hero.SnapMesh();
    const FigureSnapshot* ghost = hero.GhostMesh();
    ASSERT_NE(ghost, nullptr);
    std::size_t parts = 0;
    for (const auto* part : hero.GetNode().GetComponentsInChildren<engine::FigurePart>()) parts += part ? 1 : 0;
    // One piece for each part of the figure and one for the weapon, which comes last.
    ASSERT_EQ(ghost->pieces.size(), parts + 1);
    EXPECT_EQ(ghost->pieces.back().renderer.Get(), &picture);
    // Where the weapon lies in the idle's pose, relative to the fighter, which is about where it is now.
    const engine::Mat4 now = hero.GetNode().LocalToWorld().Inverse() * picture.GetNode().LocalToWorld();
    for (std::size_t i = 0; i < 16; ++i) EXPECT_NEAR(ghost->pieces.back().placement.M[i], now.M[i], 0.01f);
}

TEST_F(ShippedFighter, WithoutALimpBodyItPlaysItsDeathAndTakesTheTimeGiven) {
    Character& hero = Spawn({2, 3});
    hero.ragDoll()->useRagdoll = false;
    engine::Node& body = hero.GetNode();
    // A time of 5 replaces the three seconds that the other deaths get by passing 0. The checks
    // fall at about 4.8 seconds, when the character is still there, and at 5.3, when it is gone.
    hero.Die({}, false, 5);
    EXPECT_TRUE(AnimatorOf(hero).GetBool("IsDead"));
    Step(0.5f, 1 / 30.f);
    EXPECT_TRUE(AnimatorOf(hero).CurrentState(0).IsName("Death"));
    EXPECT_FALSE(fixture.View().IsPhysicEnabled());
    Step(4.3f, 1 / 30.f);
    EXPECT_NE(body.GetComponent<Character>(), nullptr) << "five seconds, not three";
    Step(0.5f, 1 / 30.f);
    EXPECT_EQ(body.GetComponent<Character>(), nullptr);
}

/// A battle's special deaths: a skeleton dance whose skeletons are plain nodes.
struct SkeletonDance {
    explicit SkeletonDance(TacticalViewInstance& view) {
        // The templates lie under an inactive node, so they are neither shown nor run; the dancers
        // that a death makes appear under the view instead.
        holder.SetActive(false);
        dance = &engine::Node::Create("Dance", &holder).AddComponent<CharacterDeathAnimSkeletonDance>();
        dance->skeleton1 = &engine::Node::Create("Skeleton1", &holder);
        dance->skeleton2 = &engine::Node::Create("Skeleton2", &holder);
        dance->lifeTime = 2;
        deaths = &engine::Node::Create("Deaths", &view.GetNode()).AddComponent<DeathAnimationController>();
        deaths->_deathAnimations.emplace_back(dance);
        // A chance of 1 takes the draw out of play, so whether the dance is chosen depends on its
        // condition alone.
        deaths->chance = 1;
        deaths->world = &view;
        view.deathController = deaths;
    }
    ~SkeletonDance() { holder.DestroyNow(); }

    // Looks at the direct children by name. Given the view's node, it finds the dancers of a death
    // and not the templates, which lie under another root.
    std::vector<engine::Node*> Dancers(const engine::Node& root) const {
        std::vector<engine::Node*> found;
        for (engine::Node* child : root.Children()) {
            if (child->Name() == "Skeleton1" || child->Name() == "Skeleton2") found.push_back(child);
        }
        return found;
    }

    engine::Node& holder = engine::Node::Create("Templates");
    CharacterDeathAnimSkeletonDance* dance = nullptr;
    DeathAnimationController* deaths = nullptr;
};

TEST_F(ShippedFighter, TheSkeletonDanceTakesTheFreeCellsBesideTheBodyAndNoOther) {
    SkeletonDance special(fixture.View());
    // Fills the eight cells around a point with large obstacles, except the open ones: with one
    // cell open, seven are blocked. The point itself is left out, as the fighter stands there.
    const auto walls = [](Point at, std::vector<Point> open) {
        std::vector<std::pair<Point, CellState>> cells;
        for (int dx = -1; dx <= 1; ++dx) {
            for (int dy = -1; dy <= 1; ++dy) {
                const Point p{at.X + dx, at.Y + dy};
                if ((dx || dy) && std::ranges::find(open, p) == open.end()) {
                    cells.emplace_back(p, CellState::LargeStaticObstacle);
                }
            }
        }
        return cells;
    };

    // One free cell: the first skeleton dances there, and the second is left out.
    MakeGrid(walls({3, 3}, {{4, 4}}));
    Character& lonely = Spawn({3, 3});
    // The check does more than answer: it also leaves the free cells it found in _pos, which is
    // why they can be read straight after it.
    ASSERT_TRUE(special.dance->CheckCondition(lonely, fixture.View()));
    EXPECT_EQ(special.dance->_pos, (std::vector<Vec3>{{4, 0, 4}}));
    lonely.Die({}, true, 0);
    const auto dancers = special.Dancers(fixture.View().GetNode());
    ASSERT_EQ(dancers.size(), 1u);
    EXPECT_EQ(dancers[0]->Name(), "Skeleton1");
    // The cell {4, 4} in unit space: -4 times 0.98 is -3.92 on both axes.
    EXPECT_EQ(dancers[0]->LocalPosition(), (Vec3{-4 * 0.98f, 0, -4 * 0.98f}));
    EXPECT_NEAR(dancers[0]->LocalRotation().Euler().Y, 225, 0.01f);
    // Just over the life time of 2 given to the dance, so the next part starts without old
    // dancers.
    Step(2.1f, 0.25f);
    EXPECT_TRUE(special.Dancers(fixture.View().GetNode()).empty()) << "gone after their life time";

    // Two free cells: both dance, each on one of them.
    MakeGrid(walls({6, 6}, {{7, 6}, {5, 5}}));
    Character& pair = Spawn({6, 6});
    pair.Die({}, true, 0);
    const auto both = special.Dancers(fixture.View().GetNode());
    ASSERT_EQ(both.size(), 2u);
    for (const engine::Node* dancer : both) {
        // The open cells {7, 6} and {5, 5} have the ortho positions (6, 0, 7) and (5, 0, 5), hence
        // these places in unit space.
        EXPECT_THAT(dancer->LocalPosition(),
                    testing::AnyOf(Vec3{-6 * 0.98f, 0, -7 * 0.98f}, Vec3{-5 * 0.98f, 0, -5 * 0.98f}));
    }

    // The neighbours are looked at by column first: an ortho position reads (column, 0, row).
    MakeGrid(walls({3, 7}, {{4, 7}, {3, 8}}));
    ASSERT_TRUE(special.dance->CheckCondition(Spawn({3, 7}), fixture.View()));
    // {3, 8} reads as (8, 0, 3) and {4, 7} as (7, 0, 4). The list is compared in order, since the
    // first cell goes to the first skeleton.
    EXPECT_EQ(special.dance->_pos, (std::vector<Vec3>{{8, 0, 3}, {7, 0, 4}}));

    // Walled in: no dance, and the body goes limp.
    MakeGrid(walls({7, 2}, {}));
    Character& walled = Spawn({7, 2});
    EXPECT_FALSE(special.dance->CheckCondition(walled, fixture.View()));
    // Even at a chance of 1, a death whose condition fails is not handed out, and the caller gets
    // null.
    EXPECT_EQ(special.deaths->GetDeathAnimation(walled), nullptr);
}

TEST_F(ShippedFighter, ASpecialDeathIsDrawnByChanceAndNeverAtABannedFacing) {
    SkeletonDance special(fixture.View());
    Character& hero = Spawn({3, 3});
    auto& plain = engine::Node::Create("Plain", &special.holder).AddComponent<CharacterDeathAnim>();
    // The dance is taken off the list, so the plain death is the one candidate in the draws below.
    special.deaths->_deathAnimations = {&plain};
    EXPECT_TRUE(plain.CheckCondition(hero, fixture.View())) << "no cells and no facings: it fits everywhere";

    hero.RotateImmediately(90.f);
    // The fighter faces 90 degrees: 90.05 is 0.05 away and bans it, while 89.8 is 0.2 away and
    // does not.
    plain.dontLookAtAngels = {90.05f};
    EXPECT_FALSE(plain.CheckCondition(hero, fixture.View())) << "within a tenth of a degree of a banned facing";
    plain.dontLookAtAngels = {89.8f};
    EXPECT_TRUE(plain.CheckCondition(hero, fixture.View()));

    // The offset is turned with the fighter: one cell forward from {3, 3} at 90 degrees is {3, 2}.
    // An obstacle on {4, 3} therefore leaves the death possible, and one on {3, 2} rules it out.
    plain.FreeCellsOffsetByForward = {{0, 0, 1}};
    MakeGrid({{{4, 3}, CellState::SmallStaticObstacle}});
    EXPECT_TRUE(plain.CheckCondition(hero, fixture.View())) << "a cell behind it is no matter";
    MakeGrid({{{3, 2}, CellState::SmallStaticObstacle}});
    EXPECT_FALSE(plain.CheckCondition(hero, fixture.View()));

    // The cell ahead is free again, so chance alone decides from here on.
    MakeGrid({});
    special.deaths->chance = 0.1f;
    int drawn = 0;
    for (int i = 0; i < 2000; ++i) drawn += special.deaths->GetDeathAnimation(hero) ? 1 : 0;
    // 2000 draws at 0.1 give 200 on average with a spread of about 13, so a margin of 60 hardly
    // ever fails by bad luck.
    EXPECT_NEAR(drawn, 200, 60) << "about one in ten";
    special.deaths->chance = 0;
    EXPECT_EQ(special.deaths->GetDeathAnimation(hero), nullptr);
}

}  // namespace
}  // namespace scorvex::test

namespace scorvex::test {
namespace {

/// A blow and a death drawn on a shipped map, left in the build folder under screenshots/battle/.
TEST_F(ShippedFighter, AHitAndADeathAreDrawn) {
    ASSERT_TRUE(OpenDrawing());
    Character& shooter = PlaceOnRow(0, 180);
    Character& struck = PlaceOnRow(2, 0);
    Character& dying = PlaceOnRow(4, 0);
    fixture.engine.Step(20, 1 / 30.f);

    struck.Hit(shooter.orthoPosition(), DamageType::SingleHit, AttackType::Attack1, -30);
    // The push runs from the shooter to the fighter with a length of 10, as strong as in the falls
    // tested above.
    dying.Die((dying.GetNode().Position() - shooter.GetNode().Position()).Normalized() * 10, false, 0);
    // A tenth of a second after the blow, while the red flash is still on the body.
    fixture.engine.Step(3, 1 / 30.f);
    Shoot("fighter-hit");
    // Taken before the five seconds below, in which the clean-up removes the character; the limp
    // body itself outlives it and can still be asked.
    const engine::Handle<RagDoll> ragdoll = dying.ragDoll();
    fixture.engine.Step(150, 1 / 30.f);
    EXPECT_FALSE(ragdoll->Enable()) << "at rest";
    Shoot("fighter-dead");
    CloseDrawing();
}

}  // namespace
}  // namespace scorvex::test

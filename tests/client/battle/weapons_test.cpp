// The shipped weapons in a fighter's hand, in a headless engine: a blow of a blade and a pistol's shot with its flash,
// tracer and shell, at frames of 1/30 s and 1/4 s.

#include "client/battle/entities/weapons.h"

#include <set>

#include <gmock/gmock.h>

#include "client/battle/entities/character.h"
#include "client/battle/entities/character_animation.h"
#include "client/battle/entities/explosions.h"
#include "client/battle/grid/tile_math.h"
#include "client/battle/scene/pool.h"
#include "engine/animation/animator.h"
#include "engine/assets/assets.h"
#include "engine/device/files.h"
#include "engine/render/window.h"
#include "engine/scene/layers.h"
#include "engine/scene/node.h"
#include "engine/ui/screen.h"
#include "engine/world/camera.h"
#include "engine/world/physics.h"
#include "tests/client/battle/shipped_fighters.h"
#include "tests/support/base/paths.h"
#include "tools/content/assets/battle_maps.h"

namespace scorvex::test {

namespace {

using engine::Vec3;

// The timing tests run once for each step. A step of 0.25 s spans seven and a half of the fine
// ones, so a moment that has to be met on an exact frame would be missed there.
constexpr float Frames[] = {1 / 30.f, 0.25f};

/// How squarely the fighter faces a cell: 1 straight at it.
float Facing(const ICharacter& character, Vec3 ortho) {
    // Gives the cosine of the angle between the fighter's forward direction and the line to the
    // cell. Both ends go through the same ortho conversion, so the result does not depend on where
    // the fighter stands: 45 degrees off gives about 0.71.
    const TileMath tiles;
    const Vec3 towards = tiles.OrthoToUnit(ortho) - tiles.OrthoToUnit(character.orthoPosition());
    return Dot((character.GetNode().LocalRotation() * Vec3::Forward()).Normalized(), towards.Normalized());
}

// Brings the angle about Y into a signed form, so that a small turn either way is a small number:
// 350 becomes -10. The comparisons by absolute value further down rely on it.
float Yaw(const engine::Node& node) {
    const float yaw = node.LocalRotation().Euler().Y;
    return yaw > 180 ? yaw - 360 : yaw;
}

/// How the moments of one attack reached whoever started it.
struct Moments {
    // The tests push the weapon's shot signal into this list as well, so one list shows the order
    // across both kinds of callback.
    std::vector<std::string> order;

    // The callbacks keep a pointer to this object, so it must stay where it is for as long as the
    // weapon may still call them.
    void Watch(IWeapon& weapon) {
        weapon.SetDoBeforeAttack([this] { order.push_back("before"); });
        weapon.SetDoAtTheMomentOfAttack([this] { order.push_back("moment"); });
        weapon.SetDoAfterAttack([this] { order.push_back("after"); });
    }
};

class ShippedWeapons : public ShippedFighters {
protected:
    // The warm-up state outlives a single test. Clearing it here makes the first weapon of each
    // test warm its effects again, which the pistol test counts on.
    ShippedWeapons() { WarmUp::Reset(); }
    // This body runs before the base class is torn down, so the pooled copies go while the engine
    // of the inherited fixture still exists.
    ~ShippedWeapons() override {
        Pool::Destroy();
        WarmUp::Reset();
    }

    /// Puts the shipped weapon of that name in the fighter's right hand, as the view does, after its first frame.
    IWeapon& Arm(Character& hero, const std::string& name) {
        const engine::Handle<engine::Node> prefab = engine::Assets::Current().LoadTemplate("Battle/Weapons/" + name);
        // Throws because the fatal assertions of GoogleTest return nothing and cannot be used in a
        // function that returns a reference.
        if (!prefab) throw std::runtime_error("no weapon " + name);
        // The weapon already in the hand is discarded first, so the fighter does not end up
        // holding two.
        if (IWeapon* held = hero.Weapon()) held->GetNode().Destroy();
        engine::Node& copy = engine::Instantiate(*prefab, hero.holders()->RightHand.Get());
        IWeapon* weapon = copy.GetComponent<IWeapon>();
        if (!weapon) throw std::runtime_error(name + " has no weapon");
        copy.SetLocalPosition(weapon->PivotOffset());
        weapon->SetWeponTemplateId(name);
        weapon->SetOwner(&hero);
        weapon->Enable(true);
        hero.SetWeapon(weapon);
        fixture.engine.Step(1, 1 / 30.f);
        return *weapon;
    }

    /// Plays a sequence to its end, a frame at a time; false when it is still going after `seconds`.
    bool Play(const SequencePtr& sequence, float frame, float seconds = 6) {
        // Advances the sequence before the engine, so one that ends at once takes no frame. The
        // limit is in game time: six seconds are 24 coarse frames or about 180 fine ones.
        for (float passed = 0; passed < seconds; passed += frame) {
            sequence->Next();
            if (sequence->IsComplete) return true;
            fixture.engine.Step(1, frame);
        }
        return false;
    }

    /// The copies of a pool that are out and still shown.
    static int Shown(const engine::Node* pooled) {
        // Pools are found by the prefab's name. No prefab, or a prefab without a pool, counts as
        // nothing shown.
        const SubPool* pool = pooled ? Pool::Find(pooled->Name()) : nullptr;
        int shown = 0;
        for (const engine::Node* copy : pool ? pool->Used() : std::vector<engine::Node*>{}) {
            // A copy can be out of the pool yet switched off, so being in use is not enough to be
            // counted.
            shown += copy->IsActive() ? 1 : 0;
        }
        return shown;
    }
};

TEST_F(ShippedWeapons, ABladeTurnsItsOwnerInStepsOf45AndReportsTheBlowInOrder) {
    int column = 0;
    for (const float frame : Frames) {
        // The column goes 3, then 6, so the second fighter stands on a cell of its own.
        const Point at{column += 3, 2};
        Character& hero = Spawn(at);
        auto& knife = dynamic_cast<MeleeWeapon&>(Arm(hero, "Knife"));
        int shots = 0;
        knife.OnShotCallback.Connect(hero, [&](ICharacter* owner) {
            EXPECT_EQ(owner, &hero);
            ++shots;
        });
        Moments moments;
        // A second listener on the same signal: the first counts the shots and checks the owner,
        // this one records their place among the moments.
        knife.OnShotCallback.Connect(hero, [&](ICharacter*) { moments.order.push_back("shot"); });
        moments.Watch(knife);

        // Two cells along and one across lies about 27 degrees off a diagonal: the blade turns its owner to the
        // nearest multiple of 45, which is within 22.5 degrees of the target.
        const TileMath tiles;
        // Ortho X is the cell's Y and ortho Z the cell's X. For the fighter at (3, 2) the target
        // is (3, 0, 5), one and two cells away, or 26.6 degrees from the Z axis. The nearest
        // multiple of 45 is 18.4 degrees off, so the facing is about 0.949, between the two bounds
        // checked below.
        const Vec3 target{at.Y + 1.f, 0, at.X + 2.f};
        const SequencePtr blow = knife.Use(tiles.OrthoToUnit(target));
        EXPECT_TRUE(Play(blow, frame)) << frame;
        const float yaw = Yaw(hero.GetNode());
        EXPECT_NEAR(yaw, std::round(yaw / 45) * 45, 0.01f) << frame;
        EXPECT_GT(Facing(hero, target), std::cos(22.5f * 3.14159f / 180)) << frame;
        EXPECT_LT(Facing(hero, target), 0.999f) << "snapped, not turned exactly";
        // The kind of attack is read as an index, which must lie from 0 up to but not including
        // the weapon's number of attacks.
        EXPECT_GE(static_cast<int>(knife.AttackType()), 0);
        EXPECT_LT(static_cast<int>(knife.AttackType()), knife.countAttack);
        // Step counts seconds here, whereas the engine's own Step counts frames. The extra second
        // lets a late report arrive, and would also show one that came twice.
        Step(1, frame);
        EXPECT_THAT(moments.order, testing::ElementsAre("before", "moment", "shot", "after")) << frame;
        EXPECT_EQ(shots, 1);

        // A callback is used once: the next blow reports the shot alone.
        moments.order.clear();
        // The target is the fighter's own cell, so there is no direction to turn to, and the blow
        // must still run to its end.
        EXPECT_TRUE(Play(knife.Use(tiles.OrthoToUnit(hero.orthoPosition())), frame));
        Step(1, frame);
        EXPECT_THAT(moments.order, testing::ElementsAre("shot")) << frame;
        EXPECT_THROW(knife.VisualizeShot(), NotImplementedException);
        // The connected callbacks refer to locals of this pass, so the fighter is destroyed and
        // given time to go before they leave scope.
        hero.GetNode().Destroy();
        Step(0.1f, frame);
    }
}

TEST_F(ShippedWeapons, APistolShotShowsItsFlashTracerAndShellAndLeavesNothingBehind) {
    int column = 0;
    for (const float frame : Frames) {
        const Point at{column += 3, 2};
        Character& hero = Spawn(at);
        auto* pistol = dynamic_cast<Pistol*>(hero.Weapon());
        ASSERT_NE(pistol, nullptr) << "the spawner put the shipped pistol in its hand";
        // The warm-up state is reset between tests but not between passes, so the copies shown at
        // the camera are expected for the first fighter alone.
        if (frame == Frames[0]) {
            EXPECT_EQ(Shown(pistol->Trail.Get()), 1) << "warmed once, at the camera";
            EXPECT_EQ(Shown(pistol->shellPref.Get()), 1);
        }
        // Waits out the warm-up, so that its copies are not later taken for the tracer and shell
        // of the shot.
        Step(WarmUp::WarmTime + 0.1f, frame);
        EXPECT_EQ(Shown(pistol->Trail.Get()), 0);
        EXPECT_EQ(Shown(pistol->shellPref.Get()), 0);
        ASSERT_NE(pistol->muzzle(), nullptr);
        ASSERT_TRUE(pistol->Trail && pistol->shellPref);
        Moments moments;
        int shots = 0;
        pistol->OnShotCallback.Connect(hero, [&](ICharacter*) {
            moments.order.push_back("shot");
            ++shots;
        });
        moments.Watch(*pistol);
        // The count is compared as a difference, so shots made before this one do not matter.
        const int flashes = pistol->muzzle()->ShotCount();
        int tracers = 0, shells = 0;
        // The tracer is counted inside the callback because a coarse frame may outlast it. It must
        // therefore already be out when the shot is reported.
        pistol->OnShotCallback.Connect(hero,
                                       [&](ICharacter*) { tracers = std::max(tracers, Shown(pistol->Trail.Get())); });

        // Three cells ahead and one to the side: not square, so the owner turns to the target and aims.
        const TileMath tiles;
        // Three cells ahead and one aside is 18.4 degrees off. A turn in steps of 45 would leave a
        // facing of about 0.949 and fail the check for 0.999, which allows roughly 2.6 degrees.
        const Vec3 targetCell{at.Y + 1.f, 0, at.X + 3.f};
        const Vec3 target = tiles.OrthoToUnit(targetCell);
        const SequencePtr shot = pistol->Use(target);
        bool done = false;
        // Runs the sequence by hand instead of through Play, because the shells have to be counted
        // between the advance and the engine's frame.
        for (float passed = 0; passed < 6 && !done; passed += frame) {
            shot->Next();
            done = shot->IsComplete;
            shells = std::max(shells, Shown(pistol->shellPref.Get()));
            if (!done) fixture.engine.Step(1, frame);
        }
        EXPECT_TRUE(done) << frame;
        EXPECT_GT(Facing(hero, targetCell), 0.999f) << "turned straight at the target " << frame;
        EXPECT_EQ(pistol->muzzle()->ShotCount(), flashes + 1);
        EXPECT_EQ(tracers, 1) << frame;
        EXPECT_EQ(shells, 1) << frame;
        // Gives the tracer and the shell time to leave, and the last moment time to be reported,
        // before the checks.
        Step(1.5f, frame);
        EXPECT_THAT(moments.order, testing::ElementsAre("before", "moment", "shot", "after")) << frame;
        EXPECT_EQ(shots, 1);
        EXPECT_FALSE(hero.characterAnimation()->IsCaptureTorsoBone);
        EXPECT_EQ(Shown(pistol->Trail.Get()), 0) << "the tracer has gone";
        EXPECT_EQ(Shown(pistol->shellPref.Get()), 0) << "the shell has gone";
        // Held by handle, since the check after the fighter's destruction asks whether the flash
        // still exists.
        const engine::Handle<MuzzleWeapon> flash = pistol->muzzle();
        hero.GetNode().Destroy();
        Step(0.1f, frame);
        // Made on its own in the scene, the flash stays there, at rest and unseen, with the battle.
        ASSERT_TRUE(flash) << frame;
        EXPECT_FALSE(flash->GetNode().FindChild("Flash")->IsActive()) << frame;
        flash->GetNode().Destroy();
        Step(0.1f, frame);
    }
}

TEST_F(ShippedWeapons, ATracerEndsWhereTheRayHitsOrAfterTwentyUnits) {
    Character& hero = Spawn({2, 2});
    auto* pistol = dynamic_cast<RangeWeapon*>(hero.Weapon());
    ASSERT_NE(pistol, nullptr);
    engine::Node& muzzle = engine::Node::Create("Muzzle");
    // High above the fighter, so that the ray meets nothing but the wall added later.
    muzzle.SetPosition({0, 50, 0});
    muzzle.SetRotation(engine::Quat::FromEuler({0, 0, 0}));
    const Trail* free = pistol->AddTrace(*pistol->Trail, muzzle);
    ASSERT_NE(free, nullptr);
    EXPECT_FLOAT_EQ(free->Distance(), RangeWeapon::TracerMissDistance);

    engine::Node& wall = engine::Node::Create("Wall");
    wall.SetLayer(engine::Layers::NameToLayer("World"));
    wall.SetPosition({0, 50, 8});
    // The wall is one unit deep and centred at Z = 8, so its near face is at 7.5, the length
    // expected of the second tracer.
    wall.AddComponent<engine::BoxCollider>().Size = {4, 4, 1};
    fixture.engine.Step(1, 1 / 30.f);
    const Trail* hit = pistol->AddTrace(*pistol->Trail, muzzle);
    ASSERT_NE(hit, nullptr);
    EXPECT_NEAR(hit->Distance(), 7.5f, 0.01f);
}

TEST_F(ShippedWeapons, AShotStopsAtTheFighterItMeetsButLeavesItsShootersOwnBoxAndPassesADodger) {
    Character& hero = Spawn({2, 2});
    Character& foe = Spawn({2, 6}, TeamId::Team2);
    auto* pistol = dynamic_cast<RangeWeapon*>(hero.Weapon());
    ASSERT_NE(pistol, nullptr);
    fixture.engine.Step(1, 1 / 30.f);
    // From within the shooter's own box, at the middle of the foe's.
    const Vec3 from = hero.GetNode().Position() + Vec3{0, 0.75f, 0};
    const Vec3 to = foe.GetNode().Position() + Vec3{0, 0.75f, 0};
    engine::Node& muzzle = engine::Node::Create("Muzzle");
    muzzle.SetPosition(from);
    muzzle.SetRotation(engine::Quat::LookRotation(to - from));
    const Trail* shot = pistol->AddTrace(*pistol->Trail, muzzle);
    ASSERT_NE(shot, nullptr);
    // The ray starts inside the shooter's box, which must not stop it. It ends on the near face of
    // the foe's box, about 0.25 short of the middle.
    EXPECT_NEAR(shot->Distance(), (to - from).Length() - 0.25f, 0.1f);

    // No frame passes before the next tracer, so switching the box off must count at once. The
    // same ray then runs its full length for a miss.
    foe.SetEnableBulletCollider(false);  // as a dodge does
    const Trail* passing = pistol->AddTrace(*pistol->Trail, muzzle);
    ASSERT_NE(passing, nullptr);
    EXPECT_FLOAT_EQ(passing->Distance(), RangeWeapon::TracerMissDistance);
}

TEST_F(ShippedWeapons, APistolShootsSquareSidesAndBackWithoutTurningUnlessItShootsOnlyForwards) {
    // The offset is in ortho cells from the fighter. The aim direction is compared without its
    // sign, so either side passes as 90. For example, {1, 0, -2} lies ahead but 26.6 degrees
    // aside, so the fighter turns and aims forwards with 0.
    struct Case {
        Vec3 offset;
        bool forwardOnly;
        std::int32_t aimDir;
        bool turns;
    };
    // Where the target lies from the fighter, in cells. Facing yaw 0, a higher ortho X lies square to one side and a
    // higher ortho Z straight behind.
    const Case cases[] = {
        {{2, 0, 0}, false, 90, false},
        {{0, 0, 2}, false, 180, false},
        {{2, 0, 0}, true, 0, true},
        {{1, 0, -2}, false, 0, true},
    };
    int row = -2;
    for (const Case& c : cases) {
        row += 2;
        Character& hero = Spawn({4, row});
        auto* pistol = dynamic_cast<Pistol*>(hero.Weapon());
        ASSERT_NE(pistol, nullptr);
        // Fixes the starting yaw, without which the offsets would not mean ahead, beside or
        // behind.
        hero.RotateImmediately(0.f);
        hero.characterAnimation()->isForwardAttackOnly = c.forwardOnly;
        const TileMath tiles;
        const SequencePtr shot = pistol->Use(tiles.OrthoToUnit(hero.orthoPosition() + c.offset));
        // A value no case expects, so a pistol that is never aimed fails the check.
        std::int32_t aimDir = -1000;
        for (int frame = 0; frame < 200; ++frame) {
            shot->Next();
            const bool done = shot->IsComplete;
            // The direction is read only while the aim flag is set, and the last one seen is kept.
            // It is sampled before the loop can end, so the final advance counts too.
            if (hero.characterAnimation()->animator()->GetBool("IsAim")) {
                aimDir = hero.characterAnimation()->animator()->GetInteger("AimDir");
            }
            if (done) break;
            fixture.engine.Step(1, 1 / 30.f);
        }
        EXPECT_EQ(std::abs(aimDir), c.aimDir) << c.offset.X << "," << c.offset.Z;
        EXPECT_EQ(std::abs(Yaw(hero.GetNode())) > 1, c.turns) << c.offset.X << "," << c.offset.Z;
        hero.GetNode().Destroy();
        Step(0.1f, 1 / 30.f);
    }
}

TEST_F(ShippedWeapons, HiddenAndShownAgainOnAnInvisibleOwnerTheWeaponIsOnButNotDrawn) {
    Character& hero = Spawn({2, 2});
    auto* pistol = dynamic_cast<AbstractWeapon*>(hero.Weapon());
    ASSERT_NE(pistol, nullptr);
    // Collects what listeners are told, in order: hiding as false, showing as true.
    std::vector<bool> told;
    pistol->OnShowHideWeapon.Connect(hero, [&](ICharacter* owner, bool shown) {
        EXPECT_EQ(owner, &hero);
        told.push_back(shown);
    });
    hero.SetVisible(false);
    // Sends the event by name through the node, so the weapon is reached by way of the fighter's
    // own handlers.
    hero.GetNode().Send("OnAnimatorEvent", "OnHideWeapon");
    EXPECT_FALSE(pistol->GetNode().IsActiveSelf());
    hero.GetNode().Send("OnAnimatorEvent", "OnShowWeapon");
    // Being switched on and being drawn are separate: the event switches the node back on, while
    // the owner's invisibility keeps its renderer off.
    EXPECT_TRUE(pistol->GetNode().IsActiveSelf());
    EXPECT_FALSE(pistol->Visible());
    ASSERT_TRUE(pistol->render);
    EXPECT_FALSE(pistol->render->IsEnabled());
    EXPECT_THAT(told, testing::ElementsAre(false, true));
}

TEST_F(ShippedWeapons, AShotAndABlastAreDrawn) {
    ASSERT_TRUE(OpenDrawing());
    Character& shooter = PlaceOnRow(0, 180);
    Character& target = PlaceOnRow(3, 0);
    fixture.engine.Step(2, 1 / 30.f);
    IWeapon& pistol = Arm(shooter, "Pistol");
    fixture.engine.Step(20, 1 / 30.f);

    bool fired = false;
    pistol.OnShotCallback.Connect(shooter, [&](ICharacter*) { fired = true; });
    const SequencePtr shot = pistol.Use(target.GetLocalPosition());
    // Stops at the shot and not at the end of the sequence, so that the picture is taken one frame
    // later, with the effects of the shot still fresh.
    for (int frame = 0; frame < 200 && !fired; ++frame) {
        shot->Next();
        fixture.engine.Step(1, 1 / 60.f);
    }
    ASSERT_TRUE(fired);
    fixture.engine.Step(1, 1 / 60.f);
    Shoot("pistol-shot");

    const engine::Handle<engine::Node> blast = engine::Assets::Current().LoadTemplate("Battle/Effects/SmallExplosion");
    ASSERT_TRUE(blast);
    // The explosion is asked for by name alone, so a pool under that name is made beforehand.
    Pool::CreatePool(blast.Get(), 1, EmptyActionType::create);
    ASSERT_NE(SetOffExplosion(blast->Name(), target.GetNode().Position()), nullptr);
    // Six frames are 0.2 s into the blast, when the picture is taken.
    fixture.engine.Step(6, 1 / 30.f);
    Shoot("small-explosion");
    CloseDrawing();
}

}  // namespace

}  // namespace scorvex::test

// The props and blasts of the launcher, the placed things and the dying entities, drawn on a shipped map as they are
// in a battle, and the rocket's flight, which takes the same fifth of a second however far it goes.

#include <gtest/gtest.h>

#include "client/battle/entities/character_animation.h"
#include "client/battle/entities/explosions.h"
#include "client/battle/presentations/rpg_ability_behaviour.h"
#include "client/battle/scene/pool.h"
#include "engine/animation/controller.h"
#include "engine/assets/assets.h"
#include "engine/scene/node.h"
#include "tests/client/battle/shipped_fighters.h"

namespace scorvex::test {
namespace {

// Puts props from the shipped templates into the hands of fighters and runs frames by hand, so
// that a test can say exactly how many have passed.
class AbilityProps : public ShippedFighters {
protected:
    // The pool is reached through static calls and would outlive the test. This runs before the
    // base class's destructor, while the fixture's engine still exists.
    ~AbilityProps() override { Pool::Destroy(); }

    // Throws when the template is missing, so that the test fails with its path rather than on an
    // empty handle.
    engine::Node& Prop(const std::string& path, engine::Node* parent) {
        const engine::Handle<engine::Node> prefab = engine::Assets::Current().LoadTemplate(path);
        if (!prefab) throw std::runtime_error("no template " + path);
        return engine::Instantiate(*prefab, parent);
    }
    /// The launcher in the fighter's hands, as the presentation puts it there.
    RPG& Launcher(Character& fighter) {
        // The prop hangs from the right hand, so it follows the fighter's animation; the local
        // position and rotation below are relative to that hand.
        engine::Node& prop = Prop("Battle/Abilities/Props/RocketLauncher", fighter.holders()->RightHand.Get());
        prop.SetLocalPosition({});
        prop.SetLocalRotation(engine::Quat::AngleAxis(90, {0, 1, 0}));
        auto* launcher = prop.GetComponent<RPG>();
        if (!launcher) throw std::runtime_error("the launcher has no RPG");
        launcher->world = &fixture.View();
        PrepareExplosion(launcher->explosion.Get(), 1);
        return *launcher;
    }
    /// Frames of 1/30 s until the rocket lands.
    int FramesToLand(RPG& launcher, engine::Vec3 target) {
        bool landed = false;
        launcher.OnTargeted.Connect(launcher, [&landed] { landed = true; });
        launcher.Fire(target);
        int frames = 0;
        // The limit of 30 frames, one second, ends the loop if the rocket never lands; the caller
        // then sees 30 instead of the expected count.
        while (!landed && frames < 30) {
            fixture.engine.Step(1, 1 / 30.f);
            ++frames;
        }
        return frames;
    }
};

TEST_F(AbilityProps, ARocketLandsAFifthOfASecondAfterItIsFiredNearOrFar) {
    for (const int row : {2, 5}) {
        // Row 2 fires over 1 unit and row 5 over 10. Both must land in 6 frames of 1/30 s, which
        // is 0.2 s, so the far rocket flies ten times as fast.
        const float distance = row == 2 ? 1.0f : 10.0f;
        Character& shooter = Spawn({row, 2});
        fixture.engine.Step(2, 1 / 30.f);
        RPG& launcher = Launcher(shooter);
        const engine::Vec3 at = shooter.GetLocalPosition() + engine::Vec3{0, 1, distance};
        EXPECT_EQ(FramesToLand(launcher, at), 6) << distance;
        EXPECT_FALSE(launcher.IsFlying());
        EXPECT_FALSE(launcher.projectile) << "the rocket has gone";
        // The shooter goes before the next round spawns its own, and the frame after it lets the
        // engine carry out the removal.
        shooter.GetNode().Destroy();
        fixture.engine.Step(1, 1 / 30.f);
    }
}

TEST_F(AbilityProps, TheLauncherTheBombsAndTheBlastsAreDrawn) {
    ASSERT_TRUE(OpenDrawing());
    Character& shooter = PlaceOnRow(0, 180);
    Character& target = PlaceOnRow(4, 0);
    fixture.engine.Step(2, 1 / 30.f);
    const auto animations = [](const char* name) {
        return engine::Assets::Current().Load<engine::AnimationController>(std::string("Battle/Abilities/") + name);
    };
    // Taken onto the shoulder by its own animation, and fired.
    shooter.SetAbilityController(animations("RocketLauncher"));
    RPG& launcher = Launcher(shooter);
    // Half a second for the animation to bring the launcher up before the picture is taken.
    fixture.engine.Step(15, 1 / 30.f);
    Shoot("rocket-launcher");
    shooter.SetTrigger("Shot");
    launcher.Fire(target.GetLocalPosition() + engine::Vec3{0, 1, 0});
    // Three of the flight's six frames, so the rocket is pictured about halfway to its target.
    fixture.engine.Step(3, 1 / 30.f);
    Shoot("rocket-flight");
    // Nine frames after the shot, three past the landing, when the blast is under way.
    fixture.engine.Step(6, 1 / 30.f);
    Shoot("rocket-blast");

    // Something set down, at the moment it leaves the hand.
    target.SetAbilityController(animations("Placing"));
    target.SetTrigger("Setup");
    fixture.engine.Step(15, 1 / 30.f);
    Shoot("setting-down");
    // Another second lets the placing animation run on before the bomb is hung on the same
    // fighter.
    fixture.engine.Step(30, 1 / 30.f);

    engine::Node& bomb = Prop("Battle/Abilities/Props/TimeBomb", target.holders()->Chest.Get());
    // Moves the bomb 0.17 along its own forward direction, out from the point on the chest that it
    // is attached to.
    bomb.SetLocalPosition(bomb.Forward() * 0.17f);
    fixture.engine.Step(30, 1 / 30.f);
    Shoot("time-bomb");

    for (const char* blast : {"FuelExplosion", "FreezingBlast"}) {
        const engine::Handle<engine::Node> effect =
            engine::Assets::Current().LoadTemplate(std::string("Battle/Effects/") + blast);
        ASSERT_TRUE(effect);
        // One copy is enough, as each blast is taken once. GetItem looks it up by name, so the
        // template's name has to match the last part of its path.
        Pool::CreatePool(effect.Get(), 1, EmptyActionType::create);
        engine::Node* copy = Pool::GetItem(blast, target.GetNode().Position(), {}, true);
        ASSERT_NE(copy, nullptr);
        // An effect without an Explosion component is drawn just as the pool hands it out.
        if (auto* exploding = copy->GetComponent<Explosion>()) exploding->Explode();
        fixture.engine.Step(6, 1 / 30.f);
        Shoot(std::string("blast-") + blast);
        // Two seconds between blasts, so that the first has time to fade before the second is
        // pictured in the same place.
        fixture.engine.Step(60, 1 / 30.f);
    }
    CloseDrawing();
}

}  // namespace
}  // namespace scorvex::test

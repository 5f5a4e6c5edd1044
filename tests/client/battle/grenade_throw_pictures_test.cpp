// A grenade's throw drawn frame by frame on a shipped map, left in the build folder under screenshots/battle/: the
// wind-up, the release, the flight, the landing, the blast and the smoke, with the target thrown up by it.

#include <gtest/gtest.h>

#include "client/battle/presentations/ability_manager.h"
#include "client/battle/presentations/grenade_ability_behaviour.h"
#include "client/ui/scene/geometry.h"
#include "engine/assets/assets.h"
#include "engine/scene/node.h"
#include "shared/events/ability_events.h"
#include "shared/world/tactical/ability.h"
#include "tests/client/battle/shipped_fighters.h"

namespace scorvex::test {
namespace {

using GrenadeThrowPictures = ShippedFighters;

TEST_F(GrenadeThrowPictures, AThrowIsDrawnFromTheWindUpToTheSmoke) {
    ASSERT_TRUE(OpenDrawing());
    Character& thrower = PlaceOnRow(1, 0);
    Character& target = PlaceOnRow(4, 180);
    Step(1, 1 / 30.f);

    const engine::Handle<engine::Node> prefab = engine::Assets::Current().LoadTemplate("Battle/Abilities/Grenade");
    ASSERT_TRUE(prefab);
    auto& manager = thrower.GetNode().GetOrAddComponent<AbilityManager>();
    auto& grenade = static_cast<GrenadeAbilityBehaviour&>(manager.Copy(*prefab->GetComponent<BaseAbilityBehaviour>()));
    grenade.Initialize(std::make_shared<Ability>(), AbilityType::Ground);
    // The warming blast at the camera has gone.
    Step(1, 1 / 30.f);

    const Point cell = Vector3Extend::ToPoint(target.orthoPosition());
    const WrapperPtr use = EventWrapper::Create(fixture.View(), AbilityIsUsedEvent{.TargetPosition = cell}, 0, 0, 1);
    ASSERT_TRUE(use);
    const SequencePtr sequence = grenade.Use(use);
    ASSERT_TRUE(sequence);

    // Frames at these many thirtieths of a second into the use.
    const int shots[] = {8, 15, 20, 30, 42, 46, 56, 70};
    int taken = 0;
    bool armed = false, blasted = false;
    for (int frame = 1; frame <= 90 && taken < std::ssize(shots); ++frame) {
        fixture.engine.Step(1, 1 / 30.f);
        if (!sequence->IsComplete) sequence->Next();
        armed = armed || grenade._activeGrenade;
        if (armed && !blasted && !grenade._activeGrenade) {
            // What the blast shows on the target, as its presentation does with the rules' damage.
            blasted = true;
            target.Hit(thrower.orthoPosition(), DamageType::Explode, AttackType::ThrowUp, -40);
        }
        if (frame == shots[taken]) Shoot(fmt::format("grenade-{:02}", ++taken));
    }
    EXPECT_EQ(taken, std::ssize(shots));
    EXPECT_TRUE(blasted);
    CloseDrawing();
}

}  // namespace
}  // namespace scorvex::test

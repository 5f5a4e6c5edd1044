// Uses of the thrown and hand-held things drawn frame by frame on a shipped map, left in the build folder under
// screenshots/battle/: a grenade from the wind-up to the smoke, with its target thrown up by the blast; a molotov and
// the fire it leaves; a flamethrower's sweep; an air strike called in by radio.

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

struct Drawn {
    const char* name;
    const char* presentation;
    /// The frames to draw, in thirtieths of a second into the use.
    std::vector<int> shots;
};

const Drawn Uses[] = {
    {"grenade", "Battle/Abilities/Grenade", {8, 15, 20, 30, 42, 46, 56, 70}},
    {"molotov", "Battle/Abilities/Molotov", {14, 22, 30, 40, 70}},
    {"flamethrower", "Battle/Abilities/FlameThrower", {12, 24, 36, 48}},
    {"bombardment", "Battle/Abilities/Bombardment", {20, 40, 52, 66, 80}},
};

class UsePictures : public ShippedFighters, public ::testing::WithParamInterface<Drawn> {};

TEST_P(UsePictures, AreDrawnFrameByFrame) {
    const Drawn& drawn = GetParam();
    ASSERT_TRUE(OpenDrawing());
    Character& user = PlaceOnRow(1, 0);
    Character& target = PlaceOnRow(4, 180);
    Step(1, 1 / 30.f);

    const engine::Handle<engine::Node> prefab = engine::Assets::Current().LoadTemplate(drawn.presentation);
    ASSERT_TRUE(prefab);
    auto& manager = user.GetNode().GetOrAddComponent<AbilityManager>();
    BaseAbilityBehaviour& presentation = manager.Copy(*prefab->GetComponent<BaseAbilityBehaviour>());
    presentation.Initialize(std::make_shared<Ability>(), AbilityType::Ground);
    // The warming blasts at the camera have gone.
    Step(1, 1 / 30.f);

    const Point cell = Vector3Extend::ToPoint(target.orthoPosition());
    const WrapperPtr use = EventWrapper::Create(fixture.View(), AbilityIsUsedEvent{.TargetPosition = cell}, 0, 0, 1);
    ASSERT_TRUE(use);
    const SequencePtr sequence = presentation.Use(use);
    ASSERT_TRUE(sequence);

    auto* grenade = dynamic_cast<GrenadeAbilityBehaviour*>(&presentation);
    std::size_t taken = 0;
    bool armed = false, blasted = false;
    for (int frame = 1; frame <= drawn.shots.back(); ++frame) {
        fixture.engine.Step(1, 1 / 30.f);
        if (!sequence->IsComplete) sequence->Next();
        armed = armed || (grenade && grenade->_activeGrenade);
        if (armed && !blasted && !grenade->_activeGrenade) {
            // What the blast shows on the target, as the presentation does with the rules' damage.
            blasted = true;
            target.Hit(user.orthoPosition(), DamageType::Explode, AttackType::ThrowUp, -40);
        }
        if (frame == drawn.shots[taken]) Shoot(fmt::format("{}-{:02}", drawn.name, ++taken));
    }
    EXPECT_EQ(taken, drawn.shots.size());
    EXPECT_EQ(blasted, grenade != nullptr);
    CloseDrawing();
}

INSTANTIATE_TEST_SUITE_P(Shipped, UsePictures, ::testing::ValuesIn(Uses),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace scorvex::test

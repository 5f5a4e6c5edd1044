// The one-off abilities' own looks, drawn on a shipped map.

#include <gtest/gtest.h>

#include "client/battle/entities/character_animation.h"
#include "client/battle/presentations/signature/hammer_ability_behaviour.h"
#include "engine/assets/assets.h"
#include "engine/scene/node.h"
#include "tests/client/battle/shipped_fighters.h"

namespace scorvex::test {
namespace {

using SignatureLooks = ShippedFighters;

/// The hammer's blow at its moment of impact, with the hammer from the ability's template in the hand.
TEST_F(SignatureLooks, TheHammerIsDrawnAtItsBlow) {
    ASSERT_TRUE(OpenDrawing());
    Character& striker = PlaceOnRow(1, 90);
    PlaceOnRow(2, 270);
    fixture.engine.Step(20, 1 / 30.f);

    const engine::Handle<engine::Node> hammer = engine::Assets::Current().LoadTemplate("Battle/Abilities/Hammer");
    ASSERT_TRUE(hammer);
    const auto* look = hammer->GetComponent<HammerAbilityBehaviour>();
    ASSERT_NE(look, nullptr);
    ASSERT_NE(look->weapon.Get(), nullptr);
    engine::Node* hand = striker.holders()->RightHand.Get();
    ASSERT_NE(hand, nullptr);
    if (IWeapon* weapon = striker.Weapon()) weapon->SetVisible(false);
    engine::Instantiate(*look->weapon.Get(), hand);
    striker.SetAbilityController(look->_controller);
    striker.SetTrigger("Shot");
    fixture.engine.Step(23, 1 / 30.f);
    Shoot("signature-hammer");
    CloseDrawing();
}

}  // namespace
}  // namespace scorvex::test

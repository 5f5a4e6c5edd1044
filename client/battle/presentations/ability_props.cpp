/*
 * Helpers for abilities that put a prop in a fighter's hand or throw one: they find the target's
 * position, attach a copy of the prop and start the throwing animation.
 */
#include "client/battle/presentations/ability_props.h"

#include <algorithm>

#include "base/numerics.h"
#include "client/battle/entities/character_animation.h"
#include "client/battle/entities/contracts.h"
#include "client/battle/grid/tile_math.h"
#include "client/battle/scene/map_3d.h"
#include "client/battle/view/tactical_view.h"
#include "engine/scene/node.h"

namespace scorvex {

engine::Vec3 UnitOf(const TacticalViewInstance* world, engine::Vec3 ortho) {
    const Map3D* map = world ? world->mapGrid.Get() : nullptr;
    // Without a map the default spacing applies, unmirrored: ortho (2, 0, 3) gives (-1.96, 0,
    // -2.94).
    return map ? map->Tiles.OrthoToUnit(ortho) : TileMath().OrthoToUnit(ortho);
}

engine::Node& TakeInHand(ICharacter& fighter, const engine::Node& prop, bool leftHand) {
    const BodyHolders* holders = fighter.holders();
    engine::Node* hand = holders ? (leftHand ? holders->LeftHand.Get() : holders->RightHand.Get()) : nullptr;
    engine::Node& copy = engine::Instantiate(prop, hand ? hand : &fighter.GetNode());
    // Clears the prop's own offset and turn, so it sits exactly at the hand, or at the fighter's
    // node if there is no hand.
    copy.SetLocalPosition({});
    copy.SetLocalRotation({});
    return copy;
}

void StartThrow(ICharacter& thrower, const engine::AssetRef<engine::AnimationController>& controller,
                engine::Vec3 targetUnit) {
    // Measured in local units, not cells, and at least 1: a target at the thrower's feet gives
    // DropDistance 1, one 2.6 away gives 3.
    const float distance = std::max(1.0f, Distance(thrower.GetLocalPosition(), targetUnit));
    if (IWeapon* held = thrower.Weapon()) held->SetVisible(false);
    thrower.SetAbilityController(controller);
    thrower.SetInteger("DropDistance", RoundToInt(distance));
}

}  // namespace scorvex

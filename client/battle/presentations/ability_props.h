#pragma once

#include "engine/assets/asset.h"
#include "engine/math/vector.h"

namespace scorvex {

class ICharacter;
class TacticalViewInstance;

namespace engine {
class AnimationController;
class Node;
}  // namespace engine

// What the presentations of hand-held and thrown things share: where a cell lies in the scene, and how a prop is
// taken into a hand.

/// The unit position of an ortho cell in the view's scene, on its map's grid.
engine::Vec3 UnitOf(const TacticalViewInstance* world, engine::Vec3 ortho);

/// A copy of `prop` in the fighter's right hand (or left), at the hand's origin and turned as the hand is; a figure
/// without hands holds it at its own origin.
engine::Node& TakeInHand(ICharacter& fighter, const engine::Node& prop, bool leftHand = false);

/// Readies a throw at a unit position: the weapon hidden, the ability's animation on, and told how far the throw goes
/// in whole cells ("DropDistance", at least 1).
void StartThrow(ICharacter& thrower, const engine::AssetRef<engine::AnimationController>& controller,
                engine::Vec3 targetUnit);

}  // namespace scorvex

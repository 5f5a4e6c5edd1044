#pragma once

#include "engine/math/vector.h"

namespace scorvex {

class ICharacter;
class TacticalViewInstance;

namespace engine {
class Node;
}

// What the presentations of hand-held and thrown things share: where a cell lies in the scene, and how a prop is
// taken into a hand.

/// The unit position of an ortho cell in the view's scene, on its map's grid.
engine::Vec3 UnitOf(const TacticalViewInstance* world, engine::Vec3 ortho);

/// A copy of `prop` in the fighter's right hand (or left), at the hand's origin and turned as the hand is; a figure
/// without hands holds it at its own origin.
engine::Node& TakeInHand(ICharacter& fighter, const engine::Node& prop, bool leftHand = false);

}  // namespace scorvex

#include "client/battle/presentations/ability_props.h"

#include "client/battle/entities/character_animation.h"
#include "client/battle/entities/contracts.h"
#include "client/battle/grid/tile_math.h"
#include "client/battle/scene/map_3d.h"
#include "client/battle/view/tactical_view.h"
#include "engine/scene/node.h"

namespace scorvex {

engine::Vec3 UnitOf(const TacticalViewInstance* world, engine::Vec3 ortho) {
    const Map3D* map = world ? world->mapGrid.Get() : nullptr;
    return map ? map->Tiles.OrthoToUnit(ortho) : TileMath().OrthoToUnit(ortho);
}

engine::Node& TakeInHand(ICharacter& fighter, const engine::Node& prop, bool leftHand) {
    const BodyHolders* holders = fighter.holders();
    engine::Node* hand = holders ? (leftHand ? holders->LeftHand.Get() : holders->RightHand.Get()) : nullptr;
    engine::Node& copy = engine::Instantiate(prop, hand ? hand : &fighter.GetNode());
    copy.SetLocalPosition({});
    copy.SetLocalRotation({});
    return copy;
}

}  // namespace scorvex

#pragma once

#include "client/battle/entities/explosions.h"
#include "client/battle/presentations/base_ability_behaviour.h"

namespace scorvex {

/// An air strike called in by radio: the owner faces the target cell and talks into a radio in its left hand; at the
/// animation's signal three bombs fall half a second apart, on the target cell and on a cell one or two away along
/// each axis of the grid. The first blast shows every target's result, as an explosion.
class BombardmentAbilityBehaviour : public BaseAbilityBehaviour {
public:
    static const RecordType& Table();

    BombardmentAbilityBehaviour();

    // Animation events.
    void OnEquipRadio();
    void OnUnEquipRadio();
    void OnFireBombardment();
    void OnBombardmentComplete();

    /// Drops one bomb at a unit position of the view; its own animation sets it off.
    AirBomb* Explosion(engine::Vec3 centerUnitPos);
    /// The first bomb's blast.
    void OnExplotion(IExplosion* own);

    // Set by the template.
    engine::OptionalHandle<engine::Node> radio;
    engine::OptionalHandle<AirBomb> explosion;

    bool _waitFire = false;

protected:
    SequencePtr GetCustomAbilityBehaviour(const WrapperPtr& evt) override;

private:
    /// A step: a bomb on the target cell moved by `offset` cells (ortho); the first one is listened to.
    QAction DropBomb(engine::Vec3 offset, bool first);
};

}  // namespace scorvex

#pragma once

#include <cstdint>

#include "client/battle/presentations/base_ability_behaviour.h"

namespace scorvex {

/// What placing a mine, a trap or a charge shares: the use takes the object's spawn out of the queue, and the fighter
/// plays its setup animation, at whose moment of release the object comes into view. An enemy's object appears at
/// once, with no animation and no sound, so as to give nothing away.
class PlacingAbilityBehaviour : public BaseAbilityBehaviour {
public:
    static const RecordType& Table();

    PlacingAbilityBehaviour();

    /// Without a waiting spawn there is nothing to place: the use fails, and nothing is spawned.
    SequencePtr Use(const WrapperPtr& evt) override;

    // Animation events.
    void OnSetupStuff();
    void OnStuffAbilityAnimationComplete();

    /// The entity id of the object being placed.
    std::int32_t stuffId = 0;

protected:
    QAction PlayUseSound() override;

    bool _isReadyDrop = false;
};

}  // namespace scorvex

#pragma once

#include <memory>

#include "client/battle/presentations/base_ability_behaviour.h"

namespace scorvex {

/// A time bomb stuck on a foe's chest: the fighter plants it with the ability's animation, the foe flinches, and the
/// bomb hangs there until the damage that it does comes, perhaps turns later, when it blows up before the damage
/// shows. Each use keeps its own victim and bomb, so that a second bomb does not take over the first one's blast.
class TicTacBombAbilityBehaviour final : public BaseAbilityBehaviour {
public:
    static const RecordType& Table();

    TicTacBombAbilityBehaviour();

    /// The bomb hung on the victim.
    engine::Handle<engine::Node> stuff;
    /// The blast; none shows the damage without one.
    engine::OptionalHandle<engine::Node> explosion;

    // Animation events.
    void OnPutBomb();

protected:
    SequencePtr GetCustomAbilityBehaviour(const WrapperPtr& evt) override;

private:
    /// What one use left behind for its blast.
    struct Planted {
        engine::Handle<IDynamicObject> victim;
        std::int32_t victimId = 0;
        AbilityIsUsedEvent use;
        engine::Handle<engine::Node> bomb;
    };
    /// The hook's factory: the blast, then the damage's own presentation.
    SequencePtr Explode(const WrapperPtr& e, const std::shared_ptr<Planted>& planted);

    std::shared_ptr<Planted> planting_;
};

}  // namespace scorvex

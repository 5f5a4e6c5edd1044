#pragma once

#include "client/battle/presentations/signature/signature_behaviour.h"

namespace scorvex {

/// A hammer put into the right hand, and one blow on the main target. Its animation calls the handlers in the order
/// equip, hit, unequip, complete.
class HammerAbilityBehaviour : public SignatureAbilityBehaviour {
public:
    static const RecordType& Table();

    HammerAbilityBehaviour();

    // Animation events.
    void OnEquipHummer();
    void OnHummerHit();
    void OnUnEquipHummer();
    void OnHummerComplete();

    /// The hammer, set by the template.
    engine::OptionalHandle<engine::Node> weapon;

protected:
    SequencePtr GetCustomAbilityBehaviour(const WrapperPtr& evt) override;
};

}  // namespace scorvex

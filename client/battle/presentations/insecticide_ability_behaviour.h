#pragma once

#include "client/battle/presentations/base_ability_behaviour.h"

namespace scorvex {

/// The sprayer in the hand: its spray shows at `Fire`.
class InsecticideThrower : public engine::Component {
public:
    static const RecordType& Table();

    engine::Handle<engine::Node> particles;

    void Fire();
};

/// A fighter sprays insecticide about itself: a cloud of gas rises where it stands, and two seconds after the spray
/// every target shows what the gas did.
class InsecticideAbilityBehaviour : public BaseAbilityBehaviour {
public:
    static const RecordType& Table();

    InsecticideAbilityBehaviour();

    void Initialize(const Shared<Ability>& ability, AbilityType type) override;

    // Animation events.
    void OnEquipInsecticide();
    void OnInsecticide();
    void OnUnEquipInsecticide();
    void OnInsecticideComplete();

    // Set by the template.
    engine::Handle<InsecticideThrower> weapon;
    /// The cloud, from its own pool; it goes back by itself when its particles are done.
    engine::Handle<engine::Node> particlesEffect;

    bool _waitGass = false;

    /// Seconds from the spray until the targets show.
    static constexpr float GasTime = 2;

protected:
    SequencePtr GetCustomAbilityBehaviour(const WrapperPtr& evt) override;
};

}  // namespace scorvex

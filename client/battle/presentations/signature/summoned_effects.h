#pragma once

#include "client/battle/presentations/signature/signature_behaviour.h"

namespace scorvex {

/// A cloud of gas rises where the owner stands; the hits show when the animation lets the gas out, and the cloud
/// stays 7 s after the animation's end.
class AugieTheAuntAbilityBehaviour : public SignatureAbilityBehaviour {
public:
    static const RecordType& Table();

    AugieTheAuntAbilityBehaviour();

    // Animation events.
    void OnAugieTheAuntAbilityGass();
    void OnAugieTheAuntAbilityComplete();

    /// The gas cloud, set by the template.
    engine::OptionalHandle<engine::Node> particlesEffect;

    static constexpr float CloudStays = 7;

protected:
    SequencePtr GetCustomAbilityBehaviour(const WrapperPtr& evt) override;

private:
    Flag _waitGass;
};

/// A barrel set down where the owner stands; when the animation ends the barrel goes and the hits show.
class BeerBarrelAbilityBehaviour : public SignatureAbilityBehaviour {
public:
    static const RecordType& Table();

    BeerBarrelAbilityBehaviour();

    // Animation events.
    void OnBeerBarrelAbilityComplete();

    /// The barrel, set by the template.
    engine::OptionalHandle<engine::Node> barrel;

protected:
    SequencePtr GetCustomAbilityBehaviour(const WrapperPtr& evt) override;
};

/// A controller in the owner's hand and a drone just in front of it, both for 7.8 s; then the hits show as burns.
class GeekActiveAbilityBehaviour : public SignatureAbilityBehaviour {
public:
    static const RecordType& Table();

    GeekActiveAbilityBehaviour();

    // Animation events.
    void OnEquipController();

    /// Set by the template.
    engine::OptionalHandle<engine::Node> control_asset;
    engine::OptionalHandle<engine::Node> Dron_asset;

protected:
    SequencePtr GetCustomAbilityBehaviour(const WrapperPtr& evt) override;

private:
    float lifeTime = 7.8f;
};

/// A dragon dances on the main target for 4 s; then the hits show.
class RozoruzOzeAbilityBehaviour : public SignatureAbilityBehaviour {
public:
    static const RecordType& Table();

    /// The dragon, set by the template.
    engine::OptionalHandle<engine::Node> dragon;

    static constexpr float DragonDances = 4;

protected:
    SequencePtr GetCustomAbilityBehaviour(const WrapperPtr& evt) override;
};

}  // namespace scorvex

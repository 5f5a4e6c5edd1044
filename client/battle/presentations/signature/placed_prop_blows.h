#pragma once

#include "client/battle/presentations/signature/signature_behaviour.h"

namespace scorvex {

/// A prop set down at the fighter for a blow at the main target: the fighter is lit and named first, the damage waits
/// for the prop's impact, with a shake of the camera, and the target is lit and named last.
class BreakKneesAbilityBehaviour : public SignatureAbilityBehaviour {
public:
    static const RecordType& Table();

    BreakKneesAbilityBehaviour();

    // Animation events.
    void OnBallHit();
    void OnBallComplete();

    /// The prop, set by the template.
    engine::OptionalHandle<engine::Node> stuff;

protected:
    SequencePtr GetCustomAbilityBehaviour(const WrapperPtr& evt) override;

private:
    Flag waitDown;
};

/// A hammer set down at the fighter, which needs no target: the camera shakes as it comes down, and the damage shows
/// after the impact.
class SkullcrusherAbilityBehaviour : public SignatureAbilityBehaviour {
public:
    static const RecordType& Table();

    SkullcrusherAbilityBehaviour();

    // Animation events.
    void OnSkullcrusherDown();
    void OnSkullcrusherComplete();

    /// The hammer, set by the template.
    engine::OptionalHandle<engine::Node> hammer;

protected:
    SequencePtr GetCustomAbilityBehaviour(const WrapperPtr& evt) override;

private:
    Flag waitDown;
};

}  // namespace scorvex

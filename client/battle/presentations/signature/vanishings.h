#pragma once

#include <memory>
#include <vector>

#include "client/battle/presentations/signature/signature_behaviour.h"
#include "engine/world/renderer.h"

namespace scorvex {

/// A prank: the target is carried off by balloons and vanishes; when the battle shows it no longer hidden, it falls
/// back onto the map, the prank's blow shows as it lands, and it stands up again. The owner's animation calls
/// complete; the target's fall is the state `FallState` of its controller, started by "fall".
class PranksterAbilityBehaviour : public SignatureAbilityBehaviour {
public:
    static const RecordType& Table();

    PranksterAbilityBehaviour();

    // Animation events.
    void OnPrankComplete();

    /// The balloons, set by the template.
    engine::OptionalHandle<engine::Node> balloons;

    static constexpr const char* FallState = "PrankFall";
    /// How far into the fall the target lands.
    static constexpr float Impact = 0.2f;

    /// One prank, from its use to its fall: the victim, its balloons and the blow held back for the landing.
    struct Prank {
        engine::Handle<ICharacter> victim;
        std::int32_t victimId = 0;
        engine::Handle<engine::Node> balloons;
        WrapperPtr hitevent;
        bool waiteHit = true;
    };
    /// The fall of the prank's victim, played in place of the status change that ends its hiding, and then that change.
    SequencePtr Fall(const WrapperPtr& e, const std::shared_ptr<Prank>& prank);

protected:
    SequencePtr GetCustomAbilityBehaviour(const WrapperPtr& evt) override;

private:
    std::shared_ptr<Prank> prank_;
};

/// A glitch: the target draws in the glitch's look until the battle shows it no longer disarmed.
class GlitchAbilityBehaviour : public SignatureAbilityBehaviour {
public:
    static const RecordType& Table();

    /// The glitch's look, set by the template.
    engine::AssetRef<engine::WorldMaterial> glichShader;

    /// The victim of one glitch and how each part of it drew before.
    struct Glitch {
        struct Part {
            engine::Handle<engine::Renderer> renderer;
            std::int32_t renderQueue = 0;
            engine::Color tint;
            float opacity = 1;
            engine::Color emission;
            float outlineWidth = 0;
            engine::Color outlineColor;
        };
        std::vector<Part> mainShader;
    };
    /// Gives the victim its own look back, then plays `e`.
    SequencePtr Finish(const WrapperPtr& e, const std::shared_ptr<Glitch>& glitch);

    /// The part of the victim's colour that stays while it glitches.
    static constexpr float GlitchOpacity = 0.2f;

protected:
    SequencePtr GetCustomAbilityBehaviour(const WrapperPtr& evt) override;
};

}  // namespace scorvex

#pragma once

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "base/enums.h"
#include "engine/scene/component.h"
#include "engine/ui/canvas.h"
#include "engine/world/particles.h"
#include "engine/world/shapes.h"

// What keeps the flat interface, the 3D characters, the effects and the glow tubes of a city screen in the right order
// and shape, and canvases inside canvases with them.
namespace scorvex {

/// A canvas inside another that draws at its own order above the outer one, and shows while the outer one does.
class UiCanvasLookForParentCanvas final : public engine::Component {
public:
    static const RecordType& Table();

    engine::Canvas& OwnCanvas() const { return *canvas_; }

protected:
    void OnCreated() override;

private:
    /// Follows the outer canvas's visibility, its order at that moment and its rectangle.
    void Apply();
    void BeforeDrawing();

    engine::OptionalHandle<engine::Canvas> parentCanvas_;
    engine::Handle<engine::Canvas> canvas_;
    bool dontChangeAnchors_ = false;
    bool dontUpdate_ = false;
    bool currentRenderState_ = true;
    /// The layout's order, kept as the offset above the outer canvas.
    std::int32_t sortingLayer_ = 0;
};

/// Draws the renderers of a character that a canvas shows above that canvas, each keeping its own order among them.
class UiCharacterSortingOrderComponent final : public engine::Component {
public:
    static const RecordType& Table();

    /// Puts every renderer found at creation at its own order above the canvas's order now.
    void UpdateOrder();

protected:
    void OnCreated() override;
    void OnEnabled() override { UpdateOrder(); }

private:
    using Recorded = std::vector<std::pair<engine::Handle<engine::Renderer>, std::int32_t>>;

    engine::Handle<engine::Canvas> parentCanvas_;
    Recorded animatedMeshRenderers_;
    Recorded animatedSpriteRenderers_;
    Recorded animatedParticlesRenderers_;
};

/// A glow tube in one of three colours, drawn above its canvas. The tubes of a colour stand in a row from left to right
/// on the screen, and one of them at a time is the current one, the next every three seconds.
class UiGlowTubeController final : public engine::Component {
public:
    enum class GlowType : std::int32_t { Blue, Green, Purple };
    static constexpr float UpdateTimer = 3.0f;

    static const RecordType& Table();
    static const engine::Color BlueColor;
    static const engine::Color GreenColor;
    static const engine::Color PurpleColor;
    /// The tint of each colour.
    static engine::Color ColorOf(GlowType type);

    /// What all tubes share, for as long as the program runs.
    struct Shared {
        std::array<std::vector<engine::Handle<UiGlowTubeController>>, 3> AllControllers;
        /// -1 for none.
        std::array<std::int32_t, 3> CurrentActiveElement{-1, -1, -1};
        std::array<float, 3> CurrentTimerTime{0, 0, 0};
        bool AlreadyUpdatedOnFrame = false;
    };
    static Shared& Tubes();

    void ChangeType(GlowType type);
    void UpdateSortingOrder(std::int32_t parentOrder);
    GlowType Type() const { return glowType_; }
    /// Whether it is its colour's current tube. Being current changes nothing on screen.
    bool IsCurrent() const { return isCurrent_; }

protected:
    void OnCreated() override;
    void OnEnabled() override;
    void OnFirstFrame() override;
    void OnUpdate() override;
    void OnLateUpdate() override { Tubes().AlreadyUpdatedOnFrame = false; }
    void OnDisabled() override { Leave(); }
    void OnDestroyed() override { Leave(); }

private:
    static void Recalculate(GlowType type);
    static void Advance(GlowType type);
    static void AdvanceAll();
    float ScreenX() const;
    bool IsOnDisabledCanvas() const;
    void Colour();
    void Register();
    void Leave();

    engine::OptionalHandle<engine::Canvas> parentCanvas_;
    GlowType glowType_ = GlowType::Blue;
    std::vector<engine::Handle<engine::Renderer>> animatedMeshRenderers_;
    std::vector<engine::Handle<engine::Renderer>> animatedSpriteRenderers_;
    std::vector<std::int32_t> baseSortingAnimatedMeshRenderers_;
    std::vector<std::int32_t> baseSortingAnimatedSpriteRenderers_;
    bool created_ = false;
    bool isCurrent_ = false;
};
SCORVEX_ENUM(UiGlowTubeController::GlowType, Blue, Green, Purple)

/// A mask that always writes 1 into the stencil, and either takes its shape away again after what it masks, or leaves
/// it there for everything that is drawn after it.
class MultiMask final : public engine::Mask {
public:
    static const RecordType& Table();

    bool Clears() const { return clear_; }

protected:
    void OnCreated() override {
        engine::Mask::OnCreated();
        ApplyMode();
    }
    void OnEnabled() override {
        engine::Mask::OnEnabled();
        ApplyMode();
    }

private:
    void ApplyMode() { Mode = clear_ ? engine::MaskMode::Children : engine::MaskMode::Lasting; }

    bool clear_ = false;
};

}  // namespace scorvex

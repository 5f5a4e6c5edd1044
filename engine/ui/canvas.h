#pragma once

#include <memory>
#include <vector>

#include "engine/ui/element.h"

namespace scorvex::engine {

class Texture;

enum class CanvasScaling {
    Contain,  ///< The whole design is visible, and the canvas is wider or taller than it.
    MatchWidth,
    MatchHeight,
    None,  ///< A unit is a pixel.
};
SCORVEX_ENUM(CanvasScaling, Contain, MatchWidth, MatchHeight, None)

/// Shows the elements of its node and all below it, parents first. A disabled canvas is neither laid out, drawn nor
/// hit, though its components go on running.
///
/// The outermost canvas fills the screen and scales its node, so that world positions below it are screen pixels.
class Canvas final : public Element {
public:
    static const RecordType& Table();

    /// Higher orders are drawn later and hit first; equal ones go by their place in the scene.
    int SortingOrder = 0;
    /// Lets a nested canvas use its own order, and escape the clips and masks around it.
    bool OverrideSorting = false;
    /// Whether pointers hit the elements whose nearest canvas this is.
    bool TakesInput = true;
    CanvasScaling Scaling = CanvasScaling::Contain;
    Vec2 DesignSize{1920, 1080};
    /// A render texture that an outermost canvas fills in place of the screen.
    std::shared_ptr<Texture> Target;

    /// The outermost canvas around this one, or this one.
    const Canvas& Outermost() const;
    /// Pixels per design unit.
    float ScaleFactor() const;
    /// The size of the outermost canvas, in design units.
    Vec2 FullSize() const;

    /// The nodes of this canvas that a pointer at `screenPoint` would hit were nothing else there, topmost first.
    std::vector<Node*> HitsAt(Vec2 screenPoint) const;

protected:
    void OnCreated() override;

private:
    Vec2 PixelSize() const;
};

/// Fades its node and all below it, and can keep pointers from them. What is fully faded is neither drawn nor hit.
class OpacityGroup final : public Element {
public:
    static const RecordType& Table();

    float Alpha = 1;
    /// Off makes every control below behave and look as if it were not interactable.
    bool Interactable = true;
    /// Off lets pointers through to what lies behind.
    bool BlocksPointer = true;

    Color Tint() const override { return Color::White().WithAlpha(Clamp01(Alpha)); }
};

/// Cuts the children of its node to its box, or to the inside of a plate on the same node. It costs no draw call.
class Clip final : public Element {
public:
    static const RecordType& Table();

    Insets Padding;
};

enum class MaskMode {
    Children,  ///< The children show only where the graphic is.
    Lasting,   ///< The same, and the shape stays in the stencil for masks that follow.
    Hole,      ///< Takes the shape out of the mask around it, for everything that follows within that mask.
};
SCORVEX_ENUM(MaskMode, Children, Lasting, Hole)

/// Masks by the shape of the graphic on its node. It costs a few draw calls, so prefer `Clip` where that serves.
class Mask : public Element {
public:
    static const RecordType& Table();

    MaskMode Mode = MaskMode::Children;
    bool ShowGraphic = false;
};

}  // namespace scorvex::engine

/*
 * Measures a canvas by climbing to the outermost one and comparing its pixels with its design
 * size, so a nested canvas reports the same scale and full size.
 */
#include "engine/ui/canvas.h"

#include "engine/render/texture.h"
#include "engine/ui/canvas_tree.h"
#include "engine/ui/screen.h"
#include "engine/ui/ui_system.h"

namespace scorvex::engine {

void Canvas::OnCreated() {
    UiSystem::Current();
    GetBox();
}

const Canvas& Canvas::Outermost() const {
    const Node* parent = GetNode().Parent();
    const Canvas* outer = parent ? parent->GetComponentInParent<Canvas>() : nullptr;
    return outer ? outer->Outermost() : *this;
}

Vec2 Canvas::PixelSize() const {
    return Target ? Vec2{static_cast<float>(Target->Width), static_cast<float>(Target->Height)}
                  : Screen::Current().Size();
}

float Canvas::ScaleFactor() const {
    const Canvas& outermost = Outermost();
    const Vec2 pixels = outermost.PixelSize();
    // At least 1 on both sides keeps the factor above zero and finite, since FullSize divides by
    // it.
    const float byWidth = std::max(pixels.X, 1.0f) / std::max(outermost.DesignSize.X, 1.0f);
    const float byHeight = std::max(pixels.Y, 1.0f) / std::max(outermost.DesignSize.Y, 1.0f);
    switch (outermost.Scaling) {
        case CanvasScaling::Contain: return std::min(byWidth, byHeight);
        case CanvasScaling::MatchWidth: return byWidth;
        case CanvasScaling::MatchHeight: return byHeight;
        case CanvasScaling::None: break;
    }
    return 1;
}

// With 2560x1080 pixels and a 1920x1080 design, Contain scales by 1 and gives 2560x1080;
// MatchWidth scales by 1.333 and gives 1920x810.
Vec2 Canvas::FullSize() const { return Outermost().PixelSize() / ScaleFactor(); }

// The tree searches screen layers only, so nothing is found under an outermost canvas with a
// Target.
std::vector<Node*> Canvas::HitsAt(Vec2 screenPoint) const {
    return UiSystem::Current().Tree().HitsAt(screenPoint, this);
}

}  // namespace scorvex::engine

#pragma once

#include <cstdint>
#include <cstring>
#include <type_traits>

#include "engine/math/color.h"
#include "engine/render/draw_list.h"
#include "engine/world/renderer.h"

namespace scorvex::engine {

/// What frozen turns a colour towards.
constexpr Color Ice{0.62f, 0.86f, 1.0f, 1};
/// How much of the ice shines on its own at full power.
constexpr float IceGlow = 0.35f;

/// Whether two values of a type without padding hold the same bytes: one compare of the lot, where comparing their
/// numbers one by one takes a branch for each. Stricter than `==` only for zeros of either sign and for what is no
/// number, which paint alike, so what it finds the same paints the same.
template <class Value>
bool SameBytes(const Value& a, const Value& b) {
    static_assert(std::is_trivially_copyable_v<Value>);
    return std::memcmp(&a, &b, sizeof(Value)) == 0;
}

/// The look of a renderer or a material, with the lights near it.
struct PaintLook {
    std::int32_t Queue = 2000;
    Color Tint = Color::White();
    float Opacity = 1;
    Color Emission = Color::Clear();
    float OutlineWidth = 0;
    Color OutlineColor = Color::White();
    float Frozen = 0;
    Color Lit = Color::White();
    Stencil Masking;
    bool BackLit = false;

    static PaintLook Of(const Renderer& renderer, Color lit, bool backLit) {
        return {renderer.RenderQueue,  renderer.Tint,
                renderer.Opacity,      renderer.Emission,
                renderer.OutlineWidth, renderer.OutlineColor,
                renderer.FrozenPower,  lit,
                MaskingOf(renderer),   backLit};
    }
    /// The stencil that the renderer's polygons write or test.
    static Stencil MaskingOf(const Renderer& renderer) {
        if (renderer.MaskLayer <= 0) return {};
        const auto layer = static_cast<std::uint8_t>(std::min(renderer.MaskLayer, 255));
        return {layer, renderer.WritesMask ? StencilWrite::Set : StencilWrite::None};
    }
    /// Whether it is the look of `renderer` with `lit` and `backLit`, as `Of` would give it: found without making it,
    /// for the renderers whose look stays the same, as most do.
    bool IsOf(const Renderer& renderer, Color lit, bool backLit) const {
        return Queue == renderer.RenderQueue && SameBytes(Tint, renderer.Tint) &&
               SameBytes(Opacity, renderer.Opacity) && SameBytes(Emission, renderer.Emission) &&
               SameBytes(OutlineWidth, renderer.OutlineWidth) && SameBytes(OutlineColor, renderer.OutlineColor) &&
               SameBytes(Frozen, renderer.FrozenPower) && SameBytes(Lit, lit) && Masking == MaskingOf(renderer) &&
               BackLit == backLit;
    }
    static PaintLook Of(const WorldMaterial& material, Color lit) {
        return {material.RenderQueue,  material.Tint,         material.Opacity,     material.Emission,
                material.OutlineWidth, material.OutlineColor, material.FrozenPower, lit};
    }

    Color Apply(Color color) const {
        Color shown = color * Tint;
        shown.A *= Opacity;
        if (Frozen > 0) {
            const Color iced = shown * Ice;
            shown = {Lerp(shown.R, iced.R, Frozen), Lerp(shown.G, iced.G, Frozen), Lerp(shown.B, iced.B, Frozen),
                     shown.A};
        }
        return {shown.R * Lit.R, shown.G * Lit.G, shown.B * Lit.B, shown.A};
    }
    /// What shines on top of the colour: the emission and the glow of the ice, added.
    Color Glow() const {
        const float frozen = Clamp01(Frozen) * IceGlow;
        return {Emission.R * Emission.A + Ice.R * frozen, Emission.G * Emission.A + Ice.G * frozen,
                Emission.B * Emission.A + Ice.B * frozen, 0};
    }
    bool Glows() const { return (Emission.A > 0 && (Emission.R + Emission.G + Emission.B) > 0) || Frozen > 0; }
};

}  // namespace scorvex::engine

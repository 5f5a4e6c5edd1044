#pragma once

#include <numbers>
#include <span>
#include <vector>

#include "engine/render/draw_list.h"
#include "engine/ui/graphic.h"

namespace scorvex {

/// The burst of rays behind a new league's badge: its picture, drawn as a fan about its middle that reaches in each
/// direction only as far as the picture's texels may show. It shows just what the whole picture would, but while it
/// turns the software renderer shades its rays and not the clear square around them, in a few triangles.
class UiBurstRays final : public engine::Image {
public:
    static const RecordType& Table();

    /// The directions in which the reach of the picture is measured, anticlockwise from the right.
    static constexpr int Sectors = 720;
    static constexpr float SectorAngle = 2 * std::numbers::pi_v<float> / Sectors;
    /// A run of sectors that the fan draws as one triangle from the middle, reaching `Reach` texels far in each.
    struct Span {
        int First = 0;
        int Count = 0;
        float Reach = 0;
    };
    /// The spans that cost least to draw, each no wider than `MostSectorsASpan`, for a picture shown `pixelsATexel`
    /// pixels to a texel: the software renderer spends about as much on each triangle, wherever it lies, as on
    /// `PixelsWorthATriangle` pixels of it, so a few wide triangles that reach a little past the rays cost less than
    /// many thin ones that follow their edges.
    static std::vector<Span> SpansOf(std::span<const float> reach, float pixelsATexel);
    static constexpr float PixelsWorthATriangle = 512;
    static constexpr int MostSectorsASpan = Sectors / 12;

    void Draw(engine::Painter& painter, const engine::Rect& area) override;

    /// How far from its middle, in texels, the texels of `picture` may show in each sector of the fan, which go
    /// anticlockwise from the right; a sample blends in texels up to `reach` texels away on each axis. Zero where no
    /// texel shows.
    static std::vector<float> ReachOf(const engine::Picture& picture, float reach);

private:
    const engine::Picture* measured_ = nullptr;
    float measuredWith_ = 0;
    std::vector<float> reach_;
    /// The spans of `reach_` for the picture shown at `spannedAt_` pixels a texel.
    float spannedAt_ = 0;
    std::vector<Span> spans_;
    engine::DrawList drawn_;
};

}  // namespace scorvex

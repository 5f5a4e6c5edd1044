#pragma once

#include <vector>

#include "engine/render/draw_list.h"
#include "engine/ui/graphic.h"

namespace scorvex {

/// The burst of rays behind a new league's badge: its picture, drawn as a fan about its middle that reaches in each
/// direction only as far as the picture's texels may show. It shows just what the whole picture would, but while it
/// turns the software renderer shades its rays and not the clear square around them.
class UiBurstRays final : public engine::Image {
public:
    static const RecordType& Table();

    /// The directions of the fan, each a triangle from the middle.
    static constexpr int Sectors = 180;

    void Draw(engine::Painter& painter, const engine::Rect& area) override;

    /// How far from its middle, in texels, the texels of `picture` may show in each sector of the fan, which go
    /// anticlockwise from the right; a sample blends in texels up to `reach` texels away on each axis. Zero where no
    /// texel shows.
    static std::vector<float> ReachOf(const engine::Picture& picture, float reach);

private:
    const engine::Picture* measured_ = nullptr;
    float measuredWith_ = 0;
    std::vector<float> reach_;
    engine::DrawList drawn_;
};

}  // namespace scorvex

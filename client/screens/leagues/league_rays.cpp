#include "client/screens/leagues/league_rays.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numbers>

#include "engine/scene/fields.h"
#include "engine/ui/painter.h"

namespace scorvex {

using namespace engine;

SCORVEX_COMPONENT(UiBurstRays, engine::Image)

std::vector<float> UiBurstRays::ReachOf(const engine::Picture& picture, float reach) {
    std::vector<float> far(Sectors, 0.0f);
    const float step = SectorAngle;
    const float middleX = static_cast<float>(picture.Width) / 2;
    const float middleY = static_cast<float>(picture.Height) / 2;
    // The samples that blend a texel in lie in a square about its centre, within this of it.
    const float spread = reach * std::numbers::sqrt2_v<float>;
    for (int y = 0; y < picture.Height; ++y) {
        for (int x = 0; x < picture.Width; ++x) {
            const std::size_t at = (static_cast<std::size_t>(y) * picture.Width + x) * 4;
            if (at + 3 >= picture.Pixels.size()) continue;
            const auto* texel = &picture.Pixels[at];
            if ((texel[0] | texel[1] | texel[2] | texel[3]) == 0) continue;
            const float dx = static_cast<float>(x) + 0.5f - middleX;
            const float dy = middleY - (static_cast<float>(y) + 0.5f);
            const float distance = std::hypot(dx, dy);
            const float reached = distance + spread;
            if (distance <= spread) {
                for (float& each : far) each = std::max(each, reached);
                continue;
            }
            const float angle = std::atan2(dy, dx);
            const float wide = std::asin(spread / distance);
            const int first = static_cast<int>(std::floor((angle - wide) / step));
            const int last = static_cast<int>(std::floor((angle + wide) / step));
            for (int sector = first; sector <= last; ++sector) {
                float& each = far[static_cast<std::size_t>(((sector % Sectors) + Sectors) % Sectors)];
                each = std::max(each, reached);
            }
        }
    }
    return far;
}

std::vector<UiBurstRays::Span> UiBurstRays::SpansOf(std::span<const float> reach, float pixelsATexel) {
    const auto count = static_cast<int>(reach.size());
    if (count == 0) return {};
    // From the sector that reaches least, so that no span need run round past the first.
    const int start = static_cast<int>(std::ranges::min_element(reach) - reach.begin());
    const auto reachAt = [&](int i) { return reach[static_cast<std::size_t>((start + i) % count)]; };
    // What a span costs to draw, in pixels: the triangle's own, which reaches as far as its farthest sector and past it
    // towards its corners, and what each triangle costs over them.
    std::array<float, MostSectorsASpan + 1> halfTangent{};
    for (int sectors = 1; sectors <= MostSectorsASpan; ++sectors)
        halfTangent[static_cast<std::size_t>(sectors)] = std::tan(static_cast<float>(sectors) * SectorAngle / 2);
    const auto cost = [&](int sectors, float far) {
        if (!(far > 0)) return 0.0f;
        return far * far * halfTangent[static_cast<std::size_t>(sectors)] * pixelsATexel * pixelsATexel +
               PixelsWorthATriangle;
    };
    // The cheapest spans of the first `i` sectors, each ending with the span that starts at `from[i]`.
    std::vector<float> least(static_cast<std::size_t>(count) + 1, 0.0f);
    std::vector<int> from(static_cast<std::size_t>(count) + 1, 0);
    for (int i = 1; i <= count; ++i) {
        float far = 0;
        least[static_cast<std::size_t>(i)] = std::numeric_limits<float>::infinity();
        for (int first = i - 1; first >= std::max(0, i - MostSectorsASpan); --first) {
            far = std::max(far, reachAt(first));
            const float total = least[static_cast<std::size_t>(first)] + cost(i - first, far);
            if (total < least[static_cast<std::size_t>(i)]) {
                least[static_cast<std::size_t>(i)] = total;
                from[static_cast<std::size_t>(i)] = first;
            }
        }
    }
    std::vector<Span> spans;
    for (int end = count; end > 0;) {
        const int first = from[static_cast<std::size_t>(end)];
        float far = 0;
        for (int i = first; i < end; ++i) far = std::max(far, reachAt(i));
        if (far > 0) spans.push_back({(start + first) % count, end - first, far});
        end = first;
    }
    std::ranges::reverse(spans);
    return spans;
}

void UiBurstRays::Draw(Painter& painter, const Rect& area) {
    // The picture as the image draws it, which gives its corners, its texture and its colour.
    drawn_.Reset(painter.List.TargetSize());
    drawn_.Masking = painter.List.Masking;
    Painter own(drawn_, painter.Sprites);
    own.Transform = painter.Transform;
    own.Tint = painter.Tint;
    own.Grey = painter.Grey;
    own.Painted = painter.Painted;
    Image::Draw(own, area);
    const auto batches = drawn_.Batches();
    const auto vertices = drawn_.Vertices();
    const auto indices = drawn_.Indices();
    if (batches.empty()) return;
    if (drawn_.IsCovered()) painter.List.Cover();

    const bool asFan = Picture && !Texture && Fit == ImageFit::Contain && batches.size() == 1 && vertices.size() == 4 &&
                       batches.front().Held && Picture->Width > 0 && Picture->Height > 0;
    if (!asFan) {
        for (const Batch& batch : batches) {
            painter.List.Use(batch.Held, batch.Look.Blended, batch.Look.Filtered);
            for (std::uint32_t first = batch.FirstIndex; first < batch.FirstIndex + batch.IndexCount; first += 3) {
                const std::array<Vertex, 3> triangle{vertices[indices[first]], vertices[indices[first + 1]],
                                                     vertices[indices[first + 2]]};
                painter.List.Add(triangle);
            }
        }
        return;
    }

    // The corners from the lower left, anticlockwise as the picture is shown.
    const Vertex& origin = vertices[0];
    const Vec2 across = vertices[1].Position - origin.Position;
    const Vec2 up = vertices[3].Position - origin.Position;
    const Vec2 uvAcross = vertices[1].Uv - origin.Uv;
    const Vec2 uvUp = vertices[3].Uv - origin.Uv;
    const float width = static_cast<float>(Picture->Width);
    const float height = static_cast<float>(Picture->Height);
    // Shown smaller than it is, the picture is packed smaller, and each texel of that reaches further.
    // Turning, the lengths differ in their last bits from frame to frame: the spans worked out before serve as well.
    const float measuredShown = std::min(across.Length() / width, up.Length() / height);
    const float shown = std::abs(measuredShown - spannedAt_) <= spannedAt_ * 1e-3f ? spannedAt_ : measuredShown;
    const float reach = shown >= 1 ? 1.25f : 2.5f / std::max(shown, 1e-3f);
    if (measured_ != Picture.Get() || measuredWith_ != reach || spannedAt_ != shown) {
        if (measured_ != Picture.Get() || measuredWith_ != reach) reach_ = ReachOf(*Picture, reach);
        spans_ = SpansOf(reach_, shown);
        measured_ = Picture.Get();
        measuredWith_ = reach;
        spannedAt_ = shown;
    }

    // Nothing beyond the picture's own square.
    const std::array<Vec2, 4> corners{origin.Position, vertices[1].Position, vertices[2].Position,
                                      vertices[3].Position};
    const bool anticlockwise = Cross(across, up) > 0;
    std::vector<HalfPlane>& clip = painter.List.Clip;
    const std::size_t depth = clip.size();
    for (std::size_t i = 0; i < 4; ++i) {
        const Vec2 from = corners[anticlockwise ? i : (4 - i) % 4];
        const Vec2 to = corners[anticlockwise ? (i + 1) % 4 : (3 - i) % 4];
        clip.push_back({from, to - from});
    }
    const auto vertexAt = [&](float x, float y) {
        // From texels, the top row first, to the share of the picture across and up.
        const float s = x / width;
        const float t = 1 - y / height;
        return Vertex{.Position = origin.Position + across * s + up * t,
                      .Uv = origin.Uv + uvAcross * s + uvUp * t,
                      .Rgba = origin.Rgba,
                      .Grey = origin.Grey};
    };
    painter.List.Use(batches.front().Held, batches.front().Look.Blended, batches.front().Look.Filtered);
    const Vertex middle = vertexAt(width / 2, height / 2);
    for (const Span& span : spans_) {
        const float from = static_cast<float>(span.First) * SectorAngle;
        const float to = static_cast<float>(span.First + span.Count) * SectorAngle;
        const float far = span.Reach / std::cos((to - from) / 2);
        const std::array<Vertex, 3> triangle{
            middle,
            vertexAt(width / 2 + far * std::cos(from), height / 2 - far * std::sin(from)),
            vertexAt(width / 2 + far * std::cos(to), height / 2 - far * std::sin(to)),
        };
        painter.List.Add(triangle);
    }
    clip.resize(depth);
}

}  // namespace scorvex

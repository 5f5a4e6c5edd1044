#include "engine/render/drawer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <string>

#include <GLES3/gl3.h>
#include <fmt/format.h>

#include "base/failures.h"
#include "engine/render/atlas.h"
#include "engine/render/piece_cuts.h"

namespace scorvex::engine {
namespace {

/// A run of triangles that read their texture more cheaply than their batch is drawn by a call of its own only when it
/// covers this many pixels: a call costs more than reading the texture over a small area.
constexpr float LeastRunPixels = 64 * 64;
/// How many pixels a textured part may cover to be drawn with no rim in the rimmed state of the parts around it.
constexpr float MostUnrimmedPixels = 64 * 64;
/// Reads of a part drawn with no rim that bound nothing it reads.
constexpr float Unbounded = 1e6f;
/// How far, in pixels, a corner may lie from where it would show its texel on a pixel.
constexpr float Snap = 1.0f / 64;

/// Where a triangle shows the texels of a texture of `texels` one to a pixel, each centred on a pixel, so that
/// filtering would read each texel alone: the offset that takes a pixel's column to its texel's, and the sum that takes
/// it to its row's, where the rows go down the target as in a render texture, or the offset, where they go up.
struct Placement {
    Vec2 Offset;
    bool RowsDown = false;

    bool operator==(const Placement&) const = default;
};

/// The whole number nearest to `x` where `x` lies near one, as the library's rounding gives it; only whether that lies
/// within `Snap` of `x` tells. Every triangle drawn by areas asks it, and the library's call cost as much as the rest.
float NearWhole(float x) {
    // From 2^23 on every float is whole; below it, adding a half is exact enough for the cast to round.
    constexpr float Whole = 8388608;
    if (!(std::abs(x) < Whole)) return x;
    return static_cast<float>(static_cast<std::int32_t>(x + (x < 0 ? -0.5f : 0.5f)));
}

std::optional<Placement> PlacementOf(std::span<const Vertex> vertices, const std::uint32_t* corners, Vec2 texels) {
    for (const float up : {1.0f, -1.0f}) {
        const auto offset = [&](std::uint32_t corner) {
            const Vertex& vertex = vertices[corner];
            return Vec2{vertex.Position.X - vertex.Uv.X * texels.X, vertex.Position.Y + up * vertex.Uv.Y * texels.Y};
        };
        const Vec2 first = offset(corners[0]);
        const Vec2 rounded{NearWhole(first.X), NearWhole(first.Y)};
        if (Distance(first, rounded) <= Snap && Distance(offset(corners[1]), first) <= Snap &&
            Distance(offset(corners[2]), first) <= Snap) {
            return Placement{rounded, up > 0};
        }
    }
    return std::nullopt;
}

/// Whether a triangle shows the texels of a texture of `texels` one to a pixel, upright or upside down.
bool Coincides(std::span<const Vertex> vertices, const std::uint32_t* corners, Vec2 texels) {
    return PlacementOf(vertices, corners, texels).has_value();
}

/// Whether the convex polygon of the indices `fan`, less `base`, holds the rectangle from `low` to `high`.
bool Holds(std::span<const Vertex> vertices, std::span<const std::uint32_t> fan, std::uint32_t base, Vec2 low,
           Vec2 high) {
    const auto at = [&](std::size_t i) { return vertices[fan[i] - base].Position; };
    // The polygon's corners are the first triangle's three and the last corner of each triangle of the fan after it,
    // read where they lie rather than copied, as this is asked at every copy of a frame.
    const std::size_t corners = PolygonEnd(fan, 0, fan.size()) / 3 + 2;
    const auto polygon = [&](std::size_t k) { return k < 3 ? at(k) : at(3 * k - 4); };
    float twiceArea = 0;
    for (std::size_t i = 0; i < corners; ++i) twiceArea += Cross(polygon(i), polygon((i + 1) % corners));
    const float turn = twiceArea > 0 ? 1.0f : -1.0f;
    // A convex polygon holds the rectangle when it holds its corners; every pixel centre then lies half a pixel inside.
    for (const Vec2 corner : {low, Vec2{high.X, low.Y}, high, Vec2{low.X, high.Y}}) {
        Vec2 previous = polygon(corners - 1);
        for (std::size_t i = 0; i < corners; ++i) {
            const Vec2 next = polygon(i);
            if (!(turn * Cross(next - previous, corner - previous) >= 0)) return false;
            previous = next;
        }
    }
    return true;
}

/// The pixels of a triangle, or at most those of its bounds that lie in `box`: a run drawn within a small piece of the
/// target costs the pixels of the piece, however large its triangles.
float PixelsWithin(std::span<const Vertex> vertices, const std::uint32_t* corners, const PixelBox* box) {
    const float area = Occlusion::AreaOf(vertices, corners);
    if (!box) return area;
    const Rect bounds = Occlusion::BoundsOf(vertices, corners);
    const float width =
        std::min(bounds.Max.X, static_cast<float>(box->Right)) - std::max(bounds.Min.X, static_cast<float>(box->Left));
    const float height =
        std::min(bounds.Max.Y, static_cast<float>(box->Top)) - std::max(bounds.Min.Y, static_cast<float>(box->Bottom));
    return width > 0 && height > 0 ? std::min(area, width * height) : 0;
}

/// Whether the target's rows go down from its top: a render texture's do, the window's and a frame's read back from a
/// texture of rows that go up do not.
bool RowsDown(const Texture* target) { return target && !target->RowsUp; }

bool Masks(const DrawList& list) {
    return std::ranges::any_of(list.Batches(), [](const Batch& batch) { return batch.Masking != Stencil{}; });
}

bool ClearsColour(const DrawList& list, std::optional<Color> background) { return background && !list.IsCovered(); }

void Clear(bool colour, bool stencil, std::optional<Color> background) {
    GLbitfield buffers = 0;
    if (colour) {
        const Color color = *background * background->A;
        glClearColor(color.R, color.G, color.B, background->A);
        buffers |= GL_COLOR_BUFFER_BIT;
    }
    if (stencil) buffers |= GL_STENCIL_BUFFER_BIT;
    if (buffers != 0) glClear(buffers);
}

}  // namespace

void Drawer::Draw(const DrawList& list, const std::shared_ptr<Texture>& target, std::optional<Color> background,
                  std::span<const PixelBox> areas) {
    const DrawList* const lists[] = {&list};
    Draw(lists, target, background, areas);
}

void Drawer::Draw(std::span<const DrawList* const> lists, const std::shared_ptr<Texture>& target,
                  std::optional<Color> background, std::span<const PixelBox> areas,
                  std::span<const DrawList* const> before) {
    if (target && target->Usage != Texture::Use::Target) throw ArgumentException("Not a render texture.", "target");
    if (lists.empty()) return;
    // Before the target is bound: making a render texture binds another, and writing to a texture waits for its users.
    for (const DrawList* list : lists) {
        for (const Batch& batch : list->Batches()) {
            if (batch.Held) Upload(batch.Held);
        }
    }
    glBindFramebuffer(GL_FRAMEBUFFER, target ? Upload(target).Framebuffer : 0);
    if (target) {
        Resident& drawn = residents_.at(target.get());
        ++drawn.Drawn;
        drawn.DrawnAt = windowDraws_;
    } else {
        ++windowDraws_;
    }
    if (target && std::ranges::find(touched_, target.get()) == touched_.end()) touched_.push_back(target.get());
    const Vec2 size = lists.front()->TargetSize();
    glViewport(0, 0, static_cast<GLsizei>(size.X), static_cast<GLsizei>(size.Y));
    glBindVertexArray(vertexArray_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Uploads bound textures of their own, and the state is not known to be what the last call left.
    applied_ = {};
    applied_.Reads = target ? residents_.at(target.get()).Framebuffer : 0;
    // A texture has its top row first, and a window its bottom row.
    const float up = RowsDown(target.get()) ? -1 : 1;
    const std::array<float, 4> projection{2 / size.X, up * 2 / size.Y, -1, -up};
    if (areas.empty()) {
        DrawWhole(lists, target, background, projection);
    } else {
        // Inside areas, each draws only the triangles that reach into it, from one buffer for all the lists.
        Select(lists, areas, before);
        PlaceVertices(lists);
        PlanSteps(lists, background);
        PlanOperations(lists, target);
        UploadVertices(lists, cut_, before);
        UploadIndices(drawn_);
        RunOperations(target, size, background, projection);
    }
    // Copies into the window leave the framebuffer that they read from bound, rather than binding it and back for each
    // box, which cost the software renderer a twentieth of each copy.
    if (!target) {
        ReadFrom(0);
        touched_.clear();
    }
}

void Drawer::DrawWhole(std::span<const DrawList* const> lists, const std::shared_ptr<Texture>& target,
                       std::optional<Color> background, const std::array<float, 4>& projection) {
    const Vec2 size = lists.front()->TargetSize();
    const PixelBox whole{0, 0, static_cast<int>(size.X), static_cast<int>(size.Y)};
    // The parts of one list after another, the first of them `cleared` already.
    const auto drawParts = [&](const DrawList& list, std::span<const Part> parts, std::uint32_t cleared) {
        for (const Part& part : parts) {
            // A list that masks starts on a clear stencil.
            if (part.From != cleared && Masks(*lists[part.From])) {
                ApplyStencil({});
                Clear(false, true, std::nullopt);
            }
            cleared = part.From;
            if (!target) {
                if (const auto copy =
                        CopyOf(part, list.Vertices(), list.Indices().subspan(part.First, part.Count), whole)) {
                    Blit(*copy);
                    continue;
                }
            }
            Apply(part, projection);
            ++callsMade_;
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(part.Count), GL_UNSIGNED_INT,
                           reinterpret_cast<void*>(part.First * sizeof(std::uint32_t)));
        }
    };
    for (std::size_t i = 0; i < lists.size(); ++i) {
        const DrawList& list = *lists[i];
        const DrawList* const alone[] = {&list};
        UploadVertices(alone);
        UploadIndices(list.Indices());
        parts_.clear();
        for (const Batch& batch : list.Batches())
            AddParts(list, batch, list.Indices(), batch.FirstIndex, batch.IndexCount);
        // A clear writes only what the mask of the last batch lets through. What the first polygon hides needs none.
        ApplyStencil({});
        const bool hidden = !parts_.empty() && Hides(list, parts_.front(), size);
        Clear(i == 0 && ClearsColour(list, background) && !hidden, Masks(list), background);
        drawParts(list, parts_, 0);
        ApplyStencil({});
    }
}

void Drawer::PlanSteps(std::span<const DrawList* const> lists, std::optional<Color> background) {
    const std::span<const Occlusion::Piece> pieces = occlusion_.Pieces();
    steps_.clear();
    std::size_t start = 0;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const std::size_t end = std::exchange(start, ends_[i]);
        if (pieces[i].Kept) continue;
        const auto piece = static_cast<std::uint32_t>(i);
        // Where an occluder hides all that came before it, nothing needs clearing.
        const bool colour = pieces[i].From == 0 && ClearsColour(*lists.front(), background);
        const bool stencil = Masks(*lists.front());
        if (colour || stencil) steps_.push_back({piece, nullptr, colour, stencil});
        std::uint32_t cleared = 0;
        const std::size_t first = steps_.size();
        for (const Part& part : std::span(parts_).subspan(end, ends_[i] - end)) {
            if (part.From != cleared && Masks(*lists[part.From])) steps_.push_back({piece, nullptr, false, true});
            cleared = part.From;
            steps_.push_back({.Piece = piece, .Drawn = &part, .In = StateOf(part)});
        }
        JoinBetweenRims(lists, first, pieces[i].Box);
    }
}

bool Drawer::DrawsAlikeRimmed(const State& between, const State& rimmed) const {
    // The rimmed programs draw the picture times the colour, over the rim times its coverage: with a clear rim and
    // reads that bound nothing, that is the textured program of the same kind's colour.
    const std::array<std::pair<const Program*, const Program*>, 4> kinds{
        {{&textured_, &rimmed_},
         {&texturedInColour_, &rimmedInColour_},
         {&texturedFlat_, &rimmedFlat_},
         {&texturedFlatInColour_, &rimmedFlatInColour_}}};
    const bool kin = std::ranges::any_of(
        kinds, [&](const auto& kind) { return kind.first == between.Program && kind.second == rimmed.Program; });
    return kin && between.Texture == rimmed.Texture && between.Sampler == rimmed.Sampler &&
           between.Blends == rimmed.Blends && between.Masking == rimmed.Masking && between.Under == rimmed.Under;
}

void Drawer::JoinBetweenRims(std::span<const DrawList* const> lists, std::size_t first, const PixelBox& box) {
    for (std::size_t k = first + 1; k + 1 < steps_.size(); ++k) {
        Step& step = steps_[k];
        const Step& before = steps_[k - 1];
        const Step& after = steps_[k + 1];
        if (!step.Drawn || !before.Drawn || !after.Drawn || before.In != after.In || step.In == before.In ||
            !DrawsAlikeRimmed(step.In, before.In)) {
            continue;
        }
        // Drawn rimmed, each of its pixels reads the picture twice, which costs less than a call only over a few
        // pixels.
        const Part& part = *step.Drawn;
        const std::span<const Vertex> vertices = lists[part.From]->Vertices();
        float pixels = 0;
        for (std::uint32_t at = part.First; at + 2 < part.First + part.Count; at += 3)
            pixels += PixelsWithin(vertices, &selected_[at], &box);
        if (!(pixels <= MostUnrimmedPixels)) continue;
        step.In = before.In;
        step.WithoutRim = true;
    }
}

void Drawer::PlanOperations(std::span<const DrawList* const> lists, const std::shared_ptr<Texture>& target) {
    const std::span<const Occlusion::Piece> pieces = occlusion_.Pieces();
    // Pieces never overlap, so what one draws may come before or after what another draws. The state is set once for
    // the next steps of every piece that take the same, rather than in each piece, and the triangles of those steps,
    // cut to their pieces, go in one call with no scissor: a change of state or of the scissor costs the software
    // renderer a copy of its state at its next draw, and each call some thousands of instructions besides its
    // triangles'.
    heads_.clear();
    for (std::size_t i = 0; i < steps_.size(); ++i) {
        if (i == 0 || steps_[i].Piece != steps_[i - 1].Piece) heads_.push_back(i);
    }
    operations_.clear();
    drawn_.clear();
    cut_.clear();
    using Kind = Operation::Kind;
    const auto plan = [&](const Step& step) {
        const PixelBox& box = pieces[step.Piece].Box;
        if (!step.Drawn) {
            operations_.push_back({.Does = Kind::Clear,
                                   .Piece = step.Piece,
                                   .ClearsColour = step.ClearsColour,
                                   .ClearsStencil = step.ClearsStencil});
            return;
        }
        const Part& part = *step.Drawn;
        std::span<const Vertex> vertices = lists[part.From]->Vertices();
        std::span<const std::uint32_t> corners = std::span(selected_).subspan(part.First, part.Count);
        std::uint32_t base = offsets_[part.From];
        if (step.WithoutRim) {
            // Its corners anew, with a clear rim that reads as far as the page goes, after the lists' own.
            unrimmed_.clear();
            unrimmedCorners_.clear();
            for (const std::uint32_t corner : corners) {
                Vertex vertex = vertices[corner];
                vertex.Rim = {};
                vertex.RimShift = {};
                vertex.Reads = {{-Unbounded, -Unbounded}, {Unbounded, Unbounded}};
                unrimmedCorners_.push_back(static_cast<std::uint32_t>(unrimmed_.size()));
                unrimmed_.push_back(vertex);
            }
            base = offsets_.back() + static_cast<std::uint32_t>(cut_.size());
            cut_.insert(cut_.end(), unrimmed_.begin(), unrimmed_.end());
            vertices = unrimmed_;
            corners = unrimmedCorners_;
        }
        if (!target && !step.WithoutRim) {
            if (const auto copy = CopyOf(part, vertices, corners, box)) {
                operations_.push_back({.Does = Kind::Copy, .Piece = step.Piece, .Copied = *copy});
                return;
            }
        }
        const auto first = static_cast<std::uint32_t>(drawn_.size());
        const std::size_t cutFirst = cut_.size();
        // Where it reads no texture its corners read the white corner of a page, if anything.
        const Texture* const texture = part.Drawn->Held.get();
        const Vec2 texels = texture ? Vec2{static_cast<float>(texture->Width), static_cast<float>(texture->Height)}
                                    : Vec2{Atlas::PageSide, Atlas::PageSide};
        const bool scissored = !CutTo(vertices, corners, base, box, texels, offsets_.back(), cut_, drawn_);
        if (scissored) {
            // Drawn as it is under the piece's scissor.
            drawn_.resize(first);
            cut_.resize(cutFirst);
            for (const std::uint32_t corner : corners) drawn_.push_back(base + corner);
        }
        const auto count = static_cast<std::uint32_t>(drawn_.size()) - first;
        if (count == 0) return;
        const State& state = step.In;
        if (!operations_.empty()) {
            Operation& last = operations_.back();
            if (last.Does == Kind::Draw && last.In == state && last.Scissored == scissored &&
                (!scissored || last.Piece == step.Piece)) {
                last.Count += count;
                return;
            }
        }
        operations_.push_back({.Does = Kind::Draw,
                               .Piece = step.Piece,
                               .Drawn = &part,
                               .In = state,
                               .Scissored = scissored,
                               .First = first,
                               .Count = count});
    };
    const auto sameState = [&](const Step& a, const Step& b) {
        if (!a.Drawn || !b.Drawn) return !a.Drawn && !b.Drawn;
        return a.In == b.In;
    };
    // How many runs of steps in one state the piece of each step has left from it on.
    runsLeft_.resize(steps_.size());
    for (std::size_t i = steps_.size(); i-- > 0;) {
        const bool last = i + 1 == steps_.size() || steps_[i + 1].Piece != steps_[i].Piece;
        runsLeft_[i] = last ? 1 : runsLeft_[i + 1] + (sameState(steps_[i], steps_[i + 1]) ? 0 : 1);
    }
    while (!heads_.empty()) {
        // The piece with the most runs left leads, the first such where several have as many: the others' steps in
        // its state go in the call with its own, where leading with another state would leave each of its runs to a
        // call of its own, as a box around a figure with a picture under its rimmed parts and another over them would
        // among boxes around figures with none under them.
        const std::size_t lead =
            *std::ranges::max_element(heads_, std::less{}, [&](std::size_t head) { return runsLeft_[head]; });
        const Step leading = steps_[lead];
        std::size_t kept = 0;
        for (std::size_t head : heads_) {
            const std::uint32_t piece = steps_[head].Piece;
            for (; head < steps_.size() && steps_[head].Piece == piece && sameState(steps_[head], leading); ++head)
                plan(steps_[head]);
            if (head < steps_.size() && steps_[head].Piece == piece) heads_[kept++] = head;
        }
        heads_.resize(kept);
    }
}

void Drawer::RunOperations(const std::shared_ptr<Texture>& target, Vec2 size, std::optional<Color> background,
                           const std::array<float, 4>& projection) {
    const std::span<const Occlusion::Piece> pieces = occlusion_.Pieces();
    using Kind = Operation::Kind;
    // The piece that the scissor test is on for, if it is on.
    std::optional<std::uint32_t> scissored;
    const auto scissor = [&](std::optional<std::uint32_t> piece) {
        if (scissored == piece) return;
        if (!piece) {
            glDisable(GL_SCISSOR_TEST);
        } else {
            if (!scissored) glEnable(GL_SCISSOR_TEST);
            const PixelBox& box = pieces[*piece].Box;
            const int bottom = RowsDown(target.get()) ? static_cast<int>(size.Y) - box.Top : box.Bottom;
            glScissor(box.Left, bottom, box.Right - box.Left, box.Top - box.Bottom);
        }
        scissored = piece;
    };
    for (const Operation& operation : operations_) {
        switch (operation.Does) {
            case Kind::Clear:
                scissor(operation.Piece);
                // A clear writes only what the colour mask lets through.
                ApplyStencil({});
                Clear(operation.ClearsColour, operation.ClearsStencil, background);
                break;
            case Kind::Copy:
                // A copy writes only its own box, and one under another piece's scissor would write nothing.
                if (scissored && *scissored != operation.Piece) scissor(std::nullopt);
                Blit(operation.Copied);
                break;
            case Kind::Draw:
                scissor(operation.Scissored ? std::optional(operation.Piece) : std::nullopt);
                Apply(operation.In, projection);
                ++callsMade_;
                glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(operation.Count), GL_UNSIGNED_INT,
                               reinterpret_cast<void*>(std::uintptr_t{operation.First} * sizeof(std::uint32_t)));
                break;
        }
    }
    scissor(std::nullopt);
    ApplyStencil({});
}

void Drawer::Select(std::span<const DrawList* const> lists, std::span<const PixelBox> areas,
                    std::span<const DrawList* const> before) {
    selected_.clear();
    parts_.clear();
    ends_.clear();
    occlusion_.Start();
    // A frame's pieces are few, and the areas take them in turn: the largest, where a card's plate may hide the most,
    // go first, before a few thin boxes of a ring's edges beside it take them all. The areas do not overlap, so the
    // order that they are drawn in changes no pixel. Areas of the same size keep their order, by where they lie among
    // the frame's, rather than by a stable sort, which would take memory of its own at every frame.
    largestFirst_.clear();
    for (std::size_t i = 0; i < areas.size(); ++i) largestFirst_.emplace_back(-areas[i].Area(), i);
    std::ranges::sort(largestFirst_);
    for (const auto& [size, at] : largestFirst_) {
        const PixelBox& area = areas[at];
        const std::size_t firstPiece = occlusion_.Pieces().size();
        occlusion_.CutArea(lists, area, before, touched_);
        const std::span<const Occlusion::Reaching> reaching = occlusion_.Triangles();
        for (const Occlusion::Piece& piece : occlusion_.Pieces().subspan(firstPiece)) {
            if (piece.Kept) {
                ends_.push_back(parts_.size());
                continue;
            }
            const bool whole = piece.Box == area;
            for (std::size_t i = 0; i < reaching.size();) {
                const Batch& batch = *reaching[i].Drawn;
                const std::uint32_t from = reaching[i].From;
                // What writes the stencil is drawn under an occluder too, for what tests it after.
                const bool kept = batch.Masking.Write != StencilWrite::None;
                const auto first = static_cast<std::uint32_t>(selected_.size());
                const std::span<const std::uint32_t> indices = lists[from]->Indices();
                // A triangle that cannot draw in the piece is left out, but for half of a rectangle whose other half
                // can: the rectangle, whole, is copied into the piece from its render texture or moved to the piece's
                // edges, where a lone triangle of it is drawn as a triangle.
                const std::size_t run = i;
                const auto touches = [&](std::size_t k) {
                    return Within(reaching[k].Bounds, piece.Box) ||
                           Occlusion::Touches(lists[from]->Vertices(), &indices[reaching[k].First], piece.Box);
                };
                const auto halves = [&](std::size_t k, std::size_t other) {
                    if (other < run || other >= reaching.size() || reaching[other].Drawn != &batch) return false;
                    const std::uint32_t earlier = reaching[std::min(k, other)].First;
                    const std::uint32_t later = reaching[std::max(k, other)].First;
                    return later == earlier + 3 && GoesOnPolygon(indices, earlier, later);
                };
                for (; i < reaching.size() && reaching[i].Drawn == &batch; ++i) {
                    const Occlusion::Reaching& triangle = reaching[i];
                    if (!kept && Occlusion::TurnOf(from, triangle.First) < piece.From) continue;
                    if (!whole && !Occlusion::Reaches(triangle.Bounds, piece.Box)) continue;
                    if (!touches(i) && !(i > run && halves(i, i - 1) && touches(i - 1)) &&
                        !(halves(i, i + 1) && touches(i + 1))) {
                        continue;
                    }
                    selected_.push_back(indices[triangle.First]);
                    selected_.push_back(indices[triangle.First + 1]);
                    selected_.push_back(indices[triangle.First + 2]);
                }
                const auto count = static_cast<std::uint32_t>(selected_.size()) - first;
                if (count > 0) AddParts(*lists[from], batch, selected_, first, count, from, &piece.Box);
            }
            ends_.push_back(parts_.size());
        }
    }
}

void Drawer::AddParts(const DrawList& list, const Batch& batch, std::span<const std::uint32_t> indices,
                      std::uint32_t first, std::uint32_t count, std::uint32_t from, const PixelBox* within) {
    const std::uint32_t end = first + count;
    // Masks read the texture's alpha, and only an atlas page is known to be white in its corner.
    const bool white = batch.Held && batch.Held->HasWhiteCorner;
    const bool filtered = batch.Held && batch.Look.Filtered;
    // Blended, opaque colour over texels that are all opaque, or over none, replaces what lies under it.
    const bool opaqueTexels = batch.Held && residents_.at(batch.Look.Pixels).Opaque;
    const bool mayHide = batch.Look.Blended && (white || opaqueTexels || !batch.Held);
    const std::span<const Vertex> vertices = list.Vertices();
    if ((!white && !filtered && !mayHide) || batch.Masking.Write != StencilWrite::None || batch.Look.Beneath ||
        batch.Look.Rimmed || batch.Look.Shaped) {
        // Such as a texture shown texel for pixel over the screen: the renderer spares the shading of each pixel that
        // the fading would cost.
        const bool greys = std::ranges::any_of(indices.subspan(first, count),
                                               [&](std::uint32_t corner) { return vertices[corner].Grey != 0; });
        bool flat = true;
        for (std::uint32_t at = first; at + 2 < end && flat; at += 3) {
            flat = vertices[indices[at]].Rgba == vertices[indices[at + 1]].Rgba &&
                   vertices[indices[at]].Rgba == vertices[indices[at + 2]].Rgba;
        }
        parts_.push_back({&batch, first, count, Reading::AsBatch, false, greys, from, flat});
        return;
    }
    const Vec2 texels =
        batch.Held ? Vec2{static_cast<float>(batch.Held->Width), static_cast<float>(batch.Held->Height)} : Vec2{};
    struct Way {
        Reading Reads = Reading::AsBatch;
        bool Opaque = false;
        bool Greys = true;
        bool Flat = false;

        bool operator==(const Way&) const = default;
    };
    const auto wayOf = [&](std::uint32_t at) {
        Way way;
        if (white && Occlusion::IsPlain(vertices, &indices[at])) {
            way.Reads = Reading::None;
        } else if (filtered && Coincides(vertices, &indices[at], texels)) {
            way.Reads = Reading::Unfiltered;
        }
        way.Opaque = mayHide && (way.Reads == Reading::None || !batch.Held || opaqueTexels) &&
                     vertices[indices[at]].Rgba[3] == 255 && vertices[indices[at + 1]].Rgba[3] == 255 &&
                     vertices[indices[at + 2]].Rgba[3] == 255;
        way.Greys = vertices[indices[at]].Grey != 0 || vertices[indices[at + 1]].Grey != 0 ||
                    vertices[indices[at + 2]].Grey != 0;
        way.Flat = vertices[indices[at]].Rgba == vertices[indices[at + 1]].Rgba &&
                   vertices[indices[at]].Rgba == vertices[indices[at + 2]].Rgba;
        return way;
    };
    const std::size_t before = parts_.size();
    // Runs too small for a call of their own join the runs next to them under the batch's way, and that call is drawn
    // with the least that all of its triangles need: the same call, with the cheaper shader and no blending where
    // none of them asks for it.
    Way joined;
    const auto add = [&](std::uint32_t begin, std::uint32_t stop, Way way, Way needs) {
        if (parts_.size() > before && joined == way) {
            Part& part = parts_.back();
            part.Count += stop - begin;
            if (part.Reads != needs.Reads) part.Reads = Reading::AsBatch;
            part.Opaque = part.Opaque && needs.Opaque;
            part.Greys = part.Greys || needs.Greys;
            part.Flat = part.Flat && needs.Flat;
        } else {
            parts_.push_back({&batch, begin, stop - begin, needs.Reads, needs.Opaque, needs.Greys, from, needs.Flat});
            joined = way;
        }
    };
    // Each triangle's way is worked out once: the one that ends a run starts the next.
    Way way = count > 0 ? wayOf(first) : Way{};
    for (std::uint32_t i = first; i < end;) {
        const std::uint32_t start = i;
        const Way run = way;
        float pixels = 0;
        for (; i < end; i += 3) {
            if (i > start && (way = wayOf(i)) != run) break;
            pixels += PixelsWithin(vertices, &indices[i], within);
        }
        add(start, i, pixels < LeastRunPixels ? Way{} : run, run);
    }
}

bool Drawer::Hides(const DrawList& list, const Part& part, Vec2 size) {
    if (!part.Opaque || part.Drawn->Masking != Stencil{}) return false;
    return Holds(list.Vertices(), list.Indices().subspan(part.First, part.Count), 0, {0, 0}, size);
}

std::optional<Drawer::Copy> Drawer::CopyOf(const Part& part, std::span<const Vertex> vertices,
                                           std::span<const std::uint32_t> corners, const PixelBox& box) {
    const Batch& batch = *part.Drawn;
    const Texture* const texture = batch.Held.get();
    // A quad, or one of its triangles alone: a box on one side of the quad's diagonal reaches only that one.
    if ((corners.size() != 6 && corners.size() != 3) || !texture || texture->Usage != Texture::Use::Target ||
        part.Reads == Reading::None || batch.Masking != Stencil{} || (batch.Look.Blended && !part.Opaque) ||
        batch.Look.Shaped) {
        return std::nullopt;
    }
    constexpr std::array<std::uint8_t, 4> White{255, 255, 255, 255};
    for (const std::uint32_t corner : corners) {
        const Vertex& vertex = vertices[corner];
        if (vertex.Rgba != White || vertex.Grey != 0) return std::nullopt;
    }
    const Vec2 texels{static_cast<float>(texture->Width), static_cast<float>(texture->Height)};
    const std::optional<Placement> placed = PlacementOf(vertices, &corners[0], texels);
    const Vec2 low{static_cast<float>(box.Left), static_cast<float>(box.Bottom)};
    const Vec2 high{static_cast<float>(box.Right), static_cast<float>(box.Top)};
    if (!placed || (corners.size() == 6 && PlacementOf(vertices, &corners[3], texels) != placed) ||
        !Holds(vertices, corners, 0, low, high)) {
        return std::nullopt;
    }
    const int column = static_cast<int>(placed->Offset.X);
    const int rows = static_cast<int>(placed->Offset.Y);
    const int left = box.Left - column;
    const int right = box.Right - column;
    // The rows of the texture that the box shows, from the pixel row y: `rows - y - 1` where they go down the window,
    // `y - rows` where they go up.
    const int first = placed->RowsDown ? rows - box.Top : box.Bottom - rows;
    const int last = placed->RowsDown ? rows - box.Bottom : box.Top - rows;
    if (left < 0 || right > texture->Width || first < 0 || last > texture->Height) return std::nullopt;
    Resident& resident = residents_.at(texture);
    if (!resident.Bgra && !Reorder(resident, texture->Width, texture->Height)) return std::nullopt;
    // The software renderer copies into the window fast only where the copy turns the rows over, as it does for a
    // texture whose rows go down the window. One whose rows go up is copied from a copy of it turned over, made once
    // it has kept still for a frame, so that one drawn into at every frame is never turned over for nothing.
    unsigned from = resident.Framebuffer;
    if (!placed->RowsDown) {
        if (resident.Mirrored != resident.Drawn && resident.DrawnAt + 1 >= windowDraws_) return std::nullopt;
        from = Mirror(resident, texture->Width, texture->Height);
        if (from == 0) return std::nullopt;
    }
    if (placed->RowsDown) return Copy{from, {left, last, right, first}, box};
    const int height = texture->Height;
    return Copy{from, {left, height - first, right, height - last}, box};
}

}  // namespace scorvex::engine

/*
 * Works out where drawn triangles lie and what they leave opaque, so that kept textures can stand
 * in for drawing them again. The functions share no state: each reads the lists or pieces it is
 * given, and two of them rewrite a piece in place. The boxes that CellsReached finds go straight
 * into ShowOver when ShowOverCells joins the two. Triangles are three indices in a row. A piece's
 * runs hold only counts, so a run's place among the indices is the sum of the counts before it,
 * and code that walks the runs must add up even those it skips.
 */
#include "engine/render/still_start.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/render/atlas.h"
#include "engine/render/polygon_cuts.h"

namespace scorvex::engine {

// Marks the cells under each triangle's bounding box, not its exact shape, so a slanted triangle
// may claim cells that it never touches but misses none within the target. `cell` divides, so it
// must be above zero.
std::vector<PixelBox> CellsReached(const DrawList& drawn, int cell) {
    const Vec2 size = drawn.TargetSize();
    const std::span<const Vertex> vertices = drawn.Vertices();
    const std::span<const std::uint32_t> indices = drawn.Indices();
    // Rounded up, so that a partial cell at the edge counts: a width of 200 with cells of 64 gives
    // (200 + 63) / 64 = 4 columns, the last of them only 8 pixels wide.
    const int columns = (static_cast<int>(size.X) + cell - 1) / cell;
    const int rows = (static_cast<int>(size.Y) + cell - 1) / cell;
    std::vector<bool> reached(static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows));
    // Clamped, so that a triangle partly or wholly off the target marks the border cells nearest
    // to it rather than indexing outside `reached`.
    const auto cellOf = [cell](float at, int count) {
        return std::clamp(static_cast<int>(std::floor(at / cell)), 0, count - 1);
    };
    for (std::size_t at = 0; at + 2 < indices.size(); at += 3) {
        const Vec2 a = vertices[indices[at]].Position;
        const Vec2 b = vertices[indices[at + 1]].Position;
        const Vec2 c = vertices[indices[at + 2]].Position;
        const int left = cellOf(std::min({a.X, b.X, c.X}), columns);
        const int right = cellOf(std::max({a.X, b.X, c.X}), columns);
        const int bottom = cellOf(std::min({a.Y, b.Y, c.Y}), rows);
        const int top = cellOf(std::max({a.Y, b.Y, c.Y}), rows);
        for (int row = bottom; row <= top; ++row) {
            for (int column = left; column <= right; ++column)
                reached[static_cast<std::size_t>(row) * static_cast<std::size_t>(columns) + column] = true;
        }
    }
    std::vector<PixelBox> boxes;
    const auto add = [&](int fromColumn, int toColumn, int fromRow, int toRow) {
        // The last column and row may end beyond the target, so the far sides are cut back to it:
        // with cells of 64 and a width of 200, column 3 goes from 192 to 200, not to 256.
        boxes.push_back({fromColumn * cell, fromRow * cell, std::min(toColumn * cell, static_cast<int>(size.X)),
                         std::min(toRow * cell, static_cast<int>(size.Y))});
    };
    // A stretch of reached columns, `To` excluded, and the row where it began. `To` becomes -1
    // once the row above has taken the run over.
    struct Run {
        int From;
        int To;
        int FirstRow;
    };
    std::vector<Run> open;
    std::vector<Run> next;
    // One pass more than there are rows: the last finds no runs, so all that are still open are
    // closed by it.
    for (int row = 0; row <= rows; ++row) {
        next.clear();
        for (int column = 0; row < rows && column < columns;) {
            const auto isReached = [&](int at) {
                return reached[static_cast<std::size_t>(row) * static_cast<std::size_t>(columns) + at];
            };
            if (!isReached(column)) {
                ++column;
                continue;
            }
            const int from = column;
            while (column < columns && isReached(column)) ++column;
            // Only a run with the very same ends goes on. Columns 2 to 4 reached in rows 1 and 2
            // alone open {2, 5, 1}; row 2 carries FirstRow 1 on and marks the old run; row 3 finds
            // no match, so one box is added for rows 1 and 2.
            const auto same =
                std::ranges::find_if(open, [&](const Run& run) { return run.From == from && run.To == column; });
            next.push_back({from, column, same == open.end() ? row : same->FirstRow});
            if (same != open.end()) same->To = -1;
        }
        // Runs not marked as taken over ended below this row, which is therefore the excluded top
        // of their box.
        for (const Run& run : open) {
            if (run.To >= 0) add(run.From, run.To, run.FirstRow, row);
        }
        std::swap(open, next);
    }
    return boxes;
}

// The boxes must not overlap: the texture is blended, so a pixel in two of them would get its
// texels twice.
void ShowOver(std::span<const PixelBox> boxes, const std::shared_ptr<Texture>& texture, DrawList& screen) {
    screen.Use(texture, true, false);
    for (const PixelBox& box : boxes) {
        screen.AddTexelForPixel({static_cast<float>(box.Left), static_cast<float>(box.Bottom)},
                                {static_cast<float>(box.Right), static_cast<float>(box.Top)});
    }
}

void ShowOverCells(const DrawList& drawn, const std::shared_ptr<Texture>& texture, DrawList& screen, int cell) {
    ShowOver(CellsReached(drawn, cell), texture, screen);
}

// Walks back from both ends together and stops at the first pair that differs. The indices
// themselves are not compared, only the vertices they pick, so lists whose vertices sit at other
// offsets can still match.
std::size_t AlikeAtEnd(const DrawList& before, const DrawList& now, std::size_t most) {
    const std::span<const std::uint32_t> beforeIndices = before.Indices();
    const std::span<const std::uint32_t> nowIndices = now.Indices();
    const std::span<const Batch> beforeBatches = before.Batches();
    const std::span<const Batch> nowBatches = now.Batches();
    most = std::min({most, beforeIndices.size() / 3, nowIndices.size() / 3});
    // One past the batch that holds the triangle at hand. The triangles are visited from last to
    // first, so these only ever step down.
    std::size_t beforeBatch = beforeBatches.size();
    std::size_t nowBatch = nowBatches.size();
    std::size_t triangles = 0;
    for (; triangles < most; ++triangles) {
        // Counted from each list's own end: with 30 indices before and 36 now, the first pair
        // starts at 27 and 33.
        const std::size_t was = beforeIndices.size() - 3 * (triangles + 1);
        const std::size_t is = nowIndices.size() - 3 * (triangles + 1);
        while (beforeBatch > 0 && beforeBatches[beforeBatch - 1].FirstIndex > was) --beforeBatch;
        while (nowBatch > 0 && nowBatches[nowBatch - 1].FirstIndex > is) --nowBatch;
        if (beforeBatch == 0 || nowBatch == 0) break;
        const Batch& a = beforeBatches[beforeBatch - 1];
        const Batch& b = nowBatches[nowBatch - 1];
        if (a.Look != b.Look || a.Masking != b.Masking) break;
        bool same = true;
        for (std::size_t corner = 0; corner < 3 && same; ++corner) {
            // Compared byte for byte, so values that are equal but stored differently, such as 0
            // and -0, count as a difference. That only shortens the matching end.
            same = std::memcmp(&before.Vertices()[beforeIndices[was + corner]],
                               &now.Vertices()[nowIndices[is + corner]], sizeof(Vertex)) == 0;
        }
        if (!same) break;
    }
    return triangles;
}

// Takes the count off the runs from the back: dropping 12 from runs of 6 and 9 removes the second
// and leaves 3 in the first. The vertices stay, so the indices that remain still point at the
// right ones.
void DropLast(DrawnPiece& piece, std::size_t indices) {
    indices = std::min(indices, piece.Indices.size());
    piece.Indices.resize(piece.Indices.size() - indices);
    while (indices > 0 && !piece.Runs.empty()) {
        DrawnPiece::Run& run = piece.Runs.back();
        const auto taken = static_cast<std::uint32_t>(std::min<std::size_t>(run.IndexCount, indices));
        run.IndexCount -= taken;
        indices -= taken;
        if (run.IndexCount == 0) piece.Runs.pop_back();
    }
}

// Checks all the runs before it changes anything, so an answer of false leaves the piece as it
// was.
bool PutBeneath(DrawnPiece& piece, const std::shared_ptr<Texture>& over, Vec2 size, std::span<const PixelBox> under) {
    std::size_t at = 0;
    for (const DrawnPiece::Run& run : piece.Runs) {
        if (!run.Look.Blended || run.Masking != Stencil{}) return false;
        // A run with a texture still counts as plain colour if its corners all sample the white
        // texels, since white leaves the corner's colour unchanged.
        if (run.Look.Pixels) {
            if (!run.Held || !run.Held->HasWhiteCorner) return false;
            for (std::size_t i = at; i < at + run.IndexCount; ++i) {
                if (piece.Vertices[piece.Indices[i]].Uv != Atlas::WhiteUv) return false;
            }
        }
        at += run.IndexCount;
    }
    using Polygon = CutPolygon;
    DrawnPiece split{.Covers = piece.Covers, .Look = piece.Look, .Texture = piece.Texture};
    // Cut polygons have a corner or two more than those that they were cut from.
    split.Vertices.reserve(piece.Vertices.size() * 2);
    split.Indices.reserve(piece.Indices.size() * 2);
    split.Runs.reserve(piece.Runs.size() + 1);
    // Writes a polygon as a fan about its first corner, n corners making n - 2 triangles, and
    // counts them to the last run of `split`. That run must therefore be pushed before its
    // polygons are added.
    const auto add = [&](const Polygon& polygon) {
        const auto first = static_cast<std::uint32_t>(split.Vertices.size());
        split.Vertices.insert(split.Vertices.end(), polygon.begin(), polygon.end());
        for (std::uint32_t corner = 1; corner + 1 < polygon.size(); ++corner) {
            split.Indices.insert(split.Indices.end(), {first, first + corner, first + corner + 1});
            split.Runs.back().IndexCount += 3;
        }
    };
    // The polygons of the piece in their order, each with its run.
    std::vector<Polygon> polygons;
    // Runs are visited in order, so these numbers never fall; the parts are later dealt out to
    // their runs on the strength of that.
    std::vector<std::size_t> runOf;
    at = 0;
    for (std::size_t run = 0; run < piece.Runs.size(); ++run) {
        const std::size_t end = at + piece.Runs[run].IndexCount;
        for (std::size_t first = at; first + 2 < end;) {
            // The fan is turned back into its outline: two corners from the first triangle, then
            // the third of each. Indices 0 1 2 0 2 3 give the corners 0, 1, 2, 3.
            const std::size_t next = PolygonEnd(piece.Indices, first, end);
            Polygon& polygon = polygons.emplace_back(
                Polygon{piece.Vertices[piece.Indices[first]], piece.Vertices[piece.Indices[first + 1]]});
            for (std::size_t corner = first; corner < next; corner += 3)
                polygon.push_back(piece.Vertices[piece.Indices[corner + 2]]);
            runOf.push_back(run);
            first = next;
        }
        at = end;
    }
    // Polygons that meet at a corner make one mesh, as a ray's inside and its faded edges do. A line that cuts one of
    // them adds a corner on the edges that it crosses, which the polygon on the other side of such an edge must get
    // too: without it the edge is two there and one beyond, and the renderer, rounding each corner to its grid, leaves
    // a pixel centre that lies between them undrawn or draws it twice. So a box cuts every polygon of a mesh that it
    // reaches, or none.
    std::vector<std::uint32_t> mesh(polygons.size());
    // Each polygon starts as a mesh of its own. An entry points towards the polygon that stands
    // for its mesh, which points at itself.
    for (std::uint32_t i = 0; i < mesh.size(); ++i) mesh[i] = i;
    // Follows the entries to the mesh's representative and shortens the path on the way, so that
    // later lookups take fewer steps.
    const auto meshOf = [&](std::uint32_t i) {
        while (mesh[i] != i) i = mesh[i] = mesh[mesh[i]];
        return i;
    };
    struct Corner {
        Vec2 At;
        std::uint32_t Polygon;
    };
    std::vector<Corner> corners;
    for (std::uint32_t i = 0; i < polygons.size(); ++i) {
        for (const Vertex& corner : polygons[i]) corners.push_back({corner.Position, i});
    }
    // Sorting brings corners at the same place next to each other, so comparing neighbours is
    // enough to join all the polygons that meet there. The match is exact: corners that differ by
    // a rounding error join nothing.
    std::ranges::sort(corners, [](const Corner& a, const Corner& b) {
        return a.At.X < b.At.X || (a.At.X == b.At.X && a.At.Y < b.At.Y);
    });
    for (std::size_t i = 1; i < corners.size(); ++i) {
        if (corners[i].At == corners[i - 1].At) mesh[meshOf(corners[i].Polygon)] = meshOf(corners[i - 1].Polygon);
    }
    // What is left of each polygon outside the boxes so far, with the polygon that it is of.
    std::vector<std::pair<Polygon, std::uint32_t>> outside;
    std::vector<std::pair<Polygon, std::uint32_t>> left;
    std::vector<Polygon> beneath;
    std::vector<bool> reached(polygons.size());
    outside.reserve(polygons.size());
    // The polygons are moved out here; from now on only their number may be read from `polygons`.
    for (std::uint32_t i = 0; i < polygons.size(); ++i) outside.emplace_back(std::move(polygons[i]), i);
    for (const PixelBox& box : under) {
        // Marked at the mesh's representative, and cleared for each box, since a mesh that one box
        // reaches may lie clear of the next.
        reached.assign(polygons.size(), false);
        for (const auto& [part, of] : outside) {
            const auto [low, high] =
                std::ranges::minmax(part, {}, [](const Vertex& corner) { return corner.Position.X; });
            const auto [bottom, top] =
                std::ranges::minmax(part, {}, [](const Vertex& corner) { return corner.Position.Y; });
            // Strict, so a part that merely touches a side of the box is not reached. Bounding
            // boxes are compared, which may cut a mesh needlessly but never misses one that enters
            // the box.
            if (high.Position.X > static_cast<float>(box.Left) && low.Position.X < static_cast<float>(box.Right) &&
                top.Position.Y > static_cast<float>(box.Bottom) && bottom.Position.Y < static_cast<float>(box.Top)) {
                reached[meshOf(of)] = true;
            }
        }
        left.clear();
        // Of a square from 0 to 30 and a box from 10 to 20 both ways, the strips left of 10 and
        // right of 20 come off at full height, then the middle's parts below 10 and above 20, and
        // the square from 10 to 20 goes beneath. What went beneath leaves `outside`, so a later
        // box that overlaps this one cannot take it again.
        for (auto& [part, of] : outside) {
            if (!reached[meshOf(of)]) {
                left.emplace_back(std::move(part), of);
                continue;
            }
            // What lies beyond each side of the box, and then what is left inside it.
            const std::tuple<bool, int, bool> sides[] = {
                {false, box.Left, true}, {false, box.Right, false}, {true, box.Bottom, true}, {true, box.Top, false}};
            Polygon rest = std::move(part);
            for (const auto& [level, line, below] : sides) {
                Polygon beyond = SideOf({rest.data(), rest.size()}, level, static_cast<float>(line), below);
                if (!beyond.empty()) left.emplace_back(std::move(beyond), of);
                rest = SideOf({rest.data(), rest.size()}, level, static_cast<float>(line), !below);
                // A polygon of the mesh that lies wholly beyond one side is used up there, and the
                // lines that follow have nothing to cut.
                if (rest.empty()) break;
            }
            if (!rest.empty()) beneath.push_back(std::move(rest));
        }
        std::swap(outside, left);
    }
    // Each polygon's parts in its place among the others, where the cuts of later boxes put them after theirs.
    std::ranges::stable_sort(outside, {}, &std::pair<Polygon, std::uint32_t>::second);
    std::size_t next = 0;
    // Goes through the sorted parts once, `next` carrying on from run to run, and gives each part
    // to the run that its polygon came from, with that run's look and texture.
    for (std::size_t run = 0; run < piece.Runs.size(); ++run) {
        const DrawnPiece::Run& was = piece.Runs[run];
        split.Runs.push_back({was.Look, was.Masking, was.Held, 0});
        for (; next < outside.size() && runOf[outside[next].second] == run; ++next) add(outside[next].first);
    }
    // One run can take the parts from all the old ones: they are plain colour, which their corners
    // carry, and unmasked.
    split.Runs.push_back({{.Pixels = over.get(), .Blended = true, .Filtered = false, .Beneath = true}, {}, over, 0});
    for (Polygon& part : beneath) {
        // Texel for pixel, so the place in the target is the place in the texture: in a target of
        // 800 by 600, a corner at (200, 150) reads (0.25, 0.25).
        for (Vertex& corner : part) corner.Uv = {corner.Position.X / size.X, corner.Position.Y / size.Y};
        add(part);
    }
    // Runs whose polygons went beneath entirely are empty, as is the last one if no box reached
    // anything. They can go only now, as adding a polygon counts on the last run.
    std::erase_if(split.Runs, [](const DrawnPiece::Run& run) { return run.IndexCount == 0; });
    piece = std::move(split);
    return true;
}

// Answers nothing unless every check holds: a single opaque, unmasked run, one fan over the
// corners in order, and corner colours that fit one plane per channel.
std::optional<std::array<std::array<float, 3>, 4>> EvenColourOf(const DrawnPiece& start) {
    if (start.Runs.size() != 1 || start.Vertices.size() < 3) return std::nullopt;
    const DrawnPiece::Run& run = start.Runs.front();
    if (run.Look.Blended || run.Look.Beneath || run.Look.Rimmed || run.Look.Shaped || run.Masking != Stencil{})
        return std::nullopt;
    // One fan of triangles over all the corners.
    const std::size_t corners = start.Vertices.size();
    // Checked before the loop, which then reads within the indices. Four corners need exactly 0 1
    // 2 0 2 3.
    if (start.Indices.size() != 3 * (corners - 2)) return std::nullopt;
    for (std::size_t i = 0; i + 2 < corners; ++i) {
        if (start.Indices[3 * i] != 0 || start.Indices[3 * i + 1] != i + 1 || start.Indices[3 * i + 2] != i + 2)
            return std::nullopt;
    }
    for (const Vertex& corner : start.Vertices) {
        if (corner.Grey != 0 || corner.Rgba[3] != 255) return std::nullopt;
        if (run.Look.Pixels && (!run.Held || !run.Held->HasWhiteCorner || corner.Uv != Atlas::WhiteUv))
            return std::nullopt;
    }
    // The plane of each channel through three corners that do not lie on a line, which every corner must lie on.
    const Vec2 a = start.Vertices[0].Position;
    // The first two corners stay fixed and only the third is searched for; 0 means none found, as
    // corner 0 is `a` itself. The cross product must exceed 1 because it is the divisor below, and
    // a sliver would blow up rounding errors.
    std::size_t second = 1;
    std::size_t third = 0;
    for (std::size_t i = 2; i < corners && third == 0; ++i) {
        if (std::abs(Cross(start.Vertices[second].Position - a, start.Vertices[i].Position - a)) > 1) third = i;
    }
    if (third == 0) return std::nullopt;
    const Vec2 ab = start.Vertices[second].Position - a;
    const Vec2 ac = start.Vertices[third].Position - a;
    const float determinant = Cross(ab, ac);
    std::array<std::array<float, 3>, 4> colour{};
    for (std::size_t channel = 0; channel < 4; ++channel) {
        const auto value = [&](std::size_t at) { return static_cast<float>(start.Vertices[at].Rgba[channel]) / 255; };
        // With corners at (0, 0), (100, 0) and (100, 50) and values 0, 1 and 1, both differences
        // are 1 and the determinant is 5000, so gx = 50 / 5000 = 0.01 and gy = 0: the channel
        // rises from left to right only.
        const float dab = value(second) - value(0);
        const float dac = value(third) - value(0);
        // Solve d = gx * dx + gy * dy along both sides.
        const float gx = (dab * ac.Y - dac * ab.Y) / determinant;
        const float gy = (ab.X * dac - ac.X * dab) / determinant;
        // The constant makes the plane pass through the first corner. Alpha, 255 at all corners,
        // comes out as 0, 0, 1.
        colour[channel] = {gx, gy, value(0) - gx * a.X - gy * a.Y};
        for (std::size_t at = 0; at < corners; ++at) {
            const Vec2 p = start.Vertices[at].Position;
            // A quarter of one step of a byte: rounding passes, but a corner a whole step off the
            // plane does not.
            if (std::abs(gx * p.X + gy * p.Y + colour[channel][2] - value(at)) > 0.25f / 255) return std::nullopt;
        }
    }
    return colour;
}

// Looks for quads in the runs and maps their texture's opaque blocks to the screen. In doubt it
// leaves a box out, which costs only drawing, while a box too many would hide what should show.
// Boxes are listed as found and may overlap.
std::vector<PixelBox> OpaqueOf(const DrawnPiece& end) {
    // Smaller ones spare less than the cuts along them cost.
    constexpr int Least = 32;
    std::vector<PixelBox> boxes;
    std::size_t at = 0;
    for (const DrawnPiece::Run& run : end.Runs) {
        const std::size_t stop = at + run.IndexCount;
        const Texture* texture = run.Held.get();
        // Where this is false the loop below ends at once, but `at` still moves past the run's
        // indices.
        const bool reads = texture && run.Masking == Stencil{} && !run.Look.Beneath && !run.Look.Rimmed &&
                           !run.Look.Shaped && !texture->OpaqueBlocks.empty();
        for (std::size_t first = at; reads && first + 5 < stop;) {
            // A quad of two triangles that share its first corner.
            const std::uint32_t* corner = &end.Indices[first];
            // The pattern is 0 1 2 0 2 3. Otherwise it moves on by one triangle only, as a quad
            // may start at the next.
            if (corner[3] != corner[0] || corner[4] != corner[2]) {
                first += 3;
                continue;
            }
            const std::array<const Vertex*, 4> quad{&end.Vertices[corner[0]], &end.Vertices[corner[1]],
                                                    &end.Vertices[corner[2]], &end.Vertices[corner[5]]};
            first += 6;
            Vec2 low = quad[0]->Position;
            Vec2 high = low;
            for (const Vertex* vertex : quad) {
                low = {std::min(low.X, vertex->Position.X), std::min(low.Y, vertex->Position.Y)};
                high = {std::max(high.X, vertex->Position.X), std::max(high.Y, vertex->Position.Y)};
            }
            // Written as a negation so that a size that is not a number is skipped too.
            if (!((high.X - low.X) >= Least && (high.Y - low.Y) >= Least)) continue;
            // Upright: each corner at a side of the box, each column of corners at one texel column and each row at
            // one texel row.
            std::optional<float> left;
            std::optional<float> right;
            std::optional<float> bottom;
            std::optional<float> top;
            bool upright = true;
            const Vec2 texels{static_cast<float>(texture->Width), static_cast<float>(texture->Height)};
            for (const Vertex* vertex : quad) {
                const Vec2 texel{vertex->Uv.X * texels.X, vertex->Uv.Y * texels.Y};
                // At the low or the high side along one axis, whose texel it must share with the other corners there.
                const auto place = [&](float at, float lowAt, float highAt, float value, std::optional<float>& lowSide,
                                       std::optional<float>& highSide) {
                    // Exact equality works, as `low` and `high` are copied from these very
                    // positions. A corner of a turned quad that lies between them finds no side
                    // and rules the quad out.
                    std::optional<float>* side = at == lowAt ? &lowSide : at == highAt ? &highSide : nullptr;
                    if (!side || (*side && **side != value)) upright = false;
                    if (side) *side = value;
                };
                place(vertex->Position.X, low.X, high.X, texel.X, left, right);
                place(vertex->Position.Y, low.Y, high.Y, texel.Y, bottom, top);
                if (vertex->Rgba[3] != 255) upright = false;
            }
            // Equal texels on opposite sides would make the mappings below divide by zero.
            if (!upright || !left || !right || !bottom || !top || *left == *right || *bottom == *top) continue;
            // From texel to pixel: a quad from 100 to 300 that shows texels 0 to 100 puts texel 10
            // at 120. A mirrored quad has `left` above `right`, and the mapping runs backwards.
            const auto xOf = [&](float u) { return low.X + (u - *left) / (*right - *left) * (high.X - low.X); };
            const auto yOf = [&](float v) { return low.Y + (v - *bottom) / (*top - *bottom) * (high.Y - low.Y); };
            for (const Texture::Block& block : texture->OpaqueBlocks) {
                // A filtered read takes in the texels within half a texel of it, and a whole one is left for rounding.
                const float blockLeft = static_cast<float>(block.X) + 1;
                const float blockRight = static_cast<float>(block.X + block.Width) - 1;
                const float blockTop = static_cast<float>(block.Y) + 1;
                const float blockBottom = static_cast<float>(block.Y + block.Height) - 1;
                // A block needs more than two texels each way to have anything left inside its
                // margin.
                if (!(blockLeft < blockRight && blockTop < blockBottom)) continue;
                // Sorted because a mirrored picture swaps the ends. The braces matter: they make
                // minmax answer values, where two plain arguments would give references to
                // temporaries that are already gone.
                const auto [x0, x1] = std::minmax({xOf(blockLeft), xOf(blockRight)});
                const auto [y0, y1] = std::minmax({yOf(blockTop), yOf(blockBottom)});
                // Rounded inwards, so that only pixels wholly inside count: 120.3 to 219.8 gives
                // 121 to 219. The quad's own sides limit it too, since a block may reach beyond
                // the texels that the quad shows.
                const PixelBox box{static_cast<int>(std::ceil(std::max(x0, low.X))),
                                   static_cast<int>(std::ceil(std::max(y0, low.Y))),
                                   static_cast<int>(std::floor(std::min(x1, high.X))),
                                   static_cast<int>(std::floor(std::min(y1, high.Y)))};
                // Measured again, as a large quad may show only a small part of a block.
                if (box.Right - box.Left >= Least && box.Top - box.Bottom >= Least) boxes.push_back(box);
            }
        }
        at = stop;
    }
    return boxes;
}

}  // namespace scorvex::engine

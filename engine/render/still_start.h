#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "engine/render/damage.h"
#include "engine/render/draw_list.h"

namespace scorvex::engine {

// The pieces of what the window keeps of the screen's canvases while parts of them keep still: where a list reaches
// and how a texture of it is shown there, what keeps still at a list's end, and how the triangles between a still
// start and a still end are drawn beneath the end's texels.

/// The square cells of the target, `cell` pixels wide, that the triangles of `drawn` reach, as rectangles that do not
/// overlap: each run of reached cells in a row goes on through the rows above that have the same run.
std::vector<PixelBox> CellsReached(const DrawList& drawn, int cell);

/// Adds to `screen` the quads that show `texture`, which holds what is drawn turned over, texel for pixel and blended,
/// over `boxes`.
void ShowOver(std::span<const PixelBox> boxes, const std::shared_ptr<Texture>& texture, DrawList& screen);

/// Adds to `screen` the quads that show `texture`, which holds what `drawn` draws turned over, texel for pixel and
/// blended, over the square cells of the screen, `cell` pixels wide, that the triangles of `drawn` reach.
void ShowOverCells(const DrawList& drawn, const std::shared_ptr<Texture>& texture, DrawList& screen, int cell);

/// How many triangles at the ends of both lists, up to `most`, draw alike: the same corners, in batches of the same
/// way, each as many triangles from the end.
std::size_t AlikeAtEnd(const DrawList& before, const DrawList& now, std::size_t most);

/// Leaves out the last `indices` of what `piece` holds.
void DropLast(DrawnPiece& piece, std::size_t indices);

/// Makes what `piece` draws go beneath the texels of `over`, a texture of a target of `size` that shows it texel for
/// pixel, for a target that shows those texels over what lies under the piece already; answers whether it could,
/// which it can only for plain colour, blended and unmasked. Only the parts of its polygons inside `under`, boxes that
/// hold all that the texture does not leave clear, go beneath it: elsewhere plain colour is drawn as it was, which
/// costs the software renderer much less than reading a texel for each pixel. Those parts come after the rest, which
/// never overlaps them, so every pixel still gets its triangles in their order.
bool PutBeneath(DrawnPiece& piece, const std::shared_ptr<Texture>& over, Vec2 size, std::span<const PixelBox> under);

/// The colour of a start that is one opaque polygon of plain colour whose colour changes evenly across it, as a
/// gradient does: for each channel, a x + b y + c, from 0 to 1.
std::optional<std::array<std::array<float, 3>, 4>> EvenColourOf(const DrawnPiece& start);

/// Boxes of whole pixels where the triangles of `end` surely leave every pixel opaque, whatever lay under them: where
/// an upright picture drawn at full strength reads only texels of an opaque block of its texture. Nothing under them
/// shows there.
std::vector<PixelBox> OpaqueOf(const DrawnPiece& end);

}  // namespace scorvex::engine

/*
 * Makes a ground picture and a scene template for each location, from its grid of characters in
 * the game data and the table of its district in a recipe. The grids are read and checked first,
 * and the drawing code relies on their being rectangular and not empty. The recipe then gives each
 * location one district, and picture and scene are both built from the same rows. The picture's
 * side, counted in cells, is passed to the scene for the size of its decal. Variation comes from a
 * hash of the cell's place, so equal input gives equal text. A separate check walks a loaded map's
 * nodes for what a battle needs.
 */
#include "tools/content/assets/battle_maps.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>

#include <fmt/format.h>

#include "base/text.h"
#include "engine/device/files.h"
#include "engine/scene/layers.h"
#include "engine/scene/node.h"
#include "engine/templates/setting.h"
#include "engine/world/camera.h"
#include "engine/world/physics.h"
#include "engine/world/renderer.h"

namespace scorvex::content {
namespace {

namespace fs = std::filesystem;
using engine::ContentException;
using engine::Setting;

/// Cells lie this far apart, from the origin towards -x (rows) and -z (columns).
constexpr float CellSpacing = 0.98f;
/// Pixels of the ground picture for one cell.
constexpr int CellPixels = 40;
/// Walls and cover stand this far in from the edges of their cells.
constexpr float Gap = 0.08f;
/// Half the width of the seam between two slabs of paving, in cells.
constexpr float Slab = 0.02f;
/// How dark a shadow lies on the ground.
constexpr float ShadowOpacity = 0.32f;
/// The ground draws before everything else in the world, and the grid and the marks on it after it.
constexpr int GroundQueue = 1000;

constexpr char Wall = '#';
constexpr char Cover = '+';
// Grids with other characters are refused. Of these, only walls and cover are given shapes here; a
// cell with one of the others is left as ground.
constexpr std::string_view CellCharacters = ".~#+Oo";

/// The same number for the same cell on every build, so that the maps do not change between runs.
std::uint32_t Scatter(int row, int column, int salt = 0) {
    // Unsigned numbers wrap on overflow by definition, and negative arguments convert in the same
    // way, so the result does not depend on the machine. The salt lets one cell give different
    // draws for different uses: 0 for paving, 1 for walls, 2 for cover, 3 for buildings and 7 for
    // the land beyond.
    auto h = static_cast<std::uint32_t>(row) * 73856093u ^ static_cast<std::uint32_t>(column) * 19349663u ^
             static_cast<std::uint32_t>(salt) * 83492791u;
    // Folds high bits into the low ones, since callers mostly take small remainders.
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    return h ^ (h >> 15);
}

template <class T>
const T& Pick(const std::vector<T>& list, std::uint32_t draw) {
    // The list must not be empty, or this divides by zero. `ReadNames` and `ReadToneList` see to
    // that. The reference points into the list.
    return list[draw % list.size()];
}

// Rounds to three decimals and writes the shortest form, so 12.34567 becomes 12.346. A tiny
// negative value such as -0.0004 rounds to minus zero, which the comparison catches, so that no
// "-0" gets into the text.
std::string Number(float value) {
    const float rounded = std::round(value * 1000) / 1000;
    return fmt::format("{}", rounded == 0 ? 0.0f : rounded);
}

std::string Vector(float x, float y, float z) { return fmt::format("[{}, {}, {}]", Number(x), Number(y), Number(z)); }

/// Three tones of a block: its top, its left face and its right face.
struct Tones {
    std::string Top, Left, Right;
};

Tones ReadTones(const Setting& tones) {
    // The meaning lies in the position alone, so exactly three are asked for.
    const auto& items = tones.Items();
    if (items.size() != 3) tones.Fail("expected [top, left, right]");
    return {items[0].AsText(), items[1].AsText(), items[2].AsText()};
}

std::vector<Tones> ReadToneList(const Setting& district, std::string_view key) {
    std::vector<Tones> list;
    for (const Setting& tones : district.Require(key).Items()) list.push_back(ReadTones(tones));
    // An empty list is refused here because the walls and the skyline choose a tone by a remainder
    // of the list's size.
    if (list.empty()) district.Require(key).Fail("expected at least one [top, left, right]");
    return list;
}

// Reads colours as well as names of pictures. At least one is required, as later code takes the
// first without asking.
std::vector<std::string> ReadNames(const Setting& district, std::string_view key) {
    std::vector<std::string> names;
    for (const Setting& name : district.Require(key).Items()) names.push_back(name.AsText());
    if (names.empty()) district.Require(key).Fail("expected at least one name");
    return names;
}

/// What lies beyond the grid, drawn on the margin of the ground picture.
enum class Beyond { Water, Road, Rails, Grass, Gravel, Tiles };

Beyond ReadBeyond(const Setting& kind) {
    // Built once, on the first call. `std::less<>` allows lookups without making a `std::string`.
    static const std::map<std::string, Beyond, std::less<>> kinds{
        {"water", Beyond::Water}, {"road", Beyond::Road},     {"rails", Beyond::Rails},
        {"grass", Beyond::Grass}, {"gravel", Beyond::Gravel}, {"tiles", Beyond::Tiles},
    };
    const auto found = kinds.find(kind.AsText());
    if (found == kinds.end()) kind.Fail("expected water, road, rails, grass, gravel or tiles");
    return found->second;
}

/// The table of one district: how its maps are drawn.
struct District {
    std::string Name;
    // One to three tones count: the first covers all the paving, the second shades every other
    // cell and the third marks worn ones. Like the seam, shadow and beyond colours, they are
    // written without "#", which `Rect` puts in front.
    std::vector<std::string> Ground;
    std::string Seam;
    std::string Shadow;
    Beyond BeyondKind{};
    std::string BeyondColor;
    std::string BeyondDetail;
    std::vector<Tones> Walls;
    // Lowest and highest wall; each block gets one of five heights in this range.
    float WallLow = 1, WallHigh = 1.3f;
    /// The drawn face of the walls' sides, once a cell, and the one that ends each side; none when empty.
    std::string WallFace, WallEnd;
    /// The windows of the buildings beyond, once a cell; none when empty.
    std::string Facade;
    // Pictures under "Props/", one of which is drawn for each cell of cover.
    std::vector<std::string> Cover;
    std::vector<Tones> Skyline;
    // Also pictures under "Props/", for the things before the buildings. Inside this struct the
    // name hides the function `Scatter`, just as `Cover` hides the character.
    std::vector<std::string> Scatter;
    std::string Sky;

    explicit District(const Setting& table) : Name(table.Key()) {
        // "locations" is allowed here but read by `BuildBattleMaps`, which needs it to match
        // districts with the game data.
        table.AllowOnly({"locations", "ground", "seam", "shadow", "beyond", "walls", "wallHeight", "faces", "facade",
                         "cover", "skyline", "scatter", "sky"});
        Ground = ReadNames(table, "ground");
        Seam = table.Require("seam").AsText();
        Shadow = table.TextOr("shadow", "14121F");
        const Setting& beyond = table.Require("beyond");
        beyond.AllowOnly({"kind", "color", "detail"});
        BeyondKind = ReadBeyond(beyond.Require("kind"));
        BeyondColor = beyond.Require("color").AsText();
        BeyondDetail = beyond.Require("detail").AsText();
        Walls = ReadToneList(table, "walls");
        if (const Setting* height = table.Find("wallHeight")) {
            const engine::Vec2 range = height->AsVec2();
            // Equal values are accepted and make all walls the same height.
            if (range.X <= 0 || range.Y < range.X) height->Fail("expected [lowest, highest]");
            WallLow = range.X;
            WallHigh = range.Y;
        }
        if (const Setting* faces = table.Find("faces")) {
            const std::vector<std::string> names = ReadNames(table, "faces");
            if (names.size() > 2) faces->Fail("expected [face] or [face, end]");
            // With a single name, face and end are the same, and `Faces` then writes no end of its
            // own.
            WallFace = names.front();
            WallEnd = names.back();
        }
        Facade = table.TextOr("facade", "");
        Cover = ReadNames(table, "cover");
        Skyline = ReadToneList(table, "skyline");
        Scatter = ReadNames(table, "scatter");
        Sky = table.Require("sky").AsText();
    }
};

/// A rectangle of cells: rows `Row` to `Row + Rows - 1`, columns likewise.
struct Block {
    // All four are counted in cells. A block always has at least one row and one column.
    int Row, Column, Rows, Columns;
};

/// Covers the walls with as few rectangles as it can find row by row, so that a block of walls stands as one.
std::vector<Block> WallBlocks(const std::vector<std::string>& rows) {
    // Goes through the cells in reading order. From each free wall it grows a block to the right
    // as far as it can, then down for as long as the full width is free. The rows "##.", "##." and
    // "#.." give a block of two by two at the first cell and a single one below it. There must be
    // at least one row, as `front()` is used.
    const int height = static_cast<int>(rows.size());
    std::vector<std::vector<bool>> taken(rows.size(), std::vector<bool>(rows.front().size()));
    // The bounds are tested before the cell is read, so the loops below may ask about the row or
    // column just past the end.
    const auto isFree = [&](int r, int c) {
        return r < height && c < static_cast<int>(rows[r].size()) && rows[r][c] == Wall && !taken[r][c];
    };
    std::vector<Block> blocks;
    for (int r = 0; r < height; ++r) {
        for (int c = 0; c < static_cast<int>(rows[r].size()); ++c) {
            if (!isFree(r, c)) continue;
            Block block{r, c, 1, 1};
            while (isFree(r, c + block.Columns)) ++block.Columns;
            // One occupied or open cell refuses the whole row, which keeps the block a rectangle.
            const auto rowIsFree = [&](int row) {
                for (int x = c; x < c + block.Columns; ++x) {
                    if (!isFree(row, x)) return false;
                }
                return true;
            };
            while (rowIsFree(r + block.Rows)) ++block.Rows;
            // Marked cells are no longer free, so each wall cell ends up in exactly one block.
            for (int y = r; y < r + block.Rows; ++y) {
                for (int x = c; x < c + block.Columns; ++x) taken[y][x] = true;
            }
            blocks.push_back(block);
        }
    }
    return blocks;
}

/// The ground under and around one location, as seen from above.
class GroundPicture {
public:
    GroundPicture(const District& district, const std::vector<std::string>& rows, int margin)
        : district_(district), rows_(rows), margin_(margin) {}

    // Later shapes cover earlier ones, so the order of the calls is the order of the layers: land
    // beyond, kerb, paving, seams, shadows. A grid of 10 rows and 8 columns with a margin of 3 has
    // a side of 16 cells and thus 640 pixels. The text is started afresh on each call.
    std::string Svg() {
        const int side = Side();
        svg_ = fmt::format(R"(<svg xmlns="http://www.w3.org/2000/svg" width="{0}" height="{0}" viewBox="0 0 {0} {0}">)",
                           side * CellPixels);
        Rect(0, 0, side, side, district_.BeyondColor);
        DrawBeyond();
        // The paved ground of the grid, with a kerb round it.
        const float kerb = 0.18f;
        // A plain rectangle 0.18 cells larger on each side. The paving laid over it leaves only
        // the rim to be seen as a kerb.
        Rect(margin_ - kerb, margin_ - kerb, Width() + 2 * kerb, Height() + 2 * kerb, district_.Seam);
        // The first tone goes under the whole grid at once; `DrawCell` only tints it.
        Rect(margin_, margin_, Width(), Height(), district_.Ground.front());
        for (int r = 0; r < Height(); ++r) {
            for (int c = 0; c < Width(); ++c) DrawCell(r, c);
        }
        DrawSeams();
        DrawShadows();
        return svg_ + "</svg>";
    }

    // The picture is square, so the longer side of the grid decides, with the margin added at both
    // ends.
    int Side() const { return std::max(Width(), Height()) + 2 * margin_; }

private:
    int Width() const { return static_cast<int>(rows_.front().size()); }
    int Height() const { return static_cast<int>(rows_.size()); }

    /// In cells, x along the columns and y along the rows. The picture is drawn the other way round, rows to the right
    /// and columns down, which the ground turned half round lays on the map.
    void Rect(float x, float y, float w, float h, std::string_view color, float opacity = 1) {
        // The axes are swapped here and nowhere else, so callers think in rows and columns.
        // `Rect(2, 3, 1, 0.5)` is written with x 120, y 80, width 20 and height 40. The opacity is
        // left out when the shape is solid.
        svg_ += fmt::format(R"(<rect x="{}" y="{}" width="{}" height="{}" fill="#{}"{}/>)", Number(y * CellPixels),
                            Number(x * CellPixels), Number(h * CellPixels), Number(w * CellPixels), color,
                            opacity < 1 ? fmt::format(R"( opacity="{}")", Number(opacity)) : "");
    }

    // Adds at most one tint and one short mark to a cell. The draw for row 0 and column 0 works
    // out as 0, so that cell is worn wherever the district has a third tone.
    void DrawCell(int r, int c) {
        const float x = static_cast<float>(margin_ + c);
        const float y = static_cast<float>(margin_ + r);
        const auto draw = Scatter(r, c);
        // Slabs of paving on the first tone, every other one a shade of the second, now and then a worn one of the
        // third: enough to tell the cells apart, not so much that the ground becomes a board.
        const auto& ground = district_.Ground;
        // The worn tone goes first and replaces the shade of the second. With one tone neither
        // applies, and the size tests also keep the indexes within the list.
        if (ground.size() > 2 && draw % 7 == 0) {
            Rect(x + Slab, y + Slab, 1 - 2 * Slab, 1 - 2 * Slab, ground[2], 0.45f);
        } else if (ground.size() > 1 && (r + c) % 2 == 1) {
            Rect(x + Slab, y + Slab, 1 - 2 * Slab, 1 - 2 * Slab, ground[1], 0.5f);
        }
        // About one cell in eleven has this mark. It starts between 0.2 and 0.52 and is 0.3 long,
        // so it ends at 0.82 at the latest and stays within its cell.
        if (draw % 11 == 3) Rect(x + 0.2f + (draw % 5) * 0.08f, y + 0.55f, 0.3f, 0.05f, district_.Seam, 0.6f);
    }

    /// The seams between the slabs, one line along every row and column of cells.
    void DrawSeams() {
        const float opacity = 0.55f;
        // Runs up to and including `Height()`, since the outer edges get a line too: 10 rows have
        // 11 lines. Each is centred on the border between two cells.
        for (int r = 0; r <= Height(); ++r) {
            Rect(static_cast<float>(margin_), static_cast<float>(margin_ + r) - Slab, static_cast<float>(Width()),
                 2 * Slab, district_.Seam, opacity);
        }
        for (int c = 0; c <= Width(); ++c) {
            Rect(static_cast<float>(margin_ + c) - Slab, static_cast<float>(margin_), 2 * Slab,
                 static_cast<float>(Height()), district_.Seam, opacity);
        }
    }

    /// Walls and cover cast a shadow away from the light, which falls from the upper left of the screen: towards +z,
    /// the lower column. The shadows are drawn opaque into one group that is then made faint, so that where two of
    /// them meet the ground darkens once.
    void DrawShadows() {
        svg_ += fmt::format(R"(<g opacity="{}">)", Number(ShadowOpacity));
        for (int r = 0; r < Height(); ++r) {
            for (int c = 0; c < Width(); ++c) {
                const char cell = rows_[r][c];
                if (cell != Wall && cell != Cover) continue;
                // A wall is taller than cover and so throws the longer shadow.
                const float reach = cell == Wall ? 0.55f : 0.3f;
                // The shadow keeps the far edge of its block and is stretched towards the lower
                // column. A wall in column 5 with a margin of 2 gives a start of 7 + 0.08 - 0.55 =
                // 6.53 and a width of 1.39. It ends at 7.92, which is where the block ends.
                Rect(static_cast<float>(margin_ + c) + Gap - reach, static_cast<float>(margin_ + r) + Gap,
                     1 - 2 * Gap + reach, 1 - 2 * Gap, district_.Shadow);
            }
        }
        svg_ += "</g>";
    }

    void DrawBeyond() {
        const int side = Side();
        const auto& detail = district_.BeyondDetail;
        for (int y = 0; y < side; ++y) {
            for (int x = 0; x < side; ++x) {
                // Counts the ring of one cell around the grid as inside, so that the kerb stays
                // free of marks. With a margin of 3 and 8 columns, x from 2 to 11 is skipped while
                // the grid itself covers 3 to 10.
                const bool inside =
                    x >= margin_ - 1 && x <= margin_ + Width() && y >= margin_ - 1 && y <= margin_ + Height();
                if (inside) continue;
                const auto draw = Scatter(y, x, 7);
                const float fx = static_cast<float>(x);
                const float fy = static_cast<float>(y);
                switch (district_.BeyondKind) {
                    case Beyond::Water:
                        // One cell in three has a ripple. It is shifted by up to 0.45 and is 0.45
                        // long, so it does not leave its cell.
                        if (draw % 3 == 0) Rect(fx + (draw % 4) * 0.15f, fy + 0.5f, 0.45f, 0.06f, detail, 0.45f);
                        break;
                    // Roads and rails are long lines and not marks in single cells, so they are
                    // drawn after this loop.
                    case Beyond::Road: break;
                    case Beyond::Rails: break;
                    case Beyond::Grass:
                        if (draw % 2 == 0)
                            Rect(fx + (draw % 5) * 0.15f, fy + (draw % 3) * 0.25f, 0.08f, 0.22f, detail, 0.6f);
                        break;
                    case Beyond::Gravel:
                        if (draw % 2 == 0)
                            Rect(fx + (draw % 5) * 0.17f, fy + (draw % 4) * 0.2f, 0.1f, 0.1f, detail, 0.5f);
                        break;
                    case Beyond::Tiles:
                        // The tile is a little smaller than its cell, which lets the ground colour
                        // show as a joint. Two strengths alternate like a chequerboard.
                        Rect(fx + 0.04f, fy + 0.04f, 0.92f, 0.92f, detail, (x + y) % 2 ? 0.25f : 0.12f);
                        break;
                }
            }
        }
        // Roads and rails run round the grid, a cell out from its kerb.
        const float near = static_cast<float>(margin_) - 2.6f;
        // `near` and `far` are the lower edges of two bands one cell wide, at equal distance from
        // the grid. With a margin of 4 and a longer side of 10 they are 1.4 and 15.6: the first
        // band ends at 2.4, which is 1.6 before the grid, and the second starts 1.6 after its end
        // at 14.
        const float far = static_cast<float>(margin_ + std::max(Width(), Height())) + 1.6f;
        const float length = static_cast<float>(side);
        if (district_.BeyondKind == Beyond::Road) {
            // The dashes run along the middle of each band, hence the half cell. Each step draws
            // one dash along x and one along y, which makes four lines round the grid.
            for (const float at : {near + 0.5f, far + 0.5f}) {
                for (float along = 0.2f; along < length; along += 1.5f) {
                    Rect(along, at - 0.04f, 0.7f, 0.08f, detail, 0.8f);
                    Rect(at - 0.04f, along, 0.08f, 0.7f, detail, 0.8f);
                }
            }
        }
        if (district_.BeyondKind == Beyond::Rails) {
            // Sleepers come first and rails second, so that the rails lie on top. Both are drawn
            // once in each direction, as the road's dashes are.
            for (const float at : {near, far}) {
                for (float along = 0; along < length; along += 0.5f) {
                    Rect(along, at + 0.05f, 0.18f, 0.9f, district_.Seam);
                    Rect(at + 0.05f, along, 0.9f, 0.18f, district_.Seam);
                }
                // Both offsets fall within the sleepers, which reach from 0.05 to 0.95 across the
                // band.
                for (const float rail : {0.22f, 0.72f}) {
                    Rect(0, at + rail, length, 0.07f, detail);
                    Rect(at + rail, 0, 0.07f, length, detail);
                }
            }
        }
    }

    // District and rows are only referred to and must outlive the picture.
    const District& district_;
    const std::vector<std::string>& rows_;
    int margin_;
    std::string svg_;
};

/// The scene of one location, as a template.
class MapScene {
public:
    MapScene(const District& district, const LocationGrid& location, const Setting& recipe)
        : district_(district), location_(location), recipe_(recipe) {}

    // `side` has to be the `Side()` of the ground picture made for the same grid and margin. The
    // text is written from top to bottom in one pass: every line belongs to the last node opened
    // at a lesser depth, so the order of the calls is the structure of the scene.
    std::string Yaml(int side) {
        text_ = fmt::format("# The battle map of {}, made from its grid and the table of the district {}.\n",
                            location_.Id, district_.Name);
        // Columns run along z and rows along x, so the width is a size in z and the height one in
        // x.
        const float width = static_cast<float>(Width()) * CellSpacing;
        const float height = static_cast<float>(Height()) * CellSpacing;
        // The first cell's middle is the origin and the last one's lies `Height() - 1` steps away,
        // so the centre is half of that: 11 rows give -10 * 0.98 / 2 = -4.9.
        const float centreX = -static_cast<float>(Height() - 1) * CellSpacing / 2;
        const float centreZ = -static_cast<float>(Width() - 1) * CellSpacing / 2;
        // Works the margin back out of the side: 16 with a longer side of 10 gives 3. The
        // buildings use it to know how far to go on.
        const float margin = static_cast<float>(side - std::max(Width(), Height())) / 2;

        Line(0, "/Ground:");
        Line(1, "tag: Ground");
        Line(1, "layer: RaycastGround");
        Line(1, "position: " + Vector(centreX, 0, centreZ));
        // This is the half turn that the swapped axes in `GroundPicture::Rect` count on. Neither
        // can be changed alone.
        Line(1, "rotation: [0, 180, 0]");
        // The sprite is the picture that `BuildBattleMaps` stores as "Ground/" and the location's
        // id. Its size includes the margin, so a side of 16 cells gives 15.68.
        Line(1, fmt::format("Decal: {{sprite: Ground/{}, size: [{}, {}], renderQueue: {}}}", location_.Id,
                            Number(static_cast<float>(side) * CellSpacing),
                            Number(static_cast<float>(side) * CellSpacing), GroundQueue));
        // Covers the grid alone and not the margin. It is 0.1 thick with its middle at -0.05, so
        // its top lies at height 0, where walls and cover stand.
        Line(1, fmt::format("BoxCollider: {{center: [0, -0.05, 0], size: {}}}", Vector(height, 0.1f, width)));

        Walls();
        CoverProps();
        Background(margin);
        CameraRig(centreX, centreZ);
        return text_;
    }

private:
    int Width() const { return static_cast<int>(location_.Rows.front().size()); }
    int Height() const { return static_cast<int>(location_.Rows.size()); }

    // Nesting in the template is by indentation, two spaces for each depth.
    void Line(int depth, std::string_view text) { text_.append(2 * depth, ' ').append(text).append("\n"); }

    // Opens a node under the current section and gives it the recipe's common fields and a
    // collider. The node stays open, so the caller can add its own picture at depth 2 straight
    // afterwards.
    void Obstacle(std::string_view name, float x, float z, float sizeX, float sizeY, float sizeZ) {
        Line(1, fmt::format("/{}:", name));
        Line(2, "position: " + Vector(x, 0, z));
        for (const Setting& entry : recipe_.EntriesOf("obstacle")) {
            Line(2, fmt::format("{}: {}", entry.Key(), WriteInline(entry)));
        }
        // A box is placed by its middle, so it is raised by half its height to stand on the
        // ground.
        Line(2, fmt::format("BoxCollider: {{center: {}, size: {}}}", Vector(0, sizeY / 2, 0),
                            Vector(sizeX, sizeY, sizeZ)));
    }

    /// The fields of a box that carries drawn faces, once a cell along its sides; nothing for none.
    static std::string Faces(const std::string& face, const std::string& end) {
        // The text starts with a comma because it is put behind the last field inside the braces
        // of a `BoxProp`. Empty text leaves those braces valid.
        if (face.empty()) return {};
        std::string fields = fmt::format(", face: Faces/{}, faceWidth: {}", face, Number(CellSpacing));
        if (!end.empty() && end != face) fields += fmt::format(", faceEnd: Faces/{}", end);
        return fields;
    }

    void Walls() {
        Line(0, "/Walls:");
        int number = 0;
        for (const Block& block : WallBlocks(location_.Rows)) {
            // One draw from the block's first cell serves the whole block, so its height is even.
            const auto draw = Scatter(block.Row, block.Column, 1);
            // A block of 3 rows is 3 * 0.98 - 0.08 = 2.86 long. If it starts at row 2, its middle
            // is at row 3 and x is -2.94.
            const float sizeX = static_cast<float>(block.Rows) * CellSpacing - Gap;
            const float sizeZ = static_cast<float>(block.Columns) * CellSpacing - Gap;
            // The remainder gives 0 to 4, and so five even steps. With the default range these are
            // 1, 1.075, 1.15, 1.225 and 1.3.
            const float sizeY =
                district_.WallLow + (district_.WallHigh - district_.WallLow) * static_cast<float>(draw % 5) / 4;
            const float x = -(static_cast<float>(block.Row) + static_cast<float>(block.Rows - 1) / 2) * CellSpacing;
            const float z =
                -(static_cast<float>(block.Column) + static_cast<float>(block.Columns - 1) / 2) * CellSpacing;
            Obstacle(fmt::format("Wall{}", ++number), x, z, sizeX, sizeY, sizeZ);
            // Tones are taken in turn and not by hash. Names count from 1 while the list starts at
            // 0, hence the subtraction.
            const Tones& tones = district_.Walls[static_cast<std::size_t>(number - 1) % district_.Walls.size()];
            Line(2, fmt::format("BoxProp: {{size: {}, top: {}, left: {}, right: {}{}}}", Vector(sizeX, sizeY, sizeZ),
                                tones.Top, tones.Left, tones.Right, Faces(district_.WallFace, district_.WallEnd)));
        }
    }

    void CoverProps() {
        Line(0, "/Cover:");
        int number = 0;
        for (int r = 0; r < Height(); ++r) {
            for (int c = 0; c < Width(); ++c) {
                // Unlike walls, cells of cover are not joined: each is an obstacle of its own,
                // with its own picture.
                if (location_.Rows[r][c] != Cover) continue;
                const float size = CellSpacing - 2 * Gap;
                Obstacle(fmt::format("Cover{}", ++number), -static_cast<float>(r) * CellSpacing,
                         -static_cast<float>(c) * CellSpacing, size, 0.6f, size);
                // Upright, the picture is as wide as the cell looks from the camera's corner.
                Line(2,
                     fmt::format("SpriteRenderer: {{sprite: Props/{}, size: [{}, {}], face: Upright}}",
                                 Pick(district_.Cover, Scatter(r, c, 2)), Number(size * 1.3f), Number(size * 1.04f)));
            }
        }
    }

    /// The district beyond the far edges: buildings in the tones of its skyline, and its own things before them.
    void Background(float margin) {
        Line(0, "/Beyond:");
        int buildings = 0;
        int things = 0;
        // Along the far row edge (towards -x) and the far column edge (towards -z), from the near corner outwards.
        for (const bool alongRows : {false, true}) {
            // The first pass sets buildings beyond the last row, side by side along the columns.
            // The second sets them beyond the last column, along the rows. `length` is the edge
            // they follow, and `edge` is how far out they begin, both in cells.
            const int length = alongRows ? Height() : Width();
            const float edge = static_cast<float>(alongRows ? Width() : Height()) + 1.2f;
            // The loop has no step here. Each building moves `at` on by its own width at the end,
            // so they stand side by side with only the gap between them. Since a width is at least
            // 2, the loop ends.
            for (float at = -1.5f; at < static_cast<float>(length) + margin;) {
                // Widths are whole numbers, so `at` always ends in a half and ten times it is a
                // whole number, beginning with -15. The direction goes in as the column, 0 or 1,
                // so that the two rows of buildings differ.
                const auto draw = Scatter(static_cast<int>(at * 10), alongRows, 3);
                // Widths are 2 to 4 cells, depths 2 or 3, and heights 2.2 to 4.9.
                const float span = 2.0f + static_cast<float>(draw % 3);
                const float depth = 2.0f + static_cast<float>(draw % 2);
                const float rise = 2.2f + static_cast<float>(draw % 7) * 0.45f;
                // Adding half the depth puts every front 1.2 cells behind `edge`, however deep the
                // building is.
                const float across = edge + 1.2f + depth / 2;
                const float along = at + span / 2;
                // `along` and `across` change places between the two passes. The sizes are swapped
                // in the same way where the box is written.
                const float x = -(alongRows ? along : across) * CellSpacing;
                const float z = -(alongRows ? across : along) * CellSpacing;
                const float sizeAlong = span * CellSpacing - Gap;
                const float sizeAcross = depth * CellSpacing - Gap;
                // The shift keeps the tone from simply following the remainders that chose the
                // size.
                const Tones& tones = Pick(district_.Skyline, draw >> 3);
                Line(1, fmt::format("/Building{}:", ++buildings));
                Line(2, "position: " + Vector(x, 0, z));
                Line(2,
                     fmt::format("BoxProp: {{size: {}, top: {}, left: {}, right: {}{}}}",
                                 alongRows ? Vector(sizeAlong, rise, sizeAcross) : Vector(sizeAcross, rise, sizeAlong),
                                 tones.Top, tones.Left, tones.Right, Faces(district_.Facade, "")));
                // Between the grid and the buildings stand the district's things, now and then.
                if (draw % 2 == 0) {
                    // It stands in line with the middle of its building, 1.2 cells before the
                    // front. The test above uses the same remainder as the depth, so only
                    // buildings 2 cells deep have a thing before them.
                    const float thingAcross = edge;
                    Line(1, fmt::format("/Thing{}:", ++things));
                    Line(2, "position: " + Vector(-(alongRows ? along : thingAcross) * CellSpacing, 0,
                                                  -(alongRows ? thingAcross : along) * CellSpacing));
                    Line(2, fmt::format("SpriteRenderer: {{sprite: Props/{}, size: [0.9, 1.8], face: Upright}}",
                                        Pick(district_.Scatter, draw >> 5)));
                }
                at += span;
            }
        }
    }

    /// The battle's camera on its three nodes: the rig at the centre of the map, the holder that pans, and the camera,
    /// which looks down at the map from the corner of its first cell.
    void CameraRig(float centreX, float centreZ) {
        const Setting& camera = recipe_.Require("camera");
        // The angles are in degrees. The other two are the camera's orthographic size and its
        // distance from the centre of the map.
        camera.AllowOnly({"pitch", "yaw", "size", "distance"});
        const float pitch = camera.Require("pitch").AsFloat();
        const float yaw = camera.Require("yaw").AsFloat();
        const float distance = camera.Require("distance").AsFloat();
        constexpr float Radians = 3.14159265f / 180;
        // The three values form the direction of view, of length 1. The camera is set back from
        // the rig by `distance` against it and so looks at the map's centre. A pitch of 30, a yaw
        // of 0 and a distance of 10 put it at [0, 5, -8.66].
        const float forwardX = std::sin(yaw * Radians) * std::cos(pitch * Radians);
        const float forwardY = -std::sin(pitch * Radians);
        const float forwardZ = std::cos(yaw * Radians) * std::cos(pitch * Radians);
        // `CheckBattleMap` asks for a camera that has a parent and a grandparent, so both nodes
        // above it are needed.
        Line(0, "/CameraControl:");
        Line(1, "position: " + Vector(centreX, 0, centreZ));
        Line(1, "/Holder:");
        Line(2, "/Camera:");
        Line(3, "position: " + Vector(-forwardX * distance, -forwardY * distance, -forwardZ * distance));
        Line(3, "rotation: " + Vector(pitch, yaw, 0));
        // In an orthographic view the size decides how much is seen, and the distance does not.
        // The far limit grows with the distance so that the ground behind the centre is still
        // drawn.
        Line(3, fmt::format("Camera: {{orthographic: true, orthographicSize: {}, farClip: {}, background: {}}}",
                            Number(camera.Require("size").AsFloat()), Number(distance * 3), district_.Sky));
    }

    // The three references belong to `BuildBattleMaps` and must outlive the scene.
    const District& district_;
    const LocationGrid& location_;
    const Setting& recipe_;
    std::string text_;
};

}  // namespace

// Gathers the records of every data file under the folder. The files are sorted first, so the
// locations come in the same order on every machine.
std::vector<LocationGrid> ReadLocationGrids(const fs::path& dataFolder) {
    if (!fs::is_directory(dataFolder)) throw IOException("There is no folder '" + dataFolder.string() + "'.");
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(dataFolder)) {
        if (entry.is_regular_file() && entry.path().extension() == ".yaml") files.push_back(entry.path());
    }
    std::ranges::sort(files);

    std::vector<LocationGrid> locations;
    for (const fs::path& file : files) {
        const std::string text = engine::ReadFile(file);
        // A cheap look at the text saves parsing files without locations. The word must begin a
        // line, so an indented "Location:" inside another record does not count.
        if (!text.starts_with("Location:") && !Contains(text, "\nLocation:")) continue;
        const Setting data = Setting::Parse(text, "content/data/" + file.lexically_relative(dataFolder).string());
        for (const Setting& record : data.ItemsOf("Location")) {
            // The place is kept so that later errors can point at the record in the game data.
            LocationGrid location{record.Require("Id").AsText(), {}, record.Place()};
            const Setting& grid = record.Require("Grid");
            // Spaces may be used to line a grid up, and "# . +" is read as "#.+". Lines that are
            // then empty, such as a last one, are no rows.
            for (std::string row : Split(grid.AsText(), '\n')) {
                std::erase(row, ' ');
                if (row.empty()) continue;
                if (row.find_first_not_of(CellCharacters) != std::string::npos) {
                    grid.Fail(fmt::format("a grid is drawn with '{}' only", CellCharacters));
                }
                location.Rows.push_back(std::move(row));
            }
            // From here on a grid has at least one row, and all its rows are equally long.
            // `WallBlocks` and both drawing classes take the width from the first row and rely on
            // this.
            if (location.Rows.empty() || std::ranges::any_of(location.Rows, [&](const std::string& row) {
                    return row.size() != location.Rows.front().size();
                })) {
                grid.Fail("a grid has rows of one length");
            }
            locations.push_back(std::move(location));
        }
    }
    return locations;
}

/// What the battle's scene takes beside its map, each by the source that it is or the name that the game loads.
constexpr std::string_view SharedParts[] = {"mouseTile", "ghost",  "grid",         "gridTexture", "ring",
                                            "shading",   "shield", "tutorialHand", "lookCircle"};

void CheckSharedParts(const Setting& recipe, const fs::path& assets) {
    const Setting& shared = recipe.Require("shared");
    // Refuses parts that are not in the table; the loop after it calls `Require` for each part in
    // the table, so the two together demand exactly that set.
    for (const Setting& part : shared.Entries()) {
        if (std::ranges::find(SharedParts, part.Key()) == std::end(SharedParts))
            part.Fail("the battle takes no such part");
    }
    for (const std::string_view part : SharedParts) shared.Require(part);
    // With an empty path only the names of the parts are checked, not whether they exist.
    if (assets.empty()) return;
    const fs::path aliases = assets / "aliases.yaml";
    std::optional<Setting> aliasList;
    if (fs::exists(aliases)) aliasList = Setting::Parse(engine::ReadFile(aliases), "content/assets/aliases.yaml");
    for (const Setting& part : shared.Entries()) {
        const std::string& name = part.AsText();
        // The prefix tells the two kinds apart. A name with it is one that the game loads and must
        // be a key in the alias list; without that list it is not found. Anything else must be a
        // file under the assets folder.
        const bool found = name.starts_with("Assets/")
                               ? aliasList && aliasList->Find(name) != nullptr
                               : engine::IsSafeRelativePath(name) && fs::is_regular_file(assets / name);
        if (!found) {
            part.Fail(fmt::format("the battle has no {} '{}': {}", part.Key(), name,
                                  name.starts_with("Assets/") ? "name it in aliases.yaml" : "there is no such file"));
        }
    }
}

std::vector<TabledSource> BuildBattleMaps(const Setting& recipe, const std::vector<LocationGrid>& locations,
                                          const fs::path& assets) {
    // Returns two sources for each location, the picture and then the scene, in the order of
    // `locations`. Their names are relative to the recipe's folder.
    recipe.AllowOnly({"grids", "margin", "obstacle", "camera", "shared", "districts"});
    CheckSharedParts(recipe, assets);
    const int margin = static_cast<int>(recipe.Require("margin").AsInteger());
    if (margin < 2) recipe.Require("margin").Fail("the ground reaches at least two cells beyond the grid");

    std::vector<District> districts;
    // Holds indexes and not pointers, because `districts` moves its elements as it grows.
    std::map<std::string, std::size_t, std::less<>> districtOf;
    for (const Setting& table : recipe.EntriesOf("districts")) {
        districts.emplace_back(table);
        for (const Setting& id : table.Require("locations").Items()) {
            // A location may be listed once in the whole recipe. Together with the check of
            // unknown ids here and of unlisted locations below, this matches the recipe and the
            // game data one to one.
            if (!districtOf.emplace(id.AsText(), districts.size() - 1).second) id.Fail("the location has a district");
            if (std::ranges::find(locations, id.AsText(), &LocationGrid::Id) == locations.end()) {
                id.Fail(fmt::format("the game data has no location '{}'", id.AsText()));
            }
        }
    }

    std::vector<TabledSource> sources;
    for (const LocationGrid& location : locations) {
        const auto found = districtOf.find(location.Id);
        if (found == districtOf.end()) {
            throw ContentException(
                fmt::format("{}: the location '{}' has no battle map: list it under a district of {}", location.Place,
                            location.Id, recipe.Place()));
        }
        const District& district = districts[found->second];
        GroundPicture ground(district, location.Rows, margin);
        // The side follows from the grid and the margin alone, so it may be asked for before the
        // picture is drawn.
        const int side = ground.Side();
        sources.push_back({"Ground/" + location.Id + ".svg", ground.Svg()});
        sources.push_back({location.Id + ".yaml", MapScene(district, location, recipe).Yaml(side)});
    }
    return sources;
}

// Takes only files directly in the folder: "assets/battle/maps/dock.prefab" is a map,
// "assets/battle/maps/old/dock.prefab" is not. The key is expected in lower case.
bool IsBattleMap(std::string_view key) {
    constexpr std::string_view Folder = "assets/battle/maps/";
    return key.starts_with(Folder) && key.ends_with(".prefab") && key.find('/', Folder.size()) == key.npos;
}

// Visits every node once, using a list of open nodes in place of recursion. It throws at the first
// fault it meets, so it reports one at a time.
void CheckBattleMap(const engine::Node& map, std::string_view source) {
    // Each text passed in continues the sentence "the battle map has no", which is why they are
    // worded as things that are absent.
    const auto fail = [&](std::string_view what) {
        throw ContentException(fmt::format("{}: the battle map has no {}", source, what));
    };
    const int world = engine::Layers::Parse("World");
    const int ground = engine::Layers::Parse("RaycastGround");
    bool hasGround = false;
    bool hasCamera = false;
    std::vector<const engine::Node*> open{&map};
    while (!open.empty()) {
        const engine::Node& node = *open.back();
        open.pop_back();
        for (const engine::Node* child : node.Children()) open.push_back(child);
        // Every node with this tag has to pass, not just one of them.
        if (node.CompareTag("Ground")) {
            if (node.Layer() != ground) fail(fmt::format("ground on the layer RaycastGround ({} is not)", node.Path()));
            if (!node.GetComponent<engine::Collider>()) fail(fmt::format("collider on its ground {}", node.Path()));
            hasGround = true;
        }
        if (const auto* camera = node.GetComponent<engine::Camera>()) {
            const engine::Node* holder = node.Parent();
            // One suitable camera is enough. Others that are not orthographic or sit too high in
            // the tree are no error, and a later one cannot undo the result.
            hasCamera = hasCamera || (camera->Orthographic && holder && holder->Parent());
        }
        // Nodes on the layer World need both components; those on other layers are not held to
        // this.
        if (node.Layer() == world &&
            (!node.GetComponent<engine::Renderer>() || !node.GetComponent<engine::Collider>())) {
            fail(fmt::format("renderer and collider on its static object {}", node.Path()));
        }
    }
    // That something is absent is known only once all nodes have been seen, so these two checks
    // follow the walk.
    if (!hasGround) fail("node tagged Ground");
    if (!hasCamera) fail("orthographic camera under a holder under its rig");
}

}  // namespace scorvex::content

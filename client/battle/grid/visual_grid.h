#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "base/enums.h"
#include "engine/math/color.h"
#include "engine/math/vector.h"

namespace scorvex {

/// What a shown cell, or one side of its outline, carries: any combination of these.
enum class VisualTileType : std::int32_t {
    Free = 1,
    DebugTile = 2,
    InAbilityZone = 4,
    LethalArea = 8,
    SelectedChar = 16,
    CharEnemy = 32,
    SelectedTile = 64,
    EdgeOfMovement = 128,
    /// A flag like the others: a side that carries it is collapsed, a tile that is exactly it is not drawn.
    Unused = 256,
    EdgeOfUtility = 512,
    LargeStaticObstacle = 2048,
    CoverZone = 4096,
    InUtilityItemZone = 8192,
    EdgeOfStuff = 16384,
    EdgeOfAttack = 32768,
};
SCORVEX_FLAGS(VisualTileType, Free, DebugTile, InAbilityZone, LethalArea, SelectedChar, CharEnemy, SelectedTile,
              EdgeOfMovement, Unused, EdgeOfUtility, LargeStaticObstacle, CoverZone, InUtilityItemZone, EdgeOfStuff,
              EdgeOfAttack)

namespace VisualTileTypeExtensions {
constexpr bool HasFlagFast(VisualTileType value, VisualTileType flag) {
    return (static_cast<std::int32_t>(value) & static_cast<std::int32_t>(flag)) != 0;
}
}  // namespace VisualTileTypeExtensions

/// The sides of a cell, as flags.
enum class TileBorder : std::int32_t { None = 0, Top = 1, Bottom = 2, Left = 4, Right = 8, All = 15 };
SCORVEX_FLAGS(TileBorder, None, Top, Bottom, Left, Right, All)

/// One side of a cell and what it shows.
struct Border {
    TileBorder side = TileBorder::None;
    VisualTileType type{};

    friend bool operator==(const Border&, const Border&) = default;
};

/// The four sides of a shown cell. Records that are copied share it: whoever changes a side changes it for all.
class CellBorders {
public:
    explicit CellBorders(VisualTileType type = {})
        : Top{TileBorder::Top, type},
          Bottom{TileBorder::Bottom, type},
          Left{TileBorder::Left, type},
          Right{TileBorder::Right, type} {}

    Border Top;
    Border Bottom;
    Border Left;
    Border Right;

    /// Top, bottom, left, right: the order in which the grid draws them.
    std::array<Border, 4> Sides() const { return {Top, Bottom, Left, Right}; }
    const Border* begin() const { return &Top; }
    const Border* end() const { return &Right + 1; }

    /// A new set whose every side carries both sets' flags.
    friend std::shared_ptr<CellBorders> operator|(const CellBorders& a, const CellBorders& b);
};

/// One cell to draw. `i` is its ortho x (the cell's Y), `j` its ortho z (the cell's X).
struct VisualGridData {
    /// The cell (i, j), its four sides carrying `type`.
    VisualGridData(std::int32_t i, std::int32_t j, VisualTileType type);
    /// The cell at an ortho position, truncated toward zero.
    VisualGridData(engine::Vec3 position, VisualTileType type);
    /// Takes `borders` as it is: the record shares it.
    VisualGridData(engine::Vec3 position, VisualTileType type, std::shared_ptr<CellBorders> borders,
                   engine::Vec2 phaseShiftUV, engine::Vec3 dir);

    std::int32_t i = 0;
    std::int32_t j = 0;
    VisualTileType type{};
    std::shared_ptr<CellBorders> borders;
    engine::Vec2 phaseShiftUV;
    engine::Vec3 dir;
    engine::Vec3 orthoPosition;
};

/// A cell as the key of the tile dictionaries: integers, so that -0.0 and 0.0 are one cell.
struct CellKey {
    std::int32_t i = 0;
    std::int32_t j = 0;

    static CellKey Of(const VisualGridData& record) { return {record.i, record.j}; }
    friend constexpr bool operator==(CellKey, CellKey) = default;
    friend constexpr auto operator<=>(CellKey, CellKey) = default;
};

struct CellKeyHash {
    std::size_t operator()(CellKey key) const {
        return std::hash<std::int64_t>{}((static_cast<std::int64_t>(key.i) << 32) ^ static_cast<std::uint32_t>(key.j));
    }
};

/// The battle grid's palette.
struct GridPalette {
    static constexpr engine::Color COLOR_CHAR_ALLY_TILE{0, 0.972f, 0.317f, 1};
    static constexpr engine::Color COLOR_CHAR_TEMPSELECTED_TILE{1, 1, 0, 1};
    static constexpr engine::Color COLOR_CHAR_ENEMY_TILE{1, 0.113f, 0.015f, 1};
    static constexpr engine::Color COLOR_SELECTED_TILE{0.06f, 0.87f, 0.329f, 1};
    static constexpr engine::Color COLOR_ABILITYZONE_TILE{1, 0.113f, 0.015f, 0.24f};
    static constexpr engine::Color COLOR_LETHALAREA_TILE{1, 0.85f, 0, 0.38f};
    static constexpr engine::Color COLOR_EDGEOFMOVENEMT{0, 0.972f, 0.317f, 1};
    static constexpr engine::Color COLOR_EDGEOFABILITY{1, 1, 0, 1};
    static constexpr engine::Color COLOR_EDGEOFATTACK{1, 0, 0, 1};
    static constexpr engine::Color COLOR_EDGEOFUTILITIITEM{0.066f, 0.792f, 1, 1};
    static constexpr engine::Color COLOR_LARGESTATICOBSTACLE_TILE{1, 1, 0, 0.24f};
    static constexpr engine::Color COLOR_COVERZONE_TILE{1, 0.113f, 0.015f, 0.24f};
    static constexpr engine::Color COLOR_TUTORIAL_SELECTED_CELL{1, 1, 0, 1};
    static constexpr engine::Color COLOR_DEFAULT_TILE{1, 1, 1, 0};
};

}  // namespace scorvex

namespace scorvex {

/// The shown cells by cell, in the order they came: a record that replaces another keeps its place.
class TileRecords {
public:
    bool empty() const { return records_.empty(); }
    std::size_t size() const { return records_.size(); }
    const VisualGridData* Find(CellKey key) const;
    VisualGridData* Find(CellKey key);
    /// Adds the record, or replaces the one of its cell.
    void Put(const VisualGridData& record);
    const std::vector<VisualGridData>& Values() const { return records_; }
    auto begin() const { return records_.begin(); }
    auto end() const { return records_.end(); }

private:
    std::vector<VisualGridData> records_;
    std::unordered_map<CellKey, std::size_t, CellKeyHash> index_;
};

}  // namespace scorvex

/*
 * Builds the records of shown cells and stores them so that they can be found by cell yet walked
 * in a stable order. TileRecords keeps the records in a vector and maps each cell's key to a
 * position in it; no operation removes a record, so those positions stay valid.
 */
#include "client/battle/grid/visual_grid.h"

#include "base/numerics.h"

namespace scorvex {

std::shared_ptr<CellBorders> operator|(const CellBorders& a, const CellBorders& b) {
    auto both = std::make_shared<CellBorders>();
    both->Top.type = a.Top.type | b.Top.type;
    both->Bottom.type = a.Bottom.type | b.Bottom.type;
    both->Left.type = a.Left.type | b.Left.type;
    both->Right.type = a.Right.type | b.Right.type;
    return both;
}

VisualGridData::VisualGridData(std::int32_t i, std::int32_t j, VisualTileType type)
    : i(i),
      j(j),
      type(type),
      borders(std::make_shared<CellBorders>(type)),
      orthoPosition{static_cast<float>(i), 0, static_cast<float>(j)} {}

VisualGridData::VisualGridData(engine::Vec3 position, VisualTileType type)
    : VisualGridData(position, type, std::make_shared<CellBorders>(type), {}, {}) {}

// Only i and j are truncated: position (2.9, 0, -0.5) becomes cell (2, 0), while orthoPosition
// keeps the fractions.
VisualGridData::VisualGridData(engine::Vec3 position, VisualTileType type, std::shared_ptr<CellBorders> borders,
                               engine::Vec2 phaseShiftUV, engine::Vec3 dir)
    : i(TruncateToInt(position.X)),
      j(TruncateToInt(position.Z)),
      type(type),
      borders(std::move(borders)),
      phaseShiftUV(phaseShiftUV),
      dir(dir),
      orthoPosition(position) {}

}  // namespace scorvex

namespace scorvex {

const VisualGridData* TileRecords::Find(CellKey key) const {
    const auto found = index_.find(key);
    return found == index_.end() ? nullptr : &records_[found->second];
}

VisualGridData* TileRecords::Find(CellKey key) {
    const auto found = index_.find(key);
    return found == index_.end() ? nullptr : &records_[found->second];
}

// The size read before the push is the new record's position. A push may move the vector's
// storage, so a pointer from Find must not be kept across a Put.
void TileRecords::Put(const VisualGridData& record) {
    const auto [at, isNew] = index_.try_emplace(CellKey::Of(record), records_.size());
    if (isNew) {
        records_.push_back(record);
    } else {
        records_[at->second] = record;
    }
}

}  // namespace scorvex

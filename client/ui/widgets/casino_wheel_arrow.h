#pragma once

#include "engine/core/signal.h"
#include "engine/scene/component.h"

namespace scorvex {

/// Spins to the sector that was rolled. A new arrow starts where the last one stopped.
class UiCasinoWheelArrow final : public engine::Component {
public:
    static constexpr int SectorCount = 24;

    static const RecordType& Table();

    void MoveToSector(int sector);
    float GetAngleFromSectorCenter(int sector) const;
    /// Somewhere well inside the sector.
    float GetAngleFromSector(int sector) const;

    engine::Signal<> OnComplete;

private:
    void OnFirstFrame() override;
    void Turn(float angle);

    float sectorAngleStep_ = -15;
    /// The least and the most seconds of a spin.
    engine::Vec2 spinTimeRange_{8, 8};
    float angle_ = 0;
    engine::Task<> sequence_;
};

}  // namespace scorvex

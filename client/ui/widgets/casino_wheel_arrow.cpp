#include "client/ui/widgets/casino_wheel_arrow.h"

#include "engine/animation/tween.h"
#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/scene/fields.h"

namespace scorvex {
namespace {

constexpr float FullTurns = 3 * 360;

float& RestingAngle() {
    struct WheelMemory {
        float Angle = 0;
    };
    return engine::Engine::Current().Service<WheelMemory>().Angle;
}

}  // namespace

SCORVEX_COMPONENT(UiCasinoWheelArrow, engine::Component, sectorAngleStep_, spinTimeRange_)

void UiCasinoWheelArrow::OnFirstFrame() {
    if (sequence_.IsDone()) Turn(RestingAngle());
}

float UiCasinoWheelArrow::GetAngleFromSectorCenter(int sector) const {
    if (sector < 0 || sector >= SectorCount) throw ArgumentOutOfRangeException(fmt::format("sector {}", sector));
    return sectorAngleStep_ * static_cast<float>(sector);
}

float UiCasinoWheelArrow::GetAngleFromSector(int sector) const {
    const float leeway = (std::abs(sectorAngleStep_) - 5) / 2;
    return GetAngleFromSectorCenter(sector) + engine::RandomFloat(-1, 1) * leeway;
}

void UiCasinoWheelArrow::MoveToSector(int sector) {
    const float from = std::fmod(angle_, 360.0f);
    // The turn to the sector's angle less the full turns goes the shortest way there, as a rotation tween does in
    // its fastest mode: the full turns name the same place and are not travelled.
    float shortest = std::fmod(GetAngleFromSector(sector) - FullTurns - from, 360.0f);
    if (shortest > 180) shortest -= 360;
    if (shortest <= -180) shortest += 360;
    const float to = from + shortest;
    const float seconds = engine::RandomFloat(spinTimeRange_.X, spinTimeRange_.Y);
    sequence_.Stop();
    sequence_ = engine::Tween(*this, from, to, seconds, engine::Ease::InOutCubic, [this](float angle) { Turn(angle); });
    sequence_.Then(*this, [this] {
        RestingAngle() = angle_;
        OnComplete.Raise();
    });
}

void UiCasinoWheelArrow::Turn(float angle) {
    angle_ = angle;
    GetNode().SetLocalRotation(engine::Quat::FromEuler({0, 0, angle}));
}

}  // namespace scorvex

#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "client/ui/framework/ui_canvas.h"
#include "client/ui/widgets/markers.h"
#include "engine/ui/controls.h"
#include "engine/ui/graphic.h"
#include "engine/ui/label.h"

namespace scorvex {

/// Follows one process, and glows once it has finished.
class UiProcessMarker : public UiMarker {
public:
    static const RecordType& Table();

    void UpdateMarker() override;

protected:
    /// Below 1 for none.
    std::int32_t currentRaidProcessId_ = 0;

private:
    /// The kind that follows the process, and those that fail.
    virtual UiMarkerEnum FollowingKind() const = 0;
    virtual bool Refuses(UiMarkerEnum kind) const = 0;
};

/// On the panel of a raid.
class UiRaidMarker final : public UiProcessMarker {
public:
    static const RecordType& Table();
    void SetRaidProcess(std::int32_t id) { currentRaidProcessId_ = id; }

private:
    UiMarkerEnum FollowingKind() const override { return UiMarkerEnum::CanFinishRaidProcess; }
    bool Refuses(UiMarkerEnum kind) const override;
};

/// On a training slot.
class UiTrainingMarker final : public UiProcessMarker {
public:
    static const RecordType& Table();
    void SetProcessId(std::int32_t id) { currentRaidProcessId_ = id; }

private:
    UiMarkerEnum FollowingKind() const override { return UiMarkerEnum::CanFinishPlaycardTraining; }
    bool Refuses(UiMarkerEnum kind) const override { return kind == UiMarkerEnum::HasAnyFinishedPlaycardTraining; }
};

/// One slot of the training screen: locked, free, or holding a playcard with its countdown or its complete caption.
class UiTrainingSlot final : public engine::Component {
public:
    static const RecordType& Table();

    void SetTimer(const std::string& timerValue);
    void SetComplete();

    engine::Button& Button() const { return *button_; }
    engine::Image& PlaycardIcon() const { return *playcardIcon_; }
    engine::Node& PlaycardBlock() const { return *playcardBlock_; }
    engine::Node& FreeSlotBlock() const { return *freeSlotBlock_; }
    engine::Node& LockedSlotBlock() const { return *lockedSlotBlock_; }
    UiTrainingMarker& TrainingMarker() const { return *trainingMarker_; }
    const engine::Label& TimerText() const { return *timerText_; }
    bool IsComplete() const;

private:
    engine::Handle<engine::Button> button_;
    engine::Handle<engine::Image> playcardIcon_;
    engine::Handle<engine::Node> playcardBlock_;
    engine::Handle<engine::Node> freeSlotBlock_;
    engine::Handle<engine::Node> lockedSlotBlock_;
    engine::Handle<engine::Label> timerText_;
    engine::Handle<engine::Node> completeLabel_;
    engine::Handle<engine::Node> occupationLabel_;
    engine::Handle<UiTrainingMarker> trainingMarker_;
};

/// The training slots beside the playcard list. The training state fills them.
class UiTrainingCanvas final : public UiCanvas {
public:
    static const RecordType& Table();

    const std::vector<engine::Handle<UiTrainingSlot>>& Slots() const { return slots_; }

private:
    std::vector<engine::Handle<UiTrainingSlot>> slots_;
};

}  // namespace scorvex

#pragma once

#include <cstdint>

#include "base/shared.h"
#include "client/ui/framework/canvas_element.h"
#include "engine/ui/controls.h"
#include "engine/ui/graphic.h"
#include "engine/ui/label.h"
#include "shared/data/values/items_with_quantity.h"

namespace scorvex {

class PlaycardData;

struct PlaycardEquipment;
struct ProcessComponent;
enum class PlaycardEquipmentRarity : std::uint32_t;

/// One of the five equipment slots of a playcard: the piece that it wears, the piece being fitted with its
/// countdown, or a greyed piece that would fit. A tap collects a finished fitting, offers to speed a running one up, or
/// opens the choice of equipment for the slot.
class PlaycardInfoSlot final : public UiCanvasElement {
public:
    static const RecordType& Table();

    void SetPlaycard(Shared<PlaycardData> data) { playcardData_ = std::move(data); }
    /// With no default piece the slot is empty and shows no icon.
    void SetEmpty(const PlaycardEquipment* defaultItemTemplate, std::int32_t slot);
    void SetData(const PlaycardEquipment& info);
    void SetData(Shared<ProcessComponent> processComponent);
    engine::Task<> OnClicked();
    void UpdateTimer();
    /// What the speed-up of the fitting shown costs now: the price that the boost command charges.
    ItemsWithQuantity SpeedUpPrice() const;

    bool IsEmpty() const { return isEmpty_; }
    std::int32_t SlotId() const { return slotId_; }
    const PlaycardEquipment* Equipment() const { return playcardEquipment_; }
    /// The fitting shown, as the present world holds it; none once it is gone.
    Shared<ProcessComponent> Process() const;
    bool IsAlertShown() const;

protected:
    void OnCreated() override;

private:
    void ShowEquipment(const PlaycardEquipment* equipment);
    void SetRarity(PlaycardEquipmentRarity rarity);
    void CheckAlert();
    bool HasStarted() const;
    bool HasFinished() const;
    /// Finishes a fitting that is over; whether the command ran.
    bool Finish(std::int32_t processId);

    engine::Handle<engine::Graphic> backGround_;
    engine::Handle<engine::Image> icon_;
    engine::Handle<engine::Label> processTimer_;
    engine::Handle<engine::Node> speedUpContainer_;
    engine::Handle<engine::Button> button_;
    engine::Handle<engine::Node> finishContainer_;
    engine::Handle<engine::Node> alertMarker_;

    /// By id: a new world from the server replaces the components.
    std::int32_t currentProcessId_ = 0;
    const PlaycardEquipment* playcardEquipment_ = nullptr;
    std::int32_t slotId_ = 0;
    bool isEmpty_ = true;
    Shared<PlaycardData> playcardData_;
};

}  // namespace scorvex

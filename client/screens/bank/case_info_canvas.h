#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "client/ui/framework/canvas_element.h"
#include "client/ui/resources/resources.h"
#include "client/ui/widgets/pool.h"
#include "engine/ui/graphic.h"
#include "engine/ui/label.h"

namespace scorvex {

struct CaseDropSlot;
struct CaseTemplate;
struct ItemTemplate;

/// One row of a case's contents: what kind of goods, and how many.
class UiCaseItemElement final : public UiCanvasElement {
public:
    static const RecordType& Table();

    void SetSprite(PictureLoad picture);
    /// Leaves the row without a picture, for goods that have none.
    void ClearSprite();
    void SetRewardCount(const std::string& text);
    void SetRewardNameText(const std::string& text);

private:
    engine::OptionalHandle<engine::Image> icon_;
    engine::OptionalHandle<engine::Label> rewardCount_;
    engine::OptionalHandle<engine::Label> rewardName_;
};

/// "0 - 3" for a slot that may stay empty, "2" for one of a fixed count.
std::string CaseSlotCountText(const CaseDropSlot& slot);

/// What a case may hold at the player's level, a row for each slot. Hidden for anything but a case.
class UiCaseInfoScreenCanvas final : public UiCanvas {
public:
    static const RecordType& Table();

    void Initialize() override;
    void EnterToState(UiState& state) override;
    void UpdateLocalization() override;
    void SetItemInfoParameter(const ItemTemplate* itemTemplate);
    void UpdateUi();

    const CaseTemplate* Shown() const { return caseTemplate_; }

private:
    void SetRewards();
    void SetBackGrounds(std::int32_t count);

    engine::Handle<engine::Label> caseName_;
    engine::Handle<UiCaseItemElement> rewardItem_;
    engine::Handle<engine::Node> rewardBackGroundRounded_;
    engine::Handle<engine::Node> rewardBackGroundTop_;
    engine::Handle<engine::Node> rewardBackGroundBottom_;
    engine::Handle<engine::Node> rewardBackGroundCenter_;
    const CaseTemplate* caseTemplate_ = nullptr;
    std::optional<UiPool<UiCaseItemElement>> rewardItemsPool_;
};

}  // namespace scorvex

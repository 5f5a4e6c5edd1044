#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "base/reactive.h"
#include "client/ui/framework/canvas_element.h"
#include "client/ui/resources/resources.h"
#include "client/ui/widgets/cards/gang_lines.h"
#include "client/ui/widgets/pool.h"
#include "engine/ui/controls.h"
#include "engine/ui/label.h"

namespace scorvex {

class UiButtonComponent;

/// The popup that picks the weapon types of the gang list. It keeps its toggles from one opening to the next.
class UiWeaponTypeFilterCanvas final : public UiCanvas {
public:
    static const RecordType& Table();

    void Initialize() override;
    void UpdateLocalization() override;
    void EnterToState(UiState& uiState) override;
    /// Opened by a button over the list, so it brings its texts up to date itself.
    void Show() override;

    void AddToFilter(WeaponFilter value) { weaponFilter_ = weaponFilter_ | value; }
    /// Flips the bits, which removes those that are set.
    void RemoveFromFilter(WeaponFilter value) { weaponFilter_ = weaponFilter_ ^ value; }
    void SelectAllPressed();
    void OkPressed();
    void ClosePressed();
    WeaponFilter Filter() const { return weaponFilter_; }

    /// Whether OK was pressed, and the filter.
    ReactiveCommand<std::pair<bool, WeaponFilter>> weaponFilterChangedOnClosed;

private:
    void UpdateSelectAllLabel();
    std::array<engine::Toggle*, 5> Toggles() const;
    engine::Task<> RefreshTexts();

    engine::Handle<UiButtonComponent> selectAllButton_;
    engine::Handle<UiButtonComponent> okButton_;
    engine::Handle<engine::Button> closeButton_;
    engine::Handle<engine::Toggle> shotgunToggle_;
    engine::Handle<engine::Toggle> machineGunToggle_;
    engine::Handle<engine::Toggle> sniperToggle_;
    engine::Handle<engine::Toggle> pistolToggle_;
    engine::Handle<engine::Toggle> meleeToggle_;
    engine::Handle<engine::Label> shotgunToggleLabel_;
    engine::Handle<engine::Label> machineGunToggleLabel_;
    engine::Handle<engine::Label> sniperToggleLabel_;
    engine::Handle<engine::Label> pistolToggleLabel_;
    engine::Handle<engine::Label> meleeToggleLabel_;
    engine::Handle<engine::Label> selectAllLabel_;
    WeaponFilter weaponFilter_ = WeaponFilter::All;
    bool selectAllInverted_ = true;
};

/// One tribe of the tribe filter.
class UiTribeToggleElement final : public UiCanvasElement {
public:
    static const RecordType& Table();

    void SetTribe(const PlaycardSkinSet& skinSet);
    void SetActiveState(bool state) { toggle_->SetOn(state); }
    void UpdateToggleLabel(bool state);
    const PlaycardSkinSet* SkinSet() const { return playcardSkinSet_; }
    bool IsOn() const { return toggle_->IsOn(); }

    ReactiveCommand<std::pair<bool, const PlaycardSkinSet*>> togglePressed;

protected:
    void OnCreated() override;

private:
    engine::Handle<engine::Image> icon_;
    engine::Handle<engine::Label> label_;
    engine::Handle<engine::Toggle> toggle_;
    engine::Handle<engine::Label> toggleLabel_;
    const PlaycardSkinSet* playcardSkinSet_ = nullptr;
};

/// The popup that picks the tribes of the gang list. The list keeps its map, the same object.
class UiTribeFilterCanvas final : public UiCanvas {
public:
    static const RecordType& Table();

    void Initialize() override;
    void EnterToState(UiState& uiState) override;
    void Show() override;

    void UpdateTribes();
    void SelectAllInFilter();
    void TogglePressed(std::pair<bool, const PlaycardSkinSet*> togglePressedPair);
    void SelectAllPressed();
    void OkPressed();
    void ClosePressed();
    const std::shared_ptr<TribeFilter>& Filter() const { return filter_; }
    std::vector<UiTribeToggleElement*> TribeToggles() const { return pool_->Elements(); }

    /// Whether OK was pressed, and the map itself.
    ReactiveCommand<std::pair<bool, std::shared_ptr<TribeFilter>>> weaponFilterChangedOnClosed;

private:
    void UpdateSelectAllLabel();
    engine::Task<> RefreshTexts();

    engine::Handle<UiButtonComponent> selectAllButton_;
    engine::Handle<UiButtonComponent> okButton_;
    engine::Handle<engine::Button> closeButton_;
    engine::Handle<UiTribeToggleElement> tribeToggleElement_;
    engine::Handle<engine::Label> selectAllLabel_;
    std::shared_ptr<TribeFilter> filter_ = std::make_shared<TribeFilter>();
    Dictionary<const PlaycardSkinSet*, engine::Handle<UiTribeToggleElement>> togglesCached_;
    std::optional<UiPool<UiTribeToggleElement>> pool_;
    bool selectAllInverted_ = true;
    SubscriptionBag toggleSubscriptions_;
};

/// A value before and after a change, with the difference.
class MiddleContainerElement final : public UiCanvasElement {
public:
    static const RecordType& Table();

    void SetData(const std::string& title, std::int32_t prev, std::int32_t next, PictureRef iconSprite,
                 const std::string& firstColumn, const std::string& secondColumn);

private:
    engine::Handle<engine::Image> icon_;
    engine::Handle<engine::Label> titleLabel_;
    engine::Handle<engine::Label> prevLabel_;
    engine::Handle<engine::Label> nextLabel_;
    engine::Handle<engine::Label> diffLabel_;
};

}  // namespace scorvex

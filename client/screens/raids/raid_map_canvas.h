#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "base/shared.h"
#include "client/core/ui_service.h"
#include "client/ui/framework/canvas_element.h"
#include "client/ui/framework/ui_canvas.h"
#include "client/ui/widgets/pool.h"
#include "engine/ui/controls.h"
#include "engine/ui/graphic.h"
#include "engine/ui/label.h"

namespace scorvex {

struct CampaignChapter;
struct LocationMap;
struct ProcessComponent;
class CarCardElement;
class MissionOnMapElement;
class PlaycardCardElement;
class UiItemCardElement;

/// One district on the raid map: whether raids are open there, the gang level it asks for, and its running raid.
class UiRaidMapLocationElement final : public UiCanvasElement, public IEachSecondUpdateReceiver {
public:
    static const RecordType& Table();

    struct Data {
        bool isLocked = false;
        std::int32_t index = 0;
        /// The button's outline.
        engine::Handle<engine::Node> transform;
    };

    /// Keeps the service and joins its once-a-second set, where the button is ticked whichever state is current.
    void SetCoreService(scorvex::CoreService& service);
    void EachSecondUpdate() override { UpdateRaidProcess(); }
    void SetRaid(Shared<ProcessComponent> raid);
    void UpdateRaidProcess();
    void SetLockedStatus(bool lockedStatus, std::int32_t index, std::int32_t gangRestriction);
    /// The district that the button stands for, which decides whether a raid can start there.
    void SetLocation(const LocationMap* location) { location_ = location; }
    void Select();
    void UnSelect();
    /// Each press reports once, however often an action is handed over.
    void SubscribeOnPress(std::function<void(const Data&)> action) { buttonPressed_ = std::move(action); }
    bool IsSelected() const { return isSelected_; }
    bool IsLocked() const { return isLocked_; }
    const std::string& StatusText() const { return statusText_->Text; }
    const std::string& TimerText() const { return timerText_->Text; }
    engine::Color StatusBackColor() const { return statusBack_->Color; }
    bool IsStatusShown() const { return statusBack_->GetNode().IsActiveSelf(); }
    engine::Color FrameColor() const { return frame_->Color; }

protected:
    void OnCreated() override;

private:
    engine::Handle<engine::Button> button_;
    engine::Handle<engine::Graphic> frame_;
    engine::Handle<engine::Node> lockedContainer_;
    engine::Handle<engine::Label> gangLevelRestrictionLabel_;
    engine::Handle<engine::Node> raidTimerContainer_;
    engine::Handle<engine::Label> timerText_;
    engine::Handle<engine::Graphic> statusBack_;
    engine::Handle<engine::Label> statusText_;

    scorvex::CoreService* coreService_ = nullptr;
    Shared<ProcessComponent> raid_;
    const LocationMap* location_ = nullptr;
    Data data_;
    bool isLocked_ = false;
    bool isSelected_ = false;
    std::function<void(const Data&)> buttonPressed_;
};

/// The raid map: a slot for each campaign chapter, the rewards that raids bring from the chosen district, and the
/// panel that starts, follows and collects its raid.
class UiRaidMapCanvas final : public UiCanvas {
public:
    static const RecordType& Table();

    static constexpr std::size_t SlotCount = 10;
    enum class LocationState : std::int32_t { Locked = 0, Unlocked = 1, Selected = 2 };

    void Initialize() override;
    void EnterToState(UiState& state) override;
    void UpdateLocalization() override;

    void SelectLocation(std::int32_t index);
    /// Chooses the slot that the next entry shows, and shows nothing now.
    void UpdateSelectedIndex(std::int32_t index) { selectedLocationIndex_ = lastUsedIndex_ = index; }
    void UpdateSelectedLocationTitle(const std::string& title) { locationRewardName_->Text = title; }
    const std::string& SelectedLocationTitle() const { return locationRewardName_->Text; }
    std::int32_t SelectedLocationIndex() const { return selectedLocationIndex_; }
    LocationState StateOf(std::size_t slot) const { return locationStates_.at(slot); }
    UiRaidMapLocationElement& LocationElement(std::size_t slot) const { return *raidMapLocationElements_.at(slot); }
    const LocationMap* LocationOf(std::size_t slot) const { return locations_.at(slot); }
    MissionOnMapElement& RaidElement() const { return *raidElement_; }
    const std::string& PlaycardRewardLabel() const { return playcardRewardLabel_->Text; }
    const std::string& CarRewardLabel() const { return carRewardLabel_->Text; }
    /// The rewards shown, by item template id: the playcards, then the cars, then the other items.
    std::vector<std::string> ShownRewards() const;
    const UiPool<PlaycardCardElement>& PlaycardRewards() const { return *rewardPlaycardsPool_; }
    const UiPool<CarCardElement>& CarRewards() const { return *rewardCarsPool_; }
    const UiPool<UiItemCardElement>& ItemRewards() const { return *rewardItemsPool_; }
    void ToggleMode(bool showAllIsOn);

private:
    void UpdateLocationStates();
    void UpdateLocationState(const CampaignChapter& chapter, std::size_t i);
    void UpdateSelectedLocation(bool byClick);
    void UpdateMissionForSelectedLocation();
    void UpdateRaidsOnLocations();
    void UpdateRewardItems(const LocationMap* locationMap, bool showAll);
    void ToggleSwitched(bool state);
    /// A finished raid on the district goes before a running one.
    Shared<ProcessComponent> RaidOn(const LocationMap& location) const;
    /// Slots that the layout has and that hold a chapter.
    std::size_t UsedSlots() const;

    engine::Handle<engine::Node> rewardPlaycardsContainer_;
    engine::Handle<engine::Node> rewardCarsContainer_;
    engine::Handle<engine::Node> rewardItemsContainer_;
    engine::Handle<engine::Node> rewardPlaycardsLabelContainer_;
    engine::Handle<engine::Node> rewardCarsLabelContainer_;
    engine::Handle<engine::Node> rewardItemsLabelContainer_;
    engine::Handle<PlaycardCardElement> playcardReward_;
    engine::Handle<CarCardElement> carReward_;
    engine::Handle<UiItemCardElement> itemReward_;
    engine::Handle<engine::Label> playcardRewardLabel_;
    engine::Handle<engine::Label> carRewardLabel_;
    engine::Handle<engine::Label> locationRewardName_;
    std::vector<engine::Handle<UiRaidMapLocationElement>> raidMapLocationElements_;
    engine::Handle<MissionOnMapElement> raidElement_;
    engine::Handle<engine::Toggle> showAllToggle_;
    engine::Handle<engine::Toggle> showNotFoundItemsToggle_;
    engine::Handle<engine::Label> showAllToggleLabel_;
    engine::Handle<engine::Label> showNotFoundItemsToggleLabel_;

    std::map<std::int32_t, std::function<void(const UiRaidMapLocationElement::Data&)>> onLocationPressed_;
    std::optional<UiPool<PlaycardCardElement>> rewardPlaycardsPool_;
    std::optional<UiPool<CarCardElement>> rewardCarsPool_;
    std::optional<UiPool<UiItemCardElement>> rewardItemsPool_;
    std::array<LocationState, SlotCount> locationStates_{};
    std::array<bool, SlotCount> locationMissionsCompleted_{};
    std::array<const LocationMap*, SlotCount> locations_{};
    std::array<const CampaignChapter*, SlotCount> campaignChapters_{};
    std::int32_t selectedLocationIndex_ = 0;
    std::int32_t lastUsedIndex_ = -1;
};

}  // namespace scorvex

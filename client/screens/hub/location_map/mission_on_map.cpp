/*
 * Runs one marker of the city map, which is at any time free, a campaign mission, a running raid
 * or a place where a raid can start. The Set methods store the data, switch the mode and show the
 * container that belongs to it. All of the marker's buttons end in OnMissionSelected, which
 * chooses by mode between opening a mission, collecting a reward, boosting a raid and starting
 * one. A tick each second keeps a raid's countdown going and notices its end. What changes the
 * player's city goes out as a command through Send, which checks the command's conditions first.
 */
#include "client/screens/hub/location_map/mission_on_map.h"

#include "client/core/core_service.h"
#include "client/screens/training/training_canvas.h"
#include "client/ui/framework/state_machine.h"
#include "client/ui/models/playcards_helper.h"
#include "client/ui/popups/popup_data.h"
#include "client/ui/popups/popup_helper.h"
#include "client/ui/resources/colors.h"
#include "client/ui/resources/icons.h"
#include "client/ui/resources/sprite_data.h"
#include "client/ui/resources/time_formats.h"
#include "client/ui/widgets/ui_extensions.h"
#include "engine/scene/fields.h"
#include "shared/commands/strategy/campaign_commands.h"
#include "shared/commands/strategy/raid_commands.h"
#include "shared/commands/strategy/training_commands.h"
#include "shared/data/battle/maps.h"
#include "shared/data/game_data.h"
#include "shared/data/model/localization_string.h"
#include "shared/data/strategy/campaign.h"
#include "shared/data/strategy/cars.h"
#include "shared/data/strategy/items.h"
#include "shared/data/strategy/leagues.h"
#include "shared/data/strategy/playcards.h"
#include "shared/data/strategy/purchases.h"
#include "shared/data/strategy/raids.h"
#include "shared/data/strategy/training.h"
#include "shared/world/game_world.h"
#include "shared/world/strategy/processes_helper.h"
#include "shared/world/strategy/raid_helper.h"
#include "shared/world/strategy/strategy_components.h"
#include "shared/world/strategy/strategy_helpers.h"

namespace scorvex {

namespace {

/// A raid further off than this shows no countdown.
constexpr TimeSpan LongestCountdown = TimeSpan::FromDays(10);

}  // namespace

SCORVEX_COMPONENT(MissionOnMapElement, UiCanvasElement, missionIcon_, selectButton_, singleImageBackGround_,
                  singleImageBackNameGroundFrame_, frame_, missionNameBackGround_, missionNameBackGroundArrow_,
                  missionNameLabel_, lockIcon_, needToCollectSingle_, singleContainer_, selectRaidButton_,
                  selectStarRaidButton_, raidContainer_, startRaidContainer_, raidLabel_, raidIcon_,
                  raidTimerBackGround_, raidMarker_)

void MissionOnMapElement::OnCreated() {
    // The two raid buttons are optional in the layout, while the mission button must be there.
    // They share one handler because the mode, not the button, decides what a press does.
    UiCanvasElement::OnCreated();
    selectButton_->Clicked.Connect(*this, [this] { OnMissionSelected(); });
    if (selectRaidButton_) selectRaidButton_->Clicked.Connect(*this, [this] { OnMissionSelected(); });
    if (selectStarRaidButton_) selectStarRaidButton_->Clicked.Connect(*this, [this] { OnMissionSelected(); });
}

void MissionOnMapElement::OnCanvasInitialized() {
    UiCanvas().SubscribeEachSecondUpdate(*this, [this] { OnEachSecondUpdate(); });
}

// True only for the mission completed last, and only until its reward is taken. With m4 completed
// and m3 awarded, m4 is waiting; when both are m4, nothing is.
bool MissionOnMapElement::NeedToCollectReward(
    const SingleCampaignHelper::SingleCampaignMissionData& missionData) const {
    auto& campaign = UiHelper<SingleCampaignHelper>();
    const std::string last = campaign.LastCompletedMission();
    return missionData.MissionTemplateId == last && last != campaign.LastAwardedMission();
}

// The reward flag is worked out first because the label below depends on it, and a later press
// reads it instead of asking again.
void MissionOnMapElement::SetSingleData(const SingleCampaignHelper::SingleCampaignChapterData& chapterData,
                                        const SingleCampaignHelper::SingleCampaignMissionData& missionData) {
    needToCollectSingleReward_ = NeedToCollectReward(missionData);
    needToCollectSingle_->SetActive(needToCollectSingleReward_);
    currentMode_ = Mode::Single;
    singleMission_ = UiHelper<SingleCampaignHelper>().GetCampaignMission(chapterData.ChapterTemplateId,
                                                                         missionData.SingleCampaigneMissionTemplateId);
    if (!singleMission_) {
        UiCanvas().Log().Error("MissionOnMapElement singleMission is null");
        return;
    }
    missionNameLabel_->Text =
        needToCollectSingleReward_ ? Localization().MissionOnMapCompleted() : singleMission_->TitleForCityMap.Value();
    if (raidMarker_) raidMarker_->SetRaidProcess(-1);
    // Both this and the availability check read singleMission_ directly, so they have to stay
    // behind the null check above.
    UpdateSingleArt();
    CheckMissionAvailability();
    UpdateContainers();
}

// Refreshes colours, lock and containers for the mission already set; the label, the picture and
// the reward flag stay as SetSingleData left them.
void MissionOnMapElement::UpdateSingleUi() {
    CheckMissionAvailability();
    UpdateContainers();
}

// Changes the mode alone. The mission and the raid process stay in their fields, so test
// currentMode_, not those pointers, to learn what the marker stands for.
void MissionOnMapElement::SetFree() {
    currentMode_ = Mode::Free;
    UpdateContainers();
}

// At most one container is on, and a free marker shows none. The two raid containers may be absent
// from the layout.
void MissionOnMapElement::UpdateContainers() {
    UiExtensions::SetActiveFast(singleContainer_, currentMode_ == Mode::Single);
    if (raidContainer_) UiExtensions::SetActiveFast(*raidContainer_, currentMode_ == Mode::Raid);
    if (startRaidContainer_) UiExtensions::SetActiveFast(*startRaidContainer_, currentMode_ == Mode::StartRaid);
}

// Raids

void MissionOnMapElement::SetRaidData(const LocationMap& locationMap, const RaidType* raidType,
                                      Shared<ProcessComponent> processComponent,
                                      std::function<void(MissionOnMapElement&)> onBecameFinished) {
    // Checked before any field changes, so a null process leaves the marker as it was.
    RequireNotNull(processComponent, "processComponent");
    onRaidBecameFinished_ = std::move(onBecameFinished);
    currentMode_ = Mode::Raid;
    currentLocationMap_ = &locationMap;
    if (processComponent->Type == ProcessType::Raid) {
        if (raidIcon_) raidIcon_->Color = UiColor::GoldColor;
        for (const auto& back : raidTimerBackGround_) back->Color = UiColor::GoldColor;
        // A raid that is already over starts out as Completed, so CheckRaidForEnd has nothing left
        // to detect and the label shows the completed text at once.
        raidState_ = processComponent->IsFinished(GameWorld().Time) ? RaidState::Completed : RaidState::Raid;
        if (raidMarker_) raidMarker_->SetRaidProcess(processComponent->Id);
    }
    if (raidIcon_) {
        // Clears the icon first, so a raid without one, or one whose icon is still loading, does
        // not show the picture of the raid before it.
        ShowPicture(*raidIcon_, UiResourcesHelper::TransparentSprite());
        if (raidType && raidType->Icon && raidType->Icon->Small) {
            AddLoadingCoroutine(
                ShowWhenLoaded(*raidIcon_, UiIconHelper::LoadAsync(*raidType->Icon->Small, CacheType::City)));
        }
    }
    // The pointer is moved only here because the lines above still read it, and it must be stored
    // before UpdateRaidUi, which works from the field.
    raidProcessComponent_ = std::move(processComponent);
    UpdateRaidUi();
}

// The location kept here is what CanUseDrone judges and what StartRaidCommand later names.
void MissionOnMapElement::SetCanStartRaid(const LocationMap& locationMap) {
    currentLocationMap_ = &locationMap;
    currentMode_ = Mode::StartRaid;
    UpdateRaidUi();
}

// The label is left alone when the check returns true: the marker has been freed by then, and the
// callback may already have given it new content.
void MissionOnMapElement::UpdateRaidUi() {
    UpdateContainers();
    if (!CheckRaidForEnd()) UpdateRaidLabel();
}

// Returns true only when the marker has been given up. An ended process of type Raid stays on the
// map as Completed, waiting for the press that collects it, so it returns false and the label is
// still refreshed. Completed also ends further checks, so the end is handled once.
bool MissionOnMapElement::CheckRaidForEnd() {
    if (currentMode_ != Mode::Raid || raidState_ == RaidState::Completed) return false;
    // Tested before the time, so a missing callback shows up at the first check of a running
    // process and not only when it ends.
    if (!onRaidBecameFinished_) throw InvalidOperationException("onRaidBecameFinished");
    if (!raidProcessComponent_->IsFinished(GameWorld().Time)) return false;
    raidState_ = RaidState::Completed;
    if (raidProcessComponent_->Type == ProcessType::Raid) return false;
    // Freed before the callback runs, so that whatever the callback sets up on this marker is not
    // wiped afterwards.
    SetFree();
    // Calls a copy, because the callback may pass this marker to SetRaidData again, which replaces
    // the stored function while it would still be running.
    const auto callback = onRaidBecameFinished_;
    callback(*this);
    return true;
}

void MissionOnMapElement::UpdateRaidLabel() {
    if (!raidLabel_) return;
    if (raidState_ == RaidState::Completed) {
        raidLabel_->Text = Localization().MissionOnMapCompleted();
        return;
    }
    const auto& time = GameWorld().Time;
    if (raidProcessComponent_ && raidProcessComponent_->IsStarted(time) && !raidProcessComponent_->IsFinished(time)) {
        // EndTime and the world's time are both in ticks, so their difference is the time left.
        // With ten days and an hour to go the label is blank; at exactly ten days the countdown
        // appears.
        const TimeSpan remaining = TimeSpan::FromTicks(raidProcessComponent_->EndTime - time.Ticks());
        raidLabel_->Text =
            remaining.Ticks > LongestCountdown.Ticks ? std::string() : UiTimeHelper::ParseTimeToRefresh(remaining);
        return;
    }
    raidLabel_->Text = "Not started or null";
}

// The subscription covers the marker in every mode, and the modes without a countdown leave at
// once.
void MissionOnMapElement::OnEachSecondUpdate() {
    if (currentMode_ != Mode::Raid) return;
    if (!CheckRaidForEnd()) UpdateRaidLabel();
}

// Asks the clock, not raidState_, which may lag behind until the next tick. A press just after the
// end therefore collects the raid and does not offer a boost.
void MissionOnMapElement::OnRaidSelected() {
    if (!raidProcessComponent_) throw NullReferenceException("Raid MissionElement : raidProcessComponent == null");
    if (raidProcessComponent_->IsFinished(GameWorld().Time)) {
        CompleteRaid();
    } else {
        ShowBoostPopup().Forget();
    }
}

// Empty once the process has ended, which can happen while the boost popup is still open.
ItemsWithQuantity MissionOnMapElement::BoostPrice() const {
    if (!raidProcessComponent_ || raidProcessComponent_->IsFinished(GameWorld().Time)) return {};
    return GameWorld().Strategy().Processes.GetBoostCost(raidProcessComponent_->Id);
}

engine::Task<> MissionOnMapElement::ShowBoostPopup() {
    auto& popups = UiHelper<UiPopUpHelper>();
    UiPopupData popup;
    popup.AddTitle(Localization().RaidBoostTitle());
    popup.AddDescription(ToUiSpriteData(popups.PopupIcons().SpeedUpSprite), Localization().RaidBoostDescription());
    // The popup gets a function, so each call works the price out anew. The weak handle covers a
    // marker that goes away while the popup is open; the price is then empty.
    popup.AddPriceGetter([weak = engine::Handle<MissionOnMapElement>(*this)] {
        return weak ? weak->BoostPrice() : ItemsWithQuantity();
    });
    const UiPopupResult result = co_await popups.ShowPopup(std::move(popup)).AsTask();
    if (!result.IsAccepted) co_return;
    BoostRaid();
    UpdateRaidLabel();
}

// Tells why a raid can or cannot start here. The drone check comes before the campaign check, so a
// player with no charges hears about drones even if the previous chapter is unfinished.
MissionOnMapElement::DroneUsage MissionOnMapElement::CanUseDrone() const {
    const CampaignChapter* previous = nullptr;
    for (const auto& chapter : GameData().GetCampaignChapters()) {
        if (chapter.LocationMap.Get() == currentLocationMap_) {
            // The chapter before the one set in this location. It is null when that chapter has no
            // predecessor or no chapter uses the location, and the campaign check below is then
            // passed over.
            previous = chapter.PrevChapter.Get();
            break;
        }
    }
    auto& city = GameWorld().Strategy();
    if (!currentLocationMap_ || !city.Drone.CanUseDroneToSpawnMission(*currentLocationMap_)) {
        // The refusal is explained by the stock: with 2 charges left it must be the limit, with 0
        // it is the lack of drones.
        return city.Items.GetQuantity("DroneCharge") > 0 ? DroneUsage::RaidLimitCap : DroneUsage::NoDrones;
    }
    // The factor reaches 1 when the previous chapter is complete; at 0.8, for example, the raid is
    // still refused.
    if (previous && UiHelper<SingleCampaignHelper>().GetChapterMissionsFactorCompleted(previous->Id) < 1) {
        return DroneUsage::CampaignIsNotCompleted;
    }
    return DroneUsage::CanUse;
}

void MissionOnMapElement::OnStartRaidAndUseDronePressed() {
    switch (CanUseDrone()) {
        case DroneUsage::CanUse: {
            StartRaidCommand command;
            // The location cannot be null here, since CanUseDrone returns CanUse only after
            // testing it.
            command.LocationId = currentLocationMap_->Id;
            Send(std::move(command), "StartRaidCommand conditions failed ");
            break;
        }
        case DroneUsage::CampaignIsNotCompleted:
            ShowStartRaidBubble(Localization().CantUseDroneCampaignIsNotCompleted());
            break;
        case DroneUsage::NoDrones: OfferDrones().Forget(); break;
        case DroneUsage::RaidLimitCap: ShowStartRaidBubble(Localization().CantUseDroneRaidLimitCap()); break;
        default: throw ArgumentOutOfRangeException("droneUsage");
    }
}

// Buys nothing itself: accepting leads to the drones section of the bank, and any other answer
// leaves things as they are.
engine::Task<> MissionOnMapElement::OfferDrones() {
    auto& popups = UiHelper<UiPopUpHelper>();
    const auto strings = Localization();
    const UiPopupResult result =
        co_await popups
            .ShowConfirm(strings.PopUpNotEnoughMoneyToTitle(), ToUiSpriteData(popups.PopupIcons().DronesSprite), "1",
                         strings.PopUpNotEnoughMoneyToBank(), UiPopupMode::Default)
            .AsTask();
    if (result.IsAccepted) StateMachine().MoveToUiBankState(BankMode::Drones);
}

// Without a connection the press has no effect, and the raid stays completed so that the player
// can press again.
void MissionOnMapElement::CompleteRaid() {
    if (!CoreService().ConnectionService.IsConnected()) return;
    CompleteRaidCommand command;
    command.RaidProcessId = raidProcessComponent_->Id;
    Send(std::move(command), "CompleteRaid conditions failed ");
}

// Needs a process; OnRaidSelected has made sure of one before the popup that leads here opens.
void MissionOnMapElement::BoostRaid() {
    BoostProcessCommand command;
    command.ProcessId = raidProcessComponent_->Id;
    Send(std::move(command), "BoostRaid conditions failed ");
}

template <class T>
void MissionOnMapElement::Send(T command, std::string_view warning) {
    // A command whose conditions fail is not executed. The caller's text and the name of the
    // failed check go to the log, and the player sees no message from here.
    auto& service = StrategyGameService();
    if (!service.Check(command)) {
        // Named by the first requirement that failed.
        const auto failed = command.GetCondition().Check(service);
        // The list is tested for being empty before its first entry is read, in which case the
        // warning goes out without a name.
        UiCanvas().Log().Warn(std::string(warning) + (failed.empty() ? "" : std::string(failed.front().CheckMethod)));
        return;
    }
    StrategyGameService().TryExecute(std::move(command));
}

// The picture is that of the mission's first reward. Playcards take it from their default skin and
// cars from their own template, while other items carry it themselves. A mission without a reward,
// or an item without an icon set, gets the transparent sprite, so the marker does not keep an
// earlier picture.
void MissionOnMapElement::UpdateSingleArt() {
    if (!missionIcon_) return;
    // The test for an empty list has to come first, because front() on an empty vector is
    // undefined.
    if (singleMission_->FirstReward.empty() || !singleMission_->FirstReward.front().Item) {
        ShowPicture(*missionIcon_, UiResourcesHelper::TransparentSprite());
        return;
    }
    const ItemTemplate& item = *singleMission_->FirstReward.front().Item;
    const Icon* icon = nullptr;
    if (item.Type == ItemType::Playcard) {
        const auto& skin = UiPlaycardsHelper::GetDefaultSkin(GameData().GetPlaycardTemplate(item.Id));
        if (skin.IconSet) icon = skin.IconSet->Small.Get();
    } else if (item.Type == ItemType::Car) {
        const auto& car = GameData().GetCarTemplate(item.Id);
        if (car.IconSet) icon = car.IconSet->Small.Get();
    } else if (item.IconSet) {
        icon = item.IconSet->Small.Get();
    }
    if (!icon) {
        ShowPicture(*missionIcon_, UiResourcesHelper::TransparentSprite());
        return;
    }
    AddLoadingCoroutine(ShowWhenLoaded(*missionIcon_, UiIconHelper::LoadAsync(*icon)));
}

// The first obstacle found is the one reported: level, then an uncollected reward, then the list
// of available missions. With m2 completed and m1 awarded last, the marker of m3 reports the
// pending reward, while that of m2 goes on to the list. The reward test uses the marker's own
// mission, not the parameter, so pass the mission that this marker holds.
MissionOnMapElement::SingleMissionState MissionOnMapElement::IsSingleMissionAvailability(
    const CampaignMission* mission) const {
    auto& city = GameWorld().Strategy();
    if (mission && city.Player.GangLevel() < mission->RequiredGangLevel)
        return SingleMissionState::GangLevelRestriction;
    auto& campaign = UiHelper<SingleCampaignHelper>();
    const std::string last = campaign.LastCompletedMission();
    if (singleMission_ && last != campaign.LastAwardedMission() && last != singleMission_->Id) {
        return SingleMissionState::OtherMissionRewardIsPending;
    }
    return city.Campaigns.GetAvailableMissions().Contains(mission) ? SingleMissionState::Available
                                                                   : SingleMissionState::NotAvailable;
}

void MissionOnMapElement::CheckMissionAvailability() {
    // Fails for a marker whose mission the data did not know, which has nothing to look at.
    const std::string& id = Dereference(singleMission_).Id;
    // The tutorial's lock overrides the real state, but only in how the marker looks;
    // OnMissionSelected does not read it.
    const bool available = !lockedForTutorial_ && IsSingleMissionAvailability(GameData().FindCampaignMission(id)) ==
                                                      SingleMissionState::Available;
    if (missionIcon_) missionIcon_->Grey = !available;
    frame_->Color = available ? UiColor::MainScreenGreen : engine::Color::Black();
    singleImageBackNameGroundFrame_->SetActive(!available);
    singleImageBackGround_->Color = available ? UiColor::MainScreenDarkGrey : UiColor::MainScreenLightGrey;
    missionNameBackGroundArrow_->Color = available ? UiColor::MainScreenGreen : UiColor::MainScreenLightGrey;
    missionNameBackGround_->Color = missionNameBackGroundArrow_->Color;
    missionNameLabel_->Color = engine::Color::Black();
    lockIcon_->SetActive(!available);
}

// The flag is kept in every mode, so a mission set later takes on the locked look through
// SetSingleData. The redraw is limited to a marker that has a mission, because the availability
// check cannot do without one.
void MissionOnMapElement::ShowLockedForTutorial(bool locked) {
    if (lockedForTutorial_ == locked) return;
    lockedForTutorial_ = locked;
    if (currentMode_ == Mode::Single && singleMission_) CheckMissionAvailability();
}

void MissionOnMapElement::ShowStartRaidBubble(std::string text) {
    UiHelper<UiPopUpHelper>().ShowBlobPopUp(std::move(text), PopUpPosition::Left, GetNode(), {-100, 20, 0});
}

void MissionOnMapElement::ShowBubble(std::string text) {
    UiHelper<UiPopUpHelper>().ShowBlobPopUp(std::move(text), PopUpPosition::Up, GetNode(), {0, 50, 0});
}

void MissionOnMapElement::OnMissionSelected() {
    switch (currentMode_) {
        case Mode::Free: return;
        case Mode::Single: break;
        case Mode::Raid: return OnRaidSelected();
        case Mode::StartRaid: return OnStartRaidAndUseDronePressed();
        default: throw ArgumentOutOfRangeException("currentMode");
    }
    if (!singleMission_) throw NullReferenceException("SingleCampaignMissionElement : missionTemplate == null");
    // Comes before the availability check: a mission whose reward is waiting is collected by the
    // press and not started again.
    if (needToCollectSingleReward_) {
        CompleteSingleMission();
        return;
    }
    // Worked out afresh at the press, so a level or reward gained since the marker was last drawn
    // counts even if its colours are out of date.
    switch (IsSingleMissionAvailability(GameData().FindCampaignMission(singleMission_->Id))) {
        case SingleMissionState::GangLevelRestriction:
            ShowBubble(Localization().GLobalMapRequiredGangLevelLabel() + " " +
                       std::to_string(singleMission_->RequiredGangLevel));
            break;
        case SingleMissionState::OtherMissionRewardIsPending:
            ShowBubble(Localization().CantStartSingleMissionOtherRewardIsPending());
            break;
        case SingleMissionState::NotAvailable: ShowBubble(Localization().MissionCompleteToStartPopUp()); break;
        case SingleMissionState::Available: StateMachine().MoveToUiSingleSelectState(singleMission_); break;
    }
}

// Like collecting a raid, this needs a connection and otherwise does nothing. The reward flag is
// not cleared here; it is worked out again when SetSingleData next runs.
void MissionOnMapElement::CompleteSingleMission() {
    if (!CoreService().ConnectionService.IsConnected()) return;
    GetCampaignMissionRewardCommand command;
    command.CampaignMissionId = singleMission_->Id;
    Send(std::move(command), "CompleteSingleMission conditions failed ");
}

}  // namespace scorvex

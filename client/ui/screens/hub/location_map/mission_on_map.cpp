#include "client/ui/screens/hub/location_map/mission_on_map.h"

#include "client/core/core_service.h"
#include "client/ui/framework/state_machine.h"
#include "client/ui/models/playcards_helper.h"
#include "client/ui/popups/popup_helper.h"
#include "client/ui/resources/colors.h"
#include "client/ui/resources/icons.h"
#include "client/ui/widgets/ui_extensions.h"
#include "engine/scene/fields.h"
#include "shared/commands/strategy/campaign_commands.h"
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
#include "shared/world/strategy/strategy_components.h"
#include "shared/world/strategy/strategy_helpers.h"

namespace scorvex {

SCORVEX_COMPONENT(MissionOnMapElement, UiCanvasElement, missionIcon_, selectButton_, singleImageBackGround_,
                  singleImageBackNameGroundFrame_, frame_, missionNameBackGround_, missionNameBackGroundArrow_,
                  missionNameLabel_, lockIcon_, needToCollectSingle_, singleContainer_)

void MissionOnMapElement::OnCreated() {
    UiCanvasElement::OnCreated();
    selectButton_->Clicked.Connect(*this, [this] { OnMissionSelected(); });
}

bool MissionOnMapElement::NeedToCollectReward(
    const SingleCampaignHelper::SingleCampaignMissionData& missionData) const {
    auto& campaign = UiHelper<SingleCampaignHelper>();
    const std::string last = campaign.LastCompletedMission();
    return missionData.MissionTemplateId == last && last != campaign.LastAwardedMission();
}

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
    UpdateSingleArt();
    CheckMissionAvailability();
    UpdateContainers();
}

void MissionOnMapElement::UpdateSingleUi() {
    CheckMissionAvailability();
    UpdateContainers();
}

void MissionOnMapElement::SetFree() {
    currentMode_ = Mode::Free;
    UpdateContainers();
}

void MissionOnMapElement::UpdateContainers() {
    UiExtensions::SetActiveFast(singleContainer_, currentMode_ == Mode::Single);
}

void MissionOnMapElement::UpdateSingleArt() {
    if (!missionIcon_) return;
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
    const bool available = IsSingleMissionAvailability(GameData().FindCampaignMission(singleMission_->Id)) ==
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

void MissionOnMapElement::ShowBubble(std::string_view textId, std::string suffix) {
    const auto* text = GameData().FindLocalizationString(textId);
    std::string message = (text ? text->Text.Value() : std::string()) + suffix;
    UiHelper<UiPopUpHelper>().ShowBlobPopUp(std::move(message), PopUpPosition::Up, GetNode(), {0, 50, 0});
}

void MissionOnMapElement::OnMissionSelected() {
    switch (currentMode_) {
        case Mode::Free: return;
        case Mode::Single: break;
        default: throw ArgumentOutOfRangeException("currentMode");
    }
    if (!singleMission_) throw NullReferenceException("SingleCampaignMissionElement : missionTemplate == null");
    if (needToCollectSingleReward_) {
        CompleteSingleMission();
        return;
    }
    switch (IsSingleMissionAvailability(GameData().FindCampaignMission(singleMission_->Id))) {
        case SingleMissionState::GangLevelRestriction:
            ShowBubble("GLobalMapRequiredGangLevelLabel", " " + std::to_string(singleMission_->RequiredGangLevel));
            break;
        case SingleMissionState::OtherMissionRewardIsPending:
            ShowBubble("CantStartSingleMissionOtherRewardIsPending");
            break;
        case SingleMissionState::NotAvailable: ShowBubble("MissionCompleteToStartPopUp"); break;
        case SingleMissionState::Available: StateMachine().MoveToUiSingleSelectState(singleMission_); break;
    }
}

void MissionOnMapElement::CompleteSingleMission() {
    if (!CoreService().ConnectionService.IsConnected()) return;
    GetCampaignMissionRewardCommand command;
    command.CampaignMissionId = singleMission_->Id;
    if (!StrategyGameService().Check(command)) {
        UiCanvas().Log().Warn("CompleteSingleMission conditions failed " + command.ToString());
        return;
    }
    StrategyGameService().TryExecute(std::move(command));
}

}  // namespace scorvex

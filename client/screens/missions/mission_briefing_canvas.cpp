/*
 * Fills the briefing screen of one campaign mission and sets out for it when the button is
 * pressed. EnterToState takes the mission from the state parameters and hands two ids to SetData,
 * which looks the second one up among the available missions and keeps the result in
 * missionComponent_. The name, character and reward steps all draw from that pointer, and a
 * language change repeats the steps that hold text. Reward pictures load on their own, each
 * checked against the current fill before it gets a row.
 */
#include "client/screens/missions/mission_briefing_canvas.h"

#include <fmt/format.h>

#include "base/failures.h"
#include "base/text.h"
#include "client/screens/missions/reward_item_element.h"
#include "client/ui/framework/state_machine.h"
#include "client/ui/framework/state_parameters.h"
#include "client/ui/helpers/single_campaign_helper.h"
#include "client/ui/models/playcards_helper.h"
#include "client/ui/resources/icons.h"
#include "engine/scene/fields.h"
#include "engine/ui/box.h"
#include "shared/data/battle/maps.h"
#include "shared/data/game_data.h"
#include "shared/data/strategy/campaign.h"
#include "shared/data/strategy/dialogues.h"
#include "shared/data/strategy/items.h"
#include "shared/data/strategy/playcards.h"
#include "shared/data/strategy/rewards.h"
#include "shared/world/game_world.h"
#include "shared/world/strategy/strategy_helpers.h"

namespace scorvex {
namespace {

/// The long description's content is this tall when its last line is in view.
constexpr float BottomArrowHeight = 227;

// The first four kinds give a row: Quantity is captioned with the amount, the others with a fixed
// word. Hidden is skipped silently, Unknown with a warning in the log.
enum class RewardRow { Quantity, Car, Playcard, Skin, Hidden, Unknown };

RewardRow RowOf(ItemType type) {
    switch (type) {
        case ItemType::Special:
        case ItemType::UtilityItem:
        case ItemType::ArmorItem:
        case ItemType::AmmoItem:
        // Shown like the other goods rather than failing the whole briefing.
        case ItemType::PlaycardEquipment: return RewardRow::Quantity;
        case ItemType::Car: return RewardRow::Car;
        case ItemType::Playcard: return RewardRow::Playcard;
        case ItemType::PlaycardSkin: return RewardRow::Skin;
        case ItemType::None:
        case ItemType::Weapon:
        case ItemType::WeaponModification:
        case ItemType::Goods:
        case ItemType::Case:
        case ItemType::Talent:
        case ItemType::UpgradeToken:
        case ItemType::BuffToken:
        case ItemType::Gang: return RewardRow::Hidden;
    }
    // The switch has no default, so only a value outside the listed types gets here.
    return RewardRow::Unknown;
}

}  // namespace

SCORVEX_COMPONENT(UiSingleSelectCanvas, UiCanvas, startMissionButton_, characterIcon_, title_, descriptions_,
                  rewardItemElement_, topArrow_, bottomArrow_, scrollRect_)

void UiSingleSelectCanvas::Initialize() {
    UiCanvas::Initialize();
    // UpdateReward and RewardCaptions dereference the pool, so Initialize has to run before
    // either.
    pool_.emplace(*rewardItemElement_, false);
    startMissionButton_->OnClick.Connect(*this, [this] { OnStartSingleMissionPressed(); });
    startMissionButton_->SetStyle(UiButtonStyleEnum::NeonGreen);
    topArrow_->SetActive(false);
    bottomArrow_->SetActive(false);
    scrollRect_->GetNode().SetActive(false);
    scrollRect_->Scrolled.Connect(*this, [this](float progress) {
        // The view reports progress that grows towards its end, while ScrollCheck counts from 1 at
        // the top, hence the reversal: progress 0.25 becomes position 0.75.
        if (scrollRect_->GetNode().IsActive()) ScrollCheck(1 - progress);
    });
}

void UiSingleSelectCanvas::EnterToState(UiState&) {
    const CampaignMission* mission = StateParameters().CampaignMission.Value();
    // The state cannot be entered without a mission; the parameter must be set beforehand.
    if (!mission) throw ArgumentNullException("CampaignMission");
    SetData(mission->Id, mission->Map ? mission->Map->Id : std::string());
}

void UiSingleSelectCanvas::UpdateLocalization() {
    UiCanvas::UpdateLocalization();
    // A language change may come before the first SetData, when there is no mission to draw.
    if (!missionComponent_) return;
    UpdateNameAndDescription();
    UpdateReward();
}

void UiSingleSelectCanvas::SetData(std::string campaignId, std::string missionId) {
    singleCampaignId_ = std::move(campaignId);
    singleMissionId_ = std::move(missionId);
    const auto available = GameWorld().Strategy().Campaigns.GetAvailableMissions();
    const CampaignMission* found = nullptr;
    for (const CampaignMission* mission : available) {
        if (mission->Id == singleMissionId_) {
            found = mission;
            break;
        }
    }
    if (!found) {
        throw NullReferenceException("SingleCampaignMissionElement - Cant find Mission with chapterId: " +
                                     singleCampaignId_ + " and missionId: " + singleMissionId_);
    }
    // Set before UpdateUi, whose steps dereference it without a check.
    missionComponent_ = found;
    UpdateUi();
}

void UiSingleSelectCanvas::UpdateUi() {
    UpdateNameAndDescription();
    UpdateCharacter();
    UpdateReward();
}

void UiSingleSelectCanvas::UpdateNameAndDescription() {
    title_->Text = missionComponent_->Title.Value();
    // Each label gets the full text, because which of them is seen is settled only afterwards, by
    // length.
    for (const auto& label : descriptions_) label->Text = missionComponent_->Description.Value();
    UpdateDescriptionMode(descriptions_.empty() ? std::string_view() : std::string_view(descriptions_[0]->Text));
}

void UiSingleSelectCanvas::UpdateDescriptionMode(std::string_view value) {
    // Switching needs both the short label at index 0 and the long one at index 1.
    if (value.empty() || descriptions_.size() < 2) return;
    // 499 units still use the plain label, 500 the scrolling one.
    const bool isLong = Utf16Length(value) >= LongDescription;
    descriptions_[0]->GetNode().SetActive(!isLong);
    descriptions_[1]->GetNode().SetActive(isLong);
    // Must come before ScrollCheck, which returns at once while the scroll view is inactive.
    scrollRect_->GetNode().SetActive(isLong);
    if (!isLong) {
        topArrow_->SetActive(false);
        bottomArrow_->SetActive(false);
        return;
    }
    // The vertical position 0 of the view, its end.
    scrollRect_->SetProgress(1);
    // With the progress at 1 the position is 0, so the top arrow shows and the bottom one does
    // not.
    ScrollCheck(1 - scrollRect_->Progress());
}

void UiSingleSelectCanvas::ScrollCheck(float position) {
    if (!scrollRect_->GetNode().IsActive()) return;
    // The small margin hides the arrow near the top even if the position stops just short of 1.
    topArrow_->SetActive(position < 0.99f);
    const float height = scrollRect_->Content ? scrollRect_->Content->Size().Y : 0;
    // With content 454 high the limit is 227 / 454 = 0.5, so the arrow shows while the position is
    // above 0.5. Content of 227 or less gives a limit of at least 1, and the arrow stays hidden
    // over the whole range. A height of 0 is ruled out before the division.
    bottomArrow_->SetActive(height > 0 && BottomArrowHeight / height < position);
}

void UiSingleSelectCanvas::UpdateCharacter() {
    // Cleared first, so that the character of the former mission is not seen while the new icon
    // loads, or when this mission has no playcard.
    characterIcon_->Picture = UiResourcesHelper::TransparentSprite();
    const auto* playcard = missionComponent_->PlaycardOnMissionBackground.Get();
    if (!playcard) return;
    ShowWhenLoaded(*characterIcon_, UiIconHelper::LoadBigIcon(&UiPlaycardsHelper::GetDefaultSkin(*playcard), 1))
        .Forget();
}

void UiSingleSelectCanvas::UpdateReward() {
    pool_->Reset();
    pool_->DisableAllNext();
    // Raised before the early return, so that a mission without rewards also outdates pictures
    // still loading for the former one.
    const auto generation = ++rewardGeneration_;
    if (!missionComponent_ || missionComponent_->FirstReward.empty()) return;
    const auto strings = GameData().LocalizationStrings();
    for (const ItemDrop& drop : missionComponent_->FirstReward) {
        const ItemTemplate* item = drop.Item.Get();
        if (!item) continue;
        std::string caption;
        switch (RowOf(item->Type)) {
            case RewardRow::Quantity: caption = SingleRewardItemElement::QuantityCaption(drop); break;
            case RewardRow::Car: caption = strings.AchievementElementCar(); break;
            case RewardRow::Playcard: caption = strings.AchievementElementPlaycard(); break;
            case RewardRow::Skin: caption = strings.AchievementElementSkin(); break;
            // This continue moves the loop on to the next drop; no picture is loaded for it.
            case RewardRow::Hidden: continue;
            case RewardRow::Unknown:
                Log().Warn(fmt::format("A first reward of the unknown type {} is not shown: {}",
                                       static_cast<int>(item->Type), item->Id));
                continue;
        }
        // Rows appear as their pictures arrive; those of an older mission are dropped.
        [](UiSingleSelectCanvas& canvas, std::uint64_t expected, std::string text, std::string id,
           PictureLoad load) -> engine::Task<> {
            // The handle is what makes the reference usable after the wait: the canvas is touched
            // only if it still exists. The values come in as parameters and not as captures, since
            // the coroutine outlives the lambda object it was started from.
            engine::Handle<UiSingleSelectCanvas> alive(canvas);
            auto picture = co_await std::move(load);
            if (!alive || canvas.rewardGeneration_ != expected) co_return;
            auto& element = canvas.pool_->GetNextElement();
            // SetData expects a load, so the picture already at hand is wrapped in a task that
            // returns it directly. Rows are taken from the pool in order of arrival, which may
            // differ from the order of the rewards.
            element.SetData(
                std::move(text), [](PictureRef ready) -> PictureLoad { co_return ready; }(picture), std::move(id));
            canvas.pool_->DisableAllNext();
        }(*this, generation, std::move(caption), item->Id, SingleRewardItemElement::SmallPicture(GameData(), *item))
                                    .Forget();
    }
}

std::vector<std::string> UiSingleSelectCanvas::RewardCaptions() const {
    std::vector<std::string> captions;
    for (const auto* element : pool_->Elements()) captions.push_back(element->Caption());
    return captions;
}

void UiSingleSelectCanvas::OnStartSingleMissionPressed() {
    if (!missionComponent_) return;
    auto& campaign = UiHelper<SingleCampaignHelper>();
    // The helper gets the ids before either path below, because neither the dialogue state nor
    // MissionDialogueFinished is passed them here.
    campaign.NeeedToStartMission(singleCampaignId_, singleMissionId_);
    if (const auto* dialogue = missionComponent_->StartDialogue.Get()) {
        StateMachine().MoveToUiSingleDialogueState(dialogue);
        return;
    }
    // Without an opening dialogue there is nothing to wait for, so its end is reported straight
    // away.
    campaign.MissionDialogueFinished(false);
}

}  // namespace scorvex

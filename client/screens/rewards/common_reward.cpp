/*
 * Presents a battle's outcome as a list of rewards that the player steps through one at a time. A
 * result comes in through EnterToState or Open, and SetDataBattle resets the window, sets the mode
 * and filters the reward into rewardList_, after a dialogue if the mission has one. The end of the
 * opening animation then reveals the content and leads to SetRewards, which starts the counter;
 * pressing next advances it until the window closes. A claimed bonus returns as an executed
 * command, is added to the same list and restarts the counter.
 */
#include "client/screens/rewards/common_reward.h"

#include <algorithm>

#include "client/core/core_service.h"
#include "client/core/game_services.h"
#include "client/core/services/analytics/analytics_helper.h"
#include "client/core/services/sound/sound_manager.h"
#include "client/core/session/connection_service.h"
#include "client/core/ui_layer.h"
#include "client/net/bus/message_broker.h"
#include "client/net/bus/world_events.h"
#include "client/ui/framework/state_parameters.h"
#include "client/ui/framework/ui_state.h"
#include "client/ui/helpers/reward_ads_helper.h"
#include "client/ui/helpers/single_campaign_helper.h"
#include "client/ui/popups/popup_helper.h"
#include "client/ui/resources/colors.h"
#include "client/ui/resources/icons.h"
#include "client/ui/scene/render_texture_camera_helper.h"
#include "engine/scene/fields.h"
#include "engine/tasks/waits.h"
#include "shared/commands/strategy/multiplayer_commands.h"
#include "shared/data/game_data.h"
#include "shared/data/strategy/campaign.h"
#include "shared/data/strategy/dialogues.h"
#include "shared/data/strategy/items.h"
#include "shared/events/item_events.h"
#include "shared/events/mission_events.h"
#include "shared/world/game_world.h"
#include "shared/world/strategy/items_helper.h"
#include "shared/world/strategy/strategy_helpers.h"

namespace scorvex {
namespace {

constexpr std::string_view Star = "Star";
constexpr std::string_view DailyCase = "DailyCase";
constexpr std::string_view Experience = "Experience";
constexpr std::string_view Score = "Score";
constexpr std::string_view ItemIcons = "Icons/Items/";

/// Takes out the first entry equal to the pair of that key.
void RemoveFirstOf(std::vector<UiCommonReward::RewardEntry>& items, std::string_view key) {
    // Matches the id alone, whatever the count. A second entry with the same id stays in the list,
    // and a missing id changes nothing.
    const auto found = std::ranges::find(items, key, &UiCommonReward::RewardEntry::first);
    if (found != items.end()) items.erase(found);
}

}  // namespace

RewardWindowType UiCommonReward::lastUsedType_ = RewardWindowType::Win;

SCORVEX_COMPONENT(UiCommonReward, UiCanvas, content_, counterText_, trashCan_, addModull_, addButton_, addText_,
                  centerCase_, centerCasePvP_, caseRenderImage_, skipButton_, nextButton_, entryIcon_, entryCount_)

UiCommonReward::UiCommonReward() = default;
UiCommonReward::~UiCommonReward() = default;

void UiCommonReward::Initialize() {
    UiCanvas::Initialize();
    addButton_->Clicked.Connect(*this, [this] { OnShowVideoAdPressed(); });
    skipButton_->Clicked.Connect(*this, [this] { SkipButtonPressed(); });
    nextButton_->Clicked.Connect(*this, [this] { OnSearchClicked(); });
    Expose("OnAnimationEnded", [this] { OnAnimationEnded(); });
    Reset();
    if (!commonRewardAdsHelper_) commonRewardAdsHelper_ = std::make_unique<CommonRewardAdsHelper>(*this);
    ChangeAdsButtonState(false);
    // One bonus is taken per battle: the flag is raised once its items are listed, and Reset
    // lowers it for the next result.
    MessageBroker::StrategyCommand.Receive<CommandExecutedEvent>().Subscribe(
        *this, [this](const CommandExecutedEvent& executed) {
            if (!videoAdUpdateReceived_ && executed.CommandTypeIs<ReceiveMultiplayerBonusRewardCommand>()) {
                OnCommandExecutedEvent(executed);
            }
        });
}

// Clears the lists in place, so anyone still sharing those vectors sees them emptied too.
// canAddBonusRewards_ and mapId_ are not touched; SetDataWithStars renews them.
void UiCommonReward::Reset() {
    videoAdUpdateReceived_ = false;
    maxCount_ = 0;
    currentCount_ = 0;
    if (rewardList_) rewardList_->clear();
    CurrentRewardWindowType = lastUsedType_;
    centerCase_->SetActive(false);
    centerCasePvP_->SetActive(false);
    caseRenderImage_->GetNode().SetActive(false);
    if (toShowRewards_) toShowRewards_->clear();
}

void UiCommonReward::EnterToState(UiState& state) {
    // A state that carries no battle result leaves the window as it was.
    if (!state.ProvidesParameterType(typeid(Shared<BattleCompletedEvent>))) return;
    if (const auto& result = StateParameters().BattleCompletedEvent.Value()) ShowBattleResult(*result);
    UiService().Layer.HideTutorialOverlay();
}

void UiCommonReward::ShowBattleResult(const BattleCompletedEvent& result) {
    const auto mode = result.IsVictory() ? RewardWindowType::Win : RewardWindowType::Lose;
    // The analytics helper may be absent, and the rewards are still shown without it.
    if (auto* analytics = UiService().FindUiHelper<AnalyticsHelper>()) {
        analytics->BattleFinished(mode == RewardWindowType::Win ? "Win" : "Lose", OrEmpty(result.MapId),
                                  result.TurnNumber);
    }
    SetDataBattle(result.Reward, mode, result.Stars, OrEmpty(result.MapId));
}

void UiCommonReward::Open(const BattleCompletedEvent& result) {
    IsPopUp = true;
    SetAlmostMaxSortLayer();
    ShowBattleResult(result);
    Show();
    // Without a clip there is no end event to wait for, so its handler is called directly;
    // otherwise content_ would stay hidden.
    if (!StartAnimation("DefaultIn")) OnAnimationEnded();
}

void UiCommonReward::SetDataBattle(Shared<ItemsWithQuantity> reward, RewardWindowType mode, std::int32_t stars,
                                   const std::string& mapTemplateId) {
    Reset();
    SetMode(mode);
    const CampaignMission* mission = GameData().FindCampaignMission(mapTemplateId);
    const std::string dialogueId =
        mission && mission->DialogueAfterBattle ? mission->DialogueAfterBattle->Id : std::string();
    // A defeat skips the mission's closing dialogue. In the other case the rewards are filled in
    // from the dialogue's callback, so rewardList_ is not ready when this method returns.
    if (mode == RewardWindowType::Lose || dialogueId.empty()) {
        SetDataWithStars(std::move(reward), stars, mapTemplateId);
        return;
    }
    UiHelper<UiPopUpHelper>().ShowCharacterDialogueAfterBattle(
        dialogueId, false, engine::WhileAlive(*this, [this, reward, stars, mapTemplateId](bool) {
            SetDataWithStars(reward, stars, mapTemplateId);
        }));
}

void UiCommonReward::SetMode(RewardWindowType mode) {
    // Reset puts back the mode last used, so it has to run before the new mode is stored.
    Reset();
    CurrentRewardWindowType = lastUsedType_ = mode;
    UpdateWindowForCurrentMode();
}

void UiCommonReward::UpdateWindowForCurrentMode() {
    // Win is 0 and Lose is 1, so a value of 2 or more is logged and the content is left as it is.
    // For the two known modes the content stays hidden until OnAnimationEnded.
    if (static_cast<std::uint8_t>(CurrentRewardWindowType) > 1) {
        Log().Error("UiCommonReward: UpdateWindowForCurrentMode with unknown type");
    } else {
        content_->SetActive(false);
    }
    ChangeAdsButtonState(true);
}

bool UiCommonReward::HasSeasonNow() const {
    return GameWorld().Strategy().Leagues.FindGameCurrentSeason(CoreService().ConnectionService.ServerTime) != nullptr;
}

bool UiCommonReward::IsCampaignMission() const { return GameData().FindCampaignMission(mapId_) != nullptr; }

void UiCommonReward::SetDataWithStars(Shared<ItemsWithQuantity> reward, std::int32_t,
                                      const std::string& mapTemplateId) {
    // Stored before anything else because ChangeRewardsMode asks IsCampaignMission, which looks
    // the mission up by this id.
    mapId_ = mapTemplateId;
    // A null reward leaves the list null or cleared; SetRewards can take either.
    if (!reward) return;
    const bool tutorial = UiService().Layer.IsTutorial();
    // Entries are removed from the shared reward itself, so other holders of it no longer see
    // them. The score means something only while a season runs, and the tutorial hides it as well.
    if (!HasSeasonNow() || tutorial) reward->Remove(std::string(Score));
    reward->RemoveWhere([this](const auto& entry) {
        const ItemTemplate* item = GameData().FindItemTemplate(entry.first);
        return item && item->Type == ItemType::Gang;
    });
    // Decided on what is left after the removals: a reward that held nothing but gang items counts
    // as empty. The call also sets canAddBonusRewards_, which the premium check below reads.
    ChangeRewardsMode(!reward->empty());

    const auto& player = GameWorld().Strategy().Player;
    if (player.HasPremium() && canAddBonusRewards_ && CurrentRewardWindowType == RewardWindowType::Win) {
        CommonRewardAdsHelper::AddReward(StrategyGameService());
    }
    rewardList_ = std::make_shared<std::vector<RewardEntry>>();
    for (const auto& [id, count] : *reward) {
        // The score and playcards are listed whatever their count, other things from one upward,
        // and stars are left out. So a score of -5 passes, an ordinary item with 0 does not, and 3
        // stars do not.
        const bool shown = id == Score || GameData().HasPlaycardTemplate(id) || (count >= 1 && id != Star);
        // A key that names no item is no case; a case of none is not listed.
        const ItemTemplate* item = GameData().FindItemTemplate(id);
        const bool isCase = item && item->Type == ItemType::Case;
        if (shown && (!isCase || count > 0)) rewardList_->emplace_back(id, count);
    }
}

void UiCommonReward::ChangeRewardsMode(bool haveRewards) {
    // A campaign battle or a defeat never offers the bonus, and the trash can simply marks an
    // empty reward. After a multiplayer win the bonus needs a reward to add to, and a premium
    // player does not see the trash can.
    if (IsCampaignMission() || CurrentRewardWindowType == RewardWindowType::Lose) {
        trashCan_->SetActive(!haveRewards);
        canAddBonusRewards_ = false;
    } else {
        trashCan_->SetActive(!haveRewards && !GameWorld().Strategy().Player.HasPremium());
        canAddBonusRewards_ = haveRewards;
    }
}

void UiCommonReward::OnAnimationEnded() {
    content_->SetActive(true);
    // A campaign win outside the tutorial passes through the campaign helper first, and the
    // rewards wait for its callback. The other outcomes go straight on.
    if (!UiService().Layer.IsTutorial() && IsCampaignMission() && CurrentRewardWindowType == RewardWindowType::Win) {
        UiHelper<SingleCampaignHelper>().SingleMissionCompleted(
            true, engine::WhileAlive(*this, [this](bool) { AfterAnimationAndComicsEnd(); }));
        return;
    }
    AfterAnimationAndComicsEnd();
}

void UiCommonReward::AfterAnimationAndComicsEnd() {
    // An empty campaign result closes at once, while an empty multiplayer result stays open with
    // no entry in view.
    if (IsCampaignMission() && (!rewardList_ || rewardList_->empty())) {
        Close();
        return;
    }
    if (!IsShown()) Show();
    SetRewards(rewardList_, {});
    // Asked again here because canAddBonusRewards_ has been settled since SetMode made the same
    // call.
    ChangeAdsButtonState(true);
}

void UiCommonReward::SetRewards(Shared<std::vector<RewardEntry>> items, const std::string& caseBigIcon) {
    if (!items) items = std::make_shared<std::vector<RewardEntry>>();
    const bool tutorial = UiService().Layer.IsTutorial();
    auto* analytics = UiService().FindUiHelper<AnalyticsHelper>();
    // Analytics gets the list before the removals below, so it also sees entries the player will
    // not.
    if (!tutorial && analytics) analytics->RewardsToShow(*items);
    for (const auto key : {Star, DailyCase, Experience}) RemoveFirstOf(*items, key);
    if (!HasSeasonNow() || tutorial) RemoveFirstOf(*items, Score);
    SetCase(caseBigIcon);
    rewardList_ = toShowRewards_ = items;
    // An empty list counts as one step. UpdateDataCounter raises the counter to 1 and compares it
    // with this, so a limit of 0 would close the window immediately.
    maxCount_ = items->empty() ? 1 : static_cast<std::int32_t>(items->size());
    currentCount_ = 0;
    skipButton_->GetNode().SetActive(maxCount_ > 1);
    UpdateDataCounter();
}

void UiCommonReward::UpdateDataCounter() {
    // The counter is raised first and so starts at 1, and the entry shown is at index
    // currentCount_ - 1. With three entries the text runs 1/3, 2/3, 3/3, and the fourth call
    // closes the window.
    ++currentCount_;
    if (currentCount_ > maxCount_) {
        Close();
        return;
    }
    counterText_->Text = maxCount_ == 1
                             ? std::string()
                             : Format("{0}{1}/{2}{3}", currentCount_,
                                      UiColorHelper::GetOpenColorTag(UiColorHelper::GetColorByHexCode("6E6E6EFF")),
                                      maxCount_, UiColorHelper::GetClosedColorTag());
    counterText_->GetNode().SetActive(maxCount_ != 0);
    // False for the single step of an empty list, which hides the icon and the count and keeps the
    // index within the vector.
    const bool hasEntry = toShowRewards_ && std::cmp_less_equal(currentCount_, toShowRewards_->size());
    entryIcon_->GetNode().SetActive(hasEntry);
    entryCount_->GetNode().SetActive(hasEntry);
    if (hasEntry) ShowEntry((*toShowRewards_)[static_cast<std::size_t>(currentCount_ - 1)]);
}

void UiCommonReward::UpdateRewardsCounter() {
    // Counts the list itself rather than maxCount_, so an empty list gives 0 here, and a single
    // entry hides the text.
    const auto count = rewardList_ ? rewardList_->size() : 0;
    counterText_->Text = Format("{0}/{1}{2}{3}", currentCount_, UiColorHelper::GetOpenColorTag({0.5f, 0.5f, 0.5f, 1}),
                                count, UiColorHelper::GetClosedColorTag());
    counterText_->GetNode().SetActive(count > 1);
}

void UiCommonReward::ShowEntry(const RewardEntry& entry) {
    const auto& [id, count] = entry;
    entryCount_->Text = std::to_string(count);
    const scorvex::GameData& data = GameData();
    // Playcards are looked up before items, so an id known as both gets the playcard's icon. An id
    // known as neither becomes a path: "Abc" loads "Icons/Items/Abc".
    if (const auto* playcard = data.FindPlaycardTemplate(id)) {
        AddLoadingCoroutine(ShowWhenLoaded(*entryIcon_, UiIconHelper::LoadMediumIcon(playcard)));
    } else if (const auto* item = data.FindItemTemplate(id)) {
        AddLoadingCoroutine(ShowWhenLoaded(*entryIcon_, UiIconHelper::GetBigIcon(item)));
    } else {
        AddLoadingCoroutine(
            ShowWhenLoaded(*entryIcon_, UiResourcesHelper::LoadAsync(fmt::format("{}{}", ItemIcons, id))));
    }
}

void UiCommonReward::OnSearchClicked() {
    // With entries left the press moves to the next one, which closes the window after the last.
    // An empty list has nothing to step through and leaves at once.
    if (toShowRewards_ && !toShowRewards_->empty()) {
        NewSoundManager::Instance().PlaySound(sound::SoundEventUi::Click_BoardClick_01);
        UpdateDataCounter();
    } else {
        ExitPressed();
    }
}

void UiCommonReward::ExitPressed() {
    NewSoundManager::Instance().PlaySound(sound::SoundEventUi::Click_BoardClick);
    StartRoutine(WaitAndExitToCity(0));
}

engine::Task<> UiCommonReward::WaitAndExitToCity(float waitTime) {
    co_await engine::WaitSeconds(maxCount_ < 1 ? 0 : waitTime);
    Close();
}

engine::Task<> UiCommonReward::WaitAndDestroy(float waitTime) {
    co_await engine::WaitSeconds(waitTime);
    Close();
}

void UiCommonReward::OnCommandExecutedEvent(const CommandExecutedEvent& executed) {
    try {
        if (!rewardList_) rewardList_ = std::make_shared<std::vector<RewardEntry>>();
        for (const auto& change : executed.Events) {
            if (!change.Is<ItemsChangedEvent>()) continue;
            const auto& items = change.Get<ItemsChangedEvent>();
            // Stars and changes below 1 are not listed. What remains is added as separate entries,
            // so an item already in the list appears twice rather than with a summed count.
            if (items.ItemTemplateId == Star || items.AttemptedValue < 1) continue;
            rewardList_->emplace_back(OrEmpty(items.ItemTemplateId), items.AttemptedValue);
        }
        // Starts the counter again from the first entry, now with the bonus at the end of the
        // list.
        SetRewards(rewardList_, {});
        // Raised last, so that a failure above leaves the window open to a later bonus command.
        videoAdUpdateReceived_ = true;
        UpdateRewardsCounter();
    } catch (const std::exception& failure) {
        Log().Error(failure.what());
    }
}

void UiCommonReward::ChangeAdsButtonState(bool state) {
    // Initialize also calls this, possibly before a game world exists; the nodes are then left as
    // they are.
    if (!HasCoreService() || !StrategyGameService().GameWorld) return;
    const auto& player = GameWorld().Strategy().Player;
    const bool hasPremium = player.HasPremium();
    const bool available = player.GetPlayer().MultiplayerBonusRewardIsAvailable;
    if (Log().IsDebugEnabled()) {
        Log().DebugFormat("ChangeAdsButtonState hasPremium {0} rewardIsAvailable {1} canAddBonusRewards {2}",
                          hasPremium, available, canAddBonusRewards_);
    }
    // The argument is only a request: true shows the offer if the bonus is available, the player
    // has no premium, the tutorial is over and ChangeRewardsMode allowed it. False hides it.
    const bool visible = !UiService().Layer.IsTutorial() && state && available && !hasPremium && canAddBonusRewards_;
    addModull_->SetActive(visible);
    addText_->SetActive(visible);
}

void UiCommonReward::OnShowVideoAdPressed() {
    // The callback and the flag are set before the ad is asked for, so that even an immediate
    // result finds them in place.
    commonRewardAdsHelper_->VideoWatchedResult =
        engine::WhileAlive(*this, [this](bool result) { OnVideoWatched(result); });
    commonRewardAdsHelper_->VideoAdStarted = true;
    commonRewardAdsHelper_->ShowVideoAd();
}

// The passed result is not used. ShowRewardPopUp judges by the helper's VideoAdFinished once the
// connection is back.
void UiCommonReward::OnVideoWatched(bool) {
    addModull_->SetActive(false);
    engine::ReplaceTask(waitForReconnect_, StartRoutine(WaitForReconnect()));
}

engine::Task<> UiCommonReward::WaitForReconnect() {
    co_await engine::NextFrame();
    // The claim is a command, so it waits until the connection is no longer reported as lost, and
    // then one second more.
    co_await engine::WaitWhile([this] { return CoreService().ConnectionService.IsDisconnected(); });
    co_await engine::WaitSeconds(1);
    ShowRewardPopUp();
}

void UiCommonReward::ShowRewardPopUp() {
    waitForReconnect_ = {};
    if (commonRewardAdsHelper_->VideoAdFinished) {
        CommonRewardAdsHelper::AddReward(StrategyGameService());
    } else {
        const auto texts = Localization();
        UiHelper<UiPopUpHelper>().ShowNotification(
            texts.VideoAdsPopUpFailedLoadTitle(), texts.VideoAdsPopUpFailedLoadDescription(), texts.PopUpCloseButton());
    }
    // Both flags are lowered after either outcome, so the next video does not inherit this one's
    // result.
    commonRewardAdsHelper_->VideoAdStarted = false;
    commonRewardAdsHelper_->VideoAdFinished = false;
}

void UiCommonReward::SetCase(const std::string& caseBigIcon) {
    if (caseBigIcon.empty()) {
        caseRenderImage_->Picture = {};
        centerCase_->SetActive(false);
        centerCasePvP_->SetActive(false);
        caseRenderImage_->GetNode().SetActive(false);
        return;
    }
    // The case is drawn flat, as every picture of the city is; the multiplayer one has a stage of its own.
    const bool pvp = caseBigIcon.find("PVP") != std::string::npos;
    // The two stages exclude each other: a path containing "PVP" turns on the multiplayer one and
    // turns off the other.
    centerCasePvP_->SetActive(pvp);
    centerCase_->SetActive(!pvp);
    caseRenderImage_->GetNode().SetActive(true);
    AddLoadingCoroutine(ShowWhenLoaded(*caseRenderImage_, UiResourcesHelper::LoadAsync(caseBigIcon)));
}

void UiCommonReward::Close() {
    // The cards behind the window stop their fighters' effects with it.
    RenderTextureCameraHelper::Instance().UnSubscribeAll(RenderType::ValentineMiddleCard);
    UiCanvas::Close();
    Hide();
}

}  // namespace scorvex

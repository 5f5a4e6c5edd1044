/*
 * Fills one row with either a daily quest or an achievement and claims its reward when the button
 * is clicked. Filling sets one of two template pointers and clears the other, and the click
 * handler, the progress refresh and the claim all go by those pointers. Progress comes from the
 * world's counters and decides whether the row shows its bar or its claim button. Claims run as
 * commands through the strategy service, and the sound, links and analytics follow only once a
 * command has succeeded.
 */
#include "client/ui/widgets/daily_quest_element.h"

#include "base/failures.h"
#include "client/core/core_service.h"
#include "client/core/services/analytics/analytics_helper.h"
#include "client/core/services/analytics/social_app_events_helper.h"
#include "client/core/services/sound/sound_manager.h"
#include "client/core/url_utils.h"
#include "client/ui/widgets/ui_extensions.h"
#include "engine/device/device.h"
#include "engine/scene/fields.h"
#include "shared/commands/strategy/daily_quest_commands.h"
#include "shared/commands/strategy/player_commands.h"
#include "shared/data/game_data.h"
#include "shared/data/strategy/strategy_records.h"
#include "shared/world/game_world.h"
#include "shared/world/strategy/strategy_helpers.h"

namespace scorvex {

using DailyQuestImage = UiDailyQuestElement::DailyQuestImage;
using enum DailyQuestImage;
using UiExtensions::SetActiveFast;

namespace {

// The achievements that are earned outside the game.
constexpr std::string_view OpenGroup = "OpenGroup";
constexpr std::string_view OpenStore = "OpenStore";
constexpr std::string_view FacebookPost = "FacebookPost";

void PlayClaimSound() { NewSoundManager::Instance().PlaySound(sound::SoundEventUi::ClickAndEvent_BuySuccessfully); }

}  // namespace

SCORVEX_COMPONENT(UiDailyQuestElement, UiCanvasElement, progressGroup_, title_, description_, progressText_,
                  progressImage_, questImage_, rewardIconLabel_, rewardIconLabelCompleted_, completeQuestButton_,
                  glowTubeImage_, moreRewardIconLabels_, moreRewardIconLabelsCompleted_)

DailyQuestImage UiDailyQuestElement::GetImageType(const DailyQuest& quest) {
    // Tried in this order, and the first name found wins: a handler that mentions both
    // CampaignMissionCompleted and RaidStarted gets the PVE picture.
    static constexpr std::pair<std::string_view, DailyQuestImage> byEvent[] = {
        {"MultiplayerMatchCompleted", DailyQuestPVP},
        {"CampaignMissionCompleted", DailyQuestPVE},
        {"RaidStarted", DailyQuestDrones},
        {"PlaycardUpgraded", DailyQuestLevelUp},
    };
    const auto formula = quest.EventHandler.ToString();
    // The handler is searched as text, so an event counts wherever its name stands in the formula.
    // A quest that matches none falls back to the PVP picture.
    for (const auto& [event, image] : byEvent) {
        if (Contains(formula, event)) return image;
    }
    return DailyQuestPVP;
}

DailyQuestImage UiDailyQuestElement::GetImageType(const Achievement& achievement) {
    // The store picture is also the fallback, so an achievement with an id not listed here gets it
    // too.
    if (achievement.Id == OpenGroup) return DailyQuestGroup;
    return achievement.Id == FacebookPost ? DailyQuestPVP : DailyQuestStore;
}

// Connected once for the life of the row. The choice between the two claims is made at the click,
// so a row that is refilled with the other kind needs no new connection.
void UiDailyQuestElement::OnFirstFrame() {
    completeQuestButton_->Clicked.Connect(
        *this, [this] { achievementTemplate_ ? CompleteAchievement() : CompleteDailyQuest(); });
}

void UiDailyQuestElement::SetQuest(const Entity& questEntity) {
    const auto& quest = GameData().GetDailyQuest(questEntity.RequireComponent<DailyQuestComponent>().Id);
    // Both pointers must change before UpdateState, which reads the template and would otherwise
    // draw the progress of the previous quest, or none.
    questTemplate_ = &quest;
    achievementTemplate_ = nullptr;

    LoadImage(GetImageType(quest));
    UpdateState();
    title_->Text = quest.Title.Value();
    description_->Text = quest.Description.Value();
    // UpdateReward takes the first reward without looking, so an empty list has to stop here.
    if (quest.Reward.empty()) throw InvalidOperationException("The daily quest " + quest.Id + " has no reward.");
    std::vector<std::pair<std::string, std::int32_t>> rewards;
    for (const auto& reward : quest.Reward) rewards.emplace_back(reward.Item->Id, reward.QuantityMax);
    UpdateReward(rewards, "The daily quest " + quest.Id);
}

void UiDailyQuestElement::SetAchievement(const Achievement& achievement) {
    achievementTemplate_ = &achievement;
    questTemplate_ = nullptr;

    const auto& city = GameWorld().Strategy();
    LoadImage(GetImageType(achievement));
    UpdateProgress(city.Player.GetAchievementCounterValue(achievement.Id), achievement.CountToComplete);
    title_->Text = achievement.Title.Value();
    description_->Text = achievement.Description.Value();
    // Taken from the buff helper and not from the record, so the row shows the amounts that the
    // helper works out for this city.
    const auto rewards = city.BuffHelper.GetAchievementReward(achievement);
    if (rewards.empty()) throw InvalidOperationException("The achievement " + achievement.Id + " has no reward.");
    std::vector<std::pair<std::string, std::int32_t>> shown;
    for (const auto& reward : rewards) shown.emplace_back(reward.Item()->Id, reward.QuantityMax());
    UpdateReward(shown, "The achievement " + achievement.Id);
}

// The picture is blanked first, so that a refilled row does not show the old one while the new one
// loads. The path ends in the enumerator's name, as in UiGraphics/DailyQuests/DailyQuestPVE, so
// renaming an enumerator means renaming its picture.
void UiDailyQuestElement::LoadImage(DailyQuestImage image) {
    questImage_->Picture = UiResourcesHelper::TransparentSprite();
    ShowWhenLoaded(*questImage_, UiResourcesHelper::LoadAsync("UiGraphics/DailyQuests/" + EnumName(image)));
}

// Needs at least one reward. Both sets of labels are filled whatever the progress, so
// UpdateProgress has only to switch between them.
void UiDailyQuestElement::UpdateReward(const std::vector<std::pair<std::string, std::int32_t>>& rewards,
                                       std::string_view owner) {
    const auto show = [](UiIconLabel& label, const std::pair<std::string, std::int32_t>& reward) {
        label.SetSprite(UiResourcesHelper::LoadFlatIcon(reward.first, false));
        label.SetText(std::to_string(reward.second));
    };
    show(*rewardIconLabel_, rewards.front());
    show(*rewardIconLabelCompleted_, rewards.front());
    // The claim pays them all, so the row shows them all, as far as it has room.
    for (const auto* labels : {&moreRewardIconLabels_, &moreRewardIconLabelsCompleted_}) {
        for (std::size_t i = 0; i < labels->size(); ++i) {
            UiIconLabel& label = *(*labels)[i];
            // Label i shows reward i + 1, as the first reward has its own label. With three
            // rewards and four labels, labels 0 and 1 show rewards 1 and 2, and the others are
            // hidden, which also clears what a former quest left there.
            label.GetNode().SetActive(i + 1 < rewards.size());
            if (i + 1 < rewards.size()) show(label, rewards[i + 1]);
        }
    }
    if (rewards.size() > moreRewardIconLabels_.size() + 1) {
        UiCanvas().Log().Warn(fmt::format("{} pays {} rewards; its row shows {}", owner, rewards.size(),
                                          moreRewardIconLabels_.size() + 1));
    }
}

void UiDailyQuestElement::UpdateState() {
    // An achievement's row is left as it is; its counter is read only in SetAchievement.
    if (!questTemplate_) return;
    const auto progress = GameWorld().Strategy().DailyQuests.GetCounterValue(questTemplate_->Id);
    UpdateProgress(progress, questTemplate_->CountToComplete);
}

void UiDailyQuestElement::UpdateProgress(std::int64_t progress, std::int32_t maxCount) {
    // Capped in 64 bits, before anything is narrowed: a counter of 7 for a goal of 5 shows 5/5 and
    // a full bar.
    const auto shown = std::min<std::int64_t>(progress, maxCount);
    const bool isFinished = shown >= maxCount;
    progressText_->Text = fmt::format("{}/{}", shown, maxCount);
    // A goal of zero counts as finished, and the full bar is set without dividing by it.
    progressImage_->FillAmount = maxCount > 0 ? static_cast<float>(shown) / static_cast<float>(maxCount) : 1;

    glowTubeImage_->SetEnabled(isFinished);
    SetActiveFast(rewardIconLabel_, !isFinished);
    SetActiveFast(progressGroup_, !isFinished);
    SetActiveFast(rewardIconLabelCompleted_, isFinished);
    SetActiveFast(completeQuestButton_, isFinished);
}

void UiDailyQuestElement::CompleteDailyQuest() {
    CompleteDailyQuestsCommand command;
    command.DailyQuestId = Dereference(questTemplate_).Id;
    // A refused claim redraws the row from the current counter. After a successful one nothing is
    // redrawn here.
    if (!StrategyGameService().TryExecute(std::move(command))) return UpdateState();
    PlayClaimSound();
}

void UiDailyQuestElement::CompleteAchievement() {
    // Bound to the achievement's record and not to the row's pointer, so the steps after the
    // command still concern the claimed achievement if the row is refilled meanwhile.
    const auto& id = achievementTemplate_->Id;
    CompleteAchievementCommand command;
    command.AchievementId = id;
    if (!StrategyGameService().TryExecute(std::move(command))) return;

    if (id == OpenGroup) engine::Device::Current().OpenUrl(UrlUtils::GetSocialGroupUrl(GameData()));
    if (id == OpenStore) engine::Device::Current().OpenUrl(UrlUtils::GetStoreUrl());
    // Without a social helper the share is skipped, but the sound and the analytics still follow.
    if (auto* social = SocialAppEventsHelper::Instance(); social && id == FacebookPost)
        social->SharePressed(GameData());
    PlayClaimSound();
    UiHelper<AnalyticsHelper>().CompleteAchievementAdd(id);
}

}  // namespace scorvex

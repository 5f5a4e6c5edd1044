/*
 * Shows the achievements as a scrolling chain of recycled cells, with a panel for the selected
 * one, and lets the player claim what is due. `UpdateAchievements` works out a status for each
 * link, gives the records to the reel and selects the link that matters. Selecting refills the
 * cells; each filled cell reports itself, and the reel passes on only the selected one. The screen
 * notes that cell's record and, once the reel is no longer dragged, fills the panel in the late
 * update. A claim without a reward then rebuilds the chain, which starts the same path again.
 */
#include "client/screens/achievements/achievements_canvas.h"

#include <algorithm>

#include <fmt/format.h>

#include "base/failures.h"
#include "client/core/core_service.h"
#include "client/core/loading/game_data_loader.h"
#include "client/core/services/analytics/analytics_helper.h"
#include "client/core/services/sound/sound_manager.h"
#include "client/core/url_utils.h"
#include "client/net/logging/game_log.h"
#include "client/screens/missions/reward_item_element.h"
#include "client/ui/helpers/buff_helper.h"
#include "client/ui/helpers/marker_helper.h"
#include "client/ui/resources/colors.h"
#include "client/ui/resources/icons.h"
#include "client/ui/resources/resources.h"
#include "engine/scene/fields.h"
#include "engine/ui/box.h"
#include "shared/commands/strategy/player_commands.h"
#include "shared/data/battle/maps.h"
#include "shared/data/game_data.h"
#include "shared/data/strategy/items.h"
#include "shared/data/strategy/playcards.h"
#include "shared/data/strategy/quests.h"
#include "shared/world/game_world.h"
#include "shared/world/strategy/strategy_helpers.h"

namespace scorvex {
namespace {

// The achievements that are earned outside the game.
constexpr std::string_view OpenGroup = "OpenGroup";
constexpr std::string_view OpenStore = "OpenStore";

// What `UpdateStatus` copies onto a cell for one status. `GlowColor` is applied even where `Glow`
// is off.
struct StatusLook {
    engine::Color Line;
    bool Glow = false;
    engine::Color GlowColor;
    bool Arrows = false;
    engine::Color Frame;
    bool GreyIcons = false;
    engine::Color Triangle;
};

// Only the two statuses that call for action glow: `Unlocked` and `NeedToBeCompleted`. The throw
// stands after the switch, not in a `default`, so that compilers can still warn of a status
// without a case.
StatusLook LookOf(AchievementStatus status) {
    using namespace UiColor;
    const auto black = engine::Color::Black();
    const auto white = engine::Color::White();
    switch (status) {
        case AchievementStatus::Locked: return {MidGrey, false, MainScreenGreen, true, black, false, white};
        case AchievementStatus::Unlocked: return {GoldColor, true, GoldColor, false, black, false, white};
        case AchievementStatus::Completed: return {MainScreenGreen, false, MainScreenGreen, false, black, true, black};
        case AchievementStatus::NeedToBeCompleted:
            return {MainScreenGreen, true, MainScreenGreen, false, MainScreenGreen, false, white};
    }
    throw ArgumentOutOfRangeException("status");
}

}  // namespace

// A link of the chain

SCORVEX_COMPONENT(UiAchievementReelCell, engine::ListCell, simpleItemContainer_, locationUnlockContainer_, itemIcon_,
                  playcardIcon_, carIcon_, locationUnlockedIcon_, rewardCount_, lineContainer_, line_, triangle_,
                  arrows_, glow_, frame_, buttons_)

void UiAchievementReelCell::OnCreated() {
    ListCellOf::OnCreated();
    for (const auto& button : buttons_) {
        button->Clicked.Connect(*this, [this] {
            // The context is read at each press and not captured, so the cell uses whatever the
            // list has set by then.
            if (Context() && Context()->OnItemPressed) {
                auto call = Context()->OnItemPressed;  // a copy, since it may be replaced from within
                call(*this);
            }
        });
    }
}

// `shown` must be one of the three icons, or all of them end up hidden. Its picture is cleared
// because a recycled cell would otherwise show its former one until the new one has loaded.
void UiAchievementReelCell::ShowIcon(engine::Image& shown) {
    for (auto* icon : {itemIcon_.Get(), playcardIcon_.Get(), carIcon_.Get()}) {
        icon->GetNode().SetActive(icon == &shown);
    }
    shown.Picture = UiResourcesHelper::TransparentSprite();
}

void UiAchievementReelCell::UpdateContent(const UiAchievementReelScrollData& record) {
    if (!record.CoreServiceLink) throw ArgumentNullException("itemData");
    if (!record.Achievement) throw ArgumentNullException("itemData.Achievement");
    // Stored before anything is reported, because the selection handlers read the record back
    // through `GetData`.
    data_ = record;
    auto& core = *record.CoreServiceLink;
    const auto& gameData = *core.GameDataLoader->GameData;
    const auto strings = gameData.LocalizationStrings();
    const auto rewards = core.UiService.UiHelper<UiBuffHelper>().GetAchievementReward(*record.Achievement);
    // A newer picture for the same icon replaces one still on its way, so a recycled cell shows its own.
    const auto show = [](engine::Image& image, PictureLoad load) { ShowWhenLoaded(image, std::move(load)).Forget(); };

    // Only the first reward decides the picture and the text, however many there are.
    const ItemTemplate* item = rewards.empty() ? nullptr : rewards.front().Item().Get();
    simpleItemContainer_->SetActive(!rewards.empty());
    locationUnlockContainer_->SetActive(rewards.empty());
    if (item) {
        // Cars and goods are kept in no picture group; fighters and skins come through the portrait loader.
        switch (item->Type) {
            case ItemType::Car:
                ShowIcon(*carIcon_);
                rewardCount_->Text = strings.AchievementElementCar();
                show(*carIcon_, SingleRewardItemElement::SmallPicture(gameData, *item));
                break;
            case ItemType::Playcard:
                ShowIcon(*playcardIcon_);
                rewardCount_->Text = strings.AchievementElementPlaycard();
                show(*playcardIcon_, SingleRewardItemElement::SmallPicture(gameData, *item));
                break;
            case ItemType::PlaycardSkin:
                ShowIcon(*playcardIcon_);
                rewardCount_->Text = strings.AchievementElementSkin();
                show(*playcardIcon_, SingleRewardItemElement::SmallPicture(gameData, *item));
                break;
            default: {
                // Equipment too: its own picture, and how many.
                ShowIcon(*itemIcon_);
                const auto& reward = rewards.front();
                // A fixed quantity of 5 shows "5", and a range from 2 to 4 shows "2-4".
                rewardCount_->Text = reward.QuantityMin() == reward.QuantityMax()
                                         ? std::to_string(reward.QuantityMin())
                                         : fmt::format("{}-{}", reward.QuantityMin(), reward.QuantityMax());
                show(*itemIcon_, UiIconHelper::GetSmallIcon(item, CacheType::None));
            }
        }
    } else {
        // Without an item to show, the link stands for a location, so the achievement must name a
        // gang. Its tribe may lack a big icon, and the picture then stays transparent.
        const auto* gang = record.Achievement->LocationGangCompleted.Get();
        if (!gang) throw ArgumentNullException("gangTemplate");
        locationUnlockedIcon_->Picture = UiResourcesHelper::TransparentSprite();
        const auto* tribe = gang->LinkiedDefaultTribe.Get();
        if (tribe && tribe->IconSet && tribe->IconSet->Big) {
            show(*locationUnlockedIcon_, UiIconHelper::LoadAsync(*tribe->IconSet->Big));
        }
    }
    // The line leads to the link before, which the first one does not have.
    lineContainer_->SetActive(record.Index != 0);
    UpdateStatus(record.AchievementStatus);
    // Comes last, so that the handler meets a cell that is completely filled. It is called for
    // each cell that is filled, selected or not; `OnCardSelected` sorts that out.
    if (Context() && Context()->OnItemSelected) {
        auto call = Context()->OnItemSelected;  // a copy, since it may be replaced from within
        call(*this);
    }
}

void UiAchievementReelCell::UpdateStatus(AchievementStatus status) {
    const auto look = LookOf(status);
    line_->Color = look.Line;
    glow_->GetNode().SetActive(look.Glow);
    glow_->Color = look.GlowColor;
    arrows_->SetActive(look.Arrows);
    frame_->Color = look.Frame;
    triangle_->Color = look.Triangle;
    // All three icons are set, and to either value, so a cell reused after a completed achievement
    // loses its grey again.
    for (auto* icon : {playcardIcon_.Get(), carIcon_.Get(), itemIcon_.Get()}) icon->Grey = look.GreyIcons;
}

// The chain

SCORVEX_COMPONENT(UiAchievementsReelScroll, engine::RecyclingList, scroller_, scrollDuration_)

void UiAchievementsReelScroll::OnCreated() {
    RecyclingListOf::OnCreated();
    steps_.KeepBaseInterval(*this);
    // Moving changes which cells are active and what they hold, so the order of the siblings is
    // worked out anew after each move.
    scroller_->Moved.Connect(*this, [this](float position) {
        UpdatePosition(position);
        RecalculateCells();
    });
    scroller_->DragStarted.Connect(*this, [this] { DragStarted.Raise(); });
    scroller_->ItemSelected.Connect(*this, [this](int index) { HandleItemSelected(index); });
    // Through the context the cells reach the list without knowing its type. A press moves the
    // selection with a scroll, while a filled cell only offers itself as the selected one.
    auto context = std::make_shared<UiAchievementReelContext>();
    context->OnItemPressed = [this](UiAchievementReelCell& cell) { UpdateSelection(cell.GetData().Index); };
    context->OnItemSelected = [this](UiAchievementReelCell& cell) { OnCardSelected(cell); };
    SetContext(std::move(context));
}

// The wider the screen, the smaller the interval. At an aspect of 1.6 it is the base, at 2.0 it is
// 0.012 less, and at 2.5 it is 0.027 - 0.0012 = 0.0258 less. Beyond 5.0 it stays at 0.1008 less.
float UiAchievementsReelScroll::IntervalFor(float baseInterval, float aspect) {
    aspect = std::clamp(aspect, 1.6f, 5.0f);
    return baseInterval - 0.03f * (aspect - 1.6f) + (aspect > 2.2f ? 0.0012f : 0.0f);
}

void UiAchievementsReelScroll::OnUpdate() {
    if (Context()) steps_.ReadWheel(*scroller_, Context(), scrollDuration_, 1);
    if (steps_.SpaceForScreen(*this, 1.6f, 5.0f, &IntervalFor)) UpdateContents();
}

// For a selection that the scroller has made itself, so unlike `UpdateSelection` it starts no
// scroll. The forced refill makes the selected cell report itself, which is how the screen learns
// of it.
void UiAchievementsReelScroll::HandleItemSelected(std::int32_t index) {
    if (!Context()) return;
    Context()->SetSelectedIndex(index);
    UpdateContents(true);
    RecalculateCells();
}

void UiAchievementsReelScroll::OnCardSelected(UiAchievementReelCell& cell) {
    // Each filled cell arrives here, and only the one with the selected index goes on to the
    // screen.
    if (!Context() || cell.GetData().Index != Context()->SelectedIndex() || !onSelectedCell_) return;
    auto call = onSelectedCell_;  // a copy, since it may be replaced from within
    call(cell);
}

void UiAchievementsReelScroll::UpdateData(std::vector<UiAchievementReelScrollData> records) {
    Records = std::make_shared<std::vector<UiAchievementReelScrollData>>(std::move(records));
    // The scroller gets the new count before the refill. The selection is left alone here, so the
    // caller sets it afterwards with `UpdateSelection`.
    scroller_->SetDataCount(DataCount());
    UpdateContents(true);
}

void UiAchievementsReelScroll::UpdateSelection(std::int32_t index) {
    // With five records, 9 becomes 4 and -1 becomes 0. An empty chain gives 0.
    index = std::clamp(index, 0, std::max(DataCount() - 1, 0));
    scroller_->ScrollTo(index, scrollDuration_);
    // The same index again still fills and reports the selected cell.
    Context()->SetSelectedIndex(-1);
    Context()->SetSelectedIndex(index);
    UpdateContents(true);
    RecalculateCells();
}

// Puts the active cells in descending order of their index among their siblings. They are taken in
// ascending order and each is moved to the front, so cells 3, 4 and 5 end as 5, 4, 3.
void UiAchievementsReelScroll::RecalculateCells() {
    auto cells = Cells();
    std::erase_if(cells, [](engine::ListCell* cell) { return !cell->GetNode().IsActiveSelf(); });
    std::ranges::sort(cells, {}, [](engine::ListCell* cell) { return cell->DataIndex(); });
    for (auto* cell : cells) cell->GetNode().SetAsFirstSibling();
}

// The screen

SCORVEX_COMPONENT(UiAchievementsCanvas, UiCanvas, reelScroll_, infoContainer_, title_, description_, progressLabel_,
                  progress_, getRewardContainer_, getRewardButton_, leftScrollButton_, rightScrollButton_)

void UiAchievementsCanvas::Initialize() {
    UiCanvas::Initialize();
    getRewardButton_->Clicked.Connect(*this, [this] { CompleteAchievement(); });
    // Both buttons lead to the same link. `UpdateSelected` shows only the one on the side where
    // that link lies.
    rightScrollButton_->Clicked.Connect(*this, [this] { ScrollToUnlocked(); });
    leftScrollButton_->Clicked.Connect(*this, [this] { ScrollToUnlocked(); });
    reelScroll_->DragStarted.Connect(*this, [this] {
        // The flag is raised before `UpdateDragState`, which does nothing without it. The panel
        // stays hidden until the drag is over.
        isDragStarted_ = true;
        Deselect();
        UpdateDragState();
    });
    reelScroll_->OnSelected([this](UiAchievementReelCell& cell) { OnSelectedCell(cell); });
    Deselect();
}

void UiAchievementsCanvas::EnterToState(UiState&) {
    UpdateAchievements();
    UpdateDragState();
}

void UiAchievementsCanvas::UpdateLocalization() {
    UiCanvas::UpdateLocalization();
    if (!IsInCurrentState() || !currentSelectedAchievement_) return;
    title_->Text = currentSelectedAchievement_->Title.Value();
    description_->Text = currentSelectedAchievement_->Description.Value();
}

// Sorted and cached on the first call, as pointers into the game data. The sort is stable, so
// achievements with equal index numbers keep the order of the data.
const std::vector<const Achievement*>& UiAchievementsCanvas::AllAchievements() {
    if (!allAchievements_) {
        std::vector<const Achievement*> all;
        for (const auto& achievement : GameData().GetAchievements()) all.push_back(&achievement);
        std::ranges::stable_sort(all, {}, [](const Achievement* achievement) { return achievement->IndexNumber; });
        // The last two are never listed here.
        all.resize(all.size() > 2 ? all.size() - 2 : 0);
        allAchievements_ = std::move(all);
    }
    return *allAchievements_;
}

// Gives the status by the player's own progress, whatever the neighbours are, so it never gives
// `Unlocked`; `UpdateAchievements` decides that. It reads the cache without filling it, so
// `AllAchievements` must have been called before.
AchievementStatus UiAchievementsCanvas::GetAchievementStatus(std::int32_t index) const {
    if (index < 0) throw ArgumentOutOfRangeException("index");
    if (!allAchievements_) throw ArgumentNullException("allAchievements");
    if (static_cast<std::size_t>(index) >= allAchievements_->size()) throw ArgumentNullException("achievement");
    const auto& id = (*allAchievements_)[static_cast<std::size_t>(index)]->Id;
    const auto& player = GameWorld().Strategy().Player;
    if (player.GetAchievementProgress(id) < 1) return AchievementStatus::Locked;
    // Full progress without a completion date means earned but not yet claimed.
    return player.AchievementCompletionDates().Contains(id) ? AchievementStatus::Completed
                                                            : AchievementStatus::NeedToBeCompleted;
}

void UiAchievementsCanvas::UpdateAchievements() {
    const auto& all = AllAchievements();
    currentData_.clear();
    leftScrollButton_->GetNode().SetActive(false);
    rightScrollButton_->GetNode().SetActive(false);
    if (all.empty()) throw ArgumentException("allAchievements count <= 0");
    UiHelper<UiMarkerHelper>().AvailableAchievementsChecked();
    // At most one link is shown as claimable or as the next to earn, and it becomes the selection.
    // Completed, Locked, Completed, Locked is shown as Completed, Unlocked, Locked, Locked, since
    // all after the first unearned link is locked. Completed, claimable, claimable, Completed,
    // Locked is shown as Completed, claimable, Locked, Completed, Locked. When all are completed,
    // the first link is selected.
    bool claimSeen = false;
    bool restLocked = false;
    std::int32_t selection = 0;
    const auto count = static_cast<std::int32_t>(all.size());
    for (std::int32_t i = 0; i < count; ++i) {
        AchievementStatus shown = AchievementStatus::Locked;
        if (!restLocked) {
            switch (GetAchievementStatus(i)) {
                case AchievementStatus::NeedToBeCompleted:
                    if (!claimSeen) {
                        shown = AchievementStatus::NeedToBeCompleted;
                        selection = i;
                        claimSeen = true;
                    }
                    break;
                case AchievementStatus::Locked:
                    if (!claimSeen) {
                        shown = AchievementStatus::Unlocked;
                        selection = i;
                        restLocked = true;
                    }
                    break;
                default: shown = AchievementStatus::Completed;
            }
        }
        currentData_.push_back({.Achievement = all[static_cast<std::size_t>(i)],
                                .AchievementStatus = shown,
                                .Index = i,
                                .IsFirst = i == 0,
                                .IsLast = i >= count - 1,
                                .CoreServiceLink = &CoreService()});
    }
    // The data goes first, because `UpdateSelection` clamps the index to the number of records the
    // reel holds.
    reelScroll_->UpdateData(currentData_);
    reelScroll_->UpdateSelection(selection);
}

void UiAchievementsCanvas::OnSelectedCell(UiAchievementReelCell& cell) {
    // A copy, so that nothing below depends on a cell that may be refilled with another record.
    const auto record = cell.GetData();
    // Has to come before the assignments, since it clears the selected achievement.
    Deselect();
    currentSelectedAchievement_ = record.Achievement;
    currentSelectedAchievementStatus_ = record.AchievementStatus;
    selectedIndex_ = record.Index;
    if (record.AchievementStatus == AchievementStatus::Unlocked) unlockedIndex_ = record.Index;
    // A selection borrows the drag flag, so that its details go through the same wait for the reel
    // to stand still.
    isDragStarted_ = true;
    UpdateDragState();
}

// Hides the details but keeps `selectedIndex_` and `unlockedIndex_`, which the next selection
// still compares.
void UiAchievementsCanvas::Deselect() {
    currentSelectedAchievement_ = nullptr;
    infoContainer_->SetActive(false);
    getRewardContainer_->SetActive(false);
    leftScrollButton_->GetNode().SetActive(false);
    rightScrollButton_->GetNode().SetActive(false);
}

void UiAchievementsCanvas::UpdateDragState() {
    if (!isDragStarted_) return;
    EachSecondUpdate();
    const bool dragging = reelScroll_->IsDragging();
    // While the drag lasts the flag stays up, so a later call looks again. Once it is over,
    // `pendingInfo_` becomes true and asks the late update for the details.
    if (!dragging) isDragStarted_ = false;
    pendingInfo_ = !dragging;
}

void UiAchievementsCanvas::OnLateUpdate() {
    // Taking the request away serves it once, so several selections within a frame fill the panel
    // only for the last. It also keeps the claim that `UpdateSelected` may make, and the rebuild
    // after it, out of the filling of cells that led here.
    const auto show = std::exchange(pendingInfo_, std::nullopt);
    if (!show || !*show || isDragStarted_ || !currentSelectedAchievement_) return;
    UpdateSelected(*currentSelectedAchievement_, currentSelectedAchievementStatus_);
}

// A target of zero or less counts as reached, which also avoids the division. 3 of 4 gives 0.75,
// and 12 of 10 is held at 1.
float UiAchievementsCanvas::BarFraction(std::int64_t value, std::int64_t target) {
    if (target <= 0) return 1;
    return std::clamp(static_cast<float>(static_cast<double>(value) / static_cast<double>(target)), 0.0f, 1.0f);
}

float UiAchievementsCanvas::BarWidth() const { return engine::Box::Of(*progress_).SizeDelta.X; }

void UiAchievementsCanvas::UpdateSelected(const Achievement& achievement, AchievementStatus status) {
    const auto counter = GameWorld().Strategy().Player.GetAchievementCounterValue(achievement.Id);
    const std::int64_t target = achievement.CountToComplete;
    switch (status) {
        case AchievementStatus::Locked:
        case AchievementStatus::Unlocked:
        case AchievementStatus::Completed: {
            infoContainer_->SetActive(true);
            getRewardContainer_->SetActive(false);
            title_->Text = achievement.Title.Value();
            description_->Text = achievement.Description.Value();
            // A completed achievement shows its target even if the counter ran on: 13 of 10 reads
            // "10/10" with a full bar. An unfinished one at 4 of 10 reads "4/10" with 0.4 of
            // `FullBarWidth`.
            const auto value = status == AchievementStatus::Completed ? target : counter;
            progressLabel_->Text = fmt::format("{}/{}", value, target);
            engine::Box::Of(*progress_).SizeDelta.X = BarFraction(value, target) * FullBarWidth;
            break;
        }
        case AchievementStatus::NeedToBeCompleted:
            if (achievement.Reward.empty()) {
                // A reward-less achievement is claimed by choosing it; the chain is rebuilt once the claim ran.
                CompleteAchievement();
                // Leaves before the scroll buttons are set: a claim that ran has started a new
                // selection, and after a refused one they stay hidden as `Deselect` left them.
                return;
            }
            getRewardContainer_->SetActive(true);
            infoContainer_->SetActive(false);
            break;
        default: throw ArgumentOutOfRangeException("achievementStatus");
    }
    // With link 5 unlocked, selecting 7 shows the left button, selecting 2 the right one, and
    // selecting 5 neither. A negative `unlockedIndex_` means that none has been met yet, and hides
    // both.
    leftScrollButton_->GetNode().SetActive(unlockedIndex_ >= 0 && unlockedIndex_ < selectedIndex_);
    rightScrollButton_->GetNode().SetActive(unlockedIndex_ >= 0 && selectedIndex_ < unlockedIndex_);
}

// Claims the selected achievement, from the button or, for one without a reward, from
// `UpdateSelected`. A failed check is only logged, and the panel stays as it is.
void UiAchievementsCanvas::CompleteAchievement() {
    if (!currentSelectedAchievement_) throw ArgumentNullException("currentSelectedAchievement");
    // Bound to the achievement itself and not to the member, which the rebuild at the end clears
    // and sets anew.
    const Achievement& achievement = *currentSelectedAchievement_;
    CompleteAchievementCommand command;
    command.AchievementId = achievement.Id;
    auto& service = StrategyGameService();
    if (!service.Check(command)) {
        // Named by the first requirement that failed.
        const auto failed = command.GetCondition().Check(service);
        Log().Warn("CompleteAchievement conditions failed " +
                   (failed.empty() ? std::string() : std::string(failed.front().CheckMethod)));
        return;
    }
    // Nothing is celebrated, opened or rebuilt for a claim that did not run, or a reward-less one would loop.
    if (!service.TryExecute(std::move(command))) return;
    if (achievement.Id == OpenGroup) UrlUtils::OpenUrl(UrlUtils::GetSocialGroupUrl(GameData()));
    if (achievement.Id == OpenStore) UrlUtils::OpenUrl(UrlUtils::GetStoreUrl());
    NewSoundManager::Instance().PlaySound(sound::SoundEventUi::ClickAndEvent_BuySuccessfully);
    UiHelper<AnalyticsHelper>().CompleteAchievementAdd(achievement.Id);
    getRewardContainer_->SetActive(false);
    if (achievement.Reward.empty()) UpdateAchievements();
}

// Takes the same way as a press on the cell, so the panel and the buttons follow the new
// selection.
void UiAchievementsCanvas::ScrollToUnlocked() { reelScroll_->UpdateSelection(unlockedIndex_); }

}  // namespace scorvex

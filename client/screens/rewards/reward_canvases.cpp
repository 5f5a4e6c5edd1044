/*
 * Holds the skip and next controls of the reward screens and the window that lists received items.
 * The list is filled after a battle through EnterAfterBattle or in the city through EnterToState,
 * and both draw it with AddRewards. After a battle a video may be offered: once it is watched, the
 * window waits for the connection, claims the bonus by a command and adds the items from that
 * command's events to the list. videoAdFinished_ ties these steps together, and each entry to the
 * window clears it.
 */
#include "client/screens/rewards/reward_canvases.h"

#include "base/failures.h"
#include "base/text.h"
#include "client/core/core_service.h"
#include "client/core/services/ads/ads_helper.h"
#include "client/core/services/sound/sound_manager.h"
#include "client/core/session/connection_service.h"
#include "client/core/ui_layer.h"
#include "client/net/bus/message_broker.h"
#include "client/net/bus/world_events.h"
#include "client/screens/rewards/reward_states.h"
#include "client/ui/helpers/reward_helper.h"
#include "client/ui/popups/popup_helper.h"
#include "client/ui/resources/colors.h"
#include "client/ui/resources/icons.h"
#include "client/ui/widgets/reward_items.h"
#include "engine/scene/fields.h"
#include "engine/tasks/waits.h"
#include "shared/commands/strategy/multiplayer_commands.h"
#include "shared/data/accessors/localization_strings_getter.h"
#include "shared/data/game_data.h"
#include "shared/data/strategy/cars.h"
#include "shared/data/strategy/items.h"
#include "shared/data/strategy/playcards.h"
#include "shared/data/strategy/shop.h"
#include "shared/data/values/items_with_quantity.h"
#include "shared/events/item_events.h"
#include "shared/world/game_world.h"
#include "shared/world/strategy/items_helper.h"
#include "shared/world/strategy/player_helper.h"
#include "shared/world/strategy/strategy_components.h"
#include "shared/world/strategy/strategy_helpers.h"

namespace scorvex {

SCORVEX_COMPONENT(UiSkipCanvas, UiCanvas, skipButton_, nextButton_, backGroundClose_)

void UiSkipCanvas::Initialize() {
    UiCanvas::Initialize();
    skipButton_->Clicked.Connect(*this, [this] { SkipPressed(); });
    nextButton_->Clicked.Connect(*this, [this] { NextPressed(); });
    backGroundClose_->Clicked.Connect(*this, [this] { NextPressed(); });
}

void UiSkipCanvas::EnterToState(UiState& state) {
    // The two city states compare by exact type and have no skip button; the player goes on with
    // next or by pressing the background.
    const bool city = state.IsExactly<UiRewardState>() || state.IsExactly<UiPlaycardExpState>();
    skipButton_->GetNode().SetActive(!city);
    nextButton_->GetNode().SetActive(true);
    backGroundClose_->GetNode().SetActive(true);
}

void UiSkipCanvas::SkipPressed() {
    // While the canvas is locked both kinds of press are dropped without a sound or a signal.
    if (locked_) return;
    // The helper is told before the signal goes out, so listeners of SkipCommand run after it has
    // been informed.
    UiHelper<RewardHelper>().PlaycardExpShowed();
    SkipCommand.Raise();
}

void UiSkipCanvas::NextPressed() {
    if (locked_) return;
    NewSoundManager::Instance().PlaySound(sound::SoundEventUi::Click_BoardClick_01);
    NextCommand.Raise();
}

SCORVEX_COMPONENT(UiRewardReceivedCanvas, UiCanvas, adsButton_, adsContainer_, rewardItemElement_)

void UiRewardReceivedCanvas::Initialize() {
    UiCanvas::Initialize();
    // AddRewards uses the pool without a check, so this has to run before the window is first
    // entered.
    pool_.emplace(*rewardItemElement_, false);
    if (adsButton_) adsButton_->Clicked.Connect(*this, [this] { AdPressed().Forget(); });
    MessageBroker::StrategyCommand.Receive<CommandExecutedEvent>().Subscribe(*this, [this](const auto& executed) {
        // The same command can be executed without a video from this window; it is listed only if
        // one was completed since the last entry.
        if (videoAdFinished_ && executed.template CommandTypeIs<ReceiveMultiplayerBonusRewardCommand>()) {
            OnCommandExecutedEvent(executed);
        }
    });
}

void UiRewardReceivedCanvas::EnterAfterBattle(const ItemsWithQuantity& reward, std::function<void(bool)> lockControls) {
    // The mode is set first because CheckIfAdAvailable reads it at the end, and only this mode can
    // show the offer.
    currentMode_ = Mode::AfterBattle;
    lockControls_ = std::move(lockControls);
    std::vector<Reward> list;
    for (const auto& [id, count] : reward) list.emplace_back(id, count);
    AddRewards(std::move(list));
    videoAdFinished_ = false;
    UiService().Layer.HideTutorialOverlay();
    CheckIfAdAvailable();
}

engine::Task<> UiRewardReceivedCanvas::AdPressed() {
    // Hidden before the ad is awaited, so a second press cannot start another. It is not shown
    // again here, even if the ad fails.
    adsContainer_->SetActive(false);
    if (lockControls_) lockControls_(true);
    const AdsResult result = co_await AdsHelper::TryToShowAd(AdPlaceType::AfterFight);
    Log().Debug("ShowVideoAd AfterFight Callback " + EnumName(result));
    videoAdFinished_ = result == AdsResult::Completed;
    // The lock is released for every result, before any notice or reconnect.
    if (lockControls_) lockControls_(false);
    const auto& texts = Localization();
    if (result == AdsResult::Completed) {
        // The wait is set up before the reconnect begins, and it lets a frame pass before it first
        // looks at the connection. A result that is neither completed nor not loaded ends without
        // a message.
        engine::ReplaceTask(waitForReconnect_, WaitForReconnect());
        CoreService().ConnectionService.GoToReconnect();
    } else if (result == AdsResult::AdNotLoaded) {
        UiHelper<UiPopUpHelper>().ShowNotification(texts.VideoAdsPopUpFailedLoadTitle(),
                                                   texts.VideoAdsPopUpFailedLoadDescription());
    }
}

engine::Task<> UiRewardReceivedCanvas::WaitForReconnect() {
    co_await engine::NextFrame();
    while (CoreService().ConnectionService.IsDisconnected()) co_await engine::NextFrame();
    co_await engine::WaitSeconds(1.0f);
    ShowRewardPopUp();
}

void UiRewardReceivedCanvas::ShowRewardPopUp() {
    if (waitForReconnect_.IsPending()) waitForReconnect_.Stop();
    waitForReconnect_ = {};
    // Read again after the wait, because entering the window in the meantime clears it.
    if (videoAdFinished_) {
        AddReward();
        return;
    }
    const auto& texts = Localization();
    UiHelper<UiPopUpHelper>().ShowNotification(texts.VideoAdsPopUpFailedLoadTitle(),
                                               texts.VideoAdsPopUpFailedLoadDescription(), texts.PopUpCloseButton());
}

void UiRewardReceivedCanvas::AddReward() {
    // The bonus may have been used up by now; then the error is logged and no command is sent.
    // Otherwise the items come back through OnCommandExecutedEvent, not from this call.
    if (!GameWorld().Strategy().Player.GetPlayer().MultiplayerBonusRewardIsAvailable) {
        Log().Error("Trying to AddReward while MultiplayerBonusRewardIsAvailable is false");
        return;
    }
    CoreService().StrategyGameService.TryExecute(ReceiveMultiplayerBonusRewardCommand());
}

void UiRewardReceivedCanvas::OnCommandExecutedEvent(const CommandExecutedEvent& executed) {
    try {
        // Works on a copy, so a failure while reading the events leaves rewards_ as it was. With
        // two rewards listed and one item gained, AddRewards redraws all three.
        std::vector<Reward> list = rewards_;
        for (const auto& event : executed.Events) {
            const auto* changed = event.As<ItemsChangedEvent>();
            // Changes without an id, stars and amounts below 1 are passed over.
            if (changed && changed->ItemTemplateId && *changed->ItemTemplateId != ItemIds::Star &&
                changed->AttemptedValue >= 1) {
                list.emplace_back(*changed->ItemTemplateId, changed->AttemptedValue);
            }
        }
        AddRewards(std::move(list));
    } catch (const std::exception& failure) {
        Log().Error(std::string("The bonus could not be listed: ") + failure.what());
    }
}

void UiRewardReceivedCanvas::EnterToState(UiState& state) {
    auto* reward = state.As<UiRewardState>();
    // Other states leave the list and the mode untouched. A reward state without its items is a
    // caller's error and throws.
    if (!reward) return;
    currentMode_ = Mode::City;
    const auto& items = reward->ItemsWithQuantity();
    if (!items) throw InvalidOperationException("The reward window is entered without its ItemsWithQuantity.");
    std::vector<Reward> list;
    for (const auto& [id, count] : *items) list.emplace_back(id, count);
    AddRewards(std::move(list));
    videoAdFinished_ = false;
    UiService().Layer.HideTutorialOverlay();
    CheckIfAdAvailable();
}

void UiRewardReceivedCanvas::AddRewards(std::vector<Reward> rewardToShow) {
    // Keeps the full list, including entries that get no line, since a later bonus is added to it.
    rewards_ = std::move(rewardToShow);
    pool_->Reset();
    for (const Reward& reward : rewards_) {
        if (reward.second > 0) AddReward(reward);
    }
    // Has to follow the loop, as it deals with the elements after the last one taken: when five
    // lines were shown before and two are needed now, the other three must go.
    pool_->DisableAllNext();
}

void UiRewardReceivedCanvas::AddReward(const Reward& reward) {
    const auto& [id, count] = reward;
    const scorvex::GameData& gameData = GameData();
    // The score and a fighter's experience have screens of their own.
    if (id == ItemIds::Score || id == ItemIds::Star || gameData.HasPlaycardTemplate(id)) return;

    std::string path;
    PlaycardEquipmentRarity rarity = PlaycardEquipmentRarity::None;
    const Icon* icon = nullptr;
    // The first match wins, in the order car, skin, equipment, item. Only equipment brings a
    // rarity; the rest keep None and so get a white background.
    if (const auto* car = gameData.FindCarTemplate(id)) {
        icon = UiIconHelper::Find(car->IconSet.Get(), &CarIconSet::Small);
    } else if (const auto* skin = gameData.FindPlaycardSkinTemplate(id)) {
        icon = UiIconHelper::Find(skin->IconSet.Get(), &PlaycardIconSet::Small);
    } else if (const auto* equipment = gameData.FindPlaycardEquipment(id)) {
        icon = UiIconHelper::Find(equipment->Item->IconSet.Get(), &ItemIconSet::Small);
        rarity = equipment->Rarity;
    } else if (const auto* item = gameData.FindItemTemplate(id)) {
        icon = UiIconHelper::Find(item->IconSet.Get(), &ItemIconSet::Small);
    }
    // A missing icon and an icon without a path both end up with the fallback picture below.
    if (icon) path = OrEmpty(icon->Path);
    if (path.empty()) {
        // The line still tells the count, under the picture of a thing unknown.
        Log().WarnFormat("No picture for the reward {0}", id);
        path = "Icons/Items/NonIcon_big";
    }
    pool_->GetNextElement().SetData(path, std::to_string(count), GetBackGround(rarity));
}

engine::Color UiRewardReceivedCanvas::GetBackGround(PlaycardEquipmentRarity rarity) const {
    const ShopSettings& shop = GameData().ShopSettings();
    switch (rarity) {
        case PlaycardEquipmentRarity::Common:
            return UiColorHelper::GetColorByHexCode(OrEmpty(shop.CommonRarityUiColor));
        case PlaycardEquipmentRarity::Uncommon:
            return UiColorHelper::GetColorByHexCode(OrEmpty(shop.UnCommonRarityUiColor));
        case PlaycardEquipmentRarity::Rare: return UiColorHelper::GetColorByHexCode(OrEmpty(shop.RareRarityUiColor));
        case PlaycardEquipmentRarity::None: break;
    }
    // Reached for None and for any value the switch does not name.
    return engine::Color::White();
}

void UiRewardReceivedCanvas::CheckIfAdAvailable() {
    // All three conditions must hold: the window follows a battle, an ad can be shown for that
    // place, and the tutorial is completed. In the city the offer is therefore hidden.
    adsContainer_->SetActive(currentMode_ == Mode::AfterBattle && AdsHelper::IsAdCanBeShowed(AdPlaceType::AfterFight) &&
                             GameWorld().Strategy().Player.IsTutorialCompleted());
}

}  // namespace scorvex

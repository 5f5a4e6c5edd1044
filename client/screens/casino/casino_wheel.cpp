/*
 * Runs the casino's wheel from the choice of a bet to the reward. A selected tab sets the bet, and
 * with it the sectors, the buttons and the price. A spin is sent as a command, and its result
 * comes back as a roll event, which picks a sector and turns the arrow; the arrow's end unlocks
 * the screen and shows the reward. A video spin takes a longer way: the result of the video is
 * picked up by the update each second, the connection is renewed, and only then is the spin sent.
 * A few flags tell these phases apart, so the order in which they are set and cleared matters.
 */
#include "client/screens/casino/casino_wheel.h"

#include "client/core/core_service.h"
#include "client/core/game_services.h"
#include "client/core/services/ads/ads_helper.h"
#include "client/core/services/analytics/analytics_helper.h"
#include "client/core/services/sound/sound_manager.h"
#include "client/core/session/connection_service.h"
#include "client/net/bus/message_broker.h"
#include "client/ui/helpers/buff_helper.h"
#include "client/ui/helpers/marker_helper.h"
#include "client/ui/helpers/reward_helper.h"
#include "client/ui/popups/popup_helper.h"
#include "client/ui/resources/time_formats.h"
#include "client/ui/widgets/buy_button.h"
#include "client/ui/widgets/casino_wheel_arrow.h"
#include "client/ui/widgets/item_displays.h"
#include "client/ui/widgets/tabs.h"
#include "engine/core/random.h"
#include "engine/scene/fields.h"
#include "engine/tasks/waits.h"
#include "shared/commands/strategy/casino_commands.h"
#include "shared/data/game_data.h"
#include "shared/data/strategy/casino.h"
#include "shared/data/strategy/items.h"
#include "shared/data/strategy/rewards.h"
#include "shared/events/shop_events.h"
#include "shared/world/game_world.h"
#include "shared/world/strategy/items_helper.h"
#include "shared/world/strategy/strategy_helpers.h"

namespace scorvex {
namespace {

constexpr std::string_view FirstBetIcon = "Icons/Items/Dollars_content_icon_small";
constexpr std::string_view OtherBetIcon = "Icons/Items/Gold_content_icon_small";

/// Whether a sector of that kind of goods stands for the won item. Talents, modifications, tournament points, skins
/// and equipment stand for none: a prize of those kinds is shown without the arrow.
bool Shows(CaseDropType type, const ItemTemplate& won) {
    // Playcards, weapons, cars and utility items match by the type of the won item, while weapon
    // parts and the two currencies match by one fixed id each.
    switch (type) {
        case CaseDropType::Playcards: return won.Type == ItemType::Playcard;
        case CaseDropType::Weapons: return won.Type == ItemType::Weapon;
        case CaseDropType::WeaponParts: return won.Id == ItemIds::WeaponParts;
        case CaseDropType::Money: return won.Id == ItemIds::Money;
        case CaseDropType::RealMoney: return won.Id == ItemIds::RealMoney;
        case CaseDropType::Car: return won.Type == ItemType::Car;
        case CaseDropType::UtilityItem: return won.Type == ItemType::UtilityItem;
        default: return false;
    }
}

void PlayUiSound(sound::SoundEventUi sound) { NewSoundManager::Instance().PlaySound(sound); }

}  // namespace

// Gives indexes in rising order, skips null sectors and stops at the shorter of `count` and the
// list. With the sectors Money, Weapons, Money and money won, the result is 0 and 2.
std::vector<int> SectorsShowing(const std::vector<const CaseDropSlot*>& sectors, const ItemTemplate& won, int count) {
    std::vector<int> found;
    for (int i = 0; i < count && std::cmp_less(i, sectors.size()); ++i) {
        if (sectors[i] && Shows(sectors[i]->Type, won)) found.push_back(i);
    }
    return found;
}

SCORVEX_COMPONENT(UiCasinoWheel, UiCanvas, freeButton_, adButton_, buyButton_, tab_, arrow_, rewardsImages_,
                  freeTimerLabel_, adTimerLabel_, carsSprite_, playcardsSprite_, weaponsSprite_, weaponPartsSprite_,
                  moneySprite_, goldSprite_, modificationsSprite_, playcardEquipmentSprite_, talentsSprite_,
                  utilityItemsSprite_, lights_, character_)

UiCasinoWheel::UiCasinoWheel() = default;
// Defined here because the header only forward-declares UiTabPanel, and the unique_ptr needs the
// complete type to delete it.
UiCasinoWheel::~UiCasinoWheel() = default;

void UiCasinoWheel::Initialize() {
    UiCanvas::Initialize();
    arrow_->OnComplete.Connect(*this, [this] { OnAnimationComplete(); });
    buyButton_->OnClick.Connect(*this, [this] { OnBuyButtonClick(); });
    adButton_->Clicked.Connect(*this, [this] { OnAdButtonClick(); });
    freeButton_->Clicked.Connect(*this, [this] { OnFreeButtonClick(); });
    tabPanel_ = std::make_unique<UiTabPanel>(*tab_, false);
    tabPanel_->OnTabSelected = [this](const UiDataRef& data) { OnTabSelected(data); };
    tabPanel_->OnClick.Connect(*this, [this] { OnBetClick(); });
    // Comes after the tab panel has its handlers, so that a selection made while it is filled
    // would not be missed.
    FillBets();
    MessageBroker::Strategy.Receive<CasinoRouletteRollEvent>().Subscribe(
        *this, [this](const CasinoRouletteRollEvent& roll) { OnCasinoRouletteRollEvent(roll); });
}

void UiCasinoWheel::FillBets() {
    std::vector<UiDataRef> records;
    for (const auto& bet : GameData().CasinoSettings().Bets) {
        auto record = std::make_shared<UiRouletteBetData>();
        record->Id = bet.Id;
        // The record points into the game data instead of copying the bet, so it is good only as
        // long as those settings stay in place.
        record->Bet = &bet;
        // The icon goes by position, not by what the bet costs: `records` is empty only for the
        // first bet, so of three bets the first gets FirstBetIcon and the other two OtherBetIcon.
        record->IconPath = records.empty() ? FirstBetIcon : OtherBetIcon;
        records.push_back(std::move(record));
    }
    tabPanel_->SetData(records);
}

void UiCasinoWheel::OnBetClick() { PlayUiSound(sound::SoundEventUi::Click_BoardClick_01); }

void UiCasinoWheel::OnTabSelected(const UiDataRef& data) {
    const auto& bet = RequireData<UiRouletteBetData>(data);
    lastSelected_ = bet.Id;
    // Must be set before the three calls below, which all read the bet from betId_.
    betId_ = Dereference(bet.Bet).Id;
    SetImagesToSectors();
    CheckFreeRoll();
    RefreshPrice();
}

void UiCasinoWheel::RefreshPrice() {
    // No tab has been selected yet, so there is no bet to price.
    if (betId_.empty()) return;
    const auto& bet = GameData().GetRouletteBet(betId_);
    // The price on the button is what the buff helper makes of the bet's cost, not the plain cost.
    buyButton_->SetPrice(UiHelper<UiBuffHelper>().GetCasinoRollCost(ToItems(bet.Cost)));
}

// Tournament points and skins borrow the picture of the weapon parts. A kind without a picture
// throws, so a new kind of goods needs a case here before a bet can use it.
const PictureRef& UiCasinoWheel::SpriteOf(CaseDropType type) const {
    switch (type) {
        case CaseDropType::Playcards: return playcardsSprite_;
        case CaseDropType::Weapons: return weaponsSprite_;
        case CaseDropType::WeaponParts:
        case CaseDropType::TournamentPoint:
        case CaseDropType::Skin: return weaponPartsSprite_;
        case CaseDropType::Money: return moneySprite_;
        case CaseDropType::RealMoney: return goldSprite_;
        case CaseDropType::Car: return carsSprite_;
        case CaseDropType::Talent: return talentsSprite_;
        case CaseDropType::WeaponModification: return modificationsSprite_;
        case CaseDropType::UtilityItem: return utilityItemsSprite_;
        case CaseDropType::PlaycardEquipment: return playcardEquipmentSprite_;
        default: throw ArgumentOutOfRangeException("type", EnumName(type));
    }
}

// The place in setList_ is the number of the sector on the wheel, and ChooseSector searches the
// same list, so the arrow stops at the picture that was set here. With 30 sectors and 24 images
// the list holds all 30, but only the first 24 get a picture, and the search ends there too.
void UiCasinoWheel::SetImagesToSectors() {
    setList_.clear();
    for (const auto& sector : GameData().GetRouletteBet(betId_).Sectors) setList_.push_back(&sector);
    for (std::size_t i = 0; i < setList_.size() && i < SectorsCount && i < rewardsImages_.size(); ++i) {
        rewardsImages_[i]->Picture = SpriteOf(setList_[i]->Type);
    }
}

bool UiCasinoWheel::IsFreeBet() const { return betId_ == GameData().CasinoSettings().FreeBet->Id; }

void UiCasinoWheel::CheckFreeRoll() {
    // The buttons stay as they are while a spin runs, and between the end of a fully watched video
    // and the handling of its result.
    if (animationStarted_ || (videoAdStarted_ && videoAdFinished_)) return;
    if (CoreService().ConnectionService.IsDisconnected()) return;
    const auto& player = GameWorld().Strategy().Player;
    const bool isFreeBet = IsFreeBet();
    // A free spin needs the free bet; on every other tab the paid button is the only one to show.
    // On the free bet with 0 free rolls and 2 video rolls, the paid button and the free timer
    // show, and the video button too if an ad can be shown and the tutorial is completed. With 0
    // of both, the paid button and both timers show.
    const bool free = isFreeBet && player.GetRouletteFreeRolls() > 0 && canFreeSpin_;
    const std::int32_t adRolls = player.GetRouletteAdvertisementRolls();

    freeButton_->GetNode().SetActive(free);
    buyButton_->GetNode().SetActive(!free);
    freeTimerLabel_->GetNode().SetActive(isFreeBet && player.GetRouletteFreeRolls() < 1);
    adButton_->GetNode().SetActive(isFreeBet && !free && adRolls > 0 &&
                                   AdsHelper::IsAdCanBeShowed(AdPlaceType::Casino) && player.IsTutorialCompleted());
    adTimerLabel_->GetNode().SetActive(isFreeBet && !free && adRolls == 0);
}

void UiCasinoWheel::EnterToState(UiState&) {
    CheckFreeRoll();
    character_->SetActive(true);
    UiHelper<UiMarkerHelper>().CasinoChecked();
    // Tries the bet of the last visit first and falls back to the first tab, for instance on the
    // first visit or when that bet is gone.
    const bool selected =
        (!lastSelected_.empty() && tabPanel_->TrySetSelection(lastSelected_)) || tabPanel_->TrySetSelection(0);
    if (!selected) buyButton_->GetNode().SetActive(false);
    // Called by hand so that the timers are filled on entry instead of at the next tick.
    EachSecondUpdate();
}

void UiCasinoWheel::ExitFromState(UiState&) {
    character_->SetActive(false);
    isPlaying_ = false;
    // An event left here would keep EachSecondUpdate from refreshing the buttons on the next
    // visit, just as animationStarted_ would stop CheckFreeRoll itself.
    evnt_ = nullptr;
    canFreeSpin_ = true;
    animationStarted_ = false;
}

void UiCasinoWheel::SetLights(bool spinning) {
    if (lights_) lights_->SetBool("Spin", spinning);
}

void UiCasinoWheel::SetLocked(bool locked) {
    buyButton_->SetInteractable(!locked);
    freeButton_->Interactable = !locked;
    adButton_->Interactable = !locked;
    SetInteractable(!locked);
}

// Sends the spin and, if the command ran, locks the screen until the result has been shown. It
// doesn't know the prize: that comes with the roll event. If the command did not run, no flag
// changes and the player sees the popup with the bet's cost.
bool UiCasinoWheel::TrySpin(RouletteRollType type) {
    const bool ran = StrategyGameService().TryExecute(PlayRouletteCommand(betId_, type)).has_value();
    if (!ran) {
        const auto& cost = *GameData().GetRouletteBet(betId_).Cost;
        UiHelper<UiPopUpHelper>().ShowNotEnoughMoney(cost.Item->Id, cost.Quantity);
        return false;
    }
    SetLights(true);
    SetLocked(true);
    // Lets one roll event through; OnCasinoRouletteRollEvent clears it again.
    canShowReward_ = true;
    animationStarted_ = true;
    PlayUiSound(type == RouletteRollType::Payed ? sound::SoundEventUi::ClickAndEvent_BuySuccessfully
                                                : sound::SoundEventUi::Click_BuyFail);
    return true;
}

void UiCasinoWheel::OnBuyButtonClick() { TrySpin(RouletteRollType::Payed); }

void UiCasinoWheel::OnFreeButtonClick() { TrySpin(RouletteRollType::Free); }

// Only the first entry of the reward decides the sector, even if the spin won several items. There
// is none if the reward is missing or empty, the item is unknown or no drawn sector matches. The
// draw relies on RandomInt leaving out its upper bound: three candidates give index 0, 1 or 2.
std::optional<int> UiCasinoWheel::ChooseSector(const CasinoRouletteRollEvent& roll) const {
    if (!roll.Reward || roll.Reward->empty()) return std::nullopt;
    const ItemTemplate* won = GameData().FindItemTemplate(roll.Reward->begin()->first);
    if (!won) return std::nullopt;
    const auto candidates = SectorsShowing(setList_, *won, SectorsCount);
    if (candidates.empty()) return std::nullopt;
    // Which of the like sectors is only for the eye, so it takes nothing from the game's seeded draws.
    return candidates[engine::RandomInt(0, static_cast<int>(candidates.size()))];
}

void UiCasinoWheel::OnCasinoRouletteRollEvent(const CasinoRouletteRollEvent& roll) {
    // Without a spin of this screen waiting for its result, the event is not shown; this also
    // stops a second event for the same spin.
    if (!canShowReward_) {
        Log().Debug("Already showed reward");
        return;
    }
    canShowReward_ = false;
    // Copied, because the reward is shown only when the arrow has stopped, long after the handler
    // has returned.
    evnt_ = std::make_shared<CasinoRouletteRollEvent>(roll);
    if (auto* analytics = UiService().FindUiHelper<AnalyticsHelper>()) {
        analytics->CasinoSpin(betId_, roll.Type == RouletteRollType::Free,
                              roll.Type == RouletteRollType::Advertisement);
    }
    SetLights(true);
    SetLocked(true);
    animationStarted_ = true;
    // From here on the casino's state counts as locked, until OnAnimationComplete clears the flag.
    isPlaying_ = true;

    targetSector_ = ChooseSector(roll);
    if (!targetSector_) {
        // No sector stands for the prize: the command has granted it all the same, so it is shown at once.
        Log().Warn(Format("No sector of the bet {0} shows the prize", betId_));
        // The arrow is not sent anywhere, so it will not report an end; the same closing steps are
        // run directly.
        OnAnimationComplete();
        return;
    }
    arrow_->MoveToSector(*targetSector_);
    PlayUiSound(sound::SoundEventUi::Animations_Roulette);
}

void UiCasinoWheel::SelectFirstTab() { tabPanel_->TrySetSelection(0); }

void UiCasinoWheel::OnAnimationComplete() {
    SetLocked(false);
    // Must be cleared before CheckFreeRoll below, which returns at once while it is set.
    animationStarted_ = false;
    // After a free or video spin the wheel goes back to the first tab. This reads evnt_, so it has
    // to come before the exchange below.
    if (evnt_ && evnt_->Type != RouletteRollType::Payed) SelectFirstTab();
    SetImagesToSectors();
    PlayUiSound(sound::SoundEventUi::CasinoRouletteGetReward);
    RefreshPrice();
    SetLights(false);
    isPlaying_ = false;
    // Empties evnt_ so that the update each second may refresh the buttons again, while the local
    // pointer keeps the event alive for the reward. It is null if the player left the screen
    // before the arrow stopped, and then no reward is shown.
    const auto shown = std::exchange(evnt_, nullptr);
    CheckFreeRoll();
    if (shown && shown->Reward) {
        // The reward queue changes the map that it is given, and the event's own is shared.
        ItemsWithQuantity reward = *shown->Reward;
        UiHelper<RewardHelper>().ShowReward(reward);
    }
}

void UiCasinoWheel::HideButtons() {
    for (engine::Node* node : {&adButton_->GetNode(), &freeButton_->GetNode(), &buyButton_->GetNode(),
                               &freeTimerLabel_->GetNode(), &adTimerLabel_->GetNode()}) {
        node->SetActive(false);
    }
}

void UiCasinoWheel::OnAdButtonClick() {
    HideButtons();
    ShowVideoAd();
}

void UiCasinoWheel::ShowVideoAd() {
    Log().Debug("ShowVideoAd ");
    // Set before the video starts, so that the screen can't be left while it plays;
    // ShowRewardPopUp clears it.
    isPlaying_ = true;
    videoAdStarted_ = true;
    StartRoutine(WatchVideoAd());
}

engine::Task<> UiCasinoWheel::WatchVideoAd() {
    const AdsResult result = co_await AdsHelper::TryToShowAd(AdPlaceType::Casino);
    Log().Debug(Format("ShowVideoAd Callback {0}", result));
    // Only a video watched to its end earns a spin; every other result counts as not watched.
    videoAdFinished_ = result == AdsResult::Completed;
    if (result == AdsResult::AdNotLoaded) {
        UiHelper<UiPopUpHelper>().ShowNotification(Localization().VideoAdsPopUpFailedLoadTitle(),
                                                   Localization().VideoAdsPopUpFailedLoadDescription());
    }
    // Set last, once the result is stored: the next EachSecondUpdate sees it and calls
    // OnVideoAdShowCallback. An ad that wasn't loaded takes this way too, with false.
    isWaitingForAdsResult_ = true;
}

void UiCasinoWheel::OnVideoAdShowCallback(bool watched) {
    if (!HasCoreService()) {
        Log().Error("WatchedVideoAdsCourotine failed CoreService == null");
        return;
    }
    Log().Debug(Format("OnVideoAdShowCallback {0}", watched ? "True" : "False"));
    videoAdFinished_ = watched;
    // Both flags are cleared here, or the next tick would handle the same result again.
    videoAdStarted_ = false;
    isWaitingForAdsResult_ = false;
    Log().Debug("OnVideoAdShowCallback 1");
    // The wait is started before the connection is dropped; its first step is to let a frame pass,
    // so it looks at the connection only after GoToReconnect has been called.
    engine::ReplaceTask(waitForReconnect_, StartRoutine(WaitForReconnect()));
    Log().Debug("OnVideoAdShowCallback 2");
    // Dropped on purpose: the spin that the video paid for goes out on a fresh connection.
    CoreService().ConnectionService.GoToReconnect();
}

engine::Task<> UiCasinoWheel::WaitForReconnect() {
    co_await engine::NextFrame();
    co_await engine::WaitWhile([this] { return CoreService().ConnectionService.IsDisconnected(); });
    co_await engine::WaitSeconds(1);
    // videoAdFinished_ has kept the result through the reconnect, and has held back the timers and
    // buttons in EachSecondUpdate meanwhile.
    ShowRewardPopUp(videoAdFinished_);
}

// `watched` is a copy, so clearing the flags doesn't lose the result. A watched video leads to the
// spin, any other outcome unlocks the screen and brings the buttons back.
void UiCasinoWheel::ShowRewardPopUp(bool watched) {
    waitForReconnect_ = {};
    videoAdFinished_ = false;
    videoAdStarted_ = false;
    isPlaying_ = false;
    Log().Debug(Format("ShowRewardPopUp needToAddReward {0}", watched));
    if (watched) {
        if (TrySpin(RouletteRollType::Advertisement)) HideButtons();
        return;
    }
    character_->SetActive(true);
    SetLocked(false);
    CheckFreeRoll();
}

void UiCasinoWheel::EachSecondUpdate() {
    UiCanvas::EachSecondUpdate();
    if (videoAdStarted_ && isWaitingForAdsResult_) OnVideoAdShowCallback(videoAdFinished_);
    // After a watched video nothing is refreshed until ShowRewardPopUp has cleared the flag, and
    // without a connection the labels keep their last text.
    if (videoAdFinished_ || CoreService().ConnectionService.IsDisconnected()) return;
    const auto& player = GameWorld().Strategy().Player;
    freeTimerLabel_->Text = UiTimeHelper::ParseTimeToRefresh(player.GetNextRouletteFreeRollsUpdateTime());
    adTimerLabel_->Text = UiTimeHelper::ParseTimeToRefresh(player.GetNextRouletteAdvertisementRollUpdateTime());
    // While a result is waiting for the arrow, the buttons are left alone.
    if (!evnt_) CheckFreeRoll();
}

}  // namespace scorvex

/*
 * Runs the training screen: draws the slots, reacts to taps on them and to picks in the gang list,
 * and sends the commands that follow. Refresh rebuilds the slots from the game world once a second
 * and after a training is collected. A pick arrives as a change of the shared PlaycardData
 * parameter, which OnPlaycardDataChanged turns into a popup; ClearPlaycard sets the parameter back
 * to null afterwards. Slot taps bypass that parameter and work by slot index, which is also the
 * index into Trainings(). OnLoaded has to run before the popups shown through uiPopupCanvas_,
 * since it sets that pointer.
 */
#include "client/screens/training/training_state.h"

#include <fmt/ranges.h>

#include "client/core/core_service.h"
#include "client/core/game_services.h"
#include "client/core/services/ads/ads_helper.h"
#include "client/core/session/connection_service.h"
#include "client/net/bus/message_broker.h"
#include "client/net/bus/world_events.h"
#include "client/screens/background/background_canvas.h"
#include "client/screens/gang/gang_list_canvas.h"
#include "client/screens/training/training_canvas.h"
#include "client/ui/framework/state_machine.h"
#include "client/ui/models/items_cache.h"
#include "client/ui/models/playcards_helper.h"
#include "client/ui/popups/popup_canvas.h"
#include "client/ui/popups/popup_helper.h"
#include "client/ui/resources/icons.h"
#include "client/ui/resources/time_formats.h"
#include "shared/commands/strategy/checks/checks.h"
#include "shared/commands/strategy/player_commands.h"
#include "shared/commands/strategy/shop_commands.h"
#include "shared/commands/strategy/training_commands.h"
#include "shared/data/game_data.h"
#include "shared/data/strategy/items.h"
#include "shared/data/strategy/playcards.h"
#include "shared/data/strategy/shop.h"
#include "shared/data/values/dictionary_extensions.h"
#include "shared/events/item_events.h"
#include "shared/world/entity_names.h"
#include "shared/world/game_world.h"
#include "shared/world/strategy/strategy_helpers.h"

namespace scorvex {
namespace {

using enum UiPopupMode;

// In the order of drawing.
constexpr std::string_view BackgroundCanvas = "UiBackgroundCanvas";
constexpr std::string_view GangListCanvas = "UiGangListCanvas";
constexpr std::string_view TrainingCanvas = "UiTrainingCanvas";
constexpr std::string_view TopPanelCanvas = "UiTopPanelCanvas";

// Negative once the end has passed: an end at 90 s seen at world time 100 s gives -10 s. Refresh
// clamps the value before it draws it.
TimeSpan Remaining(const ProcessComponent& process, const GameWorld& world) {
    return TimeSpan::FromTicks(process.EndTime) - world.Time.Span();
}

}  // namespace

UiTrainingState::UiTrainingState(UiStateMachine& machine)
    : UiState(machine, Classes<UiBackgroundCanvas, UiGangListCanvas, UiTrainingCanvas, UiTopPanelCanvas>(),
              Classes<UiBankState, UiPlaycardManagementState, UiPlaycardExpState>()) {
    Provide(StateParameters().GangScreenMode, StateParameters().PlaycardData);
}

void UiTrainingState::OnEnterForCanvases() {
    // The canvases are looked up below, so nothing can be done until they are loaded.
    if (!IsCanvasesLoaded()) return;
    int order = 10;
    for (UiCanvas* canvas :
         {&Canvas(BackgroundCanvas), &Canvas(GangListCanvas), &Canvas(TrainingCanvas), &Canvas(TopPanelCanvas)}) {
        canvas->IsPopUp = false;
        // The exchange hands out the old value and then raises it, so the canvases get 10, 20, 30
        // and 40 in list order. Reordering the list changes which canvas covers which.
        canvas->SetSortingOrder(std::exchange(order, order + 10));
    }
    Canvas(BackgroundCanvas).EnterToState(*this);
    Canvas(TopPanelCanvas).EnterToState(*this);
}

void UiTrainingState::OnExitForCanvases() {
    if (!IsCanvasesLoaded()) return;
    Canvas<UiGangListCanvas>().ExitFromState(*this);
    Canvas(TopPanelCanvas).ExitFromState(*this);
}

void UiTrainingState::OnEnter() {
    // A pick left from before must not be taken for a new one. The null that this sends to the
    // subscriber is ignored by OnPlaycardDataChanged.
    StateParameters().PlaycardData.Set(nullptr);
    Refresh();
}

void UiTrainingState::OnLoaded() {
    for (std::int32_t index = 0; const auto& slot : Canvas<UiTrainingCanvas>().Slots()) {
        // The index is captured by value, because the loop variable moves on and is gone by the
        // time of a click.
        slot->Button().Clicked.Connect(*this, [this, index] { OnSlotClicked(index).Forget(); });
        ++index;
    }
    // The handlers stay connected while another state is on top, so each asks IsCurrentState
    // first; without that, a pick made for another screen would open training popups here.
    Keep(StateParameters().PlaycardData.SubscribeToChanges([this](const Shared<PlaycardData>& data) {
        if (IsCurrentState()) OnPlaycardDataChanged(data);
    }));
    MessageBroker::StrategyCommand.Receive<CommandExecutedEvent>().Subscribe(*this, [this](const auto& event) {
        if (IsCurrentState()) Canvas<UiGangListCanvas>().OnCommandExecutedEvent(event);
    });
    MessageBroker::Strategy.Receive<ItemOccupationChangedEvent>().Subscribe(*this, [this](const auto& event) {
        if (IsCurrentState()) Canvas<UiGangListCanvas>().OnOccupationChanged(event);
    });
    // Not owned here. The popup methods use the pointer without a null check, so they rely on this
    // assignment having run.
    uiPopupCanvas_ = &UiHelper<UiPopUpHelper>().Popup();
}

// The slots

std::vector<Shared<ProcessComponent>> UiTrainingState::Trainings() const {
    std::vector<Shared<ProcessComponent>> trainings;
    // The position in this list is the slot number for both Refresh and OnSlotClicked, so the two
    // have to use the same order. Nothing ties a training to a fixed slot: when one leaves the
    // list, those behind it move down by one.
    for (Entity& entity : GameWorld().Strategy().Processes.List(ProcessType::PlaycardTraining)) {
        trainings.push_back(entity.GetComponent<ProcessComponent>());
    }
    return trainings;
}

// Goes from the first involved item to the owned playcard, and by its template id to the cached
// data that the screen shows. The process must involve at least one item, as the first id is read
// unconditionally.
Shared<PlaycardData> UiTrainingState::PlaycardOf(const ProcessComponent& process) const {
    const auto itemId = *process.InvolvedItemIds.begin();
    const auto& playcard = GameWorld().Strategy().Items.GetPlaycard(itemId);
    return Dereference(CoreService().ItemsCache).PlaycardCardsData.At(playcard.TemplateId);
}

// Derives every slot from the world and keeps no state of its own, so it can be called at any
// time. With 3 slots unlocked and 1 training, slot 0 is busy, slots 1 and 2 are free, and slots
// from 3 on are locked.
void UiTrainingState::Refresh() {
    if (!IsCanvasesLoaded()) return;
    const auto& world = GameWorld();
    const std::int32_t unlocked = world.Strategy().Player.TrainingSlots();
    const auto trainings = Trainings();
    const auto& slots = Canvas<UiTrainingCanvas>().Slots();
    for (std::int32_t i = 0; i < static_cast<std::int32_t>(slots.size()); ++i) {
        UiTrainingSlot& slot = *slots[static_cast<std::size_t>(i)];
        const bool locked = i >= unlocked;
        // Locked wins over busy, so exactly one of the three blocks is active in a slot, and a
        // training beyond the unlocked count would not be drawn.
        const bool busy = !locked && i < static_cast<std::int32_t>(trainings.size());
        slot.LockedSlotBlock().SetActive(locked);
        slot.PlaycardBlock().SetActive(busy);
        slot.FreeSlotBlock().SetActive(!locked && !busy);
        if (!busy) continue;

        const auto& process = *trainings[static_cast<std::size_t>(i)];
        const auto data = PlaycardOf(process);
        // The icon arrives later; the loop does not wait for it, and the timer below is set at
        // once.
        ShowWhenLoaded(slot.PlaycardIcon(), UiIconHelper::LoadSmallIcon(data->CurrentSkinTemplate(), CacheType::None))
            .Forget();
        slot.TrainingMarker().SetProcessId(process.Id);
        // A training that has ended but is not collected has a negative remainder. Clamped to
        // zero, it takes the complete branch.
        const TimeSpan remaining = std::max(Remaining(process, world), TimeSpan());
        if (remaining <= TimeSpan()) {
            slot.SetComplete();
        } else {
            slot.SetTimer(UiTimeHelper::ParseTimeToRefresh(remaining));
        }
    }
}

// Tests locked, then free, then busy, matching what Refresh draws. The world is read anew at the
// tap, so the outcome follows its present state even if the last drawing is up to a second old.
engine::Task<> UiTrainingState::OnSlotClicked(std::int32_t slotIndex) {
    const auto& strategy = GameWorld().Strategy();
    if (slotIndex >= strategy.Player.TrainingSlots()) {
        const auto texts = Localization();
        // Neither the cost nor the command depends on the tapped slot: with 3 slots unlocked, a
        // tap on slot 3 or on slot 5 offers the same purchase.
        const auto price = std::make_shared<ItemsWithQuantity>(strategy.PlaycardTrainingHelper.GetSlotUnlockCost());
        const UiPopupResult result = co_await UiHelper<UiPopUpHelper>().ShowBuyConfirm(
            texts.TrainingUnlockTitle(), texts.TrainingUnlockDescription(), price, Default);
        if (result.IsAccepted) BuySlot();
        co_return;
    }
    const auto trainings = Trainings();
    if (slotIndex >= static_cast<std::int32_t>(trainings.size())) {
        // A training starts from the list, so a free slot says where to pick a fighter.
        const auto& slot = *Canvas<UiTrainingCanvas>().Slots().at(static_cast<std::size_t>(slotIndex));
        UiHelper<UiPopUpHelper>().ShowBlobPopUp(Localization().TrainingFreeSlotHint(), PopUpPosition::Up,
                                                slot.GetNode(), {0, 60, 0});
        co_return;
    }
    const auto& process = trainings[static_cast<std::size_t>(slotIndex)];
    // A finished training is collected straight away without a popup; one still running is offered
    // a paid speed-up.
    if (process->IsFinished(GameWorld().Time)) {
        CompleteTraining(process->Id);
    } else {
        ShowBoostProcessPopup(process);
    }
}

// The result is not looked at. A newly unlocked slot appears with the next once-a-second Refresh.
void UiTrainingState::BuySlot() { StrategyGameService().TryExecute(UnlockTrainingSlotCommand()); }

// Entry for a card picked in the list. It finds the process that involves the card's item and goes
// on with the overload that takes a process, which slot taps call directly.
void UiTrainingState::ShowBoostProcessPopup(const PlaycardData& playcardData) {
    const Entity* entity = playcardData.Entity.Get();
    const auto occupation = entity ? entity->GetComponent<OccupationComponent>() : nullptr;
    // An occupation other than training ends here without a popup, as OnPlaycardDataChanged sends
    // occupied cards of any kind to this method.
    if (!occupation || occupation->Occupation != Occupation::Training) return;
    const auto itemId = Dereference(playcardData.PlaycardComponent).Id;
    // The list is not filtered by process type; the occupation test above and the item id together
    // pick out the training. The first match ends the search.
    for (Entity& processEntity : GameWorld().Strategy().Processes.List()) {
        auto process = processEntity.GetComponent<ProcessComponent>();
        if (!process || !process->InvolvedItemIds.Contains(itemId)) continue;
        // A training that has ended only waits to be collected: a speed-up would be refused.
        if (process->IsFinished(GameWorld().Time)) {
            CompleteTraining(process->Id);
            // No popup opens on this path, so no popup callback would clear the pick; it has to be
            // done here.
            ClearPlaycard();
        } else {
            ShowBoostProcessPopup(process);
        }
        return;
    }
}

void UiTrainingState::ShowBoostProcessPopup(const Shared<ProcessComponent>& process) {
    RequireNotNull(process, "process");
    const auto data = PlaycardOf(*process);
    const auto& training = GameWorld().Strategy().PlaycardTrainingHelper;
    // Both callers in this class rule out finished processes first, so the boost cost is asked for
    // time that is really left.
    const TimeSpan remaining = Remaining(*process, GameWorld());
    // A process that carries no experience parameter counts as earning 1 card.
    const auto experience = GetAndCastValueOrDefault<std::int32_t>(
        process->Parameters, EntityWorldUtils::ProcessParams::PLAYCARD_TRAINING_EXPERIENCE, 1);
    const auto& icons = uiPopupCanvas_->PopupIcons();
    const auto texts = Localization();
    const auto price = training.GetBoostCost(remaining);
    UiPopupData page = TitleRow(*data);
    // Works back to the card count at the start of the training. If the level takes 20 cards and
    // the training earns 8, the row shows 12 of 20, the same numbers that ShowTrainingPopup
    // offered. The duration row is for the whole training, while the timer runs to its end.
    page.AddParameter(ToUiSpriteData(icons.ExperienceSprite), texts.PlaycardLevelUpExp(),
                      data->CardsCountForLevelUp() - experience, data->CardsCountForLevelUp())
        .AddParameter(ToUiSpriteData(icons.TimeSprite), texts.BuyTalentLearnTime(),
                      UiTimeHelper::ParseProcessTime(training.GetTrainingDuration(experience), GameData()))
        .AddDescription(texts.TrainingBoostDescription())
        .AddTimerData(texts.TrainingTimeTillEnd(), TimeSpan::FromTicks(process->EndTime))
        .AddPriceGetter([price] { return price; });
    // The callback runs after this method has returned, when the reference to the process may no
    // longer be valid, so it takes a copy of the id.
    const std::int32_t processId = process->Id;
    uiPopupCanvas_->Show(std::move(page)).AsTask().Then(*this, [this, processId](const UiPopupResult& result) {
        if (result.IsAccepted) BoostProcess(processId);
        ClearPlaycard();
    });
}

void UiTrainingState::BoostProcess(std::int32_t processId) {
    BoostProcessCommand command;
    command.ProcessId = processId;
    // Taken before the command is moved into TryExecute, because a refusal still needs it for the
    // log.
    const auto condition = command.GetCondition();
    // A speed-up ends the training, so it is collected in the same go and the player need not tap
    // again.
    if (StrategyGameService().TryExecute(std::move(command))) return CompleteTraining(processId);
    LogRefusal("BoostProcessCommand", condition);
}

void UiTrainingState::CompleteTraining(std::int32_t processId) {
    CompleteTrainingCommand command;
    command.TrainingProcessId = processId;
    // The slots are redrawn at once on success instead of up to a second later. A refusal leaves
    // them as they are and is only logged.
    if (StrategyGameService().TryExecute(std::move(command))) return Refresh();
    Log().Error("CompleteTrainingCommand failed");
}

// Picking a playcard

void UiTrainingState::ClearPlaycard() { StateParameters().PlaycardData.Set(nullptr); }

// The common head of the popups for one card: icon, training title and the skin's name. A skin
// without a small icon gives an empty sprite, but the skin itself must exist.
UiPopupData UiTrainingState::TitleRow(const PlaycardData& playcardData) const {
    const auto* skin = playcardData.CurrentSkinTemplate();
    const auto* icons = skin->IconSet.Get();
    UiSpriteData sprite;
    if (icons && icons->Small) sprite = ToUiSpriteData(UiIconHelper::Load(*icons->Small));
    return UiPopupData().AddTitle(sprite, Localization().TrainingTitle(), skin->Item->DisplayName.Value());
}

// Chooses one answer to a pick, and the first case that fits wins: occupied, maximum level, enough
// cards for the next level, in the squad, free slot, no slot. A card that is both in the squad and
// ready to level up therefore gets the upgrade offer, not the squad notice.
void UiTrainingState::OnPlaycardDataChanged(const Shared<PlaycardData>& playcardData) {
    // ClearPlaycard also triggers this handler, and its null must not open anything.
    if (!playcardData) return;
    const PlaycardData& data = *playcardData;
    // The methods below read the item component, so a card without an owned item stops here.
    if (data.PlaycardManagementState != PlaycardManagementState::Entity || !data.PlaycardComponent) {
        Log().Error("Playcard " + (data.PlaycardTemplate ? data.PlaycardTemplate->Id : std::string()));
        return;
    }
    const Entity* entity = data.Entity.Get();
    if (entity && entity->HasComponent<OccupationComponent>()) return ShowBoostProcessPopup(data);
    if (UiPlaycardsHelper::IsPlaycardMaxed(*data.PlaycardComponent, GameData())) {
        return ShowPlaycardMaxLevelMessage(data);
    }
    // This also guarantees ShowTrainingPopup at least 1 missing card, since it asks for a duration
    // for need - have.
    if (data.CardQuantity() >= data.CardsCountForLevelUp()) return ShowPlaycardMaxExperienceMessage(playcardData);
    if (data.PlaycardComponent->SquadOrdinalNumber > 0) return ShowPlaycardInSquadMessage(data);
    // Finished trainings that are not yet collected count too, so they keep their slot taken until
    // the player collects them.
    if (static_cast<std::int32_t>(Trainings().size()) < GameWorld().Strategy().Player.TrainingSlots()) {
        ShowTrainingPopup(playcardData).Forget();
        return;
    }
    ShowSlotsOutMessage(*StateParameters().PlaycardData.Value());
}

// The pointer is taken by value, so the coroutine holds the card itself: `data` stays valid across
// the wait and after ClearPlaycard drops the shared parameter.
engine::Task<> UiTrainingState::ShowTrainingPopup(Shared<PlaycardData> playcardData) {
    const auto& data = *playcardData;
    const auto& training = GameWorld().Strategy().PlaycardTrainingHelper;
    const auto texts = Localization();
    const auto& icons = uiPopupCanvas_->PopupIcons();
    const std::int32_t have = data.CardQuantity();
    const std::int32_t need = data.CardsCountForLevelUp();
    // One training always covers the whole gap to the next level: with 12 of 20 cards it lasts as
    // long as 8 cards take.
    const TimeSpan duration = training.GetTrainingDuration(need - have);

    UiPopupData paid = TitleRow(data);
    paid.AddParameter(ToUiSpriteData(icons.ExperienceSprite), texts.PlaycardLevelUpExp(), have, need)
        .AddParameter(ToUiSpriteData(icons.TimeSprite), texts.BuyTalentLearnTime(),
                      UiTimeHelper::ParseProcessTime(duration, GameData()));
    // Copied after the title and the two rows, so both tabs share them. What is added from here on
    // belongs to one tab only.
    UiPopupData advert = paid;

    // The plan holds the price to show and the shop purchases to make first. TrainCard gets this
    // same plan, so what is bought matches what the player saw.
    const ExchangePlan exchange =
        UiExtensions::ExchangeIfNecessary(training.GetTrainingCost(duration), GameWorld(), GameData());
    const auto price = std::make_shared<ItemsWithQuantity>(exchange.Price);
    paid.AddTabText(texts.TrainingPaymentTab())
        .AddPrice(price)
        .AddDescription(price->Contains("RealMoney") ? texts.TrainingGoldDescription()
                                                     : texts.TrainingPayDescription());
    advert.AddTabText(texts.TrainingAdTab());
    // With no advertisement trainings left, the tab stays visible to explain why but loses its
    // button, and the paid tab opens first.
    if (!strategy::Check::HasAdvertisementTrainings(StrategyGameService())) {
        advert.AddDescription(texts.TrainingAdEndedDescription()).AddPopupMode(WithoutOkButton);
        paid.AddTabFirstSelection();
    } else {
        advert.AddOkButtonIcon(ToUiSpriteData(icons.AdvertisementSprite, engine::Color(0, 0, 0)))
            .AddOkButtonText(texts.VideoAdsButtonWatch())
            .AddDescription(texts.TrainingAdDescription());
    }

    // The advertisement tab needs both an available advertisement and a completed tutorial;
    // otherwise the paid page is shown alone.
    const bool tutorialCompleted = GameWorld().Strategy().Player.IsTutorialCompleted();
    const UiPopupResult result = AdsHelper::IsAdAvailable(AdPlaceType::Training) && tutorialCompleted
                                     ? co_await uiPopupCanvas_->Show(advert, paid)
                                     : co_await uiPopupCanvas_->Show(paid);
    // Done before the result is examined, so accepting and declining both release the pick.
    ClearPlaycard();
    if (!result.IsAccepted) co_return;
    // The result carries the page that was accepted, and comparing it with `paid` tells the tabs
    // apart. The two pages must keep differing in content, which their tab texts ensure.
    if (result.PopupData == paid) {
        TrainCard(data, exchange);
    } else {
        co_await WatchAdd(playcardData);
    }
}

void UiTrainingState::TrainCard(const PlaycardData& data, const ExchangePlan& exchange) {
    StartTrainingCommand command;
    command.PlaycardItemId = Dereference(data.PlaycardComponent).Id;
    // Kept for the log, since the command is moved away below.
    const auto condition = command.GetCondition();
    auto& service = StrategyGameService();
    // The lots of the price that the player accepted are bought first, each on its own; what a refused start leaves
    // of them stays bought.
    for (const ExchangePurchase& purchase : exchange.Purchases) {
        PurchaseItemCommand buy;
        buy.ShopLotId = purchase.Lot->Id;
        buy.Count = purchase.Count;
        (void)service.TryExecute(std::move(buy));
    }
    const bool executed = service.TryExecute(std::move(command)).has_value();
    ClearPlaycard();
    if (!executed) LogRefusal("StartTrainingCommand", condition);
}

// The checks run at this call, so after TrainCard they describe the world as the purchases have
// left it.
void UiTrainingState::LogRefusal(std::string_view commandName, const RequirementsBlock& condition) const {
    std::vector<std::string> names;
    for (const auto& check : condition.Check(StrategyGameService())) names.emplace_back(check.CheckMethod);
    Log().Error(fmt::format("{} is Failed {}", commandName, fmt::join(names, ", ")));
}

engine::Task<> UiTrainingState::WatchAdd(Shared<PlaycardData> playcardData) {
    const AdsResult result = co_await AdsHelper::TryToShowAd(AdPlaceType::Training);
    // An advertisement that was not watched to the end starts nothing. No purchases are involved
    // on this path: the command is marked as an advertisement training instead.
    if (result != AdsResult::Completed) co_return;
    StartTrainingCommand command;
    command.IsAdvertisement = true;
    command.PlaycardItemId = Dereference(playcardData->PlaycardComponent).Id;
    CoreService().ConnectionService.GoToReconnect();
    co_await StrategyGameService().ExecuteAsync(std::move(command), true);
}

// Notices

void UiTrainingState::ShowNotification(const PlaycardData& playcardData, const std::string& descriptionText) {
    // A notice has no OK button, so its result does not matter: however it closes, the pick is
    // released.
    UiPopupData page = TitleRow(playcardData);
    page.AddPopupMode(WithoutOkButton).AddDescription(descriptionText);
    uiPopupCanvas_->Show(std::move(page)).AsTask().Then(*this, [this](const UiPopupResult&) { ClearPlaycard(); });
}

void UiTrainingState::ShowPlaycardMaxLevelMessage(const PlaycardData& playcardData) {
    ShowNotification(playcardData, Localization().TrainingMaxLevelDescription());
}

void UiTrainingState::ShowPlaycardInSquadMessage(const PlaycardData& playcardData) {
    ShowNotification(playcardData, Localization().TrainingSquadCardDescription());
}

void UiTrainingState::ShowSlotsOutMessage(const PlaycardData& playcardData) {
    ShowNotification(playcardData, Localization().TrainingSlotsOutDescription());
}

void UiTrainingState::ShowPlaycardMaxExperienceMessage(const Shared<PlaycardData>& playcardData) {
    const auto texts = Localization();
    UiPopupData page = TitleRow(*playcardData);
    page.AddPopupMode(Default)
        .AddDescription(texts.TrainingMaxExpirienceDescription())
        .AddOkButtonText(texts.InventoryPlaycardUpgradeButton());
    // The callback holds the shared pointer, as the card is needed after this method has returned.
    uiPopupCanvas_->Show(std::move(page)).AsTask().Then(*this, [this, playcardData](const UiPopupResult& result) {
        // On acceptance the card goes on to the management state and the pick is not cleared; only
        // declining clears it.
        if (result.IsAccepted) return StateMachine().MoveToUiPlaycardManagementState(playcardData);
        ClearPlaycard();
    });
}

}  // namespace scorvex

/*
 * Turns the outcome of executed commands into analytics and reward screens. Each command is
 * reported first, then either left to another screen or sorted into cases, cars, new playcards and
 * playcard experience. At most one screen is opened at a time; the rest waits in lists that the
 * getters hand out afterwards. Apart from this, it keeps the server's pending rewards, asked for
 * when the game is initialized and again after each successful claim.
 */
#include "client/ui/helpers/reward_helper.h"

#include <algorithm>
#include <optional>

#include "base/text.h"
#include "client/core/collections.h"
#include "client/core/core_service.h"
#include "client/core/services/analytics/analytics_helper.h"
#include "client/net/bus/screen_events.h"
#include "client/net/bus/session_events.h"
#include "client/net/bus/world_events.h"
#include "client/ui/framework/state_machine.h"
#include "client/ui/framework/state_markers.h"
#include "client/ui/helpers/helpers_log.h"
#include "client/ui/models/items_cache.h"
#include "client/ui/resources/icons.h"
#include "shared/commands/strategy/casino_commands.h"
#include "shared/commands/strategy/cheat_commands.h"
#include "shared/commands/strategy/item_commands.h"
#include "shared/commands/strategy/multiplayer_commands.h"
#include "shared/commands/strategy/player_commands.h"
#include "shared/commands/strategy/season_commands.h"
#include "shared/commands/strategy/shop_commands.h"
#include "shared/commands/strategy/squad_commands.h"
#include "shared/data/game_data.h"
#include "shared/data/strategy/cases.h"
#include "shared/data/strategy/shop.h"
#include "shared/events/process_events.h"
#include "shared/world/strategy/items_helper.h"

namespace scorvex {
namespace {

ILog& Log() { return LogOf<RewardHelper>(); }

template <class Event>
std::vector<Event> EventsOf(const CommandExecutedEvent& executed) {
    std::vector<Event> found;
    for (const auto& event : executed.Events) {
        if (event.Is<Event>()) found.push_back(event.Get<Event>());
    }
    return found;
}

template <class... Commands>
bool IsAnyOf(const CommandExecutedEvent& executed) {
    return (executed.CommandTypeIs<Commands>() || ...);
}

/// False when the list has it already.
bool AddOnce(std::vector<std::string>& ids, const std::string& id) {
    if (std::ranges::find(ids, id) != ids.end()) return false;
    ids.push_back(id);
    return true;
}

// Hands out the newest id first: after A and B were added, B comes first, then A, then nothing.
Text TakeLast(std::vector<std::string>& ids) {
    if (ids.empty()) return std::nullopt;
    Text last = std::move(ids.back());
    ids.pop_back();
    return last;
}

// An id without a template is not a gang.
bool IsGang(const GameData& gameData, std::string_view itemId) {
    const ItemTemplate* item = gameData.FindItemTemplate(itemId);
    return item && item->Type == ItemType::Gang;
}

}  // namespace

RewardHelper::RewardHelper(scorvex::UiService& uiService) : UiHelper(uiService) {
    MessageBroker::StrategyCommand.Receive<CommandExecutedEvent>().Subscribe(
        *this, [this](const auto& executed) { OnEvent(executed); });
    MessageBroker::Ui.Receive<UiGameInitializedEvent>().Subscribe(*this,
                                                                  [this](const auto&) { RequestPendingRewards(); });
}

void RewardHelper::OnEvent(const CommandExecutedEvent& executed) {
    // Comes before the check below, so that currencies are counted even for commands whose reward
    // is not shown here.
    ReportCurrencies(executed);
    // What is held back here is not queued either: cases opened by such a command are not caught
    // up on later.
    if (IsShownElsewhere(executed)) return;

    const auto cases = EventsOf<CaseWasOpenedEvent>(executed);
    std::vector<std::string> newPlaycards;
    if (!cases.empty()) {
        // A case's content gives only ids and counts. Whether a playcard is new shows in the item
        // changes: it was gained, and the player had none before.
        for (const auto& change : EventsOf<ItemsChangedEvent>(executed)) {
            if (change.Type == ItemType::Playcard && change.AttemptedValue > 0 && change.OriginalQuantity <= 0) {
                AddOnce(newPlaycards, OrEmpty(change.ItemTemplateId));
            }
        }
    }
    for (const auto& opened : cases) {
        const auto& caseTemplate = GameData().GetCaseTemplate(opened.CaseTemplateId);
        const Icon* icon = UiIconHelper::Find(caseTemplate.Item->IconSet.Get(), &ItemIconSet::Big);
        // Cases opened by one command share the same list of new playcards; `ShowCaseReward` picks
        // out those that are in its own content.
        casesWithRewardsToShow_.push_back(
            {caseTemplate.Id, icon ? OrEmpty(icon->Path) : std::string(), opened.Content, newPlaycards});
    }
    if (cases.empty()) {
        ShowReward(EventsOf<ItemsChangedEvent>(executed));
    } else {
        // Opens only the newest case. With three in the list, the third is shown now and the other
        // two wait for further calls.
        TryToShowRewardWithCase();
    }
}

// Spending is reported together with what it bought. If a command takes 50 RealMoney and adds 3 of
// item X, the hard spend is 50 for X; if nothing was gained, the command's name stands in for the
// item.
void RewardHelper::ReportCurrencies(const CommandExecutedEvent& executed) const {
    auto& analytics = UiService.UiHelper<AnalyticsHelper>();
    const std::string command(executed.CommandName());
    std::string received = command;
    std::optional<std::int32_t> hardSpent;
    std::optional<std::int32_t> softSpent;

    for (const auto& change : EventsOf<ItemsChangedEvent>(executed)) {
        const std::string& item = OrEmpty(change.ItemTemplateId);
        const std::int32_t amount = change.AttemptedValue;
        if (amount < 0) {
            if (item == ItemIds::RealMoney) hardSpent = WrappingAbs(amount);
            if (item == ItemIds::Money) softSpent = WrappingAbs(amount);
        } else if (amount > 0 || item == ItemIds::Money) {
            // A change of zero gets here only for Money, which is then reported as 0 received.
            // When several items are gained, the last one names the purchase.
            received = item;
            if (item == ItemIds::RealMoney) analytics.HardReceivedAdd(command, amount);
            if (item == ItemIds::Money) analytics.SoftReceivedAdd(command, amount);
        }
    }
    // Reported after the loop, because the event for the gained item may follow the one for the
    // price.
    if (hardSpent) analytics.HardSpentAdd(received, command, *hardSpent);
    if (softSpent) analytics.SoftSpentAdd(received, command, *softSpent);
}

// True means that no reward screen is opened from here for this command.
bool RewardHelper::IsShownElsewhere(const CommandExecutedEvent& executed) const {
    if (UiService.IsBattleUiState()) return true;
    // The start-up goes where it decides: what the skip of the tutorial grants there is not shown.
    const UiState* current = UiService.UiStateMachine->CurrentState();
    if (current && current->Is<ISelfDrivenUiState>()) return true;
    // An item transaction is shown only if it touches TournamentMoney, and not even then if the
    // game data lists that id as a gang.
    if (executed.CommandTypeIs<ItemTransactionCommand>()) {
        return std::ranges::none_of(EventsOf<ItemsChangedEvent>(executed), [this](const ItemsChangedEvent& change) {
            return change.ItemTemplateId == ItemIds::TournamentMoney && !IsGang(GameData(), ItemIds::TournamentMoney);
        });
    }
    if (const auto* purchase = dynamic_cast<const PurchaseItemCommand*>(executed.Command.get())) {
        // Of the purchases, only those from the exchange shop are held back.
        return GameData().GetShopLot(purchase->ShopLotId).Shop == ShopType::Exchange;
    }
    return IsAnyOf<ReceiveMultiplayerBonusRewardCommand, PlayRouletteCommand, LevelUpCommand, AddItemCheatCommand,
                   UpgradePlaycardCommand, FinishSeasonCommand>(executed);
}

bool RewardHelper::TryToShowRewardWithCase() {
    if (casesWithRewardsToShow_.empty()) return false;
    const CaseRewardData newest = std::move(casesWithRewardsToShow_.back());
    // Taken off the list before it is shown, so the next call gets the next case.
    casesWithRewardsToShow_.pop_back();
    ShowCaseReward(newest);
    return true;
}

// Splits the content by the screen that shows it: cars, new playcards, experience, and the
// remainder for the reward window. From 100 Money, new card A and 5 of the owned card B, A goes to
// the playcard list, B with 5 to the experience, and the window gets the Money. The content is
// changed in place, so the same data can't be split a second time.
void RewardHelper::ShowCaseReward(const CaseRewardData& data) {
    auto cars = data.Content->Keys();
    std::erase_if(cars, [this](const std::string& id) { return !GameData().HasCarTemplate(id); });
    for (const auto& car : cars) data.Content->Remove(car);
    AddCardsToShow(cars);

    // The reward window lists no playcards: a new one has its own screen after the window, and the cards of one
    // already owned are its experience.
    std::vector<std::string> newPlaycards;
    ItemsWithQuantity experience;
    for (const auto& [id, count] : *data.Content) {
        if (!GameData().HasPlaycardTemplate(id)) continue;
        if (std::ranges::find(data.NewPlaycards, id) != data.NewPlaycards.end()) {
            newPlaycards.push_back(id);
        } else {
            experience.Add(id, count);
        }
    }
    // Removed only after the loop, since taking entries out while walking the content would upset
    // the iteration.
    data.Content->RemoveWhere([&](const auto& entry) { return GameData().HasPlaycardTemplate(entry.first); });
    AddPlaycardsToShow(newPlaycards);
    AddPlaycardExpToShow(experience);

    // Only the first group that isn't empty opens a screen; the others were queued above.
    if (!data.Content->empty()) {
        UiService.UiStateMachine->MoveToUiRewardState(data.Content);
    } else if (!cars.empty()) {
        ShowCar(cars.front());
    } else if (!newPlaycards.empty()) {
        ShowPlaycard(newPlaycards.front());
    } else if (!experience.empty()) {
        // Passes the whole collected experience, including any left from earlier rewards.
        ShowPlaycardsExp(playcardExpToShow_);
    }
}

// Sorts gains by whether the player had the item before. An owned playcard becomes experience, a
// new playcard or car gets its own screen, a new gang is left out, and the remaining gains, owned
// cars among them, go to the reward window.
void RewardHelper::ShowReward(const std::vector<ItemsChangedEvent>& events) {
    ItemsWithQuantity reward;
    ItemsWithQuantity experience;
    std::vector<std::string> newPlaycards;
    std::vector<std::string> newCars;

    for (const auto& change : events) {
        if (change.AttemptedValue <= 0) continue;
        const std::string& id = OrEmpty(change.ItemTemplateId);
        if (change.OriginalQuantity > 0) {
            // A second event for the same card can't be added and falls through to `reward`. With
            // 3 and then 2 of a card, 3 are queued here and 2 by the other `ShowReward`, which
            // makes 5.
            if (change.Type == ItemType::Playcard && experience.TryAdd(id, change.AttemptedValue)) continue;
        } else {
            // Only the first event of a new card stops here. A repeated one lands in `reward`,
            // where the other `ShowReward` turns it into experience.
            if (change.Type == ItemType::Playcard && AddOnce(newPlaycards, id)) continue;
            if (change.Type == ItemType::Car && AddOnce(newCars, id)) continue;
            if (change.Type == ItemType::Gang) continue;
        }
        AddOrIncrement(reward, id, change.AttemptedValue);
    }
    // Queued before a screen is opened, so that the screen already finds what is to follow.
    AddPlaycardsToShow(newPlaycards);
    AddCardsToShow(newCars);
    AddPlaycardExpToShow(experience);

    if (!reward.empty()) {
        ShowReward(reward);
    } else if (!newCars.empty()) {
        ShowCar(newCars.front());
    } else if (!newPlaycards.empty()) {
        ShowPlaycard(newPlaycards.front());
    }
}

// Changes the caller's dictionary: playcards and gangs are taken out. Playcards all count as
// experience here, since a plain list of counts does not tell which are new.
void RewardHelper::ShowReward(Dictionary<std::string, std::int32_t>& reward) {
    ItemsWithQuantity experience;
    for (const auto& [id, count] : reward) {
        if (GameData().HasPlaycardTemplate(id)) experience.Add(id, count);
    }
    reward.RemoveWhere(
        [&](const auto& entry) { return experience.Contains(entry.first) || IsGang(GameData(), entry.first); });
    AddPlaycardExpToShow(experience);

    if (!reward.empty()) {
        // The window gets its own copy, apart from the caller's dictionary.
        UiService.UiStateMachine->MoveToUiRewardState(ItemsWithQuantity(reward));
    } else if (!GetPlayCardsExpToShow()->empty()) {
        ShowPlaycardsExp(playcardExpToShow_);
    } else {
        // With nothing left to show, the player is still taken to the main screen.
        UiService.UiStateMachine->MoveToUiMainState();
    }
}

void RewardHelper::AddCardsToShow(const std::vector<std::string>& carIds) {
    // A car that is already waiting is not queued twice.
    for (const auto& id : carIds) AddOnce(carsToShow_, id);
}

void RewardHelper::AddPlaycardsToShow(const std::vector<std::string>& playcardIds) {
    for (const auto& id : playcardIds) AddOnce(playcardsToShow_, id);
}

void RewardHelper::AddPlaycardExpToShow(const ItemsWithQuantity& experience) {
    for (const auto& [id, count] : experience) {
        Log().DebugFormat("{0} {1}", id, count);
        // Counts add up until the experience has been shown: 3 and later 2 of the same card give
        // 5.
        AddOrIncrement(*playcardExpToShow_, id, count);
    }
}

Text RewardHelper::GetCarIdToShow() { return TakeLast(carsToShow_); }

Text RewardHelper::GetPlaycardIdToShow() { return TakeLast(playcardsToShow_); }

// Gives out the shared collection itself, not a copy; later additions and the clearing in
// `PlaycardExpShowed` reach whoever holds it.
const Shared<ItemsWithQuantity>& RewardHelper::GetPlayCardsExpToShow() const {
    Log().DebugFormat("GetPlayCardsExpToShow to show {0}", playcardExpToShow_->size());
    return playcardExpToShow_;
}

void RewardHelper::PlaycardExpShowed() {
    playcardExpToShow_->clear();
    Log().Debug("PlaycardExpShowed playcardExpToShow cleared");
}

void RewardHelper::ShowCar(std::string carTemplateId) {
    CarShowed(carTemplateId);
    UiService.UiStateMachine->MoveToUiCarRewardState(&GameData().GetCarTemplate(carTemplateId));
}

void RewardHelper::ShowPlaycard(std::string playcardTemplateId) {
    PlaycardShowed(playcardTemplateId);
    const auto playcard = CoreService.ItemsCache->PlaycardCardsData.GetValueOrDefault(playcardTemplateId);
    // A playcard that the items cache doesn't know opens no screen.
    if (!playcard) return;
    // The screen opens only once the big icon has loaded, so this method returns before the state
    // changes.
    UiIconHelper::LoadBigIcon(playcard->CurrentSkinTemplate(), playcard->Level())
        .Then(*this, [this, playcard](const PictureRef&) {
            UiService.UiStateMachine->MoveToUiPlaycardUnlockedState(playcard);
        });
}

void RewardHelper::ShowPlaycardsExp(Shared<ItemsWithQuantity> experience) {
    UiService.UiStateMachine->MoveToUiPlaycardExpState(std::move(experience));
}

void RewardHelper::RequestPendingRewards() {
    const auto onAnswer = [this](const Promise<api::PendingRewardsResponse>& answer) {
        // On failure the previous list stays as it was and nothing is published.
        if (answer.HasErrors()) return Log().ErrorFormat("{0}", answer.UnwrappedError());
        const auto& rewards = answer.GetResult().Rewards;
        // An answer without a list counts as no rewards, and the event still goes out, so
        // listeners can clear what they show.
        PendingRewards = rewards ? *rewards : std::vector<api::PendingRewardInfo>();
        MessageBroker::Ui.Publish(UiPendingRewardReceivedEvent{.rewardList = PendingRewards});
    };
    StrategyGameService().RequestPendingRewards().ContinueWith(*this, onAnswer).LogErrors();
}

void RewardHelper::ClaimPendingReward(const Text& rewardId) {
    const auto onAnswer = [this](const Promise<api::SuccessResponse>& answer) {
        if (answer.HasErrors()) return Log().ErrorFormat("{0}", answer.UnwrappedError());
        // Emptied at once, so the claimed reward isn't offered while the fresh list is on its way.
        // After a failed claim the list is kept.
        PendingRewards.clear();
        RequestPendingRewards();
    };
    StrategyGameService().ClaimReward(rewardId).ContinueWith(*this, onAnswer).LogErrors();
}

// Measured by the server's time rather than the device's clock; a reward that expires at this very
// moment no longer counts.
bool RewardHelper::IsTournamentPendingRewardAvailable() const {
    return std::ranges::any_of(PendingRewards, [this](const api::PendingRewardInfo& reward) {
        return reward.Origin == ItemOrigin::Tournament &&
               reward.ExpirationTime > CoreService.ConnectionService.ServerTime;
    });
}

}  // namespace scorvex

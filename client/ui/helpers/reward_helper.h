#pragma once

#include <string>
#include <vector>

#include "base/text.h"
#include "client/core/ui_helper.h"
#include "shared/data/values/items_with_quantity.h"
#include "shared/events/item_events.h"
#include "shared/server_api/player_room_messages.h"

namespace scorvex {

struct CommandExecutedEvent;

/// Decides which reward screens follow a command that gave the player something, and holds the rewards that wait on
/// the server.
///
/// It opens the first screen itself. The reward window, when it closes, asks for the next car, else the next playcard,
/// else the experience.
class RewardHelper final : public UiHelper {
public:
    struct CaseRewardData {
        std::string CaseTemplateId;
        std::string CaseIconId;
        /// The event's own map. Showing it takes the cars and the playcards out.
        Shared<ItemsWithQuantity> Content;
        /// The playcards of the content that the player did not have before.
        std::vector<std::string> NewPlaycards;
    };

    explicit RewardHelper(scorvex::UiService& uiService);

    void OnEvent(const CommandExecutedEvent& executed);

    /// Shows the case that was opened last; false when none waits.
    bool TryToShowRewardWithCase();
    void ShowCaseReward(const CaseRewardData& data);
    void ShowReward(const std::vector<ItemsChangedEvent>& events);
    /// Takes gangs and playcards out of `reward`, and shows the rest; failing that the experience, or the hub.
    void ShowReward(Dictionary<std::string, std::int32_t>& reward);

    // The queues. Cars and playcards come out newest first.

    /// Takes ids of cars.
    void AddCardsToShow(const std::vector<std::string>& carIds);
    void AddPlaycardsToShow(const std::vector<std::string>& playcardIds);
    void AddPlaycardExpToShow(const ItemsWithQuantity& experience);
    Text GetCarIdToShow();
    Text GetPlaycardIdToShow();
    /// The live map of extra cards by playcard, which only `PlaycardExpShowed` empties.
    const Shared<ItemsWithQuantity>& GetPlayCardsExpToShow() const;
    void CarShowed(const std::string& carKey) { std::erase(carsToShow_, carKey); }
    void PlaycardShowed(const std::string& playcardKey) { std::erase(playcardsToShow_, playcardKey); }
    void PlaycardExpShowed();

    void ShowCar(std::string carTemplateId);
    /// Moves once the portrait has loaded.
    void ShowPlaycard(std::string playcardTemplateId);
    void ShowPlaycardsExp(Shared<ItemsWithQuantity> experience);

    // Rewards that the server keeps until they are claimed. A failure is logged, and leaves the list as it was.

    void RequestPendingRewards();
    /// Throws for an absent id, before anything is sent.
    void ClaimPendingReward(const Text& rewardId);
    bool IsTournamentPendingRewardAvailable() const;

    std::vector<api::PendingRewardInfo> PendingRewards;

private:
    void ReportCurrencies(const CommandExecutedEvent& executed) const;
    bool IsShownElsewhere(const CommandExecutedEvent& executed) const;

    std::vector<CaseRewardData> casesWithRewardsToShow_;
    std::vector<std::string> carsToShow_;
    std::vector<std::string> playcardsToShow_;
    const Shared<ItemsWithQuantity> playcardExpToShow_ = ItemsWithQuantity();
};

}  // namespace scorvex

#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/date_time.h"
#include "base/hash_set.h"
#include "client/core/ui_helper.h"
#include "engine/core/handle.h"

namespace scorvex {

class UiState;
struct PlaycardTemplate;
struct SpecialOffer;

/// Decides what in the city asks for the player's attention. What is new is forgotten with the program; the times of
/// the last looks are kept on the device. During a tutorial battle most of it stays dark and takes nothing in.
class UiMarkerHelper final : public UiHelper {
public:
    explicit UiMarkerHelper(scorvex::UiService& uiService);

    // Something has come up.
    void CarAdded(const std::string& carTemplateId) { Note(carsToCheck_, carTemplateId); }
    void PlaycardAdded(const std::string& playcardTemplateId) { Note(playCardsToCheck_, playcardTemplateId); }
    void AddPlaycardForUpgrade(const std::string& templateId) { Note(playCardsToCheckForUpgrade_, templateId); }
    void RemovePlaycardForUpgrade(const std::string& templateId);
    void QuestToCheck(const std::string& quest) { Note(questToCheck_, quest); }
    void QuestCompleted(const std::string& quest) { Note(completedQuestToCheck_, quest); }
    void AchievementToCheck(const std::string& achievementId) { achievementsToCheck_.Add(achievementId); }

    // The player has looked.
    void SpecialOfferChecked(const SpecialOffer& specialOffer);
    void PlaycardsWatched();
    void CasinoChecked() { lastSpinShowed_.Record(); }
    void AvailableQuestChecked();
    void CompletedQuestChecked() { completedQuestToCheck_.clear(); }
    void AvailableAchievementsChecked();

    bool HaveNewSpecialOffer() const;
    bool HaveTournamentReward() const;
    bool HaveNewCar() const { return !IsTutorial() && !carsToCheck_.empty(); }
    bool IsCarNew(std::string_view carId) const { return HaveNewCar() && carsToCheck_.Contains(carId); }
    bool HaveNewPlaycard() const { return !IsTutorial() && !playCardsToCheck_.empty(); }
    bool IsPlaycardNew(std::string_view id) const { return HaveNewPlaycard() && playCardsToCheck_.Contains(id); }
    /// Whether there are cards enough, whatever the price.
    bool PlayCardCanBeUpgraded(std::string_view templateId) const;
    bool AnyPlayCardCanBeUpgraded() const { return !IsTutorial() && !playCardsToCheckForUpgrade_.empty(); }
    /// A spin is to be had, and the casino was last opened more than three hours ago.
    bool CanSpin() const;
    /// Also true a day after the last look.
    bool HaveNewQuest() const;
    bool HaveCompletedQuest() const { return !completedQuestToCheck_.empty(); }
    /// False for a day after the last look.
    bool HaveAchievementToCollect() const;
    bool ProcessIsFinished(std::int32_t processId) const;
    bool CanStartRaid() const;
    /// Anywhere but on the current chapter's map, which the hub shows anyway.
    bool CanReceiveRewardForRaid() const;
    bool HaveFreeGoldLot() const { return HaveFreeLot("RealMoney"); }
    bool HaveFreeBucksLot() const { return HaveFreeLot("Money"); }
    bool HaveFreeDroneLot() const { return HaveFreeLot("DroneCharge"); }

    /// Opens, once, the screen that the advice after a lost battle has asked for. Tells whether there was one.
    bool MoveToStateFromBattleLostAdvice();

    // Written by the advice screen.
    engine::Handle<UiState> stateToOpenAfterBattleLost;
    /// The playcard to open, if that state is the playcard's screen.
    const PlaycardTemplate* playCardTemplate = nullptr;

private:
    /// When the player last looked at something, as kept in a preference.
    class LastLook {
    public:
        explicit LastLook(const char* key) : key_(key) {}
        void Record();
        /// Ages, if the player never did.
        TimeSpan Elapsed() const;

    private:
        const char* key_;
        mutable DateTime time_;
    };

    void CheckPlaycardsForUpgrade();
    void CheckForCompletedQuestsOnStart();
    void CheckForCompletedAchievementsOnStart();
    bool IsTutorial() const;
    void Note(HashSet<std::string>& list, const std::string& id);
    bool HaveFreeLot(std::string_view itemId) const;

    HashSet<std::string> lastCheckedSpecialOffers_;
    HashSet<std::string> carsToCheck_;
    HashSet<std::string> playCardsToCheck_;
    HashSet<std::string> playCardsToCheckForUpgrade_;
    HashSet<std::string> questToCheck_;
    HashSet<std::string> achievementsToCheck_;
    HashSet<std::string> completedQuestToCheck_;
    LastLook lastSpinShowed_{"lastSpinShowened"};
    LastLook lastQuestChecked_{"lastQuestChecked"};
    LastLook lastAchievementChecked_{"lastAchievementChecked"};
};

}  // namespace scorvex

#pragma once

#include <cstdint>

#include "client/ui/framework/canvas_element.h"

namespace scorvex {

/// Lights a glow and an alert sign on a button while something waits for the player behind it.
class UiAttentionMarker : public UiCanvasElement {
public:
    static const RecordType& Table();

    virtual void UpdateMarker() = 0;
    /// Also starts or holds the animator on this node.
    void ChangeGlowState(bool state);

protected:
    void OnCreated() override;
    void OnEnabled() override;
    void OnFirstFrame() override;
    void OnDisabled() override;

    bool IsConnected() const;
    /// When the marker appears, and when the screen changes.
    virtual void Refresh() { UpdateMarker(); }
    virtual void EachSecondUpdate() { UpdateMarker(); }

private:
    engine::OptionalHandle<engine::Node> glow_;
    engine::Handle<engine::Node> alert_;
};

enum class UiMarkerEnum : std::int32_t {
    CanStartRaid,
    CanReceiveRewardForRaid,
    NewQuest,
    QuestCompleted,
    FreeSpin,
    PlayCardCanBeUpgraded,
    NewPlayCard,
    NewCar,
    HaveTournamentReward,
    HaveSpecialOffer,
    CanFinishRaidProcess,
    HaveFinishedAchievement,
    HaveSpecialOfferOrFreeItem,
    CanFinishPlaycardTraining,
    HasAnyFinishedPlaycardTraining,
};
SCORVEX_ENUM(UiMarkerEnum, CanStartRaid, CanReceiveRewardForRaid, NewQuest, QuestCompleted, FreeSpin,
             PlayCardCanBeUpgraded, NewPlayCard, NewCar, HaveTournamentReward, HaveSpecialOffer, CanFinishRaidProcess,
             HaveFinishedAchievement, HaveSpecialOfferOrFreeItem, CanFinishPlaycardTraining,
             HasAnyFinishedPlaycardTraining)

/// Asks one rule every few seconds. It stays dark in the tutorial.
class UiMarker : public UiAttentionMarker {
public:
    static const RecordType& Table();

    void UpdateMarker() override;
    /// Off keeps it dark from its next refresh on.
    void ChangeActiveState(bool state) { isOn_ = state; }
    void ResetCounter() { counter_ = maxCounter_; }

protected:
    void Refresh() override;
    void EachSecondUpdate() override;

    UiMarkerEnum marker_{};
    bool isOn_ = true;

private:
    /// None for the kinds that a derived class decides.
    std::optional<bool> IsWaiting() const;

    std::int32_t maxCounter_ = 5;
    std::int32_t counter_ = 0;
};

enum class BankItemMask : std::int32_t { Gold = 2, Bucks = 4, Drones = 8, ALL = 14 };
SCORVEX_FLAGS(BankItemMask, Gold, Bucks, Drones, ALL)

/// Lights while the bank has a free lot of the chosen kinds.
class UiBankFreeItemMarker final : public UiAttentionMarker {
public:
    static const RecordType& Table();

    void UpdateMarker() override;

private:
    BankItemMask itemMask_ = BankItemMask::ALL;
};

}  // namespace scorvex

#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "client/ui/framework/ui_canvas.h"
#include "client/ui/widgets/pool.h"
#include "engine/core/signal.h"
#include "engine/ui/controls.h"
#include "shared/data/strategy/strategy_enums.h"

namespace scorvex {

struct CommandExecutedEvent;
class ItemsWithQuantity;
class RewardItemElement;

/// The controls over every reward screen: skip the rest, go on, or tap the background to go on.
class UiSkipCanvas final : public UiCanvas {
public:
    static const RecordType& Table();

    void Initialize() override;
    /// The city's reward screens offer no skip; the battle's do.
    void EnterToState(UiState& state) override;
    void ChangeLockState(bool state) { locked_ = state; }
    void SkipPressed();
    void NextPressed();

    engine::Signal<> SkipCommand;
    engine::Signal<> NextCommand;

private:
    engine::Handle<engine::Button> skipButton_;
    engine::Handle<engine::Button> nextButton_;
    engine::Handle<engine::Button> backGroundClose_;
    bool locked_ = false;
};

/// The items received, a line each with its count, on the colour of its rarity.
class UiRewardReceivedCanvas final : public UiCanvas {
public:
    enum class Mode { City, AfterBattle };
    using Reward = std::pair<std::string, std::int32_t>;

    static const RecordType& Table();

    void Initialize() override;
    void EnterToState(UiState& state) override;
    /// After a battle, with its reward; `lockControls` locks and unlocks the skip canvas while a video plays.
    void EnterAfterBattle(const ItemsWithQuantity& reward, std::function<void(bool)> lockControls);
    void AddRewards(std::vector<Reward> rewardToShow);
    void AddReward(const Reward& reward);
    engine::Color GetBackGround(PlaycardEquipmentRarity rarity) const;
    /// The bonus for a video is offered only after a battle, past the tutorial, where the placement may show.
    void CheckIfAdAvailable();
    engine::Task<> AdPressed();
    /// Grants the battle's bonus for a watched video, if the player may still take it.
    void AddReward();
    void OnCommandExecutedEvent(const CommandExecutedEvent& executed);
    bool IsAdOffered() const { return adsContainer_->IsActiveSelf(); }

    const std::vector<Reward>& Rewards() const { return rewards_; }
    std::size_t ShownCount() const { return pool_ ? pool_->ActiveElementsCount() : 0; }

private:
    engine::Task<> WaitForReconnect();
    void ShowRewardPopUp();

    engine::OptionalHandle<engine::Button> adsButton_;
    engine::Handle<engine::Node> adsContainer_;
    engine::Handle<RewardItemElement> rewardItemElement_;
    std::optional<UiPool<RewardItemElement>> pool_;
    Mode currentMode_ = Mode::City;
    std::vector<Reward> rewards_;
    engine::Task<> waitForReconnect_;
    bool videoAdFinished_ = false;
    std::function<void(bool)> lockControls_;
};

}  // namespace scorvex

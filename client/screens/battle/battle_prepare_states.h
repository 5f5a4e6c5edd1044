#pragma once

#include <bitset>
#include <cstdint>
#include <string_view>

#include "client/ui/framework/ui_state.h"
#include "shared/server_api/matchmaker_messages.h"

namespace scorvex {

struct PlaycardAddedToSquadEvent;

namespace api {
struct BattleInitializationEvent;
}

/// The squad before a battle of two players: its fighters, their items and its car, and the battle button that starts
/// the search. While it is shown it keeps the `SquadData` parameter in step with the player's world.
class UiBattlePrepareState final : public UiState, public IPreloadedUiState {
public:
    explicit UiBattlePrepareState(UiStateMachine& machine);

    void OnBattleButtonClicked();
    /// Rebuilds the squad record from the player's world.
    void UpdateUi();

protected:
    void OnLoaded() override;
    void OnEnter() override;

private:
    void RenotifySquad();
    void OnPlaycardAddedToSquad(const PlaycardAddedToSquadEvent& event);
};

/// Looks for an opponent through the matchmaker, accepts the match that it finds with the squad, and hands over to the
/// battle's loading as soon as the battle room announces the battle. Once a match is being accepted, only that move
/// leaves it.
class UiBattleMatchmakingState final : public UiState,
                                       public IBattleUiState,
                                       public ISelfDrivenUiState,
                                       public IThroughUiState {
public:
    explicit UiBattleMatchmakingState(UiStateMachine& machine);

    /// The numbers of the battles that are shown without a search: at most 32 places, from 0.
    static std::bitset<32> ReadForcedBotBattles(std::string_view text, ILog& log);

    bool IsLocked() const override;
    /// Whether the player's coming battle is one of the forced-bot battles.
    bool IsForcedBot() const;
    api::MatchmakingStatus CurrentStatus() const { return currentStatus_; }

    void OnBattleButtonClicked();
    void OnStatus(const api::MatchmakerStatusEvent& event);
    void StartSearch();
    void CancelSearch();
    void MoveToUiBattlePrepareState();
    void MoveToUiBattleLoadingState(const api::BattleInitializationEvent& event);

protected:
    void Initialize() override;
    void OnEnter() override;
    void OnExit() override;

private:
    /// Retries after a second while the visit that started it lasts.
    engine::Task<> StartSearchAsync(std::int32_t visit);
    void UpdateSearchView();
    void AcceptMatch();

    api::MatchmakingStatus currentStatus_ = api::MatchmakingStatus::None;
    std::bitset<32> forcedBotBattles_;
    /// Counts the visits, so that a search of an earlier one stops retrying.
    std::int32_t visit_ = 0;
};

}  // namespace scorvex

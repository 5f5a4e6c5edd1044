#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/ui/framework/state_parameters.h"
#include "client/ui/framework/ui_state.h"

namespace scorvex {

/// The states that a machine is to have. They are created in the order of ui_states.def, and the first one is where
/// the machine starts.
class UiStateTable {
public:
    struct Entry {
        std::string Name;
        std::unique_ptr<UiState> (*Create)(UiStateMachine& machine);
    };

    template <std::derived_from<UiState> T>
    void Add() {
        Add({NameOfClass<T>(),
             [](UiStateMachine& machine) -> std::unique_ptr<UiState> { return std::make_unique<T>(machine); }});
    }
    /// Takes the place of an entry of the same name.
    void Add(Entry entry);

    const std::vector<Entry>& Entries() const { return entries_; }

private:
    std::vector<Entry> entries_;
};

/// Moves between the screens. A move is accepted or refused at once, and changes `CurrentState` at once; its
/// transition (loading, leaving, entering, animating) runs later, one at a time. A refused move is only logged.
class UiStateMachine final : public engine::Owner, public IEachSecondUpdateReceiver, public IServiceProvider {
public:
    UiStateMachine(scorvex::UiService& service, UiStateTable states);
    ~UiStateMachine() override;

    /// Creates the states, makes the first one current, and starts to preload canvases.
    void Init();
    /// Starts the next transition, if none is running.
    void Update();
    void EachSecondUpdate() override;

    // The states.

    /// Null before `Init`.
    UiState* CurrentState() const { return currentState_; }
    bool IsCurrentState(const UiState& state) const { return currentState_ == &state; }
    template <class T>
    bool IsCurrentState() const {
        return currentState_ && currentState_->IsExactly<T>();
    }
    bool IsCurrentStateContainsCanvas(const UiCanvas& canvas) const;
    bool IsStateProvidesParameterType(const std::type_info& type) const;
    bool IsBattleState() const { return currentState_ && currentState_->Is<IBattleUiState>(); }
    bool IsCityState() const { return !IsBattleState(); }
    int MaxSortingOrder() const;
    /// Whether the screen has yet to catch up with `CurrentState`.
    bool IsInTransition() const { return transitionTask_.IsPending() || !moveStatesQueue_.empty(); }

    /// Null for a state that is not registered.
    UiState* FindState(std::string_view className) const;
    /// Fails for one that is not.
    UiState& GetState(std::string_view className) const;
    template <class T>
    T& GetState() const {
        T* state = GetState(NameOfClass<T>()).template As<T>();
        if (!state) throw InvalidCastException();
        return *state;
    }
    /// Starts loading the canvases of a state that is coming soon, so that they are ready when it is entered.
    void LoadCanvasesAhead(std::string_view className);

    // Moves.

    void MoveTo(UiState& nextState);
    void MoveTo(UiState& fromState, UiState& nextState);
    /// Closes the popup if there is one, and otherwise returns to the previous state.
    void MoveBack();

    // Each of these writes its parameters silently, even if the move is then refused.
    void MoveToUiMainState();
    void MoveToUiDailyQuestState();
    void MoveToUiTournamentState();
    void MoveToUiRatingsState();
    void MoveToUiCasinoWheelState();
    void MoveToUiSettingsState();
    void MoveToUiWaitBattleState();
    void MoveToUiBattleMatchmakingState();
    void MoveToUiBattlePrepareState();
    void MoveToUiSquadCarSelectState();
    void MoveToUiTournamentAccountBuyState();
    void MoveToUiTournamentGuaranteedRewardState();
    void MoveToUiLeagueChangedState();
    void MoveToUiCheatsState();
    void MoveToUiAchievementsState();
    void MoveToUiTrainingState(GangScreenMode gangScreenMode, Shared<PlaycardData> playcardData);
    void MoveToUiGlobalMapState(const LocationMap* locationMap);
    void MoveToUiBankState(BankMode bankMode, const SpecialOffer* specialOffer = nullptr);
    void MoveToUiBankItemInfoState(const ShopLot* shopLot, const InAppPurchase* inAppPurchase,
                                   Shared<ItemData> itemData);
    void MoveToUiRewardState(Shared<ItemsWithQuantity> itemsWithQuantity);
    void MoveToUiPlaycardExpState(Shared<ItemsWithQuantity> itemsWithQuantity);
    void MoveToUiCarRewardState(const CarTemplate* carTemplate);
    void MoveToUiBattleLoadingState(Shared<api::BattleInitializationEvent> battleInitializationEvent);
    void MoveToUiSingleDialogueState(const CharacterDialogue* characterDialogue);
    void MoveToUiComicsState(std::string comicsName);
    void MoveToUiSquadPlaycardSelectState(WeaponType weaponType, Shared<PlaycardData> playcardData,
                                          GangScreenMode gangScreenMode);
    void MoveToUiUtilityItemSelectState(Shared<PlaycardData> playcardData, ItemType itemType);
    void MoveToUiItemEquipmentSelectState(Shared<PlaycardData> playcardData, ItemType itemType, std::int32_t slotId);
    void MoveToUiSingleSelectState(const CampaignMission* campaignMission);
    void MoveToUiSingleBattlePrepareState(const CampaignMission* campaignMission, Shared<SquadData> squadData);
    void MoveToUiSinglePlaycardSelectState(WeaponType weaponType, Shared<PlaycardData> playcardData,
                                           const CampaignMission* campaignMission, Shared<SquadData> squadData,
                                           GangScreenMode gangScreenMode);
    void MoveToUiSingleCarSelectState(const CampaignMission* campaignMission, Shared<SquadData> squadData);
    void MoveToUiGangState(WeaponType weaponType, GangScreenMode gangScreenMode, Shared<PlaycardData> playcardData);
    void MoveToUiPlaycardManagementState(Shared<PlaycardData> playcardData);
    void MoveToUiPlaycardUnlockedState(Shared<PlaycardData> playcardData);
    void MoveToUiPlaycardSrollState(Shared<PlaycardData> playcardData);
    void MoveToUiPlaycardLevelUpState(Shared<PlaycardData> playcardData);
    void MoveToUiPlaycardLevelUpListState(SharedList<const UpgradeTokenTemplate*> playcardUpgradeEvents);
    void MoveToUiPlaycardSkinSelectState(Shared<PlaycardData> playcardData);
    void MoveToUiPlaycardInfoState(Shared<PlaycardData> playcardData, bool isPremiumPayment);
    void MoveToUiWeaponInfoState(Shared<PlaycardData> playcardData, bool isPremiumPayment);
    void MoveToUiTournamentRewardState(Shared<api::PendingRewardInfo> pendingRewardInfo);
    void MoveToUiLeagueRewardState(Shared<UiSeasonFinishedEvent> uiSeasonFinishedEvent);
    void MoveToUiTutorialBattleState(const CampaignMission* campaignMission);

    scorvex::CoreService& CoreService() const { return UiService.CoreService; }
    bool GetService(ServiceRequest& request) const override { return UiService.GetService(request); }

    scorvex::UiService& UiService;
    StateParameters Parameters;

private:
    friend class UiState;

    void InitStates();
    engine::Task<> PreloadCanvases();
    engine::Task<> CreateCanvases(UiClasses canvasQueue);
    void TrySetLoadedCanvas(UiCanvas& uiCanvas);

    template <class T>
    void NamedMove() {
        NamedMove(NameOfClass<T>());
    }
    void NamedMove(const std::string& stateName);
    /// Null, with a warning, for a state that is not registered.
    UiState* FindTarget(std::string_view stateName) const;
    bool CanMoveBack() const;
    void Accept(const UiStateMoveTransition& transition);
    void SetCurrentState(UiState& newState);
    engine::Task<> StartTransition();

    GameLog& log_;
    UiStateTable table_;
    bool isInitialized_ = false;
    std::vector<std::unique_ptr<UiState>> states_;
    UiState* currentState_ = nullptr;
    std::vector<UiState*> statesHistory_;
    std::deque<UiStateMoveTransition> moveStatesQueue_;
    engine::Task<> transitionTask_;
};

}  // namespace scorvex

#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "client/ui/framework/ui_canvas.h"
#include "engine/ui/label.h"
#include "shared/server_api/battle_room_messages.h"

namespace scorvex {

class CarCardElement;
class Entity;
struct CarData;
class PlaycardCardElement;
class PlaycardData;
class UiTargetMoveByPathChanger;
class UiTargetScaleChanger;
struct CampaignMission;
struct Map;

/// The two sides of a coming battle face to face while it loads: the player's car and fighters above, the opponent's
/// below. A battle of two players takes both from the battle room; a campaign mission takes the player's side from
/// the squad being prepared and makes the opponent up from the mission. Its "Vs" animation covers the move into the
/// battle.
class UiBattlePrepareScreenCanvas final : public UiCanvas {
public:
    enum class BattleMode : std::int32_t { MultiPlayer, SinglePlayer };

    static const RecordType& Table();

    /// Fighters a side shows; the fifth place of a side is its car's.
    static constexpr std::size_t SideSize = 4;
    /// Added to every sorting order the canvas is given.
    static constexpr int SortingOffset = 9;
    /// Keeps it above the battle's screens while the "Vs" animation plays out.
    static constexpr int OrderWhileLeavingLoading = 250;

    void Initialize() override;
    void EnterToState(UiState& state) override;
    void ExitFromState(UiState& state) override;
    void Hide() override;
    /// Both sides again, in the new language.
    void UpdateLocalization() override;
    void OnTransitionEnded(const UiStateMoveTransition& transition, CanvasTransitionType type) override;
    engine::Task<> RunTransition(UiStateMoveTransition transition, CanvasTransitionType type,
                                 engine::CancellationToken token) override;

    // What the loading states call.

    void SetMission(const Map& map);
    void SetMultyPlayerMode();
    void SetSingleMode();
    /// The player's own side; an opponent of another account is ignored. Takes at most four fighters.
    void SetLeftOpponent(const api::OpponentInfo& opponent);
    /// Takes at most four fighters; places beyond them are emptied.
    void SetRightOpponent(const api::OpponentInfo& opponent);
    void SetOpponentCar(const std::string& carTemplateId);

    /// Refills the player's car and fighters.
    void UpdateUi();
    void ReInitByEvent() { UpdateUi(); }
    /// Refreshes only the skins of the player's cards.
    void CheckSkins();

    /// The animation that a move plays here: a name's hash, 0 for nothing at all, or -1 to hide at once.
    std::int32_t ChooseAnimation(const UiStateMoveTransition& transition);

    BattleMode CurrentBattleMode() const { return currentBattleMode_; }
    const std::vector<engine::Handle<PlaycardCardElement>>& PlayerCards() const { return playCardCardElements_; }
    const std::vector<engine::Handle<PlaycardCardElement>>& OpponentCards() const {
        return opponentPlayCardCardElements_;
    }
    /// Null until the side has one.
    CarCardElement* PlayerCar() const { return carCardElement_.Get(); }
    CarCardElement* OpponentCar() const { return opponentCarCardElement_.Get(); }
    /// Whether the card at that place of a side is shown.
    bool IsShown(bool mine, std::size_t place) const;
    const std::string& LeftName() const { return leftName_->Text; }
    const std::string& RightName() const { return rightName_->Text; }

private:
    PlaycardCardElement& CreatePlaycardCard(bool mine);
    CarCardElement& CreateCarCard(bool mine);
    PlaycardCardElement& CardAt(bool mine, std::size_t place);
    void ShowPlace(bool mine, std::size_t place, bool shown);
    void FillFromPlayerEntity(PlaycardCardElement& card, Entity& entity, bool skinsOnly);
    void FillFromTemplate(PlaycardCardElement& card, const std::string& templateId);
    void FillEmpty(PlaycardCardElement& card);
    void Connect(PlaycardCardElement& card);
    void ShowCar(CarCardElement& card, const Shared<CarData>& car);
    /// A side's fighters from the battle room's list: at most four, each known to the game. Places beyond them
    /// show nobody.
    std::vector<Shared<PlaycardData>> ShowFighters(bool mine, const api::OpponentInfo& opponent);
    void FillCar();
    void FillSquad(bool skinsOnly = false);

    bool IsTapIgnored() const;
    void OnSelected(PlaycardCardElement& card);
    void OnChange(PlaycardCardElement& card);
    void OpenCarSelect(CarCardElement& card);

    std::vector<engine::Handle<engine::Node>> cardsContainers_;
    std::vector<engine::Handle<engine::Node>> opponentCardsContainers_;
    engine::OptionalHandle<UiTargetMoveByPathChanger> transformByPathMover_;
    engine::OptionalHandle<UiTargetScaleChanger> scaleChanger1_;
    engine::OptionalHandle<UiTargetScaleChanger> scaleChanger2_;
    /// What only the "Vs" animation shows.
    engine::Handle<engine::Node> vsCamera_;
    engine::Handle<engine::Label> leftName_;
    engine::Handle<engine::Label> rightName_;

    bool cardsCreated_ = false;
    engine::Handle<CarCardElement> carCardElement_;
    engine::Handle<CarCardElement> opponentCarCardElement_;
    std::vector<engine::Handle<PlaycardCardElement>> playCardCardElements_;
    std::vector<engine::Handle<PlaycardCardElement>> opponentPlayCardCardElements_;
    const CampaignMission* singleMissionTemplate_ = nullptr;
    /// The right side as it was last given, to be shown again.
    std::optional<api::OpponentInfo> rightOpponent_;
    BattleMode currentBattleMode_ = BattleMode::MultiPlayer;
};

}  // namespace scorvex

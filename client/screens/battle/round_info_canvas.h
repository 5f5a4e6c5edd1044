#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/subscription.h"
#include "client/screens/battle/battle_view_subscriptions.h"
#include "client/ui/framework/ui_canvas.h"
#include "client/ui/resources/resources.h"
#include "client/ui/widgets/pool.h"
#include "engine/core/handle.h"
#include "engine/tasks/task.h"
#include "engine/ui/graphic.h"
#include "engine/ui/label.h"
#include "shared/server_api/battle_room_messages.h"

namespace scorvex {

struct AbilityTemplate;
struct UiBattleCompleteEvent;
struct UiBattleNewRoundEvent;

namespace engine {
class Animator;
}

/// One line of the round banner: a map ability that comes into play this round.
class UIBattleRoundAbilityInfoElement final : public engine::Component {
public:
    static const RecordType& Table();

    /// The picture is loaded so that the lines appear in order; the line shows the name.
    void SetAbility(const AbilityTemplate& ability, const PictureRef& sprite);
    const std::string& AbilityName() const { return abilityName_->Text; }
    /// Writes the name again, in the language of the game data now.
    void UpdateLocalization();

private:
    engine::Handle<engine::Label> abilityName_;
    const AbilityTemplate* ability_ = nullptr;
};

/// Above the battle screen: the round number, a banner at the start of each round with the map abilities that come
/// into play, the red alert at the edge of the battle's view while they arrive, and the word that the enemy has
/// surrendered.
class UiBattleAdditionalInfoCanvas final : public UiCanvas {
public:
    enum class AnimationType : std::int32_t { Default, First, Second };

    /// How long the first alert stage lasts.
    static constexpr int FirstStageWaitTime = 20000;

    static const RecordType& Table();

    void EnterToState(UiState& uiState) override;
    void ExitFromState(UiState& state) override;
    void UpdateLocalization() override;
    void OnLateUpdate() override;

    void RoundEvent(const UiBattleNewRoundEvent& roundEvent);
    void UpdateCurrentRound(std::int32_t round);
    engine::Task<> ShowRoundInfo(std::int32_t round);
    void TryToGetRedAlertAnimator();
    void PlayAnimation(AnimationType type);
    engine::Task<> WaitAndHideRedPostEffect();
    void OnBattleCompleteEvent(const UiBattleCompleteEvent& event);
    void OnBattleResolutionEvent(const api::BattleResolutionEvent& event);
    void BattleCompleted(const api::BattleResolutionEvent* resolution);
    void ShowBattleCompletedPopUp(const std::string& title, engine::Color backGroundColor);
    /// Tells the player for a few seconds that the turns are cut to that many seconds, because turns were missed.
    void AnnounceAShortTurn(std::int32_t seconds);
    static constexpr float ShortTurnNoticeSeconds = 4;

    // What it shows, for tests.
    bool IsBannerShown() const { return roundInfoContainer_->IsActiveSelf(); }
    bool IsMessageShown() const { return battleMessageContainer_->IsActiveSelf(); }
    const std::string& Message() const { return batteleMessageLabel_->Text; }
    std::vector<std::string> BannerLines() const;
    const std::string& RoundText() const { return roundLabels_.front()->Text; }
    /// The stages played, in order.
    const std::vector<AnimationType>& Played() const { return played_; }

private:
    void OnCreated() override;
    engine::Task<> HideShortTurnNotice(std::string shown);

    std::vector<engine::Handle<engine::Label>> roundLabels_;
    engine::Handle<engine::Node> roundInfoContainer_;
    engine::Handle<UIBattleRoundAbilityInfoElement> uiBattleRoundAbilityInfo_;
    engine::Color opponentSurrenderBackGroundColor_ = engine::Color::White();
    /// Behind the notices that the turn's time has run out.
    engine::Color timeRanOutBackGroundColor_ = engine::Color::White();
    engine::Handle<engine::Graphic> batteleMessageBackGround_;
    engine::Handle<engine::Label> batteleMessageLabel_;
    engine::Handle<engine::Node> battleMessageContainer_;

    std::vector<const AbilityTemplate*> mapAbilities_;
    std::optional<UiPool<UIBattleRoundAbilityInfoElement>> battleRoundAbilityInfos_;
    /// The edge shading's controller, found in the battle's scene by its states.
    /// The battle scene's, which goes with the battle while this canvas stays.
    engine::Handle<engine::Animator> animator_;
    std::optional<api::BattleResolutionEvent> battleResolutionEvent_;
    bool battleCompleteEvent_ = false;
    std::int32_t round_ = 0;
    BattleViewSubscriptions subscriptions_;
    std::vector<AnimationType> played_;
    std::optional<engine::Task<>> shortTurnNotice_;
};

}  // namespace scorvex

/*
 * Runs the overlay of a battle: round number, ability banner, red alert and end message.
 * EnterToState reads the mission, gathers the map's abilities, subscribes to the battle's events
 * and shows the round already running; later rounds come through RoundEvent. The banner and the
 * alert run as tasks with their own waits, so they outlast the call that starts them. The end
 * message needs two events, which may come in either order, so each handler stores its part and
 * the later one shows the result.
 */
#include "client/screens/battle/round_info_canvas.h"

#include <algorithm>

#include "base/failures.h"
#include "client/battle/scene/battle_hud.h"
#include "client/battle/view/tactical_view.h"
#include "client/core/core_service.h"
#include "client/net/bus/battle_view_events.h"
#include "client/net/bus/message_broker.h"
#include "client/screens/battle/battle_cards.h"
#include "client/ui/resources/resources.h"
#include "engine/animation/animator.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene.h"
#include "engine/tasks/waits.h"
#include "engine/ui/box.h"
#include "shared/data/accessors/localization_strings_getter.h"
#include "shared/data/battle/abilities.h"
#include "shared/data/game_data.h"
#include "shared/data/strategy/strategy_enums.h"
#include "shared/world/game_world.h"
#include "shared/world/tactical/tactical_components.h"
#include "shared/world/tactical/tactical_helpers.h"

namespace scorvex {

SCORVEX_COMPONENT(UIBattleRoundAbilityInfoElement, engine::Component, abilityName_)
SCORVEX_COMPONENT(UiBattleAdditionalInfoCanvas, UiCanvas, roundLabels_, roundInfoContainer_, uiBattleRoundAbilityInfo_,
                  opponentSurrenderBackGroundColor_, timeRanOutBackGroundColor_, batteleMessageBackGround_,
                  batteleMessageLabel_, battleMessageContainer_)

namespace {

// Both lists are indexed by the value of AnimationType, so their order must follow the enum:
// Default is 0, First is 1, Second is 2.
constexpr const char* StateNames[] = {"RedAllert_PostStandart", "RedAllert_PostLow", "RedAllert_PostHigh"};
constexpr const char* TypeNames[] = {"Default", "First", "Second"};

}  // namespace

// Keeps a pointer to the ability, not a copy, so that a later language change can read its name
// again. The ability must outlive its use here.
void UIBattleRoundAbilityInfoElement::SetAbility(const AbilityTemplate& ability, const PictureRef& /*sprite*/) {
    ability_ = &ability;
    UpdateLocalization();
}

void UIBattleRoundAbilityInfoElement::UpdateLocalization() {
    if (ability_) abilityName_->Text = ability_->AbilityName.Value();
}

void UiBattleAdditionalInfoCanvas::OnCreated() {
    UiCanvas::OnCreated();
    // The pool is made here because the banner and UpdateLocalization use it without checking that
    // it exists.
    battleRoundAbilityInfos_.emplace(*uiBattleRoundAbilityInfo_, false);
    battleMessageContainer_->SetActive(false);
    roundInfoContainer_->SetActive(false);
}

void UiBattleAdditionalInfoCanvas::EnterToState(UiState& uiState) {
    UiCanvas::EnterToState(uiState);
    roundInfoContainer_->SetActive(false);
    // Both halves of the previous battle's end are forgotten. A half left over would pair with the
    // first end event of this battle and show a message too early.
    battleResolutionEvent_.reset();
    battleCompleteEvent_ = false;

    const tactical::MissionComponent* mission = nullptr;
    // A missing world and a grid that throws on the request for its mission are treated alike:
    // both leave the pointer null and end in the one exception below, before anything is
    // subscribed.
    if (const auto& world = CoreService().TacticalGameService.GameWorld) {
        try {
            mission = &world->Tactical().Grid.GetMission();
        } catch (const Exception&) {
            mission = nullptr;
        }
    }
    if (!mission) throw NullReferenceException("UiBattleAdditionalInfoCanvas missionComponent is null");
    // Filled before ShowRoundInfo is started below, which picks the round's abilities from this
    // list.
    mapAbilities_.clear();
    for (const AbilityTemplate& ability : GameData().GetMultiplayerMapAbilities(mission->MapId)) {
        mapAbilities_.push_back(&ability);
    }

    // They end with the battle view; an earlier entry's end here too, so that no notice is handled twice.
    subscriptions_.StartOver(CoreService().TacticalGameService.TacticalViewInstance.Get());
    subscriptions_ += MessageBroker::Ui.Receive<UiBattleNewRoundEvent>().Subscribe(
        [this](const UiBattleNewRoundEvent& event) { RoundEvent(event); });
    subscriptions_ += MessageBroker::Ui.Receive<UiBattleCompleteEvent>().Subscribe(
        [this](const UiBattleCompleteEvent& event) { OnBattleCompleteEvent(event); });
    subscriptions_ += MessageBroker::Tactical.Receive<api::BattleResolutionEvent>().Subscribe(
        [this](const api::BattleResolutionEvent& event) { OnBattleResolutionEvent(event); });

    // The running round is taken from the mission, so the canvas does not have to wait for the
    // next round event to have something to show.
    UpdateCurrentRound(mission->Round);
    ShowRoundInfo(mission->Round).Forget();

    TryToGetRedAlertAnimator();
    if (animator_) {
        PlayAnimation(AnimationType::Default);
        animator_->SetEnabled(false);
    }
}

void UiBattleAdditionalInfoCanvas::ExitFromState(UiState& state) {
    UiCanvas::ExitFromState(state);
    battleMessageContainer_->SetActive(false);
    roundInfoContainer_->SetActive(false);
    // Withdraws the plate that OnLateUpdate reported, which would otherwise go on holding names
    // down after this canvas has left.
    if (auto* panels = HUDManager::Instance()) panels->SetCeilings({});
}

/// The round's plate hangs at the top of the battle: a name rising over a head beneath it comes down under it.
void UiBattleAdditionalInfoCanvas::OnLateUpdate() {
    UiCanvas::OnLateUpdate();
    auto* panels = HUDManager::Instance();
    if (!panels) return;
    std::vector<engine::Rect> plates;
    // The plate is the parent node of the first round label, so there must be at least one label.
    // It counts only while it is active and has a box to measure.
    if (engine::Node* plate = roundLabels_.front()->GetNode().Parent();
        plate && plate->IsActive() && plate->GetComponent<engine::Box>()) {
        plates.push_back(engine::Box::Of(*plate).ScreenArea());
    }
    // Sent on each late update even when the list is empty, so a plate that has been hidden stops
    // counting.
    panels->SetCeilings(std::move(plates));
}

void UiBattleAdditionalInfoCanvas::RoundEvent(const UiBattleNewRoundEvent& roundEvent) {
    UpdateCurrentRound(roundEvent.round);
    ShowRoundInfo(roundEvent.round).Forget();
}

void UiBattleAdditionalInfoCanvas::UpdateLocalization() {
    UpdateCurrentRound(round_);
    for (auto* element : battleRoundAbilityInfos_->Elements()) element->UpdateLocalization();
}

// The number is remembered so that UpdateLocalization can write the same round in another
// language.
void UiBattleAdditionalInfoCanvas::UpdateCurrentRound(std::int32_t round) {
    round_ = round;
    const std::string text = Localization().RoundLabel() + " : " + std::to_string(round);
    for (const auto& label : roundLabels_) label->Text = text;
}

// Shows the banner for one round and starts the matching alert stage. A round without new
// abilities gets an empty banner for two seconds and the Default stage; otherwise the banner stays
// for five seconds after its lines are filled.
engine::Task<> UiBattleAdditionalInfoCanvas::ShowRoundInfo(std::int32_t round) {
    roundInfoContainer_->SetActive(true);
    std::vector<const AbilityTemplate*> abilitiesForRound;
    std::optional<std::int32_t> maxAbilityRound;
    for (const AbilityTemplate* ability : mapAbilities_) {
        // Warmup counts the rounds that pass first, so an ability with a Warmup of 2 belongs to
        // round 3. One without a Warmup is never announced.
        if (ability->Warmup && *ability->Warmup == round - 1) abilitiesForRound.push_back(ability);
        if (ability->Warmup) maxAbilityRound = std::max(maxAbilityRound.value_or(*ability->Warmup), *ability->Warmup);
    }
    battleRoundAbilityInfos_->Reset();
    if (abilitiesForRound.empty()) {
        PlayAnimation(AnimationType::Default);
        co_await engine::WaitSeconds(2.0f);
        roundInfoContainer_->SetActive(false);
        co_return;
    }
    for (const AbilityTemplate* ability : abilitiesForRound) {
        // A hidden ability gets no line, but it is still in the list for this round, so the alert
        // plays for it all the same.
        if (ability->DescriptionVisibility != AbilityTemplateDescriptionVisibility::Show) continue;
        std::string path = ability->Icon ? AssetPathOf("Icons/Abilities/", ability->Icon->Id) : std::string();
        // Covers both an ability without an icon and an icon for which no path was found.
        if (path.empty()) path = "Icons/Items/NonIcon_big";
        const PictureRef sprite = co_await UiResourcesHelper::LoadAsync(path, CacheType::None);
        battleRoundAbilityInfos_->GetNextElement().SetAbility(*ability, sprite);
    }
    battleRoundAbilityInfos_->DisableAllNext();
    // Tells whether more abilities are still to come. With Warmups of 2 and 5, round 3 is below 5
    // + 1 and plays First, while round 6 is not and plays Second.
    if (round < maxAbilityRound.value_or(0) + 1) {
        PlayAnimation(AnimationType::First);
        // Not awaited, because the alert lasts longer than the banner, which has to close after
        // its own five seconds. Second has no such timer and stays until another stage is played.
        WaitAndHideRedPostEffect().Forget();
    } else {
        PlayAnimation(AnimationType::Second);
    }
    co_await engine::WaitSeconds(5.0f);
    roundInfoContainer_->SetActive(false);
}

void UiBattleAdditionalInfoCanvas::TryToGetRedAlertAnimator() {
    animator_ = nullptr;
    // The animator is recognised by having the first alert state, and the first match is taken.
    // With no match the handle stays null, and PlayAnimation searches again when it is next
    // called.
    for (engine::Animator* animator : engine::Scene::Current().FindComponents<engine::Animator>()) {
        if (animator->HasState(StateNames[0])) {
            animator_ = animator;
            return;
        }
    }
}

void UiBattleAdditionalInfoCanvas::PlayAnimation(AnimationType type) {
    const auto index = static_cast<std::size_t>(type);
    // Recorded before the animator is looked for, so the list holds the stages asked for, even
    // those that could not be played.
    played_.push_back(type);
    Log().Debug(std::string("PlayAnimation ") + TypeNames[index]);
    if (!animator_) TryToGetRedAlertAnimator();
    Log().Debug(std::string("PlayAnimation animationName ") + StateNames[index]);
    if (!animator_) {
        Log().Error(std::string("PlayAnimation cant play animation, animator is null ") + TypeNames[index]);
        return;
    }
    animator_->Play(StateNames[index]);
    // Default is the resting stage, so the animator is switched off for it and on for the other
    // two.
    animator_->SetEnabled(type != AnimationType::Default);
}

engine::Task<> UiBattleAdditionalInfoCanvas::WaitAndHideRedPostEffect() {
    // The constant is in milliseconds and the wait in seconds: 20000 becomes 20.
    co_await engine::WaitSeconds(FirstStageWaitTime / 1000.0f);
    PlayAnimation(AnimationType::Default);
}

void UiBattleAdditionalInfoCanvas::OnBattleCompleteEvent(const UiBattleCompleteEvent& /*event*/) {
    battleCompleteEvent_ = true;
    if (battleResolutionEvent_) BattleCompleted(&*battleResolutionEvent_);
}

void UiBattleAdditionalInfoCanvas::OnBattleResolutionEvent(const api::BattleResolutionEvent& event) {
    // The event is copied, since it may have to wait here until the completion event arrives.
    battleResolutionEvent_ = event;
    if (battleCompleteEvent_) BattleCompleted(&*battleResolutionEvent_);
}

void UiBattleAdditionalInfoCanvas::BattleCompleted(const api::BattleResolutionEvent* resolution) {
    if (!resolution) return;
    const auto& tactical = CoreService().TacticalGameService;
    // A battle that the server took from a player whose turns ran out is lost by a technical result: the player is
    // told so, as the winner is told of a surrender.
    const bool isLostByTheTimer = resolution->VictoryType == MissionVictoryType::TechnicalVictory &&
                                  tactical.PlayerTeam != TeamId::Neutral &&
                                  resolution->WinningTeam != tactical.PlayerTeam;
    if (isLostByTheTimer)
        return ShowBattleCompletedPopUp(Localization().BattleLostByTimer(), timeRanOutBackGroundColor_);
    // What remains is a win by surrender. A loss for another reason, or a win of another type,
    // shows no message here.
    if (resolution->WinningTeam != tactical.PlayerTeam) return;
    if (resolution->VictoryType != MissionVictoryType::Surrender) return;
    ShowBattleCompletedPopUp(Localization().BattleEnemySurrended(), opponentSurrenderBackGroundColor_);
}

void UiBattleAdditionalInfoCanvas::AnnounceAShortTurn(std::int32_t seconds) {
    ShowBattleCompletedPopUp(Localization().BattleTurnShortened(std::to_string(seconds)), timeRanOutBackGroundColor_);
    const std::string& shown = batteleMessageLabel_->Text;
    // The earlier notice's timer must end first. Two notices with the same seconds have the same
    // text, so the comparison in HideShortTurnNotice could not tell them apart: with the second
    // one 3 seconds after the first, the old timer would hide it after 1 second.
    if (shortTurnNotice_) shortTurnNotice_->Stop();
    shortTurnNotice_ = HideShortTurnNotice(shown);
}

// Takes the text by value. A reference to the label's text would change along with the label, and
// the comparison after the wait would always find them equal.
engine::Task<> UiBattleAdditionalInfoCanvas::HideShortTurnNotice(std::string shown) {
    co_await engine::WaitSeconds(ShortTurnNoticeSeconds);
    // The battle's end may have taken the place over meanwhile.
    if (batteleMessageLabel_->Text == shown) battleMessageContainer_->SetActive(false);
}

void UiBattleAdditionalInfoCanvas::ShowBattleCompletedPopUp(const std::string& title, engine::Color backGroundColor) {
    battleMessageContainer_->SetActive(true);
    batteleMessageLabel_->Text = title;
    batteleMessageBackGround_->Color = backGroundColor;
}

std::vector<std::string> UiBattleAdditionalInfoCanvas::BannerLines() const {
    std::vector<std::string> lines;
    for (const auto* element : battleRoundAbilityInfos_->Elements()) lines.push_back(element->AbilityName());
    return lines;
}

}  // namespace scorvex

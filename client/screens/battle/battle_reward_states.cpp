/*
 * Leads the player from a finished battle back to the main loading as a chain of states that share
 * one BattleCompletedEvent parameter. The result state plays the win or lose animation, and its
 * end or a press of Next calls Decide. Decide picks the first screen that still applies: score,
 * playcard experience, other rewards, then a won mission's story or a changed tournament rating,
 * then the advice after a defeat, and otherwise the loading. Each state starts these tests after
 * its own screen, so the chain only moves forward. Skip leaves it at once.
 */
#include "client/screens/battle/battle_reward_states.h"

#include "base/failures.h"
#include "base/text.h"
#include "client/core/services/analytics/analytics_helper.h"
#include "client/core/services/sound/sound_manager.h"
#include "client/core/ui_layer.h"
#include "client/screens/background/background_canvas.h"
#include "client/screens/battle/battle_end_animations.h"
#include "client/screens/battle/reward_receipts.h"
#include "client/screens/playcard/experience_canvas.h"
#include "client/screens/rewards/reward_canvases.h"
#include "client/ui/framework/state_machine.h"
#include "client/ui/helpers/reward_helper.h"
#include "client/ui/helpers/tournament_helper.h"
#include "client/ui/popups/popup_helper.h"
#include "client/ui/resources/language_helper.h"
#include "client/ui/resources/resources.h"
#include "client/ui/widgets/localization_setter.h"
#include "engine/scene/fields.h"
#include "engine/tasks/waits.h"
#include "engine/ui/canvas.h"
#include "shared/data/game_data.h"
#include "shared/data/strategy/campaign.h"
#include "shared/data/strategy/dialogues.h"
#include "shared/data/strategy/items.h"
#include "shared/data/values/items_with_quantity.h"
#include "shared/events/mission_events.h"
#include "shared/world/strategy/items_helper.h"

namespace scorvex {
namespace {

constexpr std::string_view RussianLanguage = "ru-RU";
/// Beside the battle's scene, where nothing of the battle stands.
constexpr engine::Vec3 AnimationPosition{371, 0, 0};

/// Whether some entry other than the score is, or is not, a playcard's experience.
bool HasEntry(const BattleCompletedEvent& event, const GameData& gameData, bool playcard) {
    // A single matching entry is enough and its count is not looked at. With a score and one
    // playcard in the reward, the playcard test is true and the test for other items false, as the
    // score is left out of both.
    if (!event.Reward) return false;
    for (const auto& [id, count] : *event.Reward) {
        if (id != ItemIds::Score && gameData.HasPlaycardTemplate(id) == playcard) return true;
    }
    return false;
}

const ItemsWithQuantity& RewardOf(const Shared<BattleCompletedEvent>& event) {
    // Gives the callers something to refer to when there is no event or no reward. Otherwise the
    // reference points into the event and lasts only as long as that does.
    static const ItemsWithQuantity nothing;
    return event && event->Reward ? *event->Reward : nothing;
}

}  // namespace

// Which screens

bool UiBattleRewardStateHelper::TryStateScore(const BattleCompletedEvent& event) {
    const std::int32_t* score = event.Reward ? event.Reward->Find(ItemIds::Score) : nullptr;
    // A score of 0 gets no screen, just like a missing one; a negative score does get one.
    return score && *score != 0;
}

bool UiBattleRewardStateHelper::TryStatePlaycardExperience(const BattleCompletedEvent& event,
                                                           const GameData& gameData) {
    return HasEntry(event, gameData, true);
}

bool UiBattleRewardStateHelper::TryStateRewards(const BattleCompletedEvent& event, const GameData& gameData) {
    return HasEntry(event, gameData, false);
}

// The language of the title

SCORVEX_COMPONENT(UiBattleResultsLanguageSetterController, engine::Component, rusGraphics_, enGraphics_)

void UiBattleResultsLanguageSetterController::SetLanguage(const std::string& language) {
    // The whole code has to match. Every other language, including a plain "ru", gets the English
    // graphics, and exactly one of the two is active afterwards.
    const bool russian = language == RussianLanguage;
    rusGraphics_->SetActive(russian);
    enGraphics_->SetActive(!russian);
}

// The chain

UiBattleRewardChainState::UiBattleRewardChainState(UiStateMachine& machine, UiClasses canvases, UiClasses routes,
                                                   Step firstCheck)
    : UiState(machine, std::move(canvases), std::move(routes)), firstCheck_(firstCheck) {
    Provide(StateParameters().BattleCompletedEvent);
}

const Shared<BattleCompletedEvent>& UiBattleRewardChainState::BattleCompletedEvent() const {
    return StateParameters().BattleCompletedEvent.Value();
}

void UiBattleRewardChainState::SetBattleCompletedEvent(Shared<scorvex::BattleCompletedEvent> event) {
    StateParameters().BattleCompletedEvent.SetSilently(std::move(event));
}

void UiBattleRewardChainState::OnLoaded() {
    UiState::OnLoaded();
    auto& skip = Canvas<UiSkipCanvas>();
    // The chain's states use the same skip canvas and stay connected once loaded, so a press
    // reaches each of them. The check lets only the state on screen act.
    skip.NextCommand.Connect(*this, [this] {
        if (IsCurrentState()) NextPressed();
    });
    skip.SkipCommand.Connect(*this, [this] {
        if (IsCurrentState()) SkipPressed();
    });
}

void UiBattleRewardChainState::OnEnter() {
    UiState::OnEnter();
    // The marks last for one visit. Within it they let a further Decide pass over a video or
    // dialogue that was already started.
    dialogWatched_ = false;
    videoWatched_ = false;
}

void UiBattleRewardChainState::NextPressed() { ExitOrNextState().Forget(); }
// Goes straight to the loading, past any remaining rewards, story, rating and advice.
void UiBattleRewardChainState::SkipPressed() { MoveToUiMainLoadingState(); }

engine::Task<> UiBattleRewardChainState::ExitOrNextState() { return Decide(); }

engine::Task<> UiBattleRewardChainState::Decide() {
    co_await engine::NextFrame();
    // Holds its own share of the event, so the event survives the waits below even if the
    // parameter is given another one meanwhile.
    const Shared<scorvex::BattleCompletedEvent> event = BattleCompletedEvent();
    if (!event) throw InvalidOperationException(Name() + " has no battle to show.");
    const scorvex::GameData& gameData = GameData();
    using namespace UiBattleRewardStateHelper;

    // The reward screens that follow this one, in their order.
    if (firstCheck_ <= Step::Score && TryStateScore(*event)) co_return MoveToUiBattleRewardStateScore(event);
    // The comparisons rely on the Step values rising in the order of the screens. The experience
    // screen is built with Step::Rewards, so it fails the tests for score and experience and can
    // only go on to the rewards; Step::None fails all three.
    if (firstCheck_ <= Step::PlaycardExperience && TryStatePlaycardExperience(*event, gameData)) {
        co_return MoveToUiBattleRewardStatePlaycardExperience(event);
    }
    if (firstCheck_ <= Step::Rewards && TryStateRewards(*event, gameData)) {
        co_return MoveToUiBattleRewardStateRewards(event);
    }

    const std::string mapId = OrEmpty(event->MapId);
    // The mission is fetched only if the map id is known as one. For other battles it stays null,
    // and they take the tournament branch below.
    const CampaignMission* mission = gameData.HasCampaignMission(mapId) ? gameData.FindCampaignMission(mapId) : nullptr;
    if (mission && event->IsVictory()) {
        // A won mission's story comes next, and no tournament counts it.
        if (!IsNullOrEmpty(mission->FinishVideoComicsName) && !videoWatched_) {
            // Marked before the move, as nothing after co_return runs.
            videoWatched_ = true;
            co_return MoveToUiComicsState(*mission->FinishVideoComicsName);
        }
        if (mission->FinishDialogue && !dialogWatched_) {
            dialogWatched_ = true;
            // Takes the Next and Skip buttons off the screen while the dialogue is up.
            Canvas<UiSkipCanvas>().Hide();
            UiHelper<UiPopUpHelper>().ShowCharacterDialogueAfterBattle(
                mission->FinishDialogue->Id, false,
                engine::WhileAlive(*this, [this](bool) { OnFinishDialogueEnded(); }));
            // The state is not left here. The chain goes on from the dialogue's callback, which is
            // bound to this state's lifetime.
            co_return;
        }
    } else {
        // Lost missions come here too, not just battles without a mission. The rating is polled
        // once a frame until it is up to date, since only then can a change be told, and an
        // unchanged rating gets no screen.
        auto& tournaments = UiHelper<TournamentHelper>();
        while (!tournaments.RatingIsActual()) co_await engine::NextFrame();
        if (tournaments.IsTournamentRatingChanged()) co_return MoveToUiTournamentRatingState();
    }

    // A draw is no defeat here: it goes directly to the loading, although it was shown with the
    // lose animation.
    if (event->CompletionStatus == MissionCompletionStatus::Defeat) co_return MoveToUiBattleLoseAdviceState();
    MoveToUiMainLoadingState();
}

void UiBattleRewardChainState::MoveToUiComicsState(std::string comicsName) {
    // The name has to be in the parameters before the move, because the move itself carries no
    // data.
    StateParameters().ComicsName.SetSilently(std::move(comicsName));
    DriveTo<UiComicsState>();
}

void UiBattleRewardChainState::MoveToUiBattleRewardStateScore(Shared<scorvex::BattleCompletedEvent> event) {
    SetBattleCompletedEvent(std::move(event));
    DriveTo<UiBattleRewardStateScore>();
}

void UiBattleRewardChainState::MoveToUiBattleRewardStatePlaycardExperience(
    Shared<scorvex::BattleCompletedEvent> event) {
    SetBattleCompletedEvent(std::move(event));
    DriveTo<UiBattleRewardStatePlaycardExperience>();
}

void UiBattleRewardChainState::MoveToUiBattleRewardStateRewards(Shared<scorvex::BattleCompletedEvent> event) {
    SetBattleCompletedEvent(std::move(event));
    DriveTo<UiBattleRewardStateRewards>();
}

// The end animation

void BattleEndAnimationHelper::SetData(const scorvex::BattleCompletedEvent& event) {
    starsCollected_ = std::min(starsCollected_, event.Stars);
    const MissionCompletionStatus status = event.CompletionStatus;
    // Must come first: it creates the object that the components below are looked up on.
    ActivateAnimation(status);
    if (status == MissionCompletionStatus::Victory) {
        winAnimation_ = AnimationObject ? AnimationObject->GetComponent<UiWinAnimation>() : nullptr;
        // Without the component nothing will report an end, so the chain then waits for Next or
        // Skip.
        if (!winAnimation_) return;
        winAnimation_->SetSkullCount(starsCollected_, std::max(starsCollected_, 0));
        // Connected before Play, so that not even an end or a skull reported at once is missed.
        winAnimation_->OnEnded().Connect(*winAnimation_, [this] { OnAnimationEnded(); });
        winAnimation_->OnSkullEarned.Connect(*winAnimation_, [this] { OnSkullEarned(); });
        winAnimation_->Play();
    } else {
        // Reached for a draw as well as for a defeat.
        loseAnimation_ = AnimationObject ? AnimationObject->GetComponent<UiLoseAnimation>() : nullptr;
        if (!loseAnimation_) return;
        loseAnimation_->Play();
        loseAnimation_->OnEnded().Connect(*loseAnimation_, [this] { OnAnimationEnded(); });
    }
}

void BattleEndAnimationHelper::ActivateAnimation(MissionCompletionStatus completionStatus) {
    sound::SoundEventMusic music{};
    const char* path = nullptr;
    switch (completionStatus) {
        case MissionCompletionStatus::Victory:
            music = sound::SoundEventMusic::WinMusic;
            path = "3DObjects/UiAnimations/Win";
            break;
        case MissionCompletionStatus::Defeat:
        case MissionCompletionStatus::Draw:
            music = sound::SoundEventMusic::LossMusic;
            path = "3DObjects/UiAnimations/Lose";
            break;
        // Any other status throws before music or scene has been touched.
        default: throw ArgumentOutOfRangeException("completionStatus");
    }
    // The music plays even if no prefab is found; only the object, its texts and its animation are
    // then missing.
    const engine::Handle<engine::Node> prefab = UiResourcesHelper::LoadTemplate(path);

    auto& sounds = NewSoundManager::Instance();
    sounds.PlaySound(music);
    sounds.StopAndRemoveAudioClipsByType(SoundsSection::Ambient);

    // In the battle's scene, which takes it along when the city replaces it.
    if (prefab) {
        engine::Node& copy = engine::Instantiate(*prefab);
        copy.SetPosition(AnimationPosition);
        AnimationObject = copy;
        // Over the battle, and under the buttons that go on.
        auto* canvas = copy.GetComponent<engine::Canvas>();
        // The canvases may not be loaded yet on entry, and the copy then keeps the prefab's own
        // order. Otherwise it goes one below the skip canvas: with that at 30, the animation gets
        // 29.
        auto* skip = battleRewardState_.IsCanvasesLoaded() ? &battleRewardState_.Canvas<UiSkipCanvas>() : nullptr;
        if (canvas && skip) canvas->SortingOrder = skip->EngineCanvas().SortingOrder - 1;
    }
    if (!AnimationObject) return;
    WriteTexts();
    // No screen holds the object, so its texts follow the language of the screen over it, the skip canvas.
    if (battleRewardState_.IsCanvasesLoaded()) {
        // A later language change writes the texts again. The connection is made on the object
        // whose texts they are, not on the helper.
        battleRewardState_.Canvas<UiSkipCanvas>().LanguageChanged.Connect(*AnimationObject, [this] { WriteTexts(); });
    }
}

void BattleEndAnimationHelper::WriteTexts() {
    if (!AnimationObject) return;
    // Inactive children are included, so texts that the animation shows only later are already in
    // the right language.
    for (auto* text : AnimationObject->GetComponentsInChildren<UiLocalizationSetter>(engine::Search::IncludeInactive)) {
        text->UpdateText(&battleRewardState_.GameData());
    }
    if (auto* language = AnimationObject->GetComponent<UiBattleResultsLanguageSetterController>()) {
        language->SetLanguage(battleRewardState_.GetCurrentLanguage());
    }
}

void BattleEndAnimationHelper::Stop() {
    // At most one of the two belongs to the current result, and either may be null, so both are
    // checked.
    if (loseAnimation_) loseAnimation_->Stop();
    if (winAnimation_) winAnimation_->Stop();
}

void BattleEndAnimationHelper::Hide() {
    if (AnimationObject) AnimationObject->SetActive(false);
}

// Takes the same way as a press of Next; the result state's opened_ flag keeps the two from both
// moving on.
void BattleEndAnimationHelper::OnAnimationEnded() { battleRewardState_.ExitOrNextState().Forget(); }

// The result

UiBattleRewardState::UiBattleRewardState(UiStateMachine& machine)
    : UiBattleRewardChainState(
          machine, Classes<UiSkipCanvas>(),
          Classes<UiMainLoadingState, UiBattleLoseAdviceState, UiTournamentRatingState, UiComicsState,
                  UiBattleRewardStateScore, UiBattleRewardStatePlaycardExperience, UiBattleRewardStateRewards>(),
          Step::Score) {}

UiBattleRewardState::~UiBattleRewardState() = default;

void UiBattleRewardState::Initialize() {
    UiBattleRewardChainState::Initialize();
    // Made once, before the first entry, and kept for later battles. It refers back to this state,
    // which owns it.
    battleEndAnimationHelper_ = std::make_unique<BattleEndAnimationHelper>(*this);
}

void UiBattleRewardState::OnEnter() {
    UiBattleRewardChainState::OnEnter();
    // Cleared before SetData starts the animation, whose end already relies on the flag.
    opened_ = false;
    const Shared<scorvex::BattleCompletedEvent> event = BattleCompletedEvent();
    if (!event) throw InvalidOperationException("UiBattleRewardState has no battle to show.");
    const std::string mapId = OrEmpty(event->MapId);
    // Only battles that are no campaign mission start a rating update here. Decide later waits
    // until the rating is up to date.
    if (!GameData().HasCampaignMission(mapId)) UiHelper<TournamentHelper>().UpdateTournamentRatings();
    battleEndAnimationHelper_->SetData(*event);
    // Everything but a victory is reported as "Lose", draws included.
    UiHelper<AnalyticsHelper>().BattleFinished(event->IsVictory() ? "Win" : "Lose", mapId, event->TurnNumber);
}

void UiBattleRewardState::OnExit() {
    UiBattleRewardChainState::OnExit();
    // The object is only hidden; it stays in the battle's scene and goes with it.
    battleEndAnimationHelper_->Hide();
}

engine::Task<> UiBattleRewardState::ExitOrNextState() {
    // exchange returns the old value: the first call gets false and runs Decide, and a second one
    // in the same visit gets true and ends with an empty task. Without this, Next and the
    // animation's end could each start a move.
    if (std::exchange(opened_, true)) return {};
    return Decide();
}

void UiBattleRewardState::NextPressed() {
    // The animation is stopped first, so it does not play on while Decide waits for its frame or
    // for the rating.
    battleEndAnimationHelper_->Stop();
    ExitOrNextState().Forget();
}

void UiBattleRewardState::SkipPressed() {
    battleEndAnimationHelper_->Stop();
    MoveToUiMainLoadingState();
}

std::string UiBattleRewardState::GetCurrentLanguage() const {
    return UiHelper<LanguageHelper>().GetCurrentSelectedLanguage();
}

// The reward screens

namespace {

/// The city's background under the screen's content, and the skip canvas over it, as the result state left it.
template <class Content, class Screen>
Content& EnterRewardScreen(Screen& screen) {
    // Orders 10, 20 and 30 put the background lowest, the content over it and the buttons on top,
    // where the content cannot cover them. The content is returned so that the caller can fill it.
    auto& background = screen.template Canvas<UiBackgroundCanvas>();
    background.SetSortingOrder(10);
    background.EnterToState(screen);
    auto& content = screen.template Canvas<Content>();
    content.SetSortingOrder(20);
    screen.template Canvas<UiSkipCanvas>().SetSortingOrder(30);
    return content;
}

// The four common ways out come first, then the reward screens still ahead. The list has to cover
// whatever Decide can choose from the state's first step: the score screen passes two later
// screens, the last one none.
UiClasses RoutesAfter(UiClasses later) {
    UiClasses routes = Classes<UiMainLoadingState, UiBattleLoseAdviceState, UiTournamentRatingState, UiComicsState>();
    routes.insert(routes.end(), later.begin(), later.end());
    return routes;
}

}  // namespace

UiBattleRewardStateScore::UiBattleRewardStateScore(UiStateMachine& machine)
    : UiBattleRewardChainState(
          machine, Classes<UiBackgroundCanvas, UiScoreReceivedCanvas, UiSkipCanvas>(),
          RoutesAfter(Classes<UiBattleRewardStatePlaycardExperience, UiBattleRewardStateRewards>()),
          Step::PlaycardExperience) {}

void UiBattleRewardStateScore::OnEnterForCanvases() {
    // Before the canvases are loaded there is nothing to set up, and asking for one would be too
    // early.
    if (!IsCanvasesLoaded()) return;
    EnterRewardScreen<UiScoreReceivedCanvas>(*this).EnterWithReward(RewardOf(BattleCompletedEvent()));
}

UiBattleRewardStatePlaycardExperience::UiBattleRewardStatePlaycardExperience(UiStateMachine& machine)
    : UiBattleRewardChainState(machine, Classes<UiBackgroundCanvas, UiPlaycardExperienceReceivedCanvas, UiSkipCanvas>(),
                               RoutesAfter(Classes<UiBattleRewardStateRewards>()), Step::Rewards) {}

void UiBattleRewardStatePlaycardExperience::OnEnterForCanvases() {
    if (!IsCanvasesLoaded()) return;
    EnterRewardScreen<UiPlaycardExperienceReceivedCanvas>(*this).ShowExperience(RewardOf(BattleCompletedEvent()));
}

void UiBattleRewardStatePlaycardExperience::OnExit() {
    UiBattleRewardChainState::OnExit();
    // Reported on leaving, so it happens whichever button or move ends the screen.
    UiHelper<RewardHelper>().PlaycardExpShowed();
}

UiBattleRewardStateRewards::UiBattleRewardStateRewards(UiStateMachine& machine)
    : UiBattleRewardChainState(machine, Classes<UiBackgroundCanvas, UiRewardReceivedCanvas, UiSkipCanvas>(),
                               RoutesAfter({}), Step::None) {}

// Passes the reward canvas's lock on to the skip canvas.
void UiBattleRewardStateRewards::ChangeLockState(bool locked) { Canvas<UiSkipCanvas>().ChangeLockState(locked); }

void UiBattleRewardStateRewards::OnEnterForCanvases() {
    if (!IsCanvasesLoaded()) return;
    // The canvas keeps the callback for later, so it is tied to this state's lifetime and cannot
    // reach a state that is gone.
    EnterRewardScreen<UiRewardReceivedCanvas>(*this).EnterAfterBattle(
        RewardOf(BattleCompletedEvent()), engine::WhileAlive(*this, [this](bool locked) { ChangeLockState(locked); }));
}

}  // namespace scorvex

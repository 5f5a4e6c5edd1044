/*
 * Changes the picture behind the screens by letting two images take turns as the current one.
 * RunTransition puts one side at rest in view, loads the target state's picture into the other,
 * and PlayNext animates across and flips currentPosition_ afterwards. Entering a state sets the
 * dragon's visibility and a transition override, which RunTransition consults before it decides to
 * hide early. A map event on the Ui broker runs the same transition while the state machine stays
 * where it is. Sharp and blurred pictures are cached separately, one of each.
 */
#include "client/screens/background/background_canvas.h"

#include "client/core/ui_layer.h"
#include "client/net/bus/message_broker.h"
#include "client/net/bus/screen_events.h"
#include "client/ui/framework/state_machine.h"
#include "client/ui/framework/state_markers.h"
#include "client/ui/framework/ui_state.h"
#include "client/ui/helpers/single_campaign_helper.h"
#include "client/ui/resources/resources.h"
#include "client/ui/widgets/fitters.h"
#include "engine/scene/fields.h"
#include "engine/ui/box.h"
#include "engine/ui/graphic.h"
#include "shared/data/battle/maps.h"
#include "shared/data/strategy/campaign.h"

namespace scorvex {
namespace {

// Stands in wherever the campaign helper yields no map, both for the current chapter and for the
// global map.
constexpr const char* DefaultLocationMap = "LocationMap10";
constexpr const char* LocationMaps = "UiGraphics/LocationMaps/";
constexpr const char* LevelUpBackground = "UiGraphics/BackGrounds/LevelUpArcadeBackground";
constexpr float MatchmakingRatio = 1.83f;
constexpr float DefaultRatio = 1.33f;
// Longest time RunTransition waits for the animation; an animator that never reaches the requested
// state would otherwise hold the transition open.
constexpr float TransitionSeconds = 5;

// Null matches no type, so either end of a transition may be absent; a null state thereby falls
// through to the blurred picture in GetSpriteByState.
template <class T>
bool Is(const UiState* state) {
    return state && state->IsExactly<T>();
}

}  // namespace

SCORVEX_COMPONENT(UiBackgroundCanvas, UiCanvas, dragonContainer_, leftBackgroundAspectRatioCutter_,
                  leftBackgroundImage_, rightBackgroundAspectRatioCutter_, rightBackgroundImage_)

void UiBackgroundCanvas::Initialize() {
    UiCanvas::Initialize();
    // The event's content is not used: the handler asks the campaign helper again for the map when
    // it picks the picture.
    MessageBroker::Ui.Receive<UiGlobalMapLocationMapEvent>().Subscribe(
        *this, [this](const auto&) { UpdateBackGroundSprite(); });
}

void UiBackgroundCanvas::EnterToState(UiState& uiState) {
    ChangeDragonVisibility(uiState.Is<IDragonBackgroundUiState>());
    // Even the Hide set for battle is an override, and an override makes RunTransition skip its
    // early Hide exit, so the clash can play before the canvas disappears.
    OverrideTransitionType(uiState.IsExactly<UiBattleState>() ? CanvasTransitionType::Hide
                                                              : CanvasTransitionType::Show);
}

void UiBackgroundCanvas::EnterRewardState() {
    ChangeDragonVisibility(false);
    OverrideTransitionType(CanvasTransitionType::Show);
}

void UiBackgroundCanvas::ChangeDragonVisibility(bool visibility) { dragonContainer_->GetNode().SetActive(visibility); }

engine::Vec3 UiBackgroundCanvas::GetDragonPosition() const {
    const engine::Vec2 position = dragonContainer_->Position;
    return {position.X, position.Y, 0};
}

engine::Image& UiBackgroundCanvas::CurrentImage() const {
    return currentPosition_ == BackgroundPosition::Left ? *leftBackgroundImage_ : *rightBackgroundImage_;
}

engine::Image& UiBackgroundCanvas::NextImage() const {
    return currentPosition_ == BackgroundPosition::Left ? *rightBackgroundImage_ : *leftBackgroundImage_;
}

const engine::Picture* UiBackgroundCanvas::CurrentPicture() const { return CurrentImage().Picture.Get(); }

// The transition.

engine::Task<> UiBackgroundCanvas::RunTransition(UiStateMoveTransition transition, CanvasTransitionType type,
                                                 engine::CancellationToken token) {
    const UiState* to = transition.UiStateToMove;
    const UiState* from = transition.UiStateFromMove;
    // Undoes the switch-off that the "Vs" animation leaves behind on the left image.
    leftBackgroundImage_->SetEnabled(true);
    if (type == CanvasTransitionType::Hide && !HasTransitionOverride()) {
        UpdateVisibility(CanvasTransitionType::Hide);
        co_return;
    }

    // The first matching branch wins: going from the main screen to battle starts from the left,
    // although battle entered from elsewhere starts from the right.
    if (Is<UiMainState>(from)) {
        SetLeftIdle();
    } else if (Is<UiPlaycardLevelUpState>(to) || Is<UiBattleMatchmakingState>(to)) {
        SetLeftIdle();
    } else if (Is<UiMainState>(to) && Is<UiInitializingState>(from)) {
        // At startup there is nothing to move away from, so the picture goes straight onto the
        // current side and no animation runs.
        SetLeftIdle();
        UpdateVisibility(type);
        SetCurrentSprite(GetSpriteByState(to));
        co_return;
    } else if (Is<UiMainState>(to) || Is<UiBattleState>(to)) {
        SetRightIdle();
    } else if (Is<UiBattleMatchmakingState>(from)) {
        // Battle, main and level-up targets were caught above. Any other exit from matchmaking
        // except battle preparation leaves picture, side and visibility untouched.
        if (!Is<UiBattlePrepareState>(to)) co_return;
        SetRightIdle();
    }

    // The picture has to be in place before PlayNext, which compares both sides to decide whether
    // anything needs animating.
    SetNextSprite(GetSpriteByState(to));
    SetNextAspectRatio(Is<UiBattleMatchmakingState>(to) ? MatchmakingRatio : DefaultRatio);
    co_await engine::NextFrame(token);
    const engine::Task<> animation = PlayNext(transition, token);
    UpdateVisibility(type, animation);
    co_await engine::WhenAny({engine::WhenEnded(animation), engine::WaitSeconds(TransitionSeconds, token)});
}

engine::Task<> UiBackgroundCanvas::PlayNext(UiStateMoveTransition transition, engine::CancellationToken token) {
    const UiState* to = transition.UiStateToMove;
    const bool isBattle = Is<UiBattleState>(to) && !UiService().Layer.IsTutorial();
    // Equal pictures make a slide pointless, and the current side then stays unflipped. Battle
    // outside the tutorial is exempt, since its clash plays whatever the pictures are.
    if (leftBackgroundImage_->Picture == rightBackgroundImage_->Picture && !isBattle) co_return;

    const std::string name = GetAnimationString(transition);
    auto& animator = Dereference(CanvasAnimator());
    const engine::NameHash hash(name);
    animator.Play(hash);
    if (name == "Vs") {
        ClearTransitionOverride();
        leftBackgroundImage_->SetEnabled(false);
    }
    const auto isPlaying = [&animator, hash] {
        const auto state = animator.CurrentState();
        return state.IsName(hash) && state.Length > 0 && state.NormalizedTime < 1;
    };
    // Two waits are needed: until the animator reports the requested state, the second condition
    // would be false already and the wait would end before the animation began. A state with zero
    // length never counts as playing.
    co_await engine::WaitUntil(isPlaying, token);
    co_await engine::WaitWhile(isPlaying, token);
    // Flipped only after the animation, because the animation name and the next image are both
    // chosen from the old side: "TransitionToRight" starts on Left and ends with Right current.
    currentPosition_ =
        currentPosition_ == BackgroundPosition::Left ? BackgroundPosition::Right : BackgroundPosition::Left;
    if (name == "Vs") {
        UpdateVisibility(CanvasTransitionType::Hide);
        // The clash has to end on the right whichever side it began on. Begun on Right, the flip
        // gives Left, and this call copies the left picture over and returns to Right; begun on
        // Left, the flip already gives Right and only the pose is set.
        SetRightIdle();
    }
}

// Order matters: the global map at either end forces a slide, then an alpha marker at either end
// forces a fade, and only then does battle get its clash. Battle entered from a marked state
// therefore fades.
std::string UiBackgroundCanvas::GetAnimationString(const UiStateMoveTransition& transition) {
    const UiState* to = transition.UiStateToMove;
    const UiState* from = transition.UiStateFromMove;
    if (Is<UiGlobalMapState>(from) || Is<UiGlobalMapState>(to)) return GetMoveTransitionString();
    if ((to && to->Is<IAlphaTransitionBackgroundUiState>()) ||
        (from && from->Is<IAlphaTransitionBackgroundUiState>())) {
        return GetAlphaTransitionString();
    }
    if (Is<UiBattleState>(to)) return "Vs";
    return GetMoveTransitionString();
}

std::string UiBackgroundCanvas::GetMoveTransitionString() {
    return currentPosition_ == BackgroundPosition::Left ? "TransitionToRight" : "TransitionToLeft";
}

std::string UiBackgroundCanvas::GetAlphaTransitionString() {
    return currentPosition_ == BackgroundPosition::Left ? "AlphaIn" : "AlphaOut";
}

// Changes sides without changing the picture: the right one is copied over before the left pose is
// shown. If Left is current already, its picture is kept and only the pose is replayed.
void UiBackgroundCanvas::SetLeftIdle() {
    if (currentPosition_ == BackgroundPosition::Right) leftBackgroundImage_->Picture = rightBackgroundImage_->Picture;
    Dereference(CanvasAnimator()).Play(engine::NameHash("Left"));
    currentPosition_ = BackgroundPosition::Left;
}

void UiBackgroundCanvas::SetRightIdle() {
    if (currentPosition_ == BackgroundPosition::Left) rightBackgroundImage_->Picture = leftBackgroundImage_->Picture;
    Dereference(CanvasAnimator()).Play(engine::NameHash("Right"));
    currentPosition_ = BackgroundPosition::Right;
}

void UiBackgroundCanvas::SetCurrentSprite(PictureRef picture) { CurrentImage().Picture = std::move(picture); }
void UiBackgroundCanvas::SetNextSprite(PictureRef picture) { NextImage().Picture = std::move(picture); }

void UiBackgroundCanvas::SetNextAspectRatio(float ratio) {
    (currentPosition_ == BackgroundPosition::Left ? *rightBackgroundAspectRatioCutter_
                                                  : *leftBackgroundAspectRatioCutter_)
        .AspectRatio = ratio;
}

// The pictures.

std::string UiBackgroundCanvas::CurrentLocationMapId() const {
    const auto chapter = UiHelper<SingleCampaignHelper>().GetCurrentChapter();
    // Each link of the chain may be null, so all are checked before the Id is read.
    if (!chapter || !chapter->ChapterTemplate || !chapter->ChapterTemplate->LocationMap) return DefaultLocationMap;
    return chapter->ChapterTemplate->LocationMap->Id;
}

PictureRef UiBackgroundCanvas::GetSpriteByState(const UiState* state) {
    // With no chapter this gives "UiGraphics/LocationMaps/LocationMap10.tga".
    if (Is<UiMainState>(state)) return LoadBackground(LocationMaps + CurrentLocationMapId() + ".tga");
    if (Is<UiPlaycardLevelUpState>(state)) return LoadBackground(LevelUpBackground);
    if (Is<UiGlobalMapState>(state)) return LoadBackground(GetSpritePathForGlobalMap());
    // Without a current chapter, the blurred picture of the default district.
    return LoadBlurBackground(LocationMaps + CurrentLocationMapId() + "_blur");
}

std::string UiBackgroundCanvas::GetSpritePathForGlobalMap() const {
    // Only a player's world gives a current chapter; before it arrives the default district stands in.
    const LocationMap* map = UiHelper<SingleCampaignHelper>().GetLocationMapForGlobalMap();
    return LocationMaps + (map ? map->Id : std::string(DefaultLocationMap)) + ".tga";
}

// Remembers just the last path. The level-up picture shares this slot with the maps, so showing it
// means the next map is loaded again; blurred pictures have their own slot and do not displace it.
PictureRef UiBackgroundCanvas::LoadBackground(const std::string& path) {
    if (path == lastLoadedBackGroundSpriteName_) return lastLoadedBackGroundSprite_;
    lastLoadedBackGroundSprite_ = UiResourcesHelper::Load(path);
    lastLoadedBackGroundSpriteName_ = path;
    return lastLoadedBackGroundSprite_;
}

PictureRef UiBackgroundCanvas::LoadBlurBackground(const std::string& path) {
    if (path == lastLoadedBlurBackGroundSpriteName_) return lastLoadedBlurBackGroundSprite_;
    lastLoadedBlurBackGroundSprite_ = UiResourcesHelper::Load(path);
    lastLoadedBlurBackGroundSpriteName_ = path;
    return lastLoadedBlurBackGroundSprite_;
}

void UiBackgroundCanvas::UpdateBackGroundSprite() {
    // A new map event may arrive while the previous slide is still running, and two runs would
    // both write the images and the current side.
    if (tokenSource_) tokenSource_->Cancel();
    // Only the source made here is cancelled at the end: a later change has made its own by then.
    const engine::CancellationSource source;
    tokenSource_ = source;
    // Both sides now hold the same picture until RunTransition sets the next one, so its idle step
    // can settle on either side without altering what is shown.
    leftBackgroundImage_->Picture = rightBackgroundImage_->Picture;
    auto& machine = StateMachine();
    const UiStateMoveTransition transition{&machine.GetState("UiGlobalMapState"), &machine.GetState("UiMainState"),
                                           StateMoveType::Forward};
    // Keep avoids the early Hide exit, so the picture is replaced even when no override is set.
    mapTransition_ = RunTransition(transition, CanvasTransitionType::Keep, source.Token());
    mapTransition_.Then(*this, [source] { source.Cancel(); });
}

}  // namespace scorvex

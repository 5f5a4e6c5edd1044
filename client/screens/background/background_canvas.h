/*
 * Declares the background canvas, which keeps two images and a marker for the one in view. A
 * transition fills the other image, animates to it and then moves the marker, so code that touches
 * a picture goes through the current and next accessors or first settles on a side. Pictures are
 * chosen by the target state and the campaign's current map.
 */
#pragma once

#include <string>

#include "client/ui/framework/ui_canvas.h"
#include "client/ui/resources/resources.h"
#include "engine/assets/picture.h"
#include "engine/tasks/cancellation.h"

namespace scorvex {

namespace engine {
class Image;
}
class UiAspectRatioCutter;
class UiBattleRewardStateScore;
class UiBattleRewardStatePlaycardExperience;
class UiBattleRewardStateRewards;

// Names the side that is in view; the opposite side receives the next picture.
enum class BackgroundPosition : std::int32_t { Left, Right };

/// The city behind the screens: two pictures side by side that slide, fade or clash from one screen to the next,
/// and the dragon that some screens put a big card on.
class UiBackgroundCanvas final : public UiCanvas {
public:
    static const RecordType& Table();

    void Initialize() override;
    void EnterToState(UiState& uiState) override;
    // The three reward states have overloads of their own, which hide the dragon and ask for Show
    // without testing any marker.
    void EnterToState(UiBattleRewardStateScore&) { EnterRewardState(); }
    void EnterToState(UiBattleRewardStatePlaycardExperience&) { EnterRewardState(); }
    void EnterToState(UiBattleRewardStateRewards&) { EnterRewardState(); }
    void ChangeDragonVisibility(bool visibility);
    engine::Vec3 GetDragonPosition() const;
    // Finishes when the animation ends or the time limit passes, whichever comes first; some moves
    // return early with no animation.
    engine::Task<> RunTransition(UiStateMoveTransition transition, CanvasTransitionType type,
                                 engine::CancellationToken token) override;

    BackgroundPosition CurrentPosition() const { return currentPosition_; }
    /// The picture on the current side.
    const engine::Picture* CurrentPicture() const;
    /// The picture for the screen of that state, or for none.
    PictureRef GetSpriteByState(const UiState* state);

private:
    void EnterRewardState();
    // The idle setters carry the visible picture along when they switch sides, so they can be
    // called from either.
    void SetLeftIdle();
    void SetRightIdle();
    void SetCurrentSprite(PictureRef picture);
    void SetNextSprite(PictureRef picture);
    void SetNextAspectRatio(float ratio);
    engine::Task<> PlayNext(UiStateMoveTransition transition, engine::CancellationToken token);
    std::string GetAnimationString(const UiStateMoveTransition& transition);
    std::string GetMoveTransitionString();
    std::string GetAlphaTransitionString();
    PictureRef LoadBackground(const std::string& path);
    PictureRef LoadBlurBackground(const std::string& path);
    std::string GetSpritePathForGlobalMap() const;
    std::string CurrentLocationMapId() const;
    void UpdateBackGroundSprite();
    engine::Image& CurrentImage() const;
    engine::Image& NextImage() const;

    engine::Handle<engine::Box> dragonContainer_;
    engine::Handle<UiAspectRatioCutter> leftBackgroundAspectRatioCutter_;
    engine::Handle<engine::Image> leftBackgroundImage_;
    engine::Handle<UiAspectRatioCutter> rightBackgroundAspectRatioCutter_;
    engine::Handle<engine::Image> rightBackgroundImage_;
    // Changed by the idle setters and at the end of PlayNext; a run that stops midway leaves the
    // old side current.
    BackgroundPosition currentPosition_ = BackgroundPosition::Left;
    // Each name is the key for the picture of the same kind below and must change together with
    // it.
    std::string lastLoadedBackGroundSpriteName_;
    std::string lastLoadedBlurBackGroundSpriteName_;
    PictureRef lastLoadedBackGroundSprite_;
    PictureRef lastLoadedBlurBackGroundSprite_;
    // Belongs to the latest run started by a map event, and is empty until the first one.
    std::optional<engine::CancellationSource> tokenSource_;
    engine::Task<> mapTransition_;
};

}  // namespace scorvex

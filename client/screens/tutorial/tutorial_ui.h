#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "client/ui/framework/ui_class.h"
#include "client/ui/popups/popup_blob.h"
#include "client/ui/widgets/follower.h"
#include "engine/core/handle.h"
#include "engine/math/rect.h"
#include "engine/tasks/task.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/label.h"

namespace scorvex {

class CoreService;
class GameLog;
class UiCanvas;
class UiTopPanelCanvas;

/// What the player sees of the tutorial besides its dialogues: a dark blocker over every screen that swallows every
/// touch, an arrow with a pulsing ring on one control, a hint bubble and an info panel. The one control that the
/// player is to touch is lifted above the blocker by giving it a canvas of its own. The top panel makes its parts.
class UiTutorialUi final : public engine::Owner {
public:
    /// Above the current state's highest sorting order.
    static constexpr int BlockerOrder = 51;
    static constexpr int CircleOrder = 53;
    static constexpr int LiftedOrder = 54;
    static constexpr int ArrowOrder = 55;
    static constexpr int HintOrder = 56;

    UiTutorialUi(UiTopPanelCanvas* topPanel, CoreService* coreService);

    bool IsBlocked() const;

    void ShowDarkBlocker();
    void HideBlocker();
    /// Answers the side that the arrow takes: the one asked for, unless the screen has no room for it there.
    PopUpPosition ShowArrow(engine::Node& rect, PopUpPosition position) { return ShowArrow(rect, {}, position); }
    PopUpPosition ShowArrow(engine::Node& rect, engine::Vec2 uiOffset, PopUpPosition position);
    void HideArrow();
    /// `rect` is a control, or a thing of the battle's scene; none shows nothing.
    void ShowHint(std::string_view text, engine::Node* rect, PopUpPosition position);
    void ShowHintRect(std::string_view text, engine::Node& rect, PopUpPosition position);
    void ShowHintRect(std::string_view text, engine::Node& rect, PopUpPosition position, engine::Vec2 uiOffset);
    /// A hint at the control that the arrow points at, on the arrow's side and beyond it.
    void ShowHintBeyondArrow(std::string_view text, engine::Node& rect);
    void UpdateHintClampValues(PopUpPosition position);
    /// The same with one of the game data's tutorial hints, which is written again in each new language while it
    /// shows.
    void ShowGameHint(std::string hintId, engine::Node* rect, PopUpPosition position);
    void ShowGameHintBeyondArrow(std::string hintId, engine::Node& rect);
    void ShowGameInfo(std::string hintId);
    void HideHint();
    void ShowInfo(std::string_view text);
    void HideInfo();
    void OnInfoButtonClicked();
    void HideAll();
    /// While the shade holds the hub, the markers of its map that nothing lifts wear the look of a mission that cannot
    /// start, so that the way on reads as the one lit control; `false` gives them back their own. The shade's going
    /// gives them back too.
    void ShowLockedLooks(bool locked);

    /// Lifts `element` above the blocker, where it can be touched.
    void WrapElementsToCanvas(engine::Node& element);
    /// Lifts it above the blocker, but leaves its touches to whatever was there before.
    void WrapElementsToCanvasWithoutRayCast(engine::Node& element);
    /// Puts the lifted control back as it was.
    void UnwrapCanvasElement();

    /// The element of `target` that its layout binds to `fieldName`, shown or not.
    static engine::Owner& GetFieldValue(const engine::Component& target, std::string_view fieldName);
    /// The same, of the open canvas of that class.
    engine::Owner& GetCanvasFieldValue(std::string_view canvasType, std::string_view fieldName) const;
    template <class Canvas>
    engine::Owner& GetCanvasFieldValue(std::string_view fieldName) const {
        return GetCanvasFieldValue(NameOfClass<Canvas>(), fieldName);
    }
    /// The node of a control of the open canvas of that class.
    engine::Node& GetRect(std::string_view canvasType, std::string_view fieldName) const;
    template <class Canvas>
    engine::Node& GetRect(std::string_view fieldName) const {
        return GetRect(NameOfClass<Canvas>(), fieldName);
    }

    engine::Node* WrappedElement() const { return wrappedElement_.Get(); }
    bool IsArrowShown() const { return arrowObject_->IsActiveSelf(); }
    bool IsHintShown() const { return hintObject_->IsActiveSelf(); }
    bool IsInfoShown() const { return infoObject_->IsActiveSelf(); }
    bool IsCircleShown() const { return circleObject_->IsActiveSelf(); }
    const engine::Canvas& BlockerCanvas() const { return *blockerCanvas_; }
    const engine::Canvas& ArrowCanvas() const { return *arrowCanvas_; }
    const engine::Canvas& CircleCanvas() const { return *circleCanvas_; }
    const engine::Canvas& HintCanvas() const { return *hintCanvas_; }
    const UiRectTransformFollower& HintFollower() const { return *hintTransformFollower_; }
    const engine::Node& Arrow() const { return *arrowObject_; }
    const std::string& InfoText() const { return infoText_->Text; }
    /// The text of the hint's bubble.
    const std::string& HintText() const;
    engine::Node& HintBubble() const { return blobObject_->GetNode(); }
    /// The arrow itself, without its ring.
    engine::Node& ArrowPointer() const { return arrowCanvas_->GetNode(); }

private:
    /// What a lifted control had of its own canvas, to be given back.
    struct CanvasBefore {
        int SortingOrder = 0;
        bool OverrideSorting = false;
        bool TakesInput = true;
        bool Enabled = true;
    };

    GameLog& Log() const;
    /// The tutorial hint of the game data in the current language.
    std::string HintOfGameData(std::string_view hintId) const;
    void Debug(std::string_view message) const;
    int Order(int step) const;
    void Raise(engine::Canvas& canvas, int step) const;
    engine::Task<> WrapAgainNextFrame(engine::Handle<engine::Node> element);
    /// While the arrow points at the control, it turns to the side asked for or its opposite as the control moves, as
    /// a popup's button does while the popup opens, and slides along that side clear of the texts beside it.
    engine::Task<> KeepArrowInRoom(engine::Handle<engine::Node> rect, PopUpPosition position);
    /// The labels with a text that show, but for those of `control` and of the overlay itself.
    std::vector<const engine::Label*> LabelsBeside(const engine::Node& control) const;
    /// What those texts cover, in screen pixels.
    std::vector<engine::Rect> TextsBeside(const engine::Node& control) const;
    /// Where the arrow beside `rect` would cover a text of another control, slides it along that side to the nearest
    /// place that covers none, its tip still on the control's edge; where sliding alone finds none, as where a text
    /// runs the length of the side, it also draws in towards the control, its tip at most at the control's edge, and
    /// takes the least of that which clears the texts; where there is none, it stands in the middle, out at its rest.
    /// Its ring stays on the control.
    void SlideArrowClearOfTexts(engine::Node& rect);
    /// The ring hugs the control a little way out from its edges: a circle on a round or square control, a pill on a
    /// long one, so that it crosses none of the texts beside the control.
    void FitRingTo(engine::Node& rect);
    /// Where a hint beside a control stands: its side, its offset from the control, and whether its follower holds
    /// it within that side's margins of the screen.
    struct HintPlace {
        PopUpPosition Side = PopUpPosition::Up;
        engine::Vec2 Offset;
        bool Held = true;
    };
    /// Places the open hint beside `rect`, on the side asked for or the other, held within the margins of its side
    /// where that leaves it clear of the control and its arrow; then clear of the texts beside it.
    HintPlace PlaceHint(engine::Node& rect, PopUpPosition position, engine::Vec2 uiOffset);
    /// Where the hint beside `rect` covers the text of another control, moves it on its side to the nearest place
    /// that covers none, if the screen has one, and within its margins where it is held; answers whether it moved.
    bool ClearHintOfTexts(engine::Node& rect, const HintPlace& place);
    engine::Task<> KeepHintClear(engine::Handle<engine::Node> rect, PopUpPosition position, engine::Vec2 uiOffset);

    CoreService& coreService_;
    engine::Handle<engine::Node> blockerObject_;
    engine::Handle<engine::Graphic> blockerImage_;
    engine::Handle<engine::Node> arrowObject_;
    engine::Handle<engine::Node> circleObject_;
    engine::Handle<UiRectTransformFollower> arrowTransformFollower_;
    engine::Handle<UiRectTransformFollower> hintTransformFollower_;
    engine::Handle<PopUpBlob> blobObject_;
    engine::Handle<engine::Node> hintObject_;
    engine::Handle<engine::Node> infoObject_;
    engine::Handle<engine::Label> infoText_;
    engine::Handle<engine::Canvas> arrowCanvas_;
    engine::Handle<engine::Canvas> hintCanvas_;
    engine::Handle<engine::Canvas> blockerCanvas_;
    engine::Handle<engine::Canvas> circleCanvas_;
    engine::Handle<engine::Node> wrappedElement_;
    engine::Handle<engine::Node> lastWrappedElement_;
    bool lockedLooks_ = false;
    std::optional<CanvasBefore> wrappedCanvasBefore_;
    engine::Task<> wrapAgain_;
    engine::Task<> keepArrowInRoom_;
    engine::Task<> keepHintClear_;
    PopUpPosition arrowSide_ = PopUpPosition::Up;
    /// How far the arrow bobs outwards, in design units.
    float arrowBob_ = 0;
    /// How far the arrow stands drawn in from its rest towards its control, in design units.
    float arrowDrawnIn_ = 0;
    /// Show the hint and the info again in the current language; empty for a text that is not of the game data.
    std::function<void()> retellHint_;
    std::function<void()> retellInfo_;
};

}  // namespace scorvex

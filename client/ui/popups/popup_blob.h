#pragma once

#include <map>
#include <optional>
#include <string>

#include "engine/animation/animator.h"
#include "engine/math/rect.h"
#include "engine/ui/controls.h"
#include "engine/ui/label.h"

namespace scorvex {

class UiRectTransformFollower;

/// On which side of its target a bubble stands.
enum class PopUpPosition { Up, Right, Down, Left };

/// The direction from a target to what stands on that side of it.
engine::Vec2 Outwards(PopUpPosition side);

/// A tooltip in a speech bubble, which closes by itself. Its layout is "Widgets/PopUpBlob".
class PopUpBlob final : public engine::Component {
public:
    static const RecordType& Table();

    static constexpr float DefaultTimeToClose = 2;
    static constexpr int DefaultWidth = 400;

    /// Whether a bubble is open. All bubbles share the flag.
    static bool& IsOpened();

    /// Where a bubble beside a UI element stands: the side it takes, and the offset from the target's centre that
    /// the follower keeps, in design units.
    struct Placement {
        PopUpPosition Side = PopUpPosition::Up;
        engine::Vec3 Offset;
        /// How far the arrow slides from its place in the middle of the bubble's side, to point at the target.
        float ArrowSlide = 0;
        /// What the bubble covers, in screen pixels, once it has come in.
        engine::Rect Area;
        bool IsOnScreen = true;
        /// Whether its arrow, slid as far as the bubble allows, still points at the target's centre.
        bool ReachesTarget = true;
    };

    /// `pos` is the offset from the target: in design units from a UI element, else in the world. Beside a UI
    /// element, `slide` moves the bubble along its side by that many design units, its arrow still at the target.
    void ShowPopUp(std::string text, PopUpPosition type, engine::Node& targetTransform, engine::Vec3 pos,
                   float delayToHide = DefaultTimeToClose, int width = DefaultWidth, float slide = 0);
    /// A UI element as a bubble beside it sees it: the screen that it is on and what it shows there, in design units
    /// from the lower left corner of the screen.
    struct Target {
        float Scale = 1;
        engine::Vec2 Screen;
        engine::Rect Around;
        engine::Vec2 Centre;
    };
    /// Measures the element where it stands now, once for a search over many places beside it.
    static Target Measure(engine::Node& target);
    /// Where the open bubble would stand beside that UI element, at its present size, without moving it.
    Placement PlaceBeside(PopUpPosition type, engine::Node& target, engine::Vec3 offset, float slide = 0) const {
        return PlaceBeside(type, Measure(target), offset, slide);
    }
    Placement PlaceBeside(PopUpPosition type, const Target& target, engine::Vec3 offset, float slide = 0) const;
    /// Moves the open bubble to a place that `PlaceBeside` has found, as it stands: it does not come in again.
    void MoveBeside(const Placement& placement, engine::Node& target);
    /// What the open bubble covers beside a UI element, in screen pixels; none beside a thing of the scene.
    const std::optional<engine::Rect>& PlacedArea() const { return placedArea_; }
    void SetText(std::string value);
    const std::string& Text() const;
    void SetType(PopUpPosition type);
    void SetTarget(engine::Node& targetTransform, engine::Vec3 pos);
    void Close();
    void SetHintCloseButton(engine::Button& button);

private:
    void OnCreated() override;
    void OnUpdate() override;
    /// Turns the bubble to its side, and slides its arrow to point at the target.
    void Apply(const Placement& placement);

    engine::Handle<engine::Label> popUpText_;
    engine::Handle<engine::Node> leftArrow_;
    engine::Handle<engine::Node> rightArrow_;
    engine::Handle<engine::Node> topArrow_;
    engine::Handle<engine::Node> downArrow_;
    engine::Handle<engine::Animator> animator_;
    engine::Handle<engine::Node> blobHintObject_;
    engine::Handle<engine::Box> blobRectTransform_;
    engine::OptionalHandle<engine::Button> blobHintCloseButton_;
    engine::Handle<UiRectTransformFollower> transformFollower_;

    /// None while this bubble is closed.
    std::optional<float> timerTime_;
    /// Where the layout puts each arrow, before it slides.
    std::map<const engine::Node*, engine::Vec2> arrowHomes_;
    std::optional<engine::Rect> placedArea_;
};

}  // namespace scorvex

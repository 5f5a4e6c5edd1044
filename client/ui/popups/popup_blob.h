#pragma once

#include <map>
#include <string>
#include <utility>

#include "engine/animation/animator.h"
#include "engine/ui/controls.h"
#include "engine/ui/label.h"

namespace scorvex {

class UiRectTransformFollower;

/// On which side of its target a bubble stands.
enum class PopUpPosition { Up, Right, Down, Left };

/// A tooltip in a speech bubble, which closes by itself. Its layout is "Widgets/PopUpBlob".
class PopUpBlob final : public engine::Component {
public:
    static const RecordType& Table();

    static constexpr float DefaultTimeToClose = 2;
    static constexpr int DefaultWidth = 400;

    /// Whether a bubble is open. All bubbles share the flag.
    static bool& IsOpened();

    /// `pos` is the offset from the target: in design units from a UI element, else in the world.
    void ShowPopUp(std::string text, PopUpPosition type, engine::Node& targetTransform, engine::Vec3 pos,
                   float delayToHide = DefaultTimeToClose, int width = DefaultWidth);
    void SetText(std::string value);
    const std::string& Text() const;
    void SetType(PopUpPosition type);
    void SetTarget(engine::Node& targetTransform, engine::Vec3 pos);
    void Close();
    void SetHintCloseButton(engine::Button& button);

private:
    void OnCreated() override;
    void OnUpdate() override;
    float BalancedWidth(float width) const;
    /// The side and the offset from the target that keep the bubble on the screen and clear of the target.
    std::pair<PopUpPosition, engine::Vec3> PlaceBeside(PopUpPosition type, engine::Node& target, engine::Vec3 offset);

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
};

}  // namespace scorvex

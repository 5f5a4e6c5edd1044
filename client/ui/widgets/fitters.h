#pragma once

#include <functional>

#include "engine/ui/pointer.h"

// Small components that adapt a layout to the platform and the screen.
namespace scorvex {

/// Marks what belongs to the mobile builds.
class MobilePlatformActiveObject final : public engine::Component {
    void OnFirstFrame() override { GetNode().SetActive(true); }
};

/// Hides its node in all but the web build.
class WebGlPlatformActiveObject final : public engine::Component {
    void OnFirstFrame() override;
};

/// In the web build, takes the bounce from the scroll view on its node.
class PcScrollChanger final : public engine::Component {
    void OnFirstFrame() override;
};

/// Makes its box a square that covers the parent, for a background of that aspect ratio.
class UiAspectRatioCutter final : public engine::Element {
public:
    static const RecordType& Table();

    float AspectRatio = 1.33333f;

    /// Fits the square again at once, while active; it is fitted again each frame in any case.
    void SetDirty() {
        if (IsRunning()) UpdateRect();
    }

private:
    void OnEnabled() override { UpdateRect(); }
    void OnLateUpdate() override { UpdateRect(); }
    void UpdateRect();
};

/// Fits the `ISceneCamera` on its node, which shows a background scene, to the shape of the screen.
class CameraSizeFitter final : public engine::Component {
public:
    static const RecordType& Table();

private:
    void OnLateUpdate() override;
    void UpdateSize();

    /// In the scene's units.
    float backgroundHeight_ = 8;
    /// Half the height that the interface is taken to have in those units.
    float uiSize_ = 1;
    bool oldRenderMode_ = false;
    bool needToRescale_ = false;
    engine::Vec2 fittedScreen_;
};

/// Marks the car of a background scene.
class Car3DComponent final : public engine::Component {
public:
    static const RecordType& Table();

    engine::Handle<engine::Node> CarTransform;
};

/// Draws nothing, but stops pointers over its box.
class UiRaycastTarget final : public engine::Interactive {};

/// Passes on the end of each turn of an animated spinner, which its animation reports as "OnRotationFinished".
class SpinnerAnimationEventListener final : public engine::Component {
public:
    static const RecordType& Table();
    SpinnerAnimationEventListener();

    std::function<void()> onRotationFinished;
};

/// Turns its node in steps, to show that something is going on.
class UiSpinner final : public engine::Component {
public:
    static const RecordType& Table();

private:
    void OnUpdate() override;

    /// Degrees a second.
    float speed_ = 380;
    int direction_ = -1;
    float totalSteps_ = 12;
    float delta_ = 0;
};

}  // namespace scorvex

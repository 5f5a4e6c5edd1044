#pragma once

#include <functional>
#include <string>
#include <vector>

#include "client/screens/hub/city_widgets.h"
#include "client/ui/framework/canvas_element.h"
#include "client/ui/framework/ui_canvas.h"
#include "client/ui/resources/resources.h"
#include "engine/animation/animator.h"
#include "engine/core/signal.h"
#include "engine/ui/controls.h"
#include "engine/ui/graphic.h"

namespace scorvex {

struct CarTemplate;

/// Passes the end of the car presentation's clip, its event "OnEndAnimationEvent", to the canvas.
class UiCarRewardStateControl final : public UiCanvasElement {
public:
    static const RecordType& Table();

    void OnEndAnimationEvent() {
        if (onAnimationComplete) onAnimationComplete();
    }

    std::function<void()> onAnimationComplete;

protected:
    void OnCreated() override;
};

/// Passes the end of the car purchase clip, its event "OnEndEvent", to whoever listens.
class UiBuyCarAnimator final : public engine::Component {
public:
    static const RecordType& Table();

    engine::Animator* Animator() const { return GetNode().GetComponent<engine::Animator>(); }
    void OnEndEvent() { OnEnd.Raise(); }

    engine::Signal<> OnEnd;

protected:
    void OnCreated() override;
};

/// A car's picture, by the car's id.
class CarPicture final : public engine::Component, public SerializedKeyValuePair<std::string, PictureRef> {
public:
    static const RecordType& Table();
};

/// The short clip of a car that has just been bought.
class UiBuyCarAnimation final : public engine::Component {
public:
    static const RecordType& Table();

    /// Shows the car's picture when there is one for it; otherwise the last one stays.
    void ActiveAnimation(const std::string& id);
    void EndAnimation();

    engine::Signal<> OnEnd;

private:
    std::vector<engine::Handle<CarPicture>> pairs_;
    engine::Handle<UiBuyCarAnimator> uiBuyCarAnimator_;
    engine::Handle<engine::Animator> animator_;
    engine::Handle<engine::Image> carIcon_;
};

/// A car that has just arrived, full screen. It may be closed three seconds after it opens, and closes by itself
/// fifteen seconds after its clip ends.
class UiCarRewardCanvas final : public UiCanvas {
public:
    static constexpr float FirstWaitToClose = 3;
    static constexpr float WaitToClose = 15;

    static const RecordType& Table();

    void Initialize() override;
    void EnterToState(UiState& state) override;
    void ExitFromState(UiState& state) override;
    void UpdateStateParameter(const CarTemplate* car);
    void OnClosePressed();
    void OnAnimationComplete();

    bool CanClose() const { return canClose_; }
    const std::string& LastLoadedCar() const { return lastLoadedCar_; }
    /// The scale of a car picture that many pixels wide.
    static float IconScale(int width);

private:
    void LoadIcon(const CarTemplate& car);
    engine::Task<> AfterStart();
    void StopRoutines();

    engine::Handle<engine::Animator> animator_;
    engine::Handle<engine::Image> carIcon_;
    engine::Handle<UiCarRewardStateControl> carBuyStateControl_;
    engine::Handle<engine::Button> closeButton_;

    std::string lastLoadedCar_;
    bool canClose_ = false;
    engine::Task<> afterStart_;
    engine::Task<> autoClose_;
    engine::Task<> icon_;
};

}  // namespace scorvex

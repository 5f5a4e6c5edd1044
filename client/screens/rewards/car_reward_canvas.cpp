/*
 * Shows a newly received car full screen and also runs the short clip of a bought car. Entering
 * the state hands the car to UpdateStateParameter, which loads the picture if the car has changed,
 * restarts the clip and begins the wait that unlocks closing. The clip's end event arrives through
 * UiCarRewardStateControl and starts a timed close, which takes the same path as the close button.
 * Leaving the state stops both timers.
 */
#include "client/screens/rewards/car_reward_canvas.h"

#include <algorithm>

#include "client/core/core_service.h"
#include "client/ui/framework/state_machine.h"
#include "client/ui/framework/state_parameters.h"
#include "client/ui/models/items_cache.h"
#include "client/ui/models/view_records.h"
#include "client/ui/resources/icons.h"
#include "engine/scene/fields.h"
#include "engine/tasks/waits.h"
#include "shared/data/strategy/cars.h"

namespace scorvex {

SCORVEX_COMPONENT(UiCarRewardStateControl, UiCanvasElement)

void UiCarRewardStateControl::OnCreated() {
    UiCanvasElement::OnCreated();
    Expose("OnEndAnimationEvent", [this] { OnEndAnimationEvent(); });
}

SCORVEX_COMPONENT(UiBuyCarAnimator, engine::Component)

void UiBuyCarAnimator::OnCreated() {
    Component::OnCreated();
    Expose("OnEndEvent", [this] { OnEndEvent(); });
}

SCORVEX_COMPONENT(CarPicture, engine::Component, Key, Value)

SCORVEX_COMPONENT(UiBuyCarAnimation, engine::Component, pairs_, uiBuyCarAnimator_, animator_, carIcon_)

void UiBuyCarAnimation::ActiveAnimation(const std::string& id) {
    // The connection lasts for one run: EndAnimation drops it after telling its own listeners.
    uiBuyCarAnimator_->OnEnd.Connect(*this, [this] { EndAnimation(); });
    const auto pair = std::ranges::find_if(pairs_, [&](const auto& picture) { return picture && picture->Key == id; });
    if (pair != pairs_.end()) ShowPicture(*carIcon_, (*pair)->Value);
    animator_->Play("Entry");
}

void UiBuyCarAnimation::EndAnimation() {
    OnEnd.Raise();
    uiBuyCarAnimator_->OnEnd.Disconnect(*this);
}

SCORVEX_COMPONENT(UiCarRewardCanvas, UiCanvas, animator_, carIcon_, carBuyStateControl_, closeButton_)

float UiCarRewardCanvas::IconScale(int width) { return std::clamp(static_cast<float>(width) / 512.0f, 0.0f, 2.0f); }

void UiCarRewardCanvas::Initialize() {
    UiCanvas::Initialize();
    closeButton_->Clicked.Connect(*this, [this] { OnClosePressed(); });
    carBuyStateControl_->onAnimationComplete = [this] { OnAnimationComplete(); };
}

void UiCarRewardCanvas::EnterToState(UiState&) { UpdateStateParameter(StateParameters().CarTemplate.Value()); }

void UiCarRewardCanvas::ExitFromState(UiState&) { StopRoutines(); }

void UiCarRewardCanvas::UpdateStateParameter(const CarTemplate* car) {
    if (!car) throw NullReferenceException();
    // The same car entering again keeps the picture already loaded; the clip and the wait still
    // restart.
    if (car->Id != lastLoadedCar_) {
        lastLoadedCar_ = car->Id;
        LoadIcon(*car);
    }
    // OnClosePressed may have left the animator disabled, so it is enabled while its node is off,
    // before the node comes back on.
    auto& animated = animator_->GetNode();
    animated.SetActive(false);
    animator_->SetEnabled(true);
    animated.SetActive(true);
    afterStart_.Stop();
    afterStart_ = AfterStart();
    afterStart_.Forget();
}

void UiCarRewardCanvas::LoadIcon(const CarTemplate& car) {
    // A car that the cache does not know still has its template's picture.
    const auto* cached = CoreService().ItemsCache->CarCardsData.Find(car.Id);
    const CarTemplate& shown = cached && (*cached)->CarTemplate ? *(*cached)->CarTemplate : car;
    // The earlier load is stopped first, or a slow one could put the previous car's picture over
    // the new one.
    icon_.Stop();
    icon_ = ShowWhenLoaded(
        *carIcon_, UiIconHelper::LoadOrTransparentAsync(UiIconHelper::Find(shown.IconSet.Get(), &CarIconSet::Big)),
        [this] {
            // A width of 512 means scale 1: 256 gives 0.5, while 2048 would give 4 and is held at
            // 2. With no picture the width counts as 512.
            const auto& picture = carIcon_->Picture;
            const float scale = IconScale(picture ? picture->Width : 512);
            carIcon_->GetNode().SetLocalScale({scale, scale, 1});
        });
    AddLoadingCoroutine(icon_);
}

engine::Task<> UiCarRewardCanvas::AfterStart() {
    canClose_ = false;
    co_await engine::WaitSeconds(FirstWaitToClose);
    canClose_ = true;
}

void UiCarRewardCanvas::OnAnimationComplete() {
    autoClose_.Stop();
    autoClose_ = engine::After(*this, WaitToClose, [this] { OnClosePressed(); });
}

void UiCarRewardCanvas::OnClosePressed() {
    // A press during the first wait is dropped, not remembered for later.
    if (!canClose_) return;
    StateMachine().MoveBack();
    if (afterStart_) {
        afterStart_.Stop();
        animator_->SetEnabled(false);
        afterStart_ = {};
    }
}

void UiCarRewardCanvas::StopRoutines() {
    afterStart_.Stop();
    autoClose_.Stop();
}

}  // namespace scorvex

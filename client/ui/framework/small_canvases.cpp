/*
 * Binds both components to their layout fields and loads the service background picture by name.
 */
#include "client/ui/framework/small_canvases.h"

#include "client/ui/resources/resources.h"
#include "engine/scene/fields.h"
#include "engine/ui/graphic.h"

namespace scorvex {

SCORVEX_COMPONENT(UiBlocker, UiCanvas, closeButton_)

SCORVEX_COMPONENT(UiServiceBackground, UiCanvasElement, backgroundType_)

void UiServiceBackground::SetBackground(UiServiceBackgroundType background) {
    backgroundType_ = background;
    // The name becomes part of the path: Bank gives "UiGraphics/BackGrounds/BankBackGround", so
    // renaming a value needs a renamed picture.
    const auto path = "UiGraphics/BackGrounds/" + EnumName(background) + "BackGround";
    AddLoadingCoroutine(
        ShowWhenLoaded(GetNode().GetOrAddComponent<engine::Image>(), UiResourcesHelper::LoadAsync(path)));
}

}  // namespace scorvex

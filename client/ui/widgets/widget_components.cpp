/*
 * Lists the widgets' component classes for the engine's registry, grouped by what they belong to.
 * It creates no component and keeps no state; the classes are named as template arguments, so one
 * that the headers above do not declare stops the build here.
 */
#include "client/ui/widgets/widget_components.h"

#include "client/ui/widgets/buttons.h"
#include "client/ui/widgets/buy_button.h"
#include "client/ui/widgets/casino_wheel_arrow.h"
#include "client/ui/widgets/changers.h"
#include "client/ui/widgets/daily_quest_element.h"
#include "client/ui/widgets/fitters.h"
#include "client/ui/widgets/follower.h"
#include "client/ui/widgets/item_displays.h"
#include "client/ui/widgets/localization_setter.h"
#include "client/ui/widgets/markers.h"
#include "client/ui/widgets/playcard_displays.h"
#include "client/ui/widgets/rating_rows.h"
#include "client/ui/widgets/slots.h"
#include "client/ui/widgets/tab_slider.h"
#include "client/ui/widgets/toggles.h"
#include "engine/scene/component_registry.h"

namespace scorvex {

void RegisterWidgetComponents(engine::ComponentRegistry& registry) {
    registry.Add<UiText, UiLabel, UiIconLabel, UiLineProgress, UiLocalizationSetter>();

    registry.Add<UiButton, UiSelectableButton, SelectableButton, UiSimpleButton, UiTextButton, UiSoundButton>();
    registry.Add<UiButtonContent, UiButtonComponent, UiButtonPriceComponent, UiBuyButtonComponent,
                 UiBuyButtonWithLevelLockComponent, UiBuyProcessButtonComponent>();
    // `TabSlider` stands with the tabs although it is a plain component and not a `UiTab`.
    registry
        .Add<UiTab, UiSimpleTab, UiIconSimpleTab, UiWeaponSpecializationTab, UiItemTab, UiRouletteBetTab, TabSlider>();
    // The owner's pool holds `UiBaseToggleComponent`, so a layout's pattern can be any of the four
    // toggle classes. They belong under a `UiToggleDataOwner`, since a toggle with another owner
    // throws as soon as it looks for its group.
    registry.Add<UiToggleDataOwner, UiBaseToggleComponent, UiSimpleToggleComponent, UiTextToggleComponent,
                 UiToggleComponent>();

    registry.Add<UiEntityDataOwner, UiItemDataOwner, UiCarDataOwner, UiPlaycardDataOwner, UiWeaponDataOwner,
                 UiWeaponModificationDataOwner, UiAbilityDataOwner>();
    registry.Add<UiItemIconComponent, UiItemNameComponent, UiItemDescriptionComponent,
                 UiModificationBackgroundObjectDisablerComponent, UiWeaponModificationsListComponent>();
    registry.Add<UiPlaycardIconComponent, UiPlaycardGangIconComponent, UiPlaycardInfoButtonComponent,
                 UiPlaycardLevelComponent, UiPlaycardLevelProgressComponent, UiPlaycardNameComponent>();

    registry.Add<UiMarker, UiBankFreeItemMarker, UiDailyQuestElement, UiTournamentRatingPlayerProfile,
                 UiRatingPlayerProfile, UiLeagueElement, UiModificationSlotElement, UiTalentSlotElement,
                 UiPlaycardWeaponIcon, UiCasinoWheelArrow>();

    registry.Add<UiRectTransformFollower, UiCameraScaleFollower, MobilePlatformActiveObject, WebGlPlatformActiveObject,
                 PcScrollChanger, UiAspectRatioCutter, CameraSizeFitter, Car3DComponent, UiRaycastTarget, UiSpinner,
                 SpinnerAnimationEventListener>();
    // `TabSlider` holds handles to the width and the position changer, so a layout with a slider
    // relies on both of these entries.
    registry.Add<UiHeightProgressChanger, UiWidthProgressChanger, UiSizeDeltaProgressChanger, UiPositionProgressChanger,
                 UiTargetBezierMoveChanger, UiTargetColorChanger, UiTargetMoveByPathChanger, UiTargetPositionChanger,
                 UiTargetRotationChanger, UiTargetScaleChanger, UiTargetSizeDeltaChanger, UiTransformRadialMover,
                 UiCanvasMatchChanger>();
}

}  // namespace scorvex

/*
 * Describes to the scene system the fields of the user interface's components, and adds to a
 * registry those that a template may name. Each `SCORVEX_COMPONENT` line gives a class, then its
 * base, then its fields, so the fields of a base such as `Graphic` or `Control` are listed once,
 * in its own line. The order of fields matters only at the front, where a bare value goes. Some
 * listed fields are private, such as `on_` and `value_`, so a value that a template gives them
 * does not pass through `SetOn` or `SetValue`.
 */
#include "engine/ui/components.h"

#include "engine/scene/component_registry.h"
#include "engine/scene/fields.h"
#include "engine/ui/canvas.h"
#include "engine/ui/drop_down.h"
#include "engine/ui/layout.h"
#include "engine/ui/recycling_list.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/text_input.h"

namespace scorvex::engine {

// A class's first field is the one that a bare value sets (`Plate: ink`, `Row: 12`), so some repeat one of their base.

SCORVEX_COMPONENT(Box, Component, Fit, AnchorMin, AnchorMax, Pivot, Position, SizeDelta, MinSize, MaxSize, Grow,
                  IgnoreLayout, ScaleToFit)
SCORVEX_COMPONENT(Arrangement, Component, Padding, Align)
SCORVEX_COMPONENT(Stack, Arrangement, Spacing, Reverse)
SCORVEX_COMPONENT(Grid, Arrangement, CellSize, Spacing, Columns, Rows)
SCORVEX_COMPONENT(AspectFitter, Component, Ratio, Mode)

SCORVEX_COMPONENT(Canvas, Component, SortingOrder, OverrideSorting, TakesInput, Scaling, DesignSize)
SCORVEX_COMPONENT(OpacityGroup, Component, Alpha, Interactable, BlocksPointer)
SCORVEX_COMPONENT(Clip, Component, Padding)
SCORVEX_COMPONENT(Mask, Component, Mode, ShowGraphic)

SCORVEX_COMPONENT(Graphic, Component, Color, Grey, BlocksPointer, FillAmount, FillFrom)
SCORVEX_COMPONENT(Image, Graphic, Picture, Fit, Align)
SCORVEX_COMPONENT(Plate, Graphic, Color, CutTopLeft, CutTopRight, CutBottomRight, CutBottomLeft, Rounded, Border,
                  BorderColor, Lip, Gradient, EndColor)
SCORVEX_COMPONENT(Label, Graphic, Text, Font, FontSize, Bold, UpperCase, Markup, LineHeight, Tracking, Align, Wrap,
                  MinScale, Ellipsis, ShadowColor, ShadowOffset)

SCORVEX_COMPONENT(Control, Component, Interactable, Feedback, HoverTint, PressedTint, DisabledTint, FadeSeconds)
SCORVEX_COMPONENT(Toggle, Control, on_, WhenOn, WhenOff, Group)
SCORVEX_COMPONENT(ToggleGroup, Component, AllowNone)
SCORVEX_COMPONENT(Slider, Control, value_, Min, Max, WholeNumbers, Direction, Bar, Knob)
SCORVEX_COMPONENT(TextInput, Control, text_, Display, Placeholder, WhenFocused, SelectionColor, MaxLength, Multiline,
                  Secret, WholeNumber)
SCORVEX_RECORD(DropDownOption, Text, Picture)
SCORVEX_COMPONENT(DropDown, Control, Options, value_, Caption, CaptionImage, Popup, List, Item, MaxListHeight)

SCORVEX_COMPONENT(ScrollView, Component, Direction, Content, Ends, Glide, WheelStep, Thumb)
SCORVEX_COMPONENT(RecyclingList, Component, CellInterval, CellOffset, Loop, CellTemplate, CellContainer)
SCORVEX_COMPONENT(ListScroller, Component, Direction, Ends, Sensitivity, Glide, Snap, SnapSpeed, SnapSeconds, Wheel)

void RegisterUiComponents(ComponentRegistry& registry) {
    // `Arrangement`, `Stack`, `Graphic` and `Control` are not added in this function: their tables
    // serve the classes derived from them, as `Grid` builds on `Arrangement`.
    registry.Add<Box, Row, Column, Grid, AspectFitter>();
    registry.Add<Canvas, OpacityGroup, Clip, Mask>();
    registry.Add<Image, Plate, Label>();
    // `Button` declares no `Table` of its own, so `Button::Table()` is the one of `Control`, and a
    // button has just the fields of any control.
    registry.Add<PointerArea, Button, Toggle, ToggleGroup, Slider, TextInput, DropDown>();
    registry.Add<ScrollView, ListScroller>();
}

}  // namespace scorvex::engine

#include "client/screens/tutorial/tutorial_ui.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "base/failures.h"
#include "client/core/core_service.h"
#include "client/core/ui_service.h"
#include "client/net/bus/message_broker.h"
#include "client/net/bus/screen_events.h"
#include "client/net/logging/game_log.h"
#include "client/screens/hub/location_map/location_map_canvas.h"
#include "client/screens/hub/top_panel/top_panel_canvas.h"
#include "client/screens/tutorial/canvas_sorting_enabler.h"
#include "client/ui/framework/canvas_helper.h"
#include "client/ui/framework/state_machine.h"
#include "client/ui/resources/colors.h"
#include "client/ui/widgets/follower.h"
#include "engine/animation/animator.h"
#include "engine/math/transform.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene.h"
#include "engine/tasks/waits.h"
#include "engine/ui/box.h"
#include "engine/ui/painter.h"
#include "shared/data/battle/battle_settings.h"
#include "shared/data/game_data.h"

namespace scorvex {
namespace {

/// The layer of the screens' own elements.
constexpr int UiLayer = 5;
constexpr float HintOffset = 150;
constexpr int HintWidth = 400;
/// How far the bubble's arrow stands out of it, in design units.
constexpr float ArrowTipLength = 18;
/// How long a hint beside a control keeps clearing the texts around it as the screen settles.
constexpr int HintSettleFrames = 30;
/// Where the orders count from while no screen is current.
constexpr int OrderWithoutState = 10000;
/// A bubble of the tutorial stays until the tutorial takes it away.
constexpr float NeverClose = std::numeric_limits<float>::infinity();

engine::Canvas& CanvasOf(engine::Node* node, std::string_view name) {
    auto* canvas = node ? node->GetComponent<engine::Canvas>() : nullptr;
    if (!canvas) throw InvalidOperationException("The tutorial's " + std::string(name) + " has no canvas");
    return *canvas;
}

/// The arrow stands on `position`'s side of the control and points at it.
float ArrowAngle(PopUpPosition position) {
    switch (position) {
        case PopUpPosition::Up: return 0;
        case PopUpPosition::Right: return 270;
        case PopUpPosition::Down: return 180;
        case PopUpPosition::Left: return 90;
    }
    throw ArgumentOutOfRangeException("position");
}

/// How far a hint beside a control keeps from the screen's edges, by the side it stands on, in design units.
struct HintMargins {
    PopUpPosition Side;
    int Left, Right, Bottom, Top;

    engine::Insets Insets() const {
        return {static_cast<float>(Left), static_cast<float>(Top), static_cast<float>(Right),
                static_cast<float>(Bottom)};
    }
};
constexpr HintMargins HintMarginsBySide[] = {{PopUpPosition::Up, 290, 290, 15, 150},
                                             {PopUpPosition::Right, 15, 565, 95, 95},
                                             {PopUpPosition::Down, 290, 290, 150, 15},
                                             {PopUpPosition::Left, 565, 15, 95, 95}};

const HintMargins& MarginsOf(PopUpPosition side) {
    return *std::ranges::find(HintMarginsBySide, side, &HintMargins::Side);
}

PopUpPosition OppositeOf(PopUpPosition side) { return static_cast<PopUpPosition>((static_cast<int>(side) + 2) % 4); }

/// Where a hint beside a control stands by default, from the control's centre.
engine::Vec2 HintOffsetOf(PopUpPosition side) { return Outwards(side) * HintOffset; }

/// How far the arrow reaches out from the centre of its control, in design units.
constexpr float ArrowReach = 250;
/// Sliding along its control's side to clear the texts beside it, the arrow keeps its tip this far in from the
/// control's corners, and this far from the texts, in design units.
constexpr float ArrowCornerInset = 20;
constexpr float ArrowTextGap = 6;
/// The steps by which the arrow draws in towards its control to clear the texts beside it, in design units.
constexpr float ArrowDrawInStep = 4;
/// How often a shown arrow looks again at the texts beside it, in frames.
constexpr int ArrowLookFrames = 10;
/// How far the ring stands out from its control's edges, in design units.
constexpr float RingMargin = 14;

/// The side asked for, or the opposite one when the screen has no room for the arrow there, as the screens put their
/// controls elsewhere than the script expects.
PopUpPosition SideWithRoom(engine::Node& rect, PopUpPosition position) {
    // That of the screen it stands on, not the canvas of its own that lifts it.
    const auto* canvas = rect.Parent() ? rect.Parent()->GetComponentInParent<engine::Canvas>() : nullptr;
    if (!canvas) return position;
    const engine::Vec2 screen = canvas->FullSize();
    const engine::Vec2 centre = engine::Box::Of(rect).ScreenArea().Center() / canvas->ScaleFactor();
    const auto room = [&](PopUpPosition side) {
        switch (side) {
            case PopUpPosition::Up: return screen.Y - centre.Y;
            case PopUpPosition::Right: return screen.X - centre.X;
            case PopUpPosition::Down: return centre.Y;
            case PopUpPosition::Left: return centre.X;
        }
        return 0.0f;
    };
    const PopUpPosition opposite = OppositeOf(position);
    return room(position) >= ArrowReach || room(opposite) < ArrowReach ? position : opposite;
}

/// How far the arrow bobs outwards as its animation plays, in design units: the farthest that its clips move it up.
float BobOf(const engine::Node& pointer) {
    float farthest = 0;
    const auto* animator = pointer.GetComponent<engine::Animator>();
    if (!animator || !animator->Controller()) return farthest;
    for (const auto& layer : animator->Controller()->Layers) {
        for (const auto& state : layer.States) {
            if (!state.Clip) continue;
            for (const auto& track : state.Clip->Tracks) {
                if (track.Property != "position.y") continue;
                for (const auto& key : track.Keys) farthest = std::max(farthest, key.Value.AsFloat());
            }
        }
    }
    return farthest;
}

/// Whether the node shows: nothing above it is switched off, shrunk to nothing or wholly transparent.
bool IsShown(const engine::Node& node) {
    for (const engine::Node* at = &node; at; at = at->Parent()) {
        if (!at->IsActiveSelf() || at->LocalScale().X * at->LocalScale().Y == 0) return false;
        const auto* canvas = at->GetComponent<engine::Canvas>();
        const auto* group = at->GetComponent<engine::OpacityGroup>();
        if ((canvas && !canvas->IsEnabled()) || (group && group->IsEnabled() && group->Alpha <= 0)) return false;
    }
    return true;
}

/// What each of the label's lines covers, in screen pixels.
std::vector<engine::Rect> LineAreas(const engine::Label& label) {
    const engine::Vec2 size = label.GetBox().Size();
    if (size.X <= 0 || size.Y <= 0) return {};
    const engine::Rect box = label.GetBox().ScreenArea();
    const engine::Vec2 perUnit{box.Width() / size.X, box.Height() / size.Y};
    std::vector<engine::Rect> lines;
    for (const auto& line : label.Placed(size).Lines) {
        if (line.Bounds.IsEmpty()) continue;
        lines.push_back({box.Min + engine::Vec2{line.Bounds.Min.X * perUnit.X, line.Bounds.Min.Y * perUnit.Y},
                         box.Min + engine::Vec2{line.Bounds.Max.X * perUnit.X, line.Bounds.Max.Y * perUnit.Y}});
    }
    return lines;
}

engine::Rect Around(const engine::Rect& a, const engine::Rect& b) {
    return {{std::min(a.Min.X, b.Min.X), std::min(a.Min.Y, b.Min.Y)},
            {std::max(a.Max.X, b.Max.X), std::max(a.Max.Y, b.Max.Y)}};
}

engine::Rect Moved(const engine::Rect& area, engine::Vec2 by) { return {area.Min + by, area.Max + by}; }

/// What the label's lines cover together, in screen pixels.
engine::Rect TextArea(const engine::Label& label) {
    std::optional<engine::Rect> text;
    for (const engine::Rect& line : LineAreas(label)) text = text ? Around(*text, line) : line;
    return text.value_or(engine::Rect{});
}

/// How far a hint may go to clear the texts beside its control, in design units: outwards, and along its side.
constexpr float HintStep = 10;
constexpr float HintFarthestOut = 200;
constexpr float HintFarthestAlong = HintWidth / 2.0f;

/// Switches `node` on for the length of `change`, when it is off.
template <class Change>
void WithActive(engine::Node& node, Change change) {
    const bool wasActive = node.IsActiveSelf();
    if (!wasActive) node.SetActive(true);
    change();
    if (!wasActive) node.SetActive(false);
}

}  // namespace

UiTutorialUi::UiTutorialUi(UiTopPanelCanvas* topPanel, CoreService* coreService)
    : coreService_(coreService ? *coreService : throw ArgumentNullException("coreService")) {
    if (!topPanel) throw ArgumentNullException("topPanel");
    const auto arrow = topPanel->InstantiateTutorialArrow();
    const auto hint = topPanel->InstantiateTutorialHint();
    const auto info = topPanel->InstantiateTutorialInfo();

    blockerObject_ = arrow.Blocker;
    blockerImage_ = arrow.BlockerImage;
    blockerCanvas_ = CanvasOf(&arrow.Blocker, "blocker");
    arrowObject_ = arrow.Arrow;
    arrowTransformFollower_ = arrow.ArrowFollower;
    hintObject_ = hint.Hint;
    hintTransformFollower_ = hint.HintFollower;
    blobObject_ = hint.Bubble;
    hintCanvas_ = CanvasOf(&hint.Hint, "hint");
    infoObject_ = info.Info;
    infoText_ = info.InfoText;

    blockerObject_->SetLayer(UiLayer);
    circleObject_ = arrow.Arrow.FindChild("circle_feather_vertical");
    circleCanvas_ = CanvasOf(circleObject_.Get(), "circle");
    circleCanvas_->OverrideSorting = true;
    arrowCanvas_ = CanvasOf(arrow.Arrow.FindChild("Arrow"), "arrow");
    arrowBob_ = BobOf(ArrowPointer());

    blockerObject_->SetActive(false);
    blockerCanvas_->OverrideSorting = true;
    arrowObject_->SetActive(false);
    hintObject_->SetActive(false);
    infoObject_->SetActive(false);

    info.InfoButton.Clicked.Connect(*this, [this] { OnInfoButtonClicked(); });
    // The panel is there in every screen, and is told of each new language.
    topPanel->LanguageChanged.Connect(*this, [this] {
        // Copies, since each call replaces its own.
        if (auto hint = retellHint_; hint && IsHintShown()) hint();
        if (auto info = retellInfo_; info && IsInfoShown()) info();
    });
    HideAll();
}

GameLog& UiTutorialUi::Log() const { return GameLogManager::Default().GetLogger<UiTutorialUi>(LogGroup::Tutorial); }

void UiTutorialUi::Debug(std::string_view message) const {
    if (Log().IsDebugEnabled()) Log().Debug(std::string(message));
}

int UiTutorialUi::Order(int step) const {
    const auto& machine = coreService_.UiService.UiStateMachine;
    return (machine ? machine->MaxSortingOrder() : OrderWithoutState) + step;
}

void UiTutorialUi::Raise(engine::Canvas& canvas, int step) const {
    canvas.SetEnabled(true);
    canvas.SortingOrder = Order(step);
}

bool UiTutorialUi::IsBlocked() const { return blockerObject_ && blockerObject_->IsActiveSelf(); }

void UiTutorialUi::ShowDarkBlocker() {
    Debug("ShowDarkBlocker");
    blockerObject_->SetActive(true);
    blockerCanvas_->OverrideSorting = true;
    Raise(*blockerCanvas_, BlockerOrder);
    blockerImage_->Color = UiColor::TransparencyBlack35;
}

void UiTutorialUi::HideBlocker() {
    Debug("HideBlocker");
    blockerObject_->SetActive(false);
    if (lockedLooks_) ShowLockedLooks(false);
}

void UiTutorialUi::ShowLockedLooks(bool locked) {
    lockedLooks_ = locked;
    auto* canvases = coreService_.UiService.UiCanvasHelper.get();
    if (auto* map = canvases ? canvases->FindCanvas<UiLocationMapCanvas>() : nullptr) {
        map->ShowMissionsLockedForTutorial(locked, wrappedElement_.Get());
    }
}

PopUpPosition UiTutorialUi::ShowArrow(engine::Node& rect, engine::Vec2 uiOffset, PopUpPosition position) {
    ArrowAngle(position);  // fails for a side that is none
    arrowSide_ = SideWithRoom(rect, position);
    const float angle = ArrowAngle(arrowSide_);
    Debug("ShowArrow");
    ShowDarkBlocker();
    // Off and on again, so that its animation starts over.
    arrowObject_->SetActive(false);
    arrowObject_->SetActive(true);
    circleObject_->SetActive(true);
    arrowTransformFollower_->SetUiTransformToFollow(&rect);
    arrowTransformFollower_->SetUiOffset(uiOffset);
    arrowTransformFollower_->SetFollowActiveState(true);
    arrowObject_->SetLocalRotation(engine::Quat::AngleAxis(angle, engine::Vec3::Forward()));
    ArrowPointer().SetLocalPosition({0, ArrowPointer().LocalPosition().Y, ArrowPointer().LocalPosition().Z});
    Raise(*circleCanvas_, CircleOrder);
    Raise(*arrowCanvas_, ArrowOrder);
    WrapElementsToCanvas(rect);
    FitRingTo(rect);
    SlideArrowClearOfTexts(rect);
    engine::ReplaceTask(keepArrowInRoom_, KeepArrowInRoom(rect, position));
    return arrowSide_;
}

engine::Task<> UiTutorialUi::KeepArrowInRoom(engine::Handle<engine::Node> rect, PopUpPosition position) {
    const engine::Node* target = rect.Get();
    std::optional<std::pair<engine::Rect, engine::Vec3>> slidFor;
    for (int frame = 1;; ++frame) {
        co_await engine::NextFrame();
        if (!rect || rect.Get() != target || !arrowObject_ || !arrowObject_->IsActiveSelf()) co_return;
        const PopUpPosition side = SideWithRoom(*rect, position);
        const bool turns = side != arrowSide_;
        if (turns) {
            arrowSide_ = side;
            arrowObject_->SetLocalRotation(engine::Quat::AngleAxis(ArrowAngle(side), engine::Vec3::Forward()));
        }
        // The texts beside it are looked at again as the control or the arrow moves (the arrow follows the control a
        // moment later) or the screen changes size, while the screen settles, and every few frames besides, as texts
        // come and go.
        const std::pair stand{engine::Box::Of(*rect).ScreenArea(), arrowObject_->Position()};
        if (turns || stand != slidFor || frame <= HintSettleFrames || frame % ArrowLookFrames == 0) {
            FitRingTo(*rect);
            SlideArrowClearOfTexts(*rect);
            slidFor = stand;
        }
    }
}

void UiTutorialUi::HideArrow() {
    Debug("HideArrow");
    engine::ReplaceTask(keepArrowInRoom_);
    arrowObject_->SetActive(false);
    arrowTransformFollower_->SetFollowActiveState(false);
}

void UiTutorialUi::ShowHint(std::string_view text, engine::Node* rect, PopUpPosition position) {
    Debug("ShowHint");
    retellHint_ = {};
    if (text.empty()) return Debug("ShowHint, message is empty");
    blockerCanvas_->OverrideSorting = true;
    Raise(*blockerCanvas_, BlockerOrder);
    hintCanvas_->SortingOrder = Order(HintOrder);
    if (!rect) return;
    if (rect->GetComponentInParent<engine::Canvas>()) return ShowHintRect(text, *rect, position);

    // A cell of the battle map: the map stays in sight and can be touched.
    engine::ReplaceTask(keepHintClear_);
    UpdateHintClampValues(position);
    blobObject_->ShowPopUp(std::string(text), position, *rect, {}, NeverClose, HintWidth);
    hintObject_->SetActive(true);
    hintTransformFollower_->SetTransformToFollow(rect);
    hintTransformFollower_->SetUiOffset({});
    hintTransformFollower_->Set3DOffset({position == PopUpPosition::Right ? 0.75f : -0.75f, 0.75f, -0.5f});
    HideBlocker();
    circleObject_->SetActive(false);
}

void UiTutorialUi::ShowHintRect(std::string_view text, engine::Node& rect, PopUpPosition position) {
    ShowHintRect(text, rect, position, HintOffsetOf(position));
}

void UiTutorialUi::ShowHintRect(std::string_view text, engine::Node& rect, PopUpPosition position,
                                engine::Vec2 uiOffset) {
    retellHint_ = {};
    // The bubble takes its size from its text as it comes in, and only then is its place known: where that is on
    // the control's other side, it comes in there.
    blobObject_->ShowPopUp(std::string(text), position, rect, WithZ(uiOffset), NeverClose, HintWidth);
    const HintPlace place = PlaceHint(rect, position, uiOffset);
    if (place.Side != blobObject_->PlaceBeside(position, rect, WithZ(uiOffset)).Side) {
        blobObject_->ShowPopUp(std::string(text), place.Side, rect, WithZ(place.Offset), NeverClose, HintWidth);
        PlaceHint(rect, position, uiOffset);
    }
    hintObject_->SetActive(true);
    // It comes and goes with the control.
    hintTransformFollower_->SetFollowActiveState(true);
    engine::ReplaceTask(keepHintClear_, KeepHintClear(rect, position, uiOffset));
}

UiTutorialUi::HintPlace UiTutorialUi::PlaceHint(engine::Node& rect, PopUpPosition position, engine::Vec2 uiOffset) {
    PopUpBlob& bubble = *blobObject_;
    const auto* canvas = hintObject_->GetComponentInParent<engine::Canvas>();
    const float scale = canvas ? canvas->ScaleFactor() : 1;
    // Whether holding the bubble within its side's margins would move it back over the control, or over the arrow
    // that reaches out from the control on that side. The arrow follows the control a moment later, so its reach is
    // taken rather than where it stands now.
    const auto heldOver = [&](const PopUpBlob::Placement& placed) {
        const engine::Vec2 shift =
            hintTransformFollower_->HoldShift(rect, placed.Offset.XY(), MarginsOf(placed.Side).Insets());
        // Within half a unit, as positions come out of the screen's pixels.
        if (shift.Length() <= 0.5f) return false;
        const engine::Rect held = Moved(placed.Area, shift * scale);
        const engine::Rect control = engine::Box::Of(rect).ScreenArea();
        const engine::Vec2 centre = control.Center();
        const bool sideways = placed.Side == PopUpPosition::Right || placed.Side == PopUpPosition::Left;
        const float gap = placed.Side == PopUpPosition::Right  ? held.Min.X - centre.X
                          : placed.Side == PopUpPosition::Left ? centre.X - held.Max.X
                          : placed.Side == PopUpPosition::Up   ? held.Min.Y - centre.Y
                                                               : centre.Y - held.Max.Y;
        const float halfControl = (sideways ? control.Max.X - control.Min.X : control.Max.Y - control.Min.Y) / 2;
        const bool arrowThere = arrowObject_ && arrowObject_->IsActiveSelf() && arrowSide_ == placed.Side;
        return gap < std::max(halfControl, arrowThere ? ArrowReach * scale : 0.f);
    };
    HintPlace place{position, uiOffset, true};
    PopUpBlob::Placement placed = bubble.PlaceBeside(position, rect, WithZ(uiOffset));
    if (placed.Side != position) {
        // The screen has no room on the side asked for: on the other, it stands where a hint beside a control does.
        placed = bubble.PlaceBeside(placed.Side, rect, WithZ(HintOffsetOf(placed.Side)));
        place = {placed.Side, HintOffsetOf(placed.Side), true};
    }
    if (heldOver(placed)) {
        // Held within its side's margins, the bubble would slide back over the control or the arrow that points at
        // it: it stands on the control's other side, within that side's margins. Where those would hold it over them
        // too, it keeps itself on the screen as a bubble does, clear of the arrow.
        const PopUpPosition other = OppositeOf(placed.Side);
        const PopUpBlob::Placement turned = bubble.PlaceBeside(other, rect, WithZ(HintOffsetOf(other)));
        if (turned.Side == other && !heldOver(turned)) {
            placed = turned;
            place = {other, HintOffsetOf(other), true};
        } else {
            place.Held = false;
        }
    }
    if (place.Held) {
        UpdateHintClampValues(place.Side);
    } else {
        hintTransformFollower_->DropClampInScreen();
    }
    bubble.MoveBeside(placed, rect);
    ClearHintOfTexts(rect, place);
    return place;
}

std::vector<const engine::Label*> UiTutorialUi::LabelsBeside(const engine::Node& control) const {
    const engine::Node* const own[] = {&control, hintObject_.Get(), arrowObject_.Get(), blockerObject_.Get(),
                                       infoObject_.Get()};
    std::vector<const engine::Label*> labels;
    for (const engine::Label* label : engine::Scene::Current().FindComponents<engine::Label>()) {
        const engine::Node& node = label->GetNode();
        if (!label->IsEnabled() || label->Text.empty() || !IsShown(node)) continue;
        if (std::ranges::any_of(own, [&](const engine::Node* part) { return part && node.IsWithin(*part); })) continue;
        labels.push_back(label);
    }
    return labels;
}

std::vector<engine::Rect> UiTutorialUi::TextsBeside(const engine::Node& control) const {
    std::vector<engine::Rect> areas;
    for (const engine::Label* label : LabelsBeside(control)) {
        if (const engine::Rect area = TextArea(*label); !area.IsEmpty()) areas.push_back(area);
    }
    return areas;
}

void UiTutorialUi::FitRingTo(engine::Node& rect) {
    const auto* canvas = rect.Parent() ? rect.Parent()->GetComponentInParent<engine::Canvas>() : nullptr;
    if (!canvas || !circleObject_) return;
    engine::Vec2 size = engine::Box::Of(rect).ScreenArea().Size() / canvas->ScaleFactor();
    // The ring turns with the arrow: on the control's left or right its width runs along the control's height.
    if (arrowSide_ == PopUpPosition::Left || arrowSide_ == PopUpPosition::Right) size = {size.Y, size.X};
    engine::Box::Of(*circleObject_).SetSize(size + engine::Vec2{2 * RingMargin, 2 * RingMargin});
}

void UiTutorialUi::SlideArrowClearOfTexts(engine::Node& rect) {
    engine::Node& pointer = ArrowPointer();
    const engine::Vec3 at = pointer.LocalPosition();
    std::optional<engine::Rect> drawn;
    for (engine::Node* part : pointer.Children()) {
        if (!part->IsActiveSelf()) continue;
        const engine::Rect area = engine::Box::Of(*part).ScreenArea();
        drawn = drawn ? Around(*drawn, area) : area;
    }
    const auto* canvas = arrowObject_->GetComponentInParent<engine::Canvas>();
    if (!drawn || !canvas) return;

    // The arrow's own axes on the screen: along the control's side, and outwards from it. Its turns are quarter ones.
    const engine::Affine turned = engine::Affine::Of(arrowObject_->LocalToWorld());
    const float scale = turned.Right.Length();
    if (scale <= 0) return;
    const bool alongX = std::abs(turned.Right.X) > std::abs(turned.Right.Y);
    const float alongSign = (alongX ? turned.Right.X : turned.Right.Y) > 0 ? 1.0f : -1.0f;
    const auto alongOf = [&](engine::Vec2 point) { return alongX ? point.X : point.Y; };
    const auto acrossOf = [&](engine::Vec2 point) { return alongX ? point.Y : point.X; };

    // What it covers in the middle of the side and out at its rest, through all of its bob, with a little room around
    // it.
    const engine::Vec2 outwards = turned.Up / scale;
    const engine::Rect rest = Moved(*drawn, -(turned.Right * at.X + turned.Up * (at.Y - arrowDrawnIn_)));
    const engine::Rect swept = Around(rest, Moved(rest, turned.Up * arrowBob_));
    const float gap = ArrowTextGap * scale;
    const engine::Rect kept{swept.Min - engine::Vec2{gap, gap}, swept.Max + engine::Vec2{gap, gap}};

    // It may slide along the side as far as keeps its tip in from the control's corners, and draw in as far as
    // brings its tip to the control's edge.
    const engine::Rect control = engine::Box::Of(rect).ScreenArea();
    const float farthest = std::max(0.0f, (alongOf(control.Max) - alongOf(control.Min)) / 2 - ArrowCornerInset * scale);
    const float tipOut =
        engine::Dot(rest.Center() - control.Center(), outwards) - std::abs(acrossOf(rest.Max) - acrossOf(rest.Min)) / 2;
    const float deepest = std::max(0.0f, tipOut - std::abs(acrossOf(control.Max) - acrossOf(control.Min)) / 2);
    const engine::Rect screen{{0, 0}, canvas->FullSize() * canvas->ScaleFactor()};
    const auto labels = LabelsBeside(rect);

    // The nearest shift along the side that clears every text with the arrow drawn in by `in` screen pixels.
    const auto clearShift = [&](float in) -> std::optional<float> {
        const engine::Rect near = Moved(kept, -outwards * in);
        const engine::Rect sweptNear = Moved(swept, -outwards * in);
        // The shifts along the side, in screen pixels, that would cover a text: open spans, one for each line in its
        // way.
        std::vector<std::pair<float, float>> covering;
        for (const engine::Label* label : labels) {
            for (const engine::Rect& line : LineAreas(*label)) {
                if (acrossOf(line.Max) <= acrossOf(near.Min) || acrossOf(line.Min) >= acrossOf(near.Max)) continue;
                covering.emplace_back(alongOf(line.Min) - alongOf(near.Max), alongOf(line.Max) - alongOf(near.Min));
            }
        }
        // The nearest place clear of them all lies in the middle or at the end of one of those spans.
        std::vector<float> places{0};
        for (const auto& [from, to] : covering) places.insert(places.end(), {from, to});
        std::ranges::stable_sort(places, [](float a, float b) { return std::abs(a) < std::abs(b); });
        const auto fits = [&](float shift) {
            if (std::abs(shift) > farthest) return false;
            if (std::ranges::any_of(covering,
                                    [&](const auto& span) { return span.first < shift && shift < span.second; }))
                return false;
            const engine::Rect moved = Moved(sweptNear, alongX ? engine::Vec2{shift, 0} : engine::Vec2{0, shift});
            return shift == 0 || screen.Intersection(moved) == moved;
        };
        const auto clear = std::ranges::find_if(places, fits);
        if (clear == places.end()) return std::nullopt;
        return *clear;
    };
    // How many lines of text it covers in the middle of the side, drawn in by `in` screen pixels.
    const auto coveredLines = [&](float in) {
        const engine::Rect near = Moved(kept, -outwards * in);
        std::ptrdiff_t count = 0;
        for (const engine::Label* label : labels) {
            count +=
                std::ranges::count_if(LineAreas(*label), [&](const engine::Rect& line) { return line.Overlaps(near); });
        }
        return count;
    };
    float in = 0;
    std::optional<float> shift = clearShift(0);
    const float step = ArrowDrawInStep * scale;
    while (!shift && in < deepest) {
        in = std::min(deepest, in + step);
        shift = clearShift(in);
    }
    if (!shift) {
        // Nowhere clears them all: in the middle, drawn in as far as covers the fewest.
        in = 0;
        auto fewest = coveredLines(0);
        for (float nearer = step; fewest > 0 && nearer < deepest + step; nearer += step) {
            const float tried = std::min(deepest, nearer);
            if (const auto covered = coveredLines(tried); covered < fewest) {
                fewest = covered;
                in = tried;
            }
        }
    }
    pointer.SetLocalPosition({alongSign * shift.value_or(0) / scale, at.Y, at.Z});
    // The arrow's parts stand out from the pointer, which its bob moves: they are what draws in.
    const float drawnIn = in / scale;
    for (engine::Node* part : pointer.Children()) {
        engine::Box& box = engine::Box::Of(*part);
        box.MoveTo(box.Position + engine::Vec2{0, arrowDrawnIn_ - drawnIn});
    }
    arrowDrawnIn_ = drawnIn;
}

bool UiTutorialUi::ClearHintOfTexts(engine::Node& rect, const HintPlace& place) {
    const std::optional<engine::Rect>& shown = blobObject_->PlacedArea();
    if (!shown) return false;
    const std::vector<engine::Rect> texts = TextsBeside(rect);
    const auto coversText = [&](const engine::Rect& area) {
        return std::ranges::any_of(texts, [&](const engine::Rect& label) { return area.Overlaps(label); });
    };
    if (!coversText(*shown)) return false;

    // On the side that the bubble stands on, the nearest place that covers no text: further out, or slid along the
    // side with its arrow still at the control. Where there is none, it stays.
    const engine::Vec3 asked = WithZ(place.Offset);
    const PopUpBlob::Target target = PopUpBlob::Measure(rect);
    const PopUpBlob::Placement first = blobObject_->PlaceBeside(place.Side, target, asked);
    const engine::Vec2 out = Outwards(first.Side);
    const bool sideways = out.X != 0;
    const float tip = std::abs(sideways ? first.Offset.X : first.Offset.Y);
    for (float distance = HintStep; distance <= HintFarthestOut + HintFarthestAlong; distance += HintStep) {
        for (float further = 0; further <= std::min(distance, HintFarthestOut); further += HintStep) {
            const float along = distance - further;
            if (along > HintFarthestAlong) continue;
            for (const float slide : {along, -along}) {
                engine::Vec3 offset = asked;
                (sideways ? offset.X : offset.Y) = (sideways ? out.X : out.Y) * (tip - ArrowTipLength + further);
                const PopUpBlob::Placement placed = blobObject_->PlaceBeside(place.Side, target, offset, slide);
                if (placed.Side != first.Side || !placed.IsOnScreen || !placed.ReachesTarget ||
                    coversText(placed.Area) ||
                    (place.Held && !hintTransformFollower_->FitsInScreen(rect, placed.Offset.XY(),
                                                                         MarginsOf(placed.Side).Insets()))) {
                    continue;
                }
                blobObject_->MoveBeside(placed, rect);
                return true;
            }
        }
    }
    return false;
}

engine::Task<> UiTutorialUi::KeepHintClear(engine::Handle<engine::Node> rect, PopUpPosition position,
                                           engine::Vec2 uiOffset) {
    // The screen beside the control may still be settling as the hint comes: it is looked at again for a moment, and
    // whenever the control moves or the screen changes size.
    const engine::Node* target = rect.Get();
    const auto* canvas = hintObject_->GetComponentInParent<engine::Canvas>();
    const auto standOf = [&] {
        return std::pair{engine::Box::Of(*rect).ScreenArea(), canvas ? canvas->FullSize() : engine::Vec2{}};
    };
    auto placedFor = standOf();
    for (int frame = 0;; ++frame) {
        co_await engine::NextFrame();
        if (!rect || rect.Get() != target || !hintObject_ || !hintObject_->IsActiveSelf()) co_return;
        const auto stand = standOf();
        if (frame >= HintSettleFrames && stand == placedFor) continue;
        PlaceHint(*rect, position, uiOffset);
        placedFor = stand;
    }
}

void UiTutorialUi::ShowHintBeyondArrow(std::string_view text, engine::Node& rect) {
    Debug("ShowHint");
    if (text.empty()) return Debug("ShowHint, message is empty");
    blockerCanvas_->OverrideSorting = true;
    Raise(*blockerCanvas_, BlockerOrder);
    hintCanvas_->SortingOrder = Order(HintOrder);
    constexpr float Beyond = ArrowReach + 20;
    const engine::Vec2 offset = arrowSide_ == PopUpPosition::Up      ? engine::Vec2{0, Beyond}
                                : arrowSide_ == PopUpPosition::Right ? engine::Vec2{Beyond, 0}
                                : arrowSide_ == PopUpPosition::Down  ? engine::Vec2{0, -Beyond}
                                                                     : engine::Vec2{-Beyond, 0};
    ShowHintRect(text, rect, arrowSide_, offset);
}

std::string UiTutorialUi::HintOfGameData(std::string_view hintId) const {
    return coreService_.GameData().GetTutorialBattleHints(hintId).Message.CurrentText().value_or("");
}

void UiTutorialUi::ShowGameHint(std::string hintId, engine::Node* rect, PopUpPosition position) {
    ShowHint(HintOfGameData(hintId), rect, position);
    if (!rect || !IsHintShown()) return;
    retellHint_ = [this, hintId = std::move(hintId), target = engine::Handle<engine::Node>(rect), position] {
        if (target) ShowGameHint(hintId, target.Get(), position);
    };
}

void UiTutorialUi::ShowGameHintBeyondArrow(std::string hintId, engine::Node& rect) {
    ShowHintBeyondArrow(HintOfGameData(hintId), rect);
    if (!IsHintShown()) return;
    retellHint_ = [this, hintId = std::move(hintId), target = engine::Handle<engine::Node>(rect)] {
        if (target) ShowGameHintBeyondArrow(hintId, *target);
    };
}

void UiTutorialUi::ShowGameInfo(std::string hintId) {
    ShowInfo(HintOfGameData(hintId));
    if (IsInfoShown()) retellInfo_ = [this, hintId = std::move(hintId)] { infoText_->Text = HintOfGameData(hintId); };
}

const std::string& UiTutorialUi::HintText() const { return blobObject_->Text(); }

void UiTutorialUi::UpdateHintClampValues(PopUpPosition position) {
    const HintMargins& margins = MarginsOf(position);
    hintTransformFollower_->SetClampInScreen(margins.Left, margins.Right, margins.Bottom, margins.Top);
}

void UiTutorialUi::HideHint() {
    Debug("HideHint");
    engine::ReplaceTask(keepHintClear_);
    hintObject_->SetActive(false);
    hintTransformFollower_->SetFollowActiveState(false);
}

void UiTutorialUi::ShowInfo(std::string_view text) {
    retellInfo_ = {};
    if (text.empty()) return Debug("ShowInfo, message is empty");
    ShowDarkBlocker();
    infoText_->Text = std::string(text);
    infoObject_->SetActive(true);
    // Over the blocker, with the hints.
    Raise(CanvasOf(infoObject_.Get(), "info panel"), HintOrder);
}

void UiTutorialUi::HideInfo() {
    Debug("HideInfo");
    infoObject_->SetActive(false);
}

void UiTutorialUi::OnInfoButtonClicked() {
    HideBlocker();
    HideInfo();
    MessageBroker::Ui.Publish(UiTutorialInfoClosedEvent{});
}

void UiTutorialUi::HideAll() {
    Debug("HideAll");
    HideBlocker();
    HideArrow();
    UnwrapCanvasElement();
    HideHint();
    HideInfo();
}

void UiTutorialUi::WrapElementsToCanvas(engine::Node& element) {
    Debug("WrapElementsToCanvas");
    if (wrappedElement_.Get() == &element) return Debug("WrapElementsToCanvas object is the same");
    if (lastWrappedElement_.Get() == &element) {
        // The canvas that it was given last goes only at the end of this frame.
        engine::ReplaceTask(wrapAgain_, WrapAgainNextFrame(element));
        return;
    }
    WrapElementsToCanvasWithoutRayCast(element);
    element.GetComponent<engine::Canvas>()->TakesInput = true;
}

engine::Task<> UiTutorialUi::WrapAgainNextFrame(engine::Handle<engine::Node> element) {
    co_await engine::WaitFrames(1);
    // This is what `wrapAgain_` holds, and the lifting below must not stop it halfway.
    wrapAgain_ = {};
    lastWrappedElement_ = nullptr;
    if (element) WrapElementsToCanvas(*element);
}

void UiTutorialUi::WrapElementsToCanvasWithoutRayCast(engine::Node& element) {
    if (wrappedElement_.Get() == &element) return;
    UnwrapCanvasElement();
    wrappedElement_ = element;
    lastWrappedElement_ = element;
    WithActive(element, [&] {
        auto* canvas = element.GetComponent<engine::Canvas>();
        if (canvas) {
            wrappedCanvasBefore_ =
                CanvasBefore{canvas->SortingOrder, canvas->OverrideSorting, canvas->TakesInput, canvas->IsEnabled()};
        } else {
            wrappedCanvasBefore_.reset();
            canvas = &element.AddComponent<engine::Canvas>();
            // Without a receiver of its own, touches go where they went before: nowhere.
            canvas->TakesInput = false;
        }
        element.GetOrAddComponent<UiTutorialCanvasSortingEnabler>();
        canvas->OverrideSorting = true;
        Raise(*canvas, LiftedOrder);
    });
    // A marker lifted a frame late is lit again.
    if (lockedLooks_) ShowLockedLooks(true);
}

void UiTutorialUi::UnwrapCanvasElement() {
    Debug("UnwrapCanvasElement");
    // A control that was to be lifted again stays down as well.
    engine::ReplaceTask(wrapAgain_);
    engine::Node* element = wrappedElement_.Get();
    wrappedElement_ = nullptr;
    if (!element) return;
    WithActive(*element, [&] {
        // At once: on a canvas that the control keeps, the keeper would go on forcing its sorting.
        if (auto* keeper = element->GetComponent<UiTutorialCanvasSortingEnabler>()) keeper->DestroyNow();
        auto* canvas = element->GetComponent<engine::Canvas>();
        if (!canvas) return;
        if (const auto before = std::exchange(wrappedCanvasBefore_, std::nullopt)) {
            // A canvas that the control had of its own stays, as it was.
            canvas->SortingOrder = before->SortingOrder;
            canvas->OverrideSorting = before->OverrideSorting;
            canvas->TakesInput = before->TakesInput;
            canvas->SetEnabled(before->Enabled);
        } else {
            canvas->DestroyNow();
        }
    });
}

engine::Owner& UiTutorialUi::GetFieldValue(const engine::Component& target, std::string_view fieldName) {
    const auto fail = [&]() -> engine::Owner& {
        throw ArgumentNullException("field is null for name: " + std::string(fieldName) +
                                    " in object:" + target.TypeName());
    };
    const FieldInfo* field = engine::FindField(target.GetType().Table(), fieldName);
    if (!field) return fail();
    const auto* handle = dynamic_cast<const engine::HandleInfo*>(&field->Type());
    if (!handle) return fail();
    // A component's table counts its offsets from the component itself, its first base.
    engine::Owner* value =
        engine::HandleInfo::Target(static_cast<const char*>(static_cast<const void*>(&target)) + field->Offset);
    return value ? *value : fail();
}

engine::Owner& UiTutorialUi::GetCanvasFieldValue(std::string_view canvasType, std::string_view fieldName) const {
    const auto* canvas = coreService_.UiService.UiCanvasHelper->FindCanvas(canvasType);
    if (!canvas) throw InvalidOperationException("Can't find canvas by type: " + std::string(canvasType));
    return GetFieldValue(*canvas, fieldName);
}

engine::Node& UiTutorialUi::GetRect(std::string_view canvasType, std::string_view fieldName) const {
    engine::Owner& value = GetCanvasFieldValue(canvasType, fieldName);
    if (auto* node = dynamic_cast<engine::Node*>(&value)) return *node;
    auto* component = dynamic_cast<engine::Component*>(&value);
    if (!component) throw ArgumentNullException(std::string(fieldName));
    return component->GetNode();
}

}  // namespace scorvex

/*
 * Steps a sliding list by the mouse wheel, spaces its cells for the screen, and fills the cells
 * for playcards, cars and skin pictures. A wheel turn ends in a scroll whose reported destination
 * becomes the context's selected index. A cell being filled compares its own index with that one
 * and, if they match, reports itself to the host.
 */
#include "client/ui/widgets/cards/card_lists.h"

#include <algorithm>
#include <cmath>

#include "client/ui/models/playcard_data.h"
#include "client/ui/models/view_records.h"
#include "client/ui/widgets/cards/car_card_element.h"
#include "client/ui/widgets/cards/card_element.h"
#include "engine/scene/fields.h"
#include "engine/tasks/waits.h"
#include "engine/ui/input.h"
#include "engine/ui/screen.h"

namespace scorvex {

// Shared steps

float CardReelSteps::WidenedInterval(float base, float aspect) {
    // Distance from this shape counts both ways, so a squarer screen widens the gaps too: with a
    // base of 100, 16:9 gives about 122.4 and 1:1 gives 116.5.
    constexpr float Standard = 1.33f;
    aspect = std::clamp(aspect, 1.0f, 1.8f);
    return base + std::abs(aspect - Standard) * base * 0.5f;
}

void CardReelSteps::ReadWheel(engine::ListScroller& scroller, std::shared_ptr<const ReelScrollContext> context,
                              float scrollDuration, int frameEnds) {
    if (alreadyMovingToCard_) return;
    const float value = engine::Input::Current().Wheel().Y;
    if (std::abs(value) < 0.01f) return;
    // Set before the step starts, because Step clears the flag at its end; set afterwards, it
    // could undo that and leave the wheel blocked.
    alreadyMovingToCard_ = true;
    step_ = Step(scroller, std::move(context), value > 0 ? -1 : 1, 2 * scrollDuration, frameEnds);
    step_.Forget();
}

engine::Task<> CardReelSteps::Step(engine::ListScroller& scroller, std::weak_ptr<const ReelScrollContext> context,
                                   std::int32_t direction, float seconds, int frameEnds) {
    // Scroller and context may both go during the wait, so neither is kept alive here and both are
    // tested again before the move.
    const engine::Handle<engine::ListScroller> held(scroller);
    for (int i = 0; i < frameEnds; ++i) co_await engine::EndOfFrame();
    // From the entry current now, which a press during the wait may have changed. The scroller clamps the destination
    // and reports it, which moves the selection.
    const auto current = context.lock();
    if (held && current) held->ScrollTo(current->SelectedIndex() + direction, seconds);
    alreadyMovingToCard_ = false;
}

bool CardReelSteps::SpaceForScreen(engine::RecyclingList& list, float minAspect, float maxAspect,
                                   float (*interval)(float, float)) {
    const auto& screen = engine::Screen::Current();
    const float aspect = std::clamp(static_cast<float>(screen.Width) / static_cast<float>(std::max(screen.Height, 1)),
                                    minAspect, maxAspect);
    if (std::abs(aspect - lastAspectRationUsed_) < 0.01f) return false;
    lastAspectRationUsed_ = aspect;
    // Worked out from the kept base, not from the present spacing, so repeated changes of shape
    // don't add up. KeepBaseInterval must have run first.
    list.CellInterval = interval(baseIntervalValue_, aspect);
    return true;
}

// Playcards

SCORVEX_COMPONENT(PlayCardReelCell, engine::ListCell, card_, pressButton_, group_, animation_)

void PlayCardReelCell::OnCreated() {
    CardReelCell::OnCreated();
    PressWith(*pressButton_, *this);
}

void PlayCardReelCell::UpdateContent(const PlaycardDataReelScroll& record) {
    if (!Context()) return;
    const auto selected = Context()->SelectedIndex();
    card_->SetPlaycardMode(record.CardMode);
    card_->SetPlaycardData(record.Data);
    const bool current = DataIndex() == selected;
    const auto& data = card_->GetData();
    // A playcard that is not owned can be the current entry, but its card is not selected; the
    // cell is still reported below.
    if (current && data && data->Entity) {
        card_->Select();
    } else {
        card_->UnSelect();
    }
    if (current) ReportSelected(*this);
}

void PlayCardReelCell::UpdatePosition(float position) {
    CardReelCell::UpdatePosition(position);
    const float alpha = group_->Alpha;
    // Only a crossing of the limit redraws: from 0, an opacity of 0.05 does nothing, 0.3 redraws,
    // 0.6 does not, and a fall to 0.1 counts as hidden and redraws.
    if ((lastVisibility_ <= AlphaCheckValue) != (alpha <= AlphaCheckValue)) {
        lastVisibility_ = alpha;
        card_->UpdateUi();
    }
}

SCORVEX_COMPONENT(PlaycardReelScroll, engine::RecyclingList, scroller_, scrollDuration_,
                  IsCellIntevalResolitionDepended)

// Cars

SCORVEX_COMPONENT(CarCardReelCell, engine::ListCell, card_, pressButton_, animation_)

void CarCardReelCell::OnCreated() {
    CardReelCell::OnCreated();
    PressWith(*pressButton_, *this);
}

void CarCardReelCell::UpdateContent(const CarDataReelScroll& record) {
    if (!Context() || !record.CarData) return;
    const bool current = DataIndex() == Context()->SelectedIndex();
    card_->SetCarData(record.CarData, false, false, false, true);
    if (current && card_->GetEntity()) {
        card_->Select();
    } else {
        card_->UnSelect();
    }
    // The car list refills its cells on every move, so the host's handler can run many times for
    // the same car.
    if (current) ReportSelected(*this);
}

SCORVEX_COMPONENT(CarCardReelScroll, engine::RecyclingList, scroller_, scrollDuration_)

// Skin pictures

SCORVEX_COMPONENT(SkinFullScreenReelCell, engine::ListCell, picture_, animation_)

void SkinFullScreenReelCell::UpdateContent(const SkinsFullScreenReelScrollData& record) {
    if (!Context()) return;
    // Cells are reused, so a record without a picture needs the transparent one to cover what the
    // cell showed before.
    ShowPicture(*picture_, record.SpriteToSet ? record.SpriteToSet : UiResourcesHelper::TransparentSprite());
    if (DataIndex() == Context()->SelectedIndex()) ReportSelected(*this);
}

SCORVEX_COMPONENT(SkinsFullScreenReelScroll, engine::RecyclingList, scroller_, scrollDuration_,
                  IsCellIntevalResolitionDepended)

}  // namespace scorvex

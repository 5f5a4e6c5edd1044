/*
 * Shows big pictures in a recycling list and keeps one index as the current one. UpdateData hands
 * over the records and tells the scroller their count; the scroller then sends back positions,
 * which move the cells, and the index it settles on. That index is stored in the context that the
 * list shares with its cells, and the refill after it lets the matching cell report itself to the
 * host. OnCreated makes the context, so it must have run before a selection.
 */
#include "client/ui/widgets/cards/skins_reel_scroll.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/fields.h"
#include "engine/ui/screen.h"

namespace scorvex {

SCORVEX_COMPONENT(SkinFullScreenReelCell, engine::ListCell, image_, group_)

void SkinFullScreenReelCell::UpdateContent(const SkinsFullScreenReelScrollData& record) {
    // Without a context there is no current index to compare with, so the cell is left as it was,
    // picture included.
    if (!Context()) return;
    ShowPicture(*image_, record.SpriteToSet);
    // The report goes out on every fill of the current cell, not only when the index changes, so
    // the host may get the same index several times.
    if (DataIndex() == Context()->SelectedIndex() && Context()->OnItemSelected) {
        auto call = Context()->OnItemSelected;  // a copy, since it may be replaced from within
        call(*this);
    }
}

void SkinFullScreenReelCell::UpdatePosition(float position) {
    ListCellOf::UpdatePosition(position);
    // The middle of the view is 0.5. A cell at 0.75 is 0.5 away, which gives scale 0.85 and
    // opacity 0.7; the cap at 1 keeps cells beyond the edges at 0.7 and 0.4.
    const float away = std::min(std::fabs(position - 0.5f) * 2, 1.0f);
    const float scale = 1 - 0.3f * away;
    GetNode().SetLocalScale({scale, scale, 1});
    if (group_) group_->Alpha = 1 - 0.6f * away;
}

SCORVEX_COMPONENT(SkinsFullScreenReelScroll, engine::RecyclingList, scroller_, scrollDuration_,
                  isCellIntevalResolitionDepended_)

float SkinsFullScreenReelScroll::IntervalFor(float aspect, float baseInterval) {
    // The distance from 1.33 counts both ways: a base of 0.4 stays 0.4 at 1.33, and becomes 0.466
    // at 1.0 and 0.494 at 1.8.
    const float shape = std::clamp(aspect, 1.0f, 1.8f);
    return baseInterval + std::fabs(shape - 1.33f) * baseInterval * 0.5f;
}

void SkinsFullScreenReelScroll::OnCreated() {
    RecyclingListOf::OnCreated();
    scroller_->Moved.Connect(*this, [this](float position) { UpdatePosition(position); });
    scroller_->ItemSelected.Connect(*this, [this](int index) { HandleItemSelected(index); });
    auto context = std::make_shared<SkinsFullScreenContext>();
    context->OnItemPressed = [this](SkinFullScreenReelCell& cell) { UpdateSelection(cell.DataIndex(), false); };
    context->OnItemSelected = [this](SkinFullScreenReelCell& cell) {
        if (onSelectedCell_) {
            auto call = onSelectedCell_;  // a copy, since it may be replaced from within
            call(cell);
        }
    };
    SetContext(std::move(context));
    // The layout's interval is saved before AdaptInterval overwrites CellInterval. Each later
    // value is worked out from this base, so repeated resizes do not add up.
    baseIntervalValue_ = CellInterval;
    AdaptInterval();
}

void SkinsFullScreenReelScroll::OnLateUpdate() { AdaptInterval(); }

void SkinsFullScreenReelScroll::AdaptInterval() {
    if (!isCellIntevalResolitionDepended_) return;
    const auto& screen = engine::Screen::Current();
    if (screen.Height <= 0) return;
    const float aspect = std::clamp(static_cast<float>(screen.Width) / static_cast<float>(screen.Height), 1.0f, 1.8f);
    // Both sides are clamped, so going from 2.0 to 2.4 changes nothing. The first pass always gets
    // through, since the stored value starts at 0 and the aspect is at least 1.
    if (std::fabs(aspect - lastAspectRationUsed_) < 0.01f) return;
    lastAspectRationUsed_ = aspect;
    CellInterval = IntervalFor(aspect, baseIntervalValue_);
    UpdateContents();
}

void SkinsFullScreenReelScroll::HandleItemSelected(std::int32_t index) {
    // The index goes in before the refill, because the cells compare themselves with it while they
    // are filled.
    Context()->SetSelectedIndex(index);
    UpdateContents(true);
}

void SkinsFullScreenReelScroll::UpdateData(std::shared_ptr<std::vector<SkinsFullScreenReelScrollData>> records) {
    Records = std::move(records);
    scroller_->SetDataCount(DataCount());
    UpdateContents(true);
}

void SkinsFullScreenReelScroll::UpdateSelection(std::int32_t index, bool force) {
    if (index < 0 || index >= DataCount()) return;
    // Stored ahead of the scroller's move, so if the scroller later names the same index,
    // SetSelectedIndex finds no change and raises no second event.
    Context()->SetSelectedIndex(index);
    if (force) {
        scroller_->JumpTo(index);
    } else {
        scroller_->ScrollTo(index, scrollDuration_);
    }
    UpdateContents(true);
}

}  // namespace scorvex

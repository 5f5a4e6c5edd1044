#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "client/ui/resources/resources.h"
#include "client/ui/widgets/cards/reel_scroll.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/recycling_list.h"

namespace scorvex {

/// One picture of the full-screen list.
struct SkinsFullScreenReelScrollData {
    PictureRef SpriteToSet;
};

class SkinFullScreenReelCell;
using SkinsFullScreenContext = ReelScrollContextOf<SkinFullScreenReelCell>;

/// Shows one picture; the current one reports itself to the host whenever it is filled.
class SkinFullScreenReelCell final : public engine::ListCellOf<SkinsFullScreenReelScrollData, SkinsFullScreenContext> {
public:
    static const RecordType& Table();

    void UpdateContent(const SkinsFullScreenReelScrollData& record) override;
    /// Slides across the view, and grows smaller and fainter away from its middle.
    void UpdatePosition(float position) override;

    const engine::Image& Picture() const { return *image_; }

private:
    engine::Handle<engine::Image> image_;
    engine::OptionalHandle<engine::OpacityGroup> group_;
};

/// The horizontal list of a playcard's big pictures. Its cells stand further apart on screens wider than 4:3.
class SkinsFullScreenReelScroll final
    : public engine::RecyclingListOf<SkinsFullScreenReelScrollData, SkinsFullScreenContext> {
public:
    static const RecordType& Table();

    /// The cell interval for a screen of that shape, from the layout's own.
    static float IntervalFor(float aspect, float baseInterval);

    /// The list is held, not copied.
    void UpdateData(std::shared_ptr<std::vector<SkinsFullScreenReelScrollData>> records);
    /// Jumps with `force`, else scrolls; an index outside the list does nothing.
    void UpdateSelection(std::int32_t index, bool force);
    const SkinsFullScreenReelScrollData& GetDataByIndex(std::int32_t index) const { return Records->at(index); }
    std::int32_t Count() const { return DataCount(); }
    std::int32_t SelectedIndex() const { return Context() ? Context()->SelectedIndex() : -1; }

    void OnSelected(std::function<void(SkinFullScreenReelCell&)> callback) { onSelectedCell_ = std::move(callback); }

protected:
    void OnCreated() override;
    void OnLateUpdate() override;

private:
    void HandleItemSelected(std::int32_t index);
    void AdaptInterval();

    engine::Handle<engine::ListScroller> scroller_;
    float scrollDuration_ = 0.4f;
    bool isCellIntevalResolitionDepended_ = true;
    float baseIntervalValue_ = 0;
    float lastAspectRationUsed_ = 0;
    std::function<void(SkinFullScreenReelCell&)> onSelectedCell_;
};

}  // namespace scorvex

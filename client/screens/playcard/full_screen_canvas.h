#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/shared.h"
#include "client/ui/framework/ui_canvas.h"
#include "client/ui/resources/resources.h"
#include "engine/ui/controls.h"

namespace scorvex {

class PlaycardData;
struct PlaycardSkinTemplate;
class SkinFullScreenReelCell;
class SkinsFullScreenReelScroll;
struct SkinsFullScreenReelScrollData;

/// A playcard's big pictures full screen, one for each level it has reached and each picture once, in a list that
/// scrolls sideways with a button each way. It opens on the newest.
class UiPlaycardFullScreenCanvas final : public UiCanvas {
public:
    static const RecordType& Table();

    void Initialize() override;
    void EnterToState(UiState& state) override;

    void UpdateStateParameter(const PlaycardData& playcardData);
    void OnRightButtonPressed();
    void OnLeftButtonPressed();

    /// What the list shows, in order.
    const std::vector<SkinsFullScreenReelScrollData>& Shown() const;
    std::int32_t CurrentSelected() const { return currentSelected_; }
    const SkinsFullScreenReelScroll& List() const { return *skinsFullScreenReelScroll_; }

private:
    void ClearPrevious();
    engine::Task<> LoadPlaycardLevelSprite(const PlaycardSkinTemplate* skin, std::int32_t index, std::uint64_t load);
    void PlaycardLevelSkinLoaded(const PictureRef& sprite, std::int32_t index);
    void AllSpritesLoaded();
    void OnSelected(SkinFullScreenReelCell& cell);
    void ShowList(std::vector<SkinsFullScreenReelScrollData> entries);

    engine::Handle<SkinsFullScreenReelScroll> skinsFullScreenReelScroll_;
    engine::Handle<engine::Button> leftButton_;
    engine::Handle<engine::Button> rightButton_;

    std::int32_t playcardLevel_ = 0;
    std::int32_t spritesToLoad_ = 0;
    std::int32_t currentSelected_ = 0;
    /// By level index, 0 for level 1.
    std::map<std::int32_t, PictureRef> loadedSprites_;
    std::string lastLoadedTemplateId_;
    std::shared_ptr<std::vector<SkinsFullScreenReelScrollData>> shown_;
    /// Counts the loads, so that pictures of an earlier one are ignored.
    std::uint64_t load_ = 0;
    std::vector<engine::Task<>> loads_;
};

}  // namespace scorvex

/*
 * Shows the level pictures of one playcard in a sideways list. UpdateStateParameter starts a load
 * for each level reached; answers that are still current gather in loadedSprites_, and once their
 * number meets spritesToLoad_, AllSpritesLoaded drops the repeats and hands the rest to the list.
 * The list reports a selection through OnSelected, which sets the two buttons and the index from
 * which they step.
 */
#include "client/screens/playcard/full_screen_canvas.h"

#include <algorithm>

#include "client/screens/playcard/playcard_states.h"
#include "client/ui/models/playcard_data.h"
#include "client/ui/resources/icons.h"
#include "client/ui/widgets/cards/card_lists.h"
#include "engine/scene/fields.h"

namespace scorvex {

SCORVEX_COMPONENT(UiPlaycardFullScreenCanvas, UiCanvas, skinsFullScreenReelScroll_, leftButton_, rightButton_)

void UiPlaycardFullScreenCanvas::Initialize() {
    UiCanvas::Initialize();
    rightButton_->Clicked.Connect(*this, [this] { OnRightButtonPressed(); });
    leftButton_->Clicked.Connect(*this, [this] { OnLeftButtonPressed(); });
}

void UiPlaycardFullScreenCanvas::EnterToState(UiState& state) {
    if (auto* scroll = state.As<UiPlaycardSrollState>()) UpdateStateParameter(*scroll->PlaycardData());
}

const std::vector<SkinsFullScreenReelScrollData>& UiPlaycardFullScreenCanvas::Shown() const {
    // Serves callers that ask before the first list is set: the returned reference needs an object
    // that outlives the call.
    static const std::vector<SkinsFullScreenReelScrollData> none;
    return shown_ ? *shown_ : none;
}

void UiPlaycardFullScreenCanvas::UpdateStateParameter(const PlaycardData& playcardData) {
    // The earlier pictures go first, as they would otherwise count towards the new total.
    loadedSprites_.clear();
    for (auto& load : loads_) load.Stop();
    loads_.clear();
    const std::string& templateId = Dereference(playcardData.PlaycardTemplate).Id;
    // The same playcard opened again keeps its old pictures on show until the new ones are in; a
    // different one is blanked at once.
    if (!lastLoadedTemplateId_.empty() && lastLoadedTemplateId_ != templateId) ClearPrevious();
    lastLoadedTemplateId_ = templateId;
    // The total is set before the first load starts, because each answer is compared with it.
    // Level 3 loads the indices 0, 1 and 2, the pictures of levels 1 to 3.
    playcardLevel_ = spritesToLoad_ = playcardData.Level();
    const std::uint64_t load = ++load_;
    const PlaycardSkinTemplate* skin = playcardData.CurrentSkinTemplate();
    if (playcardLevel_ >= 1) {
        for (std::int32_t index = 0; index < playcardLevel_; ++index) {
            loads_.push_back(StartRoutine(LoadPlaycardLevelSprite(skin, index, load)));
        }
    } else {
        // Stated so: a playcard below level 1 shows the picture of level 2.
        spritesToLoad_ = 1;
        loads_.push_back(StartRoutine(LoadPlaycardLevelSprite(skin, 1, load)));
    }
}

void UiPlaycardFullScreenCanvas::ClearPrevious() {
    ShowList({SkinsFullScreenReelScrollData{.SpriteToSet = UiResourcesHelper::TransparentSprite()}});
}

engine::Task<> UiPlaycardFullScreenCanvas::LoadPlaycardLevelSprite(const PlaycardSkinTemplate* skin, std::int32_t index,
                                                                   std::uint64_t load) {
    PictureRef sprite = co_await UiIconHelper::LoadBigIcon(skin, index + 1);
    // An answer for a playcard shown before would mix its pictures into this one's.
    if (load == load_) PlaycardLevelSkinLoaded(sprite, index);
}

void UiPlaycardFullScreenCanvas::PlaycardLevelSkinLoaded(const PictureRef& sprite, std::int32_t index) {
    if (loadedSprites_.contains(index)) {
        --spritesToLoad_;  // a repeated answer
    } else {
        loadedSprites_.emplace(index, sprite);
    }
    if (static_cast<std::int32_t>(loadedSprites_.size()) == spritesToLoad_) AllSpritesLoaded();
}

void UiPlaycardFullScreenCanvas::AllSpritesLoaded() {
    // Levels that share a picture, such as all from the tenth up, get the same picture from the cache: once is enough.
    std::vector<SkinsFullScreenReelScrollData> entries;
    // The map runs by level, whatever order the answers came in, and the first of equal pictures
    // stays. Equal means the same object, not the same look. Repeats leave the map as well,
    // because OnSelected takes the last index from its size: pictures A, B, B, C leave three
    // entries and a last index of 2.
    for (auto it = loadedSprites_.begin(); it != loadedSprites_.end();) {
        const engine::Picture* picture = it->second.Get();
        const bool repeated = std::ranges::any_of(
            entries, [&](const SkinsFullScreenReelScrollData& entry) { return entry.SpriteToSet.Get() == picture; });
        if (repeated) {
            it = loadedSprites_.erase(it);
        } else {
            entries.push_back({.SpriteToSet = it->second});
            ++it;
        }
    }
    const auto count = static_cast<std::int32_t>(entries.size());
    ShowList(std::move(entries));
    skinsFullScreenReelScroll_->OnSelected([this](SkinFullScreenReelCell& cell) { OnSelected(cell); });
    // The last entry is the newest picture. The callback is set beforehand, so that this selection
    // can already reach OnSelected.
    skinsFullScreenReelScroll_->UpdateSelection(count - 1, true);
    if (count <= 1) {
        leftButton_->GetNode().SetActive(false);
        rightButton_->GetNode().SetActive(false);
    }
}

void UiPlaycardFullScreenCanvas::ShowList(std::vector<SkinsFullScreenReelScrollData> entries) {
    // A new vector each time: the list shares the one it was given, and that one is not changed
    // under it.
    shown_ = std::make_shared<std::vector<SkinsFullScreenReelScrollData>>(std::move(entries));
    skinsFullScreenReelScroll_->UpdateData(shown_);
}

void UiPlaycardFullScreenCanvas::OnSelected(SkinFullScreenReelCell& cell) {
    const std::int32_t index = cell.DataIndex();
    // With three pictures, index 0 hides the left button and index 2 the right one. The press
    // handlers rely on this, as they step by one without checking the range.
    leftButton_->GetNode().SetActive(index > 0);
    rightButton_->GetNode().SetActive(index < static_cast<std::int32_t>(loadedSprites_.size()) - 1);
    currentSelected_ = index;
}

void UiPlaycardFullScreenCanvas::OnRightButtonPressed() {
    skinsFullScreenReelScroll_->UpdateSelection(currentSelected_ + 1, false);
}

void UiPlaycardFullScreenCanvas::OnLeftButtonPressed() {
    skinsFullScreenReelScroll_->UpdateSelection(currentSelected_ - 1, false);
}

}  // namespace scorvex

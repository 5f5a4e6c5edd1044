/*
 * Supplies the working parts of reward screens: two elements that put pictures of goods on screen,
 * a switch shared by several requesters, and a scaler driven by the screen's proportions. The drop
 * element finds an icon in the game data and loads it as a task that a later call can stop. The
 * switch combines the stored wishes anew on each request, and the scaler computes its scale when
 * `ReScale` is called.
 */
#include "client/ui/widgets/reward_items.h"

#include <algorithm>

#include "base/failures.h"
#include "client/core/core_service.h"
#include "client/net/logging/game_log.h"
#include "client/ui/models/playcards_helper.h"
#include "client/ui/resources/icons.h"
#include "engine/scene/fields.h"
#include "engine/ui/screen.h"
#include "shared/data/game_data.h"
#include "shared/data/strategy/cars.h"
#include "shared/data/strategy/items.h"
#include "shared/data/strategy/playcards.h"

namespace scorvex {

SCORVEX_COMPONENT(RewardItemElement, engine::Component, icon_, nameLabel_, backGround_)

void RewardItemElement::SetData(const std::string& iconToSetPath, const std::string& nameToSet, engine::Color color) {
    nameLabel_->Text = nameToSet;
    if (iconToSetPath.empty()) throw ArgumentNullException("iconToSetPath");
    PictureRef picture = UiResourcesHelper::Load(iconToSetPath, CacheType::City);
    ShowPicture(*icon_, picture ? std::move(picture) : UiResourcesHelper::InvalidImage());
    backGround_->Color = color;
}

SCORVEX_COMPONENT(UiRewardItemElement, UiCanvasElement, icon_)

void UiRewardItemElement::SetItemDrop(ItemType itemType, const std::string& itemTemplateId,
                                      const ItemIconSet* itemIconSet, scorvex::CoreService& coreService) {
    const scorvex::GameData& gameData = coreService.GameData();
    const Icon* small = nullptr;
    // Cars and playcards are looked up by their template id, and `itemIconSet` is ignored for them
    // even when it is given.
    if (itemType == ItemType::Car) {
        small = UiIconHelper::Find(gameData.GetCarTemplate(itemTemplateId).IconSet.Get(), &CarIconSet::Small);
    } else if (itemType == ItemType::Playcard) {
        const auto& skin = UiPlaycardsHelper::GetDefaultSkin(gameData.GetPlaycardTemplate(itemTemplateId));
        small = UiIconHelper::Find(skin.IconSet.Get(), &PlaycardIconSet::Small);
    } else if (itemIconSet) {
        small = itemIconSet->Small.Get();
    } else {
        return;
    }
    // The previous load must end first, or a slow older picture could arrive after the newer one
    // and replace it.
    load_.Stop();
    load_ = ShowWhenLoaded(*icon_, UiIconHelper::LoadOrTransparentAsync(small, CacheType::City));
    // Nothing awaits the task, but it stays in `load_` so that the next call can stop it.
    load_.Forget();
}

SCORVEX_COMPONENT(UiObjectMultiActivator, engine::Component)

void UiObjectMultiActivator::Set(const engine::Component& requester, bool wanted) {
    // A requester has one entry, so repeated calls change its wish instead of adding up. If A and
    // B enable and A disables, the node stays shown until B disables too. Entries are not removed,
    // so whoever enables must also disable.
    const engine::Handle<const engine::Component> handle(requester);
    auto found = std::ranges::find_if(states_, [&](const Request& request) { return request.Requester == handle; });
    if (found == states_.end()) {
        states_.push_back({handle, wanted});
    } else {
        found->Wanted = wanted;
    }
    const bool shown = std::ranges::any_of(states_, [](const Request& request) { return request.Wanted; });
    // The node is left alone when its state would not change.
    if (GetNode().IsActiveSelf() != shown) GetNode().SetActive(shown);
}

SCORVEX_COMPONENT(UiScalerComponent, engine::Component, baseScaleValue_, scaleFactorMin_, scaleFactorMax_, invert_)

float UiScalerComponent::Factor(int width, int height) const {
    // A screen of 1024 by 768 has an aspect of 1.333, which gives 1.6 / 1.333 = 1.2. At 1920 by
    // 1080 the result is 0.9, which the default minimum raises to 1. The minimum must not exceed
    // the maximum, as `std::clamp` requires.
    const float aspect = static_cast<float>(width) / static_cast<float>(height);
    const float factor = invert_ ? aspect / 1.6f : 1.6f / aspect;
    return std::clamp(factor, scaleFactorMin_, scaleFactorMax_);
}

void UiScalerComponent::ReScale() {
    GameLogManager::Default().GetLogger<UiScalerComponent>(LogGroup::UiCanvases).Error("ReScale");
    const auto& screen = engine::Screen::Current();
    savedHeight_ = screen.Height;
    savedWidth_ = screen.Width;
    // The base is applied after the clamping, so the limits bound the factor and not the final
    // scale: base 2 with a factor of 10 gives 20.
    const float scale = baseScaleValue_ * Factor(savedWidth_, savedHeight_);
    GetNode().SetLocalScale({scale, scale, scale});
}

}  // namespace scorvex

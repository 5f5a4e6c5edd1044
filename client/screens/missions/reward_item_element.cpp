/*
 * Draws one reward row and supplies the two static helpers, SmallPicture and QuantityCaption, with
 * which a screen prepares the row's picture and caption before calling SetData.
 */
#include "client/screens/missions/reward_item_element.h"

#include <fmt/format.h>

#include "client/ui/framework/ui_canvas.h"
#include "client/ui/models/playcards_helper.h"
#include "client/ui/resources/icons.h"
#include "engine/scene/fields.h"
#include "shared/data/game_data.h"
#include "shared/data/strategy/cars.h"
#include "shared/data/strategy/items.h"
#include "shared/data/strategy/playcards.h"
#include "shared/data/strategy/rewards.h"

namespace scorvex {

SCORVEX_COMPONENT(SingleRewardItemElement, UiCanvasElement, icon_, caption_)

void SingleRewardItemElement::SetData(std::string caption, PictureLoad picture, std::string itemId) {
    caption_->Text = std::move(caption);
    itemId_ = std::move(itemId);
    // A reused row would otherwise show its former picture beside the new caption until the load
    // ends.
    ShowPicture(*icon_, UiResourcesHelper::TransparentSprite());
    AddLoadingCoroutine(ShowWhenLoaded(*icon_, std::move(picture)));
}

PictureLoad SingleRewardItemElement::SmallPicture(const scorvex::GameData& data, const ItemTemplate& item) {
    switch (item.Type) {
        case ItemType::Car: {
            const CarTemplate* car = data.FindCarTemplate(item.Id);
            // A car that is not found, or has no small icon, leaves the switch and falls back on
            // the item's own icon below.
            if (car && car->IconSet && car->IconSet->Small) return UiIconHelper::LoadAsync(*car->IconSet->Small);
            break;
        }
        case ItemType::Playcard: return UiIconHelper::LoadSmallIcon(data.FindPlaycardTemplate(item.Id));
        case ItemType::PlaycardSkin: return UiIconHelper::LoadSmallIcon(data.FindPlaycardSkinTemplate(item.Id));
        default: break;
    }
    return UiIconHelper::GetSmallIcon(&item);
}

std::string SingleRewardItemElement::QuantityCaption(const ItemDrop& drop) {
    // Bounds of 3 and 3 give "X 3"; bounds of 1 and 5 give "X 1-5".
    if (drop.QuantityMin == drop.QuantityMax) return fmt::format("X {}", drop.QuantityMin);
    return fmt::format("X {}-{}", drop.QuantityMin, drop.QuantityMax);
}

}  // namespace scorvex

/*
 * Resolves a playcard, a template or a skin to the skin set that contains the skin in question, by
 * searching the sets in the game data. The overload for an owned playcard ends in one of the other
 * two, depending on whether a skin is equipped.
 */
#include "client/ui/helpers/skin_set_helper.h"

#include "client/ui/models/playcard_data.h"
#include "shared/data/game_data.h"
#include "shared/world/game_world.h"
#include "shared/world/strategy/strategy_helpers.h"

namespace scorvex {

const PlaycardSkinSet* PlaycardSkinSetHelper::GetPlaycardSkinSet(const strategy::PlaycardComponent& playcard) const {
    // An item id below 1 means that no skin is equipped, so the template's default skin decides.
    if (playcard.SkinItemId < 1) return GetPlaycardSkinSet(GameData().GetPlaycardTemplate(playcard.TemplateId));
    const auto& item = GameWorld().Strategy().Items.GetItem(playcard.SkinItemId);
    const auto* skin = GameData().FindPlaycardSkinTemplate(item.TemplateId);
    return skin ? GetPlaycardSkinSet(*skin) : nullptr;
}

const PlaycardSkinSet* PlaycardSkinSetHelper::GetPlaycardSkinSet(const PlaycardTemplate& playcard) const {
    // Both conditions are needed, because a set can also hold default skins of other playcards.
    const auto isItsDefault = [&](const PlaycardSkinTemplate& skin) {
        return skin.IsDefault && playcard.Skins.Contains(skin);
    };
    return GameData().GetPlaycardSkinSets().Find(
        [&](const PlaycardSkinSet& set) { return set.Skins.Exists(isItsDefault); });
}

const PlaycardSkinSet* PlaycardSkinSetHelper::GetPlaycardSkinSet(const PlaycardSkinTemplate& skin) const {
    return GameData().GetPlaycardSkinSets().Find([&](const PlaycardSkinSet& set) { return set.Skins.Contains(skin); });
}

const PlaycardSkinSet* PlaycardSkinSetHelper::GetPlaycardComponentSkinSet(const PlaycardData& data, bool first) const {
    if (first) return data.CurrentSkinSetTemplate();
    const auto& owned = data.PlaycardComponent;
    // A playcard that the player does not own has no component, and so no second set.
    const bool isFullyEquipped = owned && owned->EquippedItems.size() >= PlaycardTemplate::FULLY_EQUIPPED_ITEM_COUNT;
    return isFullyEquipped ? data.SecondSkinSetTemplate() : nullptr;
}

}  // namespace scorvex

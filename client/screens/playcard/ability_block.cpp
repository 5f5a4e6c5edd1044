/*
 * Fills a playcard's ability block in place, finding the block as the parent node of the icon.
 */
#include "client/screens/playcard/ability_block.h"

#include "client/ui/models/playcard_data.h"
#include "client/ui/resources/icons.h"
#include "shared/data/battle/abilities.h"
#include "shared/data/battle/presentation.h"
#include "shared/data/strategy/playcards.h"

namespace scorvex {

void ShowActiveAbility(const PlaycardData& card, engine::Image& icon, engine::Label& name, engine::Label& description,
                       GameLog& log) {
    auto* block = icon.GetNode().Parent();
    const AbilityTemplate* ability = card.ActiveAbility();
    // Set in both directions, so that a block hidden for a playcard without an ability comes back
    // for the next one that has it. The texts and icon are left untouched while it is hidden.
    if (block) block->SetActive(ability != nullptr);
    if (!ability) return;
    name.Text = ability->AbilityName.Value();
    description.Text = ability->Description.Value();
    if (ability->Icon && ability->Icon->Big) {
        ShowWhenLoaded(icon, UiIconHelper::LoadAsync(*ability->Icon->Big)).Forget();
    } else {
        log.Error("No icon for active ability of playcard " + Dereference(card.PlaycardTemplate).Id);
    }
}

}  // namespace scorvex

/*
 * Makes spawn commands for battle tests out of the shipped game data, so a test names a playcard
 * by its Id and gets its real numbers. The template's values go into a Fighter, which turns itself
 * into the command; the caller may still change that command before spawning.
 */
#pragma once

#include <string>
#include <vector>

#include "shared/commands/tactical/ability_commands.h"
#include "shared/data/battle/battle_records.h"
#include "shared/data/strategy/strategy_records.h"
#include "tests/support/world/battle_fixture.h"
#include "tests/support/world/shipped_content.h"

namespace scorvex::test {

/// A playcard of the game at level 1, with its own weapon and abilities, and those that its items would grant.
inline SpawnPlaycardCommand ShippedPlaycard(const std::string& id, TeamId team, Point at,
                                            const std::vector<std::string>& granted = {}) {
    const auto& playcard = ShippedGameData().GetPlaycardTemplate(id);
    // The template must have at least one weapon. Only the first is used, and it fills either the
    // melee or the ranged slot.
    const auto& weapon = playcard.Weapons.front();
    Fighter fighter{.Team = team,
                    .At = at,
                    .HitPoints = playcard.HitPoints,
                    .Speed = playcard.Speed,
                    .Evasion = playcard.Evasion,
                    .RangedWeapon = std::nullopt,
                    .Template = id};
    (weapon.IsMelee() ? fighter.MeleeWeapon : fighter.RangedWeapon) = weapon.Id;
    for (const auto& ability : playcard.Abilities) fighter.Abilities.push_back(ability.Id);
    fighter.Abilities.insert(fighter.Abilities.end(), granted.begin(), granted.end());
    return fighter.ToCommand(ShippedGameData());
}

}  // namespace scorvex::test

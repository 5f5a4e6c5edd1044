/*
 * Answers questions about a playcard's weapons: what kind it fights with, whether it can attack
 * now and how far a set of cells extends from it.
 */
#include "shared/ai/playcard_helper.h"

#include <algorithm>

namespace scorvex::ai::PlaycardHelper {

bool IsMeleePlaycard(const BattleEntity& playcard) { return playcard.MeleeWeapon() && !playcard.RangedWeapon(); }

bool CanUseWeapon(const BattleEntity& playcard, std::int32_t playerPoints) {
    if (IsMeleePlaycard(playcard)) return playerPoints >= playcard.MeleeWeapon()->UseCost;
    // A playcard with both kinds of weapon is judged by the ranged one alone. One with no weapon,
    // or a ranged weapon without a magazine, gets false from the null checks.
    const auto weapon = playcard.RangedWeapon();
    const auto magazine = playcard.WeaponMagazine();
    return weapon && playerPoints >= weapon->UseCost && magazine && magazine->ShotsLeft > 0;
}

float GetWeaponDistance(const BattleEntity& playcard, const Zone& points) {
    const Point cell = playcard.Cell();
    float distance = 0;
    for (const Point point : points) distance = std::max(distance, Point::Distance(cell, point));
    return distance;
}

}  // namespace scorvex::ai::PlaycardHelper

/*
 * Checks how weapon and ability ids are turned into prefab paths, and which message each failed
 * lookup carries.
 */
#include "client/core/battle_assets.h"

#include <gtest/gtest.h>

#include "base/failures.h"
#include "shared/data/battle/battle_records.h"
#include "shared/data/strategy/weapons.h"
#include "tests/support/data/small_game.h"

namespace scorvex {
namespace {

TEST(BattleAssets, NameTheObjectOfATemplateAndSayWhichIsMissing) {
    // A template points to its prefab with @ and the prefab's id. 'Fist' and 'Shout' have none,
    // which gives one weapon and one ability without a model.
    const auto data = LoadSmallGame(R"(
        'WeaponPrefab': [{'Id': 'BatModel', 'Name': 'Bat', 'FullPath': 'Weapons/Bat'}],
        'WeaponLevelTemplate': [{'Id': 0}],
        'WeaponTemplate': [{'Id': 'Bat', 'Prefab': @BatModel, 'Item': {'Id': 'Bat', 'Type': 2}},
                           {'Id': 'Fist', 'Item': {'Id': 'Fist', 'Type': 2}}],
        'AbilityPrefab': [{'Id': 'SwingModel', 'Name': 'Swing', 'FullPath': 'Abilities/Swing'}],
        'AbilityTemplate': [{'Id': 'Swing', 'Prefab': @SwingModel}, {'Id': 'Shout'}])");
    using namespace TacticalGameInstanceExtend;

    EXPECT_EQ(GetWeaponPrefabPath(*data, "Bat"), "Weapons/Bat");
    EXPECT_EQ(GetAbilityPrefabPath(*data, "Swing"), "Abilities/Swing");
    // An ability may lack a prefab and gives an empty result; a weapon without one throws.
    EXPECT_EQ(GetAbilityPrefabPath(*data, "Shout"), std::nullopt);

    // Turns a lookup into its message. A lookup that does not throw gives "no failure", so the
    // comparison fails with readable text.
    const auto failure = [&](auto&& lookup) {
        try {
            lookup();
        } catch (const Exception& exception) {
            return std::string(exception.Message());
        }
        return std::string("no failure");
    };
    EXPECT_EQ(failure([&] { GetWeaponPrefabPath(*data, "Fist"); }), "Weapon Prefab: Fist not found");
    EXPECT_EQ(failure([&] { GetWeaponPrefabPath(*data, "Axe"); }), "Unable find WeaponTemplate with Id 'Axe'.")
        << "the game data's own lookup failure";
    EXPECT_EQ(failure([&] { GetAbilityPrefabPath(*data, "Dance"); }), "Unable find AbilityTemplate with Id 'Dance'.");
}

}  // namespace
}  // namespace scorvex

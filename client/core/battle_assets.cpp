/*
 * Lists the prefab paths that a battle needs by walking its playcards and placed objects and
 * looking up their templates in the game data. The lookups differ in how strict they are: a weapon
 * without a prefab stops the whole listing with an exception, whereas an ability without one is
 * left out. Two small helpers go with it, one to drop the battle's templates and one to ask the
 * rules about an ability.
 */
#include "client/core/battle_assets.h"

#include "client/net/logging/game_log.h"
#include "engine/assets/assets.h"
#include "shared/commands/tactical/checks.h"
#include "shared/data/battle/battle_records.h"
#include "shared/data/game_data.h"
#include "shared/data/strategy/playcards.h"
#include "shared/data/strategy/weapons.h"
#include "shared/world/tactical/tactical_helpers.h"

namespace scorvex::TacticalGameInstanceExtend {
namespace {

// An id of a worn skin that the game data does not know is no error: the card falls back to its
// first default skin. Only a card without a default skin throws. The result refers into the game
// data, not to the playcard.
const PlaycardSkinTemplate& SkinOf(const tactical::PlaycardComponent& playcard, const GameData& gameData) {
    const auto& playcardTemplate = gameData.GetPlaycardTemplate(playcard.TemplateId);
    if (!IsNullOrEmpty(playcard.SkinTemplateId)) {
        if (const auto* worn = gameData.FindPlaycardSkinTemplate(*playcard.SkinTemplateId)) return *worn;
    }
    for (const auto& skin : playcardTemplate.Skins) {
        if (skin.IsDefault) return skin;
    }
    throw InvalidOperationException("Playcard " + OrEmpty(playcard.TemplateId) + " has no default skin.");
}

}  // namespace

std::vector<std::string> GetAllAssetsInBattle(const IServiceProvider& service) {
    auto& log = GameLogManager::Default().GetLogger("TacticalGameInstanceExtend", LogGroup::GameInstances);
    const auto& gameData = service.Get<GameData>();
    const auto& helpers = service.Get<TacticalHelpers>();

    std::vector<std::string> paths;
    // `emplace_back` returns the stored string, so the log reads the element in the list and not
    // the moved-from parameter.
    const auto add = [&](std::string path) { log.Debug(paths.emplace_back(std::move(path))); };
    const auto addAbilities = [&](const BattleEntity& entity) {
        if (!entity.Abilities()) return;
        for (const auto& ability : *entity.Abilities()) {
            const auto path = GetAbilityPrefabPath(gameData, ability->TemplateId);
            if (!IsNullOrEmpty(path)) add(*path);
        }
    };

    // A playcard with a melee weapon, no ranged one and two abilities, one of them without an
    // asset, adds three paths: weapon, ability and skin.
    for (const auto& playcard : helpers.Playcards.List()) {
        log.Debug("C");
        log.DebugFormat("{0}", playcard);
        if (const auto weapon = playcard.MeleeWeapon()) add(GetWeaponPrefabPath(gameData, weapon->TemplateId));
        if (const auto weapon = playcard.RangedWeapon()) add(GetWeaponPrefabPath(gameData, weapon->TemplateId));
        addAbilities(playcard);
        add(OrEmpty(SkinOf(*playcard.Playcard(), gameData).Prefab->FullPath));
    }
    for (const auto& stuff : helpers.Stuff.List()) {
        add(OrEmpty(gameData.GetStuffTemplate(stuff.TemplateId()).Prefab->FullPath));
        addAbilities(stuff);
    }
    return paths;
}

void DestroyBattleTemplates() { engine::Assets::Current().DestroyTemplatesIn("Battle"); }

std::string GetWeaponPrefabPath(const GameData& gameData, const std::string& weaponTemplateId) {
    if (weaponTemplateId.empty()) throw ArgumentNullException("weaponTemplateId");
    const auto& prefab = gameData.GetWeaponTemplate(weaponTemplateId).Prefab;
    // Nothing in `GetAllAssetsInBattle` catches this, so one such weapon leaves the battle without
    // a list.
    if (!prefab) throw Exception("Weapon Prefab: " + weaponTemplateId + " not found");
    return OrEmpty(prefab->FullPath);
}

// An empty id is a caller's mistake and throws, but a missing prefab is a normal answer that
// `addAbilities` skips.
Text GetAbilityPrefabPath(const GameData& gameData, const std::string& abilityTemplateId) {
    if (abilityTemplateId.empty()) throw ArgumentNullException("abilityTemplateId");
    const auto& prefab = gameData.GetAbilityTemplate(abilityTemplateId).Prefab;
    return prefab ? prefab->FullPath : std::nullopt;
}

bool CheckAbilityUsage(const IServiceProvider& service, std::int32_t entityId, const std::string& abilityTemplateId) {
    // The rules may give no answer at all. Comparing with true turns that into false, while
    // testing for the presence of an answer would take a "no" for a "yes".
    return tactical::Check::AbilityCanBeUsed(service, entityId, abilityTemplateId) == true;
}

}  // namespace scorvex::TacticalGameInstanceExtend

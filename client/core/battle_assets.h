#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/text.h"

namespace scorvex {
class GameData;
class IServiceProvider;
}  // namespace scorvex

/// What a battle's scene has to load. `service` is the tactical game service, or anything else that offers a battle.
namespace scorvex::TacticalGameInstanceExtend {

/// Each playcard's weapons, abilities and skin, then each placed object and its abilities. Repeats are kept.
std::vector<std::string> GetAllAssetsInBattle(const IServiceProvider& service);
std::string GetWeaponPrefabPath(const GameData& gameData, const std::string& weaponTemplateId);
/// Absent for an ability that has no asset.
Text GetAbilityPrefabPath(const GameData& gameData, const std::string& abilityTemplateId);

/// Destroys the templates of the battle's own content (the folder Battle), which no city screen uses, once the
/// battle's scene has gone: the next `Assets::UnloadUnused` after the frame lets go of what only they held, so that the
/// fighters, weapons and abilities of one battle do not stay for all the battles after it.
void DestroyBattleTemplates();

/// False also when the rules cannot tell.
bool CheckAbilityUsage(const IServiceProvider& service, std::int32_t entityId, const std::string& abilityTemplateId);

}  // namespace scorvex::TacticalGameInstanceExtend

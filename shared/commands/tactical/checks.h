#pragma once

#include <cstdint>

#include "base/text.h"
#include "shared/data/battle/battle_enums.h"
#include "shared/data/formulas/cell_state.h"
#include "shared/data/model/point.h"
#include "shared/world/requirements_block.h"
#include "shared/world/team_id.h"

/// The predicates from which battle commands build their conditions. They only read the world, and those that answer
/// a `Verdict` cannot tell when what they would test is missing. A failed one is reported under its name.
namespace scorvex::tactical::Check {

// Whether the game data has a record.

bool MapIsExists(const IServiceProvider& services, const Text& mapId);
bool CampaignMissionIsExists(const IServiceProvider& services, const Text& campaignMissionId);
bool EffectTemplateIsExists(const IServiceProvider& services, std::int32_t effectTemplateId);
Verdict NpcTemplateIsExists(const IServiceProvider& services, const Text& id);
Verdict CarTemplateIsExists(const IServiceProvider& services, const Text& id);
Verdict PlaycardSkinSetIsExists(const IServiceProvider& services, const Text& id);
Verdict PlaycardTemplateExists(const IServiceProvider& services, const Text& id);
Verdict WeaponTemplateExists(const IServiceProvider& services, const Text& id);
Verdict WeaponModificationTemplateExists(const IServiceProvider& services, const Text& id);
Verdict AbilityTemplateExists(const IServiceProvider& services, const Text& id);
Verdict UtilityItemTemplateExists(const IServiceProvider& services, const Text& id);
Verdict AmmoItemTemplateExists(const IServiceProvider& services, const Text& id);
Verdict ArmorItemTemplateExists(const IServiceProvider& services, const Text& id);
Verdict PlaycardEquipmentTemplateExists(const IServiceProvider& services, const Text& id);

// The teams and the game.

bool TeamIsExists(const IServiceProvider& services, TeamId team);
Verdict TeamHasTurn(const IServiceProvider& services, TeamId team);
Verdict TeamDoesNotTurn(const IServiceProvider& services, TeamId team);
Verdict TeamIsDefeated(const IServiceProvider& services, TeamId team);
Verdict TeamIsNotDefeated(const IServiceProvider& services, TeamId team);
bool GameIsNotStarted(const IServiceProvider& services);
bool GameIsStarted(const IServiceProvider& services);
/// Whether more than one team has playcards, living or dead.
bool PlaycardsAreSpawned(const IServiceProvider& services);
/// False outside the grid.
bool GridCellState(const IServiceProvider& services, Point position, CellState state);

// A playcard or placed object.

bool EntityIsExists(const IServiceProvider& services, std::int32_t entityId);
/// A neutral entity always has the turn.
Verdict EntityTeamHasTurn(const IServiceProvider& services, std::int32_t entityId);
Verdict EntityIsNotDead(const IServiceProvider& services, std::int32_t entityId);
Verdict EntityHasNoStatusEffect(const IServiceProvider& services, std::int32_t entityId, EffectStatus status);
Verdict EntityHasActionPoints(const IServiceProvider& services, std::int32_t entityId);
/// Whether one action point takes it there.
Verdict EntityCanMoveIntoCell(const IServiceProvider& services, std::int32_t entityId, Point position);
Verdict EntityNotMovedInTurn(const IServiceProvider& services, std::int32_t entityId);

// An ability. All but the first throw for an id that the game data lacks.

Verdict HasAbility(const IServiceProvider& services, std::int32_t entityId, const Text& abilityTemplateId);
bool AbilityTypeIs(const IServiceProvider& services, const Text& abilityTemplateId, AbilityType type);
bool AbilityTypeIsNotTriggered(const IServiceProvider& services, const Text& abilityTemplateId);
/// Whether the ability's own conditions hold and the team can pay for it.
Verdict AbilityCanBeUsed(const IServiceProvider& services, std::int32_t entityId, const Text& abilityTemplateId);
/// True for any ability that is not aimed at the ground.
Verdict AbilityTargetPointIsValid(const IServiceProvider& services, std::int32_t entityId,
                                  const Text& abilityTemplateId, Point targetPosition);
/// True for any ability that is aimed at the ground.
Verdict AbilityHasTarget(const IServiceProvider& services, std::int32_t entityId, const Text& abilityTemplateId,
                         std::int32_t targetEntityId);

}  // namespace scorvex::tactical::Check

#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/function_ref.h"
#include "base/text.h"
#include "shared/commands/tactical_command.h"
#include "shared/data/model/point.h"
#include "shared/world/team_id.h"

// The commands that set a battle up, in the order in which they run: the battlefield, then each team's playcards and
// bonuses, then the start.
namespace scorvex {

class BattleEntity;
class GameData;
class GameRandom;
class StrategyHelpers;
struct Map;

namespace tactical {

/// Makes the grid, the teams and the map's scattered objects. The world's revision must still be its id.
struct InitializeCommand final : ServerSideCommand {
    Text MapId;
    std::int32_t WorldLevel = 0;
    std::int32_t NumberOfTeams = 0;  ///< Besides the neutral one.
    TeamId NpcTeam{};
    TeamId FirstTurnTeam{};

    SCORVEX_COMMAND(InitializeCommand, MapId, WorldLevel, NumberOfTeams, NpcTeam, FirstTurnTeam)
    std::string ToString() const override;

private:
    void CreateTeams(ExecutionContext& context) const;
    void SpawnStuff(const Map& map, GameRandom& random, ExecutionContext& context) const;
};

}  // namespace tactical

/// Puts a player's playcard on the grid. It carries the whole playcard, so a battle needs nothing of the player's
/// world.
struct SpawnPlaycardCommand final : tactical::ServerSideCommand {
    TeamId Team{};
    Point Position;
    std::int32_t PlaycardExternalId = 0;
    Text PlaycardTemplateId;
    std::int32_t MaxHitPoints = 0;  ///< 0 stands for the template's.
    std::int32_t ActionPoints = 0;
    std::int32_t Level = 0;
    float Speed = 0;
    float Evasion = 0;
    SharedList<std::string> PlaycardAbilityTemplateIds;
    Text RangedWeaponTemplateId;
    float RangedAccuracyBonus = 0;
    float RangedCriticalStrikeChanceBonus = 0;
    std::int32_t RangedDamage = 0;
    SharedList<std::string> RangedWeaponModificationTemplateIds;
    Text MeleeWeaponTemplateId;
    float MeleeAccuracyBonus = 0;
    float MeleeCriticalStrikeChanceBonus = 0;
    SharedList<std::string> MeleeWeaponModificationTemplateIds;
    std::int32_t MeleeDamage = 0;
    Text UtilityItemTemplateId;
    SharedList<std::string> TalentTemplateIds;
    Text SkinTemplateId;
    Text ArmorItemTemplateId;
    Text AmmoItemTemplateId;
    SharedList<std::string> EquippedItemTemplateIds;

    SCORVEX_COMMAND(SpawnPlaycardCommand, Team, Position, PlaycardExternalId, PlaycardTemplateId, MaxHitPoints,
                    ActionPoints, Level, Speed, Evasion, PlaycardAbilityTemplateIds, RangedWeaponTemplateId,
                    RangedAccuracyBonus, RangedCriticalStrikeChanceBonus, RangedDamage,
                    RangedWeaponModificationTemplateIds, MeleeWeaponTemplateId, MeleeAccuracyBonus,
                    MeleeCriticalStrikeChanceBonus, MeleeWeaponModificationTemplateIds, MeleeDamage,
                    UtilityItemTemplateId, TalentTemplateIds, SkinTemplateId, ArmorItemTemplateId, AmmoItemTemplateId,
                    EquippedItemTemplateIds)
    std::string ToString() const override;

    /// From a playcard of a player's world.
    static SpawnPlaycardCommand Create(const StrategyHelpers& strategy, std::int32_t playcardItemId, TeamId team,
                                       Point position);
    /// The caller still has to set the level and the skin, and the speed if the playcard is to move.
    static SpawnPlaycardCommand CreateFromNpcTemplate(const GameData& gameData, const Text& npcTemplateId, TeamId team,
                                                      Point position);
};

/// Draws a campaign mission's enemies, and grants them the bonuses of the skin sets that they happen to wear.
struct SpawnNpcPlayerCommand final : tactical::ServerSideCommand {
    TeamId Team{};
    Text CampaignMissionId;

    SCORVEX_COMMAND(SpawnNpcPlayerCommand, Team, CampaignMissionId)

private:
    void ApplySkinSetBonus(ExecutionContext& context) const;
};

/// Grants a car's abilities to every playcard of a team.
struct ApplyCarBonusCommand final : tactical::ServerSideCommand {
    TeamId Team{};
    Text CarTemplateId;

    SCORVEX_COMMAND(ApplyCarBonusCommand, Team, CarTemplateId)
    std::string ToString() const override;
};

/// Grants a skin set's abilities to the team's members of that set. The issuer has counted them.
struct ApplySkinSetBonusCommand final : tactical::ServerSideCommand {
    TeamId Team{};
    Text PlaycardSkinSetId;
    std::int32_t PlaycardSkinSetSize = 0;

    SCORVEX_COMMAND(ApplySkinSetBonusCommand, Team, PlaycardSkinSetId, PlaycardSkinSetSize)
    std::string ToString() const override;
};

/// Opens the first round: the playcards walk to their starting lines, and the first team gets the turn.
struct StartGameCommand : tactical::ServerSideCommand {
    SCORVEX_COMMAND(StartGameCommand)
    std::string ToString() const override { return ShortName() + "."; }

protected:
    // The steps that a start with other positions needs as well.

    /// Begins round 1 for every entity and slows it down for the first turn. Answers the entities by id.
    static std::vector<BattleEntity> BeginFirstRound(ExecutionContext& context);
    /// Calls `place` for each playcard of a playing team, in a random order, for as long as it answers true.
    static bool PlaceInRandomOrder(const std::vector<BattleEntity>& entities, ExecutionContext& context,
                                   FunctionRef<bool(const BattleEntity&)> place);
    /// Fixes the turn order and answers the playcards of the team that moves first.
    static std::vector<BattleEntity> FixTurnOrder(std::vector<BattleEntity> entities, ExecutionContext& context);
    /// Begins turn 1 for a playcard, and gives it and its team the turn.
    static void OpenFirstTurn(const BattleEntity& playcard, ExecutionContext& context);
    static void GiveFirstActionPoints(ExecutionContext& context);
};

}  // namespace scorvex

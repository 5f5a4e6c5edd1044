#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "base/ordered_set.h"
#include "base/record.h"
#include "base/text.h"
#include "shared/data/strategy/strategy_enums.h"
#include "shared/world/team_id.h"

// The outcome of a battle, as the side that ran it reports it to a player's world.
namespace scorvex {

class BattleEntity;
class IServiceProvider;
struct Effect;

/// One kill. Only the victim's id counts for equality and order.
struct PlaycardKillResult {
    std::int32_t VictimId = 0;  ///< An id of the battle's world, as is the killer's.
    Text VictimTemplateId;
    TeamId VictimTeamId{};
    bool VictimIsStuff = false;
    bool VictimIsPlaycard = false;
    Text VictimWeaponTemplateId;
    std::int32_t KillerId = 0;
    TeamId KillerTeamId{};
    Text KillWeaponTemplateId;
    Text KillUtilityItemTemplateId;
    Text KillAbilityTemplateId;

    /// All but the victim's weapon, from the effect that killed it. Nothing when the killer cannot be found.
    static std::optional<PlaycardKillResult> FromDeathCause(const BattleEntity& victim, const Effect& deathCause,
                                                            const IServiceProvider& serviceProvider);

    bool operator==(const PlaycardKillResult& other) const { return VictimId == other.VictimId; }
    auto operator<=>(const PlaycardKillResult& other) const { return VictimId <=> other.VictimId; }
    std::int32_t GetHashCode() const { return VictimId; }
    std::string ToString() const;

    static const RecordType& Table();
};

/// What one playcard did. Only its item id counts for equality and order.
struct PlaycardResult {
    std::int32_t ItemId = 0;  ///< In its owner's world.
    Text TemplateId;
    Text RangedWeaponTemplateId;
    Text MeleeWeaponTemplateId;
    Text UtilityItemTemplateId;
    OrderedSet<PlaycardKillResult> Kills;
    std::int32_t Attacks = 0;
    std::int32_t Steps = 0;
    bool IsDead = false;
    bool UtilityItemIsUsed = false;
    std::int32_t UtilityItemUseCount = 0;

    bool operator==(const PlaycardResult& other) const { return ItemId == other.ItemId; }
    auto operator<=>(const PlaycardResult& other) const { return ItemId <=> other.ItemId; }
    std::int32_t GetHashCode() const { return ItemId; }
    std::string ToString() const;

    static const RecordType& Table();
};

/// A finished battle, seen from the player whose world receives it.
struct BattleResult {
    Text MapId;  ///< A multiplayer map's id or a campaign mission's.
    std::int32_t Round = 0;
    std::int32_t Turn = 0;
    std::int32_t ScoreChange = 0;
    MissionCompletionStatus CompletionStatus{};
    MissionVictoryType VictoryType{};
    OrderedSet<PlaycardResult> Playcards;
    OrderedSet<PlaycardResult> Enemies;

    bool IsVictory() const { return CompletionStatus == MissionCompletionStatus::Victory; }
    std::string ToString() const;

    static const RecordType& Table();
};

}  // namespace scorvex

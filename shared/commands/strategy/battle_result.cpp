/*
 * Builds the records of a finished battle, describes them as text and gives them a wire form. A
 * battle result holds playcard results for the player's side and the enemies, and each of these
 * holds its kills. A kill is put together from the dead entity and the effect that killed it,
 * whose source is used twice: to find the killer and to tell by what means it killed.
 */
#include "shared/commands/strategy/battle_result.h"

#include "base/composite_format.h"
#include "shared/world/tactical/battle_entity.h"
#include "shared/world/tactical/effect.h"

namespace scorvex {
namespace {

constexpr std::string_view WireNamespace = "Vantrel.Scorvex.Game.Commands.Strategy.Battle";

// An empty answer means that the cause has no link of this type, or that its link carries no
// template.
Text FirstTemplateId(const Identity& cause, IdentityType type) {
    const auto link = cause.FirstOrDefault(type);
    return link ? link->TemplateId : std::nullopt;
}

}  // namespace

SCORVEX_WIRE_RECORD(WireNamespace, PlaycardKillResult, VictimId, VictimTemplateId, VictimTeamId, VictimIsStuff,
                    VictimIsPlaycard, VictimWeaponTemplateId, KillerId, KillerTeamId, KillWeaponTemplateId,
                    KillUtilityItemTemplateId, KillAbilityTemplateId)
SCORVEX_WIRE_RECORD(WireNamespace, PlaycardResult, ItemId, TemplateId, RangedWeaponTemplateId, MeleeWeaponTemplateId,
                    UtilityItemTemplateId, Kills, Attacks, Steps, IsDead, UtilityItemIsUsed, UtilityItemUseCount)
SCORVEX_WIRE_RECORD(WireNamespace, BattleResult, MapId, Round, Turn, ScoreChange, CompletionStatus, VictoryType,
                    Playcards, Enemies)

std::optional<PlaycardKillResult> PlaycardKillResult::FromDeathCause(const BattleEntity& victim,
                                                                     const Effect& deathCause,
                                                                     const IServiceProvider& serviceProvider) {
    // The source has to lead to an entity that can be found; otherwise no record is made, rather
    // than one with a killer id of 0.
    const auto killer = BattleEntity::Find(deathCause.Source, serviceProvider);
    if (!killer) return std::nullopt;

    const Identity& cause = *deathCause.Source;
    // Designated initializers must keep the order of the declaration. The three means are looked
    // up independently, so a source with a weapon link but no others can fill
    // `KillWeaponTemplateId` and leaves the other two empty.
    return PlaycardKillResult{.VictimId = victim.Id(),
                              .VictimTemplateId = victim.TemplateId(),
                              .VictimTeamId = victim.Side(),
                              .VictimIsStuff = victim.IsStuff(),
                              .VictimIsPlaycard = victim.IsPlaycard(),
                              .KillerId = killer->Id(),
                              .KillerTeamId = killer->Side(),
                              .KillWeaponTemplateId = FirstTemplateId(cause, IdentityType::Weapon),
                              .KillUtilityItemTemplateId = FirstTemplateId(cause, IdentityType::UtilityItem),
                              .KillAbilityTemplateId = FirstTemplateId(cause, IdentityType::Ability)};
}

std::string PlaycardKillResult::ToString() const { return Format("Victim Id: {0}", VictimId); }

std::string PlaycardResult::ToString() const {
    // With victims 4 and 9 the middle part reads "Kills: (Victim Id: 4, Victim Id: 9)".
    return Format("Playcard Id: {0}, Kills: ({1}), Utility Item Is Used: {2}.", ItemId,
                  Join(", ", Kills, &PlaycardKillResult::ToString), UtilityItemIsUsed);
}

std::string BattleResult::ToString() const {
    return Format("Round: {0}, Map: {1}, Playcards: {2}, Enemies: {3}, Victory Type: {4}", Round, MapId,
                  Join(", ", Playcards, &PlaycardResult::ToString), Join(", ", Enemies, &PlaycardResult::ToString),
                  VictoryType);
}

}  // namespace scorvex

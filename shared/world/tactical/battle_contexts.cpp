/*
 * Checks that each use of an ability has one, and answers questions about the entities in an aimed
 * cell by scanning the list that the cell's record was given.
 */
#include "shared/world/tactical/battle_contexts.h"

#include <algorithm>

#include <fmt/format.h>

namespace scorvex {
namespace {

// Tests for the component first, because `Side` reports `Neutral` for an entity without a team,
// which would then pass as a member of the neutral team.
bool BelongsTo(const BattleEntity& entity, TeamId team) { return entity.Team() && entity.Side() == team; }

}  // namespace

AbilityContext::AbilityContext(Shared<scorvex::Ability> ability, const scorvex::AbilityTemplate& abilityTemplate,
                               BattleEntity source, const EntityEvents* entityEvent)
    : Source(std::move(source)), Ability(std::move(ability)), AbilityTemplate(abilityTemplate), Event(entityEvent) {
    // Tests the member, as the parameter has been moved from by now.
    RequireNotNull(Ability, "ability");
}

bool TargetPointInfo::HasStuffInCell() const {
    return std::ranges::any_of(EntitiesInCell, [](const auto& entity) { return entity.IsStuff() && entity.IsAlive(); });
}

bool TargetPointInfo::HasPlaycardsInCell() const {
    return std::ranges::any_of(EntitiesInCell,
                               [](const auto& entity) { return entity.IsPlaycard() && entity.IsAlive(); });
}

bool TargetPointInfo::HasFriendlyStuffInCell(TeamId team) const {
    return std::ranges::any_of(EntitiesInCell, [&](const auto& entity) { return BelongsTo(entity, team); });
}

bool TargetPointInfo::HasFriendlyStuffInCell(TeamId team, const Text& stuffTemplateId) const {
    return std::ranges::any_of(EntitiesInCell, [&](const BattleEntity& entity) {
        if (!BelongsTo(entity, team)) return false;
        // A playcard of the team matches only an absent id; a placed object matches by its own
        // template id.
        return entity.IsStuff() ? entity.Stuff()->TemplateId == stuffTemplateId : !stuffTemplateId;
    });
}

std::string TargetPointInfo::ToString() const { return fmt::format("[{0}] {1}", Position.ToString(), EnumName(State)); }

}  // namespace scorvex

#pragma once

#include <string>
#include <vector>

#include "shared/world/tactical/battle_entity.h"

// What the formulas of abilities and effects are given. Stored formulas read these members by name.
namespace scorvex {

/// One use of an ability.
class AbilityContext {
public:
    /// The event must outlive the context.
    AbilityContext(Shared<scorvex::Ability> ability, const scorvex::AbilityTemplate& abilityTemplate,
                   BattleEntity source, const EntityEvents* entityEvent = nullptr);

    BattleEntity Source;
    Shared<scorvex::Ability> Ability;  ///< Never absent.
    const scorvex::AbilityTemplate& AbilityTemplate;
    const EntityEvents* Event;  ///< What set off a passive ability; null for any other use.
};

/// One application of an effect.
class EffectContext {
public:
    static constexpr std::nullptr_t NoSource = nullptr;
    static constexpr std::nullptr_t NoTarget = nullptr;

    EffectContext() = default;
    /// The ability's context must outlive this one.
    EffectContext(BattleEntityRef source, BattleEntityRef target, const AbilityContext* abilityContext = nullptr)
        : Source(std::move(source)), Target(std::move(target)), Origin(abilityContext) {}

    BattleEntityRef Source;
    BattleEntityRef Target;
    const AbilityContext* Origin = nullptr;  ///< Null when the effect comes from no use of an ability.
};

/// A cell that an ability may be aimed at.
class TargetPointInfo {
public:
    TargetPointInfo(Point position, CellState state, std::vector<BattleEntity> entitiesInCell)
        : Position(position), State(state), EntitiesInCell(std::move(entitiesInCell)) {}

    Point Position;
    CellState State;
    std::vector<BattleEntity> EntitiesInCell;  ///< The dead too.

    bool IsClear() const { return State == CellState::Clear; }
    /// These two count only the living.
    bool HasStuffInCell() const;
    bool HasPlaycardsInCell() const;
    /// Any entity of the team counts, playcards and the dead too.
    bool HasFriendlyStuffInCell(TeamId team) const;
    /// An absent id asks for an entity that is not a placed object.
    bool HasFriendlyStuffInCell(TeamId team, const Text& stuffTemplateId) const;

    std::string ToString() const;
};

}  // namespace scorvex

/*
 * Answers the battle view's questions about one entity: what it can afford, how far it may go,
 * which ability a tap uses and whether it has anything left to do. UpdateData copies counters out
 * of the entity for display and keeps the entity itself, which the rule methods read together with
 * the world's game data and action points. Before the first update there is no entity, and the
 * movement and ability lookups answer with zero, false, null or Unaffordable.
 */
#include "client/battle/view/dynamic_object_model.h"

#include <cmath>

#include "client/battle/view/tactical_view.h"
#include "shared/commands/tactical/ability_commands.h"
#include "shared/data/battle/abilities.h"
#include "shared/data/game_data.h"
#include "shared/world/requirements_block.h"
#include "shared/world/store/component.h"
#include "shared/world/tactical/ability.h"
#include "shared/world/tactical/battle_contexts.h"
#include "shared/world/tactical/effect.h"
#include "shared/world/tactical/tactical_helpers.h"

namespace scorvex {

// A component that the entity lacks leaves its counters as they were: without armor, ArmorPoints
// keeps its last value and is not reset to 0.
void DynamicObjectModel::UpdateData(const std::optional<BattleEntity>& datainfo) {
    if (!datainfo) return;
    data = datainfo;
    if (const auto health = data->Health()) {
        HitPoints = health->HitPoints;
        MaxHitPoints = health->MaxHitPoints;
    }
    if (const auto armor = data->Armor()) {
        ArmorPoints = armor->ArmorPoints;
        MaxArmorPoints = armor->MaxArmorPoints;
    }
    if (const auto magazine = data->WeaponMagazine()) ShotsLeft = magazine->ShotsLeft;
    if (const auto team = data->Team()) teamId = team->Id;
    Id = data->Id();
}

// A started point counts in full: 5 cells at speed 2 give 2.5, so 3 points, while 4 cells give
// exactly 2. The speed check also guards the division.
std::int32_t DynamicObjectModel::HowManyPointsIsSpentOnTravel(std::int32_t length) const {
    const auto movement = data ? data->Movement() : nullptr;
    if (!movement || movement->Speed <= 0) return 0;
    return static_cast<std::int32_t>(std::ceil(static_cast<float>(length) / movement->Speed));
}

std::int32_t DynamicObjectModel::GetMoveRange() const {
    const auto movement = data ? data->Movement() : nullptr;
    if (!movement) return 0;
    return movement->GetMoveRange(movement->MadeMoveInThisTurn ? 0 : 1);
}

bool DynamicObjectModel::CanMove() const {
    return data && data->Movement() && GetMoveRange() > 0 && !data->IsHidden() && !data->IsStunned() &&
           !data->IsRooted();
}

// Unaffordable is the largest 32-bit value, so a missing ability, world or entity fails an
// ordinary comparison with the team's points and needs no separate error path.
std::int32_t DynamicObjectModel::GetCostAbility(const Shared<Ability>& ability) const {
    if (!ability) return Unaffordable;
    const GameData* gameData = world_ ? world_->GameData() : nullptr;
    if (!gameData || !data) return Unaffordable;
    const AbilityTemplate& abilityTemplate = gameData->GetAbilityTemplate(ability->TemplateId);
    // An ability without a cost formula is free.
    if (!abilityTemplate.UseCost) return 0;
    return abilityTemplate.UseCost.Invoke(AbilityContext(ability, abilityTemplate, *data));
}

bool DynamicObjectModel::HavePointsForApplyAbility(const Shared<Ability>& ability, std::int32_t pointsLeft) const {
    if (!IsEnemy) {
        // Widened to 64 bits so that the subtraction cannot overflow. With 5 team points and a
        // move that spends 2, an ability costing 3 passes and one costing 4 does not.
        const std::int64_t points = std::int64_t{world_ ? world_->GetActionPoints(teamId) : 0} - pointsLeft;
        return points >= GetCostAbility(ability);
    }
    // For an enemy neither the ability nor the planned move counts, only its action point effects
    // on a base of 1. Fractions are cut toward zero: an effect of -1.5 takes off 1 and leaves 0,
    // so the answer is no, while -0.5 takes off nothing.
    std::int32_t sum = 1;
    if (const auto effects = data ? data->Effects() : nullptr) {
        for (const auto& effect : effects->Active) {
            if (effect && effect->Attribute == EffectAttribute::ActionPoints) {
                sum += static_cast<std::int32_t>(std::trunc(effect->AppliedValue));
            }
        }
    }
    return sum > 0;
}

Shared<Ability> DynamicObjectModel::DefaultAbilityTemplate() const {
    const auto abilities = data ? data->Abilities() : nullptr;
    const GameData* gameData = world_ ? world_->GameData() : nullptr;
    if (!abilities) return nullptr;
    for (const auto& ability : *abilities) {
        if (!ability) continue;
        // A configured id is binding: if no ability carries it the result is null, with no
        // fallback to the first active ability.
        if (!DefaultAbilityTemplateId.empty()) {
            if (ability->TemplateId == DefaultAbilityTemplateId) return ability;
            continue;
        }
        if (!gameData) return nullptr;
        const AbilityTemplate& abilityTemplate = gameData->GetAbilityTemplate(ability->TemplateId);
        if (!abilityTemplate.IsPassive() && abilityTemplate.Type != AbilityType::Self) return ability;
    }
    return nullptr;
}

bool DynamicObjectModel::HaveActions() const {
    if (!data || data->IsDead() || !data->Entity().HasComponent<EnabledComponent>()) return false;
    if (!world_) return false;
    // Points left in the team settle the question at once; the abilities are tried only when there
    // are none.
    if (world_->HaveActionPoints(teamId)) return true;
    const IServiceProvider* services = world_->WorldServices();
    const GameData* gameData = world_->GameData();
    const auto abilities = data->Abilities();
    if (!services || !gameData || !abilities) return false;
    const TacticalHelpers& helpers = services->Get<TacticalHelpers>();
    const std::int32_t id = data->Id();
    for (const auto& ability : *abilities) {
        if (!ability) continue;
        const AbilityTemplate& abilityTemplate = gameData->GetAbilityTemplate(ability->TemplateId);
        switch (abilityTemplate.Type) {
            case AbilityType::Targeted:
                for (const BattleEntity& target : helpers.Playcards.GetAbilityTargets(*data, ability)) {
                    UseTargetedAbilityCommand command;
                    command.StuffOrPlaycardId = id;
                    command.AbilityTemplateId = ability->TemplateId;
                    command.TargetStuffOrPlaycardId = target.Id();
                    // The command is only filled in and its condition asked, never executed, so
                    // the check leaves the battle unchanged.
                    if (command.GetCondition().CheckFast(*services)) return true;
                }
                break;
            case AbilityType::Ground: {
                const Zone points = helpers.Playcards.GetAbilityUsePoints(*ability, *data);
                // An empty zone has no first point to read below.
                if (points.empty()) break;
                UseGroundAbilityCommand command;
                command.StuffOrPlaycardId = id;
                command.AbilityTemplateId = ability->TemplateId;
                command.TargetPosition = *points.begin();
                if (command.GetCondition().CheckFast(*services)) return true;
                break;
            }
            case AbilityType::Self: {
                UseSelfAbilityCommand command;
                command.StuffOrPlaycardId = id;
                command.AbilityTemplateId = ability->TemplateId;
                if (command.GetCondition().CheckFast(*services)) return true;
                break;
            }
            default: break;
        }
    }
    return false;
}

// The result is not clamped: 30 of 40 gives 0.75, and a maximum below 1 gives 0 instead of a
// division by zero.
float DynamicObjectModel::GetHpPercent() const {
    return MaxHitPoints < 1 ? 0.0f : static_cast<float>(HitPoints) / static_cast<float>(MaxHitPoints);
}

float DynamicObjectModel::GetArmorPercent() const {
    return MaxArmorPoints < 1 ? 0.0f : static_cast<float>(ArmorPoints) / static_cast<float>(MaxArmorPoints);
}

}  // namespace scorvex

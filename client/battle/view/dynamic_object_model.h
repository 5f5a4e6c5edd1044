#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "base/shared.h"
#include "shared/world/tactical/battle_entity.h"
#include "shared/world/team_id.h"

namespace scorvex {

class Ability;
class TacticalViewInstance;

/// One entity as the battle view sees it. The counters show what the animation has shown so far, and lag the world
/// while events wait in the queue; `data`, the entity in the tactical world, answers the rule questions.
class DynamicObjectModel {
public:
    static constexpr std::int32_t Unaffordable = std::numeric_limits<std::int32_t>::max();

    explicit DynamicObjectModel(TacticalViewInstance* world) : world_(world) {}
    virtual ~DynamicObjectModel() = default;

    /// Takes the world's values; nothing happens without an entity.
    virtual void UpdateData(const std::optional<BattleEntity>& datainfo);

    /// The action points that a path of `length` cells costs.
    std::int32_t HowManyPointsIsSpentOnTravel(std::int32_t length) const;
    /// Whether the entity's team can pay for the ability on top of the `pointsLeft` that the planned move spends.
    bool HavePointsForApplyAbility(const Shared<Ability>& ability, std::int32_t pointsLeft) const;
    /// `Unaffordable` without an ability.
    virtual std::int32_t GetCostAbility(const Shared<Ability>& ability) const;
    /// The ability that a tap on a target uses, or none.
    Shared<Ability> DefaultAbilityTemplate() const;
    bool CanMove() const;
    /// Cells for one action point, or 0 once the entity has moved this turn.
    std::int32_t GetMoveRange() const;
    float GetHpPercent() const;
    float GetArmorPercent() const;
    /// Whether the entity can still do anything in its team's turn.
    bool HaveActions() const;

    TacticalViewInstance* world() const { return world_; }

    std::int32_t Id = 0;
    TeamId teamId{};
    bool IsEnemy = false;
    std::string DefaultAbilityTemplateId;
    std::int32_t HitPoints = 0;
    std::int32_t MaxHitPoints = 0;
    std::int32_t ArmorPoints = 0;
    std::int32_t MaxArmorPoints = 0;
    /// -1 while not yet known.
    std::int32_t ShotsLeft = -1;
    std::optional<BattleEntity> data;

private:
    TacticalViewInstance* world_;
};

}  // namespace scorvex

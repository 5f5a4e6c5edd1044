#pragma once

#include <vector>

#include "client/battle/presentations/base_ability_behaviour.h"

namespace scorvex {

/// A sight for the enemy's hidden explosives: while its owner, a fighter of the player's team, has its turn, every
/// hidden enemy explosive is shown and may be picked as the target of a ranged shot; at the turn's end those it showed
/// are hidden again. The shot itself plays as the default presentation.
class DisruptiveShotAbilityBehaviour : public BaseAbilityBehaviour, public IOperativeAbility {
public:
    static const RecordType& Table();

    // IOperativeAbility.
    void Activate() override;
    void Deactivate() override;
    bool CanShotAtCell(engine::Vec3 ortho) const override;

    /// The objects shown for this turn.
    const std::vector<engine::Handle<IDynamicObject>>& Revealed() const { return explosiveStuff; }

protected:
    bool OwnerIsEnemy() const;

    std::vector<engine::Handle<IDynamicObject>> explosiveStuff;
};

}  // namespace scorvex

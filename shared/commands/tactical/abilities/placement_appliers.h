#pragma once

#include "shared/commands/tactical/abilities/ability_applier.h"

// Abilities that leave a charge on the map, or set one off. What a charge does is up to its own abilities.
namespace scorvex {

struct StuffTemplate;

/// Puts an object on the target cell, in place of any other charge there. Rolls and applies the effects both before
/// and after.
class PlacementAbilityApplier : public GroundAbilityApplier {
public:
    using GroundAbilityApplier::GroundAbilityApplier;
    bool Apply(ExecutionContext& context) override;

protected:
    virtual const StuffTemplate& Charge(const GameData& gameData) const = 0;
    /// What the charge fires at whoever steps on it; null for one that keeps no watch.
    virtual const scorvex::AbilityTemplate* WatchAttack(const GameData& gameData) const = 0;

private:
    void DestroyChargesOnCell(ExecutionContext& context) const;
    void Place(const StuffTemplate& stuffTemplate, ExecutionContext& context) const;
};

class PlacePersonnelMineAbilityApplier final : public PlacementAbilityApplier {
public:
    using PlacementAbilityApplier::PlacementAbilityApplier;

protected:
    const StuffTemplate& Charge(const GameData& gameData) const override;
    const scorvex::AbilityTemplate* WatchAttack(const GameData& gameData) const override;
};

class PlaceSpringtrapAbilityApplier final : public PlacementAbilityApplier {
public:
    using PlacementAbilityApplier::PlacementAbilityApplier;

protected:
    const StuffTemplate& Charge(const GameData& gameData) const override;
    const scorvex::AbilityTemplate* WatchAttack(const GameData& gameData) const override;
};

class PlantC4AbilityApplier final : public PlacementAbilityApplier {
public:
    using PlacementAbilityApplier::PlacementAbilityApplier;

protected:
    const StuffTemplate& Charge(const GameData& gameData) const override;
    const scorvex::AbilityTemplate* WatchAttack(const GameData& gameData) const override;
};

/// Kills each C4 charge of the user's, in the order placed.
class DetonateC4AbilityApplier final : public SelfAbilityApplier {
public:
    using SelfAbilityApplier::SelfAbilityApplier;
    bool Apply(ExecutionContext& context) override;
};

}  // namespace scorvex

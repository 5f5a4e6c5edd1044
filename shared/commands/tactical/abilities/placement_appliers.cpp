/*
 * Puts a charge on a cell, ties it to its owner, and lets the owner set off its C4 later. The base
 * applier runs the whole sequence and asks its subclasses only for the template to spawn and the
 * attack that the charge fires on watch. Place records the charge in the owner's Domination
 * summons, the list that DetonateC4AbilityApplier walks to find what to kill.
 */
#include "shared/commands/tactical/abilities/placement_appliers.h"

#include <fmt/format.h>

#include "shared/commands/execution_context.h"
#include "shared/commands/tactical/common.h"
#include "shared/data/accessors/templates_by_id.h"
#include "shared/data/battle/stuff.h"
#include "shared/data/game_data.h"
#include "shared/events/battlefield_events.h"
#include "shared/world/tactical/move_graph.h"
#include "shared/world/tactical/tactical_helpers.h"

namespace scorvex {

using namespace tactical;

bool PlacementAbilityApplier::Apply(ExecutionContext& context) {
    if (!GroundAbilityApplier::Apply(context)) return false;

    const auto& charge = Charge(context.GameData());
    const bool isClear = context.Get<MoveGraph>().GetState(targetPosition_) == CellState::Clear;
    // A template of size None may share its cell; any other size needs a clear one. The throw
    // comes before a charge is destroyed or created, but after the first Apply.
    if (charge.Size != StuffTemplateSize::None && !isClear) {
        throw InvalidOperationException(fmt::format("Unable to spawn {0} at {1} because cell is not clear.", charge.Id,
                                                    targetPosition_.ToString()));
    }
    // Must come before Place: the new charge stands on the same cell under one of the same
    // template ids, so it would be killed along with the old.
    DestroyChargesOnCell(context);
    Place(charge, context);
    return GroundAbilityApplier::Apply(context);
}

void PlacementAbilityApplier::DestroyChargesOnCell(ExecutionContext& context) const {
    const auto kinds = context.GameData().Stuff();
    for (const auto& stuff : context.Get<StuffHelper>().List()) {
        if (stuff.Cell() != targetPosition_) continue;
        const auto& id = stuff.TemplateId();
        // Sides are not compared, so a charge of either team goes.
        if (id == kinds.PersonnelMine().Id || id == kinds.Springtrap().Id || id == kinds.C4Charge().Id) {
            Common::Kill(stuff, AbilityIdentity(), context);
        }
    }
}

void PlacementAbilityApplier::Place(const StuffTemplate& stuffTemplate, ExecutionContext& context) const {
    const auto& owner = Source();
    // A playcard passes on its own level; any other owner's charge takes the mission's world
    // level.
    const auto level = owner.IsPlaycard() ? owner.Playcard()->Level : context.Get<GridHelper>().GetMission().WorldLevel;
    const auto charge = Common::CreateStuff(stuffTemplate, level, targetPosition_, owner.Side(), context);

    charge.Entity().AddComponent(DominationComponent{.OwnerPlaycardOrStuffId = owner.Id()});
    // The trigger zone is the charge's own cell alone. C4 gives null here, so it gets no watch and
    // waits for DetonateC4AbilityApplier.
    if (const auto* attack = WatchAttack(context.GameData())) {
        charge.Entity().AddComponent(
            OverwatchComponent{.AttackAbilityTemplateId = attack->Id, .TriggerZone = {targetPosition_}});
    }
    charge.Entity().Refresh();

    // The first summon may find no component on its owner, and the push below relies on one.
    if (!owner.Domination()) owner.Entity().AddComponent(DominationComponent{}).Refresh();
    owner.Domination()->Summons.push_back({charge.Id(), stuffTemplate.Id});
    context.Raise(EntitySummonSpawnedEvent{.Entity = owner.Identity(),
                                           .SpawnSource = AbilityIdentity(),
                                           .SummonId = charge.Id(),
                                           .SummonTemplateId = stuffTemplate.Id});
}

const StuffTemplate& PlacePersonnelMineAbilityApplier::Charge(const GameData& gameData) const {
    return gameData.Stuff().PersonnelMine();
}

const AbilityTemplate* PlacePersonnelMineAbilityApplier::WatchAttack(const GameData& gameData) const {
    return &gameData.Abilities().PersonnelMineExplosion();
}

const StuffTemplate& PlaceSpringtrapAbilityApplier::Charge(const GameData& gameData) const {
    return gameData.Stuff().Springtrap();
}

const AbilityTemplate* PlaceSpringtrapAbilityApplier::WatchAttack(const GameData& gameData) const {
    return &gameData.Abilities().SpringtrapSlamming();
}

const StuffTemplate& PlantC4AbilityApplier::Charge(const GameData& gameData) const {
    return gameData.Stuff().C4Charge();
}

const AbilityTemplate* PlantC4AbilityApplier::WatchAttack(const GameData&) const { return nullptr; }

bool DetonateC4AbilityApplier::Apply(ExecutionContext& context) {
    if (!TargetedAbilityApplier::Apply(context) || !Source().Domination()) return false;

    // A copy, because each death takes its entry out.
    for (const auto summons = Source().Domination()->Summons; const auto& summon : summons) {
        // Mines and springtraps are in the same list, and stay.
        if (summon.PlaycardOrStuffTemplateId != context.GameData().Stuff().C4Charge().Id) continue;
        Common::Kill(*BattleEntity::Find(summon.PlaycardOrStuffId, context), AbilityIdentity(), context);
    }
    // Reached even when the list held no C4, so success does not mean that something blew up.
    return TargetedAbilityApplier::Apply(context);
}

}  // namespace scorvex

/*
 * Changes a battle directly, without turn order, action points or ability rules. The commands
 * check little more than that the entity, cell or template exists, then call the same Effects,
 * Common and Playcards functions as ordinary play, so events and passive abilities still follow.
 * Where a cause must be named, Identity::World() stands in for an attacker. Spawning is the
 * longest path: it builds a playcard from its template, equips it, initializes it and only then
 * gives it a place in the turn order.
 */
#include "shared/commands/tactical/cheats/cheat_commands.h"

#include <fmt/format.h>

#include "shared/commands/tactical/checks.h"
#include "shared/commands/tactical/common.h"
#include "shared/commands/tactical/effects/effects.h"
#include "shared/commands/tactical/parameters.h"
#include "shared/commands/tactical/playcards.h"
#include "shared/data/battle/battle_settings.h"
#include "shared/data/battle/bots.h"
#include "shared/data/game_data.h"
#include "shared/data/strategy/items.h"
#include "shared/data/strategy/playcards.h"
#include "shared/data/strategy/weapons.h"
#include "shared/world/tactical/move_graph.h"
#include "shared/world/tactical/tactical_helpers.h"

namespace scorvex {

using namespace tactical;
using namespace tactical::Check;

SCORVEX_TACTICAL_COMMAND(ApplyEffectCommand)

RequirementsBlock ApplyEffectCommand::GetCondition() const {
    return RequirementsBlock().Add<EntityIsExists>(Continue, StuffOrPlaycardId);
}

void ApplyEffectCommand::Commit(ExecutionContext& context) {
    // GetCondition does not look at the effect, so an absent one is caught here, before it is
    // dereferenced for the copy.
    RequireNotNull(Effect, "effect");
    // The battle changes its effects, and the command must still travel as it was issued.
    Effects::AddEffect(*BattleEntity::Find(StuffOrPlaycardId, context), scorvex::Effect(*Effect), context);
}

std::string ApplyEffectCommand::ToString() const {
    return fmt::format("{0}, Playcard Id: {1}, Effect: {2}.", ShortName(), StuffOrPlaycardId, TextOf(Effect));
}

SCORVEX_TACTICAL_COMMAND(ApplyStatusEffectCommand)

RequirementsBlock ApplyStatusEffectCommand::GetCondition() const {
    return RequirementsBlock().Add<EntityIsExists>(Continue, StuffOrPlaycardId);
}

void ApplyStatusEffectCommand::Commit(ExecutionContext& context) {
    // Only the status and its duration come from the command. As an Instant effect it is merely
    // counted down by Common::Trigger, without a fresh dose at each unit. With no Duration that
    // countdown passes it by.
    Effect effect;
    effect.Source = Identity::World();
    effect.ApplicationTime = EffectApplicationTime::Instant;
    effect.ApplicationMethod = EffectApplicationMethod::Addition;
    effect.Status = Status;
    effect.DurationUnits = DurationUnits;
    effect.Duration = Duration;
    Effects::AddEffect(*BattleEntity::Find(StuffOrPlaycardId, context), std::move(effect), context);
}

std::string ApplyStatusEffectCommand::ToString() const {
    return fmt::format("{0}, Playcard Id: {1}, Status: {2}, Duration: {3}, Duration Units: {4}.", ShortName(),
                       StuffOrPlaycardId, EnumName(Status), TextOf(Duration), EnumName(DurationUnits));
}

SCORVEX_TACTICAL_COMMAND(ForceMoveCommand)

RequirementsBlock ForceMoveCommand::GetCondition() const {
    // GridCellState is false outside the grid, so the new position is both on the map and
    // unoccupied when Commit runs. The walk, the teleport and both lines rely on that.
    return RequirementsBlock()
        .Add<EntityIsExists>(Continue, StuffOrPlaycardId)
        .Add<GridCellState>(Continue, NewPosition, CellState::Clear);
}

void ForceMoveCommand::Commit(ExecutionContext& context) {
    // The entity is copied out because the pointer that Find returns lives only until the end of
    // this statement.
    const auto entity = *BattleEntity::Find(StuffOrPlaycardId, context);
    const auto& world = Identity::World();
    switch (MovementType) {
        case MovementType::Walk:
            // The route is searched from the entity's present cell, with no limit on its length.
            // Movement range and action points play no part.
            if (const auto route = context.Get<MoveGraph>().GetMovementRoute(entity.Cell(), NewPosition)) {
                return Common::Walk(entity, world, *route, context);
            }
            [[fallthrough]];
        case MovementType::Teleport: return Common::Teleport(entity, world, NewPosition, context);
        // A push and a pull follow the straight line between the two cells and need no route
        // search.
        case MovementType::Push:
            return Common::Push(entity, world, MoveGraph::GetLine(entity.Cell(), NewPosition), context);
        case MovementType::Pull:
            return Common::Pull(entity, world, MoveGraph::GetLine(entity.Cell(), NewPosition), context);
    }
    // Reached only when the command carries a value that is none of the four movement types.
    throw ArgumentOutOfRangeException("");
}

std::string ForceMoveCommand::ToString() const {
    return fmt::format("{0}, Playcard Id: {1}, New Position: {2}, Movement Type: {3}.", ShortName(), StuffOrPlaycardId,
                       NewPosition.ToString(), EnumName(MovementType));
}

SCORVEX_TACTICAL_COMMAND(KillCommand)

RequirementsBlock KillCommand::GetCondition() const {
    return RequirementsBlock()
        .Add<EntityIsExists>(Continue, StuffOrPlaycardId)
        .Add<EntityIsNotDead>(Continue, StuffOrPlaycardId);
}

void KillCommand::Commit(ExecutionContext& context) {
    // Death is not certain. Kill takes the remaining hit points and fires the entity's passives,
    // and one that restores hit points leaves it alive.
    Common::Kill(*BattleEntity::Find(StuffOrPlaycardId, context), Identity::World(), context);
}

std::string KillCommand::ToString() const {
    return fmt::format("{0}, Playcard Id: {1}.", ShortName(), StuffOrPlaycardId);
}

SCORVEX_TACTICAL_COMMAND(SpawnNpcCommand)

RequirementsBlock SpawnNpcCommand::GetCondition() const {
    // The id is demanded before the block is built, because NpcTemplateIsExists answers
    // CannotTell, not false, for an absent one.
    RequireParameter(NpcTemplateId, "NpcTemplateId");
    return RequirementsBlock()
        .Add<TeamIsExists>(Continue, Team)
        .Add<GridCellState>(Continue, Position, CellState::Clear)
        .Add<NpcTemplateIsExists>(Continue, NpcTemplateId);
}

void SpawnNpcCommand::Commit(ExecutionContext& context) {
    auto& mission = context.Get<GridHelper>().GetMission();
    const auto& gameData = context.GameData();
    const auto& npc = gameData.GetNPCTemplate(NpcTemplateId);
    // An NPC without a melee weapon of its own gets the default one from the battle settings. A
    // missing ranged weapon has no such substitute.
    const auto& meleeWeapon = npc.MeleeWeapon ? npc.MeleeWeapon : gameData.BattleSettings().DefaultMeleeWeapon;

    auto setup = Playcards::DescribeNpc(*npc.Playcard, npc.Abilities);
    // The description made from the templates is completed with what only this battle knows: the
    // mission's level, and the cell and team from the command. This must precede CreatePlaycard,
    // which takes the finished setup.
    setup.Level = mission.WorldLevel;
    setup.Position = Position;
    setup.Team = Team;

    const auto playcard = Playcards::CreatePlaycard(*npc.Playcard, setup, context);
    for (const auto* weapon : {npc.RangedWeapon.Get(), meleeWeapon.Get()}) {
        // Either pointer may be null, the ranged one when the NPC has no such weapon and the melee
        // one when the settings have no default either.
        if (weapon) Playcards::EquipWeapon(playcard, *weapon, Playcards::DescribeWeapon(*weapon, 0), context);
    }
    Playcards::EquipUtilityItems(playcard, npc.UtilityItem.Get(), context);
    Playcards::EquipAmmoItem(playcard, npc.AmmoItem.Get(), context);
    Playcards::EquipArmorItem(playcard, npc.ArmorItem.Get(), context);
    Playcards::InitializeNpc(playcard, npc.Id, context);
    // The newcomer goes to the end of the turn order, after every playcard already listed there.
    mission.PlaycardsTurnOrder.push_back(playcard.Id());
}

std::string SpawnNpcCommand::ToString() const {
    return fmt::format("{0}, Team: {1}, NPC TemplateId Id: {2}.", ShortName(), EnumName(Team), OrEmpty(NpcTemplateId));
}

SCORVEX_TACTICAL_COMMAND(SwitchAiCommand)

RequirementsBlock SwitchAiCommand::GetCondition() const {
    return RequirementsBlock().Add<EntityIsExists>(Continue, StuffOrPlaycardId);
}

void SwitchAiCommand::Commit(ExecutionContext& context) {
    auto& entity = BattleEntity::Find(StuffOrPlaycardId, context)->Entity();
    // The component itself is the switch: its presence means that the computer plays the entity.
    // Using the command twice therefore restores control, but a removed component's settings are
    // not kept, and the new one starts with the Neutral action tags.
    if (entity.HasComponent<AiComponent>()) {
        entity.RemoveComponent<AiComponent>().Refresh();
    } else {
        entity.AddComponent(AiComponent{.PreferedActions = AiActionTags::Neutral});
    }
}

}  // namespace scorvex

/*
 * Holds the basic steps of a battle that abilities, effects and commands share: placing objects,
 * killing, and telling an entity that something happened to it. Kill and Trigger depend on each
 * other: a kill triggers events on the victim and the attacker, and a triggered effect or passive
 * can kill in turn. Code here must therefore expect the world to change during any Trigger call,
 * which is why lists are copied or searched again and health is read anew. The move graph is kept
 * in step with the objects and bodies on the grid, and each such change is raised as an event.
 */
#include "shared/commands/tactical/common.h"

#include <algorithm>

#include <fmt/format.h>

#include "base/log.h"
#include "base/numerics.h"
#include "shared/commands/tactical/abilities/ability_applier.h"
#include "shared/commands/tactical/effects/effects.h"
#include "shared/data/battle/stuff.h"
#include "shared/data/game_data.h"
#include "shared/events/attribute_events.h"
#include "shared/events/battlefield_events.h"
#include "shared/world/game_world.h"
#include "shared/world/tactical/move_graph.h"
#include "shared/world/tactical/tactical_entities.h"
#include "shared/world/tactical/tactical_helpers.h"

namespace scorvex::tactical::Common {
namespace {

/// How many triggers may run inside one another.
constexpr std::int32_t MaxTriggerDepth = 6;

// Clear doubles as the answer "blocks nothing", by which CreateStuff knows to leave the grid
// alone.
CellState ObstacleOf(StuffTemplateSize size) {
    switch (size) {
        case StuffTemplateSize::None: return CellState::Clear;
        case StuffTemplateSize::SmallObject: return CellState::SmallDynamicObstacle;
        case StuffTemplateSize::LargeObject: return CellState::LargeDynamicObstacle;
    }
    throw InvalidOperationException(fmt::format("Unknown value {0} on {1} enum.", EnumName(size), "StuffTemplateSize"));
}

bool IsSizeless(const BattleEntity& entity, const GameData& gameData) {
    // Playcards are never sizeless. The stuff component is read only once IsStuff has confirmed
    // that it is there.
    return entity.IsStuff() && gameData.GetStuffTemplate(entity.Stuff()->TemplateId).Size == StuffTemplateSize::None;
}

// Searches the chain of causes, for instance for the weapon or the ability behind a blow. Gives an
// absent text when no link has that type. The chain itself must not be null.
Text TemplateIdIn(const IdentityRef& chain, IdentityType type) {
    const auto link = chain->FirstOrDefault(type);
    return link ? link->TemplateId : std::nullopt;
}

void TakeLastHitPoints(const BattleEntity& victim, const IdentityRef& killer, const BattleEntityRef& attacker,
                       ExecutionContext& context) {
    const auto health = victim.Health();
    // The hit points drop to 0 before the event is triggered, so that the victim's passives see
    // the blow as done and can raise them again.
    const auto lost = std::exchange(health->HitPoints, 0);
    const auto abilityId = TemplateIdIn(killer, IdentityType::Ability);
    Trigger(victim, EntityEvents::NewGotHpDamageEvent(attacker, lost, lost, abilityId, attacker), context);
    // Raised after the passives have run, with the hit points as they are then. If 7 were lost and
    // a passive gave back 3, HitPoints is 3 and not 0.
    context.Raise(EntityHitPointsChangedEvent{.Entity = victim.Identity(),
                                              .ChangeSource = killer,
                                              .OriginalHitPoints = lost,
                                              .HitPoints = health->HitPoints,
                                              .AttemptedValue = WrappingNegate(lost),
                                              .Delta = WrappingNegate(lost)});
}

void FreeCell(const BattleEntity& victim, ExecutionContext& context) {
    // A sizeless object never took its cell, so clearing it could free one that somebody else
    // occupies.
    if (IsSizeless(victim, context.GameData()) || !victim.Position()) return;
    auto& graph = context.Get<MoveGraph>();
    const auto cell = victim.Cell();
    const auto state = graph.GetState(cell);
    // A cell that is already clear needs neither a rebuild nor an event.
    if (state == CellState::Clear) return;
    graph.SetState(cell, CellState::Clear);
    graph.Rebuild();
    context.Raise(GridCellStateChangedEvent{.CellPosition = cell, .OldState = state, .NewState = CellState::Clear});
}

void DetachFromOwner(const BattleEntity& victim, const IdentityRef& killer, ExecutionContext& context) {
    const auto domination = victim.Domination();
    const auto owner = BattleEntity::Find(domination ? domination->OwnerPlaycardOrStuffId : 0, context);
    if (!owner) return;
    // The owner's list is adjusted only if it has a domination component, but the loss is
    // announced for any owner that was found.
    if (const auto owned = owner->Domination()) {
        std::erase_if(owned->Summons, [&](const auto& summon) { return summon.PlaycardOrStuffId == victim.Id(); });
    }
    context.Raise(EntitySummonLostEvent{.Entity = owner->Identity(),
                                        .LoseSource = killer,
                                        .SummonId = victim.Id(),
                                        .SummonTemplateId = victim.TemplateId()});
}

void CreditWeapon(const BattleEntity& attacker, const Text& weaponTemplateId, const BattleEntity& victim) {
    const Shared<WeaponComponent> weapons[] = {attacker.RangedWeapon(), attacker.MeleeWeapon()};
    for (const auto& weapon : weapons) {
        // Without a weapon in the chain of causes the id is absent and matches neither weapon, so
        // nobody is credited. If both weapons share a template, only the ranged one counts the
        // kill.
        if (!weapon || weapon->TemplateId != weaponTemplateId) continue;
        weapon->KillsCount = WrappingAdd(weapon->KillsCount, 1);
        if (victim.IsPlayerControlled()) weapon->PlaycardKillsCount = WrappingAdd(weapon->PlaycardKillsCount, 1);
        return;
    }
}

void ApplyDose(const BattleEntity& entity, const Effect& effect, ExecutionContext& context) {
    // The dose is a copy, so the lasting effect keeps its own countdown. Without a duration the
    // copy is not counted down itself.
    auto dose = effect;
    dose.ApplicationTime = EffectApplicationTime::Instant;
    dose.Duration.reset();
    Effects::AddEffect(entity, std::move(dose), context);
}

/// Counts one unit off each effect that lasts a number of such events. True when there was any.
bool CountDownEffects(const BattleEntity& entity, EntityEvent unit, ExecutionContext& context) {
    const auto effects = entity.Effects();
    if (!effects) return false;

    // A dose can add and remove effects, so the next one is looked for anew each time.
    std::vector<Shared<Effect>> counted;
    // Picks an effect that has a duration measured in this unit and has not been counted during
    // this event. Comparing by pointer keeps two equal effects apart.
    const auto isNext = [&](const Shared<Effect>& effect) {
        return effect->Duration && HasFlag(effect->DurationUnits, unit) &&
               std::ranges::find(counted, effect) == counted.end();
    };
    auto& active = effects->Active;
    for (auto next = std::ranges::find_if(active, isNext); next != active.end();
         next = std::ranges::find_if(active, isNext)) {
        // Holding the shared pointer keeps the effect alive even if its own dose removes it from
        // the list.
        const auto effect = counted.emplace_back(*next);
        effect->Duration = WrappingSubtract(*effect->Duration, 1);
        // An effect of another application time is only counted. This loop leaves it in the list
        // even when its duration reaches 0.
        if (effect->ApplicationTime != EffectApplicationTime::EveryDurationUnit) continue;
        ApplyDose(entity, *effect, context);
        // The last dose is given before the effect goes. With a duration of 3 the counts are 2, 1
        // and 0, which makes three doses. Nothing happens if the dose has already removed the
        // effect.
        if (effect->Duration < 1) std::erase(active, effect);
    }
    return !counted.empty();
}

void FirePassives(const BattleEntity& entity, const EntityEvents& entityEvent, ExecutionContext& context) {
    const auto abilities = entity.Abilities();
    if (!abilities) return;

    // One passive may grant or take away another.
    const auto& gameData = context.GameData();
    // Runs over a copy, because a passive that changes the entity's abilities would otherwise
    // disturb the loop.
    for (const auto& ability : abilities->ToVector()) {
        const auto& passive = gameData.GetAbilityTemplate(ability->TemplateId);
        if (!passive.IsPassive() || !HasAnyFlag(passive.Trigger, entityEvent.Type())) continue;
        // The last test skips a passive that an earlier one has taken away since the copy was
        // made, even if a new instance with the same id has replaced it.
        if (ability->IsOnCooldown() || ability->HasNoCharges() || entity.GetAbility(passive.Id) != ability) continue;
        AbilityApplier::CreateAndCheckThenApply(ability, passive, entity, nullptr, entity.Cell(), &entityEvent,
                                                context);
    }
}

}  // namespace

// Playcards come first, then placed objects. The dead are not filtered out; OccupiesCell tells
// them apart.
std::vector<BattleEntity> ListEntities(const IServiceProvider& services) {
    const auto& helpers = services.Get<TacticalHelpers>();
    auto entities = helpers.Playcards.List().ToVector();
    for (const auto& stuff : helpers.Stuff.List()) entities.push_back(stuff);
    return entities;
}

bool OccupiesCell(const BattleEntity& entity, const GameData& gameData) {
    const auto health = entity.Health();
    // An entity without health cannot die, so it occupies its cell unless it is sizeless.
    return !(health && health->IsDead) && !IsSizeless(entity, gameData);
}

// Needs an entity that has an abilities component.
SharedList<std::string> ListAbilityIds(const BattleEntity& entity) {
    std::vector<std::string> ids;
    for (const auto abilities = entity.Abilities(); const auto& ability : *abilities) {
        ids.push_back(ability->TemplateId);
    }
    return ids;
}

// The cell must be clear beforehand, since the event reports Clear as the old state without
// looking. The graph is rebuilt before the event, so listeners find it up to date.
void OccupyCell(Point cell, CellState obstacle, ExecutionContext& context) {
    auto& graph = context.Get<MoveGraph>();
    graph.SetState(cell, obstacle);
    graph.Rebuild();
    context.Raise(GridCellStateChangedEvent{.CellPosition = cell, .OldState = CellState::Clear, .NewState = obstacle});
}

BattleEntity CreateStuff(const StuffTemplate& stuffTemplate, std::int32_t level, Point position, TeamId team,
                         ExecutionContext& context) {
    const auto id = context.Get<PlaycardsHelper>().GetNextId();
    const BattleEntity stuff(EntityWorldUtils::CreateStuff(
        context.GameWorld().World, StuffComponent{.Id = id, .TemplateId = stuffTemplate.Id, .Level = level}, position,
        team, stuffTemplate.HitPoints, stuffTemplate.HitPoints, stuffTemplate.Evasion, stuffTemplate.ActionPoints));

    if (const auto obstacle = ObstacleOf(stuffTemplate.Size); obstacle != CellState::Clear) {
        OccupyCell(position, obstacle, context);
    }
    // The abilities must be in place before the spawn event, which lists their ids.
    for (const auto& ability : stuffTemplate.Abilities) stuff.Abilities()->Add(Ability(ability, stuff.Identity()));
    context.Raise(StuffIsSpawnedEvent{.StuffId = id,
                                      .StuffTemplateId = stuffTemplate.Id,
                                      .Team = team,
                                      .Position = position,
                                      .AbilityTemplateIds = ListAbilityIds(stuff)});
    return stuff;
}

void Kill(const BattleEntity& battleEntity, IdentityRef killer, ExecutionContext& context) {
    const auto health = battleEntity.Health();
    if (!health || health->IsDead) return;
    // The chain is searched for ability and weapon below, so it must not be null. A kill without a
    // cause is put down to the world.
    if (!killer) killer = Identity::World();
    const auto attacker = BattleEntity::Find(killer, context);

    // An entity whose hit points are already 0 goes straight to its death, without a second damage
    // event.
    if (health->HitPoints != 0) {
        TakeLastHitPoints(battleEntity, killer, attacker, context);
        // A passive ability may have saved the entity, or, like a charge that its own blast reaches, finished it.
        if (health->HitPoints > 0 || health->IsDead) return;
    }

    // Set before anything else is triggered, so that a further Kill on the same entity returns at
    // once and it dies only once.
    health->IsDead = true;
    StopOverwatch(battleEntity, killer, context);
    FreeCell(battleEntity, context);
    context.Raise(EntityHasDiedEvent{.Entity = battleEntity.Identity(), .DamageSource = killer});
    DetachFromOwner(battleEntity, killer, context);
    if (attacker) {
        Trigger(*attacker, EntityEvents::NewKillEvent(battleEntity), context);
        CreditWeapon(*attacker, TemplateIdIn(killer, IdentityType::Weapon), battleEntity);
    }
}

void Trigger(const BattleEntity& battleEntity, const EntityEvents& entityEvent, ExecutionContext& context) {
    auto& depth = context.Property<std::int32_t>("TriggerDepth");
    // The counter lives in the context and is shared by all nested calls. Starting from 0, six
    // triggers can run inside one another; the seventh sees 6, is logged and dropped, which ends
    // endless chains of passives.
    if (depth >= MaxTriggerDepth) {
        context.Log().Error(
            fmt::format("Trigger max recursion level {} is reached. Probably it is an error in game data.", depth));
        return;
    }

    ++depth;
    // Effects are counted down before the passives fire, so a passive meets the entity with this
    // event already taken off its effects.
    if (CountDownEffects(battleEntity, entityEvent.Type(), context)) {
        Effects::ApplyPendingEffects(battleEntity, context);
    }
    FirePassives(battleEntity, entityEvent, context);
    // Must match the increment above. A return added between them would leave the depth raised and
    // use up the limit for later triggers.
    --depth;
}

}  // namespace scorvex::tactical::Common

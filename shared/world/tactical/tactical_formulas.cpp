/*
 * Tells a `TypeRegistry` which battle types formulas can name and which of their members they can
 * read. Each `Register...` function covers one area, and `RegisterTacticalFormulaTypes` runs them
 * all on the registry that it is given. Long member lists go through macros that reuse the C++
 * name as the formula name, while lambdas adapt members that need a null check, a fixed signature
 * or an address. The registrations only describe members; no battle is needed while they run.
 */
#include "shared/world/tactical/tactical_formulas.h"

#include "base/for_each.h"
#include "expression/type_registry.h"
#include "shared/data/battle/abilities.h"
#include "shared/data/schema/schema.h"
#include "shared/world/movement_type.h"
#include "shared/world/tactical/battle_contexts.h"

// Add members of the class `Self`, each under its own name, to the `ClassBuilder` called `type`.
#define PROPERTIES(...) SCORVEX_FOR_EACH(PROPERTY, __VA_ARGS__)
// `PROPERTY(Health)` becomes `type.Property("Health", &Self::Health)`. The string is made from the
// member's name, so renaming the member also renames it for formulas. The macros need a `Self`
// alias and a variable `type` in the scope where they are used.
#define PROPERTY(Name) type.Property(#Name, &Self::Name)
#define METHODS(...) SCORVEX_FOR_EACH(METHOD, __VA_ARGS__)
// `&Self::Name` must be unambiguous, so an overloaded method has to be registered by hand, as
// `HasFriendlyStuffInCell` is.
#define METHOD(Name) type.Method(#Name, &Self::Name)

namespace scorvex {
namespace {

using expression::TypeRegistry;

// The comma fold adds the types one after another in the order listed. The builders that `Add`
// returns are dropped, so this attaches no members.
template <class... Types>
void AddAll(TypeRegistry& types) {
    (types.Add<Types>(), ...);
}

void RegisterComponents(TypeRegistry& types) {
    AddAll<TeamId, IdentityType, MovementType, tactical::PlaycardComponent, StuffComponent, HealthComponent,
           ArmorComponent, DefenceComponent, TeamComponent, ActivityComponent, AiComponent, EffectsComponent,
           AbilitiesComponent, OverwatchComponent, DominationComponent, SummonInfo, NpcComponent,
           WeaponMagazineComponent, Effect>(types);
    types.Add<PositionComponent>().Method("ToPoint", &PositionComponent::ToPoint);
    // The braces name the method's parameters in order, here and in the other registrations.
    types.Add<MovementComponent>().Method("GetMoveRange", &MovementComponent::GetMoveRange, {"actionPoints"});
    // The string is what formulas have to write, so its spelling follows the member's exactly.
    types.Add<WeaponEffect>().Method("GetHasChages", &WeaponEffect::GetHasChages);
    types.Add<RangedWeaponComponent>().Method("GetIdentity", &RangedWeaponComponent::GetIdentity);
    types.Add<MeleeWeaponComponent>().Method("GetIdentity", &MeleeWeaponComponent::GetIdentity);
    types.Add<Identity>()
        .Static("World", Identity::World)
        .Method("FirstOrDefault", &Identity::FirstOrDefault, {"type"})
        .Method("LastOrDefault", &Identity::LastOrDefault, {"type"});

    using Self = Ability;
    auto type = types.Add<Self>();
    METHODS(HasCharges, HasNoCharges, IsOnCooldown, IsNotOnCooldown, GetIdentity);
}

// Most members go in by macro. The ones below them are written out because they take arguments,
// whose names have to be given.
void RegisterBattleEntity(TypeRegistry& types) {
    using Self = BattleEntity;
    auto type = types.Add<Self>();
    PROPERTIES(Playcard, Stuff, Abilities, Position, MeleeWeapon, RangedWeapon, WeaponMagazine, Movement, Health, Armor,
               Defense, Team, Ai, Effects, Overwatch, Domination, Identity);
    PROPERTIES(Id, TemplateId, IsPlaycard, IsStuff, IsNpc, IsPlayerControlled, IsPlaycardOrNpc, IsAlive, IsDead,
               CanMove, CanAct, HasTurn, HasMovedInThisTurn);
    PROPERTIES(StatusEffects, IsBurning, IsFrozen, IsStunned, IsBleeding, IsPoisoned, IsInvisible, IsSilenced, IsBroken,
               IsRooted, IsTaunted, IsHidden, IsDisarmed, IsInvulnerable);
    METHODS(GetHitPointsToMaxHitPointsRatio, GetArmorPointsToMaxArmorPointsRatio, GetEffectiveHp,
            GetEffectiveMeleeDamage, GetEffectiveRangedDamage, GetWeaponDamage, GetFullWeaponDamage);

    // A formula may pass an id that an event lacks, which matches nothing.
    type.Method("HasAbility", [](const Self& entity, const Text& id) { return id && entity.HasAbility(*id); },
                {"abilityTemplateId"});
    // Yields null without an id; `*id` is evaluated only when there is one.
    type.Method("GetAbility", [](const Self& entity, const Text& id) { return id ? entity.GetAbility(*id) : nullptr; },
                {"abilityTemplateId"});
    type.Method("HasSummon", [](const Self& entity, const Text& id) { return id && entity.HasSummon(*id); },
                {"summonTemplateId"});
    // Bound directly, so unlike its neighbours it makes no check here for a missing id.
    type.Method("HasActiveEffectsFromAbility", &Self::HasActiveEffectsFromAbility, {"abilityTemplateId"});
    // The lambda settles the signature that formulas see: one pointer to an entity, handed on
    // unchanged even when it is null.
    type.Method("IsHostileTowards",
                [](const Self& entity, const Self* target) { return entity.IsHostileTowards(target); }, {"target"});
}

void RegisterEntityEvents(TypeRegistry& types) {
    using Self = EntityEvents;
    auto type = types.Add<Self>("EntityEvents");
    PROPERTIES(Type, Target, Kill, Move, BeforeAttack, Attack, AttackMiss, AttackHit, BeforeAbilityUse, AbilityUse,
               BeginingOfTurn, EndOfTurn, BeforeGotHit, GotHit, GotMissed, GotHpDamage, GotArmorDamage, GotHealed,
               BeginingOfRound, DamageAbsorbed, AfterAttack);
}

void RegisterContexts(TypeRegistry& types) {
    // `AbilityTemplate` is exposed as a pointer to what the context refers to, so reading it
    // copies nothing, and the pointer is good only as long as that object lives.
    types.Add<AbilityContext>("AbilityContext")
        .Property("Source", &AbilityContext::Source)
        .Property("Ability", &AbilityContext::Ability)
        .Property("AbilityTemplate", [](const AbilityContext& context) { return &context.AbilityTemplate; })
        .Property("Event", &AbilityContext::Event);

    // The return type is spelled out because a bare `nullptr` would give the lambda the type
    // `std::nullptr_t`. This way `NoSource` and `NoTarget` have the type of a pointer to a
    // `BattleEntity`.
    const auto nobody = []() -> const BattleEntity* { return nullptr; };
    types.Add<EffectContext>("EffectContext")
        .Static("NoSource", nobody)
        .Static("NoTarget", nobody)
        .Property("Source", &EffectContext::Source)
        .Property("Target", &EffectContext::Target)
        .Property("Origin", &EffectContext::Origin);

    using Self = TargetPointInfo;
    using OfTeam = bool (Self::*)(TeamId) const;
    using OfTeamAndKind = bool (Self::*)(TeamId, const Text&) const;
    auto type = types.Add<Self>("TargetPointInfo");
    PROPERTIES(Position, State, EntitiesInCell, HasStuffInCell, HasPlaycardsInCell);
    // Naming the overloaded method alone would be ambiguous, so `OfTeam` and `OfTeamAndKind` each
    // pick one overload by its signature. Both go in under one name and differ in their number of
    // arguments: one for the team alone, two for the team and a kind of object.
    type.Method("IsClear", &Self::IsClear)
        .Method("HasFriendlyStuffInCell", OfTeam{&Self::HasFriendlyStuffInCell}, {"team"})
        .Method("HasFriendlyStuffInCell", OfTeamAndKind{&Self::HasFriendlyStuffInCell}, {"team", "stuffTemplateId"});
}

}  // namespace

void RegisterTacticalFormulaTypes(TypeRegistry& types) {
    RegisterComponents(types);
    RegisterBattleEntity(types);
    RegisterEntityEvents(types);
    RegisterContexts(types);
}

}  // namespace scorvex

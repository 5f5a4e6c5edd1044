#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "shared/world/store/entity.h"
#include "shared/world/tactical/tactical_components.h"

namespace scorvex {

class BattleEntityRef;
class IServiceProvider;

/// A playcard or a placed object as the rules, the bots and the battle screen read it. It holds no state of its own.
///
/// It keeps each component that it has found until `Refresh`, also one that the entity has since lost. It is cheap to
/// copy, and copies share what is kept. Two that wrap the same entity are equal.
class BattleEntity {
public:
    explicit BattleEntity(scorvex::Entity& entity);
    static BattleEntity Create(scorvex::Entity& entity) { return BattleEntity(entity); }

    /// The playcard with that id, or else the placed object.
    static BattleEntityRef Find(std::int32_t id, const IServiceProvider& serviceProvider);
    /// The first playcard of a chain, or else its first placed object.
    static BattleEntityRef Find(const IdentityRef& identity, const IServiceProvider& serviceProvider);
    /// The action points of the entity's team.
    static Shared<ActivityComponent> FindTeamActivity(const BattleEntity& battleEntity,
                                                      const IServiceProvider& serviceProvider);

    scorvex::Entity& Entity() const { return *entity_; }

    // The components. Each is absent when the entity has none, and using an absent one throws.

    Shared<tactical::PlaycardComponent> Playcard() const;
    Shared<StuffComponent> Stuff() const;
    Shared<AbilitySet> Abilities() const;
    Shared<PositionComponent> Position() const;
    Shared<MeleeWeaponComponent> MeleeWeapon() const;
    Shared<RangedWeaponComponent> RangedWeapon() const;
    Shared<WeaponMagazineComponent> WeaponMagazine() const;
    Shared<MovementComponent> Movement() const;
    Shared<HealthComponent> Health() const;
    Shared<ArmorComponent> Armor() const;
    Shared<DefenceComponent> Defense() const;
    Shared<TeamComponent> Team() const;
    Shared<AiComponent> Ai() const;
    Shared<EffectsComponent> Effects() const;
    Shared<OverwatchComponent> Overwatch() const;
    Shared<DominationComponent> Domination() const;
    IdentityRef Identity() const;

    /// These replace only what is kept; the entity stays as it is.
    void SetMeleeWeapon(Shared<MeleeWeaponComponent> weapon) const;
    void SetRangedWeapon(Shared<RangedWeaponComponent> weapon) const;
    /// Forgets what is kept. Call it after removing or replacing a component.
    void Refresh() const;

    std::int32_t Id() const;
    const std::string& TemplateId() const;
    /// Where it stands; throws without a position.
    Point Cell() const;
    /// Its team, or `Neutral` without one.
    TeamId Side() const;

    bool IsPlaycard() const;
    bool IsStuff() const;
    bool IsNpc() const;
    bool IsPlayerControlled() const;
    bool IsPlaycardOrNpc() const { return IsPlaycard(); }

    /// By hit points. The mark `Health()->IsDead` follows later, unless a passive ability saves the entity first.
    bool IsAlive() const;
    bool IsDead() const { return !IsAlive(); }

    EffectStatus StatusEffects() const;
    bool HasStatus(EffectStatus status) const { return HasAnyFlag(StatusEffects(), status); }
    bool IsBurning() const { return HasStatus(EffectStatus::Burning); }
    bool IsFrozen() const { return HasStatus(EffectStatus::Frozen); }
    bool IsStunned() const { return HasStatus(EffectStatus::Stunned); }
    bool IsBleeding() const { return HasStatus(EffectStatus::Bleeding); }
    bool IsPoisoned() const { return HasStatus(EffectStatus::Poisoned); }
    bool IsInvisible() const { return HasStatus(EffectStatus::Invisible); }
    bool IsSilenced() const { return HasStatus(EffectStatus::Silenced); }
    bool IsBroken() const { return HasStatus(EffectStatus::Broken); }
    bool IsRooted() const { return HasStatus(EffectStatus::Rooted); }
    bool IsTaunted() const { return HasStatus(EffectStatus::Taunted); }
    bool IsHidden() const { return HasStatus(EffectStatus::Hidden); }
    bool IsDisarmed() const { return HasStatus(EffectStatus::Disarmed); }
    /// By status, by a full damage reduction, or for having no hit points to lose.
    bool IsInvulnerable() const;

    bool CanMove() const { return IsAlive() && !IsRooted() && !IsStunned() && !IsHidden(); }
    bool CanAct() const { return IsAlive() && !IsStunned() && !IsHidden(); }
    bool HasTurn() const;
    bool HasMovedInThisTurn() const;

    /// Whether the sides differ. No target counts as neutral.
    bool IsHostileTowards(const BattleEntity* target) const;
    bool IsHostileTowards(const BattleEntity& target) const { return IsHostileTowards(&target); }

    bool HasAbility(std::string_view abilityTemplateId) const { return GetAbility(abilityTemplateId) != nullptr; }
    /// Absent when the entity lacks it.
    Shared<Ability> GetAbility(std::string_view abilityTemplateId) const;
    /// An absent id asks for the effects that came from no ability.
    bool HasActiveEffectsFromAbility(const Text& abilityTemplateId) const;
    bool HasSummon(std::string_view summonTemplateId) const;

    float GetHitPointsToMaxHitPointsRatio() const;
    float GetArmorPointsToMaxArmorPointsRatio() const;
    /// The damage that it takes to kill the entity.
    float GetEffectiveHp() const;
    float GetEffectiveMeleeDamage() const;
    float GetEffectiveRangedDamage() const;
    /// Of the ranged weapon, or else the melee one.
    std::int32_t GetWeaponDamage() const;
    /// The same with the weapon's damage modifier.
    float GetFullWeaponDamage() const;

    // Three-way comparisons. Each breaks ties with the next, and an entity that lacks the key comes first.
    static int OrderByTeam(const BattleEntity& a, const BattleEntity& b);
    static int OrderById(const BattleEntity& a, const BattleEntity& b);
    static int OrderByPosition(const BattleEntity& a, const BattleEntity& b);

    bool Equals(const BattleEntity& other) const { return entity_ == other.entity_; }
    bool operator==(const BattleEntity& other) const { return Equals(other); }
    std::int32_t GetHashCode() const { return entity_->Id(); }
    std::string ToString() const;

    static const RecordType& Table();

private:
    struct Kept;

    template <class Component>
    const Shared<Component>& Read() const;
    const tactical::WeaponComponent* MainWeapon() const;
    float GeneralDamageReduction() const;

    scorvex::Entity* entity_;
    std::shared_ptr<Kept> kept_;
};

/// A battle entity that may be absent. Using an absent one throws, and `==` asks whether the entity is the same.
class BattleEntityRef : public Shared<BattleEntity> {
public:
    using Shared::Shared;
    BattleEntityRef(Shared<BattleEntity> entity) : Shared(std::move(entity)) {}

    bool operator==(const BattleEntityRef& other) const {
        return get() && other ? *get() == *other : get() == other.get();
    }
    bool operator==(const BattleEntity& other) const { return get() && *get() == other; }
    bool operator==(std::nullptr_t) const { return !get(); }
};

}  // namespace scorvex

template <>
struct std::hash<scorvex::BattleEntity> {
    std::size_t operator()(const scorvex::BattleEntity& entity) const noexcept {
        return static_cast<std::size_t>(entity.GetHashCode());
    }
};

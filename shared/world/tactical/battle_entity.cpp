/*
 * Wraps an entity and answers the questions of the rules from its components. Most reads go
 * through one method, which fetches a component when first needed and keeps it in a block that all
 * copies of the wrapper share. The weapon setters overwrite a slot of that block, so the damage
 * queries of each copy follow the substitute until `Refresh` empties it. Lookups by id or identity
 * try playcards before placed objects, and the comparisons fall from team to id to position.
 */
#include "shared/world/tactical/battle_entity.h"

#include <algorithm>
#include <optional>
#include <tuple>

#include "base/number_text.h"
#include "shared/world/tactical/tactical_helpers.h"

namespace scorvex {
namespace {

template <class... Components>
using SharedTuple = std::tuple<Shared<Components>...>;

/// An absent key comes first.
template <class Key>
int Compare(const std::optional<Key>& a, const std::optional<Key>& b) {
    // An empty optional sorts below any value, and the subtraction turns the ordering into -1, 0
    // or 1: absent against 5 gives 0 - 1 = -1.
    const auto order = a <=> b;
    return (order > 0) - (order < 0);
}

// Asks for the component, as `Side` alone would merge entities without a team with those of the
// neutral team.
std::optional<TeamId> TeamKey(const BattleEntity& entity) {
    return entity.Team() ? std::optional(entity.Side()) : std::nullopt;
}

// Guards `Id`, which throws for an entity that is neither a playcard nor a placed object.
std::optional<std::int32_t> IdKey(const BattleEntity& entity) {
    return entity.IsPlaycard() || entity.IsStuff() ? std::optional(entity.Id()) : std::nullopt;
}

std::optional<Point> PositionKey(const BattleEntity& entity) {
    return entity.Position() ? std::optional(entity.Cell()) : std::nullopt;
}

// Casts before dividing, so 3 of 4 gives 0.75 and not the 0 of an integer division.
float Ratio(std::int32_t part, std::int32_t whole) { return static_cast<float>(part) / static_cast<float>(whole); }

}  // namespace

// The block shared by all copies of one wrapper. Wrappers made separately for the same entity are
// equal but have a block each.
struct BattleEntity::Kept {
    // Slots are found by type, so each component may be listed only once, and a component must be
    // listed before `Read` can be used with it.
    SharedTuple<tactical::PlaycardComponent, StuffComponent, AbilitiesComponent, PositionComponent,
                MeleeWeaponComponent, RangedWeaponComponent, WeaponMagazineComponent, MovementComponent,
                HealthComponent, ArmorComponent, DefenceComponent, TeamComponent, AiComponent, EffectsComponent,
                OverwatchComponent, DominationComponent>
        Components;
    IdentityRef Identity;
};

SCORVEX_RECORD(BattleEntity)

BattleEntity::BattleEntity(scorvex::Entity& entity) : entity_(&entity), kept_(std::make_shared<Kept>()) {}

// Returns a reference to the shared slot, so a later `Refresh` or weapon setter changes what the
// caller sees through it. An empty slot is looked up again on each call: a component added later
// is found without a `Refresh`, while a removed one stays until then.
template <class Component>
const Shared<Component>& BattleEntity::Read() const {
    auto& component = std::get<Shared<Component>>(kept_->Components);
    if (!component) component = entity_->GetComponent<Component>();
    return component;
}

BattleEntityRef BattleEntity::Find(std::int32_t id, const IServiceProvider& serviceProvider) {
    if (auto playcard = serviceProvider.Get<PlaycardsHelper>().Find(id)) return playcard;
    return serviceProvider.Get<StuffHelper>().Find(id);
}

// Only the first link of each kind is tried. A playcard link whose playcard is no longer found
// does not end the search; the placed object's link is tried next.
BattleEntityRef BattleEntity::Find(const IdentityRef& identity, const IServiceProvider& serviceProvider) {
    if (!identity) return nullptr;
    if (const auto link = identity->FirstOrDefault(IdentityType::Playcard)) {
        auto playcard = serviceProvider.Get<PlaycardsHelper>().Find(ParseNumber<std::int32_t>(link->Id));
        if (playcard) return playcard;
    }
    const auto link = identity->FirstOrDefault(IdentityType::Stuff);
    return link ? serviceProvider.Get<StuffHelper>().Find(ParseNumber<std::int32_t>(link->Id)) : nullptr;
}

Shared<ActivityComponent> BattleEntity::FindTeamActivity(const BattleEntity& battleEntity,
                                                         const IServiceProvider& serviceProvider) {
    // An entity without a team gets null here, not the activity of the neutral team that `Side`
    // would name.
    if (!battleEntity.Team()) return nullptr;
    const auto* team = serviceProvider.Get<TeamsHelper>().Find(battleEntity.Side());
    return team ? team->GetComponent<ActivityComponent>() : nullptr;
}

Shared<tactical::PlaycardComponent> BattleEntity::Playcard() const { return Read<tactical::PlaycardComponent>(); }
Shared<StuffComponent> BattleEntity::Stuff() const { return Read<StuffComponent>(); }
Shared<PositionComponent> BattleEntity::Position() const { return Read<PositionComponent>(); }
Shared<MeleeWeaponComponent> BattleEntity::MeleeWeapon() const { return Read<MeleeWeaponComponent>(); }
Shared<RangedWeaponComponent> BattleEntity::RangedWeapon() const { return Read<RangedWeaponComponent>(); }
Shared<WeaponMagazineComponent> BattleEntity::WeaponMagazine() const { return Read<WeaponMagazineComponent>(); }
Shared<MovementComponent> BattleEntity::Movement() const { return Read<MovementComponent>(); }
Shared<HealthComponent> BattleEntity::Health() const { return Read<HealthComponent>(); }
Shared<ArmorComponent> BattleEntity::Armor() const { return Read<ArmorComponent>(); }
Shared<DefenceComponent> BattleEntity::Defense() const { return Read<DefenceComponent>(); }
Shared<TeamComponent> BattleEntity::Team() const { return Read<TeamComponent>(); }
Shared<AiComponent> BattleEntity::Ai() const { return Read<AiComponent>(); }
Shared<EffectsComponent> BattleEntity::Effects() const { return Read<EffectsComponent>(); }
Shared<OverwatchComponent> BattleEntity::Overwatch() const { return Read<OverwatchComponent>(); }
Shared<DominationComponent> BattleEntity::Domination() const { return Read<DominationComponent>(); }

Shared<AbilitySet> BattleEntity::Abilities() const {
    const auto& abilities = Read<AbilitiesComponent>();
    if (!abilities) return nullptr;
    // Points at the set inside the component but shares ownership of the whole component, so the
    // set lives as long as the caller holds it. Nothing is copied: changes to the set are changes
    // to the component.
    return std::shared_ptr<AbilitySet>(abilities.Pointer(), &abilities->All);
}

IdentityRef BattleEntity::Identity() const {
    if (!kept_->Identity) kept_->Identity = scorvex::Identity(*entity_);
    return kept_->Identity;
}

// Every copy of this wrapper sees the new weapon. Null only empties the slot, so the next read
// fetches the entity's own weapon again.
void BattleEntity::SetMeleeWeapon(Shared<MeleeWeaponComponent> weapon) const {
    std::get<Shared<MeleeWeaponComponent>>(kept_->Components) = std::move(weapon);
}

void BattleEntity::SetRangedWeapon(Shared<RangedWeaponComponent> weapon) const {
    std::get<Shared<RangedWeaponComponent>>(kept_->Components) = std::move(weapon);
}

// Clears the block in place instead of allocating another, so all copies forget together. Weapons
// put in by the setters and the built identity go too.
void BattleEntity::Refresh() const { *kept_ = {}; }

std::int32_t BattleEntity::Id() const {
    if (const auto& playcard = Read<tactical::PlaycardComponent>()) return playcard->Id;
    if (const auto& stuff = Read<StuffComponent>()) return stuff->Id;
    throw InvalidOperationException("Entity doesn't has 'Playcard.Id' or 'Stuff.Id'.");
}

// The string belongs to the component, so the reference must not outlast it.
const std::string& BattleEntity::TemplateId() const {
    // An empty id is an id: only an absent one passes over to the stuff.
    if (const auto& playcard = Read<tactical::PlaycardComponent>(); playcard && playcard->TemplateId) {
        return *playcard->TemplateId;
    }
    if (const auto& stuff = Read<StuffComponent>(); stuff && stuff->TemplateId) return *stuff->TemplateId;
    throw InvalidOperationException("Entity doesn't has 'Playcard.TemplateId' or 'Stuff.TemplateId'.");
}

Point BattleEntity::Cell() const { return Read<PositionComponent>()->ToPoint(); }

TeamId BattleEntity::Side() const {
    const auto& team = Read<TeamComponent>();
    return team ? team->Id : TeamId::Neutral;
}

bool BattleEntity::IsPlaycard() const { return Read<tactical::PlaycardComponent>() != nullptr; }
bool BattleEntity::IsStuff() const { return Read<StuffComponent>() != nullptr; }
// An external id of 0 marks an NPC. A placed object is neither an NPC nor player controlled.
bool BattleEntity::IsNpc() const { return IsPlaycard() && Playcard()->ExternalId == 0; }
bool BattleEntity::IsPlayerControlled() const { return IsPlaycard() && Playcard()->ExternalId != 0; }

bool BattleEntity::IsAlive() const {
    const auto& health = Read<HealthComponent>();
    // Without hit points an entity cannot die, so it counts as alive.
    return !health || health->HitPoints > 0;
}

EffectStatus BattleEntity::StatusEffects() const {
    const auto& effects = Read<EffectsComponent>();
    return effects ? effects->Status : EffectStatus::None;
}

bool BattleEntity::IsInvulnerable() const {
    return !Read<HealthComponent>() || GeneralDamageReduction() >= 1 || HasStatus(EffectStatus::Invulnerable);
}

// Asks the entity directly and keeps nothing, so a change of turn shows without a `Refresh`.
bool BattleEntity::HasTurn() const { return entity_->HasComponent<EnabledComponent>(); }

bool BattleEntity::HasMovedInThisTurn() const {
    const auto& movement = Read<MovementComponent>();
    return movement && movement->MadeMoveInThisTurn;
}

bool BattleEntity::IsHostileTowards(const BattleEntity* target) const {
    return (target ? target->Side() : TeamId::Neutral) != Side();
}

Shared<Ability> BattleEntity::GetAbility(std::string_view abilityTemplateId) const {
    if (const auto& abilities = Read<AbilitiesComponent>()) {
        // The set is ordered by whole abilities, so a bare id is searched for one by one. It holds
        // at most one ability per template, so the first match is the only one.
        for (const auto& ability : abilities->All) {
            if (ability->TemplateId == abilityTemplateId) return ability;
        }
    }
    return nullptr;
}

bool BattleEntity::HasActiveEffectsFromAbility(const Text& abilityTemplateId) const {
    const auto& effects = Read<EffectsComponent>();
    return effects && std::ranges::any_of(effects->Active, [&](const Shared<Effect>& effect) {
               const auto ability = effect->Source->FirstOrDefault(IdentityType::Ability);
               // Only the first ability in the effect's source chain counts. An effect without one
               // matches only an absent id.
               return ability ? ability->TemplateId == abilityTemplateId : !abilityTemplateId;
           });
}

bool BattleEntity::HasSummon(std::string_view summonTemplateId) const {
    const auto& domination = Read<DominationComponent>();
    return domination && std::ranges::any_of(domination->Summons, [&](const SummonInfo& summon) {
               return summon.PlaycardOrStuffTemplateId == summonTemplateId;
           });
}

float BattleEntity::GetHitPointsToMaxHitPointsRatio() const {
    const auto& health = Read<HealthComponent>();
    // An entity without health gives 0 though `IsAlive` holds for it, so 0 alone does not mean
    // dead.
    return health ? Ratio(health->HitPoints, health->MaxHitPoints) : 0;
}

float BattleEntity::GetArmorPointsToMaxArmorPointsRatio() const {
    const auto& armor = Read<ArmorComponent>();
    return armor ? Ratio(armor->ArmorPoints, armor->MaxArmorPoints) : 0;
}

float BattleEntity::GetEffectiveHp() const {
    const auto& armor = Read<ArmorComponent>();
    const auto& health = Read<HealthComponent>();
    const auto armorPoints = static_cast<float>(armor ? armor->ArmorPoints : 0);
    const auto hitPoints = static_cast<float>(health ? health->HitPoints : 0);
    // For a reduction below 1, scales the points by the share of damage that gets through: at 0.5
    // the factor is 2, so 20 armor and 30 hit points count as 100.
    const float factor = 1 / (1 - GeneralDamageReduction());
    return (armorPoints + hitPoints) * factor;
}

float BattleEntity::GetEffectiveMeleeDamage() const {
    const auto& weapon = Read<MeleeWeaponComponent>();
    return weapon ? static_cast<float>(weapon->Damage) : 0;
}

float BattleEntity::GetEffectiveRangedDamage() const {
    const auto& weapon = Read<RangedWeaponComponent>();
    return weapon ? static_cast<float>(weapon->Damage) : 0;
}

std::int32_t BattleEntity::GetWeaponDamage() const {
    const auto* weapon = MainWeapon();
    return weapon ? weapon->Damage : 0;
}

float BattleEntity::GetFullWeaponDamage() const {
    const auto* weapon = MainWeapon();
    // Damage 12 with a modifier of 1.5 gives 18, where `GetWeaponDamage` gives 12.
    return weapon ? static_cast<float>(weapon->Damage) * weapon->DamageModifier : 0;
}

// The result is 0 only when team, id and position all tie, which is weaker than `==`: that
// compares the wrapped entity.
int BattleEntity::OrderByTeam(const BattleEntity& a, const BattleEntity& b) {
    const int order = Compare(TeamKey(a), TeamKey(b));
    return order != 0 ? order : OrderById(a, b);
}

int BattleEntity::OrderById(const BattleEntity& a, const BattleEntity& b) {
    const int order = Compare(IdKey(a), IdKey(b));
    return order != 0 ? order : OrderByPosition(a, b);
}

int BattleEntity::OrderByPosition(const BattleEntity& a, const BattleEntity& b) {
    return Compare(PositionKey(a), PositionKey(b));
}

std::string BattleEntity::ToString() const { return Identity().ToString(); }

// The ranged weapon wins even when both are present. The kept block owns the weapon, so the
// pointer is for immediate use and not for storing across a `Refresh` or a setter.
const tactical::WeaponComponent* BattleEntity::MainWeapon() const {
    if (const auto& ranged = Read<RangedWeaponComponent>()) return ranged.get();
    return Read<MeleeWeaponComponent>().get();
}

float BattleEntity::GeneralDamageReduction() const {
    // Reductions are stored under the attribute's integer value. Without a defence component the
    // reduction is 0, which leaves the factor in `GetEffectiveHp` at 1.
    constexpr auto General = static_cast<std::int32_t>(EffectAttribute::DamageReduction);
    const auto& defence = Read<DefenceComponent>();
    return defence ? defence->DamageReductions.GetValueOrDefault(General) : 0;
}

}  // namespace scorvex

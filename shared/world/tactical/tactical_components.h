#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/dictionary.h"
#include "base/ordered_set.h"
#include "shared/data/formulas/cell_state.h"
#include "shared/data/formulas/zone_constructor.h"
#include "shared/data/model/point.h"
#include "shared/data/strategy/strategy_enums.h"
#include "shared/world/store/component.h"
#include "shared/world/tactical/ability.h"
#include "shared/world/tactical/effect.h"
#include "shared/world/team_id.h"

// The state of a battle. The members are the wire form, so their names and order are fixed. The three names that a
// player's world uses as well are in namespace `tactical`.
namespace scorvex {

class MoveGraph;
class WireTypes;

/// The rows of a battle grid: the state of cell (x, y) is `[y][x]`.
using CellGrid = std::vector<std::vector<CellState>>;

struct GridComponent : IComponent {
    std::int32_t Width = 0;
    std::int32_t Height = 0;
    Shared<CellGrid> Cells;

    /// The graph that shares `Cells`, built on first use and again after `Cells` is replaced. Absent without cells.
    Shared<MoveGraph> GetMoveGraph() const;

    static const RecordType& Table();

private:
    mutable Shared<MoveGraph> moveGraph_;
    mutable Shared<CellGrid> moveGraphCells_;  // what the kept graph was built over
};

/// On a team, and on every playcard and placed object.
struct TeamComponent : IComponent {
    TeamId Id{};

    operator TeamId() const { return Id; }
    static const RecordType& Table();
};

/// A team's action points, which its playcards share.
struct ActivityComponent : IComponent {
    std::int32_t MaxActionPoints = 0;
    std::int32_t ActionPoints = 0;

    static const RecordType& Table();
};

/// On a team that has surrendered.
struct DefeatedComponent : IComponent {
    std::int32_t AtTurnNumber = 0;

    static const RecordType& Table();
};

/// On a team or playcard that the computer plays.
struct AiComponent : IComponent {
    Text CurrentState;
    AiActionTags PreferedActions{};

    static const RecordType& Table();
};

/// A mine, a trap, an explosive or another object placed on the map.
struct StuffComponent : IComponent {
    std::int32_t Id = 0;  ///< Playcards and placed objects share one range of ids.
    Text TemplateId;      ///< Absent only in a world a peer sent without it.
    std::int32_t Level = 0;

    static const RecordType& Table();
};

struct PositionComponent : IComponent {
    std::int32_t X = 0;
    std::int32_t Y = 0;

    Point ToPoint() const { return {X, Y}; }
    operator Point() const { return ToPoint(); }
    std::string ToString() const { return ToPoint().ToString(); }
    static const RecordType& Table();
};

struct HealthComponent : IComponent {
    std::int32_t MaxHitPoints = 0;
    std::int32_t HitPoints = 0;
    std::int32_t HitCount = 0;  ///< How many attacks have hit the entity.
    bool IsDead = false;

    static const RecordType& Table();
};

struct ArmorComponent : IComponent {
    std::int32_t MaxArmorPoints = 0;
    std::int32_t ArmorPoints = 0;

    static const RecordType& Table();
};

struct DefenceComponent : IComponent {
    float Evasion = 0;
    /// The fraction of damage taken away, by the number of a damage-reduction `EffectAttribute`.
    Dictionary<std::int32_t, float> DamageReductions;

    static const RecordType& Table();
};

struct MovementComponent : IComponent {
    float Speed = 0;                    ///< Cells that one action point buys.
    std::int32_t DistanceTraveled = 0;  ///< In this turn.
    std::int32_t TotalDistanceTraveled = 0;
    bool MadeMoveInThisTurn = false;

    std::int32_t GetMoveRange(std::int32_t actionPoints) const;
    void AddTurnDistance(std::int32_t moveDistance);
    void ResetTurnDistance();

    static const RecordType& Table();
};

struct EffectsComponent : IComponent {
    EffectStatus Status{};                ///< The union of the statuses of the effects in force.
    std::vector<Shared<Effect>> Active;   ///< Lasting, repeating and delayed effects.
    std::vector<Shared<Effect>> Applied;  ///< One-off effects that have been applied.

    static const RecordType& Table();
};

struct AbilitiesComponent : IComponent {
    AbilitySet All;

    static const RecordType& Table();
};

/// On a playcard that keeps watch, and on a mine or trap.
struct OverwatchComponent : IComponent {
    std::string AttackAbilityTemplateId;  ///< Fired when an enemy enters the zone.
    OrderedSet<Point> TriggerZone;

    static const RecordType& Table();
};

struct SummonInfo {
    std::int32_t PlaycardOrStuffId = 0;
    std::string PlaycardOrStuffTemplateId;

    bool operator==(const SummonInfo&) const = default;
    static const RecordType& Table();
};

/// Ties placed objects to the entity that placed them.
struct DominationComponent : IComponent {
    std::int32_t OwnerPlaycardOrStuffId = 0;  ///< 0 on the placing entity.
    std::vector<SummonInfo> Summons;          ///< In placing order; empty on a placed object.

    static const RecordType& Table();
};

struct NpcComponent : IComponent {
    std::string TemplateId;

    static const RecordType& Table();
};

struct WeaponMagazineComponent : IComponent {
    std::int32_t Capacity = 0;
    std::int32_t ShotsLeft = 0;

    static const RecordType& Table();
};

namespace tactical {

struct MissionComponent : IComponent {
    std::string MapId;
    std::vector<std::int32_t> PlaycardsTurnOrder;
    std::int32_t Turn = 0;   ///< 0 before the battle starts.
    std::int32_t Round = 0;  ///< 0 before the battle starts.
    std::int32_t WorldLevel = 0;
    TeamId RoundEndingTeam{};  ///< The team that gets the first turn.

    static const RecordType& Table();
};

struct PlaycardComponent : IComponent {
    std::int32_t Id = 0;
    std::int32_t ExternalId = 0;  ///< The playcard's item in its player's world; 0 for an NPC.
    std::int32_t Level = 0;
    Text TemplateId;  ///< Absent only in a world a peer sent without it.
    Text SkinTemplateId;
    Text UtilityItemTemplateId;
    Text ArmorItemTemplateId;
    Text AmmoItemTemplateId;
    SharedList<std::string> EquippedItemTemplateIds;
    PlaycardSkinTemplateSex Sex{};

    std::string ToString() const;
    static const RecordType& Table();
};

/// What a ranged and a melee weapon have in common, which is everything: a playcard holds one of each.
class WeaponComponent : public IComponent {
public:
    using Family = WeaponComponent;
    static constexpr std::int32_t MAXIMAL_ATTACK_RANGE = 100;

    std::int32_t Id = 0;
    WeaponType Type{};
    std::string TemplateId;
    std::int32_t Damage = 0;
    std::int32_t UseCost = 0;  ///< Action points per attack.
    float DamageModifier = 0;
    float Accuracy = 0;
    float CriticalStrikeChance = 0;
    float CriticalStrikeDamageMultiplier = 0;
    std::int32_t MinimalAttackRange = 0;
    std::int32_t MaximalAttackRange = 0;
    std::vector<Shared<WeaponEffect>> WeaponEffects;
    std::int32_t AttacksCount = 0;
    std::int32_t HitsCount = 0;
    std::int32_t KillsCount = 0;
    std::int32_t PlaycardKillsCount = 0;
    IdentityRef HeldBy;

    virtual ~WeaponComponent() = default;

    void IncrementAttackCount(bool isHit);

    /// The ring of cells that the weapon reaches, kept until the cache key changes.
    const ZoneGenerator& GetAttackZone() const;
    std::int32_t GetAttackRangeCacheKey() const;

    /// Built on first use and never again.
    const IdentityRef& GetIdentity() const;
    std::string ToString() const { return GetIdentity().ToString(); }

    static const RecordType& Table();
    virtual const RecordType& GetTable() const = 0;

private:
    mutable IdentityRef identity_;
    mutable std::int32_t attackZoneKey_ = 0;
    mutable ZoneGenerator attackZone_;
};

}  // namespace tactical

struct RangedWeaponComponent final : tactical::WeaponComponent {
    SCORVEX_POLYMORPHIC_RECORD
};

struct MeleeWeaponComponent final : tactical::WeaponComponent {
    SCORVEX_POLYMORPHIC_RECORD
};

/// Adds the components of a battle and the records inside them.
void RegisterTacticalComponents(WireTypes& types);

}  // namespace scorvex

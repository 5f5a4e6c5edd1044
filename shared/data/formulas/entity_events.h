#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <variant>

#include "base/shared.h"
#include "base/text.h"
#include "shared/data/battle/battle_enums.h"
#include "shared/data/model/point.h"

namespace scorvex {

class BattleEntity;
class RecordType;

/// Something that happened to a battle entity: it fires passive abilities, whose formulas read it, and counts effects
/// down. It lives only while its trigger is handled, and is neither stored nor sent.
///
/// The payloads' tables and `ToString` need the whole of `BattleEntity`, so the world layer defines them.
class EntityEvents {
public:
    /// For the killer.
    struct KillEvent {
        Shared<BattleEntity> Victim;
        static const RecordType& Table();
    };

    /// For the entity that moved.
    struct MoveEvent {
        std::int32_t DistanceTraveled = 0;
        static const RecordType& Table();
    };

    /// For the attacker, before its attack.
    struct BeforeAttackEvent {
        Shared<BattleEntity> Target;
        static const RecordType& Table();
    };

    /// For the attacker, once the attack is applied.
    struct AttackEvent {
        Shared<BattleEntity> Target;
        static const RecordType& Table();
    };

    /// For the attacker.
    struct AttackMissEvent {
        Shared<BattleEntity> Target;
        static const RecordType& Table();
    };

    /// For the attacker.
    struct AttackHitEvent {
        Shared<BattleEntity> Target;
        static const RecordType& Table();
    };

    /// For the user of an ability, which may have no target.
    struct BeforeAbilityUseEvent {
        Shared<BattleEntity> Target;
        Point Position;
        static const RecordType& Table();
    };

    /// For the user of an ability, after the use.
    struct AbilityUseEvent {
        Shared<BattleEntity> Target;
        Point Position;
        Text AbilityTemplateId;
        static const RecordType& Table();
    };

    /// For the entities whose turn begins.
    struct BeginingOfTurnEvent {
        std::int32_t TurnNumber = 0;
        static const RecordType& Table();
    };

    /// For the entities whose turn ends.
    struct EndOfTurnEvent {
        std::int32_t TurnNumber = 0;
        static const RecordType& Table();
    };

    /// For the attacked entity, before the hit lands. `Target` is the attacker.
    struct BeforeGotHitEvent {
        Shared<BattleEntity> Target;
        static const RecordType& Table();
    };

    /// For the attacked entity. `Target` is the attacker.
    struct GotHitEvent {
        Shared<BattleEntity> Target;
        static const RecordType& Table();
    };

    /// For the attacked entity. `Target` is the attacker.
    struct GotMissedEvent {
        Shared<BattleEntity> Target;
        static const RecordType& Table();
    };

    /// For the damaged entity. `Attacker` and `Target` are both the damaging entity, if there is one.
    struct GotHpDamageEvent {
        Shared<BattleEntity> Attacker;
        std::int32_t LostHp = 0;
        std::int32_t AttemptedHpDamage = 0;
        Text DamageAbilityTemplateId;
        Shared<BattleEntity> Target;
        static const RecordType& Table();
    };

    /// The same for armour points.
    struct GotArmorDamageEvent {
        Shared<BattleEntity> Attacker;
        std::int32_t LostArmor = 0;
        std::int32_t AttemptedArmorDamage = 0;
        Text DamageAbilityTemplateId;
        Shared<BattleEntity> Target;
        static const RecordType& Table();
    };

    /// For the healed entity.
    struct GotHealedEvent {
        Shared<BattleEntity> Healer;
        std::int32_t HealedHp = 0;
        std::int32_t AttemptedHealHp = 0;
        Text HealAbilityTemplateId;
        static const RecordType& Table();
    };

    /// For every entity; the first round is 1.
    struct BeginingOfRoundEvent {
        std::int32_t RoundNumber = 0;
        static const RecordType& Table();
    };

    /// For an entity whose effect absorbed damage. `Target` is that entity.
    struct DamageAbsorbedEvent {
        Shared<BattleEntity> Target;
        static const RecordType& Table();
    };

    /// For the attacker, after `AttackEvent`.
    struct AfterAttackEvent {
        Shared<BattleEntity> Target;
        static const RecordType& Table();
    };

    static EntityEvents NewKillEvent(Shared<BattleEntity> victim);
    static EntityEvents NewMoveEvent(std::int32_t distanceTraveled);
    static EntityEvents NewBeforeAttackEvent(Shared<BattleEntity> target);
    static EntityEvents NewAttackEvent(Shared<BattleEntity> target);
    static EntityEvents NewAttackMissEvent(Shared<BattleEntity> target);
    static EntityEvents NewAttackHitEvent(Shared<BattleEntity> target);
    static EntityEvents NewBeforeAbilityUseEvent(Shared<BattleEntity> target, Point position);
    static EntityEvents NewAbilityUseEvent(Shared<BattleEntity> target, Point position, Text abilityTemplateId);
    static EntityEvents NewBeginingOfTurnEvent(std::int32_t turnNumber);
    static EntityEvents NewEndOfTurnEvent(std::int32_t turnNumber);
    static EntityEvents NewBeforeGotHitEvent(Shared<BattleEntity> target);
    static EntityEvents NewGotHitEvent(Shared<BattleEntity> target);
    static EntityEvents NewGotMissedEvent(Shared<BattleEntity> target);
    static EntityEvents NewGotHpDamageEvent(Shared<BattleEntity> attacker, std::int32_t lostHp,
                                            std::int32_t attemptedHpDamage, Text damageAbilityTemplateId,
                                            Shared<BattleEntity> target);
    static EntityEvents NewGotArmorDamageEvent(Shared<BattleEntity> attacker, std::int32_t lostArmor,
                                               std::int32_t attemptedArmorDamage, Text damageAbilityTemplateId,
                                               Shared<BattleEntity> target);
    static EntityEvents NewGotHealedEvent(Shared<BattleEntity> healer, std::int32_t healedHp,
                                          std::int32_t attemptedHealHp, Text healAbilityTemplateId);
    static EntityEvents NewBeginingOfRoundEvent(std::int32_t roundNumber);
    static EntityEvents NewDamageAbsorbedEvent(Shared<BattleEntity> target);
    static EntityEvents NewAfterAttackEvent(Shared<BattleEntity> target);

    EntityEvent Type() const { return type_; }
    /// The payload's target; absent for the kinds that have none.
    const Shared<BattleEntity>& Target() const;

    // The payload, or null when the event is of another kind.
    const KillEvent* Kill() const { return std::get_if<KillEvent>(&payload_); }
    const MoveEvent* Move() const { return std::get_if<MoveEvent>(&payload_); }
    const BeforeAttackEvent* BeforeAttack() const { return std::get_if<BeforeAttackEvent>(&payload_); }
    const AttackEvent* Attack() const { return std::get_if<AttackEvent>(&payload_); }
    const AttackMissEvent* AttackMiss() const { return std::get_if<AttackMissEvent>(&payload_); }
    const AttackHitEvent* AttackHit() const { return std::get_if<AttackHitEvent>(&payload_); }
    const BeforeAbilityUseEvent* BeforeAbilityUse() const { return std::get_if<BeforeAbilityUseEvent>(&payload_); }
    const AbilityUseEvent* AbilityUse() const { return std::get_if<AbilityUseEvent>(&payload_); }
    const BeginingOfTurnEvent* BeginingOfTurn() const { return std::get_if<BeginingOfTurnEvent>(&payload_); }
    const EndOfTurnEvent* EndOfTurn() const { return std::get_if<EndOfTurnEvent>(&payload_); }
    const BeforeGotHitEvent* BeforeGotHit() const { return std::get_if<BeforeGotHitEvent>(&payload_); }
    const GotHitEvent* GotHit() const { return std::get_if<GotHitEvent>(&payload_); }
    const GotMissedEvent* GotMissed() const { return std::get_if<GotMissedEvent>(&payload_); }
    const GotHpDamageEvent* GotHpDamage() const { return std::get_if<GotHpDamageEvent>(&payload_); }
    const GotArmorDamageEvent* GotArmorDamage() const { return std::get_if<GotArmorDamageEvent>(&payload_); }
    const GotHealedEvent* GotHealed() const { return std::get_if<GotHealedEvent>(&payload_); }
    const BeginingOfRoundEvent* BeginingOfRound() const { return std::get_if<BeginingOfRoundEvent>(&payload_); }
    const DamageAbsorbedEvent* DamageAbsorbed() const { return std::get_if<DamageAbsorbedEvent>(&payload_); }
    const AfterAttackEvent* AfterAttack() const { return std::get_if<AfterAttackEvent>(&payload_); }

    std::string ToString() const;

private:
    using Payload = std::variant<KillEvent, MoveEvent, BeforeAttackEvent, AttackEvent, AttackMissEvent, AttackHitEvent,
                                 BeforeAbilityUseEvent, AbilityUseEvent, BeginingOfTurnEvent, EndOfTurnEvent,
                                 BeforeGotHitEvent, GotHitEvent, GotMissedEvent, GotHpDamageEvent, GotArmorDamageEvent,
                                 GotHealedEvent, BeginingOfRoundEvent, DamageAbsorbedEvent, AfterAttackEvent>;

    EntityEvents(EntityEvent type, Payload payload) : type_(type), payload_(std::move(payload)) {}

    EntityEvent type_;
    Payload payload_;
};

}  // namespace scorvex

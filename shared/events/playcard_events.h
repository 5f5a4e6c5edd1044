#pragma once

// The player's playcards: collection, squad, talents and equipment.

#include "shared/data/strategy/strategy_enums.h"
#include "shared/data/values/items_with_quantity.h"
#include "shared/events/event.h"

namespace scorvex {

/// The player received a playcard not owned before.
struct PlaycardAddedEvent final : ITrackedEvent {
    Text PlaycardTemplateId;
    static const RecordType& Table();
};

/// A playcard rose in level, for cards and a price or by a token.
struct PlaycardUpgradedEvent final : ITrackedEvent {
    std::int32_t PlaycardItemId = 0;
    Text PlaycardTemplateId;
    std::int32_t OriginalLevel = 0;
    std::int32_t NewLevel = 0;
    std::int32_t QuantityForLevelUp = 0;
    Shared<ItemsWithQuantity> UpgradeCost;
    bool TokenUsed = false;
    static const RecordType& Table();
};

/// A playcard became available.
struct PlaycardUnlockedEvent final : IEvent {
    Text PlaycardTemplateId;
    WeaponType WeaponSpecialization{};
    static const RecordType& Table();
};

/// A playcard took a place in the squad.
struct PlaycardAddedToSquadEvent final : IEvent {
    std::int32_t PlaycardItemId = 0;
    std::int32_t SquadOrdinalNumber = 0;
    static const RecordType& Table();
};

/// A playcard left its place in the squad.
struct PlaycardRemovedFromSquadEvent final : IEvent {
    std::int32_t PlaycardItemId = 0;
    std::int32_t FromSquadOrdinalNumber = 0;
    static const RecordType& Table();
};

/// The player gave cards to a clan mate.
struct PlaycardDonatedEvent final : IEvent {
    Text PlaycardTemplateId;
    std::int32_t Quantity = 0;
    static const RecordType& Table();
};

/// A playcard gained or spent skill points.
struct PlaycardSkillPointsChangedEvent final : IEvent {
    std::int32_t PlaycardItemId = 0;
    Text PlaycardTemplateId;
    std::int32_t OriginalSkillPoints = 0;
    std::int32_t NewSkillPoints = 0;
    std::int32_t AttemptedValue = 0;
    static const RecordType& Table();
};

/// A playcard got back the skill points it had spent on a weapon type.
struct PlaycardSkillPointsResetEvent final : IEvent {
    std::int32_t PlaycardItemId = 0;
    Text PlaycardTemplateId;
    std::int32_t SkillPointsAdded = 0;
    scorvex::WeaponType WeaponType{};
    float OriginalAccuracy = 0;
    float OriginalCriticalStrikeChance = 0;
    float NewAccuracy = 0;
    float NewCriticalStrikeChance = 0;
    static const RecordType& Table();
};

/// A playcard learnt a talent and now knows `TalentNumber` of them.
struct PlaycardGotTalentEvent final : IEvent {
    std::int32_t PlaycardItemId = 0;
    Text PlaycardTemplateId;
    Text TalentTemplateId;
    std::int32_t TalentNumber = 0;
    static const RecordType& Table();
};

/// A playcard forgot a talent.
struct PlaycardLostTalentEvent final : IEvent {
    std::int32_t PlaycardItemId = 0;
    Text PlaycardTemplateId;
    Text TalentTemplateId;
    std::int32_t TalentsRemaining = 0;
    static const RecordType& Table();
};

/// Talents were traded for a random one; its id is absent when none could be drawn.
struct TalentsTransmutedEvent final : IEvent {
    SharedList<std::int32_t> TalentItemIds;
    SharedList<std::string> TalentTemplateIds;
    Text NewTalentTemplateId;
    static const RecordType& Table();
};

/// A playcard put on a piece of equipment.
struct PlaycardEquipmentEquipedEvent final : IEvent {
    std::int32_t PlaycardItemId = 0;
    Text PlaycardTemplateId;
    Text EquipmentTemplateId;
    PlaycardEquipmentSlot Slot{};
    PlaycardEquipmentRarity Rarity{};
    static const RecordType& Table();
};

/// A playcard took off a piece of equipment to free its slot.
struct PlaycardEquipmentUnequipedEvent final : IEvent {
    std::int32_t PlaycardItemId = 0;
    Text PlaycardTemplateId;
    Text EquipmentTemplateId;
    PlaycardEquipmentSlot Slot{};
    PlaycardEquipmentRarity Rarity{};
    static const RecordType& Table();
};

}  // namespace scorvex

#pragma once

// Whatever takes time in the city. Times and durations are ticks of the world's game clock.

#include "shared/data/strategy/strategy_enums.h"
#include "shared/data/values/items_with_quantity.h"
#include "shared/events/event.h"
#include "shared/world/process_type.h"

namespace scorvex {

/// A process of any type began; a record of its own type follows.
struct ProcessStartedEvent final : IEvent {
    std::int32_t ProcessId = 0;
    scorvex::ProcessType ProcessType{};
    std::int64_t ProcessStartTime = 0;
    std::int64_t ProcessEndTime = 0;
    SharedList<std::int32_t> InvolvedItemIds;
    static const RecordType& Table();
};

/// A process of any type was wound up.
struct ProcessFinishedEvent final : IEvent {
    std::int32_t ProcessId = 0;
    scorvex::ProcessType ProcessType{};
    std::int64_t ProcessStartTime = 0;
    std::int64_t ProcessEndTime = 0;
    std::int64_t CurrentTime = 0;
    SharedList<std::int32_t> InvolvedItemIds;
    static const RecordType& Table();
};

/// A process was made to end now.
struct ProcessBoostedEvent final : IEvent {
    std::int32_t ProcessId = 0;
    scorvex::ProcessType ProcessType{};
    std::int64_t ProcessStartTime = 0;
    std::int64_t ProcessEndTime = 0;
    std::int64_t CurrentTime = 0;
    std::int64_t ReducedTime = 0;
    SharedList<std::int32_t> InvolvedItemIds;
    bool IsFree = false;
    static const RecordType& Table();
};

/// A process was abandoned.
struct ProcessCancelledEvent final : IEvent {
    std::int32_t ProcessId = 0;
    scorvex::ProcessType ProcessType{};
    std::int64_t ProcessStartTime = 0;
    std::int64_t ProcessEndTime = 0;
    std::int64_t Duration = 0;
    std::int64_t ElapsedTime = 0;
    SharedList<std::int32_t> InvolvedItemIds;
    static const RecordType& Table();
};

/// A buff began. One without a duration ends at the largest time there is.
struct BuffAddedEvent final : IEvent {
    Text TemplateId;
    std::int32_t ProcessId = 0;
    std::int64_t StartTime = 0;
    std::int64_t EndTime = 0;
    static const RecordType& Table();
};

/// A running buff was taken away.
struct BuffCancelledEvent final : IEvent {
    Text TemplateId;
    std::int32_t ProcessId = 0;
    std::int64_t StartTime = 0;
    std::int64_t EndTime = 0;
    std::int64_t CurrentTime = 0;
    std::int64_t OldEndTime = 0;
    static const RecordType& Table();
};

/// A running buff was received again and starts anew.
struct BuffUpdatedEvent final : IEvent {
    Text TemplateId;
    std::int32_t ProcessId = 0;
    std::int64_t StartTime = 0;
    std::int64_t EndTime = 0;
    std::int64_t CurrentTime = 0;
    std::int64_t OldStartTime = 0;
    std::int64_t OldEndTime = 0;
    static const RecordType& Table();
};

/// A playcard went into training.
struct StartTrainingEvent final : IEvent {
    std::int32_t PlaycardItemId = 0;
    Text PlaycardTemplateId;
    bool IsAdvertisement = false;
    std::int32_t ExpectedExperience = 0;
    std::int32_t TrainingProcessId = 0;
    std::int64_t StartTime = 0;
    std::int64_t EndTime = 0;
    std::int64_t Duration = 0;
    static const RecordType& Table();
};

/// A playcard came back from training.
struct CompleteTrainingEvent final : IEvent {
    std::int32_t TrainingProcessId = 0;
    std::int32_t PlaycardItemId = 0;
    Text PlaycardTemplateId;
    std::int32_t Experience = 0;
    static const RecordType& Table();
};

/// The player gained a training slot.
struct UnlockTrainingSlotEvent final : IEvent {
    std::int32_t OldSlotCount = 0;
    std::int32_t NewSlotCount = 0;
    Shared<ItemsWithQuantity> Cost;
    static const RecordType& Table();
};

/// A playcard began to learn what will be its talent number `TalentNumber`.
struct TalentTrainingProcessStartedEvent final : IEvent {
    std::int32_t PlaycardItemId = 0;
    Text PlaycardTemplateId;
    std::int32_t ProcessId = 0;
    std::int64_t Duration = 0;
    Text TalentTemplateId;
    std::int32_t TalentNumber = 0;
    static const RecordType& Table();
};

/// The process of learning a talent is over.
struct TalentTrainingProcessFinishedEvent final : IEvent {
    std::int32_t PlaycardItemId = 0;
    Text PlaycardTemplateId;
    std::int32_t ProcessId = 0;
    std::int64_t Duration = 0;
    bool IsBoosted = false;
    Text TalentTemplateId;
    std::int32_t TalentNumber = 0;
    static const RecordType& Table();
};

/// A playcard completed its lessons in a talent.
struct TalentTrainingCompleteEvent final : IEvent {
    std::int32_t PlaycardItemId = 0;
    Text PlaycardTemplateId;
    Text TalentTemplateId;
    std::int32_t TalentNumber = 0;
    static const RecordType& Table();
};

/// A playcard began to put on a piece of equipment.
struct PlaycardEquippingProcessStartedEvent final : IEvent {
    std::int32_t PlaycardItemId = 0;
    Text PlaycardTemplateId;
    std::int32_t ProcessId = 0;
    std::int64_t Duration = 0;
    Text EquipmentTemplateId;
    PlaycardEquipmentSlot Slot{};
    PlaycardEquipmentRarity Rarity{};
    static const RecordType& Table();
};

/// The process of putting on a piece of equipment is over.
struct PlaycardEquippingProcessFinishedEvent final : IEvent {
    std::int32_t PlaycardItemId = 0;
    Text PlaycardTemplateId;
    std::int32_t ProcessId = 0;
    std::int64_t Duration = 0;
    bool IsBoosted = false;
    Text EquipmentTemplateId;
    PlaycardEquipmentSlot Slot{};
    PlaycardEquipmentRarity Rarity{};
    static const RecordType& Table();
};

/// A case began to open. `CaseItemId` is the one case split off its stack.
struct CaseOpeningProcessStartedEvent final : IEvent {
    std::int32_t CaseItemId = 0;
    Text CaseTemplateId;
    std::int32_t ProcessId = 0;
    std::int64_t Duration = 0;
    static const RecordType& Table();
};

/// The process of opening a case is over.
struct CaseOpeningProcessFinishedEvent final : IEvent {
    std::int32_t CaseItemId = 0;
    Text CaseTemplateId;
    std::int32_t ProcessId = 0;
    std::int64_t Duration = 0;
    bool IsBoosted = false;
    Shared<ItemsWithQuantity> Content;
    static const RecordType& Table();
};

/// A case gave its content, over time or at once.
struct CaseWasOpenedEvent final : ITrackedEvent {
    Text CaseTemplateId;
    Shared<ItemsWithQuantity> Content;
    static const RecordType& Table();
};

/// A raid set out. `CurrentNumberRaids` counts the running raids, this one included.
struct RaidStartedEvent final : ITrackedEvent {
    Text LocationId;
    Text RaidTypeId;
    std::int32_t RaidProcessId = 0;
    std::int64_t StartTime = 0;
    std::int64_t EndTime = 0;
    std::int64_t Duration = 0;
    std::int32_t CurrentNumberRaids = 0;
    static const RecordType& Table();
};

/// A raid brought back its loot.
struct RaidCompletedEvent final : ITrackedEvent {
    Text LocationId;
    Text RaidTypeId;
    std::int32_t RaidProcessId = 0;
    std::int64_t StartTime = 0;
    std::int64_t EndTime = 0;
    std::int64_t Duration = 0;
    Shared<ItemsWithQuantity> Reward;
    static const RecordType& Table();
};

}  // namespace scorvex

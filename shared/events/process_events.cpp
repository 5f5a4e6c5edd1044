/*
 * Supplies the static Table() that the process, buff, training, case and raid events declare, by
 * naming the fields of each one. There is no other logic here: the structs carry the data, and the
 * tables describe it to generic code that holds an event only through its base.
 * CaseWasOpenedEvent, RaidStartedEvent and RaidCompletedEvent derive from ITrackedEvent, so they
 * can also be shown to formulas through TrackedEvents; the others are plain IEvents.
 */
#include "shared/events/process_events.h"

namespace scorvex {

// The names after the type must be members of that struct, so renaming or removing a member means
// changing its list too, and a new member has to be added for the table to know it. The lists keep
// the order in which the structs declare their members.
SCORVEX_RECORD(ProcessStartedEvent, ProcessId, ProcessType, ProcessStartTime, ProcessEndTime, InvolvedItemIds)
SCORVEX_RECORD(ProcessFinishedEvent, ProcessId, ProcessType, ProcessStartTime, ProcessEndTime, CurrentTime,
               InvolvedItemIds)
SCORVEX_RECORD(ProcessBoostedEvent, ProcessId, ProcessType, ProcessStartTime, ProcessEndTime, CurrentTime, ReducedTime,
               InvolvedItemIds, IsFree)
SCORVEX_RECORD(ProcessCancelledEvent, ProcessId, ProcessType, ProcessStartTime, ProcessEndTime, Duration, ElapsedTime,
               InvolvedItemIds)
SCORVEX_RECORD(BuffAddedEvent, TemplateId, ProcessId, StartTime, EndTime)
SCORVEX_RECORD(BuffCancelledEvent, TemplateId, ProcessId, StartTime, EndTime, CurrentTime, OldEndTime)
SCORVEX_RECORD(BuffUpdatedEvent, TemplateId, ProcessId, StartTime, EndTime, CurrentTime, OldStartTime, OldEndTime)
SCORVEX_RECORD(StartTrainingEvent, PlaycardItemId, PlaycardTemplateId, IsAdvertisement, ExpectedExperience,
               TrainingProcessId, StartTime, EndTime, Duration)
SCORVEX_RECORD(CompleteTrainingEvent, TrainingProcessId, PlaycardItemId, PlaycardTemplateId, Experience)
SCORVEX_RECORD(UnlockTrainingSlotEvent, OldSlotCount, NewSlotCount, Cost)
SCORVEX_RECORD(TalentTrainingProcessStartedEvent, PlaycardItemId, PlaycardTemplateId, ProcessId, Duration,
               TalentTemplateId, TalentNumber)
SCORVEX_RECORD(TalentTrainingProcessFinishedEvent, PlaycardItemId, PlaycardTemplateId, ProcessId, Duration, IsBoosted,
               TalentTemplateId, TalentNumber)
SCORVEX_RECORD(TalentTrainingCompleteEvent, PlaycardItemId, PlaycardTemplateId, TalentTemplateId, TalentNumber)
SCORVEX_RECORD(PlaycardEquippingProcessStartedEvent, PlaycardItemId, PlaycardTemplateId, ProcessId, Duration,
               EquipmentTemplateId, Slot, Rarity)
SCORVEX_RECORD(PlaycardEquippingProcessFinishedEvent, PlaycardItemId, PlaycardTemplateId, ProcessId, Duration,
               IsBoosted, EquipmentTemplateId, Slot, Rarity)
SCORVEX_RECORD(CaseOpeningProcessStartedEvent, CaseItemId, CaseTemplateId, ProcessId, Duration)
SCORVEX_RECORD(CaseOpeningProcessFinishedEvent, CaseItemId, CaseTemplateId, ProcessId, Duration, IsBoosted, Content)
SCORVEX_RECORD(CaseWasOpenedEvent, CaseTemplateId, Content)
SCORVEX_RECORD(RaidStartedEvent, LocationId, RaidTypeId, RaidProcessId, StartTime, EndTime, Duration,
               CurrentNumberRaids)
SCORVEX_RECORD(RaidCompletedEvent, LocationId, RaidTypeId, RaidProcessId, StartTime, EndTime, Duration, Reward)

}  // namespace scorvex

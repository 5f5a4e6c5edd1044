/*
 * Runs the timed work on playcards as pairs of commands that share nothing but a process in the
 * entity world. A start command takes payment, creates a process with an end time and raises the
 * started events; the matching finish command checks through ProcessHasEnded that the time is up,
 * deletes the process through EndProcess and applies the result kept in its parameters.
 * BoostProcessCommand sits between the two and only moves the end time. Commit does not repeat the
 * checks of GetCondition, so it counts on them having passed.
 */
#include "shared/commands/strategy/training_commands.h"

#include "shared/commands/strategy/command_support.h"
#include "shared/data/strategy/playcards.h"
#include "shared/data/strategy/training.h"
#include "shared/events/playcard_events.h"
#include "shared/events/process_events.h"

namespace scorvex {

using namespace strategy;
using namespace strategy::Check;
using namespace EntityWorldUtils::ProcessParams;

namespace {

// The shared condition of the three finishing commands. Existence is checked with Stop because the
// checks after it look at the process itself; the other two use Continue, so a process that is
// both of the wrong type and unfinished can fail on both counts. The type check keeps a talent
// training's id, for example, from being collected as a playcard training.
RequirementsBlock ProcessHasEnded(std::int32_t processId, ProcessType type) {
    using enum OnCheckFailure;
    return RequirementsBlock()
        .Add<ProcessIsExists>(Stop, processId)
        .Add<ProcessTypeIs>(Continue, processId, type)
        .Add<ProcessIsFinished>(Continue, processId);
}

/// A process that has been deleted, and the playcard it was about.
struct EndedProcess {
    // Callers go on reading this after the entity was deleted, for its parameters, id and
    // duration, so Delete has to leave the component readable until the command is done.
    const ProcessComponent& Process;
    PlaycardComponent& Playcard;
};

// Finds the playcard through the process, which must involve exactly one item, and does so before
// the deletion. Deleting first thing in a finishing command also means that the same process id
// cannot be collected twice.
EndedProcess EndProcess(std::int32_t processId, ExecutionContext& context) {
    const auto& helpers = context.Get<StrategyHelpers>();
    auto& entity = helpers.Processes.Get(processId);
    const auto& process = helpers.Processes.GetProcess(entity);
    auto& playcard = helpers.Items.GetPlaycard(Processes::SingleInvolvedItemId(process));
    entity.Delete();
    return {process, playcard};
}

std::int32_t TalentCount(const PlaycardComponent& playcard) {
    return static_cast<std::int32_t>(playcard.TalentTemplateIds.size());
}

// Fills the fields that the talent events have in common. TalentNumber is counted from the
// playcard at the moment of the call, not taken from the process, so the talent has to be added
// first: a playcard that had two talents and has just gained one reports 3.
template <class Event>
Event TalentEvent(const PlaycardComponent& playcard, const std::string& talentId) {
    return {.PlaycardItemId = playcard.Id,
            .PlaycardTemplateId = playcard.TemplateId,
            .TalentTemplateId = talentId,
            .TalentNumber = TalentCount(playcard)};
}

template <class Event>
Event EquipmentEvent(const PlaycardComponent& playcard, const PlaycardEquipment& equipment) {
    return {.PlaycardItemId = playcard.Id,
            .PlaycardTemplateId = playcard.TemplateId,
            .EquipmentTemplateId = equipment.Id,
            .Slot = equipment.Slot,
            .Rarity = equipment.Rarity};
}

// Extends EquipmentEvent with the process id and the duration in ticks, for event types that have
// those two fields as well.
template <class Event>
Event EquippingEvent(const PlaycardComponent& playcard, const PlaycardEquipment& equipment,
                     const ProcessComponent& process) {
    auto event = EquipmentEvent<Event>(playcard, equipment);
    event.ProcessId = process.Id;
    event.Duration = process.GetDuration().Ticks;
    return event;
}

// Takes off the first worn piece whose template belongs to the slot and announces it. The piece is
// not put back among the player's items. If the slot is empty, nothing changes and no event is
// raised.
void DestroyEquipmentInSlot(PlaycardComponent& playcard, PlaycardEquipmentSlot slot, ExecutionContext& context) {
    for (const auto& id : playcard.EquippedItems) {
        const auto& worn = context.GameData().GetPlaycardEquipment(id);
        if (worn.Slot != slot) continue;
        // The loop must end after this removal, because it is walking the very list that has just
        // changed. The id comes from the game data rather than from the list element, and so does
        // everything the event below needs.
        playcard.EquippedItems.Remove(worn.Id);
        context.Raise(EquipmentEvent<PlaycardEquipmentUnequipedEvent>(playcard, worn));
        return;
    }
}

}  // namespace

SCORVEX_STRATEGY_COMMAND_IN("Playcards", StartTrainingCommand)

RequirementsBlock StartTrainingCommand::GetCondition() const {
    // The first two checks stop the block on failure, since the later ones treat the id as that of
    // an existing playcard. The rest continue, so that several reasons can be reported together.
    auto block = RequirementsBlock()
                     .Add<ItemIsExists>(Stop, PlaycardItemId)
                     .Add<ItemTypeIs>(Stop, PlaycardItemId, ItemType::Playcard)
                     .Add<PlaycardIsNotBusy>(Continue, PlaycardItemId)
                     .Add<PlaycardIsNotInSquad>(Continue, PlaycardItemId)
                     .Add<PlaycardExperienceIsNotMaximum>(Continue, PlaycardItemId)
                     .Add<HasFreeTrainingSlot>(Continue);
    // The two ways to pay have separate requirements: an advertisement training needs one to be
    // available and no money, a paid one the reverse.
    return IsAdvertisement ? block.Add<HasAdvertisementTrainings>(Continue)
                           : block.Add<HaveEnoughItemsForStartTraining>(Continue, PlaycardItemId);
}

void StartTrainingCommand::Commit(ExecutionContext& context) {
    const auto& helpers = context.Get<StrategyHelpers>();
    const auto& training = helpers.PlaycardTrainingHelper;
    // Each figure rests on the one before: the playcard and the way of paying give the copies, the
    // copies give the duration, and the duration gives the cost charged below. The copies are
    // handed to the process here, so completion grants this number and does not work it out again.
    const auto copies = training.GetExperienceFromTraining(PlaycardItemId, IsAdvertisement);
    const auto duration = training.GetTrainingDuration(copies);
    const auto now = context.Time.Span();

    const auto& entity =
        EntityWorldUtils::CreateTrainingProcess(context.GameWorld().World, helpers.Processes.GetNextProcessId(),
                                                PlaycardItemId, copies, now.Ticks, (now + duration).Ticks);
    // Marks the playcard as taken for as long as the training lasts; CompleteTrainingCommand sets
    // it back to None. Talent training and equipping do not change the occupation.
    Items::ChangeInstanceOccupation(PlaycardItemId, Occupation::Training, context);
    if (IsAdvertisement) {
        training.UpdateLastAdvertisementTrainingTime();
    } else {
        Items::SubtractCost(training.GetTrainingCost(duration), context);
    }

    // The start and end in the event below are read from the stored process, so they match what
    // the finishing check will see.
    const auto& process = Processes::RaiseStarted(entity, context);
    context.Raise(StartTrainingEvent{.PlaycardItemId = PlaycardItemId,
                                     .PlaycardTemplateId = helpers.Items.GetPlaycard(PlaycardItemId).TemplateId,
                                     .IsAdvertisement = IsAdvertisement,
                                     .ExpectedExperience = copies,
                                     .TrainingProcessId = process.Id,
                                     .StartTime = process.StartTime,
                                     .EndTime = process.EndTime,
                                     .Duration = duration.Ticks});
}

std::string StartTrainingCommand::ToString() const {
    return Format("{0}, Playcard Id: {1}, Is Advertisement: {2}.", ShortName(), PlaycardItemId, IsAdvertisement);
}

SCORVEX_STRATEGY_COMMAND_IN("Playcards", CompleteTrainingCommand)

RequirementsBlock CompleteTrainingCommand::GetCondition() const {
    return ProcessHasEnded(TrainingProcessId, ProcessType::PlaycardTraining);
}

void CompleteTrainingCommand::Commit(ExecutionContext& context) {
    const auto [process, playcard] = EndProcess(TrainingProcessId, context);
    const auto copies = GetAndCastValueOrDefault<std::int32_t>(process.Parameters, PLAYCARD_TRAINING_EXPERIENCE);
    // Frees the playcard that StartTrainingCommand occupied. Without this step it would stay
    // marked as in training although its process is gone.
    Items::ChangeInstanceOccupation(playcard.Id, Occupation::None, context);
    // The copies are added by template id, not by the id of the playcard instance.
    Items::AddItem(playcard.TemplateId, copies, context, {.IgnoreCap = true});

    Processes::RaiseFinished(process, context);
    context.Raise(CompleteTrainingEvent{.TrainingProcessId = TrainingProcessId,
                                        .PlaycardItemId = playcard.Id,
                                        .PlaycardTemplateId = playcard.TemplateId,
                                        .Experience = copies});
}

std::string CompleteTrainingCommand::ToString() const {
    return Format("{0}, Training Process Id: {1}.", ShortName(), TrainingProcessId);
}

SCORVEX_STRATEGY_COMMAND_IN("Playcards", StartTalentTrainingCommand)

RequirementsBlock StartTalentTrainingCommand::GetCondition() const {
    // Both items must exist before anything else is looked at, because the later checks compare
    // the playcard with the talent.
    return RequirementsBlock()
        .Add<ItemIsExists>(Stop, PlaycardItemId)
        .Add<ItemIsExists>(Stop, TalentItemId)
        .Add<ItemTypeIs>(Continue, PlaycardItemId, ItemType::Playcard)
        .Add<ItemTypeIs>(Continue, TalentItemId, ItemType::Talent)
        .Add<ItemIsNotOccupied>(Continue, TalentItemId)
        .Add<CouldStartAnotherTalentTraining>(Continue, PlaycardItemId, TalentItemId)
        .Add<EnoughItemsForStartTalentTraining>(Continue, PlaycardItemId, TalentItemId);
}

void StartTalentTrainingCommand::Commit(ExecutionContext& context) {
    const auto& helpers = context.Get<StrategyHelpers>();
    const auto& playcard = helpers.Items.GetPlaycard(PlaycardItemId);
    // Taken by value, because the talent item is used up below while the event at the end still
    // needs its template id.
    const auto talentId = helpers.Items.GetItem(TalentItemId).TemplateId;
    // The template depends on which talent this would be: a playcard with two talents uses the
    // template for number 3. Its time goes through the buffs before the end is set.
    const auto& training = context.GameData().GetTalentTrainingTemplate(TalentCount(playcard) + 1);
    const auto duration = helpers.BuffHelper.GetTalentTrainingTime(&training);
    const auto now = context.Time.Ticks();

    const auto& entity =
        EntityWorldUtils::CreateTalentTrainingProcess(context.GameWorld().World, helpers.Processes.GetNextProcessId(),
                                                      PlaycardItemId, talentId, now, CheckedAdd(now, duration));
    // Two separate payments: the price of the training, and one unit of the talent item itself.
    // From here on the talent is known only to the process.
    Items::SubtractCost(Prices::OfTalentTraining(context, training), context);
    Items::ModifyInstanceQuantity(TalentItemId, -1, context);

    const auto& process = Processes::RaiseStarted(entity, context);
    context.Raise(TalentTrainingProcessStartedEvent{.PlaycardItemId = PlaycardItemId,
                                                    .PlaycardTemplateId = playcard.TemplateId,
                                                    .ProcessId = process.Id,
                                                    .Duration = duration,
                                                    .TalentTemplateId = talentId,
                                                    .TalentNumber = training.Id});
}

std::string StartTalentTrainingCommand::ToString() const {
    return Format("{0}, Playcard Item Id: {1}, Talent Item Id: {2}.", ShortName(), PlaycardItemId, TalentItemId);
}

SCORVEX_STRATEGY_COMMAND_IN("Playcards", FinishTalentTrainingCommand)

RequirementsBlock FinishTalentTrainingCommand::GetCondition() const {
    return ProcessHasEnded(TalentTrainingProcessId, ProcessType::TalentTraining);
}

void FinishTalentTrainingCommand::Commit(ExecutionContext& context) {
    const auto [process, playcard] = EndProcess(TalentTrainingProcessId, context);
    const auto talentId = GetAndCastValueOrDefault<std::string>(process.Parameters, TALENT_TRAINING_TEMPLATE_ID);
    // Has to come before the events, as TalentEvent counts the playcard's talents, the new one
    // included.
    playcard.TalentTemplateIds.Add(talentId);

    context.Raise(TalentEvent<PlaycardGotTalentEvent>(playcard, talentId));
    context.Raise(TalentEvent<TalentTrainingCompleteEvent>(playcard, talentId));
    Processes::RaiseFinished(process, context);
    // The process event needs three fields that the plain talent events lack, so it is built from
    // the shared part and then completed.
    auto finished = TalentEvent<TalentTrainingProcessFinishedEvent>(playcard, talentId);
    finished.ProcessId = process.Id;
    finished.Duration = process.GetDuration().Ticks;
    finished.IsBoosted = process.IsBoosted;
    context.Raise(std::move(finished));
}

std::string FinishTalentTrainingCommand::ToString() const {
    return Format("{0}, Talent Training Process Id: {1}.", ShortName(), TalentTrainingProcessId);
}

SCORVEX_STRATEGY_COMMAND_IN("Playcards", ForgetTalentCommand)

RequirementsBlock ForgetTalentCommand::GetCondition() const {
    return RequirementsBlock()
        .Add<ItemIsExists>(Stop, PlaycardItemId)
        .Add<ItemTypeIs>(Continue, PlaycardItemId, ItemType::Playcard)
        .Add<PlaycardHasTalent>(Continue, PlaycardItemId, TalentTemplateId);
}

void ForgetTalentCommand::Commit(ExecutionContext& context) {
    auto& playcard = context.Get<ItemsHelper>().GetPlaycard(PlaycardItemId);
    // The condition has already matched this id against the playcard's talents, so it holds a
    // value here; value() would throw on an empty one. The event below counts after the removal,
    // so losing one of three talents reports 2 remaining.
    playcard.TalentTemplateIds.Remove(TalentTemplateId.value());
    context.Raise(PlaycardLostTalentEvent{.PlaycardItemId = PlaycardItemId,
                                          .PlaycardTemplateId = playcard.TemplateId,
                                          .TalentTemplateId = TalentTemplateId,
                                          .TalentsRemaining = TalentCount(playcard)});
}

std::string ForgetTalentCommand::ToString() const {
    return Format("{0}, Talent Template Id: {1}.", ShortName(), TalentTemplateId);
}

SCORVEX_STRATEGY_COMMAND_IN("Playcards", StartPlaycardEquippingCommand)

RequirementsBlock StartPlaycardEquippingCommand::GetCondition() const {
    return RequirementsBlock()
        .Add<ItemIsExists>(Stop, PlaycardItemId)
        .Add<ItemIsExists>(Stop, EquipmentItemId)
        .Add<ItemTypeIs>(Continue, PlaycardItemId, ItemType::Playcard)
        .Add<ItemTypeIs>(Continue, EquipmentItemId, ItemType::PlaycardEquipment)
        .Add<CouldEquippingPlaycardItem>(Continue, PlaycardItemId, EquipmentItemId)
        .Add<EnoughItemsForStartEquippingPlaycardItem>(Continue, EquipmentItemId, IsPaid);
}

void StartPlaycardEquippingCommand::Commit(ExecutionContext& context) {
    const auto& helpers = context.Get<StrategyHelpers>();
    auto& playcard = helpers.Items.GetPlaycard(PlaycardItemId);
    const auto& equipment = context.GameData().GetPlaycardEquipment(helpers.Items.GetItem(EquipmentItemId).TemplateId);

    // The old piece goes at the start, for both ways of paying. With a timed fitting the slot
    // therefore stays empty until FinishPlaycardEquippingCommand fills it.
    DestroyEquipmentInSlot(playcard, equipment.Slot, context);
    Items::SubtractCost(Prices::OfEquipping(context, equipment, IsPaid), context);
    Items::ModifyInstanceQuantity(EquipmentItemId, -1, context);
    // A paid fitting puts the piece on at once and returns before a process is made, so it has no
    // finishing command and raises no process events.
    if (IsPaid) {
        playcard.EquippedItems.Add(equipment.Id);
        context.Raise(EquipmentEvent<PlaycardEquipmentEquipedEvent>(playcard, equipment));
        return;
    }

    const auto now = context.Time.Span();
    // The time depends on the rarity of the piece alone; unlike the talent training time, it does
    // not pass through the buff helper.
    const auto end = now + context.GameData().PlaycardEquipmentSettings().GetTimeToEquip(equipment.Rarity);
    const auto& entity = EntityWorldUtils::CreatePlaycardEquippingProcess(
        context.GameWorld().World, helpers.Processes.GetNextProcessId(), PlaycardItemId, equipment.Id, now.Ticks,
        end.Ticks);
    const auto& process = Processes::RaiseStarted(entity, context);
    context.Raise(EquippingEvent<PlaycardEquippingProcessStartedEvent>(playcard, equipment, process));
}

std::string StartPlaycardEquippingCommand::ToString() const {
    return Format("{0}, Playcard Item Id: {1}, Equipment Item Id: {2}.", ShortName(), PlaycardItemId, EquipmentItemId);
}

SCORVEX_STRATEGY_COMMAND_IN("Playcards", FinishPlaycardEquippingCommand)

RequirementsBlock FinishPlaycardEquippingCommand::GetCondition() const {
    return ProcessHasEnded(PlaycardEquippingProcessId, ProcessType::PlaycardEquipping);
}

void FinishPlaycardEquippingCommand::Commit(ExecutionContext& context) {
    const auto [process, playcard] = EndProcess(PlaycardEquippingProcessId, context);
    const auto& equipment = context.GameData().GetPlaycardEquipment(
        GetAndCastValueOrDefault<std::string>(process.Parameters, EQUIPMENT_TEMPLATE_ID));
    // Nothing is taken off here: this relies on the slot having been emptied when the fitting was
    // started.
    playcard.EquippedItems.Add(equipment.Id);

    Processes::RaiseFinished(process, context);
    auto finished = EquippingEvent<PlaycardEquippingProcessFinishedEvent>(playcard, equipment, process);
    finished.IsBoosted = process.IsBoosted;
    context.Raise(std::move(finished));
    // The same event that a paid fitting raises at once, so a listener hears of a newly worn piece
    // in one form whichever way it was put on.
    context.Raise(EquipmentEvent<PlaycardEquipmentEquipedEvent>(playcard, equipment));
}

std::string FinishPlaycardEquippingCommand::ToString() const {
    return Format("{0}, Playcard Equipping Process Id: {1}.", ShortName(), PlaycardEquippingProcessId);
}

SCORVEX_STRATEGY_COMMAND(BoostProcessCommand)

RequirementsBlock BoostProcessCommand::GetCondition() const {
    auto block = RequirementsBlock().Add<ProcessIsExists>(Stop, ProcessId).Add<ProcessIsStarted>(Continue, ProcessId);
    // A free boost skips only the price check; the process must still exist and have started.
    if (!IsFree) block.Add<CouldPurchaseProcessBoost>(Continue, ProcessId);
    return block;
}

void BoostProcessCommand::Commit(ExecutionContext& context) {
    auto& process = context.Get<ProcessesHelper>().GetProcess(ProcessId);
    // A process whose time is already up has nothing left to shorten, so the command ends without
    // a charge and without an event.
    if (process.IsFinished(context.Time)) return;
    // The cost is worked out from the process, so this has to come before its end time is
    // overwritten.
    if (!IsFree) Items::SubtractCost(Processes::GetBuffedBoostCost(process, context), context, {.SkipErrors = true});

    const auto now = context.Time.Ticks();
    // Ending the process means moving its end to the present: one that runs from 1000 to 5000 and
    // is boosted at 2000 now runs from 1000 to 2000. It is not deleted, and its finishing command
    // collects it in the usual way. The flag below lets the talent and equipping events tell a
    // boosted end from a natural one.
    process.EndTime = now;
    process.IsBoosted = true;
    context.Raise(ProcessBoostedEvent{.ProcessId = ProcessId,
                                      .ProcessType = process.Type,
                                      .ProcessStartTime = process.StartTime,
                                      .ProcessEndTime = now,
                                      .CurrentTime = now,
                                      .ReducedTime = now,
                                      .InvolvedItemIds = process.InvolvedItemIds.ToVector(),
                                      .IsFree = IsFree});
}

std::string BoostProcessCommand::ToString() const { return Format("{0}, Process Id: {1}.", ShortName(), ProcessId); }

}  // namespace scorvex

/*
 * Opens cases in three ways: through a timed process, at once for a price, or by buying the star
 * case. The timed way is split over two commands: the start separates one unit, marks it as
 * InProcess and creates a process around it, and the finish looks the unit up through that
 * process, then frees or removes it. All three ways end in Cases::Open, so the loot of a timed
 * case is not settled until the player collects it.
 */
#include "shared/commands/strategy/case_commands.h"

#include "shared/commands/strategy/command_support.h"
#include "shared/commands/strategy/rules/cases.h"
#include "shared/events/process_events.h"

namespace scorvex {

using namespace strategy;

namespace {

// The conditions common to both ways of opening an owned case; callers append their own to the
// block. A missing item stops the checking, because the later checks read that item.
RequirementsBlock RequireFreeCase(std::int32_t caseItemId) {
    using enum OnCheckFailure;
    return RequirementsBlock()
        .Add<Check::ItemIsExists>(Stop, caseItemId)
        .Add<Check::ItemTypeIs>(Continue, caseItemId, ItemType::Case)
        .Add<Check::ItemIsNotOccupied>(Continue, caseItemId);
}

// The template belongs to the game data and not to the item, so callers can go on using it after
// the item has been removed.
const CaseTemplate& TemplateOfCase(std::int32_t caseItemId, ExecutionContext& context) {
    return context.GameData().GetCaseTemplate(context.Get<ItemsHelper>().GetItem(caseItemId).TemplateId);
}

}  // namespace

SCORVEX_STRATEGY_COMMAND(StartCaseOpenCommand)

RequirementsBlock StartCaseOpenCommand::GetCondition() const {
    return RequireFreeCase(CaseItemId).Add<Check::CouldOpenAnotherCase>(Continue, CaseItemId);
}

void StartCaseOpenCommand::Commit(ExecutionContext& context) {
    auto& helpers = context.Get<StrategyHelpers>();
    const auto& caseTemplate = TemplateOfCase(CaseItemId, context);
    const auto start = context.Time.Ticks();
    // Buffs are applied once, at the start. The end time is stored in the process, so a buff
    // gained or lost later does not pass through this calculation again.
    const auto duration = helpers.BuffHelper.GetCaseOpenTime(&caseTemplate);

    // From here on the separated unit's id must be used instead of CaseItemId. With a stack of 5,
    // one unit goes into the process and the other 4 stay free to be opened.
    const auto itemId = Items::UnstackInstance(CaseItemId, context);
    // A start of 1000 ticks and a duration of 600 store an end of 1600. The addition is checked,
    // so that an overflow cannot wrap round to an end in the past.
    const auto& entity = EntityWorldUtils::CreateCaseOpenProcess(
        context.GameWorld().World, helpers.Processes.GetNextProcessId(), itemId, start, CheckedAdd(start, duration));
    Items::ChangeInstanceOccupation(itemId, Occupation::InProcess, context);

    // The general process event comes first, then the one specific to cases, which takes its
    // process id from the component answered here.
    const auto& process = Processes::RaiseStarted(entity, context);
    context.Raise(CaseOpeningProcessStartedEvent{
        .CaseItemId = itemId, .CaseTemplateId = caseTemplate.Id, .ProcessId = process.Id, .Duration = duration});
}

std::string StartCaseOpenCommand::ToString() const {
    return Format("{0}, Case Item Id: {1}.", ShortName(), CaseItemId);
}

SCORVEX_STRATEGY_COMMAND(FinishCaseOpenCommand)

RequirementsBlock FinishCaseOpenCommand::GetCondition() const {
    return RequirementsBlock()
        .Add<Check::ProcessIsExists>(Stop, CaseOpenProcessId)
        .Add<Check::ProcessTypeIs>(Continue, CaseOpenProcessId, ProcessType::CaseOpen)
        .Add<Check::ProcessIsFinished>(Continue, CaseOpenProcessId);
}

void FinishCaseOpenCommand::Commit(ExecutionContext& context) {
    const auto& processes = context.Get<ProcessesHelper>();
    auto& entity = processes.Get(CaseOpenProcessId);
    const auto& process = processes.GetProcess(entity);
    // The process is the only link to the unit being opened, so its item id is read before the
    // entity is deleted.
    const auto itemId = Processes::SingleInvolvedItemId(process);
    const auto& caseTemplate = TemplateOfCase(itemId, context);

    entity.Delete();
    if (caseTemplate.Kind == CaseKind::Daily) {
        // Without this reset the daily case would stay InProcess, and RequireFreeCase would refuse
        // its next opening.
        Items::ChangeInstanceOccupation(itemId, Occupation::None, context);
    } else {
        Items::RemoveInstance(itemId, context);
    }

    // Opened before the events are raised, because the closing event reports the content.
    const auto content = Cases::Open(caseTemplate, context);
    Processes::RaiseFinished(process, context);
    context.Raise(CaseOpeningProcessFinishedEvent{.CaseItemId = itemId,
                                                  .CaseTemplateId = caseTemplate.Id,
                                                  .ProcessId = process.Id,
                                                  .Duration = process.GetDuration().Ticks,
                                                  .IsBoosted = process.IsBoosted,
                                                  .Content = content});
}

std::string FinishCaseOpenCommand::ToString() const {
    return Format("{0}, Case Open Process Id: {1}.", ShortName(), CaseOpenProcessId);
}

SCORVEX_STRATEGY_COMMAND(OpenCaseCommand)

RequirementsBlock OpenCaseCommand::GetCondition() const {
    return RequireFreeCase(CaseItemId).Add<Check::CouldOpenCaseWithBoost>(Continue, CaseItemId);
}

void OpenCaseCommand::Commit(ExecutionContext& context) {
    const auto& caseTemplate = TemplateOfCase(CaseItemId, context);
    // Unlike the boost of a running opening, this price takes no buffs.
    const auto time = caseTemplate.TimeToOpen;
    // The cost is taken before the case is removed and its loot given.
    Items::SubtractCost(context.Get<ProcessesHelper>().GetBoostCost(time, time), context);
    // Separates one unit and removes just that one, so a stack of 3 is left with 2. No process is
    // created, and this command raises none of the opening events itself.
    Items::RemoveInstance(Items::UnstackInstance(CaseItemId, context), context);
    Cases::Open(caseTemplate, context);
}

std::string OpenCaseCommand::ToString() const { return Format("{0}, Case Item Id: {1}.", ShortName(), CaseItemId); }

SCORVEX_STRATEGY_COMMAND(GetStarCaseCommand)

RequirementsBlock GetStarCaseCommand::GetCondition() const {
    // Both checks use Continue, so a player who is short of stars and still in the cooldown can be
    // told both.
    return RequirementsBlock().Add<Check::HasEnoughStarsForCase>(Continue).Add<Check::StarCaseCooldownPassed>(Continue);
}

void GetStarCaseCommand::Commit(ExecutionContext& context) {
    const auto& settings = context.GameData().CaseSettings();
    Items::SubtractCost(ToItems(settings.StarCaseCost), context);
    // Opened straight from its template: the star case does not pass through the inventory, so
    // there is no item to unstack or remove.
    Cases::Open(*settings.StarCase, context);
    // The cooldown counts from this purchase, and StarCaseCooldownPassed guards the next one.
    context.Get<PlayerHelper>().GetPlayer().LastStarCaseReceiveTime = context.Time.Ticks();
}

std::string GetStarCaseCommand::ToString() const { return ShortName() + "."; }

}  // namespace scorvex

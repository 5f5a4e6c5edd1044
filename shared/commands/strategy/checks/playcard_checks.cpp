// Playcards, the squad and its car, training, talents and timed processes.

#include "shared/commands/strategy/checks/check_support.h"
#include "shared/data/strategy/playcards.h"
#include "shared/data/strategy/training.h"

namespace scorvex::strategy::Check {

using namespace detail;

namespace {

/// What `test` says of the playcard's item and level; cannot tell when either is missing.
template <class Test>
Verdict AboutUpgrade(Services services, std::int32_t playcardItemId, Test test) {
    // Two lookups can fail here: the item by its id, then the template for the playcard's current
    // level. The test therefore runs only when both exist and may read them without null checks.
    return AboutItem(services, playcardItemId, [&](const Entity& playcard) {
        const auto* level = Data(services).FindPlaycardLevelTemplate(PlaycardOf(playcard).Level);
        return level ? Verdict(test(ItemOf(playcard), *level)) : CannotTell;
    });
}

// The comparison is strict, so one copy is left over after the upgrade: with PlaycardsForUpgrade
// at 10, a quantity of 10 fails and 11 passes. The sign of the template's number does not matter,
// and widening to 64 bits before std::abs keeps the lowest 32-bit value from overflowing.
bool HasCopiesForUpgrade(const ItemComponent& item, const PlaycardLevelTemplate& level) {
    return item.Quantity > std::abs(std::int64_t{level.PlaycardsForUpgrade});
}

// Talent trainings are numbered by how many talents the playcard will know afterwards. A playcard
// with 2 talents looks up number 3, one with none looks up number 1. Null means there is no
// further training, and both callers handle it.
const TalentTrainingTemplate* FindNextTalentTraining(Services services, const Entity& playcard) {
    const auto known = static_cast<std::int32_t>(PlaycardOf(playcard).TalentTemplateIds.size());
    return Data(services).FindTalentTrainingTemplate(known + 1);
}

// For ids that are expected to exist. ProcessIsExists uses Find instead, because a missing process
// is an ordinary answer there.
const ProcessComponent& ProcessOf(Services services, std::int32_t processId) {
    return Helpers(services).Processes.GetProcess(processId);
}

}  // namespace

Verdict PlaycardIsNotBusy(Services services, std::int32_t playcardItemId) {
    return AboutItem(services, playcardItemId, PlaycardsFilter::IsNotBusy);
}

Verdict PlaycardIsBusy(Services services, std::int32_t playcardItemId) {
    return AboutItem(services, playcardItemId, PlaycardsFilter::IsBusy);
}

Verdict PlaycardIsNotInSquad(Services services, std::int32_t playcardItemId) {
    return AboutItem(services, playcardItemId, PlaycardsFilter::IsNotInSquad);
}

Verdict PlaycardIsInSquad(Services services, std::int32_t playcardItemId) {
    return AboutItem(services, playcardItemId, PlaycardsFilter::IsInSquad);
}

// Squad numbers start at 1, so 0 and negative numbers are out of range while SquadSize itself is
// still in range.
bool SquadNumberIsOutOfRange(Services, std::int32_t squadOrdinalNumber) {
    return squadOrdinalNumber < 1 || squadOrdinalNumber > Playcards::SquadSize;
}

bool SquadNumberIsNotOutOfRange(Services services, std::int32_t squadOrdinalNumber) {
    return !SquadNumberIsOutOfRange(services, squadOrdinalNumber);
}

// The talent id is demanded before the playcard is looked up, so a missing id is dealt with even
// when the item does not exist.
Verdict PlaycardHasTalent(Services services, std::int32_t playcardItemId, const Text& talentTemplateId) {
    const auto& talentId = Required(talentTemplateId, "talentTemplateId");
    return AboutItem(services, playcardItemId,
                     [&](const Entity& playcard) { return PlaycardOf(playcard).TalentTemplateIds.Contains(talentId); });
}

// A zero PlaycardsForUpgrade marks a level that cannot be upgraded, and paying does not change
// that. Payment only replaces the need for copies: with 10 required and 4 owned, the paid upgrade
// passes and the unpaid one fails.
Verdict PlaycardCanBeUpgraded(Services services, std::int32_t playcardItemId, bool isPaid) {
    return AboutUpgrade(services, playcardItemId, [&](const ItemComponent& item, const PlaycardLevelTemplate& level) {
        return level.PlaycardsForUpgrade != 0 && (isPaid || HasCopiesForUpgrade(item, level));
    });
}

// Holds while an upgrade exists and its copies are still being collected. On a level with a
// nonzero PlaycardsForUpgrade this is the exact opposite of an unpaid PlaycardCanBeUpgraded; on a
// level with zero both are false.
Verdict PlaycardExperienceIsNotMaximum(Services services, std::int32_t playcardItemId) {
    return AboutUpgrade(services, playcardItemId, [](const ItemComponent& item, const PlaycardLevelTemplate& level) {
        return level.PlaycardsForUpgrade != 0 && !HasCopiesForUpgrade(item, level);
    });
}

// Covers the price only. The base cost depends on the level, the item and the payment choice, and
// passes through the buffs before it is compared with what the player owns. Whether the level can
// be upgraded at all is the business of PlaycardCanBeUpgraded.
Verdict HaveEnoughItemsForPlaycardUpgrade(Services services, std::int32_t playcardItemId, bool isPaid) {
    return AboutUpgrade(services, playcardItemId, [&](const ItemComponent& item, const PlaycardLevelTemplate& level) {
        const auto cost = Playcards::GetPlaycardUpgradeCost(level, item, isPaid);
        return Each::HasEnoughItems(services, Helpers(services).BuffHelper.GetPlaycardUpgradeCost(cost));
    });
}

Verdict CarIsInSquad(Services services, std::int32_t carItemId) {
    return AboutItem(services, carItemId,
                     [](const Entity& car) { return car.RequireComponent<CarComponent>().IsInSquad; });
}

Verdict CarIsNotInSquad(Services services, std::int32_t carItemId) { return Not(CarIsInSquad(services, carItemId)); }

// Strictly less, because the training about to start needs a slot of its own: with 2 slots, 1
// current training passes and 2 fail. std::ssize keeps the count signed for the comparison.
bool HasFreeTrainingSlot(Services services) {
    const auto& helpers = Helpers(services);
    return std::ssize(helpers.PlaycardTrainingHelper.GetCurrentTrainingProcesses()) < helpers.Player.TrainingSlots();
}

// Asks whether one more slot may be unlocked, so a player who already has MaximumSlotsNumber slots
// is refused.
bool SlotsLimitNotExceeded(Services services) {
    return Helpers(services).Player.TrainingSlots() < Data(services).TrainingSettings().MaximumSlotsNumber;
}

bool HaveEnoughItemsForUnlockSlot(Services services) {
    return Each::HasEnoughItems(services, Helpers(services).PlaycardTrainingHelper.GetSlotUnlockCost());
}

bool HasAdvertisementTrainings(Services services) {
    return Helpers(services).PlaycardTrainingHelper.GetAdvertisementTrainingsCount() > 0;
}

// The cost is derived in a chain: the playcard gives the training experience, the experience gives
// the duration, and the duration gives the price.
bool HaveEnoughItemsForStartTraining(Services services, std::int32_t playcardItemId) {
    const auto& training = Helpers(services).PlaycardTrainingHelper;
    const auto duration = training.GetTrainingDuration(training.GetExperienceFromTraining(playcardItemId, false));
    return Each::HasEnoughItems(services, training.GetTrainingCost(duration));
}

// Three conditions must hold together: the playcard does not know the talent, a training for its
// next talent exists, and no talent training involves this playcard. Known talents are compared by
// template id, so a second item of the same talent is refused as well. The process lookup uses the
// playcard's id, not the talent's.
Verdict CouldStartAnotherTalentTraining(Services services, std::int32_t playcardItemId, std::int32_t talentItemId) {
    return AboutItems(services, playcardItemId, talentItemId, [&](const Entity& playcard, const Entity& talent) {
        return !PlaycardOf(playcard).TalentTemplateIds.Contains(ItemOf(talent).TemplateId) &&
               FindNextTalentTraining(services, playcard) &&
               !Helpers(services).Processes.FindInvolving(ProcessType::TalentTraining, playcardItemId);
    });
}

// The talent item must be found but is otherwise ignored: the price depends on how many talents
// the playcard already knows, not on which one comes next. The lambda names Verdict as its return
// type because its two returns need a common type.
Verdict EnoughItemsForStartTalentTraining(Services services, std::int32_t playcardItemId, std::int32_t talentItemId) {
    return AboutItems(services, playcardItemId, talentItemId, [&](const Entity& playcard, const Entity&) -> Verdict {
        const auto* training = FindNextTalentTraining(services, playcard);
        if (!training) return CannotTell;
        return Each::HasEnoughItems(services, Prices::OfTalentTraining(services, *training));
    });
}

bool ProcessIsExists(Services services, std::int32_t processId) {
    return Helpers(services).Processes.Find(processId) != nullptr;
}

bool ProcessTypeIs(Services services, std::int32_t processId, ProcessType processType) {
    return ProcessOf(services, processId).Type == processType;
}

bool ProcessIsStarted(Services services, std::int32_t processId) {
    return ProcessOf(services, processId).IsStarted(services.Get<GameTime>());
}

bool ProcessIsFinished(Services services, std::int32_t processId) {
    return ProcessOf(services, processId).IsFinished(services.Get<GameTime>());
}

// A plain negation that says nothing about whether the process has started;
// CouldPurchaseProcessBoost asks that separately.
bool ProcessIsNotFinished(Services services, std::int32_t processId) { return !ProcessIsFinished(services, processId); }

// When paid, the process is not looked up at all. The call is qualified with Check:: because the
// bare name would find this function's own scope first.
bool UnlessPaid::ProcessIsFinished(Services services, std::int32_t processId, bool isPaid) {
    return isPaid || Check::ProcessIsFinished(services, processId);
}

// A boost has a price only while the process is running. Before the start and after the finish the
// answer is CannotTell rather than false, so callers can tell "no use for a boost" from "too
// expensive".
Verdict CouldPurchaseProcessBoost(Services services, std::int32_t processId) {
    if (ProcessIsFinished(services, processId) || !ProcessIsStarted(services, processId)) return CannotTell;
    return Each::HasEnoughItems(services, Processes::GetBuffedBoostCost(ProcessOf(services, processId), services));
}

// A finished mission costs nothing, so it passes whatever isPaid says. An unfinished one passes
// only when the player pays and can afford the boost; without payment the price is not even
// computed.
bool HaveEnoughItemsForCompleteMission(Services services, std::int32_t missionProcessId, bool isPaid) {
    if (ProcessIsFinished(services, missionProcessId)) return true;
    return isPaid && Each::HasEnoughItems(services, Helpers(services).Processes.GetBoostCost(missionProcessId));
}

}  // namespace scorvex::strategy::Check

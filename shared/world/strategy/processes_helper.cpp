/*
 * Finds timed processes in the world's process group and works out what training yields, how long
 * it takes and what it costs. Whether a process is running is decided by comparing it with the
 * current game time at each call. Boost prices follow two paths: playcard training is priced by
 * the hours left, other types by a global formula over remaining and total seconds. For training,
 * the missing copies give an experience amount, that amount gives a duration, and the duration
 * gives a cost. The one thing written is the player's last advertisement training time.
 */
#include "shared/world/strategy/processes_helper.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "shared/data/game_data.h"
#include "shared/data/strategy/global_settings.h"
#include "shared/data/strategy/playcards.h"
#include "shared/data/strategy/training.h"
#include "shared/data/values/dictionary_extensions.h"
#include "shared/world/strategy/buff_helper.h"
#include "shared/world/strategy/items_helper.h"
#include "shared/world/strategy/player_helper.h"

namespace scorvex {
namespace {

// The hours are fractional, so 90 minutes scales the hourly cost by 1.5.
ItemsWithQuantity CostForHours(const Embedded<ItemWithQuantity>& hourCost, TimeSpan time) {
    auto cost = ToItems(hourCost);
    ScaleValue(cost, static_cast<float>(time.TotalHours()), 0);
    return cost;
}

}  // namespace

// Null when no process has the id; Get throws instead.
Entity* ProcessesHelper::Find(std::int32_t processId) const {
    return List([&](const Entity& entity) { return GetProcess(entity).Id == processId; }).FirstOrNull();
}

Entity& ProcessesHelper::Get(std::int32_t processId) const {
    if (auto* entity = Find(processId)) return *entity;
    throw InvalidOperationException(fmt::format("Unable to find process with id {0}.", processId));
}

Entity* ProcessesHelper::FindInvolving(ProcessType processType, std::int32_t itemId) const {
    const auto involvesItem = [&](const Entity& entity) { return GetProcess(entity).InvolvedItemIds.Contains(itemId); };
    return List(processType).Where(involvesItem).FirstOrNull();
}

ProcessComponent& ProcessesHelper::GetProcess(const Entity& processEntity) const {
    return GetComponentInGroup<ProcessComponent>(processEntity, PROCESS_GROUP, "processEntity");
}

EntityList ProcessesHelper::List(ProcessType processType) const {
    return List([=](const Entity& entity) { return entity.RequireComponent<ProcessComponent>().Type == processType; });
}

std::vector<ProcessComponent*> ProcessesHelper::GetRunning(ProcessType processType) const {
    std::vector<ProcessComponent*> running;
    for (const auto& entity : List(processType)) {
        auto& process = GetProcess(entity);
        // The group may hold processes that have not begun or have already ended, so both tests
        // are needed. The collected pointers refer to the entities' own components and do not keep
        // them alive.
        if (process.IsStarted(Time()) && !process.IsFinished(Time())) running.push_back(&process);
    }
    return running;
}

// An empty group gives 1, and ids 2 and 7 give 8. Nothing is reserved: two calls without adding a
// process in between return the same id, and removing the process with the highest id makes that
// id available again.
std::int32_t ProcessesHelper::GetNextProcessId() const {
    std::int32_t highest = 0;
    for (const auto& entity : List()) highest = std::max(highest, GetProcess(entity).Id);
    return WrappingAdd(highest, 1);
}

ItemsWithQuantity ProcessesHelper::GetBoostCost(std::int32_t processId) const {
    const auto& process = GetProcess(processId);
    // Negative once the end time has passed.
    const auto remaining = TimeSpan{process.EndTime} - Time().Span();
    return process.Type == ProcessType::PlaycardTraining
               ? Services().Get<PlaycardTrainingHelper>().GetBoostCost(remaining)
               : GetBoostCost(remaining, process.GetDuration());
}

// A total of zero or less throws, which also applies to a process without duration that is priced
// through the id overload, unless it is playcard training.
ItemsWithQuantity ProcessesHelper::GetBoostCost(TimeSpan remainingTime, TimeSpan totalTime) const {
    if (totalTime.Ticks <= 0) throw ArgumentOutOfRangeException("totalTime");
    const double price =
        GameData().Global().BoostCostFormula.Invoke(remainingTime.TotalSeconds(), totalTime.TotalSeconds());
    // An overdue process costs nothing. Otherwise the sign of the formula's result is dropped and
    // the fraction cut off, so both 12.7 and -12.7 cost 12.
    return {{ItemIds::RealMoney, remainingTime.Ticks < 0 ? 0 : TruncateToInt(std::abs(price))}};
}

std::int32_t PlaycardTrainingHelper::GetExperienceFromTraining(std::int32_t playcardItemId,
                                                               bool isAdvertisement) const {
    const auto& items = Services().Get<ItemsHelper>();
    const auto* entity = items.Find(playcardItemId);
    if (!entity) return 0;

    // One copy is the playcard itself and cannot be spent: a quantity of 5 leaves 4 spare, while 0
    // or 1 leaves none.
    const auto spareCopies = std::max(items.GetItem(*entity).Quantity, 1) - 1;
    const auto* level = GameData().FindPlaycardLevelTemplate(items.GetPlaycard(*entity).Level);
    // Without a template for the current level nothing is needed, so the result is 0. The sign of
    // the stored number does not matter.
    const auto needed = level ? WrappingAbs(level->PlaycardsForUpgrade) : 0;
    if (needed <= spareCopies) return 0;
    if (!isAdvertisement) return needed - spareCopies;

    const auto& settings = GameData().TrainingSettings();
    // With 20 copies needed and 4 spare, 16 are lacking; at 4 per hour and an advertisement length
    // of 2, the advertisement gives 8 of them.
    return std::min(needed - spareCopies,
                    WrappingMultiply(settings.ExperiencePerHour, settings.AdvertisementTrainingLength));
}

TimeSpan PlaycardTrainingHelper::GetTrainingDuration(std::int32_t desiredExperienceAmount) const {
    if (desiredExperienceAmount < 0) throw ArgumentOutOfRangeException("desiredExperienceAmount");
    if (desiredExperienceAmount == 0) return TimeSpan::Zero;
    const double perHour = GameData().TrainingSettings().GetCheckedExperiencePerHour();
    // Hours are rounded to two decimals before minutes are rounded up, which can add a minute: 50
    // experience at 30 per hour is 1.67 hours, or 100.2 minutes, and so becomes 101.
    const auto exact = TimeSpan::FromHours(RoundHalfToEven(desiredExperienceAmount / perHour, 2));
    return TimeSpan::FromMinutes(std::ceil(exact.TotalMinutes()));
}

ItemsWithQuantity PlaycardTrainingHelper::GetTrainingCost(TimeSpan duration) const {
    auto cost = CostForHours(GameData().TrainingSettings().HourTrainingCost, duration);
    return Services().Get<BuffHelper>().GetPlaycardTrainingCost(std::move(cost));
}

// Unlike the training cost, this price does not pass through BuffHelper.
ItemsWithQuantity PlaycardTrainingHelper::GetBoostCost(TimeSpan remainingTime) const {
    return CostForHours(GameData().TrainingSettings().HourTrainingSpeedupCost, remainingTime);
}

ItemsWithQuantity PlaycardTrainingHelper::GetSlotUnlockCost() const {
    const auto slots = Services().Get<PlayerHelper>().TrainingSlots();
    return {{ItemIds::RealMoney, GameData().TrainingSettings().UnlockSlotRealMoneyCostFormula.InvokeSafe(slots, 0)}};
}

std::vector<ProcessComponent*> PlaycardTrainingHelper::GetCurrentTrainingProcesses() const {
    return Services().Get<ProcessesHelper>().GetRunning(ProcessType::PlaycardTraining);
}

// The new time goes into the same field that Advertisements reads, so the next count and countdown
// take the spent training into account.
void PlaycardTrainingHelper::UpdateLastAdvertisementTrainingTime() const {
    Services().Get<PlayerHelper>().GetPlayer().LastAdvertisementTrainingTime =
        Advertisements().LastAfterSpending(Now());
}

// Built anew on each call, so it holds the last time as it was at that moment; a kept copy would
// not notice later spending.
RefillingAllowance PlaycardTrainingHelper::Advertisements() const {
    const auto& settings = GameData().TrainingSettings();
    return {.Maximum = settings.NumberAdvertisementTrainingPerPeriod,
            .Period = settings.AdvertisementTrainingUpdatePeriod,
            .PeriodSetting = "TrainingSettings.AdvertisementTrainingUpdatePeriod",
            .Last = Services().Get<PlayerHelper>().GetPlayer().LastAdvertisementTrainingTime};
}

}  // namespace scorvex

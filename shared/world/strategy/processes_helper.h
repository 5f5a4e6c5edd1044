#pragma once

#include <concepts>
#include <vector>

#include "shared/data/values/items_with_quantity.h"
#include "shared/world/strategy/periods.h"
#include "shared/world/strategy/strategy_helper_base.h"

namespace scorvex {

/// Finds the timed processes, and prices finishing one early. It only reads.
class ProcessesHelper final : public StrategyHelperBase {
public:
    static constexpr std::string_view PROCESS_GROUP = EntityWorldUtils::Groups::PROCESS;

    using StrategyHelperBase::StrategyHelperBase;

    Entity* Find(std::int32_t processId) const;
    Entity& Get(std::int32_t processId) const;
    /// The first process of that type in which the item takes part, or null.
    Entity* FindInvolving(ProcessType processType, std::int32_t itemId) const;
    ProcessComponent& GetProcess(const Entity& processEntity) const;
    ProcessComponent& GetProcess(std::int32_t processId) const { return GetProcess(Get(processId)); }

    template <std::predicate<const Entity&>... Predicates>
    EntityList List(Predicates... predicates) const {
        return EntityList(World(), PROCESS_GROUP).Where(std::move(predicates)...);
    }
    EntityList List(ProcessType processType) const;
    /// The processes of that type that have started and not finished.
    std::vector<ProcessComponent*> GetRunning(ProcessType processType) const;

    /// The highest id in use plus 1.
    std::int32_t GetNextProcessId() const;

    /// The price of finishing the process now, before buffs.
    ItemsWithQuantity GetBoostCost(std::int32_t processId) const;
    ItemsWithQuantity GetBoostCost(TimeSpan remainingTime, TimeSpan totalTime) const;
};

/// The rules of training. A playcard's experience is counted in copies of it.
class PlaycardTrainingHelper final : public StrategyHelperBase {
public:
    using StrategyHelperBase::StrategyHelperBase;

    /// The copies that the playcard lacks for its next level, or as many of them as an advertisement pays for.
    std::int32_t GetExperienceFromTraining(std::int32_t playcardItemId, bool isAdvertisement) const;
    /// In whole minutes.
    TimeSpan GetTrainingDuration(std::int32_t desiredExperienceAmount) const;
    /// With buffs.
    ItemsWithQuantity GetTrainingCost(TimeSpan duration) const;
    ItemsWithQuantity GetBoostCost(TimeSpan remainingTime) const;
    ItemsWithQuantity GetSlotUnlockCost() const;

    std::vector<ProcessComponent*> GetCurrentTrainingProcesses() const;

    std::int32_t GetAdvertisementTrainingsCount() const { return Advertisements().Available(Now()); }
    TimeSpan GetNextAdvertisementTrainingPeriodUpdateTime() const { return Advertisements().TimeToNext(Now()); }
    /// Spends one advertisement training.
    void UpdateLastAdvertisementTrainingTime() const;

private:
    RefillingAllowance Advertisements() const;
};

}  // namespace scorvex

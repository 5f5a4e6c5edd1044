#pragma once

#include <vector>

#include "shared/data/strategy/rewards.h"
#include "shared/world/strategy/strategy_helper_base.h"

namespace scorvex {

class ProcessesHelper;

/// Combines the running buffs into coefficients, and applies those to costs, rewards and durations. It only reads.
class BuffHelper final : public StrategyHelperBase {
    using Items = ItemsWithQuantity;

public:
    using StrategyHelperBase::StrategyHelperBase;

    scorvex::ProcessesHelper& ProcessesHelper() const { return Services().Get<scorvex::ProcessesHelper>(); }

    std::vector<ProcessComponent*> GetAllBuffProcess() const;
    std::vector<ProcessComponent*> GetActiveBuffProcess() const;
    std::vector<std::string> FindActiveBuffIds() const;
    /// Skips the buffs that the game data does not know.
    std::vector<const Buff*> FindActiveBuffs() const;
    /// The buff's process, running or not, or null.
    Entity* FindBuffEntity(std::string_view buffId) const;

    /// 1 without a buff, but always within the coefficient's bounds.
    float GetCoefficientValue(CoefficientId coefficientId) const;

    /// Rounds half to even. A coefficient of exactly 1 leaves even amounts alone that single precision cannot hold.
    Items GetCostOrRewardWithBuffEffect(Items itemWithQuantity, CoefficientId coefficientId) const;
    void ApplyTo(Dictionary<std::string, std::int32_t>& itemWithQuantity, CoefficientId coefficientId) const;
    /// Always passes through single precision, so an hour comes back a little short.
    std::int64_t GetTimeWithBuffEffect(std::int64_t time, CoefficientId coefficientId) const;
    std::vector<BuffedReward> GetRewardsWithBuffEffect(const ReadOnlyList<Reward>& rewards,
                                                       CoefficientId coefficientId) const;

#define SCORVEX_BUFFED(Name, Coefficient)                                                   \
    Items Name(Items items) const {                                                         \
        return GetCostOrRewardWithBuffEffect(std::move(items), CoefficientId::Coefficient); \
    }
    SCORVEX_BUFFED(GetPlaycardTrainingCost, PlaycardTrainingCost)
    SCORVEX_BUFFED(GetCaseCost, CaseCost)
    SCORVEX_BUFFED(GetVipCost, VipCost)
    SCORVEX_BUFFED(GetPlaycardUpgradeCost, PlaycardUpgradeCost)
    SCORVEX_BUFFED(GetInAppReward, InAppMultiplier)
    SCORVEX_BUFFED(GetCaseOpenBoostCost, BoostCaseOpenCost)
    SCORVEX_BUFFED(GetRouletteRollCost, RouletteRollCost)
    SCORVEX_BUFFED(GetWeaponModificationInstallCost, WeaponModificationInstallCost)
    SCORVEX_BUFFED(GetTalentTrainingCost, TalentTrainingCost)
    SCORVEX_BUFFED(GetPlaycardUpgradeReward, PlaycardUpgradeRewardMultiplier)
#undef SCORVEX_BUFFED

    std::int32_t GetMultiplayerMoneyReward(std::int32_t moneyQuantity) const;
    // In ticks; 0 for a null template.
    std::int64_t GetCaseOpenTime(const CaseTemplate* caseTemplate) const;
    std::int64_t GetTalentTrainingTime(const TalentTrainingTemplate* talentTrainingTemplate) const;
    std::vector<BuffedReward> GetAchievementReward(const Achievement& achievement) const;
};

}  // namespace scorvex

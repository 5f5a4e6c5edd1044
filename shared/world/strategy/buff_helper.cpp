/*
 * Turns the running buffs into one multiplier per coefficient and applies it to amounts, durations
 * and rewards. The path runs from the running processes to their template ids, from there to the
 * buffs in the game data, and ends in GetCoefficientValue, which folds and bounds their values.
 * The public scaling methods go through that one method. Nothing is cached here, so each call
 * walks the running processes again and a buff that has ended no longer counts.
 */
#include "shared/world/strategy/buff_helper.h"

#include <algorithm>

#include "base/composite_format.h"
#include "shared/data/game_data.h"
#include "shared/data/strategy/buffs.h"
#include "shared/data/strategy/cases.h"
#include "shared/data/strategy/quests.h"
#include "shared/data/strategy/training.h"
#include "shared/data/values/dictionary_extensions.h"
#include "shared/world/strategy/processes_helper.h"

namespace scorvex {
namespace {

using EntityWorldUtils::ProcessParams::BUFF_TEMPLATE_ID;

// The method belongs to the coefficient and not to the buff, so all buffs on one coefficient fold
// alike. For 1.5 and 2, Sum gives 3.5, Max 2, Min 1.5 and Multiplication 3.
float Combine(const BuffCoefficient& coefficient, float value, float next) {
    switch (coefficient.CombinationMethod) {
        case CombinationMethod::Sum: return value + next;
        case CombinationMethod::Max: return std::max(value, next);
        case CombinationMethod::Min: return std::min(value, next);
        case CombinationMethod::Multiplication: return value * next;
    }
    throw InvalidOperationException(
        Format("Unknown type of operation on coefficients. Coefficient: {0}, combinationMethod: {1}", coefficient.Id,
               coefficient.CombinationMethod));
}

}  // namespace

std::vector<ProcessComponent*> BuffHelper::GetAllBuffProcess() const {
    std::vector<ProcessComponent*> processes;
    for (const auto& entity : ProcessesHelper().List(ProcessType::Buff)) {
        processes.push_back(&ProcessesHelper().GetProcess(entity));
    }
    return processes;
}

std::vector<ProcessComponent*> BuffHelper::GetActiveBuffProcess() const {
    return ProcessesHelper().GetRunning(ProcessType::Buff);
}

std::vector<std::string> BuffHelper::FindActiveBuffIds() const {
    std::vector<std::string> ids;
    for (const auto* process : GetActiveBuffProcess()) {
        // A process without a template id is passed over, so there may be fewer ids than
        // processes.
        if (const auto* id = process->Parameters.Find(BUFF_TEMPLATE_ID)) ids.push_back(id->Get<std::string>());
    }
    return ids;
}

std::vector<const Buff*> BuffHelper::FindActiveBuffs() const {
    std::vector<const Buff*> buffs;
    for (const auto& id : FindActiveBuffIds()) {
        if (const auto* buff = GameData().FindBuff(id)) buffs.push_back(buff);
    }
    return buffs;
}

Entity* BuffHelper::FindBuffEntity(std::string_view buffId) const {
    // A process without a template id compares by a default value below, so an empty id must not
    // get that far.
    RequireNotEmpty(buffId, "buffId");
    for (auto& entity : ProcessesHelper().List(ProcessType::Buff)) {
        const auto& parameters = ProcessesHelper().GetProcess(entity).Parameters;
        if (GetAndCastValueOrDefault<std::string>(parameters, BUFF_TEMPLATE_ID) == buffId) return &entity;
    }
    return nullptr;
}

// A coefficient that the game data does not know answers 1 before any bounds apply.
float BuffHelper::GetCoefficientValue(CoefficientId coefficientId) const {
    const auto* coefficient = GameData().FindBuffCoefficient(coefficientId);
    if (!coefficient) return 1;

    // Starts without a value, because starting from 1 would distort the fold: a Sum of 0.2 and 0.3
    // must be 0.5 and not 1.5.
    std::optional<float> value;
    for (const auto* buff : FindActiveBuffs()) {
        if (!buff->Coefficient || buff->Coefficient->Id != coefficientId) continue;
        value = value ? Combine(*coefficient, *value, buff->CoefficientValue) : buff->CoefficientValue;
    }
    // The maximum is applied first, so the minimum wins should the two bounds ever cross. With
    // bounds 0.5 and 2, a product of 3 becomes 2.
    return std::max(std::min(value.value_or(1), coefficient->MaximumValue), coefficient->MinimumValue);
}

ItemsWithQuantity BuffHelper::GetCostOrRewardWithBuffEffect(Items itemWithQuantity, CoefficientId coefficientId) const {
    if (itemWithQuantity.empty()) return itemWithQuantity;
    const float coefficient = GetCoefficientValue(coefficientId);
    if (coefficient != 1) ScaleValue(itemWithQuantity, coefficient, 0);
    return itemWithQuantity;
}

void BuffHelper::ApplyTo(Dictionary<std::string, std::int32_t>& itemWithQuantity, CoefficientId coefficientId) const {
    // Changes the caller's dictionary in place and, unlike the method above, also scales when the
    // coefficient is 1.
    ScaleValue(itemWithQuantity, GetCoefficientValue(coefficientId), 0);
}

std::int64_t BuffHelper::GetTimeWithBuffEffect(std::int64_t time, CoefficientId coefficientId) const {
    // Near an hour, 36,000,000,000 ticks, neighbouring floats lie 4,096 apart, so with a
    // coefficient of 1 it comes back as 35,999,997,952. Zero and negative times become 0.
    return time <= 0 ? 0 : RoundToInt<std::int64_t>(static_cast<float>(time) * GetCoefficientValue(coefficientId));
}

std::vector<BuffedReward> BuffHelper::GetRewardsWithBuffEffect(const ReadOnlyList<Reward>& rewards,
                                                               CoefficientId coefficientId) const {
    // Read once, as it is the same for the whole list. Each reward is paired with the coefficient
    // here, not scaled.
    const float coefficient = GetCoefficientValue(coefficientId);
    std::vector<BuffedReward> buffed;
    for (const auto& reward : rewards) buffed.emplace_back(reward, coefficient);
    return buffed;
}

std::int32_t BuffHelper::GetMultiplayerMoneyReward(std::int32_t moneyQuantity) const {
    const float coefficient = GetCoefficientValue(CoefficientId::MultiplayerMoneyRewardMultiplier);
    // Without a change the amount skips the float, which is exact for whole numbers up to
    // 16,777,216 only; 16,777,217 would lose one.
    return coefficient == 1 ? moneyQuantity : RoundToInt(coefficient * static_cast<float>(moneyQuantity));
}

std::int64_t BuffHelper::GetCaseOpenTime(const CaseTemplate* caseTemplate) const {
    return caseTemplate ? GetTimeWithBuffEffect(caseTemplate->TimeToOpen.Ticks, CoefficientId::CaseOpenTime) : 0;
}

std::int64_t BuffHelper::GetTalentTrainingTime(const TalentTrainingTemplate* talentTrainingTemplate) const {
    if (!talentTrainingTemplate) return 0;
    return GetTimeWithBuffEffect(talentTrainingTemplate->Time.Ticks, CoefficientId::TalentTrainingTime);
}

std::vector<BuffedReward> BuffHelper::GetAchievementReward(const Achievement& achievement) const {
    return GetRewardsWithBuffEffect(achievement.Reward, CoefficientId::AchievementRewardMultiplier);
}

}  // namespace scorvex

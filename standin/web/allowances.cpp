#include "standin/web/allowances.h"

#include <algorithm>

#include "base/clock.h"

namespace scorvex::standin {
namespace {

/// Past this many keys, or twice as many as were left the last time, those whose allowance is full are forgotten.
constexpr std::size_t MostEntries = 1024;

}  // namespace

double Allowances::Left(std::string_view key) {
    const auto found = entries_.find(key);
    if (found == entries_.end()) return rate_.Burst;
    Refill(found->second);
    return found->second.Left;
}

void Allowances::Spend(std::string_view key, double cost) {
    if (entries_.size() >= pruneAt_) {
        for (auto entry = entries_.begin(); entry != entries_.end();) {
            Refill(entry->second);
            entry = entry->second.Left >= rate_.Burst ? entries_.erase(entry) : std::next(entry);
        }
        pruneAt_ = std::max(MostEntries, 2 * entries_.size());
    }
    auto [found, isNew] = entries_.try_emplace(std::string(key), Entry{rate_.Burst, Clock::Monotonic()});
    if (!isNew) Refill(found->second);
    found->second.Left -= cost;
}

void Allowances::Refill(Entry& entry) const {
    const auto now = Clock::Monotonic();
    entry.Left = std::min(rate_.Burst, entry.Left + (now - entry.Filled).TotalSeconds() * rate_.PerSecond);
    entry.Filled = now;
}

}  // namespace scorvex::standin

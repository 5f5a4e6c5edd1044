/*
 * Meters spending by key, where each key has an allowance that fills with time and may be
 * overdrawn. Nothing runs in the background: an entry is filled when it is looked at, from the
 * time since it was last filled. Reading and spending both prune first, which may erase entries
 * and change the share that the rest fill by, so no entry may be looked up before that.
 */
#include "standin/web/allowances.h"

#include <algorithm>

#include "base/clock.h"

namespace scorvex::standin {
namespace {

/// Past this many keys, or twice as many as were left the last time, those whose allowance is full are forgotten.
constexpr std::size_t MostEntries = 1024;

}  // namespace

double Allowances::Left(std::string_view key) {
    Prune();
    const auto found = entries_.find(key);
    if (found == entries_.end()) return share_.Burst;
    Refill(found->second);
    return found->second.Left;
}

void Allowances::Spend(std::string_view key, double cost) {
    Prune();
    auto [found, isNew] = entries_.try_emplace(std::string(key), Entry{share_.Burst, Clock::Monotonic()});
    if (!isNew) Refill(found->second);
    found->second.Left -= cost;
}

void Allowances::Prune() {
    const auto now = Clock::Monotonic();
    const bool isShared = perSecondOfAll_ < std::numeric_limits<double>::infinity();
    // The first call passes, since `pruneAt_` starts at zero, and so `prunedAt_` is set before it
    // is ever subtracted.
    if (entries_.size() < pruneAt_ && (!isShared || now - prunedAt_ < TimeSpan::FromSeconds(1))) return;
    const auto share = [&] {
        // With 2 a second for a key, 5 for all and 10 keys, the part is 5 / 20, so each key fills
        // at 0.5 a second and holds a quarter of its burst.
        const double part = std::min(
            1.0, perSecondOfAll_ / (rate_.PerSecond * static_cast<double>(std::max<std::size_t>(1, entries_.size()))));
        share_ = {.PerSecond = rate_.PerSecond * part, .Burst = rate_.Burst * part};
    };
    share();  // between those that have spent since the last time
    for (auto entry = entries_.begin(); entry != entries_.end();) {
        Refill(entry->second);
        // An unknown key counts as full, so forgetting a full one changes nothing for it.
        entry = entry->second.Left >= share_.Burst ? entries_.erase(entry) : std::next(entry);
    }
    pruneAt_ = std::max(MostEntries, 2 * entries_.size());
    prunedAt_ = now;
    // Fewer keys may be left now, which makes the share of each larger.
    share();
}

void Allowances::Refill(Entry& entry) const {
    const auto now = Clock::Monotonic();
    entry.Left = std::min(share_.Burst, entry.Left + (now - entry.Filled).TotalSeconds() * share_.PerSecond);
    entry.Filled = now;
}

}  // namespace scorvex::standin

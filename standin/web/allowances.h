#pragma once

#include <limits>
#include <map>
#include <string>
#include <string_view>

#include "base/time_span.h"

namespace scorvex::standin {

/// How fast an allowance fills again, and how much it holds when full.
struct Rate {
    double PerSecond = 1;
    double Burst = 1;
};

/// What each of many keys, such as the addresses of peers, may still spend. It fills again with time, up to its
/// burst. A key whose allowance is full again is forgotten, so that it holds about as many as have spent lately.
/// Those may share a rate of all between them: each then fills at most at its share, and holds at most as many
/// seconds of it as of its own rate.
class Allowances {
public:
    explicit Allowances(Rate rate, double perSecondOfAll = std::numeric_limits<double>::infinity())
        : rate_(rate), perSecondOfAll_(perSecondOfAll), share_(rate) {}

    /// What the key has left now.
    double Left(std::string_view key);
    /// Takes the cost from what the key has left, which may then be less than nothing: the key waits until the
    /// allowance has filled again.
    void Spend(std::string_view key, double cost);

private:
    struct Entry {
        double Left = 0;
        TimeSpan Filled;
    };

    void Refill(Entry& entry) const;
    void Prune();

    Rate rate_;
    double perSecondOfAll_;
    Rate share_;  // counted again at most once a second
    std::map<std::string, Entry, std::less<>> entries_;
    std::size_t pruneAt_ = 0;
    TimeSpan prunedAt_ = TimeSpan::MinValue;
};

}  // namespace scorvex::standin

#pragma once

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
class Allowances {
public:
    explicit Allowances(Rate rate) : rate_(rate) {}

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

    Rate rate_;
    std::map<std::string, Entry, std::less<>> entries_;
    std::size_t pruneAt_ = 0;
};

}  // namespace scorvex::standin

#pragma once

#include <cmath>
#include <limits>

#include "base/composite_format.h"
#include "base/text.h"
#include "shared/commands/command.h"

namespace scorvex::ai {

/// A command that a bot could give, and how much it wants to.
struct Decision {
    Text ActionName;
    Shared<Command> Action;
    float Weight = 0;

    static const Decision& Empty() {
        static const Decision empty;
        return empty;
    }

    /// The same command object; weights that differ by less than the least float, so never two infinities or NaNs.
    friend bool operator==(const Decision& a, const Decision& b) {
        return a.ActionName == b.ActionName && a.Action == b.Action &&
               std::abs(a.Weight - b.Weight) < std::numeric_limits<float>::denorm_min();
    }

    /// The command takes no part.
    std::size_t Hash() const { return std::hash<std::string>()(OrEmpty(ActionName)) + std::hash<float>()(Weight); }

    std::string ToString() const {
        return Format("Action: {0}, Weight: {1}, ({2})", ActionName, Weight, Action ? Action->ToString() : "");
    }
};

}  // namespace scorvex::ai

#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "base/record.h"
#include "base/shared.h"
#include "base/text.h"

namespace scorvex {

/// Marks a record that says what happened. Commands raise these in the order of their changes, and nobody changes
/// one afterwards. `ValuesEqual`, `HashOf` and `TextOf` work on them, and `AnyOf<IEvent>` holds any.
struct IEvent {
    using Family = IEvent;
    static const RecordType& Table();
};

/// Marks an event that moves the player's counters. The game data's formulas read these by name, so their class and
/// field names must not change.
struct ITrackedEvent : IEvent {
    using Family = ITrackedEvent;
    static const RecordType& Table();
};

}  // namespace scorvex

#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "shared/events/event.h"

// Events of the battle view itself, which its event queue plays behind the game's events.
namespace scorvex {

class EventWrapper;
class SequenceOfAction;

/// Queued after every executed end of turn, before the command's own events: plays the new round.
struct NewRoundDetect final : IEvent {
    static const RecordType& Table();
};

/// Runs a sequence of the view's own through the queue, behind what waits there.
struct InternalEvent final : IEvent {
    std::int32_t sourceId = 0;
    std::int32_t targetId = 0;
    std::function<std::shared_ptr<SequenceOfAction>(const std::shared_ptr<EventWrapper>&)> func;
    static const RecordType& Table();
};

/// Turns the source character at once to `angle` degrees, snapped to a multiple of 45.
struct InternalRotateEntityEvent final : IEvent {
    std::int32_t sourceId = 0;
    std::int32_t targetId = 0;
    float angle = 0;
    static const RecordType& Table();
};

}  // namespace scorvex

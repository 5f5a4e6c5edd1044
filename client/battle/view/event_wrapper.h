#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "base/record.h"
#include "client/battle/view/sequence_of_action.h"
#include "shared/events/event.h"

namespace scorvex {

class TacticalViewInstance;

/// One event waiting in the battle's event queue to be played. Its sequence is built when it starts, so that the
/// view's handler sees the scene as it is then.
class EventWrapper : public std::enable_shared_from_this<EventWrapper> {
public:
    /// No link, no source, no target.
    static constexpr std::int32_t DEFAULT_ID = -9999;

    std::int32_t sourceId = 0;
    std::int32_t targetId = 0;
    /// Wrappers of one link play one at a time.
    std::int32_t linkId = 0;
    AnyOf<IEvent> evt;
    /// Started, or taken over by a presentation: it never starts.
    bool isWithdrawn = false;
    /// All wrappers of one command share it.
    std::uint32_t commandId = 0;
    /// Starts without waiting for its link: only a battle result after the player's own surrender.
    bool immediatelly = false;
    /// A hint that one presentation leaves here for the handler that plays this wrapper.
    std::int32_t custominfo = 0;

    /// Null for a kind of event that the battle does not play. `linkId` may be `DEFAULT_ID`, for `lastLinkId`.
    static std::shared_ptr<EventWrapper> Create(TacticalViewInstance& world, AnyOf<IEvent> evt, std::int32_t linkId,
                                                std::int32_t lastLinkId, std::uint32_t commandId);

    /// A new sequence, bound to this wrapper.
    SequencePtr GetActions();
    /// Plays `sequence`'s steps after this wrapper's own; the tutorial's view only.
    void AddTutorialAction(const SequenceOfAction& sequence);

    /// Whether the event is exactly of that class.
    bool Holds(const RecordType& type) const { return evt && &evt.GetTable() == &type; }
    template <class Event>
    bool Holds() const {
        return Holds(Event::Table());
    }

private:
    std::function<SequencePtr(const std::shared_ptr<EventWrapper>&)> sequenceOfAction_;
    TacticalViewInstance* world_ = nullptr;
};

using WrapperPtr = std::shared_ptr<EventWrapper>;

}  // namespace scorvex

#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "client/battle/presentations/base_ability_behaviour.h"

namespace scorvex {

// What every presentation that holds its owner's death back for a use shares, whichever class it derives from.

/// Hands the death of the entity `ownerId`, when it comes up in the queue, to `play`, once.
void HookDeathOf(EventQueueHandler& queue, std::int32_t ownerId, std::function<SequencePtr(const WrapperPtr&)> play);
/// The first waiting use of the ability `abilityId` by the entity `ownerId` under the link of `death`; none without
/// one.
WrapperPtr FindWaitingUse(const EventQueueHandler& queue, const WrapperPtr& death, std::int32_t ownerId,
                          const std::string& abilityId);
/// The entry of `death`, played by nothing of its own: its steps are held back for the use.
SequencePtr HeldBackDeath(const WrapperPtr& death);

/// The common part of the presentations of entities that blow up as they die. The queue may hold the owner's death
/// ahead of the blast that the death sets off, under one link; played as it stands, the death would take the owner
/// away beside its blast. So a hook on the owner's death, registered when the presentation is made, starts the
/// waiting use at once and holds the death's steps back until the end of the use's sequence. The death plays once:
/// at the end of the use, or where it stands when no use waits.
class DeferredDeathAbilityBehaviour : public BaseAbilityBehaviour {
public:
    static const RecordType& Table();

    /// Also when the use shows nothing of its own: a death held back plays anyway.
    SequencePtr Use(const WrapperPtr& evt) override;
    /// A death waits for the use's sequence.
    bool HoldsDeath() const { return _deferredDeath != nullptr; }

protected:
    void OnCreated() override;

    /// The hook's factory, given the owner's death as it starts. This one looks for the waiting use of
    /// `DeferringAbilityId`, starts it and holds the death back for it.
    virtual SequencePtr DeferredDeath(const WrapperPtr& e);
    /// The ability whose waiting use carries the owner's death.
    virtual std::string DeferringAbilityId() const { return TemplateId(); }

    /// The first waiting use of that ability by the owner under the death's link.
    WrapperPtr FindWaitingUse(const WrapperPtr& death, const std::string& abilityId) const;
    /// Appends the held-back death, with its completion callbacks, and forgets it.
    void AppendDeferredDeath(SequenceOfAction& sequence);

    /// The held-back steps of the owner's death; none when none is held.
    SequencePtr _deferredDeath;
};

}  // namespace scorvex

#pragma once

#include <string>

#include "client/battle/presentations/base_ability_behaviour.h"

namespace scorvex {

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
    /// The death's entry, played by nothing of its own.
    static SequencePtr Nothing(const WrapperPtr& death);
    /// Appends the held-back death, with its completion callbacks, and forgets it.
    void AppendDeferredDeath(SequenceOfAction& sequence);

    /// The held-back steps of the owner's death; none when none is held.
    SequencePtr _deferredDeath;
};

}  // namespace scorvex

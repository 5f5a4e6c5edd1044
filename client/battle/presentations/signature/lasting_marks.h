#pragma once

#include "client/battle/presentations/signature/signature_behaviour.h"

namespace scorvex {

/// The silenced victim plays a lasting reaction with a prop set down at it and its weapon put away, until the silence
/// ends, it dies or a quarter of a minute passes; the use itself is over sooner.
class ColombianNecktieAbilityBehaviour : public SignatureAbilityBehaviour {
public:
    static const RecordType& Table();

    /// The prop set down at the victim; set by the template.
    engine::OptionalHandle<engine::Node> stuff;

    /// How long the mark lasts at most.
    static constexpr float Lasts = 15;
    /// How long the use goes on after its hits show.
    static constexpr float Lingers = 3;

    /// The mark of one use: its victim and the prop at it.
    struct Mark {
        engine::Handle<ICharacter> victim;
        engine::Handle<engine::Node> prop;
    };
    using MarkPtr = std::shared_ptr<Mark>;

    /// The play of the change that lifts the silence: the mark goes, then the change plays.
    SequencePtr OnFinish(const WrapperPtr& e, const MarkPtr& mark);
    /// The play of the victim's death: the prop goes, then the death plays.
    SequencePtr OnDie(const WrapperPtr& e, const MarkPtr& mark);
    /// Gives the victim back its weapon, panel and animations, and takes the prop away; nothing once the victim is
    /// dead or the prop is gone.
    static void RemoveEffects(const Mark& mark);

    /// Also takes away the props of the marks that still stand.
    void Cancel() override;

protected:
    SequencePtr GetCustomAbilityBehaviour(const WrapperPtr& evt) override;

private:
    std::vector<MarkPtr> marks_;
};

/// The ability's plain look, then a caution sign over the owner that stays until its evasion is withdrawn.
class EvasionAbilityBehaviour : public SignatureAbilityBehaviour {
public:
    static const RecordType& Table();

    /// The play of the withdrawal of the owner's evasion: the sign goes.
    SequencePtr HideIcon(const WrapperPtr& e);

protected:
    SequencePtr GetCustomAbilityBehaviour(const WrapperPtr& evt) override;
};

/// The ability's plain look, then the owner takes cover.
class CautionAbilityBehaviour : public SignatureAbilityBehaviour {
public:
    static const RecordType& Table();

protected:
    SequencePtr GetCustomAbilityBehaviour(const WrapperPtr& evt) override;
};

/// The owner leaves cover, shows the ability's caption and light, and reloads.
class RightMomentAbilityBehaviour : public SignatureAbilityBehaviour {
public:
    static const RecordType& Table();

protected:
    SequencePtr GetCustomAbilityBehaviour(const WrapperPtr& evt) override;
};

}  // namespace scorvex

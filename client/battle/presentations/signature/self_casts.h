#pragma once

#include "client/battle/presentations/signature/signature_behaviour.h"

namespace scorvex {

/// A prop at the owner's feet while it plays its ability's animation; the owner, then every entity that the ability
/// touched, lights up in green.
class SelfEmpowerAbilityBehaviour : public SignatureAbilityBehaviour {
public:
    static const RecordType& Table();

    SelfEmpowerAbilityBehaviour();

    // Animation events.
    void OnEmpowerShow();
    void OnEmpowerComplete();

    /// The prop at the owner, set by the template.
    engine::OptionalHandle<engine::Node> stuff;

protected:
    SequencePtr GetCustomAbilityBehaviour(const WrapperPtr& evt) override;
};

/// A hat put on the owner's head, where it stays; then every touched entity lights up in green.
class SheriffAbilityBehaviour : public SignatureAbilityBehaviour {
public:
    static const RecordType& Table();

    SheriffAbilityBehaviour();

    // Animation events.
    void OnPutHatComplete();

    /// The hat, set by the template.
    engine::OptionalHandle<engine::Node> stuff;

protected:
    SequencePtr GetCustomAbilityBehaviour(const WrapperPtr& evt) override;
};

/// A book in the owner's left hand while it prays; then every touched entity lights up in green.
class PrayerAbilityBehaviour : public SignatureAbilityBehaviour {
public:
    static const RecordType& Table();

    PrayerAbilityBehaviour();

    // Animation events.
    void OnEquipBook();
    void OnUnEquipBook();
    void OnPrayerComplete();

    void ShowEffects() override;

    /// The book, set by the template.
    engine::OptionalHandle<engine::Node> book_asset;

protected:
    SequencePtr GetCustomAbilityBehaviour(const WrapperPtr& evt) override;
};

/// A cigar lit from a burning banknote: the cigar comes into the left hand and then stays in a holder of its own after
/// the ability, until the next use or a cancel; the money is shown and hidden again. Then the ability's default look.
class CarteBlancheAbilityBehaviour : public SignatureAbilityBehaviour {
public:
    static const RecordType& Table();

    CarteBlancheAbilityBehaviour();

    void Cancel() override;

    // Animation events.
    void OnEquipCigare();
    void OnSmokeCigare();
    void OnEquipMoney();
    void OnFireMoney();
    void OnHideMoney();
    void OnCarteBlancheComplete();

    /// Set by the template.
    engine::OptionalHandle<engine::Node> cigar_asset;
    engine::OptionalHandle<engine::Node> money_asset;

    /// The cigar of the last use, which outlives it.
    engine::Node* Cigar() const { return _tmpCigare.Get(); }

protected:
    SequencePtr GetCustomAbilityBehaviour(const WrapperPtr& evt) override;

private:
    engine::Handle<engine::Node> _tmpCigare;
};

/// The hits on every touched entity shown at once, as a blow of a melee weapon, while the owner plays its animation;
/// a stunned owner shows nothing.
class DonttouchmeConyAbilityBehaviour : public SignatureAbilityBehaviour {
public:
    static const RecordType& Table();

    DonttouchmeConyAbilityBehaviour();

    // Animation events.
    void OnDonttouchmeComplete();

protected:
    SequencePtr GetCustomAbilityBehaviour(const WrapperPtr& evt) override;
};

}  // namespace scorvex

#pragma once

#include "shared/data/strategy/cases.h"
#include "shared/data/strategy/leagues.h"

namespace scorvex::test {

/// Puts three drops that the league screens must still list in place of a league's case: an equipment of two, one of
/// no named kind of one to three, and the case's own first drop, which is kept. The case comes back with `Restore`,
/// or at the latest when this goes.
class OddCaseDrops {
public:
    explicit OddCaseDrops(const League& league) : league_(const_cast<League&>(league)), kept_(league.CaseRewards) {
        equipment_.Type = CaseDropType::PlaycardEquipment;
        equipment_.QuantityMin = equipment_.QuantityMax = 2;
        unnamed_.Type = CaseDropType::None;
        unnamed_.QuantityMin = 1;
        unnamed_.QuantityMax = 3;
        league_.CaseRewards = ReadOnlyList<CaseDropSlot>({&equipment_, &unnamed_, &kept_[0]});
    }
    ~OddCaseDrops() { Restore(); }
    OddCaseDrops(const OddCaseDrops&) = delete;
    OddCaseDrops& operator=(const OddCaseDrops&) = delete;

    void Restore() { league_.CaseRewards = kept_; }
    /// The case's own first drop, the third of the three.
    const CaseDropSlot& Kept() const { return kept_[0]; }

private:
    League& league_;
    ReadOnlyList<CaseDropSlot> kept_;
    CaseDropSlot equipment_, unnamed_;
};

}  // namespace scorvex::test

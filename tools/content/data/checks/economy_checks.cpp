/*
 * Checks the records that give, sell or draw things: the new account, rewards, cases, the casino,
 * the shop and raids. `CheckEconomy` runs a function for each area, and none relies on the result
 * of another. They read the documents through the `Inspection` and pass it conditions to report.
 * Where a later line uses a record that may be missing, the result of `Expect` decides whether the
 * check goes on.
 */
#include <algorithm>
#include <set>

#include "shared/data/battle/battle_records.h"
#include "shared/data/strategy/strategy_records.h"
#include "tools/content/data/checks/city_checks.h"

namespace scorvex::content {
namespace {

// Cases are checked for the player levels 1 to this one, both included.
constexpr std::int32_t CaseLevels = 10;

template <class Record>
void CheckRange(const Inspection& in, const Record& record) {
    // Equal bounds are fine: 3 and 3 give a fixed quantity.
    in.Expect(record.QuantityMin <= record.QuantityMax, record, "QuantityMin", "QuantityMin is above QuantityMax.");
}

// The pointer to a member tells the template both which documents to go through and which of their
// lists to read, so a call needs to name nothing else.
template <class Owner>
void CheckNoItemTwice(const Inspection& in, ReadOnlyList<ItemWithQuantity> Owner::* list) {
    for (const auto& owner : in.Data.GetDocuments<Owner>()) {
        // A new set for each owner, so two owners may list the same item. In a list of A, B, A the
        // third entry is reported, since `insert` finds A already there.
        std::set<const ItemTemplate*> seen;
        for (const auto& entry : owner.*list) {
            in.Expect(seen.insert(entry.Item.Get()).second, entry, {}, "This item is in the list twice.");
        }
    }
}

void CheckAmounts(const Inspection& in) {
    for (const auto& reward : in.Data.GetDocuments<Reward>()) CheckRange(in, reward);
    for (const auto& drop : in.Data.GetDocuments<ItemDrop>()) {
        CheckRange(in, drop);
        in.Expect(drop.DropChance > 0, drop, "DropChance", "A DropChance must be above 0.");
    }
    for (const auto& slot : in.Data.GetDocuments<CaseDropSlot>()) {
        CheckRange(in, slot);
        in.Expect(slot.Chance > 0, slot, "Chance", "A slot's Chance must be above 0.");
        in.Expect(slot.Type != CaseDropType::None && slot.Type != CaseDropType::PlaycardEquipment, slot, "Type",
                  "A slot of the type None or PlaycardEquipment cannot be rolled.");
    }

    CheckNoItemTwice(in, &BattleSettings::MultiplayerMatchRewards);
    CheckNoItemTwice(in, &InAppPurchase::Items);
    CheckNoItemTwice(in, &SpecialOfferPurchase::Items);
    CheckNoItemTwice(in, &League::FirstEntryRewards);
    CheckNoItemTwice(in, &Season::Rewards);
    CheckNoItemTwice(in, &TournamentReward::Items);
    CheckNoItemTwice(in, &TournamentSettings::OverrideRewards);
}

// Null both for an item that is not set and for one that is not a case, so callers let null pass
// and apply their rule to cases alone.
const CaseTemplate* FindCase(const Inspection& in, const DocumentReference<ItemTemplate>& item) {
    return item ? in.Data.FindCaseTemplate(item->Id) : nullptr;
}

void CheckNewAccount(const Inspection& in) {
    const auto& global = in.Data.Global();
    in.Expect(bool(global.BoostCostFormula), global, "BoostCostFormula", "Boosts need a BoostCostFormula.");
    for (const auto& reward : global.StartingItems) {
        const auto* box = FindCase(in, reward.Item);
        in.Expect(!box || !box->IsOpen, reward, {}, "An open case cannot be among the StartingItems.");
    }

    // The rest reads the squad, so a missing one ends the check.
    if (!in.Expect(bool(global.StartingSquad), global, {}, "A new account needs a StartingSquad.")) return;
    const auto& squad = *global.StartingSquad;
    // A set of pointers drops repeats, so four different playcards leave four members. One empty
    // place also leaves four, with null among them, which is why null is looked for separately.
    const std::set playcards{squad.Playcard1.Get(), squad.Playcard2.Get(), squad.Playcard3.Get(),
                             squad.Playcard4.Get()};
    in.Expect(playcards.size() == 4 && !playcards.contains(nullptr), squad, {},
              "The StartingSquad needs four different playcards.");
    in.Expect(squad.Playcard4 && squad.Playcard4->Id == "VovevAvuvi", squad, "Playcard4",
              "The tutorial frees the fourth place in order to train 'VovevAvuvi', so he must hold it.");
    in.Expect(squad.Car && HasAnyFlag(squad.Car->Item->InitialFlags, ItemFlags::NotDeletable), squad, "Car",
              "The StartingSquad needs a car that is NotDeletable, since no battle starts without one.");
}

void CheckCases(const Inspection& in) {
    for (const auto& box : in.Data.GetDocuments<CaseTemplate>()) {
        in.Expect(box.IsOpen || box.TimeToOpen > TimeSpan::Zero, box, "TimeToOpen",
                  "A case that is not open needs a TimeToOpen.");
        for (std::int32_t level = 1; level <= CaseLevels; ++level) {
            const auto field = fmt::format("DropSlotsLevel{}", level);
            const auto message = fmt::format("Without {} the case is empty at that player level.", field);
            // Stops at the first level without slots: a case filled up to level 3 is reported for
            // `DropSlotsLevel4` and not for the six levels after it.
            if (!in.Expect(!box.GetDropSlots(level).empty(), box, field, message)) break;
        }
    }

    std::int32_t position = 0;
    for (const auto& entry : in.Data.GetDocuments<CaseDropSequence>()) {
        // The ids have to match their place in the order the documents come in. With 0, 1, 3 the
        // third entry fails, as 2 is due, and the loop stops because one gap would throw off the
        // entries behind it.
        if (!in.Expect(entry.Id == position++, entry, "Id", "The sequence of cases runs from 0 without gaps.")) break;
        in.Expect(bool(entry.Case), entry, "Case", "An entry of the sequence needs a Case.");
    }

    for (const auto& settings : in.Data.GetDocuments<CaseSettings>()) {
        const auto& cost = settings.StarCaseCost;
        in.Expect(bool(settings.StarCase), settings, "StarCase", "The game needs a StarCase.");
        // Tests the cost, then its item, then the id, so a link that is not set fails the rule
        // before anything is read through it.
        in.Expect(cost && cost->Item && cost->Item->Id == "Star", settings, "StarCaseCost",
                  "StarCaseCost must be a number of 'Star'.");
    }
}

void CheckCasino(const Inspection& in) {
    for (const auto& settings : in.Data.GetDocuments<CasinoSettings>()) {
        in.Expect(bool(settings.FreeBet), settings, "FreeBet", "Free spins need a FreeBet.");
        in.ExpectPeriod(settings.FreeRollsUpdatePeriod, settings, "FreeRollsUpdatePeriod");
        in.ExpectPeriod(settings.AdvertisementRollsUpdatePeriod, settings, "AdvertisementRollsUpdatePeriod");
    }
    for (const auto& settings : in.Data.GetDocuments<CampaignSettings>()) {
        in.Expect(bool(settings.CasinoFreeSpinUnlock), settings, "CasinoFreeSpinUnlock",
                  "Without a CasinoFreeSpinUnlock the free spin is never offered.");
    }
    for (const auto& bet : in.Data.GetDocuments<RouletteBet>()) {
        in.Expect(bet.Cost && !bet.Sectors.empty(), bet, {}, "A bet needs a Cost and Sectors.");
        for (const auto& sector : bet.Sectors) {
            in.Expect(sector.QuantityMin >= 1, sector, "QuantityMin", "A sector of the wheel gives at least 1.");
        }
    }
}

void CheckShop(const Inspection& in) {
    bool sellsMoney = false;
    for (const auto& lot : in.Data.GetDocuments<ShopLot>()) {
        // The lines below read the item and the cost, so an incomplete lot is left after this one
        // report.
        if (!in.Expect(lot.Item && lot.Cost && lot.Quantity > 0, lot, {}, "A lot needs an Item, Quantity and Cost."))
            continue;
        const auto* box = FindCase(in, lot.Item);
        in.Expect(!box || box->IsOpen, lot, "Item", "Sell only open cases: one that finds no room is still paid for.");
        // What follows concerns `Exchange` lots, so a lot that gives 'Money' in another shop does
        // not count towards `sellsMoney`.
        if (lot.Shop != ShopType::Exchange) continue;
        in.Expect(lot.Cost->Quantity == 1, lot, "Cost", "The screens take the Cost of an Exchange lot for 1.");
        sellsMoney |= lot.Item->Id == "Money";
    }
    for (const auto& settings : in.Data.GetDocuments<ShopSettings>()) {
        // Known only after the lots have been gone through. Asking inside this loop gives the
        // failure a record to be reported at.
        in.Expect(sellsMoney, settings, {}, "The shop needs an Exchange lot for 'Money'.");
    }
    for (const auto& offer : in.Data.GetDocuments<SpecialOffer>()) {
        in.Expect(bool(offer.ActivationCondition), offer, {}, "An offer needs an ActivationCondition.");
        in.ExpectPeriod(offer.Duration, offer, "Duration");
    }
    for (const auto& coefficient : in.Data.GetDocuments<BuffCoefficient>()) {
        // Bounds of 0.5 and 2 pass; 1.2 and 2 fail, because they would lift an unbuffed value of 1
        // to 1.2.
        in.Expect(coefficient.MinimumValue <= 1 && coefficient.MaximumValue >= 1, coefficient, "MinimumValue",
                  "The bounds apply even without a buff, so 1 must lie within them.");
    }
}

void CheckRaidLocation(const Inspection& in, const LocationMap& location) {
    in.Expect(bool(location.RaidRequiredGang), location, {}, "A district needs a RaidRequiredGang.");
    // Each pair of a district and a raid type needs a reward: three districts and two types take
    // at least six. A new `RaidType` therefore fails for each district until its rewards are
    // added.
    for (const auto& type : in.Data.GetDocuments<RaidType>()) {
        const auto matches = [&](const RaidReward& reward) {
            // Records are compared by address, so the district and the type must be held by
            // reference all the way from the loops; a copy would match no reward.
            return reward.LocationMapRestriction.Get() == &location && reward.RaidTypeRestriction.Get() == &type;
        };
        in.Expect(std::ranges::any_of(in.Data.GetDocuments<RaidReward>(), matches), location, {},
                  fmt::format("This district has no RaidReward for '{}'.", type.Id));
    }
}

void CheckRaids(const Inspection& in) {
    for (const auto& settings : in.Data.GetDocuments<RaidsSettings>()) {
        // One type with a `Quantity` above 0 is enough; others may stay at 0.
        const auto isDrawn = [](const RaidType& type) { return type.Quantity > 0; };
        in.Expect(std::ranges::any_of(in.Data.GetDocuments<RaidType>(), isDrawn), settings, {},
                  "Raids need a RaidType with a Quantity above 0.");
        in.Expect(!in.Data.GetDocuments<DronesByGangLevel>().empty(), settings, {},
                  "Without DronesByGangLevel no win gives a drone charge.");
    }
    for (const auto& location : in.Data.GetDocuments<LocationMap>()) CheckRaidLocation(in, location);
    for (const auto& reward : in.Data.GetDocuments<RaidReward>()) {
        // A reward that leaves either of these out matches no pair in `CheckRaidLocation`, so it
        // cannot fill a district's gap.
        in.Expect(reward.LocationMapRestriction && reward.RaidTypeRestriction, reward, {},
                  "A RaidReward names its district and its type of raid.");
        in.ExpectPeriod(reward.TimeToComplete, reward, "TimeToComplete");
    }
}

}  // namespace

void CheckEconomy(const Inspection& in) {
    CheckNewAccount(in);
    CheckAmounts(in);
    CheckCases(in);
    CheckCasino(in);
    CheckShop(in);
    CheckRaids(in);
}

}  // namespace scorvex::content

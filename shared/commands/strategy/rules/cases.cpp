/*
 * Turns a case's slots, or one requested kind of goods, into amounts of items by drawing from a
 * `GameRandom`. `AddDrop` rolls the table for the player's level, then unlocks and credits the
 * loot; `Open` adds an event on top, while the free `Choose` stops at the loot. Both ways run on a
 * `LootRoll`, which serves one roll and lists the candidates of a kind when they are first needed.
 * That list is kept, so pulls by one slot narrow the later slots of the same kind.
 */
#include "shared/commands/strategy/rules/cases.h"

#include <algorithm>
#include <map>

#include "shared/commands/strategy/command_support.h"
#include "shared/data/strategy/cars.h"
#include "shared/data/strategy/playcards.h"
#include "shared/data/strategy/training.h"
#include "shared/events/process_events.h"

namespace scorvex::strategy::Cases {
namespace {

/// The currency that a kind of slot gives, or null when it gives other goods.
const char* FindCurrency(CaseDropType type) {
    switch (type) {
        case CaseDropType::WeaponParts: return ItemIds::WeaponParts;
        case CaseDropType::Money: return ItemIds::Money;
        case CaseDropType::RealMoney: return ItemIds::RealMoney;
        case CaseDropType::TournamentPoint: return ItemIds::TournamentPoint;
        default: return nullptr;
    }
}

/// The part of a quantity that goes to each of so many templates.
std::int32_t Share(std::int32_t quantity, std::int32_t parts) {
    // Each share is rounded on its own, so the shares need not add up to the quantity: 10 in 3
    // parts gives 3 each, 9 in all, while 5 in 3 parts gives 2 each, 6 in all. `parts` must not be
    // 0, which both callers see to.
    return RoundToInt(static_cast<float>(quantity) / static_cast<float>(parts));
}

/// One roll of a table or a sector. What has been pulled cannot come up again in the same roll.
class LootRoll {
public:
    LootRoll(GameRandom& random, ExecutionContext& context, ItemFlags restriction)
        : random_(random),
          gameData_(context.GameData()),
          player_(context.Get<PlayerHelper>()),
          restriction_(restriction) {}

    void RollSlot(const CaseDropSlot& slot) {
        // This draw is taken whatever the slot's chance, and a slot that fails it takes no more.
        // With a chance of 0.25, a draw of 0.2 drops and one of 0.3 does not.
        if (random_.NextDouble() > static_cast<double>(slot.Chance)) return;

        // Kept as a function because not every branch draws a total: shares draw their own
        // amounts, and single units without candidates draw nothing. Drawing it up front would
        // shift all later results.
        const auto drawQuantity = [&] { return Between(slot.QuantityMin, slot.QuantityMax); };
        if (const auto* currency = FindCurrency(slot.Type)) {
            Increment(Loot, currency, drawQuantity());
        } else if (auto& candidates = CandidatesFor(slot.Type); slot.Type == CaseDropType::Car) {
            // For cars the quantity counts different cars, one of each, and it is drawn even when
            // no car can drop.
            PullEach(candidates, drawQuantity(), 1);
        } else if (slot.Variationality) {
            RollShares(slot, candidates);
        } else if (!candidates.empty()) {
            ChooseUnits(candidates, drawQuantity());
        }
    }

    // There is no chance and no range here: the quantity is fixed, so draws are spent only on
    // picking templates.
    void Choose(CaseDropType type, std::int32_t quantity, std::optional<std::int32_t> variationality) {
        if (const auto* currency = FindCurrency(type)) {
            Increment(Loot, currency, quantity);
        } else if (auto& candidates = CandidatesFor(type); type == CaseDropType::Car) {
            PullEach(candidates, quantity, 1);
        } else if (variationality) {
            const auto parts = CheckedAbs(*variationality);
            // Playcards are pulled like other goods here, whereas `RollShares` lets them repeat. A
            // quantity of 10 with a variationality of 3 gives 3 units to each of three templates.
            // A variationality of 0 gives nothing, and a negative one counts by its size.
            if (parts > 0) PullEach(candidates, parts, Share(quantity, parts));
        } else if (!candidates.empty()) {
            ChooseUnits(candidates, quantity);
        }
    }

    ItemsWithQuantity Loot;

private:
    using Candidates = std::vector<const ItemTemplate*>;

    // `Next` leaves out its upper bound, hence the added 1: for 2 to 4 it is asked for `Next(2,
    // 5)`.
    std::int32_t Between(std::int32_t min, std::int32_t max) { return random_.Next(min, WrappingAdd(max, 1)); }

    /// Each share is drawn before its template. A playcard stays a candidate, so it can get several shares.
    void RollShares(const CaseDropSlot& slot, Candidates& candidates) {
        const auto parts = CheckedAbs(*slot.Variationality);
        for (std::int32_t part = 0; part < parts && !candidates.empty(); ++part) {
            // With quantities from 10 to 20 in 3 parts, each share is drawn from 3 to 7, so the
            // total can run from 9 to 21.
            const auto count = Between(Share(slot.QuantityMin, parts), Share(slot.QuantityMax, parts));
            const auto* item =
                slot.Type == CaseDropType::Playcards ? random_.Choose(candidates) : random_.Pull(candidates);
            Increment(Loot, item->Id, count);
        }
    }

    void PullEach(Candidates& candidates, std::int32_t templateCount, std::int32_t countOfEach) {
        // Running out of candidates ends the loop early, and the rest of the count is dropped.
        for (; templateCount > 0 && !candidates.empty(); --templateCount) {
            Increment(Loot, random_.Pull(candidates)->Id, countOfEach);
        }
    }

    void ChooseUnits(const Candidates& candidates, std::int32_t quantity) {
        // One draw per unit from a list left whole, so a template can come up repeatedly. The list
        // must not be empty; both callers test that.
        for (; quantity > 0; --quantity) Increment(Loot, random_.Choose(candidates)->Id);
    }

    Candidates& CandidatesFor(CaseDropType type) {
        // Handed out by reference so that pulls last for the whole roll. An exhausted list stays
        // empty and is not listed again. Adding another kind to the map leaves references to the
        // earlier lists valid.
        if (!candidates_.contains(type)) candidates_.emplace(type, ListCandidates(type));
        return candidates_.at(type);
    }

    Candidates ListCandidates(CaseDropType type) const {
        switch (type) {
            case CaseDropType::Playcards: return Droppable(gameData_.GetPlaycardTemplates());
            case CaseDropType::Weapons: return Droppable(gameData_.GetWeaponTemplates());
            case CaseDropType::Car: return Droppable(gameData_.GetCarTemplates());
            case CaseDropType::Talent: return Droppable(gameData_.GetTalentTemplates());
            case CaseDropType::WeaponModification: return Droppable(gameData_.GetWeaponModificationTemplates());
            case CaseDropType::UtilityItem: return Droppable(gameData_.GetUtilityItemTemplates());
            case CaseDropType::Skin: return Droppable(gameData_.GetPlaycardSkinTemplates());
            default:
                // Currencies do not get here, because both callers ask `FindCurrency` first.
                throw InvalidOperationException(
                    Format("Unknown value '{0}' of {1} enumeration.", type, "CaseDropType"));
        }
    }

    template <class Goods>
    Candidates Droppable(const ReadOnlyList<Goods>& templates) const {
        const auto& unlockedItems = player_.UnlockedItems();
        Candidates items;
        // Candidates keep the order of the game data, on which the outcome of a draw depends. They
        // point to its items and own nothing.
        for (const auto& goods : templates) {
            if (goods.Item->IsDropped(player_, &unlockedItems, restriction_)) items.push_back(goods.Item.Get());
        }
        return items;
    }

    GameRandom& random_;
    const GameData& gameData_;
    const PlayerHelper& player_;
    ItemFlags restriction_;
    std::map<CaseDropType, Candidates> candidates_;
};

}  // namespace

const ReadOnlyList<CaseDropSlot>& GetDropSlotsByLevel(const CaseTemplate& caseTemplate, std::int32_t level) {
    return caseTemplate.GetDropSlots(level);
}

ItemsWithQuantity AddDrop(const CaseTemplate& caseTemplate, GameRandom& random, ExecutionContext& context,
                          std::optional<ItemFlags> itemFlags, ItemFlags dropRestrictionFlags) {
    const auto& player = context.Get<PlayerHelper>();
    LootRoll roll(random, context, dropRestrictionFlags);
    for (const auto& slot : GetDropSlotsByLevel(caseTemplate, player.Level())) roll.RollSlot(slot);

    // Unlocking waits until all slots are rolled, so what one slot drops cannot change the
    // candidates of the next.
    player.UnlockedItems().UnionWith(roll.Loot.Keys());
    Items::AddReward(roll.Loot, context, {.Flags = itemFlags});
    // Moved explicitly, because returning a member of a local object would otherwise copy it.
    return std::move(roll.Loot);
}

ItemsWithQuantity Choose(CaseDropType type, std::int32_t quantity, std::optional<std::int32_t> variationality,
                         GameRandom& random, ExecutionContext& context, ItemFlags dropRestrictionFlags) {
    // Refused before any draw is taken.
    if (quantity < 1) throw ArgumentOutOfRangeException("quantity");

    LootRoll roll(random, context, dropRestrictionFlags);
    roll.Choose(type, quantity, variationality);
    return std::move(roll.Loot);
}

Shared<ItemsWithQuantity> Open(const CaseTemplate& caseTemplate, ExecutionContext& context,
                               std::optional<ItemFlags> itemFlags) {
    Shared<ItemsWithQuantity> content =
        AddDrop(caseTemplate, context.Random(), context, itemFlags, ItemFlags::NotDroppedInCase);
    // The event and the caller hold the same object, so changing the answered content would change
    // the event's too.
    context.Raise(CaseWasOpenedEvent{.CaseTemplateId = caseTemplate.Id, .Content = content});
    return content;
}

}  // namespace scorvex::strategy::Cases

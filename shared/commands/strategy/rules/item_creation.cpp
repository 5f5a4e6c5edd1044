// The item types that are more than a count: playcards, weapons, cars, buffs, upgrade tokens and open cases.

#include <algorithm>

#include "base/log.h"
#include "shared/commands/strategy/command_support.h"
#include "shared/commands/strategy/rules/cases.h"
#include "shared/commands/strategy/rules/stock.h"
#include "shared/data/strategy/buffs.h"
#include "shared/data/strategy/cars.h"
#include "shared/data/strategy/cases.h"
#include "shared/data/strategy/playcards.h"
#include "shared/data/values/magic_bag.h"
#include "shared/events/item_events.h"
#include "shared/events/playcard_events.h"
#include "shared/events/process_events.h"

namespace scorvex::strategy::Items {
namespace {

using detail::StockChange;

// All copies go into one entity as its quantity, unlike weapons and cars, which get an entity per
// unit. The new playcard starts at level 1.
void CreatePlaycard(const PlaycardTemplate& playcardTemplate, std::int32_t copies, ExecutionContext& context) {
    const auto& items = context.Get<ItemsHelper>();
    auto& entity = detail::CreateItem(*playcardTemplate.Item, copies, ItemFlags::NotDeletable, context);
    const auto itemId = items.GetItem(entity).Id;
    entity.AddComponent(PlaycardComponent{.Id = itemId,
                                          .TemplateId = playcardTemplate.Id,
                                          .Evasion = playcardTemplate.Evasion,
                                          .Speed = playcardTemplate.Speed,
                                          .ActionPoints = playcardTemplate.ActionPoints,
                                          .Level = 1});
    // Looks for a spare of the first weapon in the template's list, one neither equipped nor
    // occupied, and puts it in the playcard's hands. No weapon is made for it: without a spare the
    // playcard starts unarmed.
    if (!playcardTemplate.Weapons.empty()) {
        const auto spareWeapons = items.ListWeapons(playcardTemplate.Weapons.front().Id, ItemsFilter::IsNotEquiped,
                                                    ItemsFilter::IsNotOccupied);
        if (const auto* weapon = spareWeapons.FirstOrNull()) {
            Playcards::EquipItemInSlot(itemId, items.GetItem(*weapon).Id, context);
        }
    }
    // Raised last, so the playcard already has its component and any spare weapon by then.
    context.Raise(PlaycardAddedEvent{.PlaycardTemplateId = playcardTemplate.Id});
}

/// Takes weapons or cars, or makes one entity per unit and lets `complete` add what its kind has.
template <class Complete>
bool ModifyInstances(const ItemTemplate& itemTemplate, std::int32_t& quantity, ExecutionContext& context,
                     Options options, Complete complete) {
    // Zero changes nothing and reports nothing.
    if (quantity == 0) return false;

    // Made before the stock is touched and reported after the last unit, so that it spans the
    // whole change.
    const StockChange change(itemTemplate, quantity, context);
    if (quantity < 0) detail::TakeUnits(itemTemplate, quantity, context, options);

    // `NotStackable` is added even to flags the caller chose, because each unit must stay an
    // entity of its own.
    const auto flags = options.Flags.value_or(itemTemplate.InitialFlags) | ItemFlags::NotStackable;
    // A quantity of 3 makes three entities that hold 1 each. After a removal the quantity is not
    // positive, so nothing is made.
    for (std::int32_t i = 0; i < quantity; ++i) {
        Entity& entity = detail::CreateItem(itemTemplate, 1, flags, context);
        complete(entity, entity.RequireComponent<ItemComponent>().Id);
    }
    change.Report();
    return true;
}

// Starts the buff, or restarts it when `process` is given. Time left over is not added: a buff of
// 100 ticks renewed 60 ticks after its start ends at 160, not at 200.
void StartBuff(const Buff& buff, ProcessComponent* process, ExecutionContext& context) {
    const auto now = context.Time.Ticks();
    // A buff without a duration gets the largest time there is as its end, so it does not run out.
    const auto end = buff.Duration ? WrappingAdd(now, buff.Duration->Ticks) : TimeSpan::MaxValue.Ticks;
    if (process) {
        // Building the event also updates the process: each `exchange` stores the new time and
        // yields the old one. Taking those two fields out would leave the buff on its former
        // times.
        context.Raise(BuffUpdatedEvent{.TemplateId = buff.Id,
                                       .ProcessId = process->Id,
                                       .StartTime = now,
                                       .EndTime = end,
                                       .CurrentTime = now,
                                       .OldStartTime = std::exchange(process->StartTime, now),
                                       .OldEndTime = std::exchange(process->EndTime, end)});
        return;
    }
    const auto processId = context.Get<ProcessesHelper>().GetNextProcessId();
    // The general event for a started process goes out before the buff's own.
    Processes::RaiseStarted(
        EntityWorldUtils::CreateBuffProcess(context.GameWorld().World, processId, buff.Id, now, end), context);
    context.Raise(BuffAddedEvent{.TemplateId = buff.Id, .ProcessId = processId, .StartTime = now, .EndTime = end});
}

void CancelBuff(const Buff& buff, ProcessComponent& process, ExecutionContext& context) {
    const auto now = context.Time.Ticks();
    // The process is not deleted here; its end is moved to the present. A buff due to end at 100
    // and cancelled at 40 then has 40 as its end, and the event carries 100 as `OldEndTime`.
    const auto oldEnd = std::exchange(process.EndTime, now);
    process.IsBoosted = true;
    context.Raise(BuffCancelledEvent{.TemplateId = buff.Id,
                                     .ProcessId = process.Id,
                                     .StartTime = process.StartTime,
                                     .EndTime = now,
                                     .CurrentTime = now,
                                     .OldEndTime = oldEnd});
}

/// The training's copies are lost.
void AbandonTraining(std::int32_t playcardItemId, ExecutionContext& context) {
    // A playcard that is free, or occupied by something other than training, is left as it is.
    const auto* occupation = context.Get<ItemsHelper>().GetOccupation(playcardItemId);
    if (!occupation || occupation->Occupation != Occupation::Training) return;

    const auto& processes = context.Get<ProcessesHelper>();
    if (auto* training = processes.FindInvolving(ProcessType::PlaycardTraining, playcardItemId)) {
        // The process is read for the finished event after its entity is deleted, so this relies
        // on deleted entities still being readable within the command.
        training->Delete();
        ChangeInstanceOccupation(playcardItemId, Occupation::None, context);
        Processes::RaiseFinished(processes.GetProcess(*training), context);
    }
}

void RaiseToLevel(PlaycardComponent& playcard, const PlaycardLevelTemplate& level, ExecutionContext& context,
                  bool skipErrors) {
    // Training ends first, so the playcard is no longer occupied by it when its copies and level
    // change.
    AbandonTraining(playcard.Id, context);
    // All copies but one are used up, however many there are: with 5 held the change is -4. A
    // single copy needs no change.
    if (const auto copies = context.Get<ItemsHelper>().GetItem(playcard.Id).Quantity; copies > 1) {
        ModifyInstanceQuantity(playcard.Id, 1 - copies, context, skipErrors);
    }
    const auto originalLevel = std::exchange(playcard.Level, level.Id);
    // Called once, for the level reached. A jump from 2 to 5 passes over the rewards of 3 and 4.
    Playcards::GrantLevelReward(level, context);
    context.Raise(PlaycardUpgradedEvent{.PlaycardItemId = playcard.Id,
                                        .PlaycardTemplateId = playcard.TemplateId,
                                        .OriginalLevel = originalLevel,
                                        .NewLevel = playcard.Level,
                                        .UpgradeCost = ItemsWithQuantity(),
                                        .TokenUsed = true});
}

}  // namespace

// Adds or takes copies of a playcard, and makes the playcard if the player has none. `quantity` is
// also an output: it is cut to what the cap or the last remaining copy allows, and the caller
// reads the result.
bool AddPlaycard(const PlaycardTemplate& playcardTemplate, std::int32_t& quantity, ExecutionContext& context,
                 Options options) {
    if (quantity == 0) return false;

    const auto& items = context.Get<ItemsHelper>();
    // Copies are taken only from a playcard that is there: without one the lookup fails, shortfalls absorbed or not.
    const auto playcards = items.ListPlaycards(playcardTemplate.Id);
    const auto* entity = quantity < 0 ? &playcards.First() : playcards.FirstOrNull();
    const auto held = entity ? items.GetItem(*entity).Quantity : 0;
    // Summed in 64 bits, so a huge quantity cannot overflow before it is compared with the limits.
    const auto wanted = std::int64_t{held} + quantity;
    StockChange change(*playcardTemplate.Item, quantity, context);

    if (quantity < 0 && wanted < 1) {
        if (!options.SkipErrors) {
            throw InvalidOperationException("Not enough items of type " + playcardTemplate.Id +
                                            ". For Playcards should left at least 1 item.");
        }
        // Takes all but the last copy. With 3 held and -5 asked, `wanted` is -2 and the quantity
        // becomes -2, which leaves 1.
        quantity = WrappingSubtract(1, held);
    } else if (quantity > 0 && !options.IgnoreCap) {
        // A playcard not yet owned is measured by the cap of level 1, the level it will be made
        // with.
        const auto cap = entity ? items.GetPlaycardCap(*entity) : items.GetPlaycardCapByLevel(1);
        change.IsCapped = wanted > cap;
        // With 8 held, 5 added and a cap of 10, only 2 are added. Someone already above the cap,
        // say with 12, gets 0 rather than losing the excess.
        if (change.IsCapped) quantity = std::max(WrappingSubtract(cap, held), 0);
    }

    if (entity) {
        // The quantity already fits the limits here, so no options are passed on.
        ModifyInstanceQuantity(items.GetItem(*entity).Id, quantity, context);
    } else {
        // Reached only when adding, because a removal without a playcard has failed at `First`.
        CreatePlaycard(playcardTemplate, quantity, context);
    }
    change.Report();
    return true;
}

bool AddWeapon(const WeaponTemplate& weaponTemplate, std::int32_t& quantity, ExecutionContext& context,
               Options options) {
    // Modifications are generated anew for each weapon, so adding three weapons takes three
    // separate sets of draws from the command's random.
    return ModifyInstances(*weaponTemplate.Item, quantity, context, options, [&](Entity& entity, std::int32_t itemId) {
        entity.AddComponent(
            WeaponComponent{.TemplateId = weaponTemplate.Id,
                            .WeaponModificationTemplateIds = GenerateRandomWeaponModifications(context)});
        context.Raise(WeaponAddedEvent{.ItemId = itemId, .WeaponTemplateId = weaponTemplate.Id});
    });
}

OrderedSet<std::string> GenerateRandomWeaponModifications(ExecutionContext& context) {
    const auto& gameData = context.GameData();
    const auto playerLevel = context.Get<PlayerHelper>().Level();
    const auto& countFormula = gameData.WeaponModificationsSettings().PreinstalledWeaponModificationsCountFormula;
    // The log is optional: without a log manager the formula gets null instead of a log.
    auto* log = context.Find<ILogManager>() ? &context.Log() : nullptr;
    // This draw comes first and settles how many modifications there are; each pull below then
    // draws again. Changing that order would change the weapons that a given random yields.
    auto count = countFormula.InvokeSafe(context.Random().NextDouble(), 0, log);

    MagicBag<const WeaponModificationTemplate*> bag;
    for (const auto& modification : gameData.GetWeaponModificationTemplates()) {
        // Modifications above the player's level stay out of the bag, and `Rarity` is the weight
        // of the others.
        if (modification.UnlockLevel <= playerLevel) bag.Add(&modification, modification.Rarity);
    }
    OrderedSet<std::string> modificationIds;
    // A pulled modification leaves the bag, so none comes twice. A count of 4 with two in the bag
    // gives two.
    for (; count > 0 && !bag.IsEmpty(); --count) modificationIds.Add(bag.Pull(context.Random())->Id);
    return modificationIds;
}

bool AddCar(const CarTemplate& carTemplate, std::int32_t& quantity, ExecutionContext& context, Options options) {
    return ModifyInstances(*carTemplate.Item, quantity, context, options, [&](Entity& entity, std::int32_t itemId) {
        // The component repeats the item's id, so the car can be traced back to its item.
        entity.AddComponent(CarComponent{.Id = itemId, .TemplateId = carTemplate.Id});
        context.Raise(CarAddedEvent{.CarTemplateId = carTemplate.Id});
    });
}

// The sign of the quantity matters, not its size: +5 starts or renews the buff once and answers 1,
// and any negative number cancels it and answers 0.
bool AddBuff(const Buff& buff, std::int32_t& quantity, ExecutionContext& context, bool skipErrors) {
    if (quantity == 0) return false;

    const auto* entity = context.Get<BuffHelper>().FindBuffEntity(buff.Id);
    // Null means that the buff is not running. `StartBuff` then makes a new process, while a
    // cancellation has nothing to act on.
    auto* process = entity ? &context.Get<ProcessesHelper>().GetProcess(*entity) : nullptr;
    if (quantity > 0) {
        StartBuff(buff, process, context);
        quantity = 1;
        return true;
    }
    if (process) {
        CancelBuff(buff, *process, context);
        quantity = 0;
        return true;
    }
    // With errors skipped, false tells the caller that nothing happened, and the quantity stays as
    // it was.
    if (skipErrors) return false;
    throw InvalidOperationException("Buff " + buff.Id + ". Not found.");
}

// Raises a playcard to the token's level and answers whether its level changed. The quantity only
// has to be positive: three tokens act once, since the level is set and not added to.
bool ApplyUpgradeToken(const UpgradeTokenTemplate& upgradeToken, std::int32_t quantity, ExecutionContext& context,
                       bool skipErrors) {
    if (quantity <= 0 || upgradeToken.UpgradedItem->Type != ItemType::Playcard) return false;
    const auto* level = context.GameData().FindPlaycardLevelTemplate(upgradeToken.Level);
    if (!level) return false;

    const auto& items = context.Get<ItemsHelper>();
    const auto& target = *upgradeToken.UpgradedItem;
    const auto playcards = items.ListPlaycards(target.Id);
    // A player without the playcard is given one first. `First` below then reads the same list
    // again, so the list must show playcards made after it was asked for.
    if (!playcards.Any() && !AddItem(target, 1, context, {.SkipErrors = skipErrors})) return false;

    auto& playcard = items.GetPlaycard(playcards.First());
    // Copied now, because `RaiseToLevel` changes the playcard that this reference points to.
    const auto originalLevel = playcard.Level;
    // A token does not lower a level. At level 5, a token for level 3 changes nothing, yet the
    // event below still goes out, with 5 as both old and new level.
    if (originalLevel < upgradeToken.Level) RaiseToLevel(playcard, *level, context, skipErrors);
    context.Raise(UpgradeTokenAppliedEvent{.TemplateId = upgradeToken.Id,
                                           .TargetItemType = target.Type,
                                           .TargetLevel = upgradeToken.Level,
                                           .TargetTemplateId = target.Id,
                                           .TargetOriginalLevel = originalLevel,
                                           .TargetNewLevel = playcard.Level});
    return playcard.Level != originalLevel;
}

bool AddOpenCase(const CaseTemplate& caseTemplate, std::int32_t quantity, ExecutionContext& context,
                 std::optional<ItemFlags> itemFlags) {
    // Cases are opened on the spot and not kept as items. They are rolled one after another, and
    // each unlocks its drops, so the second of two already sees what the first one unlocked.
    for (std::int32_t i = 0; i < quantity; ++i) Cases::Open(caseTemplate, context, itemFlags);
    return quantity > 0;
}

}  // namespace scorvex::strategy::Items

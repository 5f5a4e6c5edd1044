/*
 * Carries a squad through a battle: checks that it may leave, marks its items as occupied, frees
 * them on return and reports the outcome as events. The requirement checks have to pass before
 * `Start`, which checks nothing itself. `Start` hands the occupied ids to the battle record, and
 * `End` later reads that record to learn what to free. `ReleaseItems` builds on `End` and then
 * walks the result's playcards to spend their consumables. The record it answers is where
 * `RaiseCompleted` finds the room id.
 */
#include "shared/commands/strategy/rules/battles.h"

#include <algorithm>

#include "shared/commands/strategy/battle_result.h"
#include "shared/commands/strategy/command_support.h"
#include "shared/data/strategy/weapons.h"
#include "shared/events/mission_events.h"

namespace scorvex::strategy::Battles {
namespace {

using enum OnCheckFailure;

void SpendConsumables(const PlaycardResult& result, ExecutionContext& context) {
    const auto& items = context.Get<ItemsHelper>();
    const auto* entity = items.Find(result.ItemId);
    // A playcard that is not found is passed over, so the rest of the squad is still settled.
    if (!entity) return;

    auto& playcard = items.GetPlaycard(*entity);
    const auto spend = [&](ItemSlot slot) {
        const auto itemId = Playcards::ItemIdInSlot(playcard, slot);
        if (itemId != 0) Items::ReEquipItemIfExist(playcard, itemId, slot, context);
    };
    // The utility slot counts only if the item was used. Armour and ammunition are spent either
    // way, even when the playcard made no attack.
    if (result.UtilityItemIsUsed) spend(ItemSlot::Utility);
    spend(ItemSlot::Armor);
    spend(ItemSlot::Ammo);
}

WeaponType TypeOfWeapon(const Text& weaponTemplateId, const GameData& gameData) {
    // A null id means no weapon and gives `None` without a lookup.
    return weaponTemplateId ? gameData.GetWeaponTemplate(weaponTemplateId).Type : WeaponType::None;
}

void RaiseKills(const PlaycardResult& playcard, bool isVictory, ExecutionContext& context) {
    // The ranged weapon stands for a playcard that has both, and one with neither reports `None`.
    // This is the weapon carried; the one that killed goes out separately as
    // `KillWeaponTemplateId`.
    const auto& weapon =
        playcard.RangedWeaponTemplateId ? playcard.RangedWeaponTemplateId : playcard.MeleeWeaponTemplateId;
    const auto weaponType = TypeOfWeapon(weapon, context.GameData());
    for (const auto& kill : playcard.Kills) {
        const auto victimWeaponType = TypeOfWeapon(kill.VictimWeaponTemplateId, context.GameData());
        if (!kill.VictimIsStuff && !kill.VictimIsPlaycard) continue;
        context.Raise(BattleKillEvent{.IsVictory = isVictory,
                                      .PlaycardTemplateId = playcard.TemplateId,
                                      .PlaycardWeaponType = weaponType,
                                      .VictimTemplateId = kill.VictimTemplateId,
                                      .VictimWeaponType = victimWeaponType,
                                      .VictimIsStuff = kill.VictimIsStuff,
                                      .IsTeamKill = kill.VictimTeamId == kill.KillerTeamId,
                                      .KillWeaponTemplateId = kill.KillWeaponTemplateId,
                                      .KillUtilityItemTemplateId = kill.KillUtilityItemTemplateId,
                                      .KillAbilityTemplateId = kill.KillAbilityTemplateId});
    }
}

}  // namespace

void RequireSquadParameter(const SharedList<std::int32_t>& playcardItemIds) {
    // Null has to be ruled out first, since the next line dereferences the list.
    RequireParameter(playcardItemIds, "PlaycardItemIds");
    const auto& ids = *playcardItemIds;
    if (ids.empty()) throw InvalidOperationException("PlaycardItemIds parameter is empty.");
    if (std::ssize(ids) > Playcards::SquadSize)
        throw InvalidOperationException("PlaycardItemIds parameter is out of range.");
    // A set drops repeats, so it comes out smaller than the list when an id occurs twice: 7, 9, 7
    // leaves two ids out of three and is refused.
    if (ToHashSet(ids).size() < ids.size())
        throw InvalidOperationException("PlaycardItemIds should be non-duplicate ids.");
}

std::string SquadText(const SharedList<std::int32_t>& playcardItemIds) {
    return playcardItemIds ? Join(", ", *playcardItemIds, [](std::int32_t id) { return FormatValue(id); }) : "";
}

void RequireFreeCar(RequirementsBlock& conditions, std::int32_t carItemId) {
    // A missing item stops the checks, because the later ones need an item to look at. An id of 0
    // gets no exemption here, although `Start` reads it as no car.
    conditions.Add<Check::ItemIsExists>(Stop, carItemId)
        .Add<Check::ItemTypeIs>(Continue, carItemId, ItemType::Car)
        .Add<Check::ItemIsNotOccupied>(Continue, carItemId);
}

void RequireFreePlaycards(RequirementsBlock& conditions, const std::vector<std::int32_t>& playcardItemIds) {
    for (const auto itemId : playcardItemIds) {
        // Unlike for a car, a wrong type stops the checks too, because the busy check that follows
        // is about playcards.
        conditions.Add<Check::ItemIsExists>(Stop, itemId)
            .Add<Check::ItemTypeIs>(Stop, itemId, ItemType::Playcard)
            .Add<Check::PlaycardIsNotBusy>(Continue, itemId);
    }
}

Departure Start(const std::string& mapId, const std::string& battleRoomId,
                const std::vector<std::int32_t>& playcardItemIds, std::int32_t carItemId, ExecutionContext& context) {
    const auto& items = context.Get<ItemsHelper>();
    // Occupies one item and answers its template id by value, so the departure keeps its own copy.
    const auto take = [&](std::int32_t itemId) {
        Items::ChangeInstanceOccupation(itemId, Occupation::InBattle, context);
        return items.GetItem(itemId).TemplateId;
    };

    Departure departure;
    if (carItemId != 0) {
        departure.CarTemplateId = take(carItemId);
        context.Raise(CarTakenToBattleEvent{.MapId = mapId, .CarTemplateId = departure.CarTemplateId});
    }

    // Equipment is gathered from the whole squad before any of it is taken, so an id met twice is
    // occupied and reported once. Skins are neither occupied nor listed in the battle.
    OrderedSet<std::int32_t> equipment;
    for (const auto itemId : playcardItemIds) {
        const auto& templateId = departure.PlaycardTemplateIds.emplace_back(take(itemId));
        context.Raise(PlaycardTakenToBattleEvent{.MapId = mapId, .PlaycardTemplateId = templateId});
        for (const auto slot : Playcards::AllSlots) {
            if (slot != ItemSlot::Skin) equipment.Add(Playcards::ItemIdInSlot(items.GetPlaycard(itemId), slot));
        }
    }

    // The 0 has to go before the loop, or `take` would be asked for an item 0. Slots holding 31, 0
    // and 32 leave 31 and 32.
    equipment.Remove(0);  // the empty slots
    for (const auto itemId : equipment) {
        const auto& templateId = departure.ItemTemplateIds.emplace_back(take(itemId));
        context.Raise(ItemTakenToBattleEvent{.MapId = mapId, .ItemTemplateId = templateId});
    }

    // The record gets the same ids that were occupied above, because `End` frees what it lists. A
    // car id of 0 is passed on as it is, and `End` tests for it.
    EntityWorldUtils::CreateBattle(context.GameWorld().World, mapId, battleRoomId, playcardItemIds, carItemId,
                                   equipment.ToVector(), context.Time.Ticks());
    return departure;
}

const BattleComponent& End(ExecutionContext& context) {
    const auto& battleHelper = context.Get<BattleHelper>();
    auto& entity = battleHelper.Get();
    // This reference is answered after `Delete`, so callers may read it during the command but
    // must not keep it longer.
    const auto& battle = battleHelper.GetBattle(entity);

    const auto release = [&](std::int32_t itemId) {
        Items::ChangeInstanceOccupation(itemId, Occupation::None, context);
    };
    if (battle.CarItemId != 0) release(battle.CarItemId);
    std::ranges::for_each(battle.PlaycardItemIds, release);
    std::ranges::for_each(battle.ItemIds, release);

    entity.Delete();
    return battle;
}

const BattleComponent& ReleaseItems(const BattleResult& result, ExecutionContext& context) {
    // Occupation is cleared first, so `ReEquipItemIfExist` works on items that are no longer in
    // battle.
    const auto& battle = End(context);
    for (const auto& playcard : result.Playcards) SpendConsumables(playcard, context);
    return battle;
}

std::vector<std::string> PlaycardTemplateIds(const BattleResult& result) {
    std::vector<std::string> templateIds;
    // Nothing is sorted here: the order is that of `result.Playcards`.
    for (const auto& playcard : result.Playcards) templateIds.push_back(Dereference(playcard.TemplateId));
    return templateIds;
}

void RaiseCompleted(const BattleResult& result, const BattleComponent& battle, Shared<ItemsWithQuantity> reward,
                    std::int32_t stars, ExecutionContext& context) {
    BattleCompletedEvent event{.MapId = result.MapId,
                               .BattleRoomId = battle.BattleRoomId,
                               .CompletionStatus = result.CompletionStatus,
                               .Reward = std::move(reward),
                               .TurnNumber = result.Turn,
                               .RoundNumber = result.Round,
                               .Stars = stars,
                               .VictoryType = result.VictoryType};
    for (const auto& playcard : result.Playcards) {
        // A playcard that died after killing two playcards and one piece of stuff adds 1 to the
        // lost and 2 to the killed.
        if (playcard.IsDead) ++event.LostPlaycards;
        event.KilledPlaycards +=
            static_cast<std::int32_t>(std::ranges::count_if(playcard.Kills, &PlaycardKillResult::VictimIsPlaycard));
        // Attacks and steps wrap around on overflow instead of failing.
        event.AttacksMade = WrappingAdd(event.AttacksMade, playcard.Attacks);
        event.StepsMade = WrappingAdd(event.StepsMade, playcard.Steps);
    }
    context.Raise(std::move(event));
}

void GenerateMissionTrackedEvents(const BattleResult& result, ExecutionContext& context) {
    // Each playcard's kills go out before its utility item. However often the item was used, it
    // gives a single event, with the number in `UseCount`.
    for (const auto& playcard : result.Playcards) {
        RaiseKills(playcard, result.IsVictory(), context);
        if (playcard.UtilityItemIsUsed) {
            context.Raise(BattleUtilityItemUsedEvent{.PlaycardTemplateId = playcard.TemplateId,
                                                     .UtilityItemTemplateId = playcard.UtilityItemTemplateId,
                                                     .UseCount = playcard.UtilityItemUseCount});
        }
    }
}

}  // namespace scorvex::strategy::Battles

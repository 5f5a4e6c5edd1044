/*
 * Checks and carries out the commands that install, remove, scrap, transmute, trash or transfer
 * items. Each GetCondition names what must hold, and Commit then looks items up and changes them
 * without asking again, so a rule dropped from the one leaves the other unprotected. Counts change
 * through the shared Items functions, while the modifications of a weapon are a list of template
 * ids on the weapon itself. Apart from trashing, which only removes the item, each commit ends by
 * raising an event that describes the change.
 */
#include "shared/commands/strategy/item_commands.h"

#include <algorithm>

#include "shared/commands/strategy/command_support.h"
#include "shared/data/strategy/global_settings.h"
#include "shared/data/strategy/tournaments.h"
#include "shared/data/strategy/training.h"
#include "shared/data/strategy/weapons.h"
#include "shared/data/values/magic_bag.h"
#include "shared/events/item_events.h"
#include "shared/events/playcard_events.h"

namespace scorvex {

using namespace strategy;
using namespace strategy::Check;

namespace {

/// Answers the template of each stack that was drawn on.
std::vector<std::string> ConsumeTalents(const OrderedSet<std::int32_t>& talentItemIds, ExecutionContext& context) {
    std::vector<std::string> consumed;
    // The count is taken from the stacks in the order given. With a count of 5 and stacks of 3 and
    // 4, the first gives 3 and the second 2, which leaves 2 in it. A stack after that is neither
    // touched nor reported, so its talent can still be drawn as the new one.
    auto needed = context.GameData().Global().TalentTransmutationCount;
    for (const auto itemId : talentItemIds) {
        const auto& stack = context.Get<ItemsHelper>().GetItem(itemId);
        const auto taken = std::min(needed, stack.Quantity);
        Items::ModifyInstanceQuantity(itemId, WrappingNegate(taken), context);
        consumed.push_back(stack.TemplateId);
        needed = WrappingSubtract(needed, taken);
        if (needed <= 0) break;
    }
    return consumed;
}

/// Null when the player has unlocked no other talent.
const ItemTemplate* DrawTalentExcept(const std::vector<std::string>& excludedIds, ExecutionContext& context) {
    // Each unlocked talent goes in once, whatever number of it the player holds. Those just
    // consumed are left out, so that the trade cannot give back what it took.
    MagicBag<const ItemTemplate*> bag;
    for (const auto& talent : context.GameData().GetTalentTemplates()) {
        const auto& item = *talent.Item;
        if (item.IsUnloked(context.Get<PlayerHelper>()) && std::ranges::count(excludedIds, item.Id) == 0)
            bag.Add(&item);
    }
    return bag.Choose(context.Random());
}

std::int32_t WithTournamentPass(const std::string& itemTemplateId, std::int32_t count, ExecutionContext& context) {
    if (count <= 0 || itemTemplateId != ItemIds::TournamentMoney) return count;
    if (!context.Get<PlayerHelper>().HasTournamentAccount()) return count;
    return TruncateToInt(context.GameData().TournamentSettings().TournamentPassMoneyMultiplier *
                         static_cast<float>(count));
}

std::string ListChanges(const ItemsWithQuantity& changes, std::string_view colon) {
    // The caller chooses the separator, since the event writes "id:3" and the log text "id: 3".
    return Join(", ", changes,
                [&](const auto& change) { return Format("{0}{1}{2}", change.first, colon, change.second); });
}

}  // namespace

SCORVEX_STRATEGY_COMMAND(InstallWeaponModificationCommand)

RequirementsBlock InstallWeaponModificationCommand::GetCondition() const {
    // Both items must exist before anything else is asked, hence Stop on the first two: the
    // requirements after them look at the items behind these ids.
    return RequirementsBlock()
        .Add<ItemIsExists>(Stop, WeaponItemId)
        .Add<ItemIsExists>(Stop, WeaponModificationItemId)
        .Add<ItemTypeIs>(Continue, WeaponItemId, ItemType::Weapon)
        .Add<ItemTypeIs>(Continue, WeaponModificationItemId, ItemType::WeaponModification)
        .Add<ItemIsNotOccupied>(Continue, WeaponItemId)
        .Add<ItemIsNotEquipped>(Continue, WeaponModificationItemId)
        .Add<ItemIsNotOccupied>(Continue, WeaponModificationItemId)
        .Add<WeaponHasModificationSlots>(Continue, WeaponItemId)
        .Add<WeaponCanHaveModification>(Continue, WeaponItemId, WeaponModificationItemId)
        .Add<WeaponHasNoModification>(Continue, WeaponItemId, WeaponModificationItemId)
        .Add<CouldPurchaseWeaponModificationInstallation>(Continue, WeaponItemId);
}

void InstallWeaponModificationCommand::Commit(ExecutionContext& context) {
    const auto& items = context.Get<ItemsHelper>();
    auto& weapon = items.GetWeapon(WeaponItemId);
    // Taken from the game data, so that its id can still be used after the last unit of the stack
    // has been spent.
    const auto& modification =
        context.GameData().GetWeaponModificationTemplate(items.GetItem(WeaponModificationItemId).TemplateId);

    // The price must be worked out before the modification joins the list, because it depends on
    // how many are there: a weapon with one pays for its second. Added first, it would be charged
    // for its third.
    Items::SubtractCost(Prices::OfNextModification(context, weapon), context);
    // The weapon keeps the template id, not the item id. From here on the modification is no item
    // of its own, which is why removal names it by template.
    weapon.WeaponModificationTemplateIds.Add(modification.Id);
    Items::ModifyInstanceQuantity(WeaponModificationItemId, -1, context);
    context.Raise(WeaponModificationInstalledEvent{.WeaponItemId = WeaponItemId,
                                                   .WeaponTemplateId = weapon.TemplateId,
                                                   .WeaponModificationTemplateId = modification.Id});
}

std::string InstallWeaponModificationCommand::ToString() const {
    return Format("{0}, Weapon Item Id: {1}, Weapon Modification Item Id: {2}.", ShortName(), WeaponItemId,
                  WeaponModificationItemId);
}

SCORVEX_STRATEGY_COMMAND(RemoveWeaponModificationCommand)

RequirementsBlock RemoveWeaponModificationCommand::GetCondition() const {
    // Refused before any requirement is built, because Commit takes the value out of this optional
    // text.
    RequireParameter(WeaponModificationTemplateId, "WeaponModificationTemplateId");
    return RequirementsBlock()
        .Add<ItemIsExists>(Stop, WeaponItemId)
        .Add<ItemTypeIs>(Continue, WeaponItemId, ItemType::Weapon)
        .Add<ItemIsNotOccupied>(Continue, WeaponItemId)
        .Add<WeaponHasModification>(Continue, WeaponItemId, WeaponModificationTemplateId)
        .Add<CouldPurchaseWeaponModificationRemoval>(Continue, WeaponItemId, IsPaid);
}

void RemoveWeaponModificationCommand::Commit(ExecutionContext& context) {
    auto& weapon = context.Get<ItemsHelper>().GetWeapon(WeaponItemId);
    const auto& modificationId = WeaponModificationTemplateId.value();

    // Paid for before it comes out, so that a failed payment leaves the weapon as it was.
    if (IsPaid) Items::SubtractCost(ToItems(context.GameData().WeaponModificationsSettings().RemovalCost), context);
    weapon.WeaponModificationTemplateIds.Remove(modificationId);
    // Installing used up the unit, so a new one is granted. In a free removal nothing is given
    // back, and the event below reports it as destroyed.
    if (IsPaid) Items::AddItem(modificationId, 1, context);
    context.Raise(WeaponModificationRemovedEvent{.WeaponItemId = WeaponItemId,
                                                 .WeaponTemplateId = weapon.TemplateId,
                                                 .WeaponModificationTemplateId = modificationId,
                                                 .IsDestroyed = !IsPaid});
}

std::string RemoveWeaponModificationCommand::ToString() const {
    return Format("{0}, Weapon Item Id: {1}, Weapon Modification Template Id: {2}, Is Paid: {3}.", ShortName(),
                  WeaponItemId, WeaponModificationTemplateId, IsPaid);
}

SCORVEX_STRATEGY_COMMAND(ScrapWeaponModificationCommand)

RequirementsBlock ScrapWeaponModificationCommand::GetCondition() const {
    // Commit negates this count to take units away, so a count of -3 would add three instead. Zero
    // is refused too.
    RequirePositiveCount(Count);
    return RequirementsBlock()
        .Add<ItemIsExists>(Stop, WeaponModificationItemId)
        .Add<ItemTypeIs>(Continue, WeaponModificationItemId, ItemType::WeaponModification)
        .Add<ItemQuantityIsGreaterOrEqualsThan>(Continue, WeaponModificationItemId, Count)
        .Add<ItemIsNotEquipped>(Continue, WeaponModificationItemId)
        .Add<ItemIsNotOccupied>(Continue, WeaponModificationItemId);
}

void ScrapWeaponModificationCommand::Commit(ExecutionContext& context) {
    const auto& items = context.Get<ItemsHelper>();
    // A copy, not a reference: scrapping the whole stack may delete the item, and the event still
    // needs its template.
    const auto modificationId = items.GetItem(WeaponModificationItemId).TemplateId;

    Items::ModifyInstanceQuantity(WeaponModificationItemId, -Count, context);
    Items::AddReward(items.GetWeaponModificationScrapItems(WeaponModificationItemId, Count), context);
    context.Raise(WeaponModificationScrappedEvent{
        .WeaponModificationItemId = WeaponModificationItemId, .WeaponModificationId = modificationId, .Count = Count});
}

std::string ScrapWeaponModificationCommand::ToString() const {
    return Format("{0}, Weapon Modification Item Id: {1}.", ShortName(), WeaponModificationItemId);
}

SCORVEX_STRATEGY_COMMAND(TransmuteTalentsCommand)

RequirementsBlock TransmuteTalentsCommand::GetCondition() const {
    // The ids come from a set, so a stack named twice counts once towards the quantity, and their
    // order decides which stacks are drawn on first.
    const auto itemIds = TalentItemIds.ToVector();
    return RequirementsBlock()
        .Add<Each::ItemIsExists>(Stop, itemIds)
        .Add<Each::ItemTypeIs>(Continue, itemIds, ItemType::Talent)
        .Add<Each::ItemIsNotOccupied>(Continue, itemIds)
        .Add<TalentsQuantityEnoughToTransmute>(Continue, itemIds);
}

void TransmuteTalentsCommand::Commit(ExecutionContext& context) {
    // Consumption comes first because the draw must know which templates were really used, which
    // can be fewer than the player offered.
    auto consumed = ConsumeTalents(TalentItemIds, context);
    const auto* newTalent = DrawTalentExcept(consumed, context);
    // With no other talent unlocked nothing is added, and the event carries no new template.
    if (newTalent) Items::AddItem(*newTalent, 1, context);
    // The item ids are all those the player offered, while the templates cover only the stacks
    // drawn on. The two lists can differ in length, so they must not be paired by index beyond the
    // shorter one.
    context.Raise(TalentsTransmutedEvent{.TalentItemIds = TalentItemIds.ToVector(),
                                         .TalentTemplateIds = std::move(consumed),
                                         .NewTalentTemplateId = newTalent ? Text(newTalent->Id) : std::nullopt});
}

std::string TransmuteTalentsCommand::ToString() const {
    const auto ids = Join(", ", TalentItemIds, [](std::int32_t id) { return std::to_string(id); });
    return Format("{0}, Talent Item Ids: {1}.", ShortName(), ids);
}

SCORVEX_STRATEGY_COMMAND(TrashItemCommand)

RequirementsBlock TrashItemCommand::GetCondition() const {
    // Cases, special items, playcards and items without a type cannot be thrown away. What is worn
    // or in use must be freed first, so that no slot or process is left naming an item that is
    // gone.
    return RequirementsBlock()
        .Add<ItemIsExists>(Stop, ItemId)
        .Add<ItemTypeIsNot>(Continue, ItemId, ItemType::Case)
        .Add<ItemTypeIsNot>(Continue, ItemId, ItemType::Special)
        .Add<ItemTypeIsNot>(Continue, ItemId, ItemType::Playcard)
        .Add<ItemTypeIsNot>(Continue, ItemId, ItemType::None)
        .Add<ItemIsDeletable>(Continue, ItemId)
        .Add<ItemIsNotEquipped>(Continue, ItemId)
        .Add<ItemIsNotOccupied>(Continue, ItemId);
}

void TrashItemCommand::Commit(ExecutionContext& context) { Items::RemoveInstance(ItemId, context); }

std::string TrashItemCommand::ToString() const { return Format("{0}, Item Id: {1}.", ShortName(), ItemId); }

SCORVEX_STRATEGY_COMMAND(ItemTransactionCommand)

RequirementsBlock ItemTransactionCommand::GetCondition() const {
    // Throws instead of adding a requirement, as there would be nothing to loop over. Commit
    // dereferences the map without a test and relies on this.
    if (!ItemChanges || ItemChanges->empty()) throw InvalidOperationException("ItemChanges can't be null or empty.");
    RequirementsBlock block;
    // Each entry gets its own checks according to its sign. A count of zero only needs a template
    // that exists.
    for (const auto& [id, count] : *ItemChanges) {
        block.Add<ItemTemplateIsExist>(Continue, id);
        if (count < 0) block.Add<HasEnoughItems>(Continue, id, WrappingAbs(count));
        // Neither a stack that wraps round nor a flood of separate units.
        if (count > 0) block.Add<ItemCountIsGrantable>(Continue, id, count);
    }
    return block;
}

void ItemTransactionCommand::Commit(ExecutionContext& context) {
    for (const auto& [id, count] : *ItemChanges) {
        // The pass is applied here and not in the condition, so requirements are checked against
        // the counts as they were sent.
        const auto change = WithTournamentPass(id, count, context);
        if (change >= 0) {
            Items::AddItem(id, change, context, {.SkipErrors = true});
            continue;
        }
        Items::SubtractItem(id, change, context, {.SkipErrors = true});
        // Only items that leave the player count as donated. The event takes a positive quantity,
        // so a change of -2 is reported as 2.
        if (Origin == ItemOrigin::ClanDonation) {
            context.Raise(PlaycardDonatedEvent{.PlaycardTemplateId = id, .Quantity = -change});
        }
    }
    // Lists the changes as requested. Tournament money that was multiplied above still appears
    // with its original count.
    context.Raise(ItemTransactionEvent{.Origin = EnumName(Origin),
                                       .ItemChangesString = "[" + ListChanges(*ItemChanges, ":") + "]"});
}

std::string ItemTransactionCommand::ToString() const {
    // The text may be wanted for a command that never passed its condition, so a null map is
    // written out and not dereferenced.
    const auto items = ItemChanges ? ListChanges(*ItemChanges, ": ") : "null";
    return Format("{0}, Items: {1}, Source: {2}.", ShortName(), items, Origin);
}

}  // namespace scorvex

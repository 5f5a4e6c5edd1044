/*
 * Turns requests to give or take items into entity changes and the events that report them. Adding
 * and subtracting fix the sign of the quantity and meet in `ModifyItems`, which picks a rule by
 * item type: plain stock is handled here, while weapons, cars, playcards, tokens and opened cases
 * go on to functions of their own. Stock changes write the real amount back through the quantity
 * reference, which is how `AddReward` and `SubtractCost` learn of caps and shortfalls. A second
 * group works on one entity by its id, outside the capacity check.
 */
#include "shared/commands/strategy/rules/items.h"

#include <algorithm>

#include "shared/commands/strategy/command_support.h"
#include "shared/commands/strategy/rules/stock.h"
#include "shared/data/strategy/cases.h"
#include "shared/data/strategy/shop.h"
#include "shared/data/values/magic_bag.h"
#include "shared/events/item_events.h"

namespace scorvex::strategy::Items {

namespace detail {

Entity& CreateItem(const ItemTemplate& itemTemplate, std::int32_t quantity, ItemFlags flags,
                   ExecutionContext& context) {
    const auto itemId = context.Get<ItemsHelper>().GetNextItemId();
    return EntityWorldUtils::CreateItem(context.GameWorld().World, itemId, itemTemplate, quantity, flags);
}

// Expects a negative `quantity` and works through the free stacks in list order, deleting those it
// uses up and shrinking the one that covers the rest. Worn and occupied items are left out, so
// units in use do not count towards what can be taken.
void TakeUnits(const ItemTemplate& itemTemplate, std::int32_t& quantity, ExecutionContext& context, Options options) {
    const auto& items = context.Get<ItemsHelper>();
    auto remaining = WrappingNegate(quantity);
    for (auto& entity : items.List(ItemsFilter::IsNotOccupied, ItemsFilter::IsNotEquiped, itemTemplate.Id)) {
        auto& item = items.GetItem(entity);
        // A stack may carry more flags than were asked for, whereas `AddUnits` joins only a stack
        // whose flags are equal.
        if (options.Flags && !HasFlag(item.Flags, *options.Flags)) continue;
        // With 3 remaining, a stack of 5 shrinks to 2. A stack of exactly 3 fails this test and is
        // deleted below, so that it does not linger at zero.
        if (item.Quantity > remaining) {
            item.Quantity = WrappingSubtract(item.Quantity, std::exchange(remaining, 0));
            break;
        }
        remaining = WrappingSubtract(remaining, item.Quantity);
        entity.Delete();
        if (remaining == 0) break;
    }
    // Leaves the amount really taken: a request of -10 against 7 free units ends with 3 remaining
    // and turns `quantity` into -7. With `SkipErrors` that is the caller's answer.
    quantity = WrappingAdd(quantity, remaining);
    if (remaining > 0 && !options.SkipErrors) {
        throw InvalidOperationException("Not enough items of type " + itemTemplate.Id + ".");
    }
}

// Construct this before touching the stock, because `Before` is read here, and call `Report`
// afterwards, because it reads the new total. `attempted` is passed by value, so it keeps the
// requested amount when the caller caps its own variable.
StockChange::StockChange(const ItemTemplate& itemTemplate, std::int32_t attempted, ExecutionContext& context)
    : Before(context.Get<ItemsHelper>().GetQuantity(itemTemplate.Id)),
      itemTemplate_(itemTemplate),
      attempted_(attempted),
      context_(context) {}

void StockChange::Report() const {
    context_.Raise(ItemsChangedEvent{.ItemTemplateId = itemTemplate_.Id,
                                     .OriginalQuantity = Before,
                                     .NewQuantity = context_.Get<ItemsHelper>().GetQuantity(itemTemplate_.Id),
                                     .AttemptedValue = attempted_,
                                     .IsCapped = IsCapped,
                                     .Type = itemTemplate_.Type});
}

}  // namespace detail

namespace {

// Expects a positive quantity. Unstackable units become entities of their own, so 3 units make 3
// entities; otherwise the whole amount joins one existing stack or makes one new one.
void AddUnits(const ItemTemplate& itemTemplate, std::int32_t quantity, ItemFlags flags, ExecutionContext& context) {
    if (HasFlag(flags, ItemFlags::NotStackable)) {
        for (std::int32_t i = 0; i < quantity; ++i) detail::CreateItem(itemTemplate, 1, ItemFlags::None, context);
        return;
    }
    // A busy stack takes no newcomers: they would share its fate, as with a case that is being opened.
    const auto& items = context.Get<ItemsHelper>();
    for (const auto& entity : items.List(itemTemplate.Id, ItemsFilter::IsNotEquiped, ItemsFilter::IsNotOccupied)) {
        if (auto& stack = items.GetItem(entity); stack.Flags == flags) {
            stack.Quantity = WrappingAdd(stack.Quantity, quantity);
            return;
        }
    }
    detail::CreateItem(itemTemplate, quantity, flags, context);
}

// An extra event for three types, raised before the general change event. `ModifyStock` calls this
// only when it adds.
void AnnounceSupplies(const ItemTemplate& itemTemplate, ExecutionContext& context) {
    switch (itemTemplate.Type) {
        case ItemType::AmmoItem: return context.Raise(AmmoItemAddedEvent{.ItemTemplateId = itemTemplate.Id});
        case ItemType::ArmorItem: return context.Raise(ArmorItemAddedEvent{.ItemTemplateId = itemTemplate.Id});
        case ItemType::UtilityItem: return context.Raise(UtilityItemAddedEvent{.ItemTemplateId = itemTemplate.Id});
        default: return;
    }
}

bool ModifyStock(const ItemTemplate& itemTemplate, std::int32_t& quantity, ExecutionContext& context, Options options) {
    detail::StockChange change(itemTemplate, quantity, context);
    const auto capacity = context.Get<ItemsHelper>().GetStorageCapacity(itemTemplate.Id);
    // Widening to 64 bits keeps the sum from overflowing. With capacity 100 and 95 held, a gain of
    // 20 is cut to 5 and marked as capped; with 100 held it becomes 0, and the next check returns
    // false without an event.
    if (capacity != ItemsHelper::UNLIMITED_CAPACITY && std::int64_t{change.Before} + quantity > capacity) {
        quantity = WrappingSubtract(capacity, change.Before);
        change.IsCapped = true;
    }
    if (quantity == 0) return false;

    if (quantity < 0) {
        detail::TakeUnits(itemTemplate, quantity, context, options);
    } else {
        AddUnits(itemTemplate, quantity, options.Flags.value_or(itemTemplate.InitialFlags), context);
        AnnounceSupplies(itemTemplate, context);
    }
    change.Report();
    return true;
}

std::int32_t Gain(std::int32_t quantity) { return CheckedAbs(quantity); }
std::int32_t Loss(std::int32_t quantity) { return -CheckedAbs(quantity); }

// Forces one sign on each entry, then lets `ModifyItems` overwrite it with the change made.
// Upgrade tokens and open cases take their quantity by value, so their entries keep the signed
// request.
bool ModifyEach(Dictionary<std::string, std::int32_t>& changes, std::int32_t (*withSign)(std::int32_t),
                ExecutionContext& context, Options options) {
    auto ids = changes.Keys();
    // Sorting keeps the sequence of events, new entities and random draws from depending on the
    // map's key order. Ids that differ only in case count as equal, and stay in key order.
    std::ranges::stable_sort(ids, IgnoreCaseLess());
    bool hasChanged = false;
    for (const auto& id : ids) {
        auto& quantity = changes.At(id);
        quantity = withSign(quantity);
        // `|=` runs `ModifyItems` for each id; a short-circuiting `||` would skip the rest after
        // the first success.
        hasChanged |= ModifyItems(id, quantity, context, options);
    }
    return hasChanged;
}

void RaiseInstanceChanged(const ItemComponent& item, std::int32_t before, std::int32_t change,
                          ExecutionContext& context) {
    context.Raise(ItemsChangedEvent{.ItemTemplateId = item.TemplateId,
                                    .OriginalQuantity = before,
                                    .NewQuantity = WrappingAdd(before, change),
                                    .AttemptedValue = change,
                                    .Type = context.GameData().GetItemTemplate(item.TemplateId).Type});
}

}  // namespace

// A closed case falls through to the flag test like ordinary stock, in line with `ModifyItems`,
// which opens only cases marked `IsOpen`.
bool IsGrantedUnitByUnit(const ItemTemplate& itemTemplate, const GameData& gameData) {
    switch (itemTemplate.Type) {
        case ItemType::Weapon:
        case ItemType::Car: return true;
        case ItemType::Case:
            if (gameData.GetCaseTemplate(itemTemplate.Id).IsOpen) return true;
            [[fallthrough]];
        default: return HasFlag(itemTemplate.InitialFlags, ItemFlags::NotStackable);
    }
}

bool ModifyItems(const ItemTemplate& itemTemplate, std::int32_t& quantity, ExecutionContext& context, Options options) {
    const auto& gameData = context.GameData();
    const auto& id = itemTemplate.Id;
    switch (itemTemplate.Type) {
        case ItemType::Weapon: return AddWeapon(gameData.GetWeaponTemplate(id), quantity, context, options);
        case ItemType::Car: return AddCar(gameData.GetCarTemplate(id), quantity, context, options);
        case ItemType::Playcard: return AddPlaycard(gameData.GetPlaycardTemplate(id), quantity, context, options);
        case ItemType::UpgradeToken:
            return ApplyUpgradeToken(gameData.GetUpgradeTokenTemplate(id), quantity, context, options.SkipErrors);
        case ItemType::BuffToken: return AddBuff(gameData.GetBuff(id), quantity, context, options.SkipErrors);
        case ItemType::Case:
            // Only a gain opens the case. Taking one away goes down the stock path, as does any
            // change to a closed case.
            if (const auto& caseTemplate = gameData.GetCaseTemplate(id); caseTemplate.IsOpen && quantity > 0) {
                return AddOpenCase(caseTemplate, quantity, context, options.Flags);
            }
            [[fallthrough]];
        default: return ModifyStock(itemTemplate, quantity, context, options);
    }
}

bool ModifyItems(std::string_view itemTemplateId, std::int32_t& quantity, ExecutionContext& context, Options options) {
    return ModifyItems(context.GameData().GetItemTemplate(itemTemplateId), quantity, context, options);
}

bool AddItem(const ItemTemplate& itemTemplate, std::int32_t quantity, ExecutionContext& context, Options options) {
    quantity = Gain(quantity);
    return ModifyItems(itemTemplate, quantity, context, options);
}

bool AddItem(std::string_view itemTemplateId, std::int32_t quantity, ExecutionContext& context, Options options) {
    return AddItem(context.GameData().GetItemTemplate(itemTemplateId), quantity, context, options);
}

bool SubtractItem(const ItemTemplate& itemTemplate, std::int32_t quantity, ExecutionContext& context, Options options) {
    quantity = Loss(quantity);
    return ModifyItems(itemTemplate, quantity, context, options);
}

bool SubtractItem(std::string_view itemTemplateId, std::int32_t quantity, ExecutionContext& context, Options options) {
    return SubtractItem(context.GameData().GetItemTemplate(itemTemplateId), quantity, context, options);
}

bool AddReward(Dictionary<std::string, std::int32_t>& reward, ExecutionContext& context, Options options) {
    return ModifyEach(reward, Gain, context, options);
}

bool SubtractCost(Dictionary<std::string, std::int32_t>& cost, ExecutionContext& context, Options options) {
    return ModifyEach(cost, Loss, context, options);
}

// Weighs the eligible drops, picks one, then draws its quantity. Both draws use the context's
// random source in that order, so swapping them would change the outcome for a given random state.
// Answers false when nothing is eligible or the quantity is 0.
bool AddDrop(const ReadOnlyList<ItemDrop>& drop, ExecutionContext& context, bool skipErrors) {
    const auto& player = context.Get<PlayerHelper>();
    MagicBag<const ItemDrop*> bag;
    for (const auto& candidate : drop) {
        const auto& item = *candidate.Item;
        if (!item.IsUnloked(player) && !player.UnlockedItems().Contains(item.Id)) continue;

        float chance = candidate.DropChance;
        // Copies already held reshape a playcard's chance through the shop's formula. Other types
        // count as 0 held and keep their listed chance, as does a playcard not yet owned.
        if (const auto held = item.Type == ItemType::Playcard ? player.Items().GetQuantity(item.Id) : 0; held > 0) {
            chance = context.GameData().ShopSettings().PlaycardDuplicateDropChanceFormula.Invoke(chance, held);
        }
        bag.Add(&candidate, chance);
    }
    if (bag.IsEmpty()) return false;

    const auto& chosen = *bag.Choose(context.Random());
    const auto amount = chosen.DrawQuantity(context.Random());
    return amount != 0 && AddItem(*chosen.Item, amount, context, {.SkipErrors = skipErrors});
}

// Tests the items against the player's present state, so it belongs after the change that may
// unlock something. `isNew` is what keeps items available earlier from being announced again.
void AnnounceUnlocked(FunctionRef<bool(const ItemTemplate&)> isNew, ExecutionContext& context) {
    // Currencies and cases are not worth announcing.
    constexpr std::array unannounced{ItemType::None, ItemType::Special, ItemType::Goods, ItemType::Case};
    const auto& player = context.Get<PlayerHelper>();
    std::vector<std::string> ids;
    for (const auto& item : context.GameData().GetItemTemplates()) {
        if (std::ranges::count(unannounced, item.Type) == 0 && isNew(item) && item.IsUnloked(player))
            ids.push_back(item.Id);
    }
    if (!ids.empty()) context.Raise(ItemsUnlockedEvent{.ItemTemplateIds = std::move(ids)});
}

// A change of -5 on an item of 5 deletes it. A change of -7 would leave -2, which throws unless
// `skipErrors` lets the item be deleted with what it has.
void ModifyInstanceQuantity(std::int32_t itemId, std::int32_t quantity, ExecutionContext& context, bool skipErrors) {
    const auto& items = context.Get<ItemsHelper>();
    auto& item = items.GetItem(itemId);
    if (quantity == 0) return;

    // The sum is kept in 64 bits and an excess is held at the largest 32-bit value, instead of
    // wrapping to a negative quantity.
    const auto newQuantity = std::int64_t{item.Quantity} + quantity;
    if (newQuantity > 0) {
        const auto before = items.GetQuantity(item.TemplateId);
        item.Quantity = static_cast<std::int32_t>(std::min<std::int64_t>(newQuantity, INT32_MAX));
        RaiseInstanceChanged(item, before, quantity, context);
    } else if (newQuantity == 0 || skipErrors) {
        RemoveInstance(itemId, context);
    } else {
        throw InvalidOperationException(
            Format("Not enought items of type {0} in item instance with id {1}.", item.TemplateId, itemId));
    }
}

// Splitting leaves the total as it was, so this raises `ItemUnstackedEvent` instead of the general
// change event. The numbers in it are the stack's own: 5 and 4 for a stack of 5.
std::int32_t UnstackInstance(std::int32_t itemId, ExecutionContext& context) {
    const auto& items = context.Get<ItemsHelper>();
    auto& stack = items.GetItem(itemId);
    if (stack.Quantity == 1) return itemId;

    const auto& itemTemplate = context.GameData().GetItemTemplate(stack.TemplateId);
    auto& unit = items.GetItem(detail::CreateItem(itemTemplate, 1, stack.Flags, context));
    unit.Flags = stack.Flags;
    const auto before = std::exchange(stack.Quantity, WrappingSubtract(stack.Quantity, 1));
    context.Raise(ItemUnstackedEvent{
        .ItemTemplateId = stack.TemplateId, .OriginalQuantity = before, .NewQuantity = stack.Quantity});
    return unit.Id;
}

void RemoveInstance(std::int32_t itemId, ExecutionContext& context) {
    const auto& items = context.Get<ItemsHelper>();
    auto* entity = items.Find(itemId);
    if (!entity) return;

    const auto& item = items.GetItem(*entity);
    entity->Delete();
    // The total is read after the deletion and the item's quantity is added back: 7 left and a
    // deleted stack of 3 report a change from 10 to 7.
    const auto before = WrappingAdd(items.GetQuantity(item.TemplateId), item.Quantity);
    RaiseInstanceChanged(item, before, WrappingNegate(item.Quantity), context);
}

// Having no component and being at `Occupation::None` mean the same, so a change to `None` removes
// the component instead of storing the value. Asking for the present occupation raises no event.
void ChangeInstanceOccupation(std::int32_t itemId, Occupation newOccupation, ExecutionContext& context) {
    const auto& items = context.Get<ItemsHelper>();
    auto* entity = items.Find(itemId);
    if (!entity) return;

    const auto* component = items.GetOccupation(*entity);
    const auto original = component ? component->Occupation : Occupation::None;
    if (original == newOccupation) return;

    if (newOccupation == Occupation::None) {
        entity->RemoveComponent<OccupationComponent>();
    } else {
        entity->AddComponent(OccupationComponent{.Occupation = newOccupation});
    }
    context.Raise(ItemOccupationChangedEvent{.ItemId = itemId,
                                             .ItemTemplateId = items.GetItem(*entity).TemplateId,
                                             .OriginalOccupation = original,
                                             .NewOccupation = newOccupation});
}

void ReEquipItemIfExist(const PlaycardComponent& playcard, std::int32_t itemId, ItemSlot slot,
                        ExecutionContext& context) {
    if (itemId < 1) throw ArgumentNullException("itemId");
    const auto& items = context.Get<ItemsHelper>();
    const auto& itemTemplate = context.GameData().GetItemTemplate(items.GetItem(itemId).TemplateId);
    if (items.GetQuantity(itemTemplate.Id) < 1) {
        // Unequipping comes first, while the entity can still be found: it clears the slot, raises
        // the event and returns the id that is then deleted.
        RemoveInstance(Playcards::UnequipItemInSlot(playcard.Id, slot, context), context);
    } else {
        // The worn instance stays, and stands for the unit taken.
        SubtractItem(itemTemplate, 1, context, {.SkipErrors = true});
    }
}

}  // namespace scorvex::strategy::Items

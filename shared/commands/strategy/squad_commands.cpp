/*
 * Changes who stands in the squad, what playcards wear, their level and the squad's car. Each
 * condition first makes sure that the ids name existing items of the right type, then tests the
 * state that the change needs. Most commits hand the work to the shared playcard rules; swapping
 * two members and changing the car arrange their own steps here. Those two depend on order,
 * because each place in the squad, and the car's role, is meant for one holder at a time.
 */
#include "shared/commands/strategy/squad_commands.h"

#include "shared/commands/strategy/command_support.h"
#include "shared/events/item_events.h"

namespace scorvex {

using namespace strategy;
using namespace strategy::Check;

SCORVEX_STRATEGY_COMMAND_IN("Playcards", AddToSquadCommand)

RequirementsBlock AddToSquadCommand::GetCondition() const {
    // The first two checks are marked `Stop` because the later ones read the item as a playcard,
    // which makes sense only once it exists and has that type. The other conditions here open in
    // the same way.
    return RequirementsBlock()
        .Add<ItemIsExists>(Stop, PlaycardItemId)
        .Add<ItemTypeIs>(Stop, PlaycardItemId, ItemType::Playcard)
        .Add<SquadNumberIsNotOutOfRange>(Continue, SquadOrdinalNumber)
        .Add<PlaycardIsNotBusy>(Continue, PlaycardItemId)
        .Add<PlaycardIsNotInSquad>(Continue, PlaycardItemId);
}

void AddToSquadCommand::Commit(ExecutionContext& context) {
    Playcards::AddToSquad(PlaycardItemId, SquadOrdinalNumber, context);
}

std::string AddToSquadCommand::ToString() const {
    return Format("{0}, Playcard Id: {1}, Squad Ordinal Number: {2}.", ShortName(), PlaycardItemId, SquadOrdinalNumber);
}

SCORVEX_STRATEGY_COMMAND_IN("Playcards", SwapSquadNumbersCommand)

RequirementsBlock SwapSquadNumbersCommand::GetCondition() const {
    // Both cards must already stand in the squad, since the commit gives each the number of the
    // other and a card outside has none to give.
    return RequirementsBlock()
        .Add<ItemIsExists>(Stop, FirstPlaycardItemId)
        .Add<ItemTypeIs>(Stop, FirstPlaycardItemId, ItemType::Playcard)
        .Add<ItemIsExists>(Stop, SecondPlaycardItemId)
        .Add<ItemTypeIs>(Stop, SecondPlaycardItemId, ItemType::Playcard)
        .Add<PlaycardIsInSquad>(Continue, FirstPlaycardItemId)
        .Add<PlaycardIsInSquad>(Continue, SecondPlaycardItemId);
}

void SwapSquadNumbersCommand::Commit(ExecutionContext& context) {
    const auto& items = context.Get<ItemsHelper>();
    // Both numbers are copied before anyone leaves, because leaving the squad gives the number up.
    // With members at 2 and 5, both places are emptied, then the first goes to 5 and the second to
    // 2.
    const auto firstNumber = items.GetPlaycard(FirstPlaycardItemId).SquadOrdinalNumber;
    const auto secondNumber = items.GetPlaycard(SecondPlaycardItemId).SquadOrdinalNumber;

    // Both leave first, so that neither is pushed out and stripped of supplies.
    Playcards::RemoveFromSquad(FirstPlaycardItemId, context);
    Playcards::RemoveFromSquad(SecondPlaycardItemId, context);
    Playcards::AddToSquad(FirstPlaycardItemId, secondNumber, context);
    Playcards::AddToSquad(SecondPlaycardItemId, firstNumber, context);
}

std::string SwapSquadNumbersCommand::ToString() const {
    return Format("{0}, First Playcard Id: {1}, Second Playcard Id: {2}.", ShortName(), FirstPlaycardItemId,
                  SecondPlaycardItemId);
}

SCORVEX_STRATEGY_COMMAND_IN("Playcards", EquipItemCommand)

RequirementsBlock EquipItemCommand::GetCondition() const {
    return RequirementsBlock()
        .Add<ItemIsExists>(Stop, PlaycardItemId)
        .Add<ItemTypeIs>(Stop, PlaycardItemId, ItemType::Playcard)
        .Add<PlaycardIsNotBusy>(Continue, PlaycardItemId)
        .Add<PlaycardCanEquipItem>(Continue, PlaycardItemId, ItemId)
        .Add<ItemIsExists>(Stop, ItemId)
        .Add<ItemFitsInSlot>(Continue, ItemId, Slot)
        .Add<ItemIsNotEquipped>(Continue, ItemId)
        .Add<ItemIsNotOccupied>(Continue, ItemId);
}

// `Wear` is not told the slot. `Slot` serves the condition, which makes sure that the item fits
// there, and the text form, so the place where the item ends up follows from the item itself.
void EquipItemCommand::Commit(ExecutionContext& context) { Playcards::Wear(PlaycardItemId, ItemId, context); }

std::string EquipItemCommand::ToString() const {
    return Format("{0}, Item Id: {1}, Slot: {2}, Playcard Id: {3}.", ShortName(), ItemId, Slot, PlaycardItemId);
}

SCORVEX_STRATEGY_COMMAND_IN("Playcards", UnequipItemCommand)

RequirementsBlock UnequipItemCommand::GetCondition() const {
    // An empty slot is refused by the last check, so the commit can count on something to take
    // off.
    return RequirementsBlock()
        .Add<ItemIsExists>(Stop, PlaycardItemId)
        .Add<ItemTypeIs>(Stop, PlaycardItemId, ItemType::Playcard)
        .Add<PlaycardIsNotBusy>(Continue, PlaycardItemId)
        .Add<PlaycardHasItemInSlot>(Continue, PlaycardItemId, Slot);
}

void UnequipItemCommand::Commit(ExecutionContext& context) {
    Playcards::UnequipItemInSlot(PlaycardItemId, Slot, context);
}

std::string UnequipItemCommand::ToString() const {
    return Format("{0}, Slot: {1}, Playcard Id: {2}.", ShortName(), Slot, PlaycardItemId);
}

SCORVEX_STRATEGY_COMMAND_IN("Playcards", UpgradePlaycardCommand)

RequirementsBlock UpgradePlaycardCommand::GetCondition() const {
    // `IsPaid` goes to both upgrade checks and to the commit. The three must get the same value,
    // or the cost tested would belong to another kind of upgrade than the one carried out.
    return RequirementsBlock()
        .Add<ItemIsExists>(Stop, PlaycardItemId)
        .Add<ItemTypeIs>(Stop, PlaycardItemId, ItemType::Playcard)
        .Add<ItemIsNotOccupied>(Continue, PlaycardItemId)
        .Add<PlaycardCanBeUpgraded>(Continue, PlaycardItemId, IsPaid)
        .Add<HaveEnoughItemsForPlaycardUpgrade>(Continue, PlaycardItemId, IsPaid);
}

void UpgradePlaycardCommand::Commit(ExecutionContext& context) {
    Playcards::UpgradePlaycard(PlaycardItemId, context, IsPaid);
}

std::string UpgradePlaycardCommand::ToString() const {
    return Format("{0}, Playcard Id: {1}.", ShortName(), PlaycardItemId);
}

SCORVEX_STRATEGY_COMMAND_IN("Cars", SetCarToSquadCommand)

RequirementsBlock SetCarToSquadCommand::GetCondition() const {
    // `CarIsNotInSquad` keeps the commit from replacing a car with itself, which would raise a
    // removal and an addition though nothing had changed.
    return RequirementsBlock()
        .Add<ItemIsExists>(Stop, CarItemId)
        .Add<ItemTypeIs>(Stop, CarItemId, ItemType::Car)
        .Add<ItemIsNotOccupied>(Continue, CarItemId)
        .Add<CarIsNotInSquad>(Continue, CarItemId);
}

void SetCarToSquadCommand::Commit(ExecutionContext& context) {
    const auto& items = context.Get<ItemsHelper>();
    const auto isInSquad = [&](const Entity& car) { return items.GetCar(car).IsInSquad; };
    // Finds the car to replace, or null if the squad has none yet, in which case no removal is
    // announced. Only the first match is cleared, so this relies on at most one car having the
    // flag, a rule that the commit itself keeps up.
    if (const auto* entity = items.ListCars(isInSquad).FirstOrNull()) {
        auto& previous = items.GetCar(*entity);
        previous.IsInSquad = false;
        context.Raise(CarRemovedFromSquadEvent{.CarTemplateId = previous.TemplateId});
    }
    auto& car = items.GetCar(CarItemId);
    // Set after the search above: had the new car been flagged first, the search could have found
    // it and cleared it again. Listeners therefore hear of the removal before the addition.
    car.IsInSquad = true;
    context.Raise(CarAddedToSquadEvent{.CarTemplateId = car.TemplateId});
}

std::string SetCarToSquadCommand::ToString() const { return Format("{0}, CarItemId Id: {1}.", ShortName(), CarItemId); }

}  // namespace scorvex

#include "shared/data/strategy/cases.h"

#include <array>

namespace scorvex {

const ReadOnlyList<CaseDropSlot>& CaseTemplate::GetDropSlots(std::int32_t playerLevel) const {
    const std::array byLevel{&DropSlotsLevel1, &DropSlotsLevel2, &DropSlotsLevel3, &DropSlotsLevel4, &DropSlotsLevel5,
                             &DropSlotsLevel6, &DropSlotsLevel7, &DropSlotsLevel8, &DropSlotsLevel9, &DropSlotsLevel10};
    if (playerLevel < 2 || playerLevel > std::ssize(byLevel)) return DropSlotsLevel1;
    // An absent table steps down a level; a present, empty one ends the walk and gives nothing.
    for (auto level = playerLevel; level >= 2; --level) {
        const auto& slots = *byLevel[static_cast<std::size_t>(level - 1)];
        if (slots.IsPresent()) return slots;
    }
    return DropSlotsLevel1;
}

}  // namespace scorvex

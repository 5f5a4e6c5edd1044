#include "shared/data/strategy/cases.h"

#include <array>

namespace scorvex {

const ReadOnlyList<CaseDropSlot>& CaseTemplate::GetDropSlots(std::int32_t playerLevel) const {
    const std::array byLevel{&DropSlotsLevel1, &DropSlotsLevel2, &DropSlotsLevel3, &DropSlotsLevel4, &DropSlotsLevel5,
                             &DropSlotsLevel6, &DropSlotsLevel7, &DropSlotsLevel8, &DropSlotsLevel9, &DropSlotsLevel10};
    if (playerLevel < 1 || playerLevel > std::ssize(byLevel)) return DropSlotsLevel1;
    return *byLevel[static_cast<std::size_t>(playerLevel - 1)];
}

}  // namespace scorvex

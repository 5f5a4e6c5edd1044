/*
 * Dereferences a squad's four separate playcard references into one array of plain pointers.
 */
#include "shared/data/battle/bots.h"

#include "shared/data/strategy/playcards.h"

namespace scorvex {

std::array<const PlaycardTemplate*, 4> SquadTemplate::Playcards() const {
    return {&*Playcard1, &*Playcard2, &*Playcard3, &*Playcard4};
}

}  // namespace scorvex

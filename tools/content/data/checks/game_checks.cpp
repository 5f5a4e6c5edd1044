/*
 * Lists the checks for the game's own data, each wrapped by `AsContentCheck` to receive an
 * `Inspection`; `BuildGameData` runs them in the order given here.
 */
#include "tools/content/data/checks/game_checks.h"

#include "tools/content/data/checks/battle_checks.h"
#include "tools/content/data/checks/city_checks.h"

namespace scorvex::content {

std::vector<ContentCheck> GameChecks() {
    return {
        AsContentCheck(CheckAbilities),    AsContentCheck(CheckFighters), AsContentCheck(CheckBattlefields),
        AsContentCheck(CheckNamedRecords), AsContentCheck(CheckEconomy),  AsContentCheck(CheckProgression),
        AsContentCheck(CheckFirstStart),
    };
}

}  // namespace scorvex::content

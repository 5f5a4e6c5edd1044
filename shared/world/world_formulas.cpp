/*
 * Gathers the formula types of all areas into one shared registry and loads game data against it.
 */
#include "shared/world/world_formulas.h"

#include "expression/type_registry.h"
#include "shared/data/formulas/formula_registry.h"
#include "shared/data/schema/game_data_types.h"
#include "shared/events/tracked_events.h"
#include "shared/world/strategy/strategy_formulas.h"
#include "shared/world/tactical/tactical_formulas.h"

namespace scorvex {

const expression::TypeRegistry& WorldFormulaTypes() {
    // Filled once, on the first call; the language makes concurrent first calls wait for it.
    static const expression::TypeRegistry registry = [] {
        expression::TypeRegistry types;
        RegisterGameDataTypes(types);
        RegisterFormulaTypes(types);
        RegisterTacticalFormulaTypes(types);
        RegisterStrategyFormulaTypes(types);
        RegisterTrackedEvents(types);
        return types;
    }();
    return registry;
}

std::unique_ptr<GameData> ReadGameData(std::string_view data, DataFormat format, GameDataOptions options) {
    // Replaces whatever registry the caller had set, in a copy of the options. The pointer stays
    // valid because the registry is static.
    options.FormulaTypes = &WorldFormulaTypes();
    return std::make_unique<GameData>(data, format, options);
}

}  // namespace scorvex

/*
 * Fills a formula type registry with the game data's types: first GameData, then for each schema
 * its record table and computed members, last the methods of ability templates.
 */
#include "shared/data/schema/game_data_types.h"

#include "expression/type_registry.h"
#include "shared/data/battle/abilities.h"
#include "shared/data/formulas/formula_registry.h"
#include "shared/data/game_data.h"
#include "shared/data/schema/schema.h"

namespace scorvex {

void RegisterGameDataTypes(expression::TypeRegistry& types) {
    types.Add<GameData>("GameData");
    for (const auto& schema : SchemaSet::All().Schemas()) {
        // Describing a record brings the enumerations of its fields with it.
        types.Publish(types.Describe(schema->Table()), schema->Name());
        schema->ExposeComputedMembers(types);
    }
    types.Add<AbilityTemplate>()
        .Method("IsPassive", &AbilityTemplate::IsPassive)
        .Method("IsEqualsOrDescendantOf", &AbilityTemplate::IsEqualsOrDescendantOf, {"baseAbilityTemplate"});
}

const expression::TypeRegistry& DataLayerFormulaTypes() {
    // Built at the first call and kept from then on, so the returned reference stays valid between
    // calls. Later calls register nothing again.
    static const expression::TypeRegistry registry = [] {
        expression::TypeRegistry types;
        RegisterGameDataTypes(types);
        RegisterFormulaTypes(types);
        return types;
    }();
    return registry;
}

}  // namespace scorvex

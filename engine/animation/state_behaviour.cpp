/*
 * Turns one entry of a controller's file into a behaviour prototype. The class name is looked up
 * in the registry, a fresh instance is made and its fields are filled, and the result is paired
 * with the class's copy function, from which further instances are cloned.
 */
#include "engine/animation/state_behaviour.h"

#include <fmt/format.h>

#include "base/text.h"
#include "engine/core/engine.h"
#include "engine/templates/field_reader.h"

namespace scorvex::engine {

BehaviourPrototype StateBehaviours::Read(const Setting& setting, std::string_view key) const {
    const bool hasFields = setting.IsMap();
    if (hasFields && setting.Entries().size() != 1) setting.Fail("expected a behaviour's class name with its fields");
    const Setting& name = hasFields ? setting.Entries().front() : setting;
    const std::string& className = hasFields ? name.Key() : name.AsText();
    const auto found = classes_.find(className);
    if (found == classes_.end()) {
        std::vector<std::string> known;
        for (const auto& [known_name, _] : classes_) known.push_back(known_name);
        name.Fail(fmt::format("there is no state behaviour '{}' (there are: {})", className, Join(", ", known)));
    }

    std::shared_ptr<StateBehaviour> value = found->second.Make();
    // A map whose single entry holds nothing leaves the defaults in place, so a class without a
    // table is accepted there too.
    if (hasFields && !name.IsNothing()) {
        const RecordType* table = value->GetTable();
        if (!table) name.Fail(fmt::format("{} has no fields", className));
        FieldReader(key).Read({table, value.get()}, name);
    }
    return {className, std::move(value), found->second.Copy};
}

StateBehaviours& StateBehaviourClasses() { return Engine::Current().Service<StateBehaviours>(); }

}  // namespace scorvex::engine

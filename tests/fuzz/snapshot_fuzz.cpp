/*
 * Sends the input through two separate world services. The first loads it and its world is written
 * as MessagePack; the second loads those bytes and its world is written again for comparison.
 */
#include <cstdlib>

#include "base/wire.h"
#include "shared/world/snapshot.h"
#include "shared/world/tactical/tactical_components.h"
#include "shared/world/world_services.h"

using namespace scorvex;

namespace {

GameWorld& Load(WorldServices& services, std::string_view input) {
    // The wire types are registered once and shared by every later input.
    static const auto types = [] {
        WireTypes all;
        RegisterWorldRecords(all);
        return all;
    }();
    return services.Load(input.starts_with('{') ? FromJson<SerializableGameWorld>(input, &types)
                                                : FromMessagePack<SerializableGameWorld>(input, &types));
}

}  // namespace

/// A snapshot either fails cleanly, or gives a world whose own snapshot comes back as the same bytes.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    WorldServices first, second;
    try {
        auto& store = Load(first, {reinterpret_cast<const char*>(data), size}).World;
        // Asks for move graphs inside the try, so a grid that cannot give one counts as a refusal.
        for (const auto* entity : store.EntityManager.GetEntities(Aspect::All<GridComponent>())) {
            entity->RequireComponent<GridComponent>().GetMoveGraph();
        }
    } catch (const Exception&) {
        return 0;
    }
    // From here on nothing is caught: a world that loaded must also be written and loaded again,
    // and an exception ends the run just as differing bytes do.
    const SerializableGameWorld snapshot(first.World());
    snapshot.ToString();
    const auto bytes = ToMessagePack(snapshot);
    if (ToMessagePack(SerializableGameWorld(Load(second, bytes))) != bytes) std::abort();
    return 0;
}

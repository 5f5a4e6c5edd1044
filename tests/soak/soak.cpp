/*
 * Gives the soak tests their settings from the environment, a failure that names its place, a
 * comparison of two world snapshots and a tally. RequireSame compares the world's info first and
 * then the entities by position.
 */
#include "tests/soak/soak.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include <fmt/format.h>

#include "base/number_text.h"
#include "base/wire.h"

namespace scorvex::soak {
namespace {

// Only an unset variable gives the usual value; one that is set goes to the parser whatever it
// holds.
int Setting(const char* name, int usual) {
    const char* text = std::getenv(name);
    return text ? ParseNumber<std::int32_t>(text) : usual;
}

// Sorts a copy by table name, so the snapshot keeps its own order.
SerializableEntity InFixedOrder(SerializableEntity entity) {
    auto components = *entity.Components;
    std::ranges::sort(components, {}, [](const AnyComponent& component) { return component.GetTable().Name(); });
    entity.Components = std::move(components);
    return entity;
}

template <class Record>
void RequireSameBytes(const Record& played, const Record& replayed) {
    if (ToMessagePack(played) == ToMessagePack(replayed)) return;

    constexpr std::size_t Context = 150;
    const auto ours = ToJson(played);
    const auto theirs = ToJson(replayed);
    // A first difference at 400 shows characters 250 to 549 of both texts; one at 40 starts at 0,
    // as the minimum keeps the unsigned subtraction from wrapping.
    const auto same = static_cast<std::size_t>(std::ranges::mismatch(ours, theirs).in1 - ours.begin());
    const auto from = same - std::min(same, Context);
    Fail(fmt::format("The worlds differ:\n{}\n{}", ours.substr(from, 2 * Context), theirs.substr(from, 2 * Context)));
}

}  // namespace

int Size(int usual) { return Setting("SCORVEX_SOAK", usual); }

int FirstSeed() { return Setting("SCORVEX_SOAK_SEED", 0); }

// The default location is that of the caller, so SOAK_REQUIRE reports the line of the check.
void Fail(std::string_view what, std::source_location where) {
    const auto file = std::filesystem::path(where.file_name()).filename().string();
    throw Exception(fmt::format("{}:{}: {}", file, where.line(), what));
}

void RequireSame(const SerializableGameWorld& played, const SerializableGameWorld& replayed) {
    RequireSameBytes(*played.Info, *replayed.Info);
    const auto& ours = *played.World->Entities;
    const auto& theirs = *replayed.World->Entities;
    SOAK_REQUIRE(ours.size() == theirs.size());
    for (std::size_t i = 0; i < ours.size(); ++i) RequireSameBytes(InFixedOrder(ours[i]), InFixedOrder(theirs[i]));
}

std::vector<std::string> Tally::Missing(std::vector<std::string> names) const {
    std::erase_if(names, [&](const std::string& name) { return counts_.contains(name); });
    return names;
}

std::string Tally::ToString() const {
    return Join(", ", counts_, [](const auto& entry) { return fmt::format("{} {}", entry.first, entry.second); });
}

}  // namespace scorvex::soak

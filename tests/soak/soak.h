#pragma once

#include <map>
#include <source_location>
#include <string>
#include <string_view>
#include <vector>

#include "shared/world/snapshot.h"

// What the soak tests share. SCORVEX_SOAK sets their size, and SCORVEX_SOAK_SEED the first seed, so a failure that
// names seed 4711 is played again with SCORVEX_SOAK=1 SCORVEX_SOAK_SEED=4711.
namespace scorvex::soak {

int Size(int usual);
int FirstSeed();

/// Ends the run of one seed, with the condition's text, unless the condition holds.
#define SOAK_REQUIRE(...) ((__VA_ARGS__) ? void() : ::scorvex::soak::Fail(#__VA_ARGS__))
[[noreturn]] void Fail(std::string_view what, std::source_location where = std::source_location::current());

/// Fails at the first entity whose bytes differ. The order of one entity's components is left aside: it follows the
/// order in which a world was first asked about each class, and nothing depends on it.
void RequireSame(const SerializableGameWorld& played, const SerializableGameWorld& replayed);

/// How often each of a number of things has happened.
class Tally {
public:
    void Add(const std::string& name) { ++counts_[name]; }
    /// Those of the names that never did.
    std::vector<std::string> Missing(std::vector<std::string> names) const;
    /// Such as "Move 12, Reload 3".
    std::string ToString() const;

private:
    std::map<std::string, int> counts_;
};

}  // namespace scorvex::soak

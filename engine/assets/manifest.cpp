/*
 * Reads and writes a platform's bundle list as JSON and answers questions about it, above all in
 * which order bundles must be loaded. Lookups scan the list by name, and those that go through
 * `Require` throw for a name that is not listed. The pointers and references handed out point into
 * `Bundles`, so they hold only while that vector is unchanged.
 */
#include "engine/assets/manifest.h"

#include <algorithm>
#include <unordered_set>

#include "base/record.h"
#include "base/text.h"
#include "base/wire.h"
#include "engine/device/files.h"

namespace scorvex::engine {
namespace {

const BundleInfo& Require(const Manifest& manifest, std::string_view name) {
    const BundleInfo* bundle = manifest.Find(name);
    if (!bundle) throw Exception("Bundle with name " + std::string(name) + " not found");
    return *bundle;
}

// Walks depth first and adds a bundle after its dependencies: if A needs B and C, and B needs C,
// asking for A gives C, B, A. Marking a bundle as seen before descending also ends the recursion
// when dependencies form a circle.
void AddInLoadOrder(const Manifest& manifest, std::span<const std::string> names,
                    std::unordered_set<const BundleInfo*>& seen, std::vector<const BundleInfo*>& order) {
    for (const std::string& name : names) {
        const BundleInfo& bundle = Require(manifest, name);
        if (!seen.insert(&bundle).second) continue;
        AddInLoadOrder(manifest, bundle.Dependencies, seen, order);
        order.push_back(&bundle);
    }
}

}  // namespace

SCORVEX_TABLE(BundleInfo,
              .With({SCORVEX_FIELD(Name).OnWire("name"), SCORVEX_FIELD(Hash).OnWire("hash"),
                     SCORVEX_FIELD(Assets).OnWire("assets"), SCORVEX_FIELD(Dependencies).OnWire("dependencies"),
                     SCORVEX_FIELD(Size).OnWire("size")}))

Manifest Manifest::Parse(std::string_view json) {
    Manifest manifest{FromJson<std::vector<BundleInfo>>(json)};
    for (const BundleInfo& bundle : manifest.Bundles) {
        if (!IsSafeRelativePath(bundle.Name)) throw InvalidDataException("'" + bundle.Name + "' is no bundle name.");
    }
    return manifest;
}

// The qualified name is needed, since the member `ToJson` hides the free function here.
std::string Manifest::ToJson() const { return scorvex::ToJson(Bundles); }

const BundleInfo* Manifest::Find(std::string_view name) const {
    const auto found = std::ranges::find(Bundles, name, &BundleInfo::Name);
    return found == Bundles.end() ? nullptr : &*found;
}

const std::vector<std::string>& Manifest::GetAllDependencies(std::string_view name) const {
    return Require(*this, name).Dependencies;
}

// A bundle is listed once however many of its assets match, in manifest order.
std::vector<std::string> Manifest::GetBundlesByAssets(std::span<const std::string> assets) const {
    const auto isWanted = [&](const std::string& entry) {
        return std::ranges::any_of(assets, [&](const std::string& text) { return Contains(entry, text); });
    };
    std::vector<std::string> names;
    for (const BundleInfo& bundle : Bundles) {
        if (std::ranges::any_of(bundle.Assets, isWanted)) names.push_back(bundle.Name);
    }
    return names;
}

std::vector<const BundleInfo*> Manifest::InLoadOrder(std::span<const std::string> names) const {
    std::unordered_set<const BundleInfo*> seen;
    std::vector<const BundleInfo*> order;
    AddInLoadOrder(*this, names, seen, order);
    return order;
}

}  // namespace scorvex::engine

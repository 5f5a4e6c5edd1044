/*
 * Maps class names to component types and data asset kinds, so that a name read as text leads to a
 * type. Both tables hold plain pointers, so whatever is added must outlive the registry.
 */
#include "engine/scene/component_registry.h"

#include "base/failures.h"
#include "engine/animation/animator.h"
#include "engine/sound/sound_source.h"
#include "engine/ui/components.h"
#include "engine/video/video_player.h"
#include "engine/world/world.h"

namespace scorvex::engine {

void ComponentRegistry::Add(std::string name, const ComponentType& type) {
    // An existing entry is left alone by emplace, so adding one type twice under a name does
    // nothing, while another type under that name throws.
    const auto [entry, added] = components_.emplace(std::move(name), &type);
    if (entry->second != &type) throw InvalidOperationException("Two components are named '" + entry->first + "'.");
}

const ComponentType* ComponentRegistry::Find(std::string_view name) const {
    const auto found = components_.find(name);
    return found == components_.end() ? nullptr : found->second;
}

const AssetKind* ComponentRegistry::FindDataAsset(std::string_view className) const {
    const auto found = dataAssets_.find(className);
    return found == dataAssets_.end() ? nullptr : found->second;
}

void RegisterEngineComponents(ComponentRegistry& registry) {
    registry.Add<Animator, SoundSource, SoundListener, VideoPlayer>();
    RegisterUiComponents(registry);
    RegisterWorldComponents(registry);
}

}  // namespace scorvex::engine

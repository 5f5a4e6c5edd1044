#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/asset_kind.h"
#include "engine/scene/component.h"

namespace scorvex::engine {

/// The classes that content files may name.
class ComponentRegistry {
public:
    /// Makes components known by their class names.
    template <class... Components>
    void Add() {
        (Add(ComponentTypeOf<Components>().Name, ComponentTypeOf<Components>()), ...);
    }
    /// Makes one known by another name too.
    template <class T>
    void AddAlias(std::string name) {
        Add(std::move(name), ComponentTypeOf<T>());
    }
    void Add(std::string name, const ComponentType& type);
    const ComponentType* Find(std::string_view name) const;

    /// Lets the content build check the files of a plain data asset.
    template <class T>
    void AddDataAsset() {
        dataAssets_.emplace(T::Table().Name(), &AssetKindOf<T>());
    }
    const AssetKind* FindDataAsset(std::string_view className) const;

private:
    std::map<std::string, const ComponentType*, std::less<>> components_;
    std::map<std::string, const AssetKind*, std::less<>> dataAssets_;
};

/// Adds the engine's own components.
void RegisterEngineComponents(ComponentRegistry& registry);

}  // namespace scorvex::engine

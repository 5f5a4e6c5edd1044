#pragma once

#include <string>
#include <string_view>

#include "shared/world/service_provider.h"
#include "shared/world/store/entity.h"

namespace scorvex {

class EntityNotInGroupArgumentException : public ArgumentException {
public:
    EntityNotInGroupArgumentException(std::string_view group, std::string_view paramName);
};

/// The base of every rule helper. A helper keeps no game state: each read goes to the provider's current world.
class HelperBase : public IServiceProvider {
public:
    explicit HelperBase(const IServiceProvider& serviceProvider) : serviceProvider_(serviceProvider) {}
    HelperBase(const HelperBase&) = delete;
    HelperBase& operator=(const HelperBase&) = delete;

    const scorvex::GameData& GameData() const { return Services().Get<scorvex::GameData>(); }
    EntityWorld& World() const;

    /// The provider that the helper was made with. Helpers with a `Get` or `Find` of their own look services up here.
    const IServiceProvider& Services() const { return serviceProvider_; }
    bool GetService(ServiceRequest& request) const final { return serviceProvider_.GetService(request); }

protected:
    /// The component of an entity that must be in `group`; absent when the entity has none.
    template <class T>
    static Shared<T> FindComponentInGroup(const Entity& entity, std::string_view group, std::string_view paramName) {
        RequireGroup(entity, group, paramName);
        return entity.GetComponent<T>();
    }

    /// The same for a component that the entity must have.
    template <class T>
    static T& GetComponentInGroup(const Entity& entity, std::string_view group, std::string_view paramName) {
        RequireGroup(entity, group, paramName);
        return entity.RequireComponent<T>();
    }

    static void RequireGroup(const Entity& entity, std::string_view group, std::string_view paramName);

private:
    const IServiceProvider& serviceProvider_;
};

}  // namespace scorvex

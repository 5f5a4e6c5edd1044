#pragma once

#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace scorvex {

class GameData;

/// How a service is handed out: as itself, except that nobody changes the game data through a provider.
template <class T>
using Service = std::conditional_t<std::is_same_v<T, GameData>, const GameData, T>;

/// Identifies a service class by the address of its one instance of this record. The class may be incomplete.
struct ServiceType {
    const std::type_info& (*PointerType)();
};

template <class T>
inline constexpr ServiceType ServiceTypeOf{[]() -> const std::type_info& { return typeid(std::remove_const_t<T>*); }};

/// A question put to a provider. It takes only an answer of the class asked for, so a lookup cannot be mistyped:
///
///     bool GetService(ServiceRequest& request) const override {
///         return request.Offer(*world_) || request.Offer<ILogManager>(*logs_) || parent_.GetService(request);
///     }
class ServiceRequest {
public:
    explicit ServiceRequest(const ServiceType& type) : type_(&type) {}

    const ServiceType& Type() const { return *type_; }

    /// Whether `T` is what is asked for; lets a provider make a costly service only on demand.
    template <class T>
    bool Wants() const {
        return type_ == &ServiceTypeOf<Service<T>>;
    }

    /// Answers the request when it asks for `T`.
    template <class T>
    bool Offer(T& service) {
        if (!Wants<T>()) return false;
        answer_ = &service;
        return true;
    }

private:
    friend class IServiceProvider;
    friend class ServiceContainer;

    const ServiceType* type_;
    const void* answer_ = nullptr;
};

/// The one lookup by type through which rules reach the game data, the world, its clock and its helpers.
/// Providers are layered: each hands what it does not hold to the provider it was made with.
class IServiceProvider {
public:
    virtual ~IServiceProvider() = default;

    /// Offers the provider's services to the request; true when one was taken.
    virtual bool GetService(ServiceRequest& request) const = 0;

    /// The service of class `T`, or null.
    template <class T>
    Service<T>* Find() const {
        ServiceRequest request(ServiceTypeOf<Service<T>>);
        GetService(request);
        return static_cast<Service<T>*>(const_cast<void*>(request.answer_));
    }

    /// The service of class `T`; fails when nobody holds one.
    template <class T>
    Service<T>& Get() const {
        auto* service = Find<T>();
        if (!service) FailToResolve(ServiceTypeOf<Service<T>>);
        return *service;
    }

private:
    [[noreturn]] void FailToResolve(const ServiceType& type) const;
};

/// A provider that is filled at run time. It owns none of its services.
class ServiceContainer : public IServiceProvider {
public:
    explicit ServiceContainer(const IServiceProvider* parent = nullptr) : parent_(parent) {}

    /// Holds `service` under the class `T`, in place of any earlier one.
    template <class T>
    void Add(T& service) {
        Put(ServiceTypeOf<Service<T>>, &service);
    }

    bool GetService(ServiceRequest& request) const override;

private:
    struct Entry {
        const ServiceType* Type;
        const void* Instance;
    };

    void Put(const ServiceType& type, const void* instance);

    const IServiceProvider* parent_;
    std::vector<Entry> entries_;
};

}  // namespace scorvex

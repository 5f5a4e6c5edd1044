/*
 * Finds a service by the address of its type record, first among the container's own entries and
 * then in its parent, and throws a readable error when a required one is missing.
 */
#include "shared/world/service_provider.h"

#include <cstdlib>
#include <memory>

#include <cxxabi.h>
#include <fmt/format.h>

#include "base/class_name.h"
#include "base/failures.h"

namespace scorvex {
namespace {

std::string QualifiedName(const std::type_info& type) {
    // The demangler allocates the name with malloc, hence `free`; if it fails, the raw name is
    // used.
    const std::unique_ptr<char, decltype(&std::free)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, nullptr),
                                                           &std::free);
    return name ? name.get() : type.name();
}

}  // namespace

void IServiceProvider::FailToResolve(const ServiceType& type) const {
    auto serviceName = QualifiedName(type.PointerType());
    // The record describes a pointer to the class, so "scorvex::GameWorld*" is cut to
    // "scorvex::GameWorld".
    if (serviceName.ends_with('*')) serviceName.pop_back();
    throw InvalidOperationException(fmt::format("Unable to resolve service of type '{0}' in '{1}' service provider.",
                                                serviceName, ClassName(typeid(*this))));
}

bool ServiceContainer::GetService(ServiceRequest& request) const {
    for (const auto& entry : entries_) {
        if (entry.Type != request.type_) continue;
        request.answer_ = entry.Instance;
        return true;
    }
    return parent_ && parent_->GetService(request);
}

void ServiceContainer::Put(const ServiceType& type, const void* instance) {
    // Removing the old entry keeps one per type, so the first match in a lookup is the only one.
    std::erase_if(entries_, [&](const Entry& entry) { return entry.Type == &type; });
    entries_.push_back({&type, instance});
}

}  // namespace scorvex

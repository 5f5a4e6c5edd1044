/*
 * Builds, searches, compares and prints chains of causes, each link pointing to its parent through
 * a shared reference. Chains may share their upper links, which is why destruction watches the use
 * count and comparison can end early. Each walk is a loop up the parents that ends at an absent
 * one.
 */
#include "shared/world/identity.h"

#include <fmt/format.h>

#include "base/numerics.h"
#include "shared/world/wire_namespaces.h"

namespace scorvex {

SCORVEX_WIRE_RECORD(wire_namespace::TacticalComponents, Identity, Id, TemplateId, Type, Parent)

std::string IdentityRef::ToString() const { return *this ? get()->ToString() : std::string(); }

bool IdentityRef::operator==(const IdentityRef& other) const {
    // Two absent references are equal, and an absent one differs from any present one.
    return get() && other ? *get() == *other : get() == other.get();
}

const TypeInfo& IdentityRef::DescribeType() { return detail::TheOne<detail::PointerInfo<IdentityRef>>(); }

Identity::Identity(std::string id, Text templateId, IdentityType type, IdentityRef parent)
    : Id(std::move(id)), TemplateId(std::move(templateId)), Type(type), Parent(std::move(parent)) {}

Identity::Identity(std::int32_t id, Text templateId, IdentityType type, IdentityRef parent)
    : Identity(std::to_string(id), std::move(templateId), type, std::move(parent)) {}

Identity::~Identity() {
    // Holding the next link while its only holder goes frees the chain one link at a time.
    for (auto link = std::move(Parent); link.Pointer().use_count() == 1;) {
        // The link is const, so its parent is copied rather than moved. The copy keeps the
        // parent's count at two while the old link dies, so that link's own destructor stops at
        // once instead of recursing.
        auto next = link->Parent;
        link = std::move(next);
    }
}

const IdentityRef& Identity::World() {
    static const IdentityRef world = Identity("World", std::nullopt, IdentityType::None, nullptr);
    return world;
}

IdentityRef Identity::FirstOrDefault(IdentityType type) const {
    if (Type == type) return *this;
    // This link is already ruled out, so the fallback in the call can only give an empty
    // reference.
    return LastOrDefault(type);
}

IdentityRef Identity::LastOrDefault(IdentityType type) const {
    // The search starts at the parent: in a chain of playcards 1 => 2 => 3, asking link 1 for a
    // playcard gives 2, whereas `FirstOrDefault` gives 1.
    for (const auto* link = &Parent; *link; link = &(*link)->Parent) {
        if ((*link)->Type == type) return *link;
    }
    return Type == type ? IdentityRef(*this) : IdentityRef();
}

bool Identity::operator==(const Identity& other) const {
    // The walk ends as equal once both sides reach the same link, or both run out together; a
    // chain that runs out first is unequal.
    for (auto *a = this, *b = &other; a != b; a = a->Parent.get(), b = b->Parent.get()) {
        if (!a || !b || a->Type != b->Type || a->Id != b->Id || a->TemplateId != b->TemplateId) return false;
    }
    return true;
}

std::int32_t Identity::GetHashCode() const {
    std::int32_t sum = 0;
    for (const auto* link = this; link; link = link->Parent.get()) {
        for (const auto term : {HashOf(link->Id), HashOf(OrEmpty(link->TemplateId)), HashOf(link->Type)}) {
            // A sum ignores order, so chains with the same links in another order share a hash and
            // only equality tells them apart.
            sum = WrappingAdd(sum, term);
        }
    }
    return sum;
}

std::string Identity::ToString() const {
    std::string text;
    for (const auto* link = this; link; link = link->Parent.get()) {
        const bool idSaysAll = IsNullOrEmpty(link->TemplateId) || link->TemplateId == link->Id;
        const auto name = idSaysAll ? link->Id : *link->TemplateId + " #" + link->Id;
        text += fmt::format("{0}[{1}]{2}", EnumName(link->Type), name, link->Parent ? " => " : "");
    }
    return text;
}

}  // namespace scorvex

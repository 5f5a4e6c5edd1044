#pragma once

#include <cstdint>
#include <string>

#include "base/record.h"
#include "base/text.h"

namespace scorvex {

class Entity;
struct Identity;

enum class IdentityType : std::int32_t {
    None,
    UtilityItem,
    Car,
    WeaponModification,
    Playcard,
    Weapon,
    Ability,
    Team,
    Position,
    Stuff,
    Talent,
    SkinSet,
    AmmoItem,
    ArmorItem,
    Effect,
    PlaycardEquipment
};
SCORVEX_ENUM(IdentityType, None, UtilityItem, Car, WeaponModification, Playcard, Weapon, Ability, Team, Position, Stuff,
             Talent, SkinSet, AmmoItem, ArmorItem, Effect, PlaycardEquipment)

/// How identities are held and passed: shared, unchangeable, possibly absent, and compared by value.
class IdentityRef : public Shared<const Identity> {
public:
    using Shared::Shared;

    /// Empty when absent.
    std::string ToString() const;
    bool operator==(const IdentityRef& other) const;

    static const TypeInfo& DescribeType();
};

/// One link of the chain that names a cause: this ability, of this weapon, held by this playcard, of this team.
/// Chains come from snapshots and can be long, so nothing here recurses.
struct Identity {
    std::string Id;
    Text TemplateId;
    IdentityType Type = IdentityType::None;
    IdentityRef Parent;  ///< What provided, holds or owns this.

    Identity() = default;
    Identity(std::string id, Text templateId, IdentityType type, IdentityRef parent);
    Identity(std::int32_t id, Text templateId, IdentityType type, IdentityRef parent);
    /// A playcard or placed object, followed by its team when it has one, and then by `parent`.
    explicit Identity(const Entity& entity, IdentityRef parent = nullptr);

    Identity(const Identity&) = default;
    Identity(Identity&&) = default;
    Identity& operator=(const Identity&) = default;
    Identity& operator=(Identity&&) = default;
    ~Identity();

    /// The cause of whatever no entity caused.
    static const IdentityRef& World();

    /// The first link of that type, from this one up.
    IdentityRef FirstOrDefault(IdentityType type) const;
    /// The first link of that type above this one; failing that this one, when it is of that type.
    IdentityRef LastOrDefault(IdentityType type) const;

    /// Compares the whole chains.
    bool operator==(const Identity& other) const;
    std::int32_t GetHashCode() const;
    /// Such as "Weapon[pistol #7] => Playcard[gunman #3] => Team[Team1]".
    std::string ToString() const;

    static const RecordType& Table();
};

}  // namespace scorvex

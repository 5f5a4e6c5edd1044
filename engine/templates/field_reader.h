#pragma once

#include <string>
#include <string_view>

#include "engine/scene/fields.h"
#include "engine/templates/setting.h"

namespace scorvex::engine {

class Theme;

/// Turns what a content file says into the values of fields.
class FieldReader {
public:
    /// `key` is that of the file, from which the names of other assets are resolved. `origin` is the node from which
    /// the names of nodes are; without one, a handle can only name a template.
    explicit FieldReader(std::string_view key, Node* origin = nullptr) : key_(key), origin_(origin) {}

    void Read(Ref field, const Setting& value) const;
    /// Sets the fields that `value` mentions.
    void ReadComponent(Component& component, const Setting& value) const;
    /// Binds each handle that `value` does not mention to the node that is named like it, at or below the origin.
    void BindTheRest(const RecordType& table, void* record, const Setting& value) const;

    Handle<Node> LoadTemplate(const Setting& name) const;
    /// Loads the asset that `value` names, or reads one that is written out in its place.
    std::shared_ptr<const Asset> LoadAsset(const AssetKind& kind, const Setting& value) const;

private:
    void ReadFields(const RecordType& table, void* record, const Setting& value, Component* component) const;
    void ReadList(const ListInfo& list, void* field, const Setting& value) const;
    void ReadOpaque(Ref field, const Setting& value) const;
    void ReadHandle(const HandleInfo& handle, void* field, const Setting& value) const;
    std::string Resolve(const Setting& name, std::string_view extension) const;
    AssetRef<Theme> GetTheme() const;
    Node& Origin(const Setting& value) const;

    std::string key_;
    Node* origin_;
};

/// The node that a content file means by `name`, seen from `origin`: the nearest of that name at or below it, or else
/// below the nearest ancestor that has one. Case does not matter. "Panel/Title" is a Title somewhere in Panel; "." is
/// the origin and ".." its parent. Fails at `name` when there is none, or when two are equally near.
Node& ResolveNode(Node& origin, const Setting& name);

/// A local rotation: `[x, y, z]` in degrees, or one number for a turn in the plane of the screen.
Vec3 ReadEuler(const Setting& value);

}  // namespace scorvex::engine

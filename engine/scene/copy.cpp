/*
 * Copies trees of nodes, or just the fields of one component. A tree is first built as a template,
 * where no hook runs, and is woken under its parent only when its fields are filled in. The record
 * of which original became which copy links the two passes: it redirects handles that pointed into
 * the original tree. The free CopyFields leaves that record empty, so its handles keep their
 * targets.
 */
#include <cstring>
#include <unordered_map>

#include "base/failures.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene.h"

namespace scorvex::engine {
namespace {

/// Copies a tree in two passes: first its shape, then the fields, when every handle's new target exists.
class TreeCopier {
public:
    void CopyShape(const Node& original, Node& copy) {
        copies_.emplace(&original, &copy);
        copy.SetActive(original.IsActiveSelf());
        copy.SetLocalPosition(original.LocalPosition());
        copy.SetLocalRotation(original.LocalRotation());
        copy.SetLocalScale(original.LocalScale());
        copy.SetTag(original.Tag());
        copy.SetLayer(original.Layer());
        for (const Component* component : original.Components()) {
            // Added in the original's order to a node that is part of a template, so the twin has
            // the same index, on which InstantiateWithNode relies.
            Component& twin = copy.AddComponent(component->GetType());
            twin.SetEnabled(component->IsEnabled());
            copies_.emplace(component, &twin);
            components_.emplace_back(component, &twin);
        }
        // Create hangs the child below a template, so it stays inactive too.
        for (const Node* child : original.Children()) CopyShape(*child, Node::Create(child->Name(), &copy));
    }

    /// A pair whose fields `CopyFields` copies too; handles to outside the copied trees keep their targets.
    void AddPair(const Component& original, Component& twin) { components_.emplace_back(&original, &twin); }

    void CopyFields() const {
        for (const auto& [original, twin] : components_) CopyRecord(original->GetType().Table(), twin, original);
    }

private:
    void CopyRecord(const RecordType& table, void* target, const void* source) const {
        for (const FieldInfo& field : table.Fields()) Copy(field.In(target), field.In(source));
    }

    // Takes containers apart itself, since an item deep inside may be a handle that needs a new
    // target; DeepCopy is for the kinds that are left.
    void Copy(Ref target, ConstRef source) const {
        const TypeInfo& type = *source.Type;
        switch (type.Kind) {
            case TypeKind::Opaque: return CopyOpaque(target, source);
            case TypeKind::Record: return CopyRecord(type.As<RecordType>(), target.Address, source.Address);
            case TypeKind::List: return CopyList(type.As<ListInfo>(), target.Address, source.Address);
            case TypeKind::Map: return CopyMap(type.As<MapInfo>(), target.Address, source.Address);
            case TypeKind::Nullable: return CopyNullable(target, source);
            default: return DeepCopy(target, source);
        }
    }

    void CopyList(const ListInfo& list, void* target, const void* source) const {
        // The twin may already hold items from its constructor, which would otherwise stay in
        // front of the copied ones.
        list.Clear(target);
        list.ForEach(source, [&](ConstRef item) { list.Append(target, [&](Ref copy) { Copy(copy, item); }); });
    }

    void CopyMap(const MapInfo& map, void* target, const void* source) const {
        map.Clear(target);
        map.ForEach(source, [&](ConstRef key, ConstRef value) {
            map.Insert(target, [&](Ref keyCopy, Ref valueCopy) {
                Copy(keyCopy, key);
                Copy(valueCopy, value);
            });
        });
    }

    void CopyNullable(Ref target, ConstRef source) const {
        const auto& nullable = source.Type->As<NullableInfo>();
        const ConstRef content = nullable.Peek(source.Address);
        // Only contents of a fixed type are walked piece by piece; a null or polymorphic value
        // goes to DeepCopy whole.
        if (content && !nullable.IsPolymorphic) return Copy(nullable.Emplace(target.Address), content);
        DeepCopy(target, source);
    }

    void CopyOpaque(Ref target, ConstRef source) const {
        if (const auto* vector = dynamic_cast<const VectorInfo*>(source.Type)) {
            // A vector is as many floats as it has channel names: a Vec3 with x, y and z is 12
            // bytes.
            std::memcpy(target.Address, source.Address, vector->Channels.size() * sizeof(float));
        } else if (const auto* handle = dynamic_cast<const HandleInfo*>(source.Type)) {
            Owner* const original = HandleInfo::Target(source.Address);
            const auto copy = copies_.find(original);
            // A target outside the tree is not in the map and is kept, and an absent handle stays
            // absent, as null is never a key.
            handle->TrySet(target.Address, copy == copies_.end() ? original : copy->second);
        } else if (dynamic_cast<const AssetInfo*>(source.Type)) {
            target.Cast<AnyAssetRef>() = source.Cast<AnyAssetRef>();
        } else {
            DeepCopy(target, source);
        }
    }

    std::unordered_map<const Owner*, Owner*> copies_;
    std::vector<std::pair<const Component*, Component*>> components_;
};

}  // namespace

Node& Scene::CopyAsTemplate(const Node& original) {
    original.RequireAlive();
    Node& copy = CreateTemplate(original.Name());
    try {
        TreeCopier copier;
        copier.CopyShape(original, copy);
        copier.CopyFields();
    } catch (...) {
        // A half-built copy would otherwise remain among the scene's templates.
        copy.DestroyNow();
        throw;
    }
    return copy;
}

Node& Instantiate(const Node& original, Node* parent) {
    Node& copy = Scene::Current().CopyAsTemplate(original);
    Scene::Current().Wake(copy, parent);
    return copy;
}

void CopyFields(const Component& original, Component& copy) {
    // Both sides are walked with the original's table, so the types must be the very same; a
    // derived class is refused too.
    if (&original.GetType() != &copy.GetType()) {
        throw InvalidOperationException("the fields of " + original.TypeName() + " cannot go into a " +
                                        copy.TypeName());
    }
    TreeCopier copier;
    copier.AddPair(original, copy);
    copier.CopyFields();
}

Component& InstantiateWithNode(const Component& original, Node* parent) {
    const std::size_t index = original.GetNode().IndexOf(original);
    Node& copy = Scene::Current().CopyAsTemplate(original.GetNode());
    // Picked before the hooks run, which may add and remove components.
    Component& twin = *copy.Components()[index];
    Scene::Current().Wake(copy, parent);
    return twin;
}

}  // namespace scorvex::engine

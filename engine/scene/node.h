#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/core/handle.h"
#include "engine/math/transform.h"

namespace scorvex::engine {

class Component;
class Scene;
struct ComponentType;
enum class NodeChange;

template <class T>
const ComponentType& ComponentTypeOf();

/// Whether a search also enters children that are switched off.
enum class Search { ActiveOnly, IncludeInactive };

/// A named place in the scene tree that carries components. The scene owns it; keep a `Handle<Node>`.
///
/// A template is a tree of nodes that is never active: no hook runs in it, and it serves only to be copied.
class Node final : public Owner {
public:
    /// The extension of template assets.
    static constexpr std::string_view Extension = ".prefab";

    /// Makes an active, empty node; without a parent it is a root of the current scene.
    static Node& Create(std::string name, Node* parent = nullptr);

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    /// The names from the root down, joined by "/".
    std::string Path() const;

    bool IsActiveSelf() const { return activeSelf_; }
    /// Switched on, like all its ancestors, and not part of a template.
    bool IsActive() const { return active_; }
    void SetActive(bool active);
    bool IsTemplate() const { return Root().isTemplate_; }

    /// A word that the game finds nodes by; "Untagged" at first.
    const std::string& Tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    /// One of the 32 `Layers`: which cameras draw the node's renderers and which rays hit its colliders.
    int Layer() const { return layer_; }
    /// Fails outside 0..31.
    void SetLayer(int layer);

    /// Destroys the node and all below it at the end of the frame.
    void Destroy();
    void DestroyChildren();
    /// Runs the hooks and makes handles absent at once. The memory lasts until the end of the frame, so a callback
    /// may do this to its own node.
    void DestroyNow();
    /// Lets the tree of this node survive when another scene is loaded.
    void KeepAcrossScenes();

    // The tree.
    Node* Parent() const { return parent_; }
    Node& Root() const;
    /// In sibling order. Walk it by index, or over a copy, if the loop can add, move or remove children at once.
    std::span<Node* const> Children() const { return children_; }
    Node& Child(std::size_t index) const;
    /// Whether this is `ancestor` or lies below it.
    bool IsWithin(const Node& ancestor) const;
    /// Becomes the last child of `parent`, or a root, with the same local transform.
    void SetParent(Node* parent);
    /// The same, but stays where it is in the world.
    void SetParentInPlace(Node* parent);
    std::size_t SiblingIndex() const;
    /// An index past the end means last.
    void SetSiblingIndex(std::size_t index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling() { SetSiblingIndex(static_cast<std::size_t>(-1)); }
    /// Follows child names separated by "/".
    Node* FindChild(std::string_view path) const;
    /// The nearest node of that name below this one, active or not.
    Node* FindDescendant(std::string_view name) const;

    // The transform.
    Vec3 LocalPosition() const { return localPosition_; }
    Quat LocalRotation() const { return localRotation_; }
    Vec3 LocalScale() const { return localScale_; }
    void SetLocalPosition(Vec3 position);
    void SetLocalRotation(Quat rotation);
    void SetLocalScale(Vec3 scale);
    Vec3 Position() const { return LocalToWorld().Translation(); }
    /// The product of the local rotations from the root down, cached with `LocalToWorld`.
    Quat Rotation() const {
        LocalToWorld();
        return rotation_;
    }
    /// The product of the local scales from the root down.
    Vec3 WorldScale() const;
    void SetPosition(Vec3 position);
    void SetRotation(Quat rotation);
    Vec3 Forward() const { return Rotation() * Vec3::Forward(); }
    void LookAt(Vec3 target, Vec3 up = Vec3::Up());
    /// Cached until this node or an ancestor moves. Asked of most nodes many times a frame, and mostly cached, so only
    /// working it out anew is a call.
    const Mat4& LocalToWorld() const {
        if (worldIsStale_) RefreshWorld();
        return localToWorld_;
    }
    /// Changes whenever `LocalToWorld` is worked out anew, and only then: while a node's serial stays the same, so does
    /// its matrix, which lets a cache of what was made from it skip comparing matrices. Another node may have the same
    /// serial.
    std::uint32_t WorldSerial() const {
        LocalToWorld();
        return worldSerial_;
    }
    /// Asks the processor for what a walk over many nodes reads of this one, its layer, its turn and its place in the
    /// world, before it is read.
    void Prefetch() const {
        __builtin_prefetch(&layer_);
        __builtin_prefetch(&localRotation_);
        __builtin_prefetch(&localToWorld_);
        __builtin_prefetch(&worldIsStale_);
    }
    /// The inverse of `LocalToWorld`, cached alike.
    const Mat4& WorldToLocal() const;
    Vec3 TransformPoint(Vec3 local) const { return LocalToWorld().TransformPoint(local); }
    Vec3 InverseTransformPoint(Vec3 world) const { return WorldToLocal().TransformPoint(world); }

    // Components. A search for `T` also finds classes derived from it, and `T` may be an interface.
    std::span<Component* const> Components() const { return components_; }
    std::size_t IndexOf(const Component& component) const;

    /// On an active node the first hooks run before this returns.
    Component& AddComponent(const ComponentType& type);
    template <class T>
    T& AddComponent() {
        return static_cast<T&>(AddComponent(ComponentTypeOf<T>()));
    }
    template <class T>
    T& GetOrAddComponent() {
        T* found = GetComponent<T>();
        return found ? *found : AddComponent<T>();
    }
    /// Whether there is a component of exactly this class.
    template <class T>
    bool HasComponent() const {
        return HasComponent(typeid(T));
    }

    template <class T>
    T* GetComponent() const {
        return static_cast<T*>(FindHere(&CastTo<T>));
    }
    /// Looks at this node, then depth first below it.
    template <class T>
    T* GetComponentInChildren(Search search = Search::ActiveOnly) const {
        return static_cast<T*>(FindBelow(&CastTo<T>, search));
    }
    /// Looks at this node, then up to the root.
    template <class T>
    T* GetComponentInParent() const {
        return static_cast<T*>(FindAbove(&CastTo<T>));
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        return Typed<T>(CollectHere(&CastTo<T>));
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(Search search = Search::ActiveOnly) const {
        return Typed<T>(CollectBelow(&CastTo<T>, search));
    }

    /// Calls the operation that components of this node have exposed under `name`; false when none has.
    bool Send(std::string_view name, std::string_view argument = {});

private:
    friend class Component;
    friend class Scene;

    using Cast = void* (*)(Component*);

    template <class T>
    static void* CastTo(Component* component) {
        return dynamic_cast<T*>(component);
    }
    template <class T>
    static std::vector<T*> Typed(const std::vector<void*>& found) {
        std::vector<T*> typed;
        for (void* component : found) typed.push_back(static_cast<T*>(component));
        return typed;
    }

    Node(Scene& scene, std::string name) : scene_(scene), name_(std::move(name)) {}

    bool HasComponent(const std::type_info& type) const;
    void* FindHere(Cast cast) const;
    void* FindBelow(Cast cast, Search search) const;
    void* FindAbove(Cast cast) const;
    std::vector<void*> CollectHere(Cast cast) const;
    std::vector<void*> CollectBelow(Cast cast, Search search) const;

    std::vector<Node*>& Siblings() const;
    void RequireAlive() const;
    void Notify(NodeChange change);
    void InvalidateWorld();
    void RefreshWorld() const;
    void RefreshActive();
    void SpreadActive(std::vector<Handle<Component>>& affected);
    void Bury();

    // What walks over many nodes read of each every frame (the tree, the flags, the layer and the transform) comes
    // first and together, so that a node touched in passing costs the processor as few cache lines as can be.
    Node* parent_ = nullptr;
    std::vector<Node*> children_;
    std::vector<Component*> components_;
    mutable bool worldIsStale_ = true;
    mutable bool inverseIsStale_ = true;
    bool activeSelf_ = true;
    bool active_ = false;
    int layer_ = 0;
    /// Counts the times that `localToWorld_` was worked out.
    mutable std::uint32_t worldSerial_ = 0;
    Vec3 localPosition_;
    Quat localRotation_;
    Vec3 localScale_ = Vec3::One();
    /// Worked out with `localToWorld_`, and stale with it.
    mutable Quat rotation_;
    mutable Mat4 localToWorld_;
    mutable Mat4 worldToLocal_;

    Scene& scene_;
    std::string name_;
    std::string tag_ = "Untagged";
    bool leaving_ = false;
    // These two count on roots only.
    bool isTemplate_ = false;
    /// The loaded scene that the tree belongs to; 0 when it outlives them all.
    int sceneId_ = 0;
};

/// Copies a template or a live tree, name and local transform included. Handles that point into the original tree
/// point into the copy; all others stay as they are.
Node& Instantiate(const Node& original, Node* parent = nullptr);

}  // namespace scorvex::engine

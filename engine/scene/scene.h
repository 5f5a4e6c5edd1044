#pragma once

#include <map>
#include <memory>
#include <unordered_map>

#include "engine/core/signal.h"
#include "engine/scene/component.h"

namespace scorvex::engine {

enum class SceneLoad {
    Replace,  ///< Destroys the loaded scenes first, and becomes the current one.
    Add,
};

/// Owns every node and component, and calls their hooks. Each root belongs to one loaded scene, or to none when it is
/// kept across them; new roots join the current scene.
class Scene {
public:
    /// The scene tree of the current engine.
    static Scene& Current();

    Scene() = default;
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    std::span<Node* const> Roots() const { return roots_; }
    /// The first active node of that name.
    Node* FindNode(std::string_view name) const;

    template <class T>
    T* FindComponent(Search search = Search::ActiveOnly) const {
        const std::vector<T*> found = FindComponents<T>(search);
        return found.empty() ? nullptr : found.front();
    }
    template <class T>
    std::vector<T*> FindComponents(Search search = Search::ActiveOnly) const {
        return Node::Typed<T>(Collect(&Node::CastTo<T>, search));
    }

    /// Loads a scene: the children of the template `content` become its roots, and its name is the template's.
    void Load(const Node& content, SceneLoad mode = SceneLoad::Replace);
    /// Destroys the roots of a loaded scene at once.
    void Unload(std::string_view name);
    bool IsLoaded(std::string_view name) const;
    const std::string& CurrentName() const { return loaded_.front().Name; }
    Signal<const std::string&> Loaded;

    /// Makes the root of a new template.
    Node& CreateTemplate(std::string name);
    /// Copies a tree into a new template.
    Node& CopyAsTemplate(const Node& original);
    /// Turns a template itself into a live tree under `parent`; its fields can be set before any hook has run.
    void Wake(Node& root, Node* parent);

    /// Grows whenever a node is added, removed, reordered or switched, or a component is added, removed or switched.
    /// Whatever was worked out from the tree holds while this stays the same.
    std::uint64_t StructureVersion() const { return structureVersion_; }
    /// Nodes and components in existence, templates included.
    std::size_t ObjectCount() const { return objects_.size(); }

private:
    friend class Component;
    friend class Engine;
    friend class Node;

    struct LoadedScene {
        int Id;
        std::string Name;
    };

    std::vector<void*> Collect(Node::Cast cast, Search search) const;
    void DestroyRootsOf(int sceneId);
    void Adopt(std::unique_ptr<Owner> object);
    void Retire(const Owner& object);
    void Enlist(Component& component);

    void RunUpdates();
    void RunLateUpdates();
    void RunFirstFrames();
    void RunOnStarted(const std::vector<Handle<Component>>& listed, void (Component::*hook)());
    void TellPaused(bool paused);
    void TellFocused(bool focused);
    void TellQuit();
    std::vector<Handle<Component>> ActiveComponents() const;
    void DestroyDoomed();
    void DestroyAll();

    std::unordered_map<const Owner*, std::unique_ptr<Owner>> objects_;
    std::vector<std::unique_ptr<Owner>> retired_;
    std::vector<Node*> roots_;
    std::vector<Node*> templates_;
    /// The current scene comes first.
    std::vector<LoadedScene> loaded_{{1, ""}};
    int lastSceneId_ = 1;

    /// The running components whose classes have these hooks, in the order they started running.
    std::vector<Handle<Component>> updating_;
    std::vector<Handle<Component>> lateUpdating_;
    std::vector<Handle<Component>> unstarted_;
    std::vector<Handle<Node>> doomedNodes_;
    std::vector<Handle<Component>> doomedComponents_;
    /// A listed component has stopped running, or an object has ended, since the lists were last swept: until then
    /// every entry in them is still there and running.
    bool listsHaveGaps_ = false;
    std::uint64_t structureVersion_ = 0;

    /// What a search of every root found, good while the structure version that it was made at holds.
    struct Found {
        std::uint64_t Version = 0;
        std::vector<void*> Components;
    };
    mutable std::map<std::pair<Node::Cast, Search>, Found> found_;
};

}  // namespace scorvex::engine

/*
 * Owns the objects of the scene tree, loads and unloads scenes, and runs component hooks.
 * `objects_` holds the ownership, while the root, template and update lists only point into it. An
 * object that ends moves to `retired_`, and its memory stays until `DestroyDoomed` frees it.
 * Changes to the tree raise `structureVersion_`, by which `Collect` knows whether a remembered
 * search still holds. Hooks may change the tree while it is being walked, so the loops that call
 * them work on handles, swapped-out batches or indices.
 */
#include "engine/scene/scene.h"

#include <algorithm>

#include "base/failures.h"
#include "engine/core/engine.h"

namespace scorvex::engine {

Scene& Scene::Current() { return Engine::Current().GetScene(); }

Node* Scene::FindNode(std::string_view name) const {
    // Pushing in reverse makes the visit depth first in tree order: with roots A and B, and A1 and
    // A2 under A, it goes A, A1, A2, B.
    for (std::vector<Node*> stack(roots_.rbegin(), roots_.rend()); !stack.empty();) {
        Node* const node = stack.back();
        stack.pop_back();
        // Its children are not pushed either, so an inactive node hides its whole subtree.
        if (!node->IsActive()) continue;
        if (node->Name() == name) return node;
        stack.insert(stack.end(), node->children_.rbegin(), node->children_.rend());
    }
    return nullptr;
}

std::vector<void*> Scene::Collect(Node::Cast cast, Search search) const {
    // Searches for the same class come every frame, and the tree seldom changes between them.
    const auto [entry, made] = found_.try_emplace({cast, search});
    Found& found = entry->second;
    // The result is returned as a copy, so a caller may change the tree while going through it.
    if (!made && found.Version == structureVersion_) return found.Components;
    found.Version = structureVersion_;
    found.Components.clear();
    for (const Node* root : roots_) {
        if (search == Search::ActiveOnly && !root->IsActive()) continue;
        std::ranges::copy(root->CollectBelow(cast, search), std::back_inserter(found.Components));
    }
    return found.Components;
}

// Loaded scenes

void Scene::Load(const Node& content, SceneLoad mode) {
    const LoadedScene scene{++lastSceneId_, content.Name()};
    Node& copy = CopyAsTemplate(content);
    if (mode == SceneLoad::Replace) {
        // The new entry replaces the old list before any root goes, so `loaded_` is not empty and
        // `CurrentName` already gives the new name during the destruction.
        for (const LoadedScene& old : std::exchange(loaded_, {scene})) DestroyRootsOf(old.Id);
    } else {
        loaded_.push_back(scene);
    }

    // Every root is in place before the first hook runs, so that hooks can find one another's nodes.
    std::vector<Handle<Component>> affected;
    // Taking the children out first leaves the copy empty, so destroying it below does not involve
    // the new roots.
    for (Node* root : std::exchange(copy.children_, {})) {
        root->parent_ = nullptr;
        root->isTemplate_ = false;
        root->sceneId_ = scene.Id;
        roots_.push_back(root);
        ++structureVersion_;
        root->SpreadActive(affected);
    }
    copy.DestroyNow();
    // An earlier hook may have ended a later component, whose handle then tests false.
    for (const auto& component : affected) {
        if (component) component->CatchUp();
    }
    Loaded.Raise(scene.Name);
}

void Scene::Unload(std::string_view name) {
    const auto found = std::ranges::find(loaded_, name, &LoadedScene::Name);
    if (found == loaded_.end()) return;
    // The id is read before `erase` makes the iterator invalid.
    const int id = found->Id;
    loaded_.erase(found);
    // `CurrentName` and `Wake` read the front entry, so an unnamed scene with a fresh id takes the
    // place of the last one.
    if (loaded_.empty()) loaded_.push_back({++lastSceneId_, ""});
    DestroyRootsOf(id);
}

bool Scene::IsLoaded(std::string_view name) const {
    return std::ranges::find(loaded_, name, &LoadedScene::Name) != loaded_.end();
}

void Scene::DestroyRootsOf(int sceneId) {
    // Works on a snapshot, because destroying a root changes `roots_`. A root that has ended or
    // gained a parent in the meantime is skipped.
    for (const auto& root : std::vector<Handle<Node>>(roots_.begin(), roots_.end())) {
        if (root && !root->parent_ && root->sceneId_ == sceneId) root->DestroyNow();
    }
}

// Ownership

Node& Scene::CreateTemplate(std::string name) {
    std::unique_ptr<Node> owned(new Node(*this, std::move(name)));
    Node& node = *owned;
    node.isTemplate_ = true;
    templates_.push_back(&node);
    Adopt(std::move(owned));
    return node;
}

void Scene::Wake(Node& root, Node* parent) {
    if (root.parent_ || !root.isTemplate_) throw ArgumentException("The node is not the root of a template.", "root");
    if (parent) {
        // With a dead parent the template is destroyed before `RequireAlive` is reached, so it
        // does not linger in `templates_`.
        if (!parent->IsAlive()) root.DestroyNow();
        parent->RequireAlive();
        root.SetParent(parent);
        return;
    }
    std::erase(templates_, &root);
    root.isTemplate_ = false;
    root.sceneId_ = loaded_.front().Id;
    roots_.push_back(&root);
    ++structureVersion_;
    root.RefreshActive();
}

void Scene::Adopt(std::unique_ptr<Owner> object) {
    const Owner* const key = object.get();
    objects_.emplace(key, std::move(object));
    ++structureVersion_;
}

// The object must still be in `objects_`: `extract` gives an empty handle for an unknown key, and
// `mapped` may not be called on that. So each object can be retired only once.
void Scene::Retire(const Owner& object) {
    retired_.push_back(std::move(objects_.extract(&object).mapped()));
    ++structureVersion_;
    listsHaveGaps_ = true;
}

void Scene::DestroyDoomed() {
    // Destroying can doom or retire further objects. They land in the emptied lists, and the loop
    // goes round until nothing is left.
    while (!doomedNodes_.empty() || !doomedComponents_.empty() || !retired_.empty()) {
        for (const auto& component : std::exchange(doomedComponents_, {})) {
            if (component) component->DestroyNow();
        }
        for (const auto& node : std::exchange(doomedNodes_, {})) {
            if (node) node->DestroyNow();
        }
        const auto freed = std::exchange(retired_, {});
    }
}

// Each `DestroyNow` has to take its node off the list, or these loops would not end.
void Scene::DestroyAll() {
    while (!roots_.empty()) roots_.back()->DestroyNow();
    while (!templates_.empty()) templates_.back()->DestroyNow();
    DestroyDoomed();
}

// The frame

void Scene::Enlist(Component& component) {
    // The flag prevents double entries. A component that stops and runs again before the next
    // sweep is still listed and keeps its place.
    if (!std::exchange(component.listed_, true)) {
        if (component.type_->Hooks.Update) updating_.emplace_back(component);
        if (component.type_->Hooks.LateUpdate) lateUpdating_.emplace_back(component);
    }
    if (!component.started_) unstarted_.emplace_back(component);
}

void Scene::RunFirstFrames() {
    while (!unstarted_.empty()) {
        for (const auto& component : std::exchange(unstarted_, {})) {
            // `running_` is tested before `started_` is set, so a component that stopped too early
            // is not marked as started and can be enlisted again. Setting the flag here also makes
            // a second entry for the same component harmless.
            if (!component || !component->running_ || std::exchange(component->started_, true)) continue;
            component->Call(&Component::OnFirstFrame);
        }
    }
}

void Scene::RunUpdates() {
    // A component that has stopped running leaves both lists, and comes back at their ends when it runs again.
    const auto stopped = [](const Handle<Component>& component) {
        if (component && !component->running_) component->listed_ = false;
        return !component || !component->listed_;
    };
    // Both lists are swept together because they share the one `listed_` flag.
    if (std::exchange(listsHaveGaps_, false)) {
        std::erase_if(updating_, stopped);
        std::erase_if(lateUpdating_, stopped);
    }
    RunOnStarted(updating_, &Component::OnUpdate);
}

void Scene::RunLateUpdates() { RunOnStarted(lateUpdating_, &Component::OnLateUpdate); }

// First frames run before both kinds of update, so a component enabled during `OnUpdate` gets its
// first frame before its `OnLateUpdate`.
void Scene::RunOnStarted(const std::vector<Handle<Component>>& listed, void (Component::*hook)()) {
    RunFirstFrames();
    // By index, because hooks enable further components.
    for (std::size_t i = 0, count = listed.size(); i < count; ++i) {
        Component* const component = listed[i].Get();
        // Checked again for each entry, since an earlier hook may have stopped this component, or
        // switched on one that has not had its first frame.
        if (component && component->running_ && component->started_) component->Call(hook);
    }
}

std::vector<Handle<Component>> Scene::ActiveComponents() const {
    const std::vector<Component*> components = FindComponents<Component>();
    return {components.begin(), components.end()};
}

void Scene::TellPaused(bool paused) {
    for (const auto& component : ActiveComponents()) {
        if (component) component->Call(&Component::OnPause, paused);
    }
}

void Scene::TellFocused(bool focused) {
    for (const auto& component : ActiveComponents()) {
        if (component) component->Call(&Component::OnFocus, focused);
    }
}

void Scene::TellQuit() {
    for (const auto& component : ActiveComponents()) {
        if (component) component->Call(&Component::OnQuit);
    }
}

}  // namespace scorvex::engine

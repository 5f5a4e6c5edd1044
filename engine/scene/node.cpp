/*
 * Implements the scene tree: links between nodes, activity, destruction, cached transforms and
 * component lookup. Moving a node in the tree or switching it on or off updates links and flags
 * first and calls hooks afterwards, so the hooks meet a consistent tree. A transform change only
 * marks matrices stale down the tree, and the next reader works them out from the root towards
 * itself. Structural changes raise the scene's structureVersion_, while movement does not. Nodes
 * hold plain pointers to their components, which the scene owns and takes back through Retire.
 */
#include "engine/scene/node.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <fmt/format.h>

#include "base/failures.h"
#include "engine/math/lanes.h"
#include "engine/scene/layers.h"
#include "engine/scene/scene.h"

namespace scorvex::engine {
namespace {

// 6 over 2 gives 3, but 6 over 0 stays 6.
float DivideOrKeep(float value, float divisor) { return divisor == 0 ? value : value / divisor; }

/// The inverse of a matrix that only scales, turns and moves, as a node's does: its 3x3 part inverted by cofactors and
/// the move undone, a fraction of the work of a general inverse, which a figure's parts ask of their bones every frame.
/// A part that collapses space gives what `Mat4::Inverse` gives.
Mat4 InverseOfPlacement(const Mat4& matrix) {
    const std::array<float, 16>& m = matrix.M;
    // The move sits in m[12] to m[14]; the short way holds only if the last row is 0, 0, 0, 1.
    if (m[3] != 0 || m[7] != 0 || m[11] != 0 || m[15] != 1) return matrix.Inverse();
    // The rows of the 3x3 part: the columns of its cofactors are the crosses of two rows each, which give every
    // cofactor in the order of its written formula (m[5] * m[10] - m[9] * m[6] for the first).
    const Lanes x{m[0], m[4], m[8], 0};
    const Lanes y{m[1], m[5], m[9], 0};
    const Lanes z{m[2], m[6], m[10], 0};
    const Lanes first = Cross(y, z);
    const Lanes across = x * first;
    const float determinant = across.x + across.y + across.z;
    if (!std::isnormal(determinant)) return matrix.Inverse();
    const float r = 1 / determinant;
    const Lanes column0 = first * r;
    const Lanes column1 = Cross(z, x) * r;
    const Lanes column2 = Cross(x, y) * r;
    // With a scale of 2 on x and a move of 4, column0.x is 0.5 and the move back is -2.
    const Lanes undone = -(column0 * m[12] + column1 * m[13] + column2 * m[14]);
    Mat4 inverse;
    inverse.M = {column0.x, column0.y, column0.z, 0, column1.x, column1.y, column1.z, 0,
                 column2.x, column2.y, column2.z, 0, undone.x,  undone.y,  undone.z,  1};
    return inverse;
}

}  // namespace

Node& Node::Create(std::string name, Node* parent) {
    Scene& scene = Scene::Current();
    Node& node = scene.CreateTemplate(std::move(name));
    scene.Wake(node, parent);
    return node;
}

std::string Node::Path() const { return parent_ ? parent_->Path() + "/" + name_ : name_; }

void Node::RequireAlive() const {
    if (!IsAlive()) throw ObjectDisposedException(name_, "The node '" + name_ + "' has been destroyed.");
}

void Node::Notify(NodeChange change) {
    if (change != NodeChange::Moved) ++scene_.structureVersion_;
    // A switched-off node of a live tree is still told, while a template is not. Testing active_
    // first spares active nodes the walk to the root.
    if (components_.empty() || (!active_ && IsTemplate())) return;
    // By index, with the size read each time, since a hook may add components and so move the
    // vector's storage.
    for (std::size_t i = 0; i < components_.size(); ++i) {
        Component* const component = components_[i];
        if (component->type_->Hooks.NodeChanged) component->Call(&Component::OnNodeChanged, change);
    }
}

void Node::SetLayer(int layer) {
    if (layer < 0 || layer >= Layers::Count) throw ArgumentException(fmt::format("There is no layer {}.", layer));
    layer_ = layer;
}

// Activity and destruction

void Node::SetActive(bool active) {
    if (active == activeSelf_) return;
    activeSelf_ = active;
    ++scene_.structureVersion_;
    if (parent_) parent_->Notify(NodeChange::Children);
    RefreshActive();
}

// All flags change before the first hook runs, and each component then catches up with the flags as they are at that
// moment. That keeps enabling and disabling paired, whatever the hooks do to the tree.
void Node::RefreshActive() {
    // Handles, because a hook may destroy components that are still waiting for their turn.
    std::vector<Handle<Component>> affected;
    SpreadActive(affected);
    for (const auto& component : affected) {
        if (component) component->CatchUp();
    }
}

void Node::SpreadActive(std::vector<Handle<Component>>& affected) {
    const bool active = activeSelf_ && !leaving_ && (parent_ ? parent_->active_ : !isTemplate_);
    // Nothing below can change if this flag does not: a child sees its ancestors only through its
    // parent's active_. Switching on a node whose child is off itself thus leaves that child's
    // tree alone.
    if (active == active_) return;
    active_ = active;
    ++scene_.structureVersion_;
    affected.insert(affected.end(), components_.begin(), components_.end());
    for (Node* child : children_) child->SpreadActive(affected);
}

void Node::Destroy() { scene_.doomedNodes_.emplace_back(this); }

void Node::DestroyChildren() {
    for (Node* child : children_) child->Destroy();
}

void Node::DestroyNow() {
    // Makes a second call return, such as one from a hook of this same destruction. It also makes
    // RefreshActive switch the whole tree off while it is still linked together.
    if (std::exchange(leaving_, true)) return;
    RefreshActive();
    // A hook may move a node out of this tree to save it, or into it, so go on until a pass finds nothing to do.
    for (bool again = true; again;) {
        again = false;
        for (Component* component : GetComponentsInChildren<Component>(Search::IncludeInactive)) {
            // The list was taken before this pass ran its hooks, so a component in it may have
            // gone or moved elsewhere since.
            if (component->leaving_ || !component->node_->IsWithin(*this)) continue;
            component->TakeLeave();
            again = true;
        }
    }
    // A hook may have destroyed an ancestor.
    if (!IsAlive()) return;

    // Siblings() depends on parent_, so the node leaves the list before the link is cut.
    std::erase(Siblings(), this);
    Node* const parent = std::exchange(parent_, nullptr);
    Bury();
    if (parent) parent->Notify(NodeChange::Children);
}

void Node::Bury() {
    leaving_ = true;
    for (Node* child : std::exchange(children_, {})) child->Bury();
    for (Component* component : std::exchange(components_, {})) {
        component->EndLifetime();
        scene_.Retire(*component);
    }
    EndLifetime();
    scene_.Retire(*this);
}

void Node::KeepAcrossScenes() { Root().sceneId_ = 0; }

// The tree

Node& Node::Root() const {
    Node* node = const_cast<Node*>(this);
    while (node->parent_) node = node->parent_;
    return *node;
}

Node& Node::Child(std::size_t index) const {
    if (index >= children_.size()) throw ArgumentOutOfRangeException("index");
    return *children_[index];
}

bool Node::IsWithin(const Node& ancestor) const {
    for (const Node* node = this; node; node = node->parent_) {
        if (node == &ancestor) return true;
    }
    return false;
}

std::vector<Node*>& Node::Siblings() const {
    if (parent_) return parent_->children_;
    return isTemplate_ ? scene_.templates_ : scene_.roots_;
}

void Node::SetParent(Node* parent) {
    if (parent == parent_ || leaving_) return;
    if (parent) {
        parent->RequireAlive();
        if (parent->IsWithin(*this)) throw InvalidOperationException("The node '" + name_ + "' cannot hold itself.");
    }

    std::erase(Siblings(), this);
    // The scene and the template flag count on the root only, so both are read from the old root
    // before the link changes. A node taken out of a template to stand alone remains a template.
    sceneId_ = Root().sceneId_;
    isTemplate_ = !parent && IsTemplate();
    Node* const oldParent = std::exchange(parent_, parent);
    Siblings().push_back(this);
    InvalidateWorld();

    if (oldParent) oldParent->Notify(NodeChange::Children);
    if (parent) parent->Notify(NodeChange::Children);
    Notify(NodeChange::Parent);
    RefreshActive();
}

void Node::SetParentInPlace(Node* parent) {
    // Read before the move, since the setters below turn these world values into local ones under
    // the new parent. A world scale of 6 under a parent of 2 becomes a local 3.
    const Vec3 position = Position();
    const Quat rotation = Rotation();
    const Vec3 scale = WorldScale();
    SetParent(parent);

    const Vec3 outer = parent_ ? parent_->WorldScale() : Vec3::One();
    SetLocalScale({DivideOrKeep(scale.X, outer.X), DivideOrKeep(scale.Y, outer.Y), DivideOrKeep(scale.Z, outer.Z)});
    SetRotation(rotation);
    SetPosition(position);
}

std::size_t Node::SiblingIndex() const {
    const std::vector<Node*>& siblings = Siblings();
    return static_cast<std::size_t>(std::ranges::find(siblings, this) - siblings.begin());
}

void Node::SetSiblingIndex(std::size_t index) {
    // A dead node is in no list; a living one is in its own, so size() - 1 cannot wrap around.
    if (!IsAlive()) return;
    std::vector<Node*>& siblings = Siblings();
    index = std::min(index, siblings.size() - 1);
    if (siblings[index] == this) return;
    std::erase(siblings, this);
    // The index counts positions after the removal: moving A to 2 in A, B, C, D gives B, C, A, D.
    siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(index), this);
    ++scene_.structureVersion_;
    if (parent_) parent_->Notify(NodeChange::Children);
}

Node* Node::FindChild(std::string_view path) const {
    const std::size_t slash = path.find('/');
    // Only the first child of a name is followed: for 'a/b', a second child 'a' is not tried if
    // the first has no 'b'.
    const auto child = std::ranges::find(children_, path.substr(0, slash), &Node::name_);
    if (child == children_.end()) return nullptr;
    return slash == std::string_view::npos ? *child : (*child)->FindChild(path.substr(slash + 1));
}

Node* Node::FindDescendant(std::string_view name) const {
    // Goes level by level, which makes the first match the nearest. Indexing stays valid as the
    // queue grows.
    std::vector<Node*> queue = children_;
    for (std::size_t i = 0; i < queue.size(); ++i) {
        Node* const node = queue[i];
        if (node->name_ == name) return node;
        queue.insert(queue.end(), node->children_.begin(), node->children_.end());
    }
    return nullptr;
}

// The transform

void Node::InvalidateWorld() {
    // The inverse is worked out from the matrix, so it is never fresher than it. The children of a stale node are
    // stale already.
    inverseIsStale_ = true;
    // Stopping here is right because refreshing a node refreshes its ancestors first, so a fresh
    // node never has a stale parent.
    if (std::exchange(worldIsStale_, true)) return;
    for (Node* child : children_) child->InvalidateWorld();
}

void Node::RefreshWorld() const {
    worldIsStale_ = false;
    ++worldSerial_;
    // Worked out inline, as `Mat4::Compose` and the products would: most nodes that move in a frame are refreshed.
    const Mat4 local = Placement(localPosition_, localRotation_, localScale_);
    if (parent_) {
        localToWorld_ = Product(parent_->LocalToWorld(), local);
        // Reads the parent's field directly, which is fresh only because its LocalToWorld() was
        // called just before.
        rotation_ = Product(parent_->rotation_, localRotation_);
    } else {
        localToWorld_ = local;
        rotation_ = localRotation_;
    }
}

const Mat4& Node::WorldToLocal() const {
    const Mat4& matrix = LocalToWorld();
    if (std::exchange(inverseIsStale_, false)) worldToLocal_ = InverseOfPlacement(matrix);
    return worldToLocal_;
}

void Node::SetLocalPosition(Vec3 position) {
    if (std::exchange(localPosition_, position) == position) return;
    InvalidateWorld();
    Notify(NodeChange::Moved);
}

void Node::SetLocalRotation(Quat rotation) {
    if (std::exchange(localRotation_, rotation) != rotation) InvalidateWorld();
}

void Node::SetLocalScale(Vec3 scale) {
    if (std::exchange(localScale_, scale) != scale) InvalidateWorld();
}

Vec3 Node::WorldScale() const { return parent_ ? parent_->WorldScale() * localScale_ : localScale_; }

void Node::SetPosition(Vec3 position) {
    SetLocalPosition(parent_ ? parent_->InverseTransformPoint(position) : position);
}

void Node::SetRotation(Quat rotation) {
    // The world rotation is parent times local, so the parent's inverse goes on the left: 90
    // degrees under 30 about the same axis leaves 60.
    SetLocalRotation(parent_ ? Product(parent_->Rotation().Inverse(), rotation) : rotation);
}

void Node::LookAt(Vec3 target, Vec3 up) {
    if (target != Position()) SetRotation(Quat::LookRotation(target - Position(), up));
}

// Components

std::size_t Node::IndexOf(const Component& component) const {
    const auto found = std::ranges::find(components_, &component);
    if (found == components_.end()) throw ArgumentException("The component is not on this node.", "component");
    return static_cast<std::size_t>(found - components_.begin());
}

Component& Node::AddComponent(const ComponentType& type) {
    RequireAlive();
    std::unique_ptr<Component> owned = type.Create();
    Component& component = *owned;
    // The tables of a class and of its bases all take the same address.
    if (dynamic_cast<void*>(&component) != &component) {
        throw InvalidOperationException(type.Name + " must name its component base first.");
    }
    // From here on the node changes; the check above throws while owned still holds the component,
    // so nothing is left behind.
    component.node_ = this;
    component.type_ = &type;
    components_.push_back(&component);
    scene_.Adopt(std::move(owned));
    Notify(NodeChange::Components);
    component.CatchUp();
    return component;
}

bool Node::HasComponent(const std::type_info& type) const {
    return std::ranges::any_of(components_, [&](const Component* component) { return typeid(*component) == type; });
}

// The void pointer holds the address of the T part, not of the component, so it may only be cast
// back to that same T.
void* Node::FindHere(Cast cast) const {
    for (Component* component : components_) {
        if (void* match = cast(component)) return match;
    }
    return nullptr;
}

void* Node::FindBelow(Cast cast, Search search) const {
    if (void* match = FindHere(cast)) return match;
    for (const Node* child : children_) {
        // Tests activeSelf_, not active_, so the search also works in templates and below a
        // switched-off start.
        if (search == Search::ActiveOnly && !child->activeSelf_) continue;
        if (void* match = child->FindBelow(cast, search)) return match;
    }
    return nullptr;
}

void* Node::FindAbove(Cast cast) const {
    if (void* match = FindHere(cast)) return match;
    return parent_ ? parent_->FindAbove(cast) : nullptr;
}

std::vector<void*> Node::CollectHere(Cast cast) const {
    std::vector<void*> found;
    for (Component* component : components_) {
        if (void* match = cast(component)) found.push_back(match);
    }
    return found;
}

std::vector<void*> Node::CollectBelow(Cast cast, Search search) const {
    std::vector<void*> found;
    for (std::vector<const Node*> stack{this}; !stack.empty();) {
        const Node* const node = stack.back();
        stack.pop_back();
        for (Component* component : node->components_) {
            if (void* match = cast(component)) found.push_back(match);
        }
        // Pushed last to first, so they are popped in sibling order and the results come in the
        // order in which FindBelow looks.
        std::copy_if(node->children_.rbegin(), node->children_.rend(), std::back_inserter(stack),
                     [&](const Node* child) { return search == Search::IncludeInactive || child->activeSelf_; });
    }
    return found;
}

bool Node::Send(std::string_view name, std::string_view argument) {
    bool received = false;
    // A copy made of handles: a receiver may add or destroy components, and destroyed ones are
    // skipped. The others are asked even after one has answered.
    for (const auto& component : std::vector<Handle<Component>>(components_.begin(), components_.end())) {
        if (component && component->Receive(name, argument)) received = true;
    }
    return received;
}

}  // namespace scorvex::engine

#pragma once

#include <concepts>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/core/handle.h"
#include "engine/scene/node.h"
#include "engine/tasks/task.h"

namespace scorvex {
class RecordType;
}

namespace scorvex::engine {

class Setting;

/// Which hooks of every frame, and of every change to its node, a component class has of its own. The scene and the
/// node call a hook only on components whose class has it, since the others would do nothing.
struct FrameHooks {
    bool Update = true;
    bool LateUpdate = true;
    bool NodeChanged = true;
};

/// What templates and copies need to know of a component class.
struct ComponentType {
    ComponentType(const std::type_info& type, const RecordType& (*table)(), std::unique_ptr<Component> (*create)(),
                  FrameHooks hooks = {});

    /// The class name, without namespaces.
    std::string Name;
    const RecordType& (*Table)();
    std::unique_ptr<Component> (*Create)();
    FrameHooks Hooks;
};

enum class NodeChange {
    Moved,     ///< The local position was set.
    Parent,    ///< The node has another parent.
    Children,  ///< A child came, went, changed its place or was switched on or off.
    Components,
};

/// A piece of behaviour on a node. A component class has a default constructor and names `Component`, or a class
/// derived from it, as its first base. The fields in its `Table()` (see `fields.h`) are set by templates, animated by
/// clips and carried into copies; all other members start afresh in a copy.
///
/// A failure in a hook is reported, and the frame goes on.
class Component : public Owner {
public:
    static const RecordType& Table();

    Node& GetNode() const { return *node_; }
    const ComponentType& GetType() const { return *type_; }
    const std::string& TypeName() const { return type_->Name; }

    bool IsEnabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    /// Enabled, on a node that is active in the scene: between `OnEnabled` and `OnDisabled`.
    bool IsRunning() const { return running_; }

    /// Removes this component, but not its node, at the end of the frame.
    void Destroy();
    void DestroyNow();

    template <class T>
    T* GetComponent() const {
        return node_->GetComponent<T>();
    }

    /// Makes `routine` stop when the node is switched off or this component is destroyed, and reports its failure.
    Task<> StartRoutine(Task<> routine);
    void StopAllRoutines();

    /// A template gave this component a key that is none of its fields. Returns whether it is a short form that the
    /// class understands. It runs while the template is read, so it may only set fields of the table.
    virtual bool ReadShorthand(std::string_view key, const Setting& value);
    /// The template that holds this component is complete. Throw to say what is wrong with it.
    virtual void CheckTemplate() const {}
    /// An animation has written to fields of the table, past any setters.
    virtual void OnFieldsAnimated() {}

protected:
    /// Once, when the node is first active in the scene, even if this component is disabled. The whole copied tree
    /// has its fields set by then; hooks run parents first.
    virtual void OnCreated() {}
    virtual void OnEnabled() {}
    /// Once, before the first update or late update.
    virtual void OnFirstFrame() {}
    virtual void OnUpdate() {}
    /// After tasks and animations.
    virtual void OnLateUpdate() {}
    virtual void OnDisabled() {}
    /// Only if `OnCreated` ran. Handles within the tree that is being destroyed still hold.
    virtual void OnDestroyed() {}

    virtual void OnPause(bool /*paused*/) {}
    virtual void OnFocus(bool /*focused*/) {}
    virtual void OnQuit() {}
    /// Comes on inactive nodes too, and so possibly before `OnCreated`; never in a template. It must not change the
    /// tree.
    virtual void OnNodeChanged(NodeChange /*change*/) {}

    /// Lets `Node::Send`, and so animation events, call `operation` by name.
    void Expose(std::string name, std::function<void()> operation);
    void Expose(std::string name, std::function<void(std::string_view argument)> operation);

private:
    friend class Node;
    friend class Scene;

    struct Operation {
        std::string Name;
        std::function<void(std::string_view)> Call;
    };

    template <class T>
    friend const ComponentType& ComponentTypeOf();

    // A class that overrides a hook declares it in its own scope: from here it is out of reach there, or, when
    // public, a member of that class. Only where no class below overrides it does the name find this empty one.
    template <class T>
    static constexpr bool LeavesUpdate =
        requires { requires std::same_as<decltype(&T::OnUpdate), decltype(&Component::OnUpdate)>; };
    template <class T>
    static constexpr bool LeavesLateUpdate =
        requires { requires std::same_as<decltype(&T::OnLateUpdate), decltype(&Component::OnLateUpdate)>; };
    template <class T>
    static constexpr bool LeavesNodeChanged =
        requires { requires std::same_as<decltype(&T::OnNodeChanged), decltype(&Component::OnNodeChanged)>; };

    template <class... Arguments>
    void Call(void (Component::*hook)(Arguments...), Arguments... arguments) {
        try {
            (this->*hook)(arguments...);
        } catch (...) {
            ReportCaughtFailure();
        }
    }
    void ReportCaughtFailure() const;
    /// Calls whichever hooks bring this component in line with its flags and its node's.
    void CatchUp();
    void TakeLeave();
    bool Receive(std::string_view name, std::string_view argument);

    Node* node_ = nullptr;
    const ComponentType* type_ = nullptr;
    std::vector<Task<>> routines_;
    std::vector<Operation> operations_;
    bool enabled_ = true;
    bool created_ = false;
    bool running_ = false;
    bool started_ = false;
    bool listed_ = false;
    bool leaving_ = false;
};

template <class T>
const ComponentType& ComponentTypeOf() {
    static const ComponentType type(
        typeid(T), &T::Table, []() -> std::unique_ptr<Component> { return std::make_unique<T>(); },
        FrameHooks{.Update = !Component::LeavesUpdate<T>,
                   .LateUpdate = !Component::LeavesLateUpdate<T>,
                   .NodeChanged = !Component::LeavesNodeChanged<T>});
    return type;
}

/// Sets the fields of `copy`, a component of exactly `original`'s class, to those of `original`: what a template gave
/// it. Handles keep their targets.
void CopyFields(const Component& original, Component& copy);

/// Copies the node of `original` with everything below it, and returns the copy of that component.
Component& InstantiateWithNode(const Component& original, Node* parent);

template <std::derived_from<Component> T>
T& Instantiate(const T& original, Node* parent = nullptr) {
    return static_cast<T&>(InstantiateWithNode(original, parent));
}

}  // namespace scorvex::engine

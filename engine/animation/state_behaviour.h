#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "base/record.h"

namespace scorvex::engine {

class Animator;
class Setting;
struct StateInfo;

/// Code that a controller attaches to a state, or to a group of states, by its class name. The controller's file sets
/// its fields; each animator plays with copies of its own, so a behaviour may keep what it likes between calls.
///
/// In a step the calls come in this order: exit of the state that is left, machine enter of each group that is
/// entered from outside, enter of the new state, update of each state that moved on, and move of each state after
/// every layer has moved on. A fade enters its target when it starts and exits the state it leaves when it ends.
class StateBehaviour {
public:
    virtual ~StateBehaviour() = default;

    /// The table of the class's fields; null for a class without fields.
    virtual const RecordType* GetTable() const { return nullptr; }

    virtual void OnStateEnter(Animator& /*animator*/, const StateInfo& /*state*/, int /*layer*/) {}
    virtual void OnStateUpdate(Animator& /*animator*/, const StateInfo& /*state*/, int /*layer*/) {}
    virtual void OnStateExit(Animator& /*animator*/, const StateInfo& /*state*/, int /*layer*/) {}
    /// After the animator has worked out this frame's root motion, before it is applied.
    virtual void OnStateMove(Animator& /*animator*/, const StateInfo& /*state*/, int /*layer*/) {}
    /// Called on a group's behaviours when the layer enters one of its states from a state outside the group.
    virtual void OnStateMachineEnter(Animator& /*animator*/, int /*layer*/) {}
};

/// A behaviour as a controller's file describes it, from which each animator makes its own.
class BehaviourPrototype {
public:
    using Copy = std::unique_ptr<StateBehaviour> (*)(const StateBehaviour& prototype);

    BehaviourPrototype(std::string className, std::shared_ptr<const StateBehaviour> value, Copy copy)
        : className_(std::move(className)), value_(std::move(value)), copy_(copy) {}

    const std::string& ClassName() const { return className_; }
    const StateBehaviour& Value() const { return *value_; }
    std::unique_ptr<StateBehaviour> Instantiate() const { return copy_(*value_); }

private:
    std::string className_;
    std::shared_ptr<const StateBehaviour> value_;
    Copy copy_;
};

/// The classes of state behaviours that controller files may name: an engine service, filled where the game names
/// its components.
class StateBehaviours {
public:
    /// A class with fields declares `SCORVEX_POLYMORPHIC_BEHAVIOUR`, and its table in its source file.
    template <class T>
    void Add(std::string name) {
        static_assert(std::is_base_of_v<StateBehaviour, T> && std::is_copy_constructible_v<T>);
        classes_[std::move(name)] = {
            [] { return std::unique_ptr<StateBehaviour>(std::make_unique<T>()); },
            [](const StateBehaviour& prototype) {
                return std::unique_ptr<StateBehaviour>(std::make_unique<T>(static_cast<const T&>(prototype)));
            }};
    }

    /// Reads a behaviour as a controller's file writes it: its class name alone, or a map of the name to its fields.
    BehaviourPrototype Read(const Setting& setting, std::string_view key) const;
    bool Contains(std::string_view name) const { return classes_.contains(name); }

private:
    struct Class {
        std::unique_ptr<StateBehaviour> (*Make)();
        BehaviourPrototype::Copy Copy;
    };

    std::map<std::string, Class, std::less<>> classes_;
};

/// The engine's registry of state behaviours.
StateBehaviours& StateBehaviourClasses();

}  // namespace scorvex::engine

/// Declares the table of a state behaviour with fields; `SCORVEX_RECORD(Class, fields...)` defines it.
#define SCORVEX_POLYMORPHIC_BEHAVIOUR            \
    static const ::scorvex::RecordType& Table(); \
    const ::scorvex::RecordType* GetTable() const override { return &Table(); }

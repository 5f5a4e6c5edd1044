#pragma once

#include "engine/scene/component.h"

namespace scorvex {

/// Where effects go when they have played. It must also be an `engine::Owner`.
class IEffectPool {
public:
    virtual ~IEffectPool() = default;

    /// Switches the effect off and takes it back, or destroys it if it is not one of the pool's.
    virtual void RestoreOrDestroyItem(engine::Node& item) = 0;
    /// The effect has been destroyed, and needs a replacement.
    virtual void RemoveRefAndAddNewItem(engine::Node& item) = 0;
};

/// Returns an effect to its pool after a while.
class AutoDestroy final : public engine::Component {
public:
    static const RecordType& Table();

    /// In seconds; 0 for an effect that stays.
    float LifeTime = 1;
    /// An effect that is made only to warm the pool up goes back at once.
    bool IsWarming = false;
    /// Set by the pool. Without one the effect is destroyed.
    engine::Handle<IEffectPool> Pool;

private:
    void OnFirstFrame() override;
    void OnDestroyed() override;
    void GoBack();
};

}  // namespace scorvex

#pragma once

#include "client/battle/entities/dynamic_object.h"
#include "engine/animation/animator.h"

namespace scorvex {

/// A placed object of the battle, which shows its own abilities: a trap, a mine, a C4 charge. It has no outline, and
/// hiding it switches off its whole object, so that nothing of it stays on screen for the opponent.
template <class Base>
class PlacedStuffOf : public Base {
public:
    SequencePtr UseAbility(const WrapperPtr& e) override;
    void SetVisible(bool visible) override;
    void ShowFrame(engine::Color) override {}
    void HideFrame() override {}
    void FrameWidth(float) override {}
    /// Its death removes it; the blast is an ability's.
    SequencePtr Death(engine::Vec3 vAttak, bool useCustomDeathAnim, float destroyTime) override;

protected:
    void CreationStep() override;
};

/// A trap that snaps shut when it goes off.
class Trap : public PlacedStuffOf<DynamicObject> {
public:
    static const RecordType& Table();

    static constexpr float DeathDelay = 4;

    /// Set on the template, which must give it.
    engine::Handle<engine::Animator> _animator;

    /// Plays the trap's snap.
    void Activation();
    /// It snaps, waits, and goes.
    SequencePtr Death(engine::Vec3 vAttak, bool useCustomDeathAnim, float destroyTime) override;
};

/// The explosive objects: the view draws their blast zone and the panel shows them an explosion icon. One of no placed
/// kind, such as a barrel, is otherwise an entity like any other: it is outlined, and hiding it hides what it draws.
class ExplosiveStuff : public DynamicObject {
public:
    static const RecordType& Table();

    bool IsExplosiveStuff() const override { return true; }
    SequencePtr UseAbility(const WrapperPtr& e) override;
};

class Mine : public PlacedStuffOf<ExplosiveStuff> {
public:
    static const RecordType& Table();
};

class C4Bomb : public PlacedStuffOf<ExplosiveStuff> {
public:
    static const RecordType& Table();

protected:
    void CreationStep() override;
};

extern template class PlacedStuffOf<DynamicObject>;
extern template class PlacedStuffOf<ExplosiveStuff>;

}  // namespace scorvex

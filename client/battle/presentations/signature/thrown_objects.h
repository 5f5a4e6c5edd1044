#pragma once

#include "client/battle/presentations/signature/signature_behaviour.h"

namespace scorvex {

namespace engine {
class LineRenderer;
}

/// A chain thrown from the hand round the target's neck; the target is dragged along the ground to the cell where
/// its pull ends, and gets up there.
class ChainAbilityBehaviour : public SignatureAbilityBehaviour {
public:
    static const RecordType& Table();

    ChainAbilityBehaviour();

    // Animation events.
    void OnSetChain();
    void OnThrowChain();
    void OnDragChain();
    void OnChainComplete();

    /// The chain, with the strip that draws it; set by the template.
    engine::OptionalHandle<engine::Node> chainAsset;

    /// The strip of the chain in the hand; none before the first start.
    engine::LineRenderer* Chain() const;
    /// Whether the target is being dragged.
    bool IsDragging() const { return _isDrag; }
    /// How many times the chain's picture runs along the strip for a drag of `distance`: once every `_linkWidth`,
    /// and at least once.
    float LinksAlong(float distance) const;

protected:
    void OnFirstFrame() override;
    void OnUpdate() override;
    SequencePtr GetCustomAbilityBehaviour(const WrapperPtr& evt) override;
    Entities GetMissTargets(const Entities& list, Point targetPoint, bool isMelee) override;

private:
    engine::Handle<engine::Node> chain_;
    engine::Vec3 targetMovePos;
    engine::Vec3 deftargetPos;
    bool _isInit = false;
    bool _useChain = false;
    bool _isDrag = false;
    float _speed = 4;
    float _time = 0;
    float _duration = 1;
    /// The length of one run of the chain's picture, in the map's units.
    float _linkWidth = 0.1f;

    void MakeChain();
    /// How far the drag has come, 0 to 1; a drag of no length is over at once.
    float DragProgress() const;
};

/// A thrower prop set down in front of the fighter, which fires a snowball at the target cell; the hit shows where
/// it lands.
class IceCreamAbilityBehaviour : public SignatureAbilityBehaviour {
public:
    static const RecordType& Table();

    IceCreamAbilityBehaviour();

    // Animation events.
    void OnFireIceCream();
    void OnUnEquipIceCreamThrower();
    void OnIceCreamComplete();

    /// Shows the hits as the snowball lands.
    void OnCollision();

    /// The thrower and the snowball; set by the template.
    engine::OptionalHandle<engine::Node> weapon_asset;
    engine::OptionalHandle<engine::Node> snowball_asset;

    /// The snowball last fired, while it lasts.
    engine::Node* Snowball() const { return snowball.Get(); }
    bool IsFlying() const { return _isFire; }

protected:
    void OnUpdate() override;
    SequencePtr GetCustomAbilityBehaviour(const WrapperPtr& evt) override;

private:
    engine::Handle<engine::Node> snowball;
    bool _isFire = false;
    engine::Vec3 _startPosition;
    float _time = 0;
    float speed = 10;
};

}  // namespace scorvex

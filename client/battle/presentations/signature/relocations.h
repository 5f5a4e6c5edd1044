#pragma once

#include <memory>
#include <vector>

#include "client/battle/presentations/signature/signature_behaviour.h"
#include "engine/animation/clip.h"

namespace scorvex {

/// Two portals, one where the owner stands and one on its exit cell: the owner sinks into the first and comes out
/// of the second. The teleport move itself plays after the look, from the queue. The animation calls out, complete.
class MasterLaoTeleportAbilityBehaviour : public SignatureAbilityBehaviour {
public:
    static const RecordType& Table();

    MasterLaoTeleportAbilityBehaviour();

    /// Also closes the exit portal and draws the owner as before.
    void Cancel() override;

    // Animation events.
    void OnOutPortal();
    void OnLaoTeleportComplete();

    /// The portal, set by the template; one copy at the entry and one at the exit.
    engine::OptionalHandle<engine::Node> portal;

    /// Where the owner's body draws while it passes the portals: over them, and only through the portals' mask, so
    /// that what sinks below the ground shows in the hole alone.
    static constexpr std::int32_t PassingQueue = 3000;
    static constexpr std::int32_t PassingMaskLayer = 5;

protected:
    SequencePtr GetCustomAbilityBehaviour(const WrapperPtr& evt) override;

private:
    /// What one use changed: the exit, and the body's drawing before the portal.
    struct Passage {
        Point outPortalPosition;
        engine::Vec3 exit;
        /// The body's drawings with their render queues and mask layers of before.
        struct Drawing {
            engine::Handle<engine::Renderer> part;
            std::int32_t queue = 0;
            std::int32_t maskLayer = 0;
        };
        std::vector<Drawing> body;
        engine::Handle<engine::Node> portal2;
    };
    std::shared_ptr<Passage> passage_;

    /// Draws the body as before and closes both portals.
    void Close(Passage& passage);
};

/// The owner turns, drops a smoke bomb and stays out of play until it is down; the retreat itself plays after the
/// look, from the queue.
class TacticalRetreatAbilityBehaviour : public SignatureAbilityBehaviour {
public:
    static const RecordType& Table();

    TacticalRetreatAbilityBehaviour();

    // Animation events.
    void OnDroppedSmokeBomb();

    /// The smoke bomb, set by the template; it clears by itself.
    engine::OptionalHandle<engine::Node> grenade_asset;

protected:
    SequencePtr GetCustomAbilityBehaviour(const WrapperPtr& evt) override;

    bool _isReadyDrop = false;

private:
    Flag dropping_;
};

/// The owner's walk starts at once with a run of its own, and its move of the target with it; the look waits until
/// the owner stops, then gives back its animations and its weapon.
class LuckyWalkAbilityBehaviour : public SignatureAbilityBehaviour {
public:
    static const RecordType& Table();

    /// The run, set by the template: it plays in place of "RunFwdLoop".
    engine::AssetRef<engine::AnimationClip> luckyWalk;

    /// A walk of more cells than this runs the lucky way.
    static constexpr std::size_t ShortestLuckyWalk = 2;

protected:
    SequencePtr GetCustomAbilityBehaviour(const WrapperPtr& evt) override;
};

}  // namespace scorvex

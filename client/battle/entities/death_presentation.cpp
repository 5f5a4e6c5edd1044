/*
 * Picks and places the special death of a fighter, and drives the limp body and the bleeding of a
 * figure. DeathAnimationController asks its deaths for their conditions, rolls once, and hands
 * back one of those that fit; that death's Instantiate then puts timed copies under a holder node.
 * RagDoll gathers its bodies once, SetEnable hands them to physics and tells the view, and
 * OnUpdate switches them off when they have come to rest. BleedingParticles sets its rate from the
 * distance moved between frames.
 */
#include "client/battle/entities/death_presentation.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "client/battle/entities/dynamic_object.h"
#include "client/battle/grid/tile_math.h"
#include "client/battle/scene/map_3d.h"
#include "client/battle/view/tactical_view.h"
#include "client/net/logging/game_log.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/scene/fields.h"
#include "engine/tasks/waits.h"
#include "engine/world/renderer.h"

namespace scorvex {

using engine::Node;
using engine::Quat;
using engine::Vec3;

SCORVEX_COMPONENT(CharacterDeathAnim, engine::Component, lifeTime, characterLifeTime, controller,
                  FreeCellsOffsetByForward, dontLookAtAngels, stencilCompare, maskLayer)
SCORVEX_COMPONENT(CharacterDeathAnimSkeletonDance, CharacterDeathAnim, skeleton1, skeleton2)
SCORVEX_COMPONENT(DeathAnimationController, engine::Component, _deathAnimations, chance)
SCORVEX_COMPONENT(RagDoll, engine::Component, useRagdoll)
SCORVEX_COMPONENT(BleedingParticles, engine::Component, blood, idleRate, moveRate)

namespace {

/// A copy of the template under `holder`, at a place of the holder's space, gone after `lifeTime` seconds.
Node& CopyFor(const Node& original, Node& holder, float lifeTime) {
    Node& copy = engine::Instantiate(original, &holder);
    copy.SetActive(true);
    const engine::Handle<Node> made = &copy;
    // The copy may be destroyed before its time is up, so the callback goes through a handle and
    // checks it first.
    engine::After(copy, lifeTime, [made] {
        if (made) made->Destroy();
    }).Forget();
    return copy;
}

}  // namespace

// Special deaths.

bool CharacterDeathAnim::CheckCondition(const ICharacter& card, const TacticalViewInstance& world) {
    const Node& body = card.GetNode();
    const Vec3 pos = card.GetLocalPosition();
    // The fighter's frame in the map's space: its own node's turn, as it stands under the map.
    const Vec3 fwd = body.LocalRotation() * Vec3::Forward();
    const Vec3 right = body.LocalRotation() * Vec3::Right();
    const float angle = TileMath::SignedAngle(body.Forward(), Vec3::Forward());
    // A facing within 0.1 of a listed angle rules the death out: with 90 listed, 89.95 is refused
    // and 89.8 passes.
    for (const float banned : dontLookAtAngels) {
        if (std::abs(banned - angle) <= 0.1f) return false;
    }
    const TileMath& tiles = ViewTiles(&world);
    // Offsets are distances in the fighter's own frame, added before the conversion to a cell: (1,
    // 0, 2) tests the cell under the place 1 to its right and 2 ahead. The offset's Y is ignored,
    // and an empty list demands no free cell.
    for (const Vec3 offset : FreeCellsOffsetByForward) {
        const Vec3 cell = tiles.UnitToOrtho(pos + right * offset.X + fwd * offset.Z);
        if (world.GetCellState(cell) != CellState::Clear) return false;
    }
    return true;
}

// The place and the turn are set in scene space, unlike the skeletons of the dance, which are
// placed in the holder's space.
Node* CharacterDeathAnim::Instantiate(Vec3 pos, Quat rot, Node& holder) {
    Node& copy = CopyFor(GetNode(), holder, lifeTime);
    copy.SetPosition(pos);
    copy.SetRotation(rot);
    return &copy;
}

void CharacterDeathAnim::ModifyRender(engine::Renderer& render) {
    // The engine draws without a stencil, so the compare function and the mask layer have nothing to write into; the
    // queue puts the fighter over the rest, as they would.
    render.RenderQueue = 3000;
}

// Besides answering, this keeps the view and the free cells for Instantiate, so it must run for
// the same fighter just before. A later check of another fighter replaces both.
bool CharacterDeathAnimSkeletonDance::CheckCondition(const ICharacter& card, const TacticalViewInstance& world) {
    world_ = &world;
    _pos.clear();
    const Vec3 at = card.orthoPosition();
    // Column and row offsets, in this order; an ortho position reads (column, 0, row).
    static constexpr std::pair<int, int> Neighbours[] = {{1, 0}, {0, 1},   {-1, 0}, {0, -1},
                                                         {1, 1}, {-1, -1}, {-1, 1}, {1, -1}};
    for (const auto [column, row] : Neighbours) {
        const Vec3 cell = at + Vec3{static_cast<float>(column), 0, static_cast<float>(row)};
        if (world.GetCellState(cell) == CellState::Clear) _pos.push_back(cell);
    }
    return !_pos.empty();
}

// Needs a non-empty _pos. The unit position is set as a local one, so the holder has to share the
// space of the map's root node.
Node* CharacterDeathAnimSkeletonDance::Place(const Node& skeleton, Node& holder) const {
    const TileMath& tiles = ViewTiles(world_);
    const Vec3 cell = _pos[static_cast<std::size_t>(engine::RandomInt(0, static_cast<std::int32_t>(_pos.size())))];
    Node& copy = CopyFor(skeleton, holder, lifeTime);
    copy.SetLocalPosition(tiles.OrthoToUnit(cell));
    copy.SetLocalRotation(Quat::FromEuler({0, 225, 0}));
    return &copy;
}

// The answer is null even when skeletons were placed, so a caller can't read null as a failure.
Node* CharacterDeathAnimSkeletonDance::Instantiate(Vec3 /*pos*/, Quat /*rot*/, Node& holder) {
    if (_pos.empty()) return nullptr;
    if (skeleton1) Place(*skeleton1, holder);
    // With a single free cell the second skeleton has nowhere of its own to go, and is left out.
    if (skeleton2 && _pos.size() >= 2) Place(*skeleton2, holder);
    return nullptr;
}

void CharacterDeathAnimSkeletonDance::ModifyRender(engine::Renderer& /*render*/) {}

CharacterDeathAnim* DeathAnimationController::GetDeathAnimation(const ICharacter& card) const {
    if (!world) return nullptr;
    std::vector<CharacterDeathAnim*> candidates;
    for (const auto& entry : _deathAnimations) {
        if (CharacterDeathAnim* death = entry.Get(); death && death->CheckCondition(card, *world)) {
            candidates.push_back(death);
        }
    }
    if (candidates.empty()) return nullptr;
    // One roll decides for the whole list, however many deaths fit: with a chance of 0.3, a roll
    // of 0.25 goes on to the pick and 0.5 gives no special death.
    if (engine::RandomFloat(0, 1) > chance) return nullptr;
    return candidates[static_cast<std::size_t>(engine::RandomInt(0, static_cast<std::int32_t>(candidates.size())))];
}

// The limp body.

RagDoll::RagDoll() : Log(GameLogManager::Default().GetLogger<RagDoll>(LogGroup::TacticalView)) {}

void RagDoll::OnFirstFrame() { Gather(); }

// SetEnable and AddForce call this too, so they work before the first frame; the flag makes later
// calls return at once.
void RagDoll::Gather() {
    if (gathered_) return;
    gathered_ = true;
    _animator = GetComponent<engine::Animator>();
    for (engine::RigidBody* body :
         GetNode().GetComponentsInChildren<engine::RigidBody>(engine::Search::IncludeInactive)) {
        // AddForce looks bodies up by bone name, so a name holds one body and the first found
        // keeps it.
        if (!_rigibodies.emplace(body->GetNode().Name(), body).second) {
            Log.Error(GetNode().Name() + " has two bodies named " + body->GetNode().Name());
            continue;
        }
        body->UseGravity = false;
        body->IsKinematic = true;
        body->DetectCollisions = false;
    }
    for (auto* joint : GetNode().GetComponentsInChildren<engine::CharacterJoint>(engine::Search::IncludeInactive)) {
        joint->EnableProjection = true;
    }
    FindWorld();
}

void RagDoll::FindWorld() {
    if (world) return;
    if (const auto* entity = GetComponent<IDynamicObject>(); entity && entity->world()) world = entity->world();
}

void RagDoll::SetEnable(bool enabled) {
    Gather();
    // A repeated call stops here, so EnablePhysic hears only of real changes.
    if (enabled == _enable) return;
    // The fighter may have joined its view after its first frame.
    FindWorld();
    _enable = enabled;
    if (world) world->EnablePhysic(enabled);
    for (auto& [name, body] : _rigibodies) {
        if (!body) continue;
        body->UseGravity = enabled;
        body->DetectCollisions = enabled;
        body->IsKinematic = !enabled;
    }
}

// This doesn't switch the bodies on: a kinematic body ignores forces, so SetEnable(true) has to
// come first. Without an initialized animator the force is dropped with no log entry.
void RagDoll::AddForce(Vec3 force, engine::ForceMode mode, const std::string& bone) {
    Gather();
    if (!_animator || !_animator->IsInitialized()) return;
    const auto found = _rigibodies.find(bone);
    if (found == _rigibodies.end() || !found->second) {
        Log.Error(GetNode().Name() + " has no rigid body on the bone " + bone);
        return;
    }
    found->second->AddForce(force, mode);
}

// Destroyed bodies count as resting, and so does an empty set, which is why OnUpdate tests for
// emptiness itself.
bool RagDoll::IsAtRest() const {
    return std::ranges::all_of(_rigibodies,
                               [](const auto& entry) { return !entry.second || entry.second->IsSleeping(); });
}

void RagDoll::OnUpdate() {
    // At rest it lies as it fell, and no longer keeps the simulation running.
    if (_enable && !_rigibodies.empty() && IsAtRest()) SetEnable(false);
}

// A body removed while still falling withdraws its request for physics here; one already at rest
// has done so through SetEnable.
void RagDoll::OnDestroyed() {
    if (_enable && world) world->EnablePhysic(false);
}

// Bleeding.

void BleedingParticles::OnFirstFrame() { lastPosition = GetNode().Position(); }

void BleedingParticles::OnUpdate() {
    const Vec3 position = GetNode().Position();
    // The limit is a squared distance, 0.01 units in one frame: a step of 0.02 gives 0.0004 and
    // counts as moving, 0.005 gives 0.000025 and doesn't. As it is per frame, a higher frame rate
    // needs a faster walk to pass it.
    SetMoving((position - lastPosition).LengthSquared() > 0.0001f);
    lastPosition = position;
}

void BleedingParticles::SetMoving(bool moving) {
    if (moving == _isMoving) return;
    _isMoving = moving;
    if (blood) blood->Rate = moving ? moveRate : idleRate;
}

}  // namespace scorvex

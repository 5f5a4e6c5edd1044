/*
 * Builds two ability plays: one sends dogs running to the targets while the owner dances, the
 * other makes the target turn and talk. GetCustomAbilityBehaviour fills `actions`, and the
 * animation events exposed in the constructors later release the waits. The dogs are created and
 * their runs built while the sequence is put together, before any of its steps is played. Because
 * a new dance may be built before an earlier one has ended, each use is kept in `dances_` with its
 * own flag and runners, and both the dance's end and Cancel take entries from the front.
 */
#include "client/battle/presentations/signature/target_reactions.h"

#include <cmath>

#include "base/numerics.h"
#include "client/battle/entities/character_animation.h"
#include "client/battle/entities/movement.h"
#include "client/battle/grid/tile_math.h"
#include "client/battle/scene/map_3d.h"
#include "client/battle/view/tactical_view.h"
#include "client/ui/scene/geometry.h"
#include "engine/scene/fields.h"
#include "engine/scene/node.h"
#include "engine/tasks/waits.h"
#include "shared/world/tactical/move_graph.h"
#include "shared/world/tactical/tactical_components.h"

namespace scorvex {

namespace {

using Who = SignatureAbilityBehaviour::HitRow::Who;
using Caption = BaseAbilityBehaviour::AbilityTypeEffect;

}  // namespace

SCORVEX_COMPONENT(RandomImmobilityAbilityBehaviour, SignatureAbilityBehaviour, Dog)
SCORVEX_COMPONENT(BribeAbilityBehaviour, SignatureAbilityBehaviour)

// The dogs.

RandomImmobilityAbilityBehaviour::RandomImmobilityAbilityBehaviour() {
    Expose("OnBolaDanceComplete", [this] { OnBolaDanceComplete(); });
}

Point RandomImmobilityAbilityBehaviour::DirectionToward(Point from, Point to) {
    const float x = static_cast<float>(to.X - from.X);
    const float y = static_cast<float>(to.Y - from.Y);
    const float length = std::sqrt(x * x + y * y);
    // The same cell has no direction; dividing would give NaN.
    if (length == 0) return {};
    // An offset of (3, 1) has length 3.16 and gives 0.95 and 0.32, so the direction is (1, 0); (2,
    // 2) gives 0.71 twice, so (1, 1). The longer component is never below 0.7 of the length, so
    // two different cells always give one of the eight neighbours.
    return {.X = static_cast<std::int32_t>(RoundHalfToEven(x / length)),
            .Y = static_cast<std::int32_t>(RoundHalfToEven(y / length))};
}

SequencePtr RandomImmobilityAbilityBehaviour::GetCustomAbilityBehaviour(const WrapperPtr&) {
    Open(false);
    // A fresh flag for this use. The copy kept in `dances_` lets OnBolaDanceComplete lower this
    // one even after a later use has replaced the member.
    waitDancer = RaiseFlag();
    tmpDog.clear();
    // The dance starts, and the first dog sets off in the same frame.
    actions->Add([start = StartAbilityAnimation({.diagonal = false, .shot = false})] {
        const ActionStatus answer = start();
        return answer == ActionStatus::NextFrame ? ActionStatus::Next : answer;
    });
    const IDynamicObject* owner = Owner();
    TacticalViewInstance* world = World();
    const Map3D* map = world ? world->mapGrid.Get() : nullptr;
    const TileMath tiles = map ? map->Tiles : TileMath();
    const auto graph = world && world->gridData ? world->gridData->GetMoveGraph() : nullptr;
    const StuffMovement* dog = Dog.Get();
    // Lacking the owner, the move graph, the dog or the effects, no dog runs, but the hits and the
    // wait are still queued.
    if (owner && graph && dog && effects) {
        const Point ownerCell = Vector3Extend::ToPoint(owner->orthoPosition());
        const auto unitOf = [&tiles](Point cell) { return tiles.OrthoToUnit(Vector3Extend::From(cell)); };
        // Starts are asked for on alternate sides of the owner: (-1, 1), then (1, -1), then (-1,
        // 1) again. The flip comes after the route check, so an entry without a route does not use
        // up a side.
        Point side{.X = -1, .Y = 1};
        for (const EventTarget& t : effects->targets) {
            const Point start = graph->FindSpawnLocation(ownerCell, side);
            // The end is asked for on the side of the entry that faces the owner: with the entry
            // at (5, 2) and the owner at (2, 2), the offset (-3, 0) gives the direction (-1, 0).
            const Point end = graph->FindSpawnLocation(t.position, DirectionToward(t.position, ownerCell));
            const auto route = graph->GetMovementRoute(start, end);
            if (!route || route->empty()) continue;
            side = {.X = -side.X, .Y = -side.Y};
            engine::Node& copy = engine::Instantiate(dog->GetNode(), &world->GetNode());
            auto* runner = copy.GetComponent<StuffMovement>();
            if (!runner) {
                copy.Destroy();
                continue;
            }
            copy.SetLocalPosition(unitOf(start));
            runner->world = engine::Handle<TacticalViewInstance>(world);
            tmpDog.emplace_back(runner);
            std::vector<engine::Vec3> path;
            path.reserve(route->size());
            for (const Point cell : *route) path.push_back(unitOf(cell));
            if (const SequencePtr run = runner->Move(path, unitOf(t.position))) actions->AddRange(*run);
        }
    }
    // Pushed even when no dog was made, because OnBolaDanceComplete finds the flag to lower only
    // through this entry.
    dances_.push_back({waitDancer, tmpDog});
    actions->Add(Bind(this, [](RandomImmobilityAbilityBehaviour& self) {
        self.ShowHits({.damageType = DamageType::Burn,
                       .lighting = Who::Every,
                       .label = Who::Every,
                       .labelEffect = Caption::Negative,
                       .labelFirst = true});
        return ActionStatus::Next;
    }));
    actions->Add(WaitFor(waitDancer));
    actions->Add(RestoreBaseWeapon());
    return actions;
}

void RandomImmobilityAbilityBehaviour::OnBolaDanceComplete() {
    // The earliest use still dancing: its own wait and its own dogs, whatever later uses have built.
    while (!dances_.empty()) {
        Dance dance = std::move(dances_.front());
        dances_.pop_front();
        // Read before the flag is lowered. An entry whose flag is already down no longer waits:
        // its dogs are sent away and the loop goes on, so that this event still reaches the first
        // dance that is waiting.
        const bool dancing = dance.waitDancer && *dance.waitDancer;
        Lower(dance.waitDancer);
        SendAway(std::move(dance.dogs));
        if (dancing) return;
    }
}

void RandomImmobilityAbilityBehaviour::Cancel() {
    // A dance cut short never calls its end, which alone would send its dogs away.
    while (!dances_.empty()) {
        SendAway(std::move(dances_.front().dogs));
        dances_.pop_front();
    }
    SignatureAbilityBehaviour::Cancel();
}

void RandomImmobilityAbilityBehaviour::SendAway(std::vector<engine::Handle<StuffMovement>> dogs) {
    if (dogs.empty()) return;
    // The handles move into the timer and so outlive their entry in `dances_`. A dog that is gone
    // by then gives null and is passed over.
    engine::After(*this, DogsStay, [dogs = std::move(dogs)] {
        for (const auto& dog : dogs) {
            if (StuffMovement* gone = dog.Get()) gone->GetNode().Destroy();
        }
    }).Forget();
}

// The bribe.

BribeAbilityBehaviour::BribeAbilityBehaviour() {
    Expose("OnBrideStart", [this] { OnBrideStart(); });
}

SequencePtr BribeAbilityBehaviour::GetCustomAbilityBehaviour(const WrapperPtr&) {
    if (!Open(true)) return actions;
    AddAnimationSteps(Facing::ToTarget);
    return actions;
}

void BribeAbilityBehaviour::OnBrideStart() {
    if (!ActivatedAbility()) return;
    // A target that is no character, or is stunned, skips the turn and the talk. The timer below
    // starts all the same, so the wait is released in either case.
    if (auto* fighter = dynamic_cast<ICharacter*>(target.Get()); fighter && !fighter->IsStanned()) {
        if (const ICharacter* c = card.Get()) fighter->RotateImmediately(c->orthoPosition());
        if (CharacterAnimation* animation = fighter->characterAnimation()) {
            animation->PlayIdle(IdleType::Talk3, IdleType::None);
        }
    }
    engine::After(*this, TalkLasts, [self = engine::Handle<BribeAbilityBehaviour>(this)] {
        if (self) self->UnSuspend("wait");
    }).Forget();
}

}  // namespace scorvex

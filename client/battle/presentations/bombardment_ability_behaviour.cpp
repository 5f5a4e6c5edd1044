/*
 * Builds a sequence paced by the radio animation and shows the strike's results at the first
 * blast. The opening and the call are followed by a loop that OnFireBombardment ends, then three
 * bombs with delays between them, then a wait that OnBombardmentComplete ends before the weapon
 * returns. The results come from the gathered effects in OnExplotion, which listens to the first
 * bomb alone, so the other two add only their own blasts.
 */
#include "client/battle/presentations/bombardment_ability_behaviour.h"

#include "client/battle/presentations/ability_props.h"
#include "client/battle/view/tactical_view.h"
#include "client/ui/scene/geometry.h"
#include "engine/core/random.h"
#include "engine/scene/fields.h"
#include "engine/scene/node.h"

namespace scorvex {

SCORVEX_COMPONENT(BombardmentAbilityBehaviour, BaseAbilityBehaviour, radio, explosion)

namespace {

// Two of these delays lie between the three bombs, so the last falls about 1 s after the first.
constexpr float BetweenBombs = 0.5f;

/// One or two cells, by the chance of looks.
float OneOrTwo() { return static_cast<float>(engine::RandomInt(1, 3)); }

}  // namespace

// The names must match those that the animation sends: without OnFireBombardment the sequence
// stays in its loop.
BombardmentAbilityBehaviour::BombardmentAbilityBehaviour() {
    Expose("OnEquipRadio", [this] { OnEquipRadio(); });
    Expose("OnUnEquipRadio", [this] { OnUnEquipRadio(); });
    Expose("OnFireBombardment", [this] { OnFireBombardment(); });
    Expose("OnBombardmentComplete", [this] { OnBombardmentComplete(); });
}

SequencePtr BombardmentAbilityBehaviour::GetCustomAbilityBehaviour(const WrapperPtr&) {
    card = GetOwnerAsCharacter();
    InitializeAbilityParams();
    actions = InitializeBaseCharacterActions(card.Get(), false);
    // Set again for each use, as the signal of an earlier one left it false and the bombs would
    // fall at once.
    _waitFire = true;

    actions->Add(RotateToTargetImmediately());
    actions->Add(Bind(this, [](BombardmentAbilityBehaviour& self) {
        self.PlaySound("AbilityBobmerStart");
        if (ICharacter* c = self.card.Get()) c->SetAbilityController(self._controller);
        return ActionStatus::NextFrame;
    }));
    // Once the presentation is gone the condition turns false, and the next bound step breaks the
    // sequence.
    actions->Add(SequenceOfAction::While(
        [self = engine::Handle<BombardmentAbilityBehaviour>(this)] { return self && self->_waitFire; }));
    // Ortho x is the cell's Y, z its X.
    actions->Add(DropBomb({}, true));
    actions->Add(SequenceOfAction::Delay(BetweenBombs));
    actions->Add(DropBomb({1, 0, 0}, false));
    actions->Add(SequenceOfAction::Delay(BetweenBombs));
    actions->Add(DropBomb({0, 0, 1}, false));
    // The key is set while the sequence is being built, so a completion signal that comes during
    // the bombs still counts.
    actions->Add(Suspend("wait"));
    actions->Add(RestoreBaseWeapon());
    return actions;
}

// With the target at X 4, Y 7 and a draw of 2, the axis {1, 0, 0} gives ortho x 9 and z 4, so the
// bomb falls at X 4, Y 9.
QAction BombardmentAbilityBehaviour::DropBomb(engine::Vec3 axis, bool first) {
    return Bind(this, [axis, first](BombardmentAbilityBehaviour& self) {
        self.PlaySound("AbilityBobmerEnd");
        // Drawn when the bomb falls, not when the sequence is made; the offset may leave the map.
        const engine::Vec3 cell = Vector3Extend::From(self.effects ? self.effects->mainTargetPosition : Point{}) +
                                  axis * (first ? 0.0f : OneOrTwo());
        AirBomb* bomb = self.Explosion(UnitOf(self.World(), cell));
        // Listening to a second bomb would show the same damage again. The bomb has already been
        // told to explode here, so the listener hears only a blast raised after that call.
        if (bomb && first) {
            const engine::Handle<BombardmentAbilityBehaviour> listener(&self);
            bomb->OnExplotion().Connect(self, [listener](IExplosion* own) {
                if (listener) listener->OnExplotion(own);
            });
        }
        return ActionStatus::Next;
    });
}

AirBomb* BombardmentAbilityBehaviour::Explosion(engine::Vec3 centerUnitPos) {
    const AirBomb* bomb = explosion.Get();
    TacticalViewInstance* world = World();
    if (!bomb || !world) return nullptr;
    engine::Node& copy = engine::Instantiate(bomb->GetNode(), &world->GetNode());
    copy.SetLocalPosition(centerUnitPos);
    copy.SetLocalRotation({});
    auto* dropped = copy.GetComponent<AirBomb>();
    if (dropped) dropped->Explode();
    return dropped;
}

void BombardmentAbilityBehaviour::OnExplotion(IExplosion* own) {
    // Disconnected first, so the same bomb can't show the results twice.
    if (own) own->OnExplotion().Disconnect(*this);
    if (!effects) return;
    const IDynamicObject* owner = Owner();
    const std::int32_t ownerId = owner && owner->model() ? owner->model()->Id : EventWrapper::DEFAULT_ID;
    // Copied: a death started here may reach back into this presentation.
    const auto gathered = effects->targets;
    for (const EventTarget& t : gathered) {
        // A target that only gained effects or a status gets no damage number here.
        if (t.HitPoints != 0 || t.ArmorPoints != 0) {
            VisualizeDamage(t.Id, ownerId, t.HitPoints, t.ArmorPoints, DamageType::Explode, AttackType::Attack1, true);
        }
        if (abilityEvent) ShowAbilityHudInfo(*abilityEvent, t.Id, AbilityTypeEffect::Negative);
        // The red light is the caller's, once for each target.
        ShowAbilityLighting(ownerId, false);
        for (const auto& applied : t.appliedEffects) ShowAppliedEffects(applied);
        for (const auto& status : t.statusEffects) UpdateStatusEffect(status);
        StartDeath(t.deathEvent);
    }
}

void BombardmentAbilityBehaviour::OnEquipRadio() { EquipStuff(radio.Get(), true); }

void BombardmentAbilityBehaviour::OnUnEquipRadio() { UnEquipStuff(); }

void BombardmentAbilityBehaviour::OnFireBombardment() {
    if (ActivatedAbility()) _waitFire = false;
}

void BombardmentAbilityBehaviour::OnBombardmentComplete() {
    if (ActivatedAbility()) UnSuspend("wait");
}

}  // namespace scorvex

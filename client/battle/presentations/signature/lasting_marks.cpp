/*
 * Builds the plays of four signature abilities whose result outlasts the moment of use: a gag on a
 * silenced victim, a caution sign, and cover taken and left. Each build runs at once and fills
 * actions with steps that run later, so the steps reach their objects through handles and check
 * them again. The gag and the sign also give the event queue pairs of a test and a builder, which
 * replace the play of the later event that ends them. The gag's hooks, steps, timer and cancel
 * work together through the marks kept in marks_.
 */
#include "client/battle/presentations/signature/lasting_marks.h"

#include "client/battle/entities/hud_layout.h"
#include "client/battle/view/event_queue_handler.h"
#include "engine/scene/fields.h"
#include "engine/scene/node.h"
#include "engine/tasks/waits.h"
#include "shared/events/battlefield_events.h"
#include "shared/events/effect_events.h"

namespace scorvex {

SCORVEX_COMPONENT(ColombianNecktieAbilityBehaviour, SignatureAbilityBehaviour, stuff)
SCORVEX_COMPONENT(EvasionAbilityBehaviour, SignatureAbilityBehaviour)
SCORVEX_COMPONENT(CautionAbilityBehaviour, SignatureAbilityBehaviour)
SCORVEX_COMPONENT(RightMomentAbilityBehaviour, SignatureAbilityBehaviour)

namespace {

using Who = SignatureAbilityBehaviour::HitRow::Who;
using Caption = BaseAbilityBehaviour::AbilityTypeEffect;

constexpr SignatureAbilityBehaviour::HitRow Gagged{.damage = Who::None,
                                                   .hitAnimation = false,
                                                   .lighting = Who::Every,
                                                   .label = Who::Every,
                                                   .labelEffect = Caption::Negative};

// The status is a set of flags, so one bit is tested rather than the whole value compared: a
// victim that is silenced and also under another effect still counts as silenced.
bool Silenced(EffectStatus status) { return (status & EffectStatus::Silenced) != EffectStatus::None; }

/// A sequence of `e` that plays `first`, then `e`'s own steps.
SequencePtr Before(const WrapperPtr& e, QAction first) {
    auto sequence = std::make_shared<SequenceOfAction>();
    sequence->SetEvent(e);
    sequence->Add(std::move(first));
    // The steps are taken over as the sequence is built; an event with no play of its own leaves
    // just the first step.
    if (const SequencePtr own = e->GetActions()) sequence->AddRange(*own);
    return sequence;
}

}  // namespace

// The Colombian necktie.

SequencePtr ColombianNecktieAbilityBehaviour::GetCustomAbilityBehaviour(const WrapperPtr&) {
    Open(false);
    auto* victim = dynamic_cast<ICharacter*>(target.Get());
    if (!victim || !victim->model()) {
        // Nobody to mark: the hits show at once.
        actions->Add(Bind(this, [](ColombianNecktieAbilityBehaviour& self) {
            self.ShowEffects();
            return ActionStatus::Finish;
        }));
        return actions;
    }
    // Whatever a later use marks, the hooks of this one act on its own victim and prop: on the latest one's, the mark
    // of this victim would stand for good. The fallback takes the mark held when its time is up, the latest use's.
    const auto mark = std::make_shared<Mark>(Mark{.victim = engine::Handle<ICharacter>(victim)});
    // The sweep comes before the push: the new mark has no prop until its first step runs and
    // would be swept away itself. A dropped mark lives on as long as a hook or step still shares
    // it.
    std::erase_if(marks_, [](const MarkPtr& held) { return !held->prop; });
    marks_.push_back(mark);
    const std::int32_t victimId = victim->model()->Id;
    const engine::Handle<ColombianNecktieAbilityBehaviour> self(this);
    if (EventQueueHandler* queue = Queue()) {
        queue->ReplaceActionOnExecute(
            [victimId](const WrapperPtr& e) {
                const auto* changed = e->evt.As<EntityStatusEffectsChangedEvent>();
                return e->targetId == victimId && changed && !Silenced(changed->StatusEffect);
            },
            [self, mark](const WrapperPtr& e) {
                // If the behaviour is gone by then, the same play is built without it;
                // RemoveEffects is static and needs just the mark.
                return self ? self->OnFinish(e, mark) : Before(e, [mark] {
                    RemoveEffects(*mark);
                    return ActionStatus::NextFrame;
                });
            });
        queue->ReplaceActionOnExecute(
            [victimId](const WrapperPtr& e) { return e->targetId == victimId && e->evt.As<EntityHasDiedEvent>(); },
            [self, mark](const WrapperPtr& e) {
                return self ? self->OnDie(e, mark) : Before(e, [mark] {
                    if (engine::Node* prop = mark->prop.Get()) prop->Destroy();
                    return ActionStatus::Next;
                });
            });
    }
    // The prop is written into the shared mark when this step runs, so the hooks registered above
    // find it although they were made before it existed.
    actions->Add(Bind(this, [mark](ColombianNecktieAbilityBehaviour& self) {
        const std::int32_t ownerId = self.OwnerId();
        self.ShowAbilityLighting(ownerId, true);
        if (self.abilityEvent) self.ShowAbilityHudInfo(*self.abilityEvent, ownerId, Caption::Positive);
        ICharacter* gagged = mark->victim.Get();
        if (!gagged) return ActionStatus::NextFrame;
        gagged->SetAbilityController(self._targetController);
        if (const engine::Node* original = self.stuff.Get()) {
            engine::Node& copy = engine::Instantiate(*original, nullptr);
            copy.SetPosition(gagged->GetNode().Position());
            copy.SetRotation(gagged->GetNode().Rotation());
            mark->prop = engine::Handle<engine::Node>(&copy);
        }
        if (IWeapon* weapon = gagged->Weapon()) weapon->SetVisible(false);
        // The timer holds a handle, as it can outlive the behaviour, and checks for an empty list,
        // which is what a cancel leaves.
        engine::After(self, Lasts, [held = engine::Handle<ColombianNecktieAbilityBehaviour>(&self)] {
            if (held && !held->marks_.empty()) RemoveEffects(*held->marks_.back());
        }).Forget();
        return ActionStatus::NextFrame;
    }));
    actions->Add(Bind(this, [](ColombianNecktieAbilityBehaviour& self) {
        self.ShowHits(Gagged);
        return ActionStatus::Next;
    }));
    // The use ends 3 seconds after the hits while the mark may stand until 15; what is left of it
    // hangs on the hooks and the timer.
    actions->Add(SequenceOfAction::Delay(Lingers));
    return actions;
}

SequencePtr ColombianNecktieAbilityBehaviour::OnFinish(const WrapperPtr& e, const MarkPtr& mark) {
    return Before(e, [mark] {
        RemoveEffects(*mark);
        return ActionStatus::NextFrame;
    });
}

SequencePtr ColombianNecktieAbilityBehaviour::OnDie(const WrapperPtr& e, const MarkPtr& mark) {
    return Before(e, [mark] {
        // Just the prop goes: the dying fighter gets neither weapon nor animations back. The
        // emptied handle makes a later RemoveEffects return early and lets the next use sweep the
        // mark.
        if (engine::Node* prop = mark->prop.Get()) prop->Destroy();
        mark->prop = nullptr;
        return ActionStatus::Next;
    });
}

void ColombianNecktieAbilityBehaviour::RemoveEffects(const Mark& mark) {
    ICharacter* victim = mark.victim.Get();
    engine::Node* prop = mark.prop.Get();
    // This may run twice for one mark. If the silence ends after 8 seconds the hook takes the prop
    // away, and the timer at 15 then finds no prop and leaves the fighter alone, whatever
    // controller it has by then.
    if (!victim || victim->IsDead() || !prop) return;
    if (IWeapon* weapon = victim->Weapon()) weapon->SetVisible(true);
    if (HUDLayout* hud = victim->HUD()) hud->SetVisible(true);
    victim->RestoreWeaponController(baseAnimationNode, 0);
    prop->Destroy();
}

void ColombianNecktieAbilityBehaviour::Cancel() {
    // Also the marks of ended uses: the battle's entities are spawned anew after a cancel, and a prop standing free
    // at a victim that is gone would stay on the map for good.
    for (const MarkPtr& mark : marks_) {
        if (engine::Node* prop = mark->prop.Get()) prop->Destroy();
    }
    // Emptied before the base class cancels, so that a timer still running finds nothing to take
    // back.
    marks_.clear();
    SignatureAbilityBehaviour::Cancel();
}

// Evasion.

SequencePtr EvasionAbilityBehaviour::GetCustomAbilityBehaviour(const WrapperPtr& evt) {
    card = GetOwnerAsCharacter();
    // The base class builds the ordinary play, and the sign is added behind it. Open is not called
    // here, so card is set by hand.
    actions = BaseAbilityBehaviour::GetCustomAbilityBehaviour(evt);
    const std::int32_t ownerId = OwnerId();
    if (EventQueueHandler* queue = Queue()) {
        queue->ReplaceActionOnExecute(
            [ownerId](const WrapperPtr& e) {
                const auto* withdrawn = e->evt.As<EffectIsWithdrawedEvent>();
                return withdrawn && withdrawn->Attribute == EffectAttribute::Evasion && e->targetId == ownerId;
            },
            [self = engine::Handle<EvasionAbilityBehaviour>(this)](const WrapperPtr& e) {
                // In contrast to Before, neither way takes over the event's own steps: the play is
                // the hiding of the sign, or nothing if the behaviour is gone.
                if (self) return self->HideIcon(e);
                auto sequence = std::make_shared<SequenceOfAction>();
                sequence->SetEvent(e);
                return sequence;
            });
    }
    actions->Add(Bind(this, [](EvasionAbilityBehaviour& self) {
        if (ICharacter* c = self.card.Get()) {
            if (HUDLayout* hud = c->HUD()) hud->CautionIconVisible(true);
        }
        return ActionStatus::Next;
    }));
    return actions;
}

SequencePtr EvasionAbilityBehaviour::HideIcon(const WrapperPtr& e) {
    auto sequence = std::make_shared<SequenceOfAction>();
    sequence->SetEvent(e);
    sequence->Add([owner = engine::Handle<IDynamicObject>(Owner())] {
        if (HUDLayout* hud = owner ? owner->HUD() : nullptr) hud->CautionIconVisible(false);
        return ActionStatus::Next;
    });
    return sequence;
}

// Caution.

SequencePtr CautionAbilityBehaviour::GetCustomAbilityBehaviour(const WrapperPtr& evt) {
    card = GetOwnerAsCharacter();
    actions = BaseAbilityBehaviour::GetCustomAbilityBehaviour(evt);
    actions->Add(Bind(this, [](CautionAbilityBehaviour& self) {
        if (ICharacter* c = self.card.Get()) c->SetCovered(true);
        return ActionStatus::Next;
    }));
    return actions;
}

// The right moment.

SequencePtr RightMomentAbilityBehaviour::GetCustomAbilityBehaviour(const WrapperPtr&) {
    card = GetOwnerAsCharacter();
    // A fresh sequence, not the base class's: sound, caption and light are placed by hand after
    // the fighter has left cover.
    actions = std::make_shared<SequenceOfAction>();
    actions->Add(Bind(this, [](RightMomentAbilityBehaviour& self) {
        if (ICharacter* c = self.card.Get()) c->SetCovered(false);
        return ActionStatus::Next;
    }));
    // The wait also ends when the fighter is gone, so that the play does not stand waiting for an
    // idle that cannot come.
    actions->Add(SequenceOfAction::While([c = card] { return c && !c->IsBaseIdle(); }));
    actions->Add(PlayUseSound());
    actions->Add(Bind(this, [](RightMomentAbilityBehaviour& self) {
        if (self.abilityEvent) self.ShowAbilityHudInfo(*self.abilityEvent, -1, AbilityTypeEffect::Auto);
        self.ShowAbilityLighting(self.OwnerId(), true);
        return ActionStatus::Next;
    }));
    ICharacter* c = card.Get();
    // Reload is called while the play is built, and its steps run last. A null sequence and one
    // with no steps are treated alike.
    const SequencePtr reload = c && abilityEvent ? c->Reload(*abilityEvent) : nullptr;
    if (reload && reload->Count() > 0) {
        // The reload reports the action complete at its end.
        actions->AddRange(*reload);
    } else {
        // Nothing to reload with, so nothing else would say that the action is over.
        actions->Add(Bind(this, [](RightMomentAbilityBehaviour& self) {
            if (ICharacter* owner = self.card.Get()) owner->OnActionComplete(&self);
            return ActionStatus::Next;
        }));
    }
    return actions;
}

}  // namespace scorvex

/*
 * Plays two abilities whose look outlasts the use itself: a victim carried off by balloons, and a
 * victim drawn with a glitched look. While building its sequence, each also has the event queue
 * replace the play of a later status change, the one that leaves the victim without Hidden or
 * without Disarmed. The replacement, Fall or Finish, undoes the look and then adds the status
 * change's own steps. What the two halves share travels in a Prank or Glitch object held by the
 * closures, so uses that overlap stay apart.
 */
#include "client/battle/presentations/signature/vanishings.h"

#include "base/enums.h"
#include "client/battle/entities/character_animation.h"
#include "client/battle/entities/hud_layout.h"
#include "client/battle/view/battle_scene_controller.h"
#include "client/battle/view/event_queue_handler.h"
#include "client/core/services/sound/sound_manager.h"
#include "engine/animation/animator.h"
#include "engine/scene/fields.h"
#include "engine/scene/node.h"
#include "shared/events/attribute_events.h"
#include "shared/events/effect_events.h"

namespace scorvex {

SCORVEX_COMPONENT(PranksterAbilityBehaviour, SignatureAbilityBehaviour, balloons)
SCORVEX_COMPONENT(GlitchAbilityBehaviour, SignatureAbilityBehaviour, glichShader)

namespace {

using Caption = BaseAbilityBehaviour::AbilityTypeEffect;

// Prefers the animator held by the fighter's animation component and falls back to one on the node
// itself. The result may still be null, which Fall treats like an animator without the fall state.
engine::Animator* AnimatorOf(const ICharacter& c) {
    if (const CharacterAnimation* animation = c.characterAnimation(); animation && animation->animator()) {
        return animation->animator();
    }
    return c.GetNode().GetComponent<engine::Animator>();
}

void ShowWeapon(ICharacter& c, bool visible) {
    if (IWeapon* weapon = c.Weapon()) weapon->SetVisible(visible);
}

void ShowShadow(ICharacter& c, bool visible) {
    if (engine::Node* shadow = c.FakeShadow()) shadow->SetActive(visible);
}

/// The queue's status change of `id` that no longer carries `bit`.
std::function<bool(const WrapperPtr&)> LosesStatus(std::int32_t id, EffectStatus bit) {
    // Only the status that the event carries is tested, not what the target had before. A change
    // that still has the bit, such as another effect being added meanwhile, is refused and plays
    // as usual, so the look does not end early.
    return [id, bit](const WrapperPtr& e) {
        const auto* change = e ? e->evt.As<EntityStatusEffectsChangedEvent>() : nullptr;
        return change && e->targetId == id && !HasFlag(change->StatusEffect, bit);
    };
}

/// `e`'s own play after `before`, bound to `e`.
SequencePtr ThenItsOwn(const SequencePtr& before, const WrapperPtr& e) {
    before->SetEvent(e);
    // The event's own steps are fetched here, as its replacement is built; a null sequence adds
    // nothing.
    if (const SequencePtr own = e->GetActions()) before->AddRange(*own);
    return before;
}

}  // namespace

// The prank.

PranksterAbilityBehaviour::PranksterAbilityBehaviour() {
    Expose("OnPrankComplete", [this] { OnPrankComplete(); });
}

SequencePtr PranksterAbilityBehaviour::GetCustomAbilityBehaviour(const WrapperPtr&) {
    // Each prank its own: a later one must not reach an earlier victim, its balloons or its blow.
    prank_ = std::make_shared<Prank>();
    if (!Open(true)) return actions;
    auto* victim = dynamic_cast<ICharacter*>(target.Get());
    EventQueueHandler* queue = Queue();
    if (!victim || !victim->model() || !queue) {
        // Only a fighter can be carried off: anything else shows its hits at once.
        actions->Add(Bind(this, [](PranksterAbilityBehaviour& self) {
            self.ShowEffects();
            return ActionStatus::Finish;
        }));
        return actions;
    }
    const std::shared_ptr<Prank> prank = prank_;
    prank->victim = engine::Handle<ICharacter>(victim);
    // The id is kept beside the handle, because the lighting and the search for the blow compare
    // ids and must not depend on the victim's node.
    prank->victimId = victim->model()->Id;
    // Registered while the sequence is built and not in a step, so the replacement is in place
    // before the first step runs. If this component has gone when the status change comes, the
    // event gets its ordinary play.
    queue->ReplaceActionOnExecute(LosesStatus(prank->victimId, EffectStatus::Hidden),
                                  [self = engine::Handle<PranksterAbilityBehaviour>(this), prank](const WrapperPtr& e) {
                                      return self ? self->Fall(e, prank) : e->GetActions();
                                  });

    actions->Add(Bind(this, [prank](PranksterAbilityBehaviour& self) {
        self.ShowAbilityLighting(prank->victimId, false);
        if (self.abilityEvent) self.ShowAbilityHudInfo(*self.abilityEvent, prank->victimId, Caption::Negative);
        return ActionStatus::Next;
    }));
    actions->Add(RotateToTargetImmediately());
    // The HUD, the active state, the weapon and the controller taken from the victim here come
    // back in the last step of Fall, not at the end of this use, because the victim stays aloft in
    // between. The two steps have to be changed together.
    actions->Add(Bind(this, [prank](PranksterAbilityBehaviour& self) {
        self.PlaySound("AbilityPrunk");
        ICharacter* carried = prank->victim.Get();
        ICharacter* c = self.card.Get();
        if (carried) {
            if (HUDLayout* hud = carried->HUD()) {
                hud->SightIconVisible(false, SightIconType::Default);
                hud->SetVisible(false);
            }
            carried->SetInactive(true);
            self.FaceOwner(carried);
            carried->SetAbilityController(self._targetController);
            ShowWeapon(*carried, false);
        }
        if (c) {
            c->SetAbilityController(self._controller);
            if (auto* movement = c->GetNode().GetComponent<ICharacterMovement>()) movement->DiagonalPosition();
            c->SetTrigger("run");
            ShowWeapon(*c, false);
        }
        if (const engine::Node* original = self.balloons.Get(); original && carried) {
            engine::Node& copy = engine::Instantiate(*original);
            copy.SetPosition(carried->GetNode().Position());
            copy.SetRotation(carried->GetNode().Rotation());
            // The balloons are held twice: by the behaviour for the length of this use, and by the
            // prank for the fall, which may come much later.
            self._tempAbilityStuff = engine::Handle<engine::Node>(&copy);
            prank->balloons = self._tempAbilityStuff;
        }
        return ActionStatus::NextFrame;
    }));
    // OnPrankComplete releases this wait by the same name. The victim is hidden by then and stays
    // so until Fall shows it again.
    actions->Add(Suspend("wait"));
    actions->Add(RestoreBaseWeapon());
    return actions;
}

void PranksterAbilityBehaviour::OnPrankComplete() {
    if (!ActivatedAbility() || !prank_) return;
    // The event brings no argument, so this works on the latest prank through the member, while
    // the queued steps and Fall hold their own pointer.
    ICharacter* carried = prank_->victim.Get();
    if (carried) carried->SetVisible(false);
    UnSuspend("wait");
    if (carried) ShowShadow(*carried, false);
    // The balloons stay aloft until the fall, beyond this use.
    if (_tempAbilityStuff == prank_->balloons) _tempAbilityStuff = nullptr;
}

SequencePtr PranksterAbilityBehaviour::Fall(const WrapperPtr& e, const std::shared_ptr<Prank>& prank) {
    auto fall = std::make_shared<SequenceOfAction>();
    // Asked again in each step, and on each frame of the second one, because the victim may die or
    // be removed in between. Both cases give null, and the step then passes on without touching
    // it.
    const auto alive = [prank] {
        ICharacter* carried = prank->victim.Get();
        return carried && !carried->IsDead() ? carried : nullptr;
    };
    fall->Add(Bind(this, [prank, alive](PranksterAbilityBehaviour& self) {
        ICharacter* carried = alive();
        if (!carried) return ActionStatus::Next;
        carried->SetVisible(true);
        ShowShadow(*carried, true);
        carried->SetTrigger("fall");
        NewSoundManager::Instance().PlaySoundOnPosition("AbilityPrunkBodyFall", SoundsSection::Animations,
                                                        &carried->GetNode());
        if (prank->hitevent) return ActionStatus::Next;
        if (EventQueueHandler* queue = self.Queue()) {
            // Takes over the blow: the first hit-point change of this victim that is not yet
            // withdrawn and whose source is the "Prankster" template. Withdrawing it keeps it from
            // playing on its own, and the next step emits it at the moment of impact. Hits from
            // other sources are left in the queue as they are.
            for (const WrapperPtr& queued : queue->events) {
                const auto* hit = queued ? queued->evt.As<EntityHitPointsChangedEvent>() : nullptr;
                if (!hit || queued->isWithdrawn || queued->targetId != prank->victimId) continue;
                if (OrEmpty(EventQueueHandler::GetAbilityTemplateId(hit->ChangeSource)) != "Prankster") continue;
                prank->hitevent = queued;
                queued->isWithdrawn = true;
                break;
            }
        }
        return ActionStatus::Next;
    }));
    fall->Add(Bind(this, [prank, alive](PranksterAbilityBehaviour& self) {
        ICharacter* carried = alive();
        if (!carried) return ActionStatus::Next;
        const engine::Animator* animator = AnimatorOf(*carried);
        // Without the fall among its animations the blow shows at once rather than never.
        const bool falls = animator && animator->HasState(engine::NameHash(FallState));
        const engine::StateInfo state = falls ? animator->CurrentState(0) : engine::StateInfo{};
        // The trigger set in the step before may need some frames to bring the animator into the
        // fall. Until then the normalised time belongs to another clip and would be misread as
        // progress of the fall.
        if (falls && !state.IsName(engine::NameHash(FallState))) return ActionStatus::Pending;
        const float time = falls ? state.NormalizedTime : 1.0f;
        // Tested before the end of the clip, so one long frame that jumps past both Impact and 1
        // still emits the blow. `waiteHit` lets it out only once, although the step runs again
        // after each Pending.
        if (time >= Impact && prank->waiteHit) {
            prank->waiteHit = false;
            EventQueueHandler* queue = self.Queue();
            if (prank->hitevent && queue) queue->EmitImmediatelly(prank->hitevent->evt, false);
        }
        return time < 1.0f ? ActionStatus::Pending : ActionStatus::Next;
    }));
    fall->Add(Bind(this, [prank, alive](PranksterAbilityBehaviour& self) {
        // Also for a victim that died aloft: nothing else would take the balloons away.
        if (engine::Node* aloft = prank->balloons.Get()) aloft->Destroy();
        prank->balloons = nullptr;
        ICharacter* carried = alive();
        if (!carried) return ActionStatus::Next;
        ShowWeapon(*carried, true);
        if (HUDLayout* hud = carried->HUD()) hud->SetVisible(true);
        carried->SetInactive(false);
        carried->RestoreWeaponController(baseAnimationNode, 0);
        if (auto* controller = dynamic_cast<BattleSceneController*>(self.World())) {
            controller->Indication().UpdateTileUnderCharacters();
        }
        return ActionStatus::NextFrame;
    }));
    // The status change's own steps are added last, so they begin once the fall is over and the
    // victim has its things back.
    return ThenItsOwn(fall, e);
}

// The glitch.

SequencePtr GlitchAbilityBehaviour::GetCustomAbilityBehaviour(const WrapperPtr&) {
    if (!Open(true)) return actions;
    auto* victim = dynamic_cast<ICharacter*>(target.Get());
    EventQueueHandler* queue = Queue();
    if (!victim || !victim->model() || !queue) {
        // Only a fighter's body glitches: anything else shows its hits at once.
        actions->Add(Bind(this, [](GlitchAbilityBehaviour& self) {
            self.ShowEffects();
            return ActionStatus::Finish;
        }));
        return actions;
    }
    // Each glitch its own: a later one must not give back an earlier victim's look.
    auto glitch = std::make_shared<Glitch>();
    const std::int32_t victimId = victim->model()->Id;
    // The glitch has no wait: its use ends soon after the look is applied. The look itself stays
    // until a status change leaves this victim without Disarmed, and that event then plays through
    // Finish.
    queue->ReplaceActionOnExecute(LosesStatus(victimId, EffectStatus::Disarmed),
                                  [self = engine::Handle<GlitchAbilityBehaviour>(this), glitch](const WrapperPtr& e) {
                                      return self ? self->Finish(e, glitch) : e->GetActions();
                                  });
    actions->Add(
        Bind(this, [glitch, victimId, glitched = engine::Handle<ICharacter>(victim)](GlitchAbilityBehaviour& self) {
            self.ShowAbilityLighting(victimId, true);
            if (self.abilityEvent) self.ShowAbilityHudInfo(*self.abilityEvent, victimId, Caption::Positive);
            // The shot that carries the glitch still hits: without its numbers the target's points never change.
            self.ShowEffects();
            // The victim may have gone between the building of the sequence and this step. The
            // hits above are shown even then; only the change of look is skipped.
            const ICharacter* c = glitched.Get();
            if (!c) return ActionStatus::Next;
            // Each renderer's values are saved before they are overwritten, since Finish has
            // nothing else to restore them from. Without a material in `glichShader` only the
            // opacity changes, yet all six values are saved and put back just the same. A value
            // newly taken from the material needs a place in the saved part too.
            for (engine::Renderer* part : c->GetNode().GetComponentsInChildren<engine::Renderer>()) {
                glitch->mainShader.push_back({engine::Handle<engine::Renderer>(part), part->RenderQueue, part->Tint,
                                              part->Opacity, part->Emission, part->OutlineWidth, part->OutlineColor});
                if (const engine::WorldMaterial* look = self.glichShader.Get()) {
                    part->RenderQueue = look->RenderQueue;
                    part->Tint = look->Tint;
                    part->Emission = look->Emission;
                    part->OutlineWidth = look->OutlineWidth;
                    part->OutlineColor = look->OutlineColor;
                }
                part->Opacity = GlitchOpacity;
            }
            return ActionStatus::Next;
        }));
    actions->Add([] { return ActionStatus::NextFrame; });
    return actions;
}

SequencePtr GlitchAbilityBehaviour::Finish(const WrapperPtr& e, const std::shared_ptr<Glitch>& glitch) {
    auto finish = std::make_shared<SequenceOfAction>();
    // This step uses only the shared glitch, so it is not bound to the component and does not need
    // it to be alive when it runs.
    finish->Add([glitch] {
        // The colour too: the glitch's faded one must not stay under the fighter's own look.
        for (const Glitch::Part& part : glitch->mainShader) {
            engine::Renderer* renderer = part.renderer.Get();
            // A renderer destroyed since the glitch began is passed over, and the rest still get
            // their look back.
            if (!renderer) continue;
            renderer->RenderQueue = part.renderQueue;
            renderer->Tint = part.tint;
            renderer->Opacity = part.opacity;
            renderer->Emission = part.emission;
            renderer->OutlineWidth = part.outlineWidth;
            renderer->OutlineColor = part.outlineColor;
        }
        // Emptied so that running the step again cannot put old values over a look that has
        // changed since.
        glitch->mainShader.clear();
        return ActionStatus::Next;
    });
    return ThenItsOwn(finish, e);
}

}  // namespace scorvex

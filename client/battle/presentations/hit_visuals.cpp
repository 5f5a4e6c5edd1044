// What a use did to its targets, shown on the field: hit reactions and the counters behind the damage numbers,
// status looks, the ability's light, and the dodges of those that a shot passed.

#include <algorithm>
#include <functional>

#include "base/number_text.h"
#include "client/battle/entities/hud_layout.h"
#include "client/battle/entities/shape_particles.h"
#include "client/battle/presentations/base_ability_behaviour.h"
#include "client/battle/scene/battle_hud.h"
#include "client/battle/scene/pool.h"
#include "client/battle/view/tactical_view.h"
#include "client/core/services/sound/sound_manager.h"
#include "client/net/bus/battle_view_events.h"
#include "engine/scene/node.h"
#include "shared/data/accessors/localization_strings_getter.h"
#include "shared/data/battle/abilities.h"
#include "shared/data/game_data.h"
#include "shared/data/strategy/items.h"
#include "shared/data/strategy/weapons.h"

namespace scorvex {
namespace {

/// A status look's template, held by the battle's HUD manager, names the pool that its copies come from and go
/// back to; none without a manager or a template.
std::string LookName(const engine::Handle<engine::Node>& look) { return look ? look->Name() : std::string(); }

// Tells whether the two sets share a bit. Callers here pass one status at a time, so it reads as
// "this status is in the set".
bool Has(EffectStatus set, EffectStatus bit) { return (set & bit) != EffectStatus::None; }

// The marks over a head. Damage numbers are 24 high; captions and effect values take the sizes and the colours of
// the battle's HUD manager.
constexpr std::int32_t DamageFontSize = 24;
// These two serve as caption backgrounds only; the numbers take their colours from ColorByValue.
const engine::Color Green{0, 1, 0, 1};
const engine::Color Red{1, 0, 0, 1};

/// The colour of a value: the HUD's colour of a gain for 0 and above, of a loss below.
engine::Color ColorByValue(float value) { return HUDManager::GetColorByValue(value); }

/// The text colour of the HUD's captions.
engine::Color CaptionTextColor() {
    // Without a manager the captions fall back to white, so callers need no check of their own.
    const HUDManager* manager = HUDManager::Instance();
    return manager ? manager->textColor : engine::Color::White();
}

void AddNumber(HUDLayout* hud, EffectAttribute attribute, float value, engine::Color text, engine::Color icon,
               std::int32_t fontSize) {
    if (!hud) return;
    hud->AddFloatValue({.icon = HUDIconType::Attribute,
                        .attribute = attribute,
                        .text = NumberText(std::abs(value), "0.##"),
                        .textColor = text,
                        .iconColor = icon,
                        .fontSize = fontSize});
}

// A text without an icon or an attribute, set on a coloured background. Like AddNumber it accepts
// a null panel and then does nothing.
void AddCaption(HUDLayout* hud, std::string text, engine::Color textColor, engine::Color background) {
    if (!hud) return;
    hud->AddFloatValue({.text = std::move(text),
                        .textColor = textColor,
                        .fontSize = HUDManager::AbilityFontSize(),
                        .background = background});
}

/// The name of the item of the modification `id`; none without game data. A modification that the game data lacks
/// fails there, as the data's other lookups do.
std::optional<std::string> ModificationName(const TacticalViewInstance& world, const std::string& id) {
    const GameData* gameData = world.GameData();
    if (!gameData) return std::nullopt;
    const WeaponModificationTemplate& modification = gameData->GetWeaponModificationTemplate(id);
    // A modification without an item has no name to show, and the empty result makes the callers
    // leave the caption out.
    if (!modification.Item) return std::nullopt;
    return modification.Item->DisplayName.Value();
}

// Everything outside these five counts as not melee, hit points included. ShowAppliedEffects
// compares the answer with the weapon in hand, so an attribute added here moves its caption from
// ranged to melee holders.
bool IsMeleeAttribute(EffectAttribute attribute) {
    switch (attribute) {
        case EffectAttribute::MeleeWeaponAccuracy:
        case EffectAttribute::MeleeWeaponDamageModifier:
        case EffectAttribute::MeleeWeaponCriticalStrikeChance:
        case EffectAttribute::MeleeWeaponCriticalStrikeDamageMultiplier:
        case EffectAttribute::MeleeDamageReduction: return true;
        default: return false;
    }
}

/// The descendants of `node` that a pool gave out under the template's name.
void FindCopies(engine::Node& node, const std::string& name, bool firstOnly, std::vector<engine::Node*>& found) {
    // Walks depth first and does not look inside a match, so whatever hangs below a copy stays
    // with it. The result list is shared by all levels, which is how the firstOnly check also
    // stops the outer loops once a deeper one has found something.
    for (engine::Node* child : node.Children()) {
        if (firstOnly && !found.empty()) return;
        if (child->Name() == name) {
            found.push_back(child);
        } else {
            FindCopies(*child, name, firstOnly, found);
        }
    }
}

void ReturnCopies(engine::Node& node, const std::string& name, bool firstOnly) {
    // An empty name means that there is no template. Searching for it would match unnamed nodes of
    // the fighter's own figure.
    if (name.empty()) return;
    std::vector<engine::Node*> found;
    // The copies are gathered before the first one is given back, so the walk over the children is
    // over by the time that any of them can leave the tree.
    FindCopies(node, name, firstOnly, found);
    for (engine::Node* copy : found) Pool::RestoreOrDestroyItem(copy, false);
}

/// A pooled look on the fighter; `shaped` makes its particles rise from the fighter's figure.
void AttachCopy(ICharacter& character, const std::string& name, bool shaped) {
    engine::Node* copy = name.empty() ? nullptr : Pool::GetItem(name);
    if (!copy) return;
    // The parent is set first because the position and rotation below are local: zeroed under the
    // fighter, they put the look at the fighter's origin, wherever the copy was before.
    copy->SetParent(&character.GetNode());
    copy->SetLocalPosition({});
    copy->SetLocalRotation({});
    copy->SetActive(true);
    if (!shaped) return;
    auto* shape = copy->GetComponent<ShapeParticles>();
    // Without the particle component or a body to rise from, the look stays attached with its own
    // shape.
    if (engine::Renderer* body = character.Renderer(); shape && body) shape->SetShape(*body);
}

// Lends a pointer into the model's data, to be used at once and not kept. It is null when the
// object has no model or the model has no data.
const BattleEntity* EntityOf(const IDynamicObject& object) {
    const DynamicObjectModel* model = object.model();
    return model && model->data ? &*model->data : nullptr;
}

}  // namespace

// Answers true once for each target and records the target in the same step, so asking is also
// claiming. ShowHit relies on this to apply a target's changes a single time, even if several
// steps of a presentation show the same target.
bool BaseAbilityBehaviour::TakeFirstShow(std::int32_t targetId) {
    if (WasShown(targetId)) return false;
    shownTargets_.push_back(targetId);
    return true;
}

// Shows one gathered target in a fixed order: damage, light, caption, effects and statuses, and
// the death last, so the final blow's number is up before the fighter starts to fall.
void BaseAbilityBehaviour::ShowHit(const EventTarget& t, const HitLook& look) {
    IDynamicObject* owner = Owner();
    const std::int32_t ownerId = owner && owner->model() ? owner->model()->Id : EventWrapper::DEFAULT_ID;
    // The claim is made even when the target has no change of points, since the effects and
    // statuses below depend on it too. A target with -12 hit points that is shown twice loses 12,
    // not 24.
    const bool first = TakeFirstShow(t.Id);
    if (first && (t.HitPoints != 0 || t.ArmorPoints != 0)) {
        VisualizeDamage(t.Id, ownerId, t.HitPoints, t.ArmorPoints, look.damageType, look.attackType, look.playHitAnim);
    }
    // The light and the caption stand outside the first-show check, so a presentation can repeat
    // them on a target whose changes were already shown.
    if (look.lightingPositive) ShowAbilityLighting(t.Id, *look.lightingPositive);
    if (look.caption && abilityEvent) ShowAbilityHudInfo(*abilityEvent, t.Id, *look.caption);
    if (first) {
        for (const auto& applied : t.appliedEffects) ShowAppliedEffects(applied);
        for (const auto& status : t.statusEffects) UpdateStatusEffect(status);
    }
    // Called on repeats as well; StartDeath itself drops a death that has already been started.
    StartDeath(t.deathEvent);
}

void BaseAbilityBehaviour::StartDeath(const WrapperPtr& deathEvent) {
    // Deaths are told apart by the wrapper itself, not by the fighter's id. A target that did not
    // die carries no wrapper and ends here.
    if (!deathEvent || std::ranges::find(startedDeaths_, deathEvent) != startedDeaths_.end()) return;
    // Recorded before it is queued, so that a call which comes back here while the event is being
    // added finds the death already started.
    startedDeaths_.push_back(deathEvent);
    if (EventQueueHandler* queue = Queue()) queue->AddEventToExecute(deathEvent);
}

// Starts the deaths that no hit has started yet. It may follow ShowHit for the same targets,
// because StartDeath skips the ones already under way.
void BaseAbilityBehaviour::StartGatheredDeaths() {
    if (!effects) return;
    // Copied: a death started here may reach back into this presentation.
    const auto gathered = effects->targets;
    for (const EventTarget& t : gathered) StartDeath(t.deathEvent);
}

void BaseAbilityBehaviour::ShowDefaultDisplay() {
    TacticalViewInstance* world = World();
    IDynamicObject* owner = Owner();
    if (!world || !owner || !effects) return;
    const IDynamicObject* main = world->GetEntityByID(effects->mainTargetId);
    // The main target alone decides the light: a teammate, or the owner itself, makes it positive.
    // A main target that cannot be found counts as harmful.
    const bool isPositive = main && main->model() && owner->model() && main->model()->teamId == owner->model()->teamId;
    // A use that gathered no changes still gets its light and caption, on the main target.
    if (effects->targets.empty()) {
        ShowAbilityLighting(effects->mainTargetId, isPositive);
        if (abilityEvent) ShowAbilityHudInfo(*abilityEvent, effects->mainTargetId, AbilityTypeEffect::Auto);
        return;
    }
    const std::int32_t ownerId = owner->model() ? owner->model()->Id : EventWrapper::DEFAULT_ID;
    // Copied: a death started here may change what the presentation holds.
    const auto gathered = effects->targets;
    // All targets share the light's colour, taken from the main target, while the Auto caption
    // picks its colour for each target by team. The owner plays no hit reaction to its own
    // ability.
    for (const EventTarget& t : gathered) {
        ShowHit(t,
                {.playHitAnim = t.Id != ownerId, .lightingPositive = isPositive, .caption = AbilityTypeEffect::Auto});
    }
}

// The quieter form of ShowDefaultDisplay: it asks for neither a light nor a caption, and the owner
// again plays no hit reaction.
void BaseAbilityBehaviour::ShowGatheredChanges() {
    IDynamicObject* owner = Owner();
    if (!effects || !owner) return;
    const std::int32_t ownerId = owner->model() ? owner->model()->Id : EventWrapper::DEFAULT_ID;
    const auto gathered = effects->targets;
    for (const EventTarget& t : gathered) ShowHit(t, {.playHitAnim = t.Id != ownerId});
}

void BaseAbilityBehaviour::ShowEffects() {
    if (!effects) return;
    const auto gathered = effects->targets;
    for (const EventTarget& t : gathered) {
        // A miss outranks a critical strike: a target flagged as both gets the "missed" caption.
        // The last argument marks the attack as melee, which keeps the sound of a shot hitting the
        // ground from playing on a miss.
        ShowWeaponHudInfo(t.Id, !t.IsMissing && t.IsCriticalStrike, t.IsMissing, true);
        ShowHit(t, {});
    }
}

// Shows a change of points and also books it in the client's model. Negative values are losses and
// positive ones gains. Each call adds its values again: 40 hit points and a change of -12 leave
// 28, and a second call would leave 16, so a caller must make sure that one change comes here
// once.
void BaseAbilityBehaviour::VisualizeDamage(std::int32_t targetId, std::int32_t changeSource,
                                           std::int32_t attemptedHitValue, std::int32_t attemptedArmorValue,
                                           DamageType damageType, AttackType attackType, bool playHitAnim) {
    TacticalViewInstance* world = World();
    auto* character = world ? dynamic_cast<ICharacter*>(world->GetEntityByID(targetId)) : nullptr;
    if (!character || !character->model()) return;
    const IDynamicObject* source = world->GetEntityByID(changeSource);
    // Below 1 includes 0, so a blow that only the armour took, such as 0 hit points and -5 armour,
    // still makes the fighter react. A gain does not.
    if (attemptedHitValue < 1 && playHitAnim) {
        // With no known source the reaction is played from the fighter's own position.
        const engine::Vec3 from = source ? source->orthoPosition() : character->orthoPosition();
        character->Hit(from, damageType, attackType, attemptedHitValue);
    }
    if (attemptedHitValue > 0) {
        NewSoundManager::Instance().PlaySound("SpeechRegenVamp", SoundsSection::Speech, EntityOf(*character));
    }
    DynamicObjectModel& model = *character->model();
    // The hit point number is left out only when the armour alone changed. With -12 and -5 both
    // numbers appear, with 0 and -5 just the armour's, and with 0 and 0 a plain 0 shows that the
    // attack did nothing.
    if (attemptedHitValue != 0 || attemptedArmorValue == 0) {
        AddNumber(character->HUD(), EffectAttribute::HitPoints, static_cast<float>(attemptedHitValue),
                  ColorByValue(static_cast<float>(attemptedHitValue)), engine::Color::White(), DamageFontSize);
        model.HitPoints += attemptedHitValue;
    }
    if (attemptedArmorValue != 0) {
        AddNumber(character->HUD(), EffectAttribute::ArmorPoints, static_cast<float>(attemptedArmorValue),
                  ColorByValue(static_cast<float>(attemptedArmorValue)), engine::Color::White(), DamageFontSize);
        model.ArmorPoints += attemptedArmorValue;
    }
    // Comes after both additions, so the refreshed figures and the event below carry the new
    // totals.
    character->UpdateData(std::nullopt);
    MessageBroker::Ui.Publish(UiBattleCharacterGetDamageEvent{.character = engine::Handle<ICharacter>(character),
                                                              .hitpointsValue = model.HitPoints,
                                                              .deltaHitpointsValue = attemptedHitValue,
                                                              .armorPointsValue = model.ArmorPoints,
                                                              .armorDeltaPointsValue = 0});
    // Burning is kept apart from blows, and so are gains and hits that cost no hit points: none of
    // them makes the sound of a body being struck.
    if (attemptedHitValue < 0 && damageType != DamageType::Burn) {
        NewSoundManager::Instance().PlaySoundOnPosition("Body", SoundsSection::Hits, &character->GetNode());
    }
}

// Marks an applied effect over the target's head. It changes no points in the model; that is left
// to VisualizeDamage.
void BaseAbilityBehaviour::ShowAppliedEffects(const EffectIsAppliedEvent& e) {
    TacticalViewInstance* world = World();
    auto* character =
        world ? dynamic_cast<ICharacter*>(world->GetEntityByID(EventQueueHandler::GetEntityID(e.Target))) : nullptr;
    // A fighter who is out of sight or inactive gets no marks and no sound.
    if (!character || !character->Visible() || character->IsInactive()) return;
    if (const Text modification = EventQueueHandler::GetWeaponModificationTemplateId(e.Source);
        !IsNullOrEmpty(modification)) {
        const IWeapon* weapon = character->Weapon();
        const GameData* gameData = world->GameData();
        const WeaponTemplate* weaponTemplate =
            weapon && gameData ? gameData->FindWeaponTemplate(weapon->WeponTemplateId()) : nullptr;
        // Empty hands, absent game data or an unknown weapon template all count as not melee.
        const bool holdsMelee = weaponTemplate && weaponTemplate->IsMelee();
        // The modification is named only when its attribute fits the weapon in hand.
        // MeleeWeaponAccuracy is captioned with a blade (true and true) but not with a rifle (true
        // and false); an attribute outside the melee group is captioned with the rifle and not
        // with the blade.
        if (IsMeleeAttribute(e.Attribute) == holdsMelee) {
            if (const auto name = ModificationName(*world, *modification)) {
                AddCaption(character->HUD(), *name, engine::Color::White(), Green);
            }
        }
    }
    // The value is shown whether or not the modification was named above.
    AddNumber(character->HUD(), e.Attribute, e.Value, ColorByValue(e.Value), ColorByValue(e.Value),
              HUDManager::IconFontSize());
    if (e.Attribute == EffectAttribute::HitPoints && e.Value > 0) {
        NewSoundManager::Instance().PlaySound("SpeechRegenVamp", SoundsSection::Speech, EntityOf(*character));
    }
}

// Brings the fighter's looks from the old set of statuses to the new one. Looks are taken off and
// put on by the difference of the two sets, so a status that simply goes on keeps its copy and is
// not attached a second time.
void BaseAbilityBehaviour::UpdateStatusEffect(const EntityStatusEffectsChangedEvent& e) {
    TacticalViewInstance* world = World();
    auto* character =
        world ? dynamic_cast<ICharacter*>(world->GetEntityByID(EventQueueHandler::GetEntityID(e.Entity))) : nullptr;
    if (!character) return;
    const EffectStatus before = e.OriginalStatusEffect;
    const EffectStatus now = e.StatusEffect;
    // From Burning and Poisoned to Poisoned and Stunned, for example, Burning is removed, Stunned
    // is added, and Poisoned is neither.
    const auto removed = [&](EffectStatus bit) { return Has(before, bit) && !Has(now, bit); };
    const auto added = [&](EffectStatus bit) { return Has(now, bit) && !Has(before, bit); };

    MessageBroker::Ui.Publish(UiBattleUpdateHudEvent{.character = engine::Handle<ICharacter>(character)});
    character->UpdateStatusEffect();
    engine::Node& body = character->GetNode();
    if (removed(EffectStatus::Frozen)) character->SetFrozen(false);
    // A missing template gives an empty name here, and both ReturnCopies and AttachCopy do nothing
    // for it.
    const std::string fire = LookName(HUDManager::FireStatusEffect_template());
    const std::string continuingFire = LookName(HUDManager::FireStatusEffectContinue_template());
    const std::string poison = LookName(HUDManager::PoisonedStatusEffect_template());
    const std::string bleeding = LookName(HUDManager::BleedingStatusEffect_template());
    if (removed(EffectStatus::Burning)) {
        // Fire gives back all its copies, under both names, whereas poison and bleeding below give
        // back the first one found.
        ReturnCopies(body, fire, false);
        ReturnCopies(body, continuingFire, false);
    }
    if (removed(EffectStatus::Stunned)) character->SetStanned(false);
    if (removed(EffectStatus::Poisoned)) ReturnCopies(body, poison, true);
    if (removed(EffectStatus::Bleeding)) ReturnCopies(body, bleeding, true);
    // Read from the whole new set and not from the difference: a fighter who loses Hidden but is
    // still Invisible stays out of sight.
    character->SetVisible(!Has(now, EffectStatus::Hidden) && !Has(now, EffectStatus::Invisible));
    if (added(EffectStatus::Burning)) {
        AttachCopy(*character, fire, true);
        AttachCopy(*character, continuingFire, true);
    }
    if (added(EffectStatus::Poisoned)) AttachCopy(*character, poison, true);
    if (added(EffectStatus::Bleeding)) AttachCopy(*character, bleeding, false);
    if (added(EffectStatus::Frozen)) {
        // The attack is ended before the pose is taken and held, so the weapon does not go on
        // firing from a frozen fighter.
        if (IWeapon* weapon = character->Weapon()) weapon->EndAttack();
        character->TakeFrozenPose();
        character->SetFrozen(true);
    }
    if (added(EffectStatus::Stunned)) {
        if (IWeapon* weapon = character->Weapon()) weapon->EndAttack();
        character->SetStanned(true);
    }
    // Losing the last status goes back to the pose by the cover; otherwise the status's idle, or the one playing.
    if (now == EffectStatus::None && before != EffectStatus::None) {
        character->UpdateCoverState();
    } else {
        character->PlayStatusIdle(now);
    }
    // Unlike in ShowAppliedEffects, the weapon in hand does not matter here, and the name stands
    // on red.
    if (const Text modification = EventQueueHandler::GetWeaponModificationTemplateId(e.ChangeSource);
        !IsNullOrEmpty(modification)) {
        if (const auto name = ModificationName(*world, *modification)) {
            AddCaption(character->HUD(), *name, CaptionTextColor(), Red);
        }
    }
}

void BaseAbilityBehaviour::ShowAbilityHudInfo(const AbilityIsUsedEvent& e, std::int32_t target_id,
                                              AbilityTypeEffect typeffect) {
    TacticalViewInstance* world = World();
    if (IsNullOrEmpty(e.AbilityTemplateId) || !world || !world->tacticalGame()) return;
    // A template that the game data lacks fails here, as the data's other lookups do.
    const AbilityTemplate* abilityTemplate = FindTemplate(*e.AbilityTemplateId);
    // A target of -1 stands for the target that the event itself names.
    if (target_id == -1) target_id = EventQueueHandler::GetEntityID(e.Target);
    auto* character = dynamic_cast<ICharacter*>(world->GetEntityByID(target_id));
    // The panel is checked here although AddCaption would accept null, because the lines below
    // also need the model for its team.
    if (!abilityTemplate || !character || !character->Visible() || character->IsInactive() || !character->HUD() ||
        !character->model()) {
        return;
    }
    const IDynamicObject* user = world->GetEntityByID(EventQueueHandler::GetEntityID(e.Ability));
    const bool sameTeam = user && user->model() && user->model()->teamId == character->model()->teamId;
    // Positive is green and Negative red whoever the target is. Auto is green for a teammate of
    // the user or for an ability of type Self, and red otherwise, also when the user cannot be
    // found.
    const bool green =
        typeffect == AbilityTypeEffect::Positive ||
        (typeffect == AbilityTypeEffect::Auto && (sameTeam || abilityTemplate->Type == AbilityType::Self));
    AddCaption(character->HUD(),
               abilityTemplate->AbilityName ? abilityTemplate->AbilityName.Value() : abilityTemplate->Id,
               CaptionTextColor(), green ? Green : Red);
}

// Works for any visible object of the field, not just fighters. The sound plays even when the
// manager has no light to give.
void BaseAbilityBehaviour::ShowAbilityLighting(std::int32_t id, bool isPositive) {
    TacticalViewInstance* world = World();
    IDynamicObject* entity = world ? world->GetEntityByID(id) : nullptr;
    if (!entity || !entity->Visible() || entity->IsInactive()) return;
    if (engine::Node* light = HUDManager::GetAbilityLight(isPositive)) {
        // The light is placed in the world and not hung on the target, so it does not follow one
        // that moves away.
        light->SetPosition(entity->GetNode().Position());
        light->SetRotation({});
        light->SetActive(true);
    }
    const std::string sound = isPositive ? "AbilityGreenFlash" : "AbilityRedFlash";
    if (dynamic_cast<ICharacter*>(entity)) {
        NewSoundManager::Instance().PlaySound(sound, SoundsSection::Animations, EntityOf(*entity));
    } else {
        NewSoundManager::Instance().PlaySound(sound, SoundsSection::Animations);
    }
}

void BaseAbilityBehaviour::ShowWeaponHudInfo(std::int32_t targetId, bool isCritical, bool isMiss, bool isMelee) {
    TacticalViewInstance* world = World();
    const IDynamicObject* entity = world ? world->GetEntityByID(targetId) : nullptr;
    if (!entity) return;
    // The texts are looked up only for a panel that shows them.
    const GameData* gameData = entity->HUD() ? world->GameData() : nullptr;
    // Only fighters can show a critical strike. For another object flagged as both critical and
    // missed, the miss below is shown instead.
    if (isCritical && dynamic_cast<const ICharacter*>(entity)) {
        if (gameData) {
            AddCaption(entity->HUD(), LocalizationStringsGetter(*gameData).BattleCriticalHit(), engine::Color::White(),
                       Red);
        }
    } else if (isMiss) {
        if (gameData) {
            AddCaption(entity->HUD(), LocalizationStringsGetter(*gameData).BattleMissed(), engine::Color::White(), Red);
        }
        // Outside the check for texts, so a shot that goes past a target without a panel is still
        // heard.
        if (!isMelee) NewSoundManager::Instance().PlaySound("Ground", SoundsSection::Hits);
    }
}

void BaseAbilityBehaviour::StartDodge(DamageType damageType, AttackType attackType) {
    auto* owner = dynamic_cast<ICharacter*>(Owner());
    if (!owner) return;
    const IWeapon* weapon = owner->Weapon();
    // None means "as the weapon in hand does it"; an explicit type is kept, and a fighter without
    // a weapon falls back to a single hit and the first attack.
    if (damageType == DamageType::None) damageType = weapon ? weapon->DamageType() : DamageType::SingleHit;
    if (attackType == AttackType::None) attackType = weapon ? weapon->AttackType() : AttackType::Attack1;
    for (const auto& entity : missTargets) {
        // An entity that has gone since the shot yields null, which the cast passes on, so it is
        // skipped just like an object that is no fighter.
        if (auto* passed = dynamic_cast<ICharacter*>(entity.Get())) {
            passed->Dodge(owner->orthoPosition(), damageType, attackType, false);
        }
    }
}

}  // namespace scorvex

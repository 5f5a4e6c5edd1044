#pragma once

// What the pieces of the battle scene's controller share: its log, the steps of a sequence and the
// figures' speech and abilities.

#include <functional>
#include <string>
#include <string_view>

#include "base/shared.h"
#include "client/battle/view/event_wrapper.h"
#include "client/battle/view/sequence_of_action.h"
#include "engine/math/vector.h"

namespace scorvex {

class GameLog;
class IDynamicObject;
class Ability;
struct WeaponModificationTemplate;

namespace battle_scene {

using engine::Vec3;

GameLog& Log();

SequencePtr NewSequence();

/// One step that runs `work` and goes straight on.
SequencePtr OneStep(std::function<void()> work);

template <class Event>
const Event* EventOf(const WrapperPtr& e) {
    return e && e->evt ? e->evt.template As<Event>() : nullptr;
}

std::string Bool(bool value);

/// The display name of the modification's item.
std::string ItemName(const WeaponModificationTemplate& modification);

void PlaySpeech(std::string_view name, const IDynamicObject& figure);

/// The ability that the figure's ability manager holds, as the world has it now; absent without one.
Shared<Ability> ArmedAbility(const IDynamicObject* figure);

/// Arms the figure's ability of that template: a fighter's or a placed object's.
void SetFigureAbility(IDynamicObject& figure, const std::string& abilityTemplateId);

}  // namespace battle_scene
}  // namespace scorvex

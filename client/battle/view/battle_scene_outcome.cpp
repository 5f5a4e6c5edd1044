/*
 * Turns the end of a battle into presentation steps: a handler takes an event wrapper, builds a
 * sequence and returns it. Both outcomes store the winning team in lastBattleWinTeamId and publish
 * UiBattleCompleteEvent; a surrender does so without delay and clears the queue, while a completed
 * mission first shows the outcome and waits. Showing it sorts the characters on the scene into
 * winners, who celebrate, and losers, who walk back to their spawn positions if the victory came
 * by surrender. Those walks are emitted as internal events that call MoveEntity when they are
 * played.
 */
#include <algorithm>
#include <cmath>
#include <utility>

#include "base/build_parameters.h"
#include "base/enums.h"
#include "base/failures.h"
#include "base/number_text.h"
#include "client/battle/entities/character.h"
#include "client/battle/entities/character_animation.h"
#include "client/battle/entities/contracts.h"
#include "client/battle/entities/death_presentation.h"
#include "client/battle/entities/dynamic_object.h"
#include "client/battle/entities/hud_layout.h"
#include "client/battle/grid/input_controller.h"
#include "client/battle/presentations/ability_manager.h"
#include "client/battle/presentations/base_ability_behaviour.h"
#include "client/battle/scene/camera_control.h"
#include "client/battle/scene/map_3d.h"
#include "client/battle/scene/pool.h"
#include "client/battle/view/battle_hud.h"
#include "client/battle/view/battle_scene_controller.h"
#include "client/battle/view/battle_scene_shared.h"
#include "client/battle/view/cheats.h"
#include "client/battle/view/internal_events.h"
#include "client/battle/view/world_spawner.h"
#include "client/core/core_service.h"
#include "client/core/game_services.h"
#include "client/core/loading/asset_bundles_manager.h"
#include "client/core/services/sound/sound_manager.h"
#include "client/core/ui_service.h"
#include "client/net/bus/battle_view_events.h"
#include "client/net/bus/message_broker.h"
#include "client/net/logging/game_log.h"
#include "client/ui/framework/state_machine.h"
#include "client/ui/framework/state_parameters.h"
#include "client/ui/scene/geometry.h"
#include "engine/assets/assets.h"
#include "engine/assets/bundle.h"
#include "engine/core/engine.h"
#include "engine/core/time.h"
#include "engine/scene/fields.h"
#include "engine/scene/layers.h"
#include "engine/tasks/waits.h"
#include "engine/ui/input.h"
#include "engine/ui/ui_system.h"
#include "engine/world/camera.h"
#include "engine/world/physics.h"
#include "engine/world/shapes.h"
#include "shared/commands/tactical/checks.h"
#include "shared/commands/tactical/setup_commands.h"
#include "shared/commands/tactical/turn_commands.h"
#include "shared/data/accessors/localization_strings_getter.h"
#include "shared/data/battle/abilities.h"
#include "shared/data/battle/battle_settings.h"
#include "shared/data/game_data.h"
#include "shared/data/strategy/items.h"
#include "shared/data/strategy/weapons.h"
#include "shared/events/ability_events.h"
#include "shared/events/attribute_events.h"
#include "shared/events/battlefield_events.h"
#include "shared/events/effect_events.h"
#include "shared/server_api/battle_room_messages.h"
#include "shared/world/game_world.h"
#include "shared/world/identity.h"
#include "shared/world/tactical/tactical_components.h"
#include "shared/world/tactical/tactical_helpers.h"

namespace scorvex {

using namespace battle_scene;

// The winner is stored while the sequence is being built, not in its step, so it is known before
// the step plays. A wrapper without a resolution event leaves the former value in place, and the
// battle still completes.
SequencePtr BattleSceneController::OnTeamHasSurrendered(const WrapperPtr& e, bool) {
    const auto* result = EventOf<api::BattleResolutionEvent>(e);
    if (result) lastBattleWinTeamId = result->WinningTeam;
    Log().Debug("OnTeamHasSurrendered lastBattleWinTeamId " + EnumName(lastBattleWinTeamId));
    auto sequence = NewSequence();
    sequence->Add([this] {
        // The message goes out before the clear, because nothing queued behind this step survives
        // it.
        MessageBroker::Ui.Publish(UiBattleCompleteEvent{});
        // Drops what waits and what plays, this sequence with it.
        if (auto* queue = EventsQueue()) queue->Clear();
        return ActionStatus::Next;
    });
    return sequence;
}

SequencePtr BattleSceneController::OnMissionComplete(const WrapperPtr& e) {
    // Copied into an optional because the step plays later and must not keep a pointer into the
    // wrapper. Without an event the animation is skipped, but the delay and the completion message
    // still follow.
    std::optional<api::BattleResolutionEvent> result;
    if (const auto* found = EventOf<api::BattleResolutionEvent>(e)) result = *found;
    auto sequence = NewSequence();
    sequence->Add([this, result] {
        Log().Debug("!!!!!!!!!!!! OnMissionComplete ");
        if (result) AnimationWinLose(*result);
        return ActionStatus::Next;
    });
    sequence->Add(SequenceOfAction::Delay(DELAY_BEFORE_GAMEOVER));
    sequence->Add([] {
        MessageBroker::Ui.Publish(UiBattleCompleteEvent{});
        return ActionStatus::Next;
    });
    return sequence;
}

void BattleSceneController::AnimationWinLose(const api::BattleResolutionEvent& e) {
    lastBattleWinTeamId = e.WinningTeam;
    Log().Debug("AnimationWinLose lastBattleWinTeamId " + EnumName(lastBattleWinTeamId));
    std::vector<ICharacter*> winners;
    std::vector<ICharacter*> losers;
    // Objects that are not characters, and characters without a model, join neither side. If two
    // of five characters belong to the winning team, those two go to winners and the other three
    // to losers.
    for (const auto& entry : allEntities) {
        auto* character = dynamic_cast<ICharacter*>(entry.object.Get());
        if (!character || !character->model()) continue;
        (character->model()->teamId == e.WinningTeam ? winners : losers).push_back(character);
    }
    if (e.VictoryType == MissionVictoryType::Surrender) MoveToSpawn(losers);
    VictoryAnimation(winners);
}

void BattleSceneController::VictoryAnimation(const std::vector<ICharacter*>& winners) {
    // HUD, weapon and animation are each optional, so a winner without a weapon still poses and
    // speaks.
    for (ICharacter* winner : winners) {
        if (!winner) continue;
        if (Hud) Hud->SetVisible(*winner, false);
        if (IWeapon* weapon = winner->Weapon()) weapon->SetVisible(false);
        if (CharacterAnimation* animation = winner->characterAnimation()) {
            animation->PlayIdle(IdleType::Victory, IdleType::None);
        }
        PlaySpeech("SpeechVictory", *winner);
    }
}

void BattleSceneController::MoveToSpawn(const std::vector<ICharacter*>& cards) {
    auto* queue = EventsQueue();
    if (!queue) return;
    for (ICharacter* card : cards) {
        // A figure that is dead or for which IsStanned holds stays where it is, and so does one
        // that has no path to its spawn position.
        if (!card || !card->model() || card->IsDead() || card->IsStanned()) continue;
        const auto path = GetPath(card->orthoPosition(), card->StartSpawnPosition());
        if (!path || path->empty()) continue;
        // The walk starts after this loop has returned, when the figure may be gone. The handle is
        // tested at that moment, and a lost figure gives an empty sequence instead of a walk.
        const engine::Handle<ICharacter> walker(card);
        InternalEvent walk;
        // The walk has no second party, so the figure is both source and target.
        walk.sourceId = card->model()->Id;
        walk.targetId = card->model()->Id;
        walk.func = [this, walker, cells = *path](const WrapperPtr&) {
            return walker ? MoveEntity(walker.Get(), cells, MovementType::Walk) : NewSequence();
        };
        queue->EmitImmediatelly(AnyOf<IEvent>(std::move(walk)), false);
    }
}

}  // namespace scorvex

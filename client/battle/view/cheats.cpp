/*
 * Turns held keys, grid taps and the choices of a small panel into debug commands for the fighter
 * on turn. OnUpdate refreshes the armed state each frame, shows or hides the whole grid to match
 * and reads the keys, while Click serves taps that the controller passes in. Both take their
 * target from CurrentId, where 0 means that there is nobody to act on. The commands go out through
 * the controller's RunCommand, and only while its isReady is set.
 */
#include "client/battle/view/cheats.h"

#include <string>

#include "base/enums.h"
#include "base/number_text.h"
#include "client/battle/entities/contracts.h"
#include "client/battle/scene/map_3d.h"
#include "client/battle/view/battle_scene_controller.h"
#include "client/battle/view/dynamic_object_model.h"
#include "client/core/cheats_helper.h"
#include "client/net/logging/game_log.h"
#include "client/ui/scene/geometry.h"
#include "engine/core/engine.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene.h"
#include "engine/ui/canvas.h"
#include "engine/ui/controls.h"
#include "engine/ui/drop_down.h"
#include "engine/ui/input.h"
#include "engine/ui/text_input.h"
#include "shared/commands/tactical/cheats/cheat_commands.h"
#include "shared/world/identity.h"

namespace scorvex {

SCORVEX_COMPONENT(Cheats, engine::Component, statusEffect, attribute, durationUnits, duration, apply, cancel)

namespace {

GameLog& Log() { return GameLogManager::Default().GetLogger<Cheats>(LogGroup::TacticalView); }

// Lists the enum's member names in their described order and preselects the first. The texts
// double as keys, since Chosen looks the member up by the text shown, so an option has to keep its
// member's name.
template <NamedEnum E>
void Fill(engine::DropDown& list) {
    list.Options.clear();
    for (const EnumMember& member : DescribeEnum(E{}).Members)
        list.Options.push_back({.Text = std::string(member.Name)});
    list.SetValueSilently(0);
}

/// The member whose name the list shows, whatever its letter case; a number is no name.
template <NamedEnum E>
std::optional<E> Chosen(const engine::DropDown& list) {
    // Looking up by name rather than by position keeps enums with gaps right: a third option whose
    // member has the number 5 yields 5, not 2.
    const EnumMember* member = DescribeEnum(E{}).Find(list.ChosenText(), LetterCase::Ignore);
    return member ? std::optional(static_cast<E>(member->Number)) : std::nullopt;
}

}  // namespace

void Cheats::OnCreated() {
    if (auto* canvas = GetNode().GetComponent<engine::Canvas>()) _canvas = canvas;
    // A view assigned beforehand is kept. Otherwise the first controller found under the scene's
    // roots is used, even an inactive one.
    if (!tacticalViewInstance) {
        for (engine::Node* root : engine::Scene::Current().Roots()) {
            if (auto* view = root->GetComponentInChildren<BattleSceneController>(engine::Search::IncludeInactive)) {
                tacticalViewInstance = view;
                break;
            }
        }
    }
}

// The lists are filled before the buttons are connected, so a click finds options to read. The
// handles used here are dereferenced without a check and must be assigned by the first frame.
void Cheats::OnFirstFrame() {
    Fill<EffectStatus>(*statusEffect);
    Fill<EffectAttribute>(*attribute);
    Fill<EntityEvent>(*durationUnits);
    apply->Clicked.Connect(*this, [this] { OnClickApplyEffects(); });
    cancel->Clicked.Connect(*this, [this] { OnClickCancel(); });
}

void Cheats::OnUpdate() {
    BattleSceneController* view = tacticalViewInstance.Get();
    if (!view) return;
    const engine::Input& input = engine::Input::Current();
    isCheatPrepare_ = IsArmed();
    Map3D* map = view->mapGrid.Get();
    // _showGrid remembers what was last asked for, so the map is called only when the armed state
    // changes, not every frame. This stands before the return for the unarmed state because
    // letting go of Shift must still hide the grid.
    if (isCheatPrepare_ && !_showGrid) {
        if (map) map->ShowAllGrid(true);
        _showGrid = true;
    } else if (!isCheatPrepare_ && _showGrid) {
        if (map) map->ShowAllGrid(false);
        _showGrid = false;
    }
    if (!isCheatPrepare_) return;
    const std::int32_t current = CurrentId();
    if (current == 0) return;
    // The keys act on release, and the mode must still be armed then: when Shift alone arms it,
    // letting Shift go first loses the key. If both keys are released in one frame, only A counts.
    if (input.WasReleased(engine::Key::A)) {
        AIDisable(current);
    } else if (input.WasReleased(engine::Key::E)) {
        Show(!IsShown());
    }
}

bool Cheats::IsArmed() const {
    const auto* helper = engine::Engine::Current().FindService<CheatsHelper>();
    return engine::Input::Current().IsHeld(engine::Key::LeftShift) ||
           (helper && helper->InfinityActionPointsModeActivated);
}

bool Cheats::Click() {
    // Read afresh: the controller may ask before this frame's update of the panel.
    isCheatPrepare_ = IsArmed();
    BattleSceneController* view = tacticalViewInstance.Get();
    const std::int32_t current = CurrentId();
    // The id is tested before view is dereferenced: CurrentId gives 0 without a view, so the
    // condition ends before it reaches mapGrid.
    if (!isCheatPrepare_ || current == 0 || !view->mapGrid) return false;
    // The tap counts as taken even if Move sends nothing because the view is not ready.
    Move(current, Vector3Extend::ToPoint(view->mapGrid->Tiles.ortho()), MovementType::Walk);
    return true;
}

// Gives 0 alike for a missing view, fighter or model, so callers need a single test.
std::int32_t Cheats::CurrentId() const {
    const BattleSceneController* view = tacticalViewInstance.Get();
    const ICharacter* current = view ? view->CurrentPlaycard() : nullptr;
    return current && current->model() ? current->model()->Id : 0;
}

void Cheats::Move(std::int32_t id, Point newPos, MovementType moveType) {
    if (BattleSceneController* view = tacticalViewInstance.Get(); view && view->isReady) {
        auto command = std::make_shared<ForceMoveCommand>();
        command->StuffOrPlaycardId = id;
        command->NewPosition = newPos;
        command->MovementType = moveType;
        view->RunCommand(command);
    }
}

void Cheats::AIDisable(std::int32_t id) {
    if (BattleSceneController* view = tacticalViewInstance.Get(); view && view->isReady) {
        auto command = std::make_shared<SwitchAiCommand>();
        command->StuffOrPlaycardId = id;
        view->RunCommand(command);
    }
}

// Sends just a status with its duration and units; the panel's button instead builds a whole
// Effect, which also carries an attribute, a value and a way of applying it.
void Cheats::AddStatusEffect(std::int32_t id, EffectStatus status, std::int32_t durationValue, EntityEvent units) {
    if (BattleSceneController* view = tacticalViewInstance.Get(); view && view->isReady) {
        auto command = std::make_shared<ApplyStatusEffectCommand>();
        command->StuffOrPlaycardId = id;
        command->Status = status;
        command->Duration = durationValue;
        command->DurationUnits = units;
        view->RunCommand(command);
    }
}

void Cheats::OnClickApplyEffects() {
    BattleSceneController* view = tacticalViewInstance.Get();
    const std::int32_t current = CurrentId();
    // A nonzero id implies a view, which makes the dereference after it valid.
    if (current == 0 || !view->isReady) return;
    const auto status = Chosen<EffectStatus>(*statusEffect);
    const auto chosenAttribute = Chosen<EffectAttribute>(*attribute);
    const auto units = Chosen<EntityEvent>(*durationUnits);
    const auto turns = TryParseNumber<std::int32_t>(duration->Text());
    // All the input is judged before a command is built, so a bad choice leaves the battle
    // untouched. With valid choices in the lists, a duration of "3" goes on as 3, while "abc" is
    // logged and ends here.
    if (!status || !chosenAttribute || !units) {
        Log().Error("No such effect: " + statusEffect->ChosenText() + ", " + attribute->ChosenText() + ", " +
                    durationUnits->ChosenText());
        return;
    }
    if (!turns) {
        Log().Error("The duration is no whole number: " + duration->Text());
        return;
    }
    // The panel decides the attribute, status, duration and units; the source, the instant
    // application, the value 1 and the Set method are the same for every effect sent from here.
    auto effect = std::make_shared<Effect>();
    effect->Source = Identity::World();
    effect->Attribute = *chosenAttribute;
    effect->ApplicationTime = EffectApplicationTime::Instant;
    effect->Status = *status;
    effect->DurationUnits = *units;
    effect->Duration = *turns;
    effect->Value = 1.0f;
    effect->ApplicationMethod = EffectApplicationMethod::Set;
    auto command = std::make_shared<ApplyEffectCommand>();
    command->StuffOrPlaycardId = current;
    command->Effect = Shared<Effect>(effect);
    view->RunCommand(command);
}

void Cheats::OnClickCancel() { Show(false); }

// False without a canvas as well; E then asks for Show(true), which does nothing.
bool Cheats::IsShown() const { return _canvas && _canvas->IsEnabled(); }

// Switches the canvas alone and not its node, so this component can go on reading the key that
// opens the panel again.
void Cheats::Show(bool shown) {
    if (_canvas) _canvas->SetEnabled(shown);
}

}  // namespace scorvex

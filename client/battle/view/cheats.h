#pragma once

#include <cstdint>

#include "engine/core/handle.h"
#include "engine/scene/component.h"
#include "shared/data/battle/battle_enums.h"
#include "shared/data/model/point.h"
#include "shared/world/movement_type.h"

namespace scorvex::engine {
class Button;
class Canvas;
class DropDown;
class TextInput;
}  // namespace scorvex::engine

namespace scorvex {

class BattleSceneController;

/// The tester's panel of a test build: while left Shift is held (or infinite action points are switched on) the
/// whole grid shows, a tap moves the current fighter to any cell, A hands it to the computer or takes it back, and E
/// opens the panel that puts an effect on it. Each does one debug command of the battle, and only while the view is
/// ready; a refused command shows nothing.
class Cheats final : public engine::Component {
public:
    static const RecordType& Table();

    /// The debug mode is armed in this frame.
    bool IsCheatPrepare() const { return isCheatPrepare_; }

    engine::Handle<engine::DropDown> statusEffect;
    engine::Handle<engine::DropDown> attribute;
    engine::Handle<engine::DropDown> durationUnits;
    engine::Handle<engine::TextInput> duration;
    engine::Handle<engine::Button> apply;
    engine::Handle<engine::Button> cancel;
    engine::Handle<BattleSceneController> tacticalViewInstance;

    /// Called by the controller before it handles a tap on the grid; true when the panel took it.
    bool Click();
    void Move(std::int32_t id, Point newPos, MovementType moveType);
    void AIDisable(std::int32_t id);
    void AddStatusEffect(std::int32_t id, EffectStatus status, std::int32_t durationValue, EntityEvent units);
    /// Puts the effect chosen in the panel on the current fighter. A choice that is not a member's name, or a
    /// duration that is not a whole number, is logged and runs nothing.
    void OnClickApplyEffects();
    void OnClickCancel();

    bool IsShown() const;
    bool IsGridShown() const { return _showGrid; }

protected:
    void OnCreated() override;
    void OnFirstFrame() override;
    void OnUpdate() override;

private:
    /// Left Shift is held, or infinite action points are on.
    bool IsArmed() const;
    /// The id of the current fighter, or 0 without one.
    std::int32_t CurrentId() const;
    void Show(bool shown);

    bool isCheatPrepare_ = false;
    engine::Handle<engine::Canvas> _canvas;
    bool _showGrid = false;
};

}  // namespace scorvex

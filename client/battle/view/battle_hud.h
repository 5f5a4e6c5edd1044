#pragma once

#include <cstdint>
#include <string>

#include "engine/math/color.h"

namespace scorvex {

class IDynamicObject;

/// What the battle scene controller asks of the panels over the figures' heads. The manager of those panels answers
/// it; each call names the figure whose panel it means, and a figure without a panel is passed over.
class IBattleHud {
public:
    virtual ~IBattleHud() = default;

    /// How a new panel starts: a fighter's shows its life bar, a placed object's shows no bars.
    enum class Kind : std::int8_t { Fighter, EnemyFighter, Stuff };

    /// Makes the figure's panel and gives it to the figure; `active` false keeps it hidden.
    virtual void CreateHUD(IDynamicObject& figure, Kind kind, bool active) = 0;
    virtual void RemoveHUD(IDynamicObject& figure) = 0;
    virtual void SetVisible(IDynamicObject& figure, bool visible) = 0;

    virtual void ShowSelectionArrow(IDynamicObject& figure, engine::Color color) = 0;
    virtual void HideSelectionArrow(IDynamicObject& figure) = 0;
    virtual void SetOverwatchIconVisible(IDynamicObject& figure, bool visible) = 0;
    virtual void HideSightIcon(IDynamicObject& figure) = 0;

    /// A number rising over the figure: a change of its life, coloured by its sign.
    virtual void AddHitPointsChange(IDynamicObject& figure, std::int32_t delta) = 0;
    /// A label rising over the figure, white on green: what caused a change.
    virtual void AddSourceLabel(IDynamicObject& figure, const std::string& text) = 0;
    /// A note on a red plate over the figure: an effect that it carries.
    virtual void ShowHudInfo(IDynamicObject& figure, const std::string& text) = 0;
};

}  // namespace scorvex

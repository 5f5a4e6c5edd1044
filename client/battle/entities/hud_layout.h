#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "client/ui/resources/effect_display.h"
#include "engine/math/color.h"
#include "engine/math/vector.h"
#include "engine/scene/component.h"
#include "shared/data/battle/battle_enums.h"

namespace scorvex::engine {
class Camera;
}

namespace scorvex {

/// What a floating mark over an entity shows by way of an icon.
enum class HUDIconType : std::int32_t { None = 0, Attribute = 1, Death = 2 };

/// How the aim icon shows: plain, or with the marker of a target behind cover.
enum class SightIconType : std::int32_t { Default = 0, WithDefine = 1 };

/// A mark that rises over an entity and fades: a number, a caption or an icon.
struct HUDElement {
    HUDIconType icon = HUDIconType::None;
    /// Whose icon, for `Attribute`.
    EffectAttribute attribute = EffectAttribute::None;
    std::string text;
    engine::Color textColor = engine::Color::White();
    engine::Color iconColor = engine::Color::White();
    std::int32_t fontSize = 24;
    /// A caption's plate; none for a number.
    std::optional<engine::Color> background;
};

/// The panel over an entity's head: its life and defence bars, the icons of its effects and status, its reload icon
/// and the marks that float up from it. The view makes one for each entity and hands it over.
class HUDLayout : public engine::Component {
public:
    static const RecordType& Table();

    virtual void SetVisible(bool visible) = 0;
    /// The parts of the whole, 0 to 1; the defence bar shows only above 0.
    virtual void SetLife(float fraction) = 0;
    virtual void SetDefence(float fraction) = 0;
    virtual void LifeBarVisible(bool visible) = 0;
    virtual void DefenceBarVisible(bool visible) = 0;
    virtual void ShowEffects(EffectsState state) = 0;
    /// The status icon; `None` for none.
    virtual void AddBuffs(EffectStatus status) = 0;
    virtual void BuffVisible(bool visible) = 0;
    virtual void AddFloatValue(const HUDElement& element) = 0;
    /// Whether it has a reload icon at all.
    virtual bool HasReloadIcon() const = 0;
    /// Starts the reload icon's animation.
    virtual void ActivateReloadIcon() = 0;
    virtual void SetReloadIconColor(engine::Color color) = 0;
    virtual void ReloadIconVisible(bool visible) = 0;
    /// Whether the reload icon shows on the camera's picture at `screen` (pixels from its lower left corner); a panel
    /// that draws none has none there.
    virtual bool IsReloadIconAt(const engine::Camera& /*camera*/, engine::Vec2 /*screen*/) const { return false; }
    /// The other icons of its one icon slot, the explosion mark of an object that blows up, the arrow over the
    /// acting fighter and its line of text; a panel without them ignores them.
    virtual void OverwatchIconVisible(bool /*visible*/) {}
    virtual void WarningIconVisible(bool /*visible*/) {}
    virtual void CautionIconVisible(bool /*visible*/) {}
    virtual void SightIconVisible(bool /*visible*/, SightIconType /*type*/) {}
    virtual void ExplosionIconVisible(bool /*visible*/) {}
    virtual void ShowSelectionArrow(engine::Color /*color*/) {}
    virtual void HideSelectionArrow() {}
    /// Whether the panel is on the picture: one whose bars would lie under the battle's screens is left off it.
    virtual bool IsDrawn() const { return true; }
    virtual void ShowTextInfo(const std::string& /*text*/) {}
    virtual void HideTextInfo() {}
};

}  // namespace scorvex

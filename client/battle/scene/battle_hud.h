#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "client/battle/entities/character_animation.h"
#include "client/battle/entities/hud_layout.h"
#include "client/battle/view/battle_hud.h"
#include "engine/assets/asset.h"
#include "engine/assets/picture.h"
#include "engine/math/color.h"
#include "engine/math/rect.h"
#include "engine/math/vector.h"
#include "engine/scene/component.h"
#include "shared/data/battle/battle_enums.h"

namespace scorvex::engine {
class Animator;
class SpriteRenderer;
class WorldLabel;
}  // namespace scorvex::engine

namespace scorvex {

class BattleHUD;
class IDynamicObject;

/// The icon of a custom floating mark.
enum class IconType : std::int32_t { None = 0, Death = 1, PiercingDamage = 2, BeatingDamage = 3 };
SCORVEX_ENUM(IconType, None, Death, PiercingDamage, BeatingDamage)

SCORVEX_ENUM(SightIconType, Default, WithDefine)

/// One piece of a HUD: a bar, an icon or a floating mark. Its parts are the children "Icon" (a sprite) and "Text" (a
/// label); either may be missing. Its scene object is active exactly while it is visible.
class HUDElementView : public engine::Component {
public:
    static const RecordType& Table();

    virtual bool IsVisible() const { return _isVisible; }
    virtual void IsVisible(bool visible);
    virtual void SetIconColor(engine::Color color);
    void SetIcon(const engine::AssetRef<engine::Picture>& sprite);
    void SetText(const std::string& text);
    void SetTextColor(engine::Color color);
    void SetFontSize(std::int32_t size);
    /// The text's font family, and whether it is drawn bold: the labels draw no other style.
    void SetFont(const std::string& font);
    void SetStyle(bool bold);
    /// A plate under a text grows across to hold it, and is as its template made it for a short one.
    void FitPlateToText();
    /// Its animation has ended: the layout that shows it moves on.
    void OnHideHudElement();

    BattleHUD* layout = nullptr;

protected:
    void OnCreated() override;
    void Find();

    bool _isVisible = true;
    engine::SpriteRenderer* icon = nullptr;
    engine::WorldLabel* Text = nullptr;
    engine::Animator* animator = nullptr;

private:
    /// A dark copy of the text just behind it, which keeps it legible over any ground.
    engine::WorldLabel* shadow_ = nullptr;
    /// The plate's size as the template made it.
    std::optional<engine::Vec2> plateSize_;
    bool found_ = false;
};

/// A bar: its fill ("Icon") is scaled across through its parent "Fill", over a "Background".
class HUDProgressElement final : public HUDElementView {
public:
    static const RecordType& Table();

    using HUDElementView::IsVisible;
    void IsVisible(bool visible) override;
    /// 0 to 1; not a number counts as empty, and infinity as full.
    void SetProgress(float progress);
    float Progress() const;

private:
    engine::SpriteRenderer* background = nullptr;
    bool isInitVisible = false;
};

/// The reload icon, which turns once in a second when the fighter reloads.
class HUDReloadIcon final : public HUDElementView {
public:
    static const RecordType& Table();

    void Activate();
    bool IsActivated() const { return isActivated; }

private:
    void OnEnabled() override;
    void OnUpdate() override;

    bool isActivated = false;
    bool turning_ = false;
    float t_ = 0;
};

/// The arrow over the acting fighter; its animation's flag "Show" raises and lowers it.
class HUDSelectionArrow final : public HUDElementView {
public:
    static const RecordType& Table();

    void Show();
    void Hide();
    void SetIconColor(engine::Color color) override;
    engine::Color ArrowColor() const;

private:
    engine::SpriteRenderer* bg = nullptr;
};

/// The aim icon. It stays active and raises or lowers itself through its animation's flag "Show"; with a chosen
/// target it also shows its marker "Define".
class HUDSightIcon final : public HUDElementView {
public:
    static const RecordType& Table();

    bool IsVisible() const override { return _isVisible; }
    void IsVisible(bool visible) override;
    void SetIconType(SightIconType kind) { type = kind; }

private:
    void OnCreated() override;

    engine::SpriteRenderer* icon_def = nullptr;
    SightIconType type = SightIconType::Default;
};

/// A confirmation mark: green to go ahead, red when it cannot.
class HUDApproveButton final : public HUDElementView {
public:
    static const RecordType& Table();

    engine::AssetRef<engine::Picture> GreenBtn;
    engine::AssetRef<engine::Picture> RedBtn;

    void SetIconType(bool green) { SetIcon(green ? GreenBtn : RedBtn); }
};

/// Whether the entity carries good effects, bad ones or both.
class HUDEffectIcon final : public HUDElementView {
public:
    static const RecordType& Table();

    engine::AssetRef<engine::Picture> PositiveIcon;
    engine::AssetRef<engine::Picture> NegativeIcon;
    engine::AssetRef<engine::Picture> PosAndNegIcon;

    /// Visible unless `None`; fails with `ArgumentOutOfRangeException` for a state outside the four.
    void SetEffectState(EffectsState effectsState);
};

/// The icon of the entity's most important status.
class HUDBuffs final : public HUDElementView {
public:
    static const RecordType& Table();
};

/// The shield over a prop that gives full cover.
class HUDSheild final : public HUDElementView {
public:
    static const RecordType& Table();
};

/// Icons from the battle's scene, for effect attributes, statuses and custom marks.
struct EffectIcons {
    static const RecordType& Table();
    EffectAttribute type{};
    engine::AssetRef<engine::Picture> Icon;
    bool isColorized = true;
};
struct StatusIcons {
    static const RecordType& Table();
    EffectStatus type{};
    engine::AssetRef<engine::Picture> Icon;
};
struct CustomIcons {
    static const RecordType& Table();
    IconType type{};
    engine::AssetRef<engine::Picture> Icon;
    bool isColorized = true;
};

class HUDManager;

/// The panel over one entity's head: the life and armour bars, the status icon, one slot for the most urgent icon,
/// the selection arrow, a line of text and the floating marks, which play one after another.
class BattleHUD final : public HUDLayout {
public:
    static const RecordType& Table();

    HUDProgressElement* life = nullptr;
    HUDProgressElement* defence = nullptr;
    HUDBuffs* buff = nullptr;
    engine::Node* iconHolder = nullptr;
    HUDElementView* textInfo = nullptr;
    HUDManager* hudManager = nullptr;
    HUDReloadIcon* ReloadIcon = nullptr;
    HUDElementView* OverwatchIcon = nullptr;
    HUDElementView* WarningIcon = nullptr;
    HUDElementView* CautionIcon = nullptr;
    HUDSightIcon* SightIcon = nullptr;
    HUDElementView* ExplosionIcon = nullptr;
    float height = 0;

    bool Visible() const { return _isVisible; }
    void SetVisible(bool visible) override;
    void SetLife(float fraction) override;
    void SetDefence(float fraction) override;
    void LifeBarVisible(bool visible) override;
    void DefenceBarVisible(bool visible) override;
    void ShowEffects(EffectsState state) override;
    void AddBuffs(EffectStatus status) override;
    void BuffVisible(bool visible) override;
    void AddFloatValue(const HUDElement& element) override;
    /// Queues a made floating mark; a missing one is ignored.
    void AddFloatValue(HUDElementView* element);
    bool HasReloadIcon() const override { return ReloadIcon != nullptr; }
    void ActivateReloadIcon() override;
    void SetReloadIconColor(engine::Color color) override;
    void ReloadIconVisible(bool visible) override;
    bool IsReloadIconAt(const engine::Camera& camera, engine::Vec2 screen) const override;
    void OverwatchIconVisible(bool visible) override;
    void WarningIconVisible(bool visible) override;
    void CautionIconVisible(bool visible) override;
    void SightIconVisible(bool visible, SightIconType type) override;
    void ExplosionIconVisible(bool visible) override;
    /// Ends the floating mark that is playing and shows what comes next.
    void HideElement();
    void ShowSelectionArrow(engine::Color color) override;
    void HideSelectionArrow() override;
    void ShowTextInfo(const std::string& text) override;
    void HideTextInfo() override;
    void ChangeLayersRecursively(int layer);
    static void ChangeLayersRecursively(engine::Node& node, int layer);
    /// Near the top of the screen, or under one of the plates that hang from it (the screen's areas, in pixels, given
    /// as `ceilings`), the floating marks, the slot and the line of text come down, so that what rises over the head
    /// stays on the screen and clear of those plates; elsewhere they stand where the template puts them.
    void KeepInsideTheTop(const engine::Camera& camera, std::span<const engine::Rect> ceilings = {});
    /// How far they have come down, in the panel's units.
    float EdgeDrop() const { return edgeDrop_; }
    /// A panel whose bars would fall under one of the screen's areas (in pixels) is not drawn, whatever it shows.
    void KeepOutOf(const engine::Camera& camera, std::span<const engine::Rect> covered);
    bool IsCovered() const { return covered_; }
    bool IsDrawn() const override { return _isVisible && !covered_; }

    /// What the slot and the queue hold: the icons that want the slot, most recent first, and the floating marks.
    const std::vector<HUDElementView*>& CurrentIcons() const { return _currentIcon; }
    const std::vector<engine::Handle<engine::Node>>& Queue() const { return queueOfElements; }
    HUDSelectionArrow* Arrow() const { return arrow; }

private:
    void OnFirstFrame() override;
    void Start();
    void SlotIcon(HUDElementView* icon, bool visible);
    void ShowNextElement();
    void ShiftHolder();
    HUDElementView* FirstIcon() const { return _currentIcon.empty() ? nullptr : _currentIcon.front(); }

    /// What the panel's place on the screen follows: the camera's place and projection, and the panel's own place.
    /// While it stays the same, so does every point of the panel on the screen.
    struct Sighting {
        const engine::Node* eye = nullptr;
        std::uint32_t eyePlaced = 0;
        std::uint32_t placed = 0;
        bool orthographic = true;
        float orthographicSize = 0;
        float fieldOfView = 0;
        engine::Vec2 pixels;
        bool operator==(const Sighting&) const = default;
    };
    Sighting SightingFrom(const engine::Camera& camera) const;

    std::vector<HUDElementView*> _currentIcon;
    std::vector<engine::Handle<engine::Node>> queueOfElements;
    HUDSelectionArrow* arrow = nullptr;
    engine::Vec3 defPosIconHolder;
    engine::Vec3 defPosTextInfo;
    float edgeDrop_ = 0;
    bool covered_ = false;
    /// What the drop and the bars' area on the screen were last worked out from.
    std::optional<std::pair<Sighting, float>> dropFrom_;
    std::vector<engine::Rect> dropUnder_;
    std::optional<Sighting> barsFrom_;
    engine::Rect bars_;
    bool barsInFront_ = false;
    bool isShowArrow = false;
    bool _isVisible = true;
    bool started_ = false;
};

/// Makes the HUDs of a battle's entities, keeps them over their entities facing the camera, and makes their floating
/// marks from pooled templates. There is one in a battle's scene, reached through `Instance`; the scene controller
/// drives it through `IBattleHud`.
class HUDManager final : public engine::Component, public IBattleHud {
public:
    static const RecordType& Table();

    engine::Handle<engine::Node> PositiveVisualEffect_template;
    engine::Handle<engine::Node> NegativeVisualEffect_template;
    engine::Color positiveValueColor{0.45f, 0.9f, 0.4f, 1};
    engine::Color negativeValueColor{1, 0.32f, 0.25f, 1};
    engine::Color textColor = engine::Color::White();
    engine::Handle<engine::Node> FloatWithText_template;
    engine::Handle<engine::Node> FloatWithBackground_template;
    engine::Handle<engine::Node> ReloadIcon_template;
    engine::Handle<engine::Node> OverwatchIcon_template;
    engine::Handle<engine::Node> WarningIcon_template;
    engine::Handle<engine::Node> SightIcon_template;
    engine::Handle<engine::Node> CautionIcon_template;
    engine::Handle<engine::Node> ExplosionIcon_template;
    engine::Handle<engine::Node> HUD_template;
    std::int32_t iconFontSize = 24;
    std::int32_t abilityFontSize = 43;
    std::vector<EffectIcons> effectsIcons;
    std::vector<StatusIcons> statusIcons;
    std::vector<CustomIcons> customIcons;
    engine::Handle<engine::Node> fireStatusEffect_template;
    engine::Handle<engine::Node> fireStatusEffectContinue_template;
    engine::Handle<engine::Node> poisonedStatusEffect_template;
    engine::Handle<engine::Node> bleedingStatusEffect_template;
    engine::Handle<engine::Node> selectionArrow_template;
    /// The battle's root, under which the HUDs live; set by the scene controller.
    engine::Handle<engine::Node> world;

    static HUDManager* Instance() { return _instance.Get(); }

    /// Builds and registers the entity's HUD, with the explosion mark when it is an explosive object; null without a
    /// manager or a HUD template.
    static BattleHUD* CreateHUD(IDynamicObject& entity);
    static BattleHUD* CreateHUD(IDynamicObject& entity, bool explosive);
    /// Stops placing the entity's HUD and hides its arrow; the HUD itself stays.
    static void RemoveHUD(const IDynamicObject& entity);
    using IBattleHud::CreateHUD;
    using IBattleHud::RemoveHUD;
    using IBattleHud::ShowHudInfo;
    static BattleHUD* Find(const IDynamicObject& entity);
    static void ShowHudInfo(BattleHUD& layout, const std::string& text, engine::Color background);
    static HUDElementView* CreateFloatElement(EffectAttribute attribute, const std::string& text,
                                              engine::Color textColor, engine::Color iconColor, std::int32_t fontSize);
    static HUDElementView* CreateFloatElement(const engine::AssetRef<engine::Picture>& sprite, const std::string& text,
                                              engine::Color textColor, engine::Color iconColor, std::int32_t fontSize);
    static HUDElementView* CreateFloatElement(IconType type, const std::string& text, engine::Color textColor,
                                              engine::Color iconColor, std::int32_t fontSize);
    static HUDElementView* CreateTextWhithBackgroundElement(const std::string& text, engine::Color textColor,
                                                            engine::Color background, std::int32_t fontSize);
    static engine::Color GetColorByValue(float value);
    static engine::Node* GetAbilityLight(bool positive);
    static IdleType EffectStatusToIdleType(EffectStatus status, IdleType byDefault);
    const EffectIcons* GetEffectIcon(EffectAttribute attribute) const;
    const StatusIcons* GetStatusIcon(EffectStatus status) const;
    static std::int32_t AbilityFontSize();
    static std::int32_t IconFontSize();
    /// The status particles' templates of the battle's manager; none without one.
    static engine::Handle<engine::Node> FireStatusEffect_template();
    static engine::Handle<engine::Node> FireStatusEffectContinue_template();
    static engine::Handle<engine::Node> PoisonedStatusEffect_template();
    static engine::Handle<engine::Node> BleedingStatusEffect_template();

    /// Places every registered HUD over its entity, facing the camera.
    void Place();
    /// The screen's areas, in pixels, that controls over the battle cover: no panel's bars show under them.
    void SetCovered(std::vector<engine::Rect> screenAreas);
    const std::vector<engine::Rect>& Covered() const { return covered_; }
    /// The screen's areas, in pixels, of plates that hang from the top over the battle (the round's): what rises over
    /// a head beneath one comes down under it.
    void SetCeilings(std::vector<engine::Rect> screenAreas);
    const std::vector<engine::Rect>& Ceilings() const { return ceilings_; }

    // What the scene controller asks of the panels.
    void CreateHUD(IDynamicObject& figure, Kind kind, bool active) override;
    void RemoveHUD(IDynamicObject& figure) override;
    void SetVisible(IDynamicObject& figure, bool visible) override;
    void ShowSelectionArrow(IDynamicObject& figure, engine::Color color) override;
    void HideSelectionArrow(IDynamicObject& figure) override;
    void SetOverwatchIconVisible(IDynamicObject& figure, bool visible) override;
    void HideSightIcon(IDynamicObject& figure) override;
    void AddHitPointsChange(IDynamicObject& figure, std::int32_t delta) override;
    void AddSourceLabel(IDynamicObject& figure, const std::string& text) override;
    void ShowHudInfo(IDynamicObject& figure, const std::string& text) override;

private:
    void OnCreated() override;
    void OnDestroyed() override;
    void OnLateUpdate() override;
    HUDElementView* TakeFloat(const engine::Handle<engine::Node>& pref);

    std::unordered_map<const engine::Node*, std::pair<engine::Handle<engine::Node>, engine::Handle<BattleHUD>>>
        _layouts;
    std::vector<engine::Rect> covered_;
    std::vector<engine::Rect> ceilings_;
    static engine::Handle<HUDManager> _instance;
};

}  // namespace scorvex

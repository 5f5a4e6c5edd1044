#pragma once

#include <cstdint>
#include <vector>

#include "base/dictionary.h"
#include "base/shared.h"
#include "client/ui/framework/ui_canvas.h"
#include "engine/tasks/task.h"
#include "engine/ui/controls.h"
#include "engine/ui/graphic.h"
#include "engine/ui/label.h"

namespace scorvex {

class PlaycardData;
class PlaycardInfoSlot;
class UiBuyButtonComponent;
enum class EffectAttribute : std::uint32_t;

/// One playcard in full: its picture, name and description, level and cards, health and weapon with what its
/// equipment adds, its ability, its gangs and its five equipment slots. The level-up, outfit and full-screen buttons
/// lead on from here.
class UiPlaycardParametersInfoCanvas final : public UiCanvas {
public:
    static const RecordType& Table();

    void Initialize() override;
    void EnterToState(UiState& state) override;
    void UpdateLocalization() override;
    void OnTransitionStarted(const UiStateMoveTransition& transition, CanvasTransitionType type) override;
    void OnTransitionEnded(const UiStateMoveTransition& transition, CanvasTransitionType type) override;
    void Hide() override;

    void NeedUpdate() { UpdatePlaycard(); }
    void UpdatePlaycard();
    void OnFullScreenPlaycardPressed();
    void OnSkinButtonClicked();
    void OnPlaycardLevelUpPressed();
    /// The popups of the playcard's own gang and of its second.
    engine::Task<> ShowTribeInfo();
    engine::Task<> ShowSecondTribeInfo();

    /// What the equipment adds to an attribute, each piece rounded half to even; 0 when nothing does.
    float Bonus(EffectAttribute attribute) const;
    float GetMaxHitPointsDiff() const;
    float GetDamageDiff() const;
    float GetAttackZoneDiff() const;
    float GetSpeedDiff() const;
    float GetCritDiff() const;
    float GetDodgeDiff() const;
    /// A value with its bonus in bold green, as "120<color=green><b>  (+6)</b></color>"; no bonus adds nothing.
    static std::string WithBonus(std::string_view value, float bonus);

    const Shared<PlaycardData>& Playcard() const { return playcardData_; }
    const UiBuyButtonComponent& LevelUpButton() const { return *playcardLevelUpButton_; }
    const std::vector<engine::Handle<PlaycardInfoSlot>>& Slots() const { return slots_; }
    engine::Button& PlaycardInfoButton() const { return *playcardInfoButton_; }
    engine::Button& WeaponInfoButton() const { return *weaponInfoButton_; }

private:
    void UpdatePlayCardIcon();
    void CheckForSkinEffect();
    void UpdateSkinEffectTexture(std::shared_ptr<engine::Texture> texture);
    void UpdateSlots();
    void UpdateWeapon();
    void UpdateUpgradePrice();
    bool IsMelee() const;

    engine::Handle<UiBuyButtonComponent> playcardLevelUpButton_;
    engine::Handle<engine::Button> skinButton_;
    engine::Handle<engine::Button> fullScreenPlaycardButton_;
    engine::Handle<engine::Image> playcardImage_;
    engine::OptionalHandle<engine::Image> skinEffect_;
    engine::Handle<engine::Label> playcardNameText_;
    engine::Handle<engine::Label> playcardDescription_;
    engine::Handle<engine::Image> playcardGangIcon_;
    engine::Handle<engine::Image> secondSkinSetIcon_;
    engine::Handle<engine::Node> secondSkinSetLock_;
    engine::Handle<engine::Label> playcardLevelText_;
    engine::Handle<engine::Label> playcardCountText_;
    engine::Handle<engine::Graphic> playcardProgressRect_;
    engine::Handle<engine::Image> activeAbilityImage_;
    engine::Handle<engine::Label> activeAbilityDescription_;
    engine::Handle<engine::Label> activeAbilityName_;
    engine::Handle<engine::Label> playcardHitPointsText_;
    engine::Handle<engine::Label> attackDistanceText_;
    engine::Handle<engine::Label> weaponDamageText_;
    engine::Handle<engine::Label> weaponAttackZoneText_;
    engine::Handle<engine::Label> critLabel_;
    engine::Handle<engine::Label> dodgeLabel_;
    engine::Handle<engine::Node> playcardLevelContainer_;
    engine::Handle<engine::Label> playcardLevelUpLabel_;
    std::vector<engine::Handle<PlaycardInfoSlot>> slots_;
    engine::Handle<engine::Button> tribeInfoButton_;
    engine::Handle<engine::Button> secondTribeInfoButton_;
    engine::Handle<engine::Button> playcardInfoButton_;
    engine::Handle<engine::Button> weaponInfoButton_;

    Shared<PlaycardData> playcardData_;
    Dictionary<EffectAttribute, float> effectDifValues_;
};

}  // namespace scorvex

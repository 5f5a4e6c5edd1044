#pragma once

#include <cstdint>
#include <memory>

#include "base/shared.h"
#include "client/ui/framework/ui_canvas.h"
#include "engine/ui/box.h"
#include "engine/ui/controls.h"
#include "engine/ui/graphic.h"
#include "engine/ui/label.h"

namespace scorvex {

class PlaycardData;
class UiCharacterMessage;
namespace engine {
class Texture;
}

/// One playcard behind its level-up: picture, name, class and gang, description in speech lines, level with its cards
/// and upgrade cost, health, weapon and ability, with the level-up, outfit and full-screen buttons. It is handed its
/// playcard, and redraws itself when the world is reloaded or a talent has been learnt.
class UiPlaycardManagementCanvas final : public UiCanvas {
public:
    static const RecordType& Table();

    void Initialize() override;
    void EnterToState(UiState& state) override;
    void UpdateLocalization() override;
    void OnTransitionEnded(const UiStateMoveTransition& transition, CanvasTransitionType type) override;
    void Hide() override;

    /// Fails on no playcard.
    void SetPlaycard(Shared<PlaycardData> playcardDataToSet);
    void ChangeContainersShowState(bool leftState, bool middleState);
    void ChangePlaycardIconPosition(bool useInfoPos);
    /// Puts the weapon that the playcard shows into its hands, unless it holds it already.
    void EquipWeapon();

    void OnPlaycardLevelUpPressed();
    void OnSkinButtonClicked();
    void OnFullScreenPlaycardPressed();

    /// The card bar's share: not clamped, so spare cards beyond the need stretch it past its frame.
    static float ProgressOf(std::int32_t spare, std::int32_t needed);

    const Shared<PlaycardData>& Playcard() const { return playcardData_; }

private:
    void UpdatePlaycard();
    std::string UpgradeCostLine(bool canLevelUp) const;
    void UpdateWeapon();
    void UpdatePlayCardIcon();
    void CheckForSkinEffect();
    void UpdateSkinEffectTexture(std::shared_ptr<engine::Texture> texture);

    engine::Handle<engine::Image> playcardImage_;
    engine::Handle<engine::Label> gangNameText_;
    engine::Handle<engine::Label> playcardNameText_;
    engine::Handle<UiCharacterMessage> playcardDescription_;
    engine::Handle<engine::Label> playcardClassLabel_;
    engine::Handle<engine::Image> playcardClassIcon_;
    engine::Handle<engine::Image> playcardGangIcon_;
    engine::Handle<engine::Label> playcardLevelText_;
    engine::Handle<engine::Box> playcardProgressRect_;
    engine::Handle<engine::Label> playcardCountText_;
    engine::Handle<engine::Button> playcardLevelUpButton_;
    engine::Handle<engine::Label> playcardUpgradeCostLabel_;
    engine::Handle<engine::Image> activeAbilityImage_;
    engine::Handle<engine::Label> activeAbilityDescription_;
    engine::Handle<engine::Label> activeAbilityName_;
    engine::Handle<engine::Button> skinButton_;
    engine::Handle<engine::Label> playcardHitPointsText_;
    engine::Handle<engine::Label> attackDistanceText_;
    engine::Handle<engine::Label> weaponDamageText_;
    engine::Handle<engine::Label> weaponAttackZoneText_;
    engine::Handle<engine::Node> leftContainer_;
    engine::Handle<engine::Node> middleContainer_;
    engine::Handle<engine::Box> infoPos_;
    engine::Handle<engine::Box> basePos_;
    engine::Handle<engine::Node> playcardLevelContainer_;
    engine::Handle<engine::Node> playcardLevelMaxed_;
    engine::OptionalHandle<engine::Image> skinEffect_;
    engine::Handle<engine::Button> fullScreenPlaycardButton_;
    engine::Handle<engine::Node> levelUpAlert_;

    Shared<PlaycardData> playcardData_;
};

}  // namespace scorvex

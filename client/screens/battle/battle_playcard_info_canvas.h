#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "client/ui/framework/canvas_element.h"
#include "client/ui/framework/ui_canvas.h"
#include "client/ui/resources/resources.h"
#include "client/ui/widgets/pool.h"
#include "engine/ui/graphic.h"
#include "engine/ui/label.h"
#include "shared/world/tactical/battle_entity.h"

namespace scorvex {

class PlaycardData;
class UiButton;
struct AbilityTemplate;
struct Effect;

/// One row of the effects on a fighter: a picture tinted by the kind of row and a title; a tap tells the description.
class UiBattlePlaycardEffectStatusElement final : public UiCanvasElement {
public:
    static const RecordType& Table();

    void SetParameters(std::string title, std::string description, PictureRef picture, engine::Color color);
    /// The description in a bubble over the row.
    void ShowDescription();
    const std::string& Title() const { return title_->Text; }
    const std::string& Description() const { return description_; }
    engine::Color PictureColor() const { return icon_->Color; }

protected:
    void OnCreated() override;

private:
    engine::Handle<engine::Image> icon_;
    engine::Handle<engine::Label> title_;
    engine::Handle<UiButton> button_;
    std::string description_;
    bool filled_ = false;
};

/// The details of one fighter on the field, of either team, as they are when asked: its picture, gang, name, class,
/// level, active ability, four numbers and what acts on it now.
class UiBattlePlaycardInfoCanvas final : public UiCanvas {
public:
    /// A group of effects of one owner, as the effect list builds it.
    struct AbilityData {
        IdentityRef Source;
        std::vector<const Effect*> Effects;
    };

    static const RecordType& Table();

    void Initialize() override;
    void EnterToState(UiState& uiState) override;
    /// Composes the texts again, in the new language, for the fighter that the card shows.
    void UpdateLocalization() override;

    void SetData(const BattleEntity& battleEntityToSet);
    void ClosePressed() { Hide(); }

    static const AbilityTemplate* GetAbilityTemplate(const IdentityRef& identity, const scorvex::GameData& gameData);

    // What it shows, for tests.
    struct Row {
        std::string Title;
        std::string Description;
        engine::Color Color;
    };
    std::vector<Row> Rows() const;
    const std::string& Text(const char* which) const;
    bool IsActiveAbilityShown() const;

private:
    void OnCreated() override;
    void UpdatePlayCardIcon();
    void CheckForSkinEffect();
    void UpdateSkinEffectTexture(const std::shared_ptr<engine::Texture>& texture);
    void UpdateLabels();
    void UpdatePlaycardIcons();
    void UpdateAbilityParameters();
    void UpdatePlaycardParameters();
    void UpdateStatusEffects();
    void AddRow(std::string title, std::string description, PictureRef picture, engine::Color color);
    void AddStatusRow(EffectStatus status);

    std::vector<engine::Handle<UiButton>> closeButtons_;
    engine::Handle<engine::Image> playcardImage_;
    engine::Handle<engine::Image> skinEffect_;
    engine::Handle<engine::Label> gangNameText_;
    engine::Handle<engine::Label> playcardNameText_;
    engine::Handle<engine::Label> playcardClassLabel_;
    engine::Handle<engine::Image> playcardClassIcon_;
    engine::Handle<engine::Image> playcardGangIcon_;
    engine::Handle<engine::Label> playcardLevelText_;
    engine::Handle<engine::Image> activeAbilityImage_;
    engine::Handle<engine::Label> activeAbilityDescription_;
    engine::Handle<engine::Label> activeAbilityName_;
    engine::Handle<engine::Label> playcardHitPointsText_;
    engine::Handle<engine::Label> attackDistanceText_;
    engine::Handle<engine::Label> weaponDamageText_;
    engine::Handle<engine::Label> weaponAttackZoneText_;
    engine::Handle<UiBattlePlaycardEffectStatusElement> statusEffectElement_;

    std::optional<UiPool<UiBattlePlaycardEffectStatusElement>> statusEffects_;
    Shared<PlaycardData> playcardData_;
    BattleEntityRef battleEntity_;
    /// Counts the fills, so that a picture that arrives for an older one adds no row to the newer.
    std::uint64_t fillGeneration_ = 0;
};

}  // namespace scorvex

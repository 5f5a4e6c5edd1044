#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "base/reactive.h"
#include "client/ui/framework/canvas_element.h"
#include "client/ui/framework/ui_canvas.h"
#include "client/ui/models/playcard_data.h"
#include "engine/ui/controls.h"
#include "engine/ui/graphic.h"
#include "engine/ui/label.h"

namespace scorvex {

class PlaycardCardElement;
class UiBattlePrepareTribeBonuses;
class UiCardElement;
struct CampaignMission;
struct CarData;

/// One place of the squad before a battle: the fighter's card with its name, and its utility item, ammunition and
/// armour slots, empty or filled.
class UiBattlePreparePlaycardElement final : public UiCanvasElement {
public:
    static const RecordType& Table();

    void SetData(const Shared<PlaycardData>& data);
    void Reset();
    bool IsPlaycardCardElement(const PlaycardCardElement& cardElement) const { return &*playcardCard_ == &cardElement; }
    PlaycardCardElement& Card() const { return *playcardCard_; }
    const std::string& Name() const { return playcardNameLabel_->Text; }
    /// Utility, ammunition, armour: whether each shows filled.
    std::array<bool, 3> Filled() const;

    ReactiveCommand<PlaycardCardElement*> SelectCommand;
    ReactiveCommand<PlaycardCardElement*> ChangeCommand;
    ReactiveCommand<PlaycardCardElement*> UtilityPressedCommand;
    ReactiveCommand<PlaycardCardElement*> AmmoPressedCommand;
    ReactiveCommand<PlaycardCardElement*> ArmorPressedCommand;

protected:
    void OnCreated() override;

private:
    enum class Slot { Utility, Ammo, Armor };

    void ChangePressed();
    void UpdateName();
    void UpdateUtilityItem() { UpdateSlot(Slot::Utility); }
    void UpdateAmmo() { UpdateSlot(Slot::Ammo); }
    void UpdateArmor() { UpdateSlot(Slot::Armor); }
    void UpdateSlot(Slot slot);

    engine::Handle<PlaycardCardElement> playcardCard_;
    engine::Handle<engine::Image> utilityIcon_;
    engine::Handle<engine::Image> ammoIcon_;
    engine::Handle<engine::Image> armorIcon_;
    engine::Handle<engine::Node> utilityEmpty_;
    engine::Handle<engine::Node> ammoEmpty_;
    engine::Handle<engine::Node> armorEmpty_;
    engine::Handle<engine::Node> utility_;
    engine::Handle<engine::Node> ammo_;
    engine::Handle<engine::Node> armor_;
    engine::Handle<engine::Button> playcardInfo_;
    engine::Handle<engine::Label> playcardNameLabel_;
    engine::Handle<engine::Button> utilityButton_;
    engine::Handle<engine::Button> ammoButton_;
    engine::Handle<engine::Button> armorButton_;
    Shared<PlaycardData> playcardData_;
};

/// The car of the squad before a battle: its picture, or its bonuses, or the invitation to choose one.
class UiBattlePrepareCarElement final : public UiCanvasElement {
public:
    enum class Mode : std::int32_t { Empty, CarIcon, CarDescription };

    static const RecordType& Table();

    void SetData(Shared<CarData> data);
    void TryToChangeMode();
    void OpenCarSelection() { PressCommand.Execute(carData_); }
    std::string GetCarDescription() const;
    void UpdateMode(Mode mode);
    void UpdateCarDescription(const std::string& text) { carDescription_->Text = text; }
    void UpdateCarTitle(const std::string& text) { carName_->Text = text; }
    Mode CurrentMode() const { return currentMode_; }
    const std::string& Title() const { return carName_->Text; }
    const std::string& Description() const { return carDescription_->Text; }
    bool ShowsEmptyLook() const { return emptyLook_->IsActiveSelf(); }

    ReactiveCommand<Shared<CarData>> PressCommand;

protected:
    void OnCreated() override;

private:
    void UpdateCarIcon();

    engine::Handle<engine::Image> carIcon_;
    engine::Handle<engine::Button> changeCarButton_;
    engine::Handle<engine::Button> changeModeButton_;
    engine::Handle<engine::Label> carName_;
    engine::Handle<engine::Label> carDescription_;
    engine::Handle<engine::Label> carButtonInfoLabel_;
    engine::Handle<engine::Node> carDescriptionIcon_;
    engine::Handle<engine::Node> carIconIcon_;
    // What the slot shows while it holds no car: the picture stays clear then.
    engine::Handle<engine::Node> emptyLook_;
    std::vector<engine::OptionalHandle<engine::Node>> linesAround_;
    std::vector<engine::OptionalHandle<engine::Graphic>> imagesThatCanChangeActiveStatus_;
    std::vector<engine::OptionalHandle<engine::Label>> labelsThatCanChangeActiveStatus_;
    Shared<CarData> carData_;
    Mode currentMode_ = Mode::Empty;
};

/// The squad before a battle: four fighters with their consumables, the car, the squad's level and its tribe bonuses.
/// It changes nothing itself: each control moves to the screen that chooses, or says why it cannot.
class UiBattlePrepareCanvas final : public UiCanvas {
public:
    static const RecordType& Table();

    void Initialize() override;
    /// Multiplayer preparation; the campaign's passes its mission.
    void EnterToState(UiState& state) override;
    void EnterToState(UiState& state, const CampaignMission* campaignMission);
    void SquadWasUpdated() { SquadDataUpdated(); }
    /// Shows the squad again, its names and bonuses in the new language.
    void UpdateLocalization() override { SquadDataUpdated(); }
    void SquadDataUpdated();
    void UpdateCarEquipped(const Shared<CarData>& carData);
    void UpdatePlaycardEquipped(const std::vector<Shared<PlaycardData>>& playcardToSet);
    void UpdateSquadLevel(std::int32_t value);

    void PlaycardChangePressed(PlaycardCardElement* playcardCardElement);
    void PlaycardSelectPressed(PlaycardCardElement* playcardCardElement);
    void PlaycardUtilityPressed(PlaycardCardElement* card);
    void PlaycardAmmoPressed(PlaycardCardElement* card);
    void PlaycardArmorPressed(PlaycardCardElement* card);
    void CarPressed(const Shared<CarData>& carData);

    UiBattlePreparePlaycardElement& Slot(std::size_t index) const { return *playcardElements_.at(index); }
    const std::vector<engine::Handle<UiBattlePreparePlaycardElement>>& PlaycardElements() const {
        return playcardElements_;
    }
    UiBattlePrepareCarElement& Car() const { return *carElement_; }
    UiBattlePrepareTribeBonuses& TribeBonuses() const { return *tribeBonuses_; }
    const std::string& SquadLevel() const { return squadLevelLabel_->Text; }

private:
    std::vector<engine::Handle<UiBattlePreparePlaycardElement>> playcardElements_;
    engine::Handle<UiBattlePrepareCarElement> carElement_;
    engine::Handle<UiBattlePrepareTribeBonuses> tribeBonuses_;
    engine::Handle<engine::Label> squadLevelLabel_;
    const CampaignMission* singleCampaignMission_ = nullptr;
};

}  // namespace scorvex

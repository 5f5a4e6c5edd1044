/*
 * Explains one status effect in a popup. SetStatusEffect turns the enum value into its name, which
 * is the key to the effect's game data document, and hands that name to three small label
 * components, each of which writes a different part of the document into its own label. The popup
 * itself takes care of the icon, its tint and the closing.
 */
#include "client/screens/battle/status_popup.h"

#include "base/enums.h"
#include "client/core/services/sound/sound_manager.h"
#include "client/ui/resources/colors.h"
#include "client/ui/resources/resources.h"
#include "client/ui/widgets/buttons.h"
#include "engine/scene/fields.h"
#include "shared/data/accessors/localization_strings_getter.h"
#include "shared/data/battle/effects.h"
#include "shared/data/game_data.h"
#include "shared/data/model/localization_string.h"

namespace scorvex {

SCORVEX_COMPONENT(UiStatusTextComponent, UiCanvasElement)
SCORVEX_COMPONENT(UiStatusNameComponent, UiStatusTextComponent)
SCORVEX_COMPONENT(UiStatusDescriptionComponent, UiStatusTextComponent)
SCORVEX_COMPONENT(UiStatusTypeTextComponent, UiStatusTextComponent)
SCORVEX_COMPONENT(UiStatusPopUp, UiCanvas, closeButton_, icon_, nameComponent_, descriptionComponent_, typeComponent_)

// The texts

void UiStatusTextComponent::OnCreated() {
    UiCanvasElement::OnCreated();
    // The label sits on the component's own node. Text and SetText dereference this handle, so
    // neither may be used before OnCreated has run.
    label_ = GetNode().GetComponent<engine::Label>();
}

const std::string& UiStatusTextComponent::Text() const { return Dereference(label_.Get()).Text; }

void UiStatusTextComponent::SetText(std::string text) { Dereference(label_.Get()).Text = std::move(text); }

void UiStatusNameComponent::OnDataUpdated(const scorvex::GameData& gamedata, const std::string& statusEffect) {
    SetText(gamedata.GetStatusEffects(statusEffect).Name.Value());
}

void UiStatusDescriptionComponent::OnDataUpdated(const scorvex::GameData& gamedata, const std::string& statusEffect) {
    SetText(gamedata.GetStatusEffects(statusEffect).Description.Value());
}

void UiStatusTypeTextComponent::OnDataUpdated(const scorvex::GameData& gamedata, const std::string& statusEffect) {
    // A kind of 0 counts as negative, which matches the tint chosen in SetStatusEffect.
    const bool positive = gamedata.GetStatusEffects(statusEffect).KindOfStatus > 0;
    const LocalizationStringsGetter texts(gamedata);
    SetText(positive ? texts.AbilityPopUpPositiveStatusEffect() : texts.AbilityPopUpNegativeStatusEffect());
}

// The popup

void UiStatusPopUp::Initialize() {
    UiCanvas::Initialize();
    closeButton_->Clicked.Connect(*this, [this] { OnCancelClicked(); });
}

void UiStatusPopUp::SetStatusEffect(EffectStatus statusEffect) {
    // The picture is set before the texts, so it has already changed when a status without a
    // document makes them fail.
    ShowPicture(*icon_, UiResourcesHelper::LoadStatusEffectIcon(statusEffect));
    const std::string name = EnumName(statusEffect);
    const auto& data = GameData();
    // Without its document the icon keeps its tint; the texts below need one.
    if (const auto* document = data.FindStatusEffects(name)) {
        // The tint splits at the same point as the type text: 1 gives MoneyColor, while 0 and -1
        // give HitPointsColor.
        icon_->Color = document->KindOfStatus <= 0 ? UiColor::HitPointsColor : UiColor::MoneyColor;
    }
    nameComponent_->OnDataUpdated(data, name);
    descriptionComponent_->OnDataUpdated(data, name);
    typeComponent_->OnDataUpdated(data, name);
}

void UiStatusPopUp::OnCancelClicked() {
    NewSoundManager::Instance().PlaySound(sound::SoundEventUi::Click_BoardClick);
    // Kept as the last step, since the canvas is being destroyed from a handler of its own button.
    DestroyCanvas();
}

}  // namespace scorvex

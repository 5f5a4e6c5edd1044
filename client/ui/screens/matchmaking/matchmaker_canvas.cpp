/*
 * Switches the battle search screen between idle, searching and pre-game views, and fills a
 * loading avatar with two pictures. A press raises the same command in the idle and searching
 * views, so the listener must know whether it means search or cancel. A view sets only the parts
 * it names; the rest carries over from the view before.
 */
#include "client/ui/screens/matchmaking/matchmaker_canvas.h"

#include "client/ui/helpers/weapons_helper.h"
#include "client/ui/resources/icons.h"
#include "client/ui/resources/resources.h"
#include "engine/scene/fields.h"
#include "shared/data/accessors/localization_strings_getter.h"
#include "shared/data/game_data.h"
#include "shared/data/strategy/playcards.h"

namespace scorvex {

SCORVEX_COMPONENT(UiMatchmakerCanvas, UiCanvas, battleButton_, buttonText_, searchText_, timeSpinner_,
                  timeAnimationObject_)
SCORVEX_COMPONENT(UiBattleLoadingAvatar, UiCanvasElement, icon_, specialization_)

void UiMatchmakerCanvas::Initialize() {
    UiCanvas::Initialize();
    battleButton_->Clicked.Connect(*this, [this] { BattleButton.Execute(); });
    // Hides only the spinner and the status line. The time animation and the button keep their
    // layout state until a view is set.
    timeSpinner_->SetActive(false);
    searchText_->GetNode().SetActive(false);
}

void UiMatchmakerCanvas::SetTexts(std::string_view status, std::optional<std::string_view> button, bool showStatus) {
    searchText_->Text = status;
    searchText_->GetNode().SetActive(showStatus);
    if (button) buttonText_->Text = *button;
}

void UiMatchmakerCanvas::SetIdleView() {
    const auto texts = GameData().LocalizationStrings();
    // Idle, the button speaks for itself.
    SetTexts(texts.BattlePreparePressToSearch(), texts.BattlePrepareSearchButton(), false);
    timeSpinner_->SetActive(false);
    timeAnimationObject_->SetActive(false);
    battleButton_->Interactable = true;
}

void UiMatchmakerCanvas::SetSearchingView() {
    const auto texts = GameData().LocalizationStrings();
    SetTexts(texts.BattlePrepareSearchMessage(), texts.CancelButton(), true);
    timeSpinner_->SetActive(true);
    timeAnimationObject_->SetActive(true);
    battleButton_->Interactable = true;
}

void UiMatchmakerCanvas::SetPreGameView() {
    // Without a button text the last caption stays, and the spinner and time animation are not
    // touched. Coming from the searching view, the disabled button still reads as cancel and the
    // spinner stays on.
    SetTexts(GameData().LocalizationStrings().BattlePrepareacceptingMessage(), std::nullopt, true);
    battleButton_->Interactable = false;
}

void UiBattleLoadingAvatar::SetPlaycard(const PlaycardTemplate& playcardTemplate,
                                        const PlaycardSkinTemplate& skinTemplate) {
    // Both loads run on their own, so the two pictures may appear in either order.
    Load(UiIconHelper::LoadSmallIcon(&skinTemplate), icon_).Forget();
    const UiEquipmentType type = WeaponsHelper::GetUiEquipmentType(playcardTemplate.WeaponSpecialization);
    Load(UiResourcesHelper::LoadUiEquipmentTypeIcon(type), specialization_).Forget();
}

engine::Task<> UiBattleLoadingAvatar::Load(engine::Task<PictureRef> load, engine::Handle<engine::Image> target) {
    const PictureRef picture = co_await load;
    // The image may have gone while the picture loaded, so the handle is tested after the wait.
    if (target) target->Picture = picture;
}

}  // namespace scorvex

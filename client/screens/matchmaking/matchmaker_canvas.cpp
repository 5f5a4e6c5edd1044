/*
 * Draws the matchmaking button and search status for three views, and puts the icons of one
 * playcard on a battle loading avatar. The Set…View methods record the view first and then call
 * ShowTexts, which reads the recorded fields. UpdateLocalization runs the same ShowTexts, so a
 * language change redraws whatever was recorded last. A press is only passed on through
 * BattleButton; nothing here changes the view by itself.
 */
#include "client/screens/matchmaking/matchmaker_canvas.h"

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
    timeSpinner_->SetActive(false);
    searchText_->GetNode().SetActive(false);
}

void UiMatchmakerCanvas::ShowTexts() {
    const auto texts = GameData().LocalizationStrings();
    static constexpr auto statusOf = [](const auto& texts, View view) {
        switch (view) {
            case View::Idle: return texts.BattlePreparePressToSearch();
            case View::Searching: return texts.BattlePrepareSearchMessage();
            case View::PreGame: return texts.BattlePrepareacceptingMessage();
            case View::None: break;
        }
        // Reached only for None, which ShowTexts turns away before it asks for a text.
        return std::string();
    };
    // Until the first view is set, a language change writes nothing and the search text stays
    // hidden as Initialize left it.
    if (view_ == View::None) return;
    searchText_->Text = statusOf(texts, view_);
    // Idle, the button speaks for itself.
    searchText_->GetNode().SetActive(view_ != View::Idle);
    // As the battle is arranged, the button keeps the words it had.
    if (buttonView_ == View::Idle) buttonText_->Text = texts.BattlePrepareSearchButton();
    if (buttonView_ == View::Searching) buttonText_->Text = texts.CancelButton();
}

void UiMatchmakerCanvas::UpdateLocalization() { ShowTexts(); }

void UiMatchmakerCanvas::SetIdleView() {
    view_ = buttonView_ = View::Idle;
    ShowTexts();
    timeSpinner_->SetActive(false);
    timeAnimationObject_->SetActive(false);
    battleButton_->Interactable = true;
}

void UiMatchmakerCanvas::SetSearchingView() {
    view_ = buttonView_ = View::Searching;
    ShowTexts();
    timeSpinner_->SetActive(true);
    timeAnimationObject_->SetActive(true);
    battleButton_->Interactable = true;
}

void UiMatchmakerCanvas::SetPreGameView() {
    // buttonView_ is left alone on purpose of the texts: after a search it is still Searching, so
    // a language change now rewrites the button with CancelButton in the new language.
    view_ = View::PreGame;
    ShowTexts();
    battleButton_->Interactable = false;
}

void UiBattleLoadingAvatar::SetPlaycard(const PlaycardTemplate& playcardTemplate,
                                        const PlaycardSkinTemplate& skinTemplate) {
    Load(UiIconHelper::LoadSmallIcon(&skinTemplate), icon_).Forget();
    const UiEquipmentType type = WeaponsHelper::GetUiEquipmentType(playcardTemplate.WeaponSpecialization);
    Load(UiResourcesHelper::LoadUiEquipmentTypeIcon(type), specialization_).Forget();
}

engine::Task<> UiBattleLoadingAvatar::Load(engine::Task<PictureRef> load, engine::Handle<engine::Image> target) {
    const PictureRef picture = co_await load;
    // The image may be gone by the time the picture arrives, so the handle is tested after the
    // wait.
    if (target) target->Picture = picture;
}

}  // namespace scorvex

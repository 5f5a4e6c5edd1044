/*
 * Turns requests for popups, tooltips and dialogues into calls on canvases that must already be
 * loaded. The popup wrappers fill a UiPopupData page and pass it through ShowPopup to the popup
 * canvas, and the caller awaits the answer that comes back. The dialogue variants share
 * StartDialogue and then adjust the canvas it returns. The tooltip bubble is kept in a field, so
 * Init has to find it before a tooltip can be shown.
 */
#include "client/ui/popups/popup_helper.h"

#include "base/numerics.h"
#include "client/core/core_service.h"
#include "client/ui/framework/canvas_helper.h"
#include "client/ui/framework/state_machine.h"
#include "client/ui/popups/popup_canvas.h"
#include "client/ui/resources/icons.h"
#include "shared/data/game_data.h"
#include "shared/data/strategy/items.h"
#include "shared/world/game_world.h"
#include "shared/world/strategy/strategy_helpers.h"

namespace scorvex {
namespace {

// Any id other than RealMoney and DroneCharge leads to Bucks, so an item without a case of its own
// still opens the bank rather than failing.
BankMode BankModeSelling(std::string_view itemId) {
    if (itemId == ItemIds::RealMoney) return BankMode::Gold;
    return itemId == ItemIds::DroneCharge ? BankMode::Drones : BankMode::Bucks;
}

// Throws with the canvas's name rather than return null, so callers use the reference without a
// check. The lookup runs anew on each call.
UiCanvas& RequireCanvas(const UiService& uiService, const std::string& className) {
    if (auto* canvas = uiService.UiCanvasHelper->FindCanvas(className)) return *canvas;
    throw InvalidOperationException("Canvas " + className + " is not loaded.");
}

}  // namespace

void UiPopUpHelper::Init() {
    // While the top panel is absent the handle keeps its previous value, so Init can be repeated
    // later. The search includes inactive nodes, so a bubble that is hidden at this moment is
    // found as well.
    if (const auto* topPanel = UiService.UiCanvasHelper->FindCanvas("UiTopPanelCanvas")) {
        PopUpBlob = topPanel->GetNode().GetComponentInChildren<scorvex::PopUpBlob>(engine::Search::IncludeInactive);
    }
}

UiPopupCanvas& UiPopUpHelper::Popup() const {
    // The canvas is looked up by the name of the very class it is cast to, which is what justifies
    // the unchecked cast. Change one and the other must follow.
    return static_cast<UiPopupCanvas&>(RequireCanvas(UiService, NameOfClass<UiPopupCanvas>()));
}

const UiPopupIcons& UiPopUpHelper::PopupIcons() const { return Popup().PopupIcons(); }

// Popups

UiPopupAnswer UiPopUpHelper::ShowPopup(UiPopupData data0, UiPopupData data1, UiPopupData data2) {
    return Popup().Show(std::move(data0), std::move(data1), std::move(data2));
}

UiPopupAnswer UiPopUpHelper::ShowConfirm(std::string title, std::string descriptionMessage, UiPopupMode mode) {
    return ShowPopup(UiPopupData().AddPopupMode(mode).AddTitle(title).AddDescription(descriptionMessage));
}

UiPopupAnswer UiPopUpHelper::ShowConfirm(std::string title, UiSpriteData descriptionSpriteData,
                                         std::string descriptionMessage, std::string okButtonText, UiPopupMode mode) {
    UiPopupData page;
    page.AddPopupMode(mode).AddTitle(title).AddDescription(descriptionSpriteData, descriptionMessage);
    return ShowPopup(page.AddOkButtonText(okButtonText));
}

UiPopupAnswer UiPopUpHelper::ShowBuyConfirm(std::string title, std::string descriptionMessage,
                                            Shared<ItemsWithQuantity> price, UiPopupMode mode) {
    UiPopupData page;
    // The caller's flags are kept and ShowImmediately is added to them: WithoutCancelButton (4)
    // becomes 12.
    page.AddPopupMode(mode | UiPopupMode::ShowImmediately).AddTitle(title).AddDescription(descriptionMessage);
    return ShowPopup(page.AddPrice(price));
}

UiPopupAnswer UiPopUpHelper::ShowNotification(std::string title, std::string descriptionMessage,
                                              std::optional<std::string> okButtonText) {
    UiPopupData page;
    page.AddPopupMode(UiPopupMode::WithoutCancelButton).AddTitle(title).AddDescription(descriptionMessage);
    // Without a value the button keeps its default caption; an empty string would count as a
    // caption and leave the button blank.
    if (okButtonText) page.AddOkButtonText(*okButtonText);
    return ShowPopup(page);
}

UiPopupAnswer UiPopUpHelper::ShowLockScreen(std::string title, std::string descriptionMessage) {
    // LockScreen is 15, all four single flags together (1 + 2 + 4 + 8): no buttons, no way back,
    // and shown at once. The caller must therefore hold on to the answer and complete it, or the
    // popup stays up.
    return ShowConfirm(title, descriptionMessage, UiPopupMode::LockScreen);
}

UiPopupAnswer UiPopUpHelper::ShowGoldSpendConfirm(Shared<ItemsWithQuantity> price) {
    const auto texts = GameData().LocalizationStrings();
    UiPopupData page;
    page.AddPopupMode(UiPopupMode::ShowImmediately)
        .AddTitle(texts.PopUpBuyForGoldTitle())
        .AddDescription(texts.PopUpBuyForGoldDescription());
    // A null or empty price is left out, and the page then asks with its plain OK button instead
    // of a buy button.
    if (price && !price->empty()) page.AddPrice(std::move(price));
    return ShowPopup(page);
}

void UiPopUpHelper::ShowNotEnoughMoney(std::string itemId, std::int32_t realCost) {
    // The caller does not wait: the rest of the offer runs on its own once the player answers.
    OfferBank(std::move(itemId), realCost).Forget();
}

// The id is taken by value because it is needed again after the co_await, when the caller's string
// may be gone.
engine::Task<> UiPopUpHelper::OfferBank(std::string itemId, std::int32_t realCost) {
    const auto texts = GameData().LocalizationStrings();
    const ItemTemplate& item = GameData().GetItemTemplate(itemId);
    // The cost may come with either sign. With 50 owned, a cost of 120 or of -120 both give 70
    // missing.
    const std::int32_t missing = CheckedAbs(realCost) - GameWorld().Strategy().Items.GetQuantity(itemId);

    UiPopupData page;
    page.AddPopupMode(UiPopupMode::ShowImmediately)
        .AddTitle(texts.PopUpNotEnoughMoneyToTitle())
        .AddOkButtonText(texts.PopUpNotEnoughMoneyToBank())
        .AddCurrency(ToUiSpriteData(
                         UiIconHelper::LoadOrTransparent(UiIconHelper::Find(item.IconSet.Get(), &ItemIconSet::Small))),
                     missing);
    const UiPopupResult result = co_await ShowPopup(page);
    // Only acceptance leads to the bank; a rejection, which is also the default result, leaves the
    // current screen alone.
    if (result.IsAccepted) UiService.UiStateMachine->MoveToUiBankState(BankModeSelling(itemId));
}

// The tooltip bubble

void UiPopUpHelper::ShowBlobPopUp(std::string message, PopUpPosition type, engine::Node& parent,
                                  engine::Vec3 position) {
    // Needs the handle that Init fills; there is no fallback when the bubble has not been found.
    PopUpBlob->ShowPopUp(std::move(message), type, parent, position);
}

void UiPopUpHelper::ClosePopUp() {
    // The flag is cleared first, even if the handle is empty, and Close runs only if the flag was
    // set, so a second call does nothing. Before the `::` the name means the class, after the `&&`
    // the field.
    if (std::exchange(PopUpBlob::IsOpened(), false) && PopUpBlob) PopUpBlob->Close();
}

// Dialogues

ICharacterDialogueCanvas& UiPopUpHelper::StartDialogue(std::string_view dialogueId, OnFinish onFinishAction) {
    UiCanvas& canvas = RequireCanvas(UiService, "UiCharacterDialogue");
    // The cast to a reference throws std::bad_cast if the canvas does not implement the interface.
    auto& dialogueCanvas = dynamic_cast<ICharacterDialogueCanvas&>(canvas);
    // The reset comes first, so that it cannot undo the path and the parameter set below; the
    // canvas is shown only once both are in place.
    dialogueCanvas.ResetUiState();
    const CharacterDialogue& dialogue = GameData().GetCharacterDialogue(dialogueId);
    UiService.UiStateMachine->Parameters.CharacterDialogue.Set(&dialogue);
    dialogueCanvas.SetDialoguePath(dialogue, std::move(onFinishAction), true);
    canvas.Show();
    return dialogueCanvas;
}

void UiPopUpHelper::ShowCharacterDialogue(std::string_view dialogueId, OnFinish onFinishAction) {
    StartDialogue(dialogueId, std::move(onFinishAction));
}

void UiPopUpHelper::ShowCharacterDialogueTutorial(std::string_view dialogueId, OnFinish onFinishAction) {
    // The dark look is applied after StartDialogue has reset and shown the canvas, so the reset
    // cannot wipe it.
    StartDialogue(dialogueId, std::move(onFinishAction)).SetDark();
}

void UiPopUpHelper::ShowCharacterDialogueAfterBattle(std::string_view dialogueId, bool closeExternalOnly,
                                                     OnFinish onFinishAction) {
    StartDialogue(dialogueId, std::move(onFinishAction)).SetCityAfterBattleDialogue(closeExternalOnly);
}

}  // namespace scorvex

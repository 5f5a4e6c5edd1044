#pragma once

#include <functional>
#include <optional>
#include <string>

#include "client/core/ui_helper.h"
#include "client/ui/popups/popup_blob.h"
#include "client/ui/popups/popup_data.h"
#include "engine/tasks/task.h"

namespace scorvex {

class GameData;
class PlaycardData;
struct PlaycardSkinSet;
class UiCanvas;
class UiPopupCanvas;
struct CharacterDialogue;

/// What the popup helper asks of the canvas `UiCharacterDialogue`.
class ICharacterDialogueCanvas {
public:
    virtual void ResetUiState() = 0;
    virtual void SetDialoguePath(const CharacterDialogue& dialogue, std::function<void(bool)> onFinishAction,
                                 bool playAnimation) = 0;
    virtual void SetDark() = 0;
    virtual void SetCityAfterBattleDialogue(bool closeExternalOnly) = 0;

protected:
    ~ICharacterDialogueCanvas() = default;
};

/// Opens popups, tooltips and dialogues over whatever screen is showing. A change of state rejects every popup.
///
///     const UiPopupResult result = co_await UiHelper<UiPopUpHelper>().ShowConfirm(title, text);
class UiPopUpHelper final : public UiHelper {
public:
    using UiHelper::UiHelper;

    /// Finds the tooltip bubble of the top panel, once that exists.
    void Init();

    /// Both fail until the popup canvas has been loaded.
    UiPopupCanvas& Popup() const;
    const UiPopupIcons& PopupIcons() const;

    /// Further pages become tabs.
    UiPopupAnswer ShowPopup(UiPopupData data0, UiPopupData data1 = {}, UiPopupData data2 = {});
    UiPopupAnswer ShowConfirm(std::string title, std::string descriptionMessage, UiPopupMode mode = {});
    UiPopupAnswer ShowConfirm(std::string title, UiSpriteData descriptionSpriteData, std::string descriptionMessage,
                              std::string okButtonText, UiPopupMode mode = {});
    /// Comes up at once, over an open popup.
    UiPopupAnswer ShowBuyConfirm(std::string title, std::string descriptionMessage, Shared<ItemsWithQuantity> price,
                                 UiPopupMode mode = {});
    UiPopupAnswer ShowNotification(std::string title, std::string descriptionMessage,
                                   std::optional<std::string> okButtonText = {});
    /// Stays until the caller completes the answer.
    UiPopupAnswer ShowLockScreen(std::string title, std::string descriptionMessage);
    /// The price, when there is one, stands on the accept button, so the player sees how much gold goes.
    UiPopupAnswer ShowGoldSpendConfirm(Shared<ItemsWithQuantity> price = nullptr);
    /// Says how much is missing, and offers a trip to the bank.
    void ShowNotEnoughMoney(std::string itemId, std::int32_t realCost);
    /// Offers the next level, and buys it if the player agrees.
    void ShowPlaycardUpdatePopup(const PlaycardData& playcardData);
    /// The badge, name and effects of the playcard's own gang or of its second; the second tells whether it is still
    /// locked. Nothing for a gang that the playcard lacks.
    engine::Task<> ShowSkinSetInfo(Shared<PlaycardData> playcardData, bool second);
    /// Each effect of the set with its three values in green, or else the set's description.
    static std::string GetTribeDescription(const PlaycardSkinSet& playcardSkinSet, const scorvex::GameData& gameData);

    void ShowBlobPopUp(std::string message, PopUpPosition type, engine::Node& parent, engine::Vec3 position);
    /// Closes the tooltip bubble, if one is open.
    void ClosePopUp();

    using OnFinish = std::function<void(bool)>;
    void ShowCharacterDialogue(std::string_view dialogueId, OnFinish onFinishAction = {});
    void ShowCharacterDialogueTutorial(std::string_view dialogueId, OnFinish onFinishAction = {});
    void ShowCharacterDialogueAfterBattle(std::string_view dialogueId, bool closeExternalOnly,
                                          OnFinish onFinishAction = {});

    engine::Handle<scorvex::PopUpBlob> PopUpBlob;

private:
    engine::Task<> OfferBank(std::string itemId, std::int32_t realCost);
    void UpgradePressed(bool isPaid, std::int32_t playcardComponentId);
    ICharacterDialogueCanvas& StartDialogue(std::string_view dialogueId, OnFinish onFinishAction);
};

}  // namespace scorvex

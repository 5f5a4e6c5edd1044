#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "base/time_span.h"
#include "client/ui/framework/ui_canvas.h"
#include "client/ui/popups/popup_helper.h"
#include "client/ui/widgets/pool.h"
#include "engine/ui/controls.h"
#include "engine/ui/graphic.h"
#include "engine/ui/label.h"

namespace scorvex {

struct CharacterDialogue;
struct CharacterDialoguePhrase;
struct PlaycardIconSet;

/// A speech bubble: a text of several lines as a stack of labels, each over a back copy.
class UiCharacterMessage final : public engine::Component {
public:
    static const RecordType& Table();

    void ShowMessage(const std::string& messageTextToShow);
    /// Below the lines on show.
    void AddMessage(const std::string& messageTextToShow);
    void ResetMessage();
    void Init();
    /// The lines on show.
    std::vector<std::string> Lines() const;

private:
    engine::Handle<engine::Label> messageText_;
    engine::Handle<engine::Label> messageTextBack_;
    std::optional<UiPool<engine::Label>> messagesPool_;
    std::optional<UiPool<engine::Label>> messagesBackPool_;
    bool isInited_ = false;
};

/// A caption of one or two rows.
class UiCaseCaptureCharacterMessage final : public engine::Component {
public:
    static const RecordType& Table();
    void SetText(const std::string& text);

private:
    engine::Handle<engine::Label> firstRowText_;
    engine::Handle<engine::Label> secondRowText_;
};

/// Plays a dialogue of the game data phrase by phrase: a portrait and a bubble on either side, a tap for the next.
class UiCharacterDialogue final : public UiCanvas, public ICharacterDialogueCanvas {
public:
    static const RecordType& Table();

    void SetDialoguePath(const CharacterDialogue& dialogueTemplate, std::function<void(bool)> onFinishAction,
                         bool playAnimation) override;
    /// A tap no longer goes on, so the hints that say it does are taken away until the dialogue is over.
    void SetCloseExternalOnly();
    void SetCityAfterBattleDialogue(bool closeExternalOnly) override;
    void SetAskMode();
    void SetDark() override;
    void CloseDialogueFromOutThere() { DialogueEnd(true, true); }
    void SkipDialogue() { DialogueEnd(true, false); }
    void NextPhrase();
    void OnYesPressed() { CloseDialogue(true); }
    void OnNoPressed() { CloseDialogue(false); }
    void ResetUiState() override { currentState_ = nullptr; }

    void EnterToState(UiState& state) override;
    void ExitFromState(UiState& state) override;
    void Initialize() override;
    void Show() override;
    void Hide() override;
    void EachSecondUpdate() override;
    void UpdateLocalization() override;

    std::int32_t CurrentPhrase() const { return currentPhrase_; }
    bool IsWaitingToClose() const { return needToWait_; }

private:
    void SetPhrase();
    /// The phrase on show; none while no dialogue is open.
    const CharacterDialoguePhrase* CurrentPhraseData() const;
    void ShowMessages(const CharacterDialoguePhrase& phrase);
    void SetCharacter(engine::Image& picture, const PlaycardIconSet* iconSet, bool characterIsActive);
    void DialogueEnd(bool skipClose, bool actionClose);
    void CloseDialogue(bool state);
    void ActivateDialogFinishedCallback(std::function<void(bool)> callback, bool state);
    void Reset();
    bool EnteredBySingleDialogue() const;

    engine::Handle<UiCharacterMessage> leftMessage_;
    engine::Handle<UiCharacterMessage> rightMessage_;
    engine::Handle<engine::Image> leftCharacter_;
    engine::Handle<engine::Image> rightCharacter_;
    engine::Handle<engine::Button> skipButton_;
    engine::Handle<engine::Button> nextButton_;
    /// Clear, or its designed darkening colour after `SetDark`.
    engine::Handle<engine::Graphic> nextButtonImage_;
    engine::Handle<engine::Image> serviceBackGround_;
    engine::Handle<engine::Node> serviceBackGroundObject_;
    engine::Handle<engine::Node> transparentBackGround_;
    engine::Handle<engine::Label> continueLabelLeft_;
    engine::Handle<engine::Label> continueLabelRight_;
    engine::Handle<engine::Button> yesButton_;
    engine::Handle<engine::Button> noButton_;
    engine::Color darkColor_;

    const CharacterDialogue* dialogueTemplate_ = nullptr;
    std::int32_t currentPhrase_ = 0;
    std::int32_t maxPhrasesCount_ = 0;
    /// One for every dialogue canvas there is: a newer dialogue drops the callback of an older one.
    static std::function<void(bool)> dialogFinishedCallBack_;
    std::optional<TimeSpan> timeToClose_;
    bool needToWait_ = false;
    bool closeByExternalActionOnly_ = false;
    bool continueHiddenForExternalClose_ = false;
    UiState* currentState_ = nullptr;
    /// Set once a mission's dialogue has led on to the squad: the move's own state change, heard while the canvas is
    /// still on show, must not build the squad a second time.
    bool ledOn_ = false;
    bool needToControlAnimationManually_ = false;
    std::string currentBackgroundLocationId_;
};

}  // namespace scorvex

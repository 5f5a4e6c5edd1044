/*
 * Plays a dialogue phrase by phrase on one canvas, with a portrait and a speech bubble on either
 * side. SetDialoguePath stores the dialogue and shows phrase 0; NextPhrase advances the index and
 * calls SetPhrase until the phrases run out, and DialogueEnd then starts a countdown or goes to
 * CloseDialogue. CloseDialogue takes the finish callback out of a static slot, so it runs at most
 * once, and either leads a mission on or hides the canvas. The dialogue is held by pointer and
 * must outlive its showing.
 */
#include "client/screens/dialogue/character_dialogue.h"

#include <utility>

#include "base/composite_format.h"
#include "client/net/bus/message_broker.h"
#include "client/net/bus/screen_events.h"
#include "client/ui/framework/state_machine.h"
#include "client/ui/helpers/single_campaign_helper.h"
#include "client/ui/resources/icons.h"
#include "engine/scene/fields.h"
#include "shared/data/battle/maps.h"
#include "shared/data/game_data.h"
#include "shared/data/strategy/dialogues.h"
#include "shared/data/strategy/playcards.h"

namespace scorvex {
namespace {

/// At every line feed; an empty piece is a line of its own.
std::vector<std::string> SplitLines(const std::string& text) {
    // Starting with one empty line keeps back() valid and means the result is never empty: ""
    // gives one empty line, and "a\n" gives "a" and "".
    std::vector<std::string> lines{""};
    for (const char c : text) {
        if (c == '\n') {
            lines.emplace_back();
        } else {
            lines.back() += c;
        }
    }
    return lines;
}

const engine::Color StandardGrey{0.5f, 0.5f, 0.5f, 1};

}  // namespace

// The speech bubble

SCORVEX_COMPONENT(UiCharacterMessage, engine::Component, messageText_, messageTextBack_)

void UiCharacterMessage::Init() {
    // Runs its body once, at the first message, since both ShowMessage and AddMessage call it. The
    // label texts are blanked before the pools are built on them.
    if ((messagesPool_ && messagesBackPool_) || isInited_) return;
    isInited_ = true;
    messageText_->Text = "";
    messageTextBack_->Text = "";
    messagesPool_.emplace(*messageText_, false);
    messagesBackPool_.emplace(*messageTextBack_, false);
    messagesPool_->DisableAll();
    messagesBackPool_->DisableAll();
}

void UiCharacterMessage::ShowMessage(const std::string& messageTextToShow) {
    Init();
    ResetMessage();
    AddMessage(messageTextToShow);
}

void UiCharacterMessage::AddMessage(const std::string& messageTextToShow) {
    Init();
    // Both pools advance by one element per line, so a line and its back copy keep the same
    // position in their stacks.
    for (const auto& line : SplitLines(messageTextToShow)) {
        messagesPool_->GetNextElement().Text = line;
        messagesBackPool_->GetNextElement().Text = line;
    }
}

// May be called before Init, when there are no pools yet.
void UiCharacterMessage::ResetMessage() {
    if (messagesPool_) messagesPool_->Reset();
    if (messagesBackPool_) messagesBackPool_->Reset();
}

std::vector<std::string> UiCharacterMessage::Lines() const {
    std::vector<std::string> lines;
    if (messagesPool_) {
        for (const auto* label : messagesPool_->Elements()) lines.push_back(label->Text);
    }
    return lines;
}

// The two-row caption

SCORVEX_COMPONENT(UiCaseCaptureCharacterMessage, engine::Component, firstRowText_, secondRowText_)

void UiCaseCaptureCharacterMessage::SetText(const std::string& text) {
    const auto pieces = SplitLines(text);
    // SplitLines returns at least one piece. A single one goes into the second row with the first
    // row hidden; "A\nB\nC" shows A and B only.
    if (pieces.size() == 1) {
        firstRowText_->GetNode().SetActive(false);
        secondRowText_->Text = pieces[0];
        return;
    }
    // An earlier one-row text may have switched this row off.
    firstRowText_->GetNode().SetActive(true);
    firstRowText_->Text = pieces[0];
    secondRowText_->Text = pieces[1];
}

// The dialogue

std::function<void(bool)> UiCharacterDialogue::dialogFinishedCallBack_;

SCORVEX_COMPONENT(UiCharacterDialogue, UiCanvas, leftMessage_, rightMessage_, leftCharacter_, rightCharacter_,
                  skipButton_, nextButton_, nextButtonImage_, serviceBackGround_, serviceBackGroundObject_,
                  transparentBackGround_, continueLabelLeft_, continueLabelRight_, yesButton_, noButton_)

void UiCharacterDialogue::Initialize() {
    UiCanvas::Initialize();
    IsPopUp = true;
    // The designed colour has to be saved before the next line clears it, or SetDark would have
    // only the clear colour to restore.
    darkColor_ = nextButtonImage_->Color;
    nextButtonImage_->Color = engine::Color::Clear();
    leftCharacter_->GetNode().SetActive(false);
    rightCharacter_->GetNode().SetActive(false);
    transparentBackGround_->SetActive(false);
    yesButton_->GetNode().SetActive(false);
    noButton_->GetNode().SetActive(false);
    skipButton_->Clicked.Connect(*this, [this] { SkipDialogue(); });
    nextButton_->Clicked.Connect(*this, [this] { NextPhrase(); });
    yesButton_->Clicked.Connect(*this, [this] { OnYesPressed(); });
    noButton_->Clicked.Connect(*this, [this] { OnNoPressed(); });
    // Any change of UI state closes the dialogue with the answer false; CloseDialogue ignores the
    // event when nothing is on show.
    MessageBroker::Ui.Receive<UiStateIsChangedEvent>().Subscribe(*this, [this](const auto&) { CloseDialogue(false); });
}

void UiCharacterDialogue::UpdateLocalization() {
    UiCanvas::UpdateLocalization();
    const auto& text = Localization().PlayerLevelUpContinue();
    continueLabelLeft_->Text = text;
    continueLabelRight_->Text = text;
    // The phrase on show, in the new language.
    if (const auto* phrase = IsShown() ? CurrentPhraseData() : nullptr) ShowMessages(*phrase);
}

// The index runs past the end once the last phrase is done: with 3 phrases it is 3 while the
// dialogue lingers, and the result is null. Reset does not clear the template, so
// UpdateLocalization asks IsShown first.
const CharacterDialoguePhrase* UiCharacterDialogue::CurrentPhraseData() const {
    if (!dialogueTemplate_ || currentPhrase_ < 0 ||
        currentPhrase_ >= static_cast<std::int32_t>(dialogueTemplate_->Phrases.size())) {
        return nullptr;
    }
    return &dialogueTemplate_->Phrases[static_cast<std::size_t>(currentPhrase_)];
}

void UiCharacterDialogue::ShowMessages(const CharacterDialoguePhrase& phrase) {
    const std::pair<UiCharacterMessage*, const LocalizedString*> bubbles[] = {
        {leftMessage_.Get(), &phrase.LeftMessage}, {rightMessage_.Get(), &phrase.RightMessage}};
    for (const auto& [bubble, message] : bubbles) {
        const std::string text = message->Value();
        // A side without text loses its bubble, so a phrase can have one speaker only.
        bubble->GetNode().SetActive(!text.empty());
        if (!text.empty()) bubble->ShowMessage(text);
    }
}

bool UiCharacterDialogue::EnteredBySingleDialogue() const {
    return currentState_ && currentState_->IsExactly<UiSingleDialogueState>();
}

void UiCharacterDialogue::EnterToState(UiState& state) {
    // Has to be set before SetDialoguePath, which asks EnteredBySingleDialogue when it chooses the
    // background.
    currentState_ = &state;
    // These two states take the dialogue from the state parameters and pass an empty callback;
    // only the popup one plays the animation. For any other state the canvas is merely shown, and
    // its dialogue comes from a separate call to SetDialoguePath.
    if (state.IsExactly<UiSingleDialogueState>()) {
        if (const auto* dialogue = StateParameters().CharacterDialogue.Value()) SetDialoguePath(*dialogue, {}, false);
    } else if (state.IsExactly<UiPopupsState>()) {
        if (const auto* dialogue = StateParameters().CharacterDialogue.Value()) SetDialoguePath(*dialogue, {}, true);
    }
    Show();
}

void UiCharacterDialogue::ExitFromState(UiState&) {
    // Reset clears this flag, so the animator is dealt with first.
    if (needToControlAnimationManually_) {
        if (auto* animator = CanvasAnimator()) animator->SetEnabled(false);
    }
    Reset();
}

void UiCharacterDialogue::SetDialoguePath(const CharacterDialogue& dialogueTemplate,
                                          std::function<void(bool)> onFinishAction, bool playAnimation) {
    // Left set, this flag would make CloseDialogue return at once for the new dialogue.
    ledOn_ = false;
    needToControlAnimationManually_ = playAnimation;
    if (playAnimation) {
        if (auto* animator = CanvasAnimator()) {
            animator->SetEnabled(true);
            animator->Play("DefaultIn");
        }
    }
    dialogueTemplate_ = &dialogueTemplate;
    // Replaces the callback of an unfinished dialogue without calling it.
    dialogFinishedCallBack_ = std::move(onFinishAction);
    maxPhrasesCount_ = static_cast<std::int32_t>(dialogueTemplate.Phrases.size());
    currentPhrase_ = 0;
    serviceBackGroundObject_->SetActive(dialogueTemplate.ShowBackGround && !EnteredBySingleDialogue());
    transparentBackGround_->SetActive(!dialogueTemplate.ShowBackGround);
    skipButton_->GetNode().SetActive(dialogueTemplate.ShowSkipButton);
    // The countdown runs on this copy, so the dialogue's own CloseTimer stays as it was for the
    // next showing.
    timeToClose_ = dialogueTemplate.CloseTimer;
    // A dialogue that lingered on its last phrase gives way to this one, which waits for its own last phrase.
    needToWait_ = false;
    // Undoes the buttons of SetAskMode, which would otherwise carry over from an earlier dialogue.
    yesButton_->GetNode().SetActive(false);
    noButton_->GetNode().SetActive(false);
    nextButton_->GetNode().SetActive(true);
    SetPhrase();
}

// To be called after SetDialoguePath, which sets the same backgrounds and skip button from the
// data. With true, the hints go and taps do nothing; with false, taps and hints both work.
void UiCharacterDialogue::SetCityAfterBattleDialogue(bool closeExternalOnly) {
    Log().Debug("SetCityTutorialMode");
    serviceBackGroundObject_->SetActive(false);
    transparentBackGround_->SetActive(!closeExternalOnly);
    continueLabelLeft_->GetNode().SetActive(!closeExternalOnly);
    continueLabelRight_->GetNode().SetActive(!closeExternalOnly);
    skipButton_->GetNode().SetActive(false);
    closeByExternalActionOnly_ = closeExternalOnly;
}

void UiCharacterDialogue::SetCloseExternalOnly() {
    closeByExternalActionOnly_ = true;
    // A tap does nothing now, so the hints that ask for one go until the reset.
    for (engine::Label* label : {continueLabelLeft_.Get(), continueLabelRight_.Get()}) {
        // If both hints are already off, the flag stays false and Reset leaves them off.
        if (!label->GetNode().IsActiveSelf()) continue;
        label->GetNode().SetActive(false);
        continueHiddenForExternalClose_ = true;
    }
}

// Only an answer is left to the player: the tap and skip buttons go, and yes or no closes the
// dialogue with true or false for the callback.
void UiCharacterDialogue::SetAskMode() {
    serviceBackGroundObject_->SetActive(true);
    transparentBackGround_->SetActive(false);
    continueLabelLeft_->GetNode().SetActive(false);
    continueLabelRight_->GetNode().SetActive(false);
    skipButton_->GetNode().SetActive(false);
    nextButton_->GetNode().SetActive(false);
    yesButton_->GetNode().SetActive(true);
    noButton_->GetNode().SetActive(true);
    closeByExternalActionOnly_ = false;
}

void UiCharacterDialogue::SetDark() { nextButtonImage_->Color = darkColor_; }

void UiCharacterDialogue::SetPhrase() {
    const auto& dialogue = *dialogueTemplate_;
    // The data reads an absent list as an empty one.
    if (dialogue.Phrases.empty()) {
        Log().Error("dialogTemplate Phrases == null for dialog: " + dialogue.Id);
        return NextPhrase();
    }
    if (currentPhrase_ >= static_cast<std::int32_t>(dialogue.Phrases.size())) {
        Log().Error(Format("currentPhrase index ({0}) is OutOfRange (phrases count is {1}) for dialog: {2}",
                           currentPhrase_, dialogue.Phrases.size(), dialogue.Id));
        return NextPhrase();
    }
    const auto& phrase = dialogue.Phrases[static_cast<std::size_t>(currentPhrase_)];
    ShowMessages(phrase);
    const std::tuple<engine::Image*, const PlaycardIconSet*, bool> portraits[] = {
        {leftCharacter_.Get(), phrase.LeftCharacterIcons.Get(), phrase.LeftCharacterIsActive},
        {rightCharacter_.Get(), phrase.RightCharacterIcons.Get(), phrase.RightCharacterIsActive}};
    for (const auto& [portrait, icons, active] : portraits) {
        // No icon set hides the portrait; a set without Big1 keeps it on with a transparent
        // picture, which also replaces the previous speaker.
        portrait->GetNode().SetActive(icons != nullptr);
        if (icons) SetCharacter(*portrait, icons, active);
    }
}

void UiCharacterDialogue::SetCharacter(engine::Image& picture, const PlaycardIconSet* iconSet, bool characterIsActive) {
    if (iconSet && iconSet->Big1) {
        // Only the latest request counts, so the portrait of an earlier phrase never replaces this one.
        ShowWhenLoaded(picture, UiIconHelper::LoadAsync(*iconSet->Big1)).Forget();
    } else {
        ShowPicture(picture, UiResourcesHelper::TransparentSprite());
    }
    picture.Color = characterIsActive ? engine::Color::White() : StandardGrey;
}

void UiCharacterDialogue::NextPhrase() {
    // Tested before the increment, so ignored taps do not move the index.
    if (closeByExternalActionOnly_) return;
    // With 3 phrases, taps take the index to 1 and 2, and the third tap reaches 3 and ends the
    // dialogue.
    if (++currentPhrase_ < maxPhrasesCount_) return SetPhrase();
    DialogueEnd(false, false);
}

// The flag skipClose passes over the countdown, and actionClose passes the lock for external
// closing. The last tap sends neither, the skip button only the first, and
// CloseDialogueFromOutThere both.
void UiCharacterDialogue::DialogueEnd(bool skipClose, bool actionClose) {
    if (closeByExternalActionOnly_ && !actionClose) return;
    if (timeToClose_ && *timeToClose_ > TimeSpan() && !skipClose) {
        needToWait_ = true;
        return;
    }
    CloseDialogue(false);
}

void UiCharacterDialogue::EachSecondUpdate() {
    UiCanvas::EachSecondUpdate();
    if (!needToWait_) return;
    // Zero still counts as waiting: a timer of 2 seconds goes to 1, 0 and -1 on three updates, and
    // the fourth closes the dialogue.
    if (timeToClose_ && *timeToClose_ >= TimeSpan()) {
        *timeToClose_ = *timeToClose_ - TimeSpan::FromSeconds(1);
        return;
    }
    needToWait_ = false;
    CloseDialogue(false);
}

void UiCharacterDialogue::CloseDialogue(bool state) {
    // Buttons, the countdown and state changes can all lead here, so a second close of the same
    // dialogue has to do nothing.
    if (!IsShown() || ledOn_) return;
    if (EnteredBySingleDialogue()) {
        // The state change that the mission step makes closes this dialogue again: it leads on once.
        ledOn_ = true;
        ActivateDialogFinishedCallback(std::exchange(dialogFinishedCallBack_, nullptr), state);
        return UiHelper<SingleCampaignHelper>().MissionDialogueFinished();
    }
    // The canvas is put away before the callback runs, so that a dialogue the callback starts stays on show with its
    // own callback and look.
    auto callback = std::exchange(dialogFinishedCallBack_, nullptr);
    Hide();
    ActivateDialogFinishedCallback(std::move(callback), state);
    // Sent after the callback, so listeners may hear it when a following dialogue is already on
    // show.
    MessageBroker::Ui.Publish(UiCharacterDialogueClosedEvent());
}

void UiCharacterDialogue::ActivateDialogFinishedCallback(std::function<void(bool)> callback, bool state) {
    if (!callback) return;
    Log().Info(std::string("ActivateDialogFinishedCallback ") + (state ? "True" : "False"));
    callback(state);
}

void UiCharacterDialogue::Show() {
    UiCanvas::Show();
    SetSortingOrder(StateMachine().MaxSortingOrder() + 52);
    const auto* location = UiHelper<SingleCampaignHelper>().GetCurrentLocationMap();
    // The blurred picture is loaded only when the location changes; without a location the former
    // picture stays.
    if (!location || location->Id == currentBackgroundLocationId_) return;
    currentBackgroundLocationId_ = location->Id;
    ShowPicture(*serviceBackGround_, UiResourcesHelper::Load("UiGraphics/LocationMaps/" + location->Id + "_blur"));
}

// Returns look and flags to their idle values but leaves the template, the index and ledOn_, which
// SetDialoguePath sets anew. The callback slot is static, so this also drops a callback set
// through another dialogue canvas.
void UiCharacterDialogue::Reset() {
    nextButtonImage_->Color = engine::Color::Clear();
    ShowPicture(*leftCharacter_, UiResourcesHelper::TransparentSprite());
    ShowPicture(*rightCharacter_, UiResourcesHelper::TransparentSprite());
    currentState_ = nullptr;
    needToWait_ = false;
    closeByExternalActionOnly_ = false;
    if (std::exchange(continueHiddenForExternalClose_, false)) {
        continueLabelLeft_->GetNode().SetActive(true);
        continueLabelRight_->GetNode().SetActive(true);
    }
    needToControlAnimationManually_ = false;
    dialogFinishedCallBack_ = nullptr;
}

void UiCharacterDialogue::Hide() {
    Reset();
    UiCanvas::Hide();
}

}  // namespace scorvex

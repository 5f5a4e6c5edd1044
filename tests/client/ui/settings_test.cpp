// The settings screen.

#include <gmock/gmock.h>

#include "client/core/loading/game_settings.h"
#include "client/core/services/sound/sound_manager.h"
#include "client/core/session/connection_service.h"
#include "client/screens/settings/settings_canvas.h"
#include "client/screens/support/contact_support.h"
#include "client/screens/tutorial/tutorial.h"
#include "client/ui/framework/state_machine.h"
#include "client/ui/popups/popup_canvas.h"
#include "client/ui/resources/language_helper.h"
#include "engine/ui/drop_down.h"
#include "shared/data/game_data.h"
#include "tests/client/ui/training_fixture.h"

namespace scorvex::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// Each test starts with the settings screen already entered, since the constructor moves the state
// machine there and lets it settle before the body runs.
class SettingsTest : public TrainingFixture {
protected:
    SettingsTest() {
        Machine().MoveToUiSettingsState();
        Settle();
    }
    UiSettingsCanvas& Settings() const {
        return dynamic_cast<UiSettingsCanvas&>(Dereference(Canvases().FindCanvas("UiSettingsCanvas")));
    }
};

TEST_F(SettingsTest, OffersEveryLanguageButArabicAndReadsInEach) {
    EXPECT_TRUE(Settings().IsLanguagesInitialized());
    // The expectation comes from the game data, so a new language needs no change here. An id is
    // left out if "ar" stands anywhere in it, not only at its start.
    std::vector<std::string> expected;
    for (const auto& id : Player.Data->SupportedLanguages()) {
        if (id.find("ar") == std::string::npos) expected.push_back(id);
    }
    EXPECT_EQ(Settings().Languages(), expected);
    // The list gives each language by its code, beside its flag, in the order offered.
    const auto* list = Ui.Find("UiSettingsCanvas").GetComponentInChildren<engine::DropDown>();
    ASSERT_NE(list, nullptr);
    std::vector<std::string> labels;
    for (const auto& option : list->Options) labels.push_back(option.Text);
    EXPECT_EQ(labels, expected);
    // Two languages at three sizes give six pictures, each checked for cut labels. Keep ru-RU
    // last: the check after the loops reads the name of the language that was set last.
    for (const char* language : {"en-US", "ru-RU"}) {
        Core().UiService.UiHelper<LanguageHelper>().SetCurrentLanguage(language, true);
        Settings().OnLanguageChanged();
        for (const auto& [width, height] : {std::pair(1280, 720), std::pair(1920, 1080), std::pair(1024, 768)}) {
            Ui.Resize(width, height);
            Ui.Step(3);
            Ui.Screenshot(Format("settings-{0}-{1}x{2}", language, width, height));
            EXPECT_THAT(Ui.CutLabels(), IsEmpty()) << language << " " << width << "x" << height;
        }
    }
    EXPECT_EQ(TextAt("LanguageName"), Player.Data->LocalizationStrings().LanguageName_ruRU());
}

TEST_F(SettingsTest, APickFromTheListChangesTheLanguageAfterItsClick) {
    const auto& languages = Settings().Languages();
    const auto russian = std::ranges::find(languages, "ru-RU");
    ASSERT_NE(russian, languages.end());
    // A reference to the helper's own field, so the loop below sees the change when it comes; a
    // copy would keep the old language and run through all 60 frames.
    auto& current = Core().UiService.UiHelper<LanguageHelper>().CurrentLanguage;
    ASSERT_NE(current, "ru-RU");
    Settings().OnLanguageSelectFromList(static_cast<int>(languages.size()));  // past the list: nothing happens
    Settings().OnLanguageSelectFromList(static_cast<int>(russian - languages.begin()));
    EXPECT_NE(current, "ru-RU") << "the change waits for the click to sound";
    // The loop ends at the change or after 60 frames, so a change that does not come fails the
    // next check and does not hang the run.
    for (int frame = 0; frame < 60 && current != "ru-RU"; ++frame) Ui.Step();
    EXPECT_EQ(current, "ru-RU");
    Ui.Step();
    EXPECT_EQ(TextAt("LanguageName"), Player.Data->LocalizationStrings().LanguageName_ruRU());
}

TEST_F(SettingsTest, TheSwitchesMuteSoundsAndMusicApart) {
    auto& sound = NewSoundManager::Instance();
    ASSERT_FALSE(sound.IsSoundMuted());
    Ui.Click("SoundToggle");
    EXPECT_TRUE(sound.IsSoundMuted());
    EXPECT_FALSE(sound.CurrentIsMusicMuted());
    Ui.Click("MusicToggle");
    EXPECT_TRUE(sound.CurrentIsMusicMuted());
    Ui.Click("SoundToggle");
    Ui.Click("MusicToggle");
    EXPECT_FALSE(sound.IsSoundMuted());
    EXPECT_FALSE(sound.CurrentIsMusicMuted());

    // The master mute is set on the manager and not through the screen, so the state is entered
    // again before the toggles are read. Nothing was muted just before, so neither toggle can be
    // off from the clicks above.
    sound.SetMuted(true);
    Settings().EnterToState(Dereference(Machine().CurrentState()));
    EXPECT_FALSE(Ui.Find("SoundToggle").GetComponent<engine::Toggle>()->IsOn()) << "the master mute silences both";
    EXPECT_FALSE(Ui.Find("MusicToggle").GetComponent<engine::Toggle>()->IsOn());
}

TEST_F(SettingsTest, AnEmptyCodeIsNotSentAndATypedOneEmptiesTheField) {
    auto& send = *Ui.Find("SendPromoCodeButton").GetComponent<engine::Button>();
    EXPECT_FALSE(send.Interactable);
    // The handler is called directly, past the button that cannot be pressed, to show that it
    // refuses an empty field by itself.
    Settings().SendPromoCodePressed();
    // Taking the errors also clears them, which is why the check after the Enter key can expect
    // none.
    EXPECT_THAT(TakeErrors(), ElementsAre(testing::HasSubstr("Cant activate null promoCode")));

    Ui.Click("PromoCodeInput");
    Ui.Type("WELCOME");
    EXPECT_TRUE(send.Interactable);
    Ui.Click("SendPromoCodeButton");
    EXPECT_EQ(Ui.Find("PromoCodeInput").GetComponent<engine::TextInput>()->Text(), "");

    // Enter in the field sends the code as the button does, and with an empty field sends nothing.
    Ui.Click("PromoCodeInput");
    Ui.PressKey(engine::Key::Enter);
    EXPECT_THAT(TakeErrors(), IsEmpty());
    Ui.Click("PromoCodeInput");
    Ui.Type("WELCOME");
    Ui.PressKey(engine::Key::Enter);
    EXPECT_EQ(Ui.Find("PromoCodeInput").GetComponent<engine::TextInput>()->Text(), "");
}

TEST_F(SettingsTest, DuringATutorialBattleOnlyTheConfiguredCodeEndsTheTutorialAndTheServerIsNotAsked) {
    auto& send = *Ui.Find("SendPromoCodeButton").GetComponent<engine::Button>();
    // Types into the field and tells whether the button can then be pressed. The text stays there,
    // so clear() has to come before the next call.
    const auto typed = [&](const char* text) {
        Ui.Click("PromoCodeInput");
        Ui.Type(text);
        return send.Interactable;
    };
    const auto clear = [&] {
        Ui.Find("PromoCodeInput").GetComponent<engine::TextInput>()->SetText("");
        Settle();
    };
    // No code is configured: none ends the tutorial.
    Tutorial.IsTutorial = true;
    EXPECT_FALSE(typed("WELCOME"));
    clear();

    Core().GameSettings->TutorialSkipCode = "leavemealone";
    struct Case {
        const char* Text;
        bool DuringTutorial;
        bool Pressable;
    };
    // " Leave Me Alone " loses its outer blanks, then the inner ones, and matches without regard
    // to case; "leavemealon" is one letter short. Outside the tutorial both WELCOME and the
    // configured code can be sent.
    for (const auto& [text, duringTutorial, pressable] : {
             Case{"WELCOME", true, false},
             Case{"leavemealone", true, true},
             Case{" Leave Me Alone ", true, true},
             Case{"leavemealon", true, false},
             Case{"WELCOME", false, true},
             Case{"leavemealone", false, true},
         }) {
        Tutorial.IsTutorial = duringTutorial;
        EXPECT_EQ(typed(text), pressable) << text << (duringTutorial ? " in the tutorial" : "");
        clear();
    }
    // White space goes from the ends only; inside, only blanks are dropped.
    EXPECT_TRUE(UiSettingsCanvas::IsTutorialSkipCode("\tLeave me alone\n", "leavemealone"));
    // The tab inside stays, so the text becomes "leave\tmealone" and does not match, although the
    // blank after "me" is dropped.
    EXPECT_FALSE(UiSettingsCanvas::IsTutorialSkipCode("leave\tme alone", "leavemealone"));

    // The test keeps its own shared pointer, so the director can still be asked after the click
    // has ended the tutorial, whatever the service then holds.
    auto director = std::make_shared<UiTutorial>(Core().UiService);
    Core().UiService.UiTutorial = director;
    director->SetIsTutorial(true);
    Tutorial.IsTutorial = true;
    ASSERT_TRUE(typed("Leave me alone"));
    Ui.Click("SendPromoCodeButton");
    // Settling gives a popup time to come up, so the check that none is shown means something.
    Settle();
    // The tutorial is over, and no refusal of the server's comes back.
    EXPECT_FALSE(director->IsTutorialOn());
    EXPECT_EQ(Ui.Find("PromoCodeInput").GetComponent<engine::TextInput>()->Text(), "");
    EXPECT_FALSE(Popups().Popup().IsShown());
    Core().UiService.UiTutorial = nullptr;
}

}  // namespace
}  // namespace scorvex::test

namespace scorvex::test {
namespace {

// One newline at the end is let through, a second one is not. The domain needs at least two
// labels, so player@localhost fails, and a label cannot begin with a hyphen. Before the @, a dot
// has to stand between other characters.
TEST(ContactSupport, AnAddressIsOneOrMoreDottedAtomsAtDottedLabels) {
    struct Case {
        const char* Text;
        bool IsEmail;
    };
    for (const Case& test : std::initializer_list<Case>{{"player@example.com", true},
                                                        {"FIRST.LAST@MAIL.EXAMPLE.RU", true},
                                                        {"o'neil+tag@a-b.example", true},
                                                        {"player@example.com\n", true},
                                                        {"player@example.com\n\n", false},
                                                        {"playerexample.com", false},
                                                        {"pla yer@example.com", false},
                                                        {".player@example.com", false},
                                                        {"player.@example.com", false},
                                                        {"player@localhost", false},
                                                        {"player@-example.com", false},
                                                        {"", false}}) {
        EXPECT_EQ(UiContactSupport::IsEmail(test.Text), test.IsEmail) << test.Text;
    }
    // The 20,000 letters have nothing behind their @, so the text fails only at its end; a matcher
    // that recurses for each character could run out of stack before that.
    EXPECT_FALSE(UiContactSupport::IsEmail(std::string(20'000, 'a') + "@")) << "a long text is refused, not overflowed";
}

TEST(ContactSupport, TheMailIsOneLineOfJsonWithItsTextsEscaped) {
    EXPECT_EQ(UiContactSupport::EmailDocument("help@game", "me@home", "Ann#7", "say \"hi\"\\\nbye"),
              R"({"personalizations": [{"to": [{"email": "help@game"}]}],"from": {"email": "me@home"},)"
              R"("subject": "Ann#7","content": [{"type": "text/plain", "value": "say \"hi\"\\\nbye"}]})");
}

// Reaches the form by the button on the settings screen, so each test starts with the form open
// and depends on that button too.
class ContactSupportTest : public TrainingFixture {
protected:
    ContactSupportTest() {
        Machine().MoveToUiSettingsState();
        Settle();
        Ui.Click("ContactSupport");
        Settle();
    }
    std::string PopupTitle() const { return Popups().Popup().CurrentPopupData().Title; }
};

TEST_F(ContactSupportTest, SettingsOpenTheFormAndItRefusesAWrongAddressOrAnEmptyMessage) {
    Ui.Screenshot("support-form");
    EXPECT_THAT(Ui.CutLabels(), IsEmpty());
    const auto texts = Player.Data->LocalizationStrings();
    Ui.Click("EmailInputField");
    Ui.Type("not an address");
    // The message is empty too, so the title also shows that the address is judged first.
    Ui.Click("SendButton");
    Settle();
    EXPECT_EQ(PopupTitle(), texts.EmailSupportWrongEmailTitle());
    Ui.Screenshot("support-form-wrong-address");
    Ui.Click("UiPopupCanvas/Buttons/OkButton");  // the notice lies over the form, where it can be seen and closed
    Settle();

    auto& email = *Ui.Find("EmailInputField").GetComponent<engine::TextInput>();
    email.SetText("player@example.com");
    Ui.Click("SendButton");
    Settle();
    EXPECT_EQ(PopupTitle(), texts.EmailSupportEmptyMessageTitle());
    EXPECT_EQ(email.Text(), "player@example.com") << "what was typed stays";
}

TEST_F(ContactSupportTest, AMailThatCannotBeUploadedKeepsWhatWasTyped) {
    // Without a server API the sending could stop before the upload, and the failure under test
    // would not be reached.
    ASSERT_TRUE(Core().ConnectionService.ServerApi) << "the fixture's server lies at a port where nobody listens";
    auto& form = dynamic_cast<UiContactSupport&>(Dereference(Canvases().FindCanvas("UiContactSupport")));
    Ui.Find("EmailInputField").GetComponent<engine::TextInput>()->SetText("player@example.com");
    Ui.Find("MessageInputField").GetComponent<engine::TextInput>()->SetText("My car is gone.");
    // The link is handed in directly, without the Send button. The upload goes on over later
    // frames, so the form still counts as sending right after the call.
    form.SendEmail("https://issues/7?True");
    EXPECT_TRUE(form.IsSending());
    for (int frame = 0; frame < 3000 && form.IsSending(); ++frame) Ui.Step();
    ASSERT_FALSE(form.IsSending());
    Settle();
    EXPECT_EQ(PopupTitle(), Player.Data->LocalizationStrings().PopUpEmailNotSendTitle());
    EXPECT_EQ(Ui.Find("MessageInputField").GetComponent<engine::TextInput>()->Text(), "My car is gone.");
    EXPECT_THAT(TakeErrors(), testing::Contains(testing::HasSubstr("is finished with error")));
}

}  // namespace
}  // namespace scorvex::test

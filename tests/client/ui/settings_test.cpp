// The settings screen.

#include <gmock/gmock.h>

#include "client/services/sound/sound_manager.h"
#include "client/ui/framework/state_machine.h"
#include "client/ui/resources/language_helper.h"
#include "client/ui/screens/settings/settings_canvas.h"
#include "shared/data/game_data.h"
#include "tests/client/ui/training_fixture.h"

namespace scorvex::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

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
    std::vector<std::string> expected;
    for (const auto& id : Player.Data->SupportedLanguages()) {
        if (id.find("ar") == std::string::npos) expected.push_back(id);
    }
    EXPECT_EQ(Settings().Languages(), expected);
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
}

TEST_F(SettingsTest, AnEmptyCodeIsNotSentAndATypedOneEmptiesTheField) {
    auto& send = *Ui.Find("SendPromoCodeButton").GetComponent<engine::Button>();
    EXPECT_FALSE(send.Interactable);
    Settings().SendPromoCodePressed();
    EXPECT_THAT(TakeErrors(), ElementsAre(testing::HasSubstr("Cant activate null promoCode")));

    Ui.Click("PromoCodeInput");
    Ui.Type("WELCOME");
    EXPECT_TRUE(send.Interactable);
    Ui.Click("SendPromoCodeButton");
    EXPECT_EQ(Ui.Find("PromoCodeInput").GetComponent<engine::TextInput>()->Text(), "");
}

}  // namespace
}  // namespace scorvex::test

/*
 * Shows the tutorial's overlay over the hub in English and Russian, first as an arrow with a hint
 * at a button, then as an information text. Each look is shot at three window sizes, where no
 * label may be cut.
 */
#include <fmt/format.h>
#include <gmock/gmock.h>

#include "client/screens/hub/hub_canvas.h"
#include "client/screens/tutorial/tutorial_registration.h"
#include "client/screens/tutorial/tutorial_ui.h"
#include "shared/data/battle/battle_settings.h"
#include "shared/data/game_data.h"
#include "tests/support/client/hub_fixture.h"

namespace scorvex::test {
namespace {

class TutorialOverlayLook : public HubFixture {
protected:
    TutorialOverlayLook() { RegisterTutorialComponents(Components()); }

    std::string Hint(std::string_view id) const {
        // A hint with no text in the current language gives an empty string.
        return Core().GameData().GetTutorialBattleHints(id).Message.CurrentText().value_or("");
    }

    void Shoot(const std::string& name, const std::string& language) {
        for (const auto& [width, height] : {std::pair{1280, 720}, {1920, 1080}, {1024, 768}}) {
            Ui.Resize(width, height);
            // The steps come before the check, so that the labels are measured in the new size.
            Ui.Step(5);
            EXPECT_THAT(Ui.CutLabels(), testing::IsEmpty()) << name << " " << language << " " << width;
            Ui.Screenshot(fmt::format("tutorial-{}-{}-{}x{}", name, language, width, height));
        }
    }
};

TEST_F(TutorialOverlayLook, PointsAtAControlOfTheHubAndShowsItsInfo) {
    std::unique_ptr<UiTutorialUi> made;
    for (const std::string language : {"en", "ru"}) {
        EnterHub(language);
        // Made after the first entry, since it takes the top panel, and then used again for the
        // second language.
        if (!made) made = std::make_unique<UiTutorialUi>(&TopPanel(), &Core());
        auto& overlay = *made;
        auto& training = overlay.GetRect<UiMainCanvas>("trainingButton");
        overlay.ShowArrow(training, PopUpPosition::Up);
        overlay.ShowHint(Hint("StartMissionChangePlaycard"), &training, PopUpPosition::Right);
        EXPECT_TRUE(overlay.IsBlocked());
        Shoot("arrow", language);

        // The arrow and the hint are cleared first, or they would stay in the shots of the
        // information text.
        overlay.HideAll();
        overlay.ShowInfo(Hint("FirstBattleSelectAttackTarget"));
        Shoot("info", language);
        overlay.HideAll();
    }
}

}  // namespace
}  // namespace scorvex::test

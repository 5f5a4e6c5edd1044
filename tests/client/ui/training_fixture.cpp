#include "tests/client/ui/training_fixture.h"

#include <gmock/gmock.h>

#include "base/composite_format.h"
#include "client/app/application.h"
#include "client/screens/battle/squad_select_states.h"
#include "client/screens/gang/gang_list_canvas.h"
#include "client/screens/gang/gang_state.h"
#include "client/screens/items/item_select_states.h"
#include "client/screens/playcard/playcard_states.h"
#include "client/screens/ratings/ratings_state.h"
#include "client/screens/settings/settings_state.h"
#include "client/screens/tournaments/tournament_state.h"
#include "client/screens/training/training_state.h"
#include "client/ui/helpers/marker_helper.h"
#include "client/ui/helpers/process_helper.h"
#include "client/ui/helpers/single_campaign_helper.h"
#include "client/ui/helpers/skin_set_helper.h"
#include "client/ui/models/items_cache.h"
#include "client/ui/resources/language_helper.h"
#include "client/ui/widgets/cards/card_element.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene.h"

namespace scorvex {

// Stands in for two states, since the fixture registers it both as UiInitializingState and as
// UiMainLoadingState. Its second list names the states that belong with it, among them the gang,
// training and tournament ones that tests open.
UiTrainingTestCity::UiTrainingTestCity(UiStateMachine& machine)
    : UiState(machine, Classes<>(),
              Classes<UiTrainingState, UiSettingsState, UiGangState, UiPlaycardManagementState, UiBankState,
                      UiRatingsState, UiTournamentState, UiTournamentRatingState, UiTournamentAccountBuyState,
                      UiSquadPlaycardSelectState>()) {}

namespace test {

// A bare UiCanvas with nothing added. Its class name is not the one the prefab asks for, so
// ProvideTopPanel registers it under another.
SCORVEX_COMPONENT(StandInTopPanel, UiCanvas)

namespace {

// Does nothing when the registry already knows a top panel, so a real one wins and a repeated call
// adds no second. That is why the fixture calls it after RegisterComponents.
void ProvideTopPanel(engine::ComponentRegistry& registry) {
    if (registry.Find("UiTopPanelCanvas")) return;
    // Static, so the type is built on the first call and lasts to the end of the run, however many
    // fixtures are made.
    static engine::ComponentType type = [] {
        engine::ComponentType named(
            typeid(StandInTopPanel), &StandInTopPanel::Table,
            []() -> std::unique_ptr<engine::Component> { return std::make_unique<StandInTopPanel>(); });
        named.Name = "UiTopPanelCanvas";
        return named;
    }();
    registry.Add(type.Name, type);
}

}  // namespace

TrainingFixture::TrainingFixture() {
    RegisterComponents(Components());
    ProvideTopPanel(Components());
    // Only where the game has no layout of its own: the shipped bundles were mounted first, and they win.
    Engine.Mount({{"assets/ui/prefabs/uitoppanelcanvas.prefab", "include: Widgets/Screen\nUiTopPanelCanvas:\n"},
                  {"assets/ui/prefabs/uibackgroundcanvas.prefab", "include: Widgets/Screen\nUiBackgroundCanvas:\n"}});
    // Registered by name and not by type, so whoever asks for UiInitializingState gets the test
    // city, which loads nothing.
    States.Add({"UiInitializingState", [](UiStateMachine& machine) -> std::unique_ptr<UiState> {
                    return std::make_unique<UiTrainingTestCity>(machine);
                }});
    // A state that a test reaches, directly or by way of a screen, belongs in this list, ahead of
    // Start.
    States.Add<UiTrainingState>();
    States.Add<UiSettingsState>();
    States.Add<UiGangState>();
    States.Add<UiSquadPlaycardSelectState>();
    States.Add<UiPlaycardManagementState>();
    States.Add<UiRatingsState>();
    States.Add<UiTournamentState>();
    States.Add<UiTournamentRewardState>();
    States.Add<UiTournamentAccountBuyState>();
    States.Add<UiTournamentGuaranteedRewardState>();
    States.Add<UiTournamentRatingState>();
    // Where the tournament rating leads: the city's loading, which the tests only reach.
    States.Add({"UiMainLoadingState", [](UiStateMachine& machine) -> std::unique_ptr<UiState> {
                    return std::make_unique<UiTrainingTestCity>(machine);
                }});
    States.Add<UiItemEquipmentSelectState>();
    States.Add<UiPlaycardLevelUpState>();
    States.Add<UiPlaycardSrollState>();
    States.Add<UiPlaycardSkinSelectState>();
    States.Add<UiPlaycardLevelUpListState>();
    States.Add<UiPlaycardExpState>();
    States.Add<UiPlaycardInfoState>();
    States.Add<UiWeaponInfoState>();
    Start();
    AddMissingHelpers<ProcessHelper, PlaycardSkinSetHelper, SingleCampaignHelper, UiMarkerHelper, LanguageHelper>();
    // Made only if Start left no cache, and before RefillCards, which dereferences it unchecked.
    if (!Core().ItemsCache) Core().ItemsCache = std::make_shared<ItemsCache>(Core());
    RefillCards();
}

void TrainingFixture::RefillCards() { Core().ItemsCache->FillData(); }

void TrainingFixture::OpenGang() {
    Machine().MoveToUiGangState(WeaponType::None, GangScreenMode::Gang, nullptr);
    Settle();
}

void TrainingFixture::OpenTraining() {
    Machine().MoveToUiTrainingState(GangScreenMode::Training, nullptr);
    Settle();
}

// Returns the first active element that shows the template; empty and inactive elements are passed
// over. It throws when none matches, so a caller need not test the result, but a card that is not
// shown at the moment counts as missing.
engine::Node& TrainingFixture::CardOf(const std::string& playcardTemplateId) {
    auto& list = dynamic_cast<UiGangListCanvas&>(Dereference(Canvases().FindCanvas("UiGangListCanvas")));
    for (const auto& card : list.PlaycardElements()) {
        if (card && card->GetNode().IsActive() && card->GetTemplateId() == playcardTemplateId) return card->GetNode();
    }
    throw InvalidOperationException("No card shows " + playcardTemplateId + ".");
}

// Turns the wheel one notch at a time and settles after each, so the list has taken in one
// movement before the next; zero or fewer lines do nothing.
void TrainingFixture::ScrollLines(int lines) {
    for (int i = 0; i < lines; ++i) {
        Ui.Wheel(Ui.Find("UiGangListCanvas/Panel/Reel"), -1);
        Settle();
    }
}

void TrainingFixture::ShootInEveryLanguageAndSize(std::string_view name, const std::function<void()>& refill,
                                                  const std::function<void(std::string_view language)>& check) {
    for (const char* language : {"en-US", "ru-RU"}) {
        Core().UiService.UiHelper<LanguageHelper>().SetCurrentLanguage(language, false);
        for (auto* canvas : Canvases().Canvases()) canvas->OnLanguageChanged();
        // Runs after the canvases have changed language and before Settle, so the refilled content
        // is at rest when the first size is shot. Both callbacks may be left empty.
        if (refill) refill();
        Settle();
        for (const auto& [width, height] : {std::pair(1280, 720), std::pair(1920, 1080), std::pair(1024, 768)}) {
            Ui.Resize(width, height);
            Pass(1);
            Ui.Step(2);
            // The name tells the pictures apart: "gang" in Russian at the first size becomes
            // gang-ru-RU-1280x720.
            Ui.Screenshot(Format("{0}-{1}-{2}x{3}", name, language, width, height));
            EXPECT_THAT(Ui.CutLabels(), testing::IsEmpty()) << language << " " << width << "x" << height;
        }
        // Called once for each language and not for each size, so the window is at 1024x768 by
        // then.
        if (check) check(language);
    }
}

void TrainingFixture::ShootWideAndTall(std::string_view name, const std::function<void()>& show) {
    for (const char* language : {"en-US", "ru-RU"}) {
        Core().UiService.UiHelper<LanguageHelper>().SetCurrentLanguage(language, false);
        for (auto* canvas : Canvases().Canvases()) canvas->OnLanguageChanged();
        for (const auto& [width, height] : {std::pair(1280, 720), std::pair(900, 1400)}) {
            Ui.Resize(width, height);
            Settle();
            // Called again at each of the four combinations, after the resize has settled, so what
            // it brings up is laid out for that size; the ten steps then give it time to finish
            // before the picture.
            if (show) show();
            Ui.Step(10);
            Ui.Screenshot(Format("{0}-{1}-{2}x{3}", name, language, width, height));
            EXPECT_THAT(Ui.CutLabels(), testing::IsEmpty()) << name << " " << language << " " << width << "x" << height;
        }
    }
    // Puts English back and tells the canvases, so the rest of the test does not go on in Russian.
    Core().UiService.UiHelper<LanguageHelper>().SetCurrentLanguage("en-US", false);
    for (auto* canvas : Canvases().Canvases()) canvas->OnLanguageChanged();
}

// Returns a copy, so a text read before a change can still be compared afterwards. The node at the
// path must carry the label itself, as its children are not searched.
std::string TrainingFixture::TextAt(std::string_view path) const {
    return Dereference(Ui.Find(path).GetComponent<engine::Label>()).Text;
}

}  // namespace test
}  // namespace scorvex

#pragma once

#include <functional>
#include <string>

#include "client/ui/framework/ui_canvas.h"
#include "tests/support/client/ui_fixture.h"

namespace scorvex {

/// Where the tests of the training screen start: a screen of no canvases that may go there.
class UiTrainingTestCity final : public UiState {
public:
    explicit UiTrainingTestCity(UiStateMachine& machine);
};

namespace test {

/// Takes the place of the top panel while the game has none, since the training and settings screens list it.
class StandInTopPanel final : public UiCanvas {
public:
    static const RecordType& Table();
};

/// The training, gang and settings screens over a new account's world, with the game's components and the helpers that
/// they ask.
class TrainingFixture : public UiFixture {
protected:
    TrainingFixture();

    /// Goes to the training screen and waits until it has settled.
    void OpenTraining();
    /// The same for the gang screen, as the hub's button opens it.
    void OpenGang();
    /// Reloads the view records, as a new world would.
    void RefillCards();
    /// The card of the list that shows a playcard, or a failure.
    engine::Node& CardOf(const std::string& playcardTemplateId);
    /// Turns the wheel over the list until it shows that many lines further down.
    void ScrollLines(int lines);
    /// Shoots the screen as `name` in English and Russian at each window size, where no label may be cut. A screen that
    /// the game only opens in one language is refilled after each change, as it would be on its next entry; `check`
    /// looks at the screen in each language after its sizes.
    void ShootInEveryLanguageAndSize(std::string_view name, const std::function<void()>& refill = {},
                                     const std::function<void(std::string_view language)>& check = {});
    /// Shoots the screen in both languages, wide and tall (1280x720 and 900x1400), where no label may be cut;
    /// `show` brings back what the screen shows after each change of language.
    void ShootWideAndTall(std::string_view name, const std::function<void()>& show = {});
    /// The text of the label at that path.
    std::string TextAt(std::string_view path) const;
    /// Those that the fixture has not made already.
    template <class... Helpers>
    void AddMissingHelpers() {
        auto& ui = Core().UiService;
        ((ui.FindUiHelper<Helpers>() ? void() : void(ui.AddUiHelper<Helpers>())), ...);
    }
};

}  // namespace test
}  // namespace scorvex

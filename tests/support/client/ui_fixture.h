#pragma once

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "client/core/core_service.h"
#include "client/ui/framework/canvas_helper.h"
#include "client/ui/framework/state_machine.h"
#include "client/ui/helpers/rating_helper.h"
#include "client/ui/popups/popup_helper.h"
#include "engine/scene/component_registry.h"
#include "shared/server_api/profile_messages.h"
#include "tests/support/engine/engine_fixture.h"
#include "tests/support/engine/ui_driver.h"
#include "tests/support/world/strategy_fixture.h"

namespace scorvex::test {

/// The rating lists as a server would give them, by season and league. Any other list is found empty.
struct RatingBoard {
    std::map<std::pair<std::string, std::string>, api::RatingsResponse> Lists;
    api::RatingsResponse TopLeagueSnapshot;
    /// The lists asked for, in order: season and league, or "top" for the snapshot.
    std::vector<std::string> Asked;
    /// The next this many lists of a season and league come back null, as a server with nothing to say sends them.
    int NullAnswers = 0;

    /// Answers at once.
    RatingHelper::Source Source();
};

/// Screens without a server: the shipped layouts, art and texts, a new account's world, and only the states that the
/// test adds. Commands from the screens are refused, as they are while offline; change the world through `Player`.
///
///     TEST_F(UiFixture, ShowsTheRatings) {
///         States.Add<UiMainState>();
///         States.Add<UiRatingsState>();
///         Start();
///         Machine().MoveToUiRatingsState();
///         Settle();
///         Ui.Screenshot("ratings");
///     }
/// What the client says of the tutorial: whether a tutorial battle is on screen, and how often its overlay was hidden.
struct TutorialAnswers {
    bool IsTutorial = false;
    int OverlayHidden = 0;
};

class UiFixture : public testing::Test {
protected:
    /// Over the shipped game, or over `gameData` when one is given.
    explicit UiFixture(std::shared_ptr<const GameData> gameData = nullptr);
    ~UiFixture() override;

    /// Builds the client around `States`, and waits for the preloaded canvases. The popup canvas is always there.
    /// The first state is current, but has not been entered.
    void Start();
    /// After the client is made and before its states start: where canvases of the start-up scene are made.
    virtual void BeforeStates() {}
    /// Runs frames until the transitions and the popups' animations are over.
    void Settle();
    /// Lets time pass, with the once-a-second updates of a connected client.
    void Pass(int seconds);
    /// Jumps the world's clock ahead, as after a sleep of the machine, with one once-a-second update and one
    /// frame: for a wait of minutes or hours that no check looks inside.
    void Skip(TimeSpan span);

    /// Adds a canvas class of the test's own. `layout` is the text of its file.
    template <class T>
    void AddCanvas(const std::string& layout) {
        Components().Add<T>();
        Engine.Mount({{ToLower("assets/ui/prefabs/" + NameOfClass<T>() + ".prefab"), layout}});
    }
    static engine::ComponentRegistry& Components();

    CoreService& Core() const { return *core_; }
    UiStateMachine& Machine() const { return *Core().UiService.UiStateMachine; }
    UiCanvasHelper& Canvases() const { return *Core().UiService.UiCanvasHelper; }
    UiPopUpHelper& Popups() const { return Core().UiService.UiHelper<UiPopUpHelper>(); }

    /// What has been logged as an error since the last call. Any that is left at the end fails the test.
    std::vector<std::string> TakeErrors();

    Account Player;
    RatingBoard Ratings;
    TutorialAnswers Tutorial;
    ScratchFolder Folder;
    TestEngine Engine;
    UiDriver Ui;
    UiStateTable States;

private:
    engine::Handle<CoreService> core_;
    std::vector<std::string> errors_;
};

}  // namespace scorvex::test

// The screens that the start-up and the connection watchdog show, and the city background.

#include <gmock/gmock.h>

#include "client/core/loading/bundle_loader.h"
#include "client/core/loading/game_data_loader.h"
#include "client/net/bus/message_broker.h"
#include "client/net/bus/session_events.h"
#include "client/screens/background/background_canvas.h"
#include "client/screens/loading/loading_canvas.h"
#include "client/screens/matchmaking/matchmaker_canvas.h"
#include "client/screens/support/contact_support.h"
#include "client/ui/framework/state_markers.h"
#include "client/ui/helpers/single_campaign_helper.h"
#include "client/ui/notices/connection_indicator.h"
#include "client/ui/notices/waiting_spinner.h"
#include "client/ui/resources/language_helper.h"
#include "client/ui/widgets/fitters.h"
#include "engine/animation/animator.h"
#include "engine/core/engine.h"
#include "engine/device/device.h"
#include "engine/render/texture.h"
#include "engine/render/window.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene.h"
#include "engine/ui/box.h"
#include "engine/ui/canvas.h"
#include "shared/data/accessors/localization_strings_getter.h"
#include "shared/data/game_data.h"
#include "shared/data/model/precompiled_strings.h"
#include "shared/data/strategy/playcards.h"
#include "tests/support/client/ui_fixture.h"

namespace scorvex {

// Declared ahead because the home state names it in its constructor before the class is defined.
// The two states list each other, so one of them has to come first without a body.
class UiTestDragonState;

// The state without the dragon. It shares UiBackgroundCanvas with the dragon state, so a move
// between the two keeps the same canvas in use, and the background test can compare what it shows
// before and after.
class UiTestHomeState final : public UiState {
public:
    explicit UiTestHomeState(UiStateMachine& machine)
        : UiState(machine, Classes<UiBackgroundCanvas, UiMatchmakerCanvas>(), Classes<UiTestDragonState>()) {}
};

// As far as the background goes, it differs from the home state by the IDragonBackgroundUiState
// base alone. The background test expects the dragon while this state is current and none after
// leaving it.
class UiTestDragonState final : public UiState, public IDragonBackgroundUiState {
public:
    explicit UiTestDragonState(UiStateMachine& machine)
        : UiState(machine, Classes<UiBackgroundCanvas>(), Classes<UiTestHomeState>()) {}
};

// A canvas with no behaviour of its own. Its nodes come from the layout text that the avatar test
// passes to AddCanvas, whose top entry carries this class's name.
class UiTestAvatarCanvas final : public UiCanvas {
public:
    static const RecordType& Table();
};

SCORVEX_COMPONENT(UiTestAvatarCanvas, UiCanvas)

namespace test {
namespace {

/// A bundle that stays a quarter loaded.
class QuarterLoaded final : public IBundleLoader {
public:
    // Both handlers are dropped, so neither completion nor an error is ever reported. A download
    // made of this bundle cannot end by itself, which lets a test show that something else ended
    // it.
    void Load(CompletionHandler, ErrorHandler) override {}
    void Dispose() override {}
    // The loading screen test reads this back as "25%" in the bar.
    float Progress() const override { return 0.25f; }
};

// Registers the screens under test and two small states, then offers helpers to make a canvas and
// to reach its nodes. Tests make the canvases they need with Canvas, drive them by calls, events,
// clicks and steps, and read the results from the nodes.
class ServiceScreensTest : public UiFixture {
protected:
    ServiceScreensTest() {
        Components()
            .Add<UiBackgroundCanvas, UiLoadingCanvas, UiLoading, UiProgressElement, UiLoadingTextCanvas,
                 UiConnectionIndicator, UiWaitingSpinner, UiVersionCheckFailed, UiLogsSender, UiMatchmakerCanvas,
                 UiAspectRatioCutter, UiContactSupport>();
        States.Add<UiTestHomeState>();
        States.Add<UiTestDragonState>();
        // Comes after the registrations, so that the components and both states are known when the
        // fixture starts.
        Start();
    }

    /// Shown or not.
    static engine::Node& Node(std::string_view path) {
        // Splits at the first slash: "UiLoadingCanvas/Bar2/Number" gives the root
        // "UiLoadingCanvas" and the child path "Bar2/Number". Without a slash, the position is
        // npos and adding one wraps to 0, so the whole text serves as both root name and child
        // path. A root alone therefore cannot be asked for.
        const auto slash = path.find('/');
        for (engine::Node* root : engine::Scene::Current().Roots()) {
            // A root with the right name but without the child does not end the search; later
            // roots of the same name are tried too.
            if (root->Name() != path.substr(0, slash)) continue;
            if (auto* node = root->FindChild(path.substr(slash + 1))) return *node;
        }
        // Throws rather than returning null, so callers can go straight on to the component, and a
        // mistyped path fails the test with the path in the message.
        throw InvalidOperationException(fmt::format("There is no {}.", path));
    }

    /// Every notice of the start-up, one after the other, at three sizes of screen.
    void ShowStartUpWindows(const std::string& language);

    template <class T>
    T& Canvas() {
        // Creates, shows and steps once, in that order, so a test gets a canvas that has already
        // been through a frame. The loading screen tests call Init themselves afterwards, which is
        // why time can pass between making that screen and starting it.
        auto& canvas = Canvases().CreateCanvas<T>();
        canvas.Show();
        Ui.Step();
        return canvas;
    }
};

TEST_F(ServiceScreensTest, ProgressShowsWholeMegabytesAndPercentsRoundedToEven) {
    struct Case {
        ProgressTextType Type;
        float Progress;
        std::int32_t Size;
        const char* Text;
    };
    // 12.5 and 13.5 both lie halfway, and the even neighbour wins: down to 12, up to 14. Plain
    // rounding up would fail the first row, cutting off the fraction the second. 1.5 is held at
    // 100%, and 0.33 of 40 is 13.2, shown as 13.
    for (const Case& test : std::initializer_list<Case>{{ProgressTextType::Percents, 0.125f, 0, "12%"},
                                                        {ProgressTextType::Percents, 0.135f, 0, "14%"},
                                                        {ProgressTextType::Percents, 1.5f, 0, "100%"},
                                                        {ProgressTextType::Megabytes, 0.33f, 40, "13Mb / 40Mb"},
                                                        {ProgressTextType::None, 0.5f, 0, ""}}) {
        ProgressData progress("test", test.Type, false);
        progress.SizeInMegabytes = test.Size;
        progress.SetProgress(test.Progress);
        // Were the smaller value taken, the first row would read "1%" instead of "12%".
        progress.SetProgress(0.01f);  // never goes back
        EXPECT_EQ(UiProgressElement::ProgressText(progress), test.Text) << test.Progress;
    }
}

TEST_F(ServiceScreensTest, TheLoadingScreenPlaysItsSourcesOneAfterTheOtherInAlternateBars) {
    auto& loading = Canvas<UiLoadingCanvas>();
    loading.Init();
    // A screen that has been set up but given no source counts as unfinished, not as finished with
    // nothing to do.
    EXPECT_FALSE(loading.IsCompleted());
    EXPECT_EQ(UiLoadingCanvas::Message(1), "Cleaning guns");
    EXPECT_EQ(UiLoadingCanvas::Message(10), "Bribing police");

    // The bars take turns, so the order of adding fixes where each source is read below: the first
    // in Bar2, the second in Bar1, the download after them in Bar2 again.
    const auto first = std::make_shared<ProgressData>("first", ProgressTextType::Percents, true);
    const auto second = std::make_shared<ProgressData>("second", ProgressTextType::Percents, true);
    loading.AddProgressData(first);
    loading.AddProgressData(second);
    loading.AddProgressData(first);  // current already: nothing changes
    first->SetProgress(0.5f);
    Ui.Step(3);
    Ui.Screenshot("loading-half");
    const auto number = [](std::string_view bar) -> engine::Node& {
        return Node(fmt::format("UiLoadingCanvas/{}/Number", bar));
    };
    EXPECT_EQ(number("Bar2").GetComponent<engine::Label>()->Text, "50%") << "the first plays in the partner";

    // The steps after a source reaches 1 give its bar time to finish and hand over. The screen as
    // a whole is complete only when no source is left waiting.
    first->SetProgress(1);
    Ui.Step(40);
    EXPECT_FALSE(loading.IsCompleted()) << "the second source waits";
    second->SetProgress(0.25f);
    Ui.Step();
    EXPECT_EQ(number("Bar1").GetComponent<engine::Label>()->Text, "25%") << "the second plays in the template";
    // Forty steps pass here and again after the next value, the same time that is enough for
    // completion there. What keeps the screen open at this value is therefore the threshold, not a
    // bar that is still moving.
    second->SetProgress(0.999f);  // exactly 0.999 is not done yet
    Ui.Step(40);
    EXPECT_FALSE(loading.IsCompleted());
    second->SetProgress(0.9995f);  // a linear source above 0.999 is done
    Ui.Step(40);
    EXPECT_TRUE(loading.IsCompleted());

    // The only bundle in the download, so its quarter is the progress of the whole.
    const auto bundle = std::make_shared<QuarterLoaded>();
    const auto download = std::make_shared<WebRequestProgress>();
    download->AddRange({bundle});
    // The screen was complete a moment ago. Subscribing a download opens it again at once, before
    // any step.
    loading.SubscribeProgressUpdate(download);
    EXPECT_FALSE(loading.IsCompleted());
    Ui.Step(3);
    EXPECT_EQ(number("Bar2").GetComponent<engine::Label>()->Text, "25%") << "the bar follows the download";
    // The bundle still reports a quarter at this point and always will, so the completion checked
    // below can come only from this call.
    loading.FinishBundleProgress();
    Ui.Step(90);
    EXPECT_TRUE(loading.IsCompleted()) << "finishing completes it, whatever the download says";

    // The event and a step come before the press, so the screen has taken it in when the button is
    // clicked. The form is looked up through a pointer, hence the ASSERT before it is used.
    MessageBroker::Ui.Publish(UiAccountLoadingEvent{});
    Ui.Step();
    Ui.Click("UiLoadingCanvas/ContactSupportButton");
    Ui.Step();
    const auto* form = Canvases().FindCanvas<UiContactSupport>();
    ASSERT_TRUE(form) << "the press opens the support form";
    EXPECT_TRUE(form->IsShown());
}

TEST_F(ServiceScreensTest, TheLoadingScreensMessageIsWrittenAgainInANewLanguage) {
    auto& languages = Core().UiService.UiHelper<LanguageHelper>();
    languages.SetCurrentLanguage("en-US", false);
    auto& loading = Canvas<UiLoadingCanvas>();
    loading.Init();
    // Reads the titles of both bars, the one that plays and the one that waits, because a bar left
    // in the old language would show it when its turn comes.
    const auto titles = [] {
        std::vector<std::string> texts;
        for (const char* bar : {"Bar1", "Bar2"}) {
            texts.push_back(Node(fmt::format("UiLoadingCanvas/{}/Title", bar)).GetComponent<engine::Label>()->Text);
        }
        return texts;
    };
    const auto support = [] {
        return Node("UiLoadingCanvas/ContactSupportButton/Text").GetComponent<engine::Label>()->Text;
    };
    EXPECT_THAT(titles(), testing::Each(std::string("Cleaning guns")));
    EXPECT_EQ(support(), "Contact Support");
    // Setting the language and telling the screen are two steps here: the texts are read after
    // OnLanguageChanged, which has to rewrite the current message without moving on to the next
    // one.
    languages.SetCurrentLanguage("ru-RU", false);
    loading.OnLanguageChanged();
    EXPECT_THAT(titles(), testing::Each(std::string("Чистим стволы"))) << "the same message, not the next";
    EXPECT_EQ(support(), "Написать в поддержку") << "the support button follows the language, hidden or not";
    // Going back shows that the screen kept the message's place in the list rather than its words,
    // and leaves the language as the test set it at the start.
    languages.SetCurrentLanguage("en-US", false);
    loading.OnLanguageChanged();
    EXPECT_THAT(titles(), testing::Each(std::string("Cleaning guns")));
    EXPECT_EQ(support(), "Contact Support");
}

TEST_F(ServiceScreensTest, ABarWritesItsNumberOnceEvenForASourceThatIsDoneBeforeItPlays) {
    auto& loading = Canvas<UiLoadingCanvas>();
    loading.Init();
    const auto done = std::make_shared<ProgressData>("done", ProgressTextType::Percents, true);
    // Set to 1 before the screen knows the source, so no change of progress follows while it
    // plays. The bar has to read the value when it starts, or its number would never show 100%.
    done->SetProgress(1);
    loading.AddProgressData(done);
    Ui.Step();
    EXPECT_EQ(Node("UiLoadingCanvas/Bar2/Number").GetComponent<engine::Label>()->Text, "100%");
    // A source that was done beforehand still plays through its bar, and then the screen completes
    // as with any other.
    Ui.Step(60);
    EXPECT_TRUE(loading.IsCompleted());
}

TEST_F(ServiceScreensTest, TheLoadingScreensMessagesChangeEveryThreeSecondsCountedFromInit) {
    auto& loading = Canvas<UiLoadingCanvas>();
    const auto title = [] { return Node("UiLoadingCanvas/Bar1/Title").GetComponent<engine::Label>()->Text; };
    // Two seconds go by before Init on purpose. At the second check the screen is four seconds old
    // but its first message only two; a clock started with the canvas would have changed the
    // message already.
    Pass(2);
    loading.Init();
    EXPECT_EQ(title(), "Cleaning guns");
    // Its progress is never set, so the screen stays busy and keeps showing messages for as long
    // as the test needs.
    loading.AddProgressData(std::make_shared<ProgressData>("never done", false));
    Pass(2);
    EXPECT_EQ(title(), "Cleaning guns") << "two seconds after the first message, four after the screen was made";
    // Four seconds after Init: one change, due at three, has happened, and the next, due at six,
    // has not.
    Pass(2);
    EXPECT_EQ(title(), "Sharpening knives");
}

TEST_F(ServiceScreensTest, TheBundleWindowCountsMegabytesUpToTheWholeAndThenShowsItsInitText) {
    auto& window = Canvas<UiLoading>();
    window.ActivateBundlesLoadingMode();
    // The whole has to be known before progress comes in, since the percentage is a share of it:
    // 13,333 of 40,000 is 33.3, shown as "33%".
    window.SetBundlesSizeToLoad(40'000);  // kilobytes
    const auto text = [](std::string_view path) { return Node(path).GetComponent<engine::Label>()->Text; };
    window.SetBundleSizeProgress({.progress = 13'333});
    Ui.Step();
    Ui.Screenshot("bundle-download");
    EXPECT_EQ(text("UiLoading/LoadingWindow/ProgressText"), "33%");
    // 5,000 would be an eighth of the whole. The text is read without a step in between, so it is
    // also written in the call itself.
    window.SetBundleSizeProgress({.progress = 5'000});  // never back
    EXPECT_EQ(text("UiLoading/LoadingWindow/ProgressText"), "33%");
    EXPECT_FALSE(Node("UiLoading/LoadingWindow/InitText").IsActiveSelf());
    // 90,000 of 40,000 would be 225%. It is held at 100%, and reaching the whole is what brings up
    // the init text.
    window.SetBundleSizeProgress({.progress = 90'000});  // never past the whole
    EXPECT_EQ(text("UiLoading/LoadingWindow/ProgressText"), "100%");
    EXPECT_TRUE(Node("UiLoading/LoadingWindow/InitText").IsActiveSelf());
    EXPECT_TRUE(Node("UiLoading/LoadingWindow/ProgressObject").IsActiveSelf()) << "the full bar stays under the text";
    EXPECT_TRUE(Node("UiLoading/LoadingWindow/ProgressText").IsActiveSelf());
    window.ShowInit();  // only this puts the bar away
    EXPECT_FALSE(Node("UiLoading/LoadingWindow/ProgressObject").IsActiveSelf());
    EXPECT_FALSE(Node("UiLoading/LoadingWindow/ProgressText").IsActiveSelf());
}

TEST_F(ServiceScreensTest, TheMatchmakingPanelKeepsTheSearchLookButDisablesTheButtonBeforeTheGame) {
    auto& panel = Canvas<UiMatchmakerCanvas>();
    int presses = 0;
    const auto subscription = panel.BattleButton.Subscribe([&] { ++presses; });
    // The idle view is the one in which a press has to reach subscribers, so the click is counted
    // here, before the search and pre-game views change the button.
    panel.SetIdleView();
    Ui.Step();
    Ui.Screenshot("matchmaking-idle");
    Ui.Click("BattleButton");
    EXPECT_EQ(presses, 1);

    // The order matters: the pre-game view keeps the cancel label and the spinner that the search
    // view set up, and only takes away the button's use.
    panel.SetSearchingView();
    panel.SetPreGameView();
    Ui.Step();
    const auto& texts = Core().GameDataLoader->GameData->LocalizationStrings();
    EXPECT_EQ(Ui.Find("BattleButton/Text").GetComponent<engine::Label>()->Text, texts.CancelButton());
    EXPECT_TRUE(Ui.Find("TimeSpinner").IsActiveSelf());
    EXPECT_FALSE(Ui.Find("BattleButton").GetComponent<engine::Button>()->Interactable);

    // The spinner turns in its place beside the button, not about a corner and over it.
    auto& spinner = engine::Box::Of(Ui.Find("TimeSpinner/Turning"));
    // Taken once, before the turning. A box that turned about a corner would carry its centre
    // round a circle, away from this point; about its middle, the centre stays within a pixel.
    const engine::Vec2 middle = spinner.ScreenArea().Center();
    for (int frame = 0; frame < 20; ++frame) {
        Ui.Step();
        EXPECT_LT(Distance(spinner.ScreenArea().Center(), middle), 1) << "frame " << frame;
    }
}

// A turn of the search's spinner redraws its box and the growing bar, not the larger square that the corners of the
// glyph's box sweep; drawn so, the frames match those drawn whole.
TEST_F(ServiceScreensTest, TheSearchSpinnerRedrawsOnlyItsOwnBoxAsItTurns) {
    // Fixes the scale at two thirds of a pixel per unit, on which the pixel sizes below depend.
    Ui.Resize(1280, 720);
    auto& panel = Canvas<UiMatchmakerCanvas>();
    panel.SetSearchingView();
    Ui.Step(3);
    // The spinner's box is 96 units, 64 pixels at this size; the bar's is not turned. Each with a pixel more on every
    // side for rounding.
    const engine::Rect bar = engine::Box::Of(Ui.Find("TimeAnimationObject")).ScreenArea();
    // Area of a box widened by one pixel on every side. The spinner's 64 by 64 gives 66 * 66 =
    // 4,356 pixels.
    const auto pixels = [](float width, float height) { return static_cast<std::int64_t>((width + 2) * (height + 2)); };
    // Draws 45 frames by their changes and compares some of them with frames drawn whole. At least
    // two comparisons are demanded below, since a largest difference of 0 would mean nothing if
    // none had been made.
    const UiDriver::ChangesDrawn drawn = Ui.DrawByChanges(45);
    EXPECT_GT(drawn.Shown, 40) << "it turns in every frame";
    EXPECT_GE(drawn.Compared, 2);
    EXPECT_EQ(drawn.MostApart, 0);
    // An average over the frames that were not drawn whole, with the divisor kept at 1 or more so
    // that it cannot be zero. The 64-pixel box sweeps a square of about 90.5 pixels with its
    // corners, over 8,000 pixels in area, so redrawing that would break the limit.
    EXPECT_LE(drawn.Drawn / std::max(drawn.Shown - drawn.Whole, 1), pixels(64, 64) + pixels(bar.Width(), bar.Height()));

    // Held at the turn where the corners of the glyph's box reach farthest out, the box cuts off nothing that shows.
    engine::Node& turning = Ui.Find("TimeSpinner/Turning");
    // A running animator would write its own rotation over the one set by hand below.
    turning.GetComponent<engine::Animator>()->SetEnabled(false);
    // The bar grows with time, so it would differ between the two captures and hide what the clip
    // alone changes.
    Ui.Find("TimeAnimationObject").SetActive(false);
    // At 45 degrees a corner of the 64-pixel box lies about 45 pixels from the centre instead of
    // 32 along an axis, so this is the turn at which the clip takes away the most.
    turning.SetLocalRotation(engine::Quat::AngleAxis(45, engine::Vec3::Forward()));
    Ui.Step();
    const auto clipped = Ui.Capture();
    auto* window = engine::Engine::Current().FindService<engine::Window>();
    ASSERT_NE(window, nullptr);
    // Copied, because the frame drawn without the clip replaces the window's last one.
    const engine::DrawList clippedList = window->LastFrame();
    Ui.Find("TimeSpinner").GetComponent<engine::Clip>()->SetEnabled(false);
    Ui.Step();
    const auto whole = Ui.Capture();
    // Shows that switching off the clip really changed what is drawn. Otherwise the comparison
    // below would hold a picture against itself and always pass.
    ASSERT_FALSE(window->LastFrame() == clippedList) << "the glyph is drawn without the clip";
    // The loop below indexes both pictures by the size of one, so the sizes must agree first.
    ASSERT_EQ(clipped->Pixels.size(), whole->Pixels.size());
    // Cut into more triangles, a few pixels may round the other way.
    int apart = 0;
    // Adds 1 for each value that differs by more than 1. A difference of exactly 1 passes as
    // rounding.
    for (std::size_t i = 0; i < whole->Pixels.size(); ++i) apart += std::abs(whole->Pixels[i] - clipped->Pixels[i]) > 1;
    EXPECT_EQ(apart, 0);
}

TEST_F(ServiceScreensTest, TheMatchmakingPanelWritesItsViewAgainInANewLanguage) {
    auto& languages = Core().UiService.UiHelper<LanguageHelper>();
    languages.SetCurrentLanguage("en-US", false);
    auto& panel = Canvas<UiMatchmakerCanvas>();
    const auto text = [&](std::string_view path) { return Ui.Find(path).GetComponent<engine::Label>()->Text; };
    // Switches the language, has the panel write its texts again, and returns the words that the
    // game data gives in that language, for comparison with what the panel shows.
    const auto inLanguage = [&](const char* language) {
        languages.SetCurrentLanguage(language, false);
        panel.OnLanguageChanged();
        const auto& texts = Core().GameDataLoader->GameData->LocalizationStrings();
        return std::pair{texts.BattlePrepareacceptingMessage(), texts.CancelButton()};
    };
    // Search first, then pre-game, so that the panel holds a mixed view: the status line belongs
    // to the pre-game and the button to the search. A rewrite that knew only the latest view could
    // lose the button's words.
    panel.SetSearchingView();
    panel.SetPreGameView();
    for (const char* language : {"ru-RU", "en-US"}) {
        const auto [status, button] = inLanguage(language);
        EXPECT_EQ(text("SearchText"), status) << language;
        EXPECT_EQ(text("BattleButton/Text"), button) << language << ": the button keeps the search's words";
    }
    // If both languages had the same words, the loop above would pass even for a panel that never
    // rewrote anything.
    EXPECT_NE(inLanguage("ru-RU"), inLanguage("en-US"));
}

TEST_F(ServiceScreensTest, TheBattleAvatarShowsTheSkinAndTheWeaponSpecialisation) {
    // The layout gives the avatar the two child nodes it fills, each with an Image that has no
    // picture. A picture found there later can only have been put there after loading, by way of
    // SetPlaycard.
    AddCanvas<UiTestAvatarCanvas>(R"(include: Widgets/Screen
UiTestAvatarCanvas:
/Avatar:
  Box: {size: [200, 200]}
  UiBattleLoadingAvatar:
  /Icon: {Image:}
  /Specialization: {Box: {bottomRight: [0, 0, 64, 64]}, Image:}
)");
    // The fixture's constructor does not register this widget, and the layout uses it, so it is
    // added before the canvas is created.
    Components().Add<UiBattleLoadingAvatar>();
    auto& canvas = Canvas<UiTestAvatarCanvas>();
    // Any playcard will do, so the first is taken with its first skin. The data must hold at least
    // one template, and that template at least one skin.
    const auto& playcard = *Core().GameDataLoader->GameData->GetPlaycardTemplates().begin();
    auto& avatar = *canvas.GetNode().FindChild("Avatar")->GetComponent<UiBattleLoadingAvatar>();
    avatar.SetPlaycard(playcard, playcard.Skins.front());
    Ui.Step(10);
    EXPECT_NE(Dereference(canvas.GetNode().FindChild("Avatar/Icon")).GetComponent<engine::Image>()->Picture.Get(),
              nullptr);
    EXPECT_NE(
        Dereference(canvas.GetNode().FindChild("Avatar/Specialization")).GetComponent<engine::Image>()->Picture.Get(),
        nullptr);
    Ui.Screenshot("battle-avatar");
}

TEST_F(ServiceScreensTest, TheBackgroundSlidesOnlyWhenThePictureChangesAndShowsTheDragonWhereAsked) {
    Machine().MoveTo(Machine().GetState("UiTestDragonState"));
    Settle();
    // The canvas is found by name and cast to its own type by reference, so a canvas of another
    // type throws instead of giving a null to be used later.
    auto& background = dynamic_cast<UiBackgroundCanvas&>(Dereference(Canvases().FindCanvas("UiBackgroundCanvas")));
    EXPECT_TRUE(Node("UiBackgroundCanvas/DragonContainer").IsActiveSelf());
    EXPECT_EQ(background.CurrentPosition(), BackgroundPosition::Right) << "it slid to the blurred city";
    ASSERT_NE(background.CurrentPicture(), nullptr);
    // Kept to be compared by address after the move back: the same pointer means that the
    // background still holds the very same picture, not an equal one loaded again.
    const auto* picture = background.CurrentPicture();
    Ui.Screenshot("background-dragon");

    // The state returned to wants the same picture but no dragon, so just the dragon may change. A
    // slide would have taken the position away from Right.
    Machine().MoveBack();
    Settle();
    EXPECT_FALSE(Node("UiBackgroundCanvas/DragonContainer").IsActiveSelf());
    EXPECT_EQ(background.CurrentPosition(), BackgroundPosition::Right) << "the same picture does not slide";
    EXPECT_EQ(background.CurrentPicture(), picture) << "loaded once";
}

// While the game waits for its connection, the spinner turns in a picture of its own: every frame shows it turned
// further, the screen under the shade keeps the list it drew, and the frames drawn by their changes match whole ones.
TEST_F(ServiceScreensTest, TheWaitingSpinnerTurnsWithoutDrawingTheScreenAgain) {
    Ui.Resize(1280, 720);
    Canvas<UiConnectionIndicator>();
    // The indicator is driven through the event, as it is when the connection changes, and not by
    // a direct call.
    MessageBroker::Ui.Publish(UiConnectionStateChangedEvent{.ConnectionState = ConnectionState::WaitConnectionState});
    Ui.Step(10);
    ASSERT_TRUE(Node("UiConnectionIndicator/WaitingIndicator").IsActiveSelf());
    auto* spinner = Node("UiConnectionIndicator/WaitingIndicator").GetComponentInChildren<UiWaitingSpinner>();
    ASSERT_NE(spinner, nullptr);
    ASSERT_NE(spinner->Stage(), nullptr);
    // The texture takes the size that the first frame drawn shows the spinner at.
    Ui.Capture();
    Ui.Step();
    ASSERT_NE(spinner->Stage()->Target, nullptr);
    // The spinner's box is 48 units, 32 pixels at this size; its glyph is round, so the texture holds the box and a
    // pixel on each side for filtering, not the diagonal that the box's corners sweep.
    EXPECT_EQ(spinner->Stage()->Target->Width, 34);
    // The screen's own list stays as it was while the spinner turns in its texture.
    auto* window = engine::Engine::Current().FindService<engine::Window>();
    ASSERT_NE(window, nullptr);
    Ui.Capture();
    // A copy, to be held against the frame seven steps later. The spinner has turned by then, so
    // equal lists mean that the turning is kept out of the screen's own drawing.
    const engine::DrawList before = window->LastFrame();
    Ui.Step(7);
    Ui.Capture();
    EXPECT_TRUE(window->LastFrame() == before);
    const UiDriver::ChangesDrawn drawn = Ui.DrawByChanges(60);
    // Nearly all of the 60 frames must show a change. Without this, a spinner that stood still
    // would meet the limit on drawn pixels easily.
    EXPECT_GT(drawn.Shown, 50) << "it turns in every frame";
    EXPECT_GE(drawn.Compared, 3);
    EXPECT_EQ(drawn.MostApart, 0);
    // The 34-pixel texture with one more pixel on each side, 36 by 36, as the average for a frame
    // not drawn whole.
    EXPECT_LE(drawn.Drawn / std::max(drawn.Shown - drawn.Whole, 1), 36 * 36);

    // Held at the turn where its corners reach farthest out, the glyph shows the same in the box-sized texture as in
    // one that holds the diagonal.
    engine::Node* turning = spinner->Stage()->GetNode().FindChild("Turning");
    ASSERT_NE(turning, nullptr);
    // Stopped first, so that the angle set by hand stays while the two pictures are taken.
    turning->GetComponent<engine::Animator>()->SetEnabled(false);
    turning->SetLocalRotation(engine::Quat::AngleAxis(45, engine::Vec3::Forward()));
    Ui.Step(2);
    Ui.Capture();
    Ui.Step();
    const auto inBox = Ui.Capture();
    // Makes the texture hold the diagonal: 32 pixels times the root of 2 is 45.3, rounded up to
    // 46, and a pixel on each side makes the 48 checked below. The capture and the step before
    // that check are needed because the size is taken from a drawn frame.
    spinner->Round = false;
    Ui.Step(2);
    Ui.Capture();
    Ui.Step();
    ASSERT_EQ(spinner->Stage()->Target->Width, 48);
    const auto inDiagonal = Ui.Capture();
    ASSERT_EQ(inBox->Pixels.size(), inDiagonal->Pixels.size());
    // Equal to the last value, with no allowance for rounding, so the smaller texture costs
    // nothing that can be seen.
    EXPECT_TRUE(inBox->Pixels == inDiagonal->Pixels);

    // The spinner's picture is a stage of its own, so it is checked apart from the indicator: its
    // node has to be switched off too, or it would go on being drawn unseen.
    MessageBroker::Ui.Publish(UiConnectionStateChangedEvent{.ConnectionState = ConnectionState::Connected});
    Ui.Step(2);
    EXPECT_FALSE(spinner->Stage()->GetNode().IsActiveSelf()) << "hidden, it draws nothing";
}

// The wait for a connection given up says what happened and what the game does about it; the wait after a resume,
// which a session that is still there ends, says only that the game loads.
TEST_F(ServiceScreensTest, TheWaitForALostConnectionSaysThatItIsBeingRestored) {
    Ui.Resize(1280, 720);
    auto& indicator = Canvas<UiConnectionIndicator>();
    auto& languages = Core().UiService.UiHelper<LanguageHelper>();
    languages.SetCurrentLanguage("en-US", false);
    const auto text = [](std::string_view path) { return Node(path).GetComponent<engine::Label>()->Text; };
    const auto shown = [](std::string_view path) { return Node(path).IsActive(); };
    // Gives the words of the language set at the time of each call, not of the time it was taken;
    // the checks after the switch to Russian rely on that.
    const auto texts = Player.Data->LocalizationStrings();
    // Three different states that all have to show the same notice, each published over the one
    // before.
    for (const auto state :
         {ConnectionState::NeedToReconnect, ConnectionState::Reconnecting, ConnectionState::ReconnectingFailed}) {
        MessageBroker::Ui.Publish(UiConnectionStateChangedEvent{.ConnectionState = state});
        Ui.Step(2);
        EXPECT_EQ(text("UiConnectionIndicator/WaitingIndicator/Notice/Words/Title"), texts.ConnectionStatusTitle())
            << EnumName(state);
        ASSERT_TRUE(shown("UiConnectionIndicator/WaitingIndicator/Notice/Words/Message")) << EnumName(state);
        EXPECT_EQ(text("UiConnectionIndicator/WaitingIndicator/Notice/Words/Message"),
                  texts.ConnectionStatusDescription());
    }
    // The spinner's picture takes the size that the first frame drawn shows it at.
    Ui.Capture();
    Ui.Step();
    Ui.Screenshot("connection-being-restored");
    // In another language, as the settings choose it.
    const std::string english = texts.ConnectionStatusTitle();
    languages.SetCurrentLanguage("ru-RU", false);
    indicator.OnLanguageChanged();
    EXPECT_EQ(text("UiConnectionIndicator/WaitingIndicator/Notice/Words/Title"), texts.ConnectionStatusTitle());
    // Makes sure that the translation differs, so that the check before it proves a rewrite.
    EXPECT_NE(texts.ConnectionStatusTitle(), english);
    languages.SetCurrentLanguage("en-US", false);
    indicator.OnLanguageChanged();
    // Published while the longer notice is still up, so the title has to be replaced and the
    // message put away, not merely left unset.
    MessageBroker::Ui.Publish(UiConnectionStateChangedEvent{.ConnectionState = ConnectionState::WaitConnectionState});
    Ui.Step(2);
    EXPECT_EQ(text("UiConnectionIndicator/WaitingIndicator/Notice/Words/Title"),
              LocalizedStringsPrecompiled::GetString(PrecompiledStringId::LoadingLabel));
    EXPECT_FALSE(shown("UiConnectionIndicator/WaitingIndicator/Notice/Words/Message"));
}

TEST_F(ServiceScreensTest, TheConnectionIndicatorFollowsTheConnectionAndAsksForConsentOnce) {
    auto& indicator = Canvas<UiConnectionIndicator>();
    const auto publish = [](ConnectionState state) {
        MessageBroker::Ui.Publish(UiConnectionStateChangedEvent{.ConnectionState = state});
    };
    // The notice is raised by a call and the wait by an event, and both are up together. One
    // Connected event has to clear the two.
    indicator.NoConnectionToServer();
    publish(ConnectionState::WaitConnectionState);
    Ui.Step();
    EXPECT_TRUE(Node("UiConnectionIndicator/WaitingIndicator").IsActiveSelf());
    EXPECT_TRUE(Node("UiConnectionIndicator/ServerUnavailable").IsActiveSelf());
    publish(ConnectionState::Connected);
    Ui.Step();
    EXPECT_FALSE(Node("UiConnectionIndicator/WaitingIndicator").IsActiveSelf());
    EXPECT_FALSE(Node("UiConnectionIndicator/ServerUnavailable").IsActiveSelf());

    // With false, the call must not open the window.
    indicator.NoInternetConnection(false);
    EXPECT_FALSE(Node("UiConnectionIndicator/NoInternetConnection").IsActiveSelf());
    // Two separate ways out of the notice: the connection comes back, or the check made each
    // second finds a network. The window is opened anew for each, so neither can pass thanks to
    // the other.
    for (const auto& comeBack : std::initializer_list<std::function<void()>>{
             [&] { publish(ConnectionState::Connected); }, [&] { indicator.EachSecondUpdate(); }}) {
        indicator.NoInternetConnection(true);
        EXPECT_TRUE(Node("UiConnectionIndicator/NoInternetConnection").IsActiveSelf());
        comeBack();
        EXPECT_FALSE(Node("UiConnectionIndicator/NoInternetConnection").IsActiveSelf())
            << "the game goes on by itself once it is connected or has a network";
    }

    int answers = 0;
    // Adds only acceptances: an answer of false would leave the count as it is.
    indicator.AskAge([&](bool accepted) { answers += accepted; });
    Ui.Step();
    auto& slider = *Node("UiConnectionIndicator/AskAge/Window/Age/AskAgeSlider").GetComponent<engine::Slider>();
    auto& ageButton = *Node("UiConnectionIndicator/AskAge/Window/Buttons/AskAgeButton").GetComponent<engine::Button>();
    const auto& ageLabel =
        Node("UiConnectionIndicator/AskAge/Window/Age/AskAgeLabel").GetComponent<engine::Label>()->Text;
    // The rows fit 99 times the value, cut to a whole number: 0.17 gives 16.83 and so 16, 0.172
    // gives 17.03 and so 17, 0.5 gives 49.5 and so 49. The button works from 17 on. The row with 0
    // shows that it is disabled again on the way back, and the last row must leave it enabled for
    // the click that follows.
    for (const auto& [value, label, isOld] : std::initializer_list<std::tuple<float, const char*, bool>>{
             {0.17f, "16", false}, {0.172f, "17", true}, {0, "0", false}, {0.5f, "49", true}}) {
        slider.SetValue(value);
        EXPECT_EQ(ageLabel, label) << value;
        EXPECT_EQ(ageButton.Interactable, isOld) << value;
    }
    Ui.Click("AskAge/Window/Buttons/AskAgeButton");
    Ui.Step();
    EXPECT_FALSE(Node("UiConnectionIndicator/AskAge").IsActiveSelf());
    Ui.Screenshot("consent");
    Ui.Click("AskPermition/Window/Buttons/AskPermitionButton");
    // The window is brought back by hand for a second press of the same button. The count has to
    // stay at 1, so the answer is given once and not once per press.
    Node("UiConnectionIndicator/AskPermition").SetActive(true);
    Ui.Click("AskPermition/Window/Buttons/AskPermitionButton");
    EXPECT_EQ(answers, 1);
    EXPECT_EQ(engine::Device::Current().GetPreferences().GetString("newUser"), "no");

    std::vector<int> pressed;
    indicator.ShowObbWindowProblems("Title", "Text", "Go", true, [&] { pressed.push_back(1); });
    // The second request replaces the first, so the press runs the newer handler alone. The
    // content download below does the opposite and keeps every handler.
    indicator.ShowObbWindowProblems("Title", "Text", "Go", true, [&] { pressed.push_back(2); });
    Ui.Step();
    Ui.Click("ObbProblemsWindow/Window/Buttons/ObbProblemsWindowButton");
    EXPECT_EQ(pressed, std::vector<int>{2});

    indicator.CloseObbProblems();
    std::vector<int> downloads;
    // A missing handler is refused at the call, not when the button is pressed.
    EXPECT_THROW(indicator.ShowContentDownload(nullptr), ArgumentNullException);
    indicator.ShowContentDownload([&] { downloads.push_back(1); });
    indicator.ShowContentDownload([&] { downloads.push_back(2); });
    Ui.Step();
    Ui.Click("ContentDownload/Window/Buttons/ContentDownloadButton");
    EXPECT_EQ(downloads, (std::vector<int>{1, 2})) << "one press answers every request";
    EXPECT_FALSE(Node("UiConnectionIndicator/ContentDownload").IsActiveSelf());
}

void ServiceScreensTest::ShowStartUpWindows(const std::string& language) {
    // These windows take their words from the precompiled strings, so the language is set there,
    // and before the canvases are made.
    LocalizedStringsPrecompiled::SetLanguage(language);
    auto& loading = Canvas<UiLoadingCanvas>();
    loading.Init();
    // Left at 40% so that the notices are laid out over a loading screen in the middle of its
    // work.
    const auto progress = std::make_shared<ProgressData>("Server connection", ProgressTextType::Percents, true);
    loading.AddProgressData(progress);
    progress->SetProgress(0.4f);
    auto& indicator = Canvas<UiConnectionIndicator>();
    // The functions capture locals by reference, which holds because they are run only within this
    // method.
    const std::vector<std::function<void()>> windows{
        [&] { indicator.AskPermissionWindow([](bool) {}); },
        [&] { indicator.NoConnectionToServer(); },
        [&] { indicator.ShowMaintenanceWindow(); },
        [&] { indicator.PlayerBanned(); },
        [&] {
            indicator.PlayerBanned();
            Ui.Step();
            Ui.Click("Banned/Window/Buttons/BannedButton");
        },
    };
    // Goes by position with the list above: a window added or moved there needs its name at the
    // same place here, or the screenshots and messages name the wrong one.
    const std::vector<std::string> names{"consent", "unavailable", "maintenance", "banned", "support"};
    for (std::size_t i = 0; i < windows.size(); ++i) {
        windows[i]();
        for (const auto& [width, height] :
             std::initializer_list<std::pair<int, int>>{{1280, 720}, {1920, 1080}, {1024, 768}}) {
            // Two wide screens of 16:9 and a narrower one of 4:3. The window stays open from one
            // size to the next, so it also has to lay itself out again.
            Ui.Resize(width, height);
            Ui.Step(20);
            Ui.Screenshot(fmt::format("notice-{}-{}-{}x{}", names[i], language, width, height));
            EXPECT_THAT(Ui.CutLabels(), testing::IsEmpty())
                << names[i] << " in " << language << " at " << width << "x" << height;
        }
        // Each window is put away by hand, whichever was open, so that the next is shown alone.
        // The ban notice needs this most, as the last entry opens it again to reach the support
        // form behind its button.
        for (const char* window :
             {"AskPermition", "ServerUnavailable", "MaintenanceWindow", "Banned", "ContactSupport"}) {
            Node(std::string("UiConnectionIndicator/") + window).SetActive(false);
        }
    }
}

TEST_F(ServiceScreensTest, TheStartUpWindowsFitEveryScreenWithoutCutTextsInEnglish) { ShowStartUpWindows("en-US"); }

TEST_F(ServiceScreensTest, TheStartUpWindowsFitEveryScreenWithoutCutTextsInRussian) {
    ShowStartUpWindows("ru-RU");
    // The language is set through a static call and not on the fixture, so it is put back for
    // whatever runs next.
    LocalizedStringsPrecompiled::SetLanguage("en-US");
}

TEST_F(ServiceScreensTest, TheShutdownCountdownShowsTheTimeLeftAtEachMessage) {
    auto& indicator = Canvas<UiConnectionIndicator>();
    // One fixed moment from which all three messages count, so their ends are known: 3 seconds
    // after it, 10 seconds after it, and 2 seconds before it.
    const DateTime now = Core().ConnectionService.ServerTime;
    MessageBroker::Ui.Publish(UiServerShutdownMessageEvent{
        .message = "Restart", .countDown = TimeSpan::FromSeconds(3), .messageServerTime = now});
    Ui.Step();
    auto& widget = Node("UiConnectionIndicator/RestartTimer");
    EXPECT_TRUE(widget.IsActiveSelf());
    const auto shown = [this] { return Ui.Find("RestartTimerButton/Text").GetComponent<engine::Label>()->Text; };
    const std::string first = shown();
    Pass(2);
    // Two seconds have passed, and the update that runs each second is called as well, yet the
    // text must not count down by itself.
    indicator.EachSecondUpdate();
    EXPECT_EQ(shown(), first) << "it stands between messages";
    // The next message tells the time left anew.
    MessageBroker::Ui.Publish(UiServerShutdownMessageEvent{
        .message = "Restart", .countDown = TimeSpan::FromSeconds(10), .messageServerTime = now});
    const std::string second = shown();
    EXPECT_NE(second, first);

    // Sent 5 seconds before the fixed moment with 3 seconds to go, so it ran out before it
    // arrived. It must neither hide the widget nor replace the time that the second message left.
    MessageBroker::Ui.Publish(UiServerShutdownMessageEvent{
        .message = "Late", .countDown = TimeSpan::FromSeconds(3), .messageServerTime = now.AddSeconds(-5)});
    EXPECT_TRUE(widget.IsActiveSelf());
    EXPECT_EQ(shown(), second) << "one whose time was up before it came changes nothing";
}

TEST_F(ServiceScreensTest, TheUpdatePictureIsLookedForByVersionAndLanguageInLowerCase) {
    auto& indicator = Canvas<UiConnectionIndicator>();
    auto& check = Dereference(
        Dereference(indicator.GetNode().FindChild("VersionCheckFailed")).GetComponent<UiVersionCheckFailed>());
    // Capitals in the root show that the whole address is put in lower case, not only the part
    // that is added to it.
    check.ParentRootUrl = "http://CDN.example/Updates/";
    // Read rather than assumed, as the picture's name follows whichever language is saved.
    const std::string language = LanguageHelper::GetSavedLanguage();
    struct Case {
        const char* Version;
        const char* Folder;
    };
    // The last part of the version is dropped: "1.4.2" gives "1.4" and "1.4" gives "1". Dots at
    // the end do not count as parts, so "2.0.1..." loses its dots and then the 1.
    for (const Case& test : std::initializer_list<Case>{{"1.4.2", "1.4"}, {"1.4", "1"}, {"2.0.1...", "2.0"}}) {
        EXPECT_EQ(check.CreateUrl(test.Version),
                  ToLower(fmt::format("http://cdn.example/updates/{}/{}.png", test.Folder, language)))
            << test.Version;
    }
    // After the last part is dropped, the slashes left in the version are escaped, so it remains a
    // single folder name in the address. The escapes come out in lower case like the rest.
    EXPECT_EQ(check.CreateUrl("../../x.1"),
              ToLower(fmt::format("http://cdn.example/updates/..%2f..%2fx/{}.png", language)));
}

}  // namespace
}  // namespace test
}  // namespace scorvex

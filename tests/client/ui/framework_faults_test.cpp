// The framework and its helpers at their edges: other players' emblems, late pictures, cards without weapons or
// entities, popups over lock screens and popups waiting their turn, canvases shown again and again, short purchases,
// links, refused offers, tooltips under the back key, countdowns whose canvas goes and the scale that follows the zoom.

#include <gmock/gmock.h>

#include "client/core/services/deep_links.h"
#include "client/net/logging/game_log.h"
#include "client/net/logging/memory_logs.h"
#include "client/ui/helpers/dynamic_links_helper.h"
#include "client/ui/helpers/marker_helper.h"
#include "client/ui/helpers/special_offers_helper.h"
#include "client/ui/helpers/weapons_helper.h"
#include "client/ui/models/items_cache.h"
#include "client/ui/models/playcard_data.h"
#include "client/ui/popups/popup_blob.h"
#include "client/ui/popups/popup_canvas.h"
#include "client/ui/popups/popup_timer.h"
#include "client/ui/resources/icons.h"
#include "client/ui/resources/resources.h"
#include "client/ui/widgets/buy_button.h"
#include "client/ui/widgets/follower.h"
#include "client/ui/widgets/input_helper.h"
#include "client/ui/widgets/labels.h"
#include "client/ui/widgets/localization_setter.h"
#include "client/ui/widgets/pool.h"
#include "client/ui/widgets/ui_data.h"
#include "engine/assets/assets.h"
#include "engine/ui/box.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/input.h"
#include "shared/commands/strategy/item_commands.h"
#include "shared/data/game_data.h"
#include "shared/data/model/localization_string.h"
#include "shared/data/strategy/purchases.h"
#include "shared/world/game_world.h"
#include "shared/world/strategy/strategy_helpers.h"
#include "tests/support/base/paths.h"
#include "tests/support/client/ui_fixture.h"
#include "tests/support/world/failure_text.h"

namespace scorvex {

// The two states name each other in their constructors, so the second has to be declared before
// the first is defined.
class UiFaultsAwayState;

// Together with its counterpart it gives the tests somewhere to go and to come back from, with no
// real screen behind either state.
class UiFaultsHomeState final : public UiState {
public:
    explicit UiFaultsHomeState(UiStateMachine& machine) : UiState(machine, {}, Classes<UiFaultsAwayState>()) {}
};

class UiFaultsAwayState final : public UiState {
public:
    explicit UiFaultsAwayState(UiStateMachine& machine) : UiState(machine, {}, Classes<UiFaultsHomeState>()) {}
};

/// Has a canvas of its own inside, drawn above it.
class UiFaultsLayeredCanvas final : public UiCanvas {
public:
    static const RecordType& Table();
};

/// One row of a list.
/// Fades in for three seconds.
class UiFaultsFadingCanvas final : public UiCanvas {
public:
    static const RecordType& Table();
};

// Adds nothing to the data handling of its base, so the list tests can read back through Data()
// which record a row was given.
class UiFaultsRow final : public engine::Component, public IUiDataAccepter {
public:
    static const RecordType& Table();
};

}  // namespace scorvex

#include "engine/scene/fields.h"

namespace scorvex {
SCORVEX_COMPONENT(UiFaultsLayeredCanvas, UiCanvas)
SCORVEX_COMPONENT(UiFaultsFadingCanvas, UiCanvas)
SCORVEX_COMPONENT(UiFaultsRow, engine::Component)
}  // namespace scorvex

namespace scorvex::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

TEST(ClanEmblemTest, OnlyAPlainEmblemNameIsLookedUpAndAnyOtherGivesTheDefault) {
    TestEngine engine;
    // The shipped assets are mounted because the emblems are looked up by their real names.
    engine::Assets::Current().MountFolder(BuildPath("shipped/Linux"));
    std::vector<std::string> errors;
    // The callback writes into a local vector, while the log manager is shared by the process. It
    // is therefore taken off again at the end of the test.
    GameLogManager::Default().OnErrorCallback = [&](std::string_view text) { errors.emplace_back(text); };
    // Waits at most 100 frames. A load that never ends comes back as an empty picture, which fails
    // the checks instead of hanging the test.
    const auto load = [&](std::string_view icon) {
        auto picture = UiClanIconHelper::GetIcon(icon);
        for (int frame = 0; frame < 100 && !picture.IsDone(); ++frame) engine.Step();
        return picture.IsDone() ? picture.Result() : PictureRef();
    };

    // An empty text is a clan without an emblem: it gives the default too, but it is not logged as
    // an error.
    const PictureRef fallback = load("");
    ASSERT_TRUE(fallback);
    EXPECT_EQ(fallback->Name, "clan_emblem_1");
    // The well-formed name leads to the same picture as the default, so it is the empty error list
    // that shows the name was accepted.
    EXPECT_EQ(load("v0.02,clan_emblem_1"), fallback);
    EXPECT_THAT(errors, IsEmpty());

    // Another player's clan sends its emblem text; none of these may reach the asset path.
    for (const char* icon : {"v0.02,../Gangs/HighRollers", "v0.02,/Icons/Gangs/HighRollers", "v0.02,..",
                             "v0.02,clan emblem", "v0.02,", "v0.01,clan_emblem_1", "v0.02,clan_emblem_1,2"}) {
        // Cleared for each text, so that each must log exactly one error of its own. Among those
        // refused are a name with a space, an empty name, the prefix v0.01 in place of v0.02, and
        // a third part after the name.
        errors.clear();
        EXPECT_EQ(load(icon), fallback) << icon;
        EXPECT_THAT(errors, ElementsAre(HasSubstr("in wrong format"))) << icon;
    }
    GameLogManager::Default().OnErrorCallback = nullptr;
    engine.TakeLog();
}

TEST(PictureLoadTest, AnEarlierLoadThatEndsLateLeavesTheNewerPicture) {
    TestEngine engine;
    engine::Assets::Current().MountFolder(BuildPath("shipped/Linux"));
    auto& image = engine::Node::Create("Icon").AddComponent<engine::Image>();
    // The sources let the test end the two loads in the order it wants, without depending on how
    // fast real files arrive.
    const engine::CompletionSource<PictureRef> earlier;
    const engine::CompletionSource<PictureRef> later;
    std::vector<std::string> shown;
    // What counts as newer is the order of these two calls, not the order in which their pictures
    // come in.
    ShowWhenLoaded(image, earlier.AsTask(), [&] { shown.push_back("earlier"); });
    ShowWhenLoaded(image, later.AsTask(), [&] { shown.push_back("later"); });

    const PictureRef newer = UiResourcesHelper::Load("Icons/ClanEmblems/clan_emblem_1");
    ASSERT_TRUE(newer);
    later.TrySetResult(newer);
    engine.Step();
    // The older load ends last. It must neither replace the picture nor run its callback, so only
    // the later one is recorded as shown.
    earlier.TrySetResult(UiResourcesHelper::TransparentSprite());
    engine.Step();
    EXPECT_EQ(image.Picture, newer);
    EXPECT_THAT(shown, ElementsAre("later"));
    engine.TakeLog();
}

TEST(WeaponTypeTest, AnUnknownWeaponTypeIsOutOfRangeAndOnlyTheKindChecksNameIt) {
    const auto unknown = static_cast<WeaponType>(7);
    // The second value is the parameter name that the exception carries: the two kind checks give
    // one, and the equipment lookup leaves it empty.
    const std::pair<std::function<void()>, std::string> cases[] = {
        {[&] { (void)WeaponsHelper::IsItMeleeType(unknown); }, "type"},
        {[&] { (void)WeaponsHelper::IsItRangedType(unknown); }, "type"},
        {[&] { (void)WeaponsHelper::GetUiEquipmentType(unknown); }, ""},
    };
    for (const auto& [call, name] : cases) {
        try {
            call();
            // Reached only when the call returns normally, which is itself a failure here.
            ADD_FAILURE() << "no failure for " << name;
        } catch (const ArgumentOutOfRangeException& failure) {
            EXPECT_EQ(failure.ParamName(), name);
        }
    }
    EXPECT_EQ(WeaponsHelper::GetUiEquipmentType(WeaponType::Unarmed), UiEquipmentType::Knife);
}

// Holds what the tests share: one canvas with a branch for each widget under test, a canvas with a
// long fade, two states to move between, and short ways to reach popups.
class FrameworkFaultsTest : public UiFixture {
protected:
    FrameworkFaultsTest() {
        // The branches are independent of each other: Layer serves the sorting test, Frame the
        // screen's frame, Rows the lists, Blob the tooltip and so on. Renaming a node here breaks
        // the FindChild calls of the tests that use it.
        AddCanvas<UiFaultsLayeredCanvas>(
            "include: Widgets/Screen\nUiFaultsLayeredCanvas:\n  childCanvases: Layer*\n  mainRect: Frame\n"
            "/Layer: {Canvas: {sortingOrder: 5}}\n"
            "/Frame: {active: false, Box: {fill: [40, 10, 60, 20]}}\n"
            "/Progress:\n  UiLineProgress: {progressText: Text}\n  /Text: {Label: {}}\n"
            "/Buy:\n  include: Widgets/Button\n  Box: {size: [320, 88]}\n"
            "  UiBuyButtonComponent: {buttonStyle: Green, backImage: ., content: Label, priceComponent: Price}\n"
            "  /Text: {active: false}\n"
            "  /Label:\n    Box: {fill: 0}\n    UiButtonContent: {textComponent: Name}\n    /Name: {Label: {}}\n"
            "  /Price:\n    Row: 12\n    UiButtonPriceComponent: {textComponent: Amount, backImage: ., iconImage: "
            "Icon}\n"
            "    Plate: {color: clear, blocksPointer: false}\n    /Icon: {Box: {size: 48}, Image: {}}\n"
            "    /Amount: {Label: {}}\n"
            "/Rows:\n  /Row: {UiFaultsRow: {}}\n"
            "/Scaled: {UiCameraScaleFollower: {minScale: 0.5, maxScale: 1.5}}\n"
            "/Timer:\n  UiPopupTimer: {labelTextField: Label, timeTextField: Time}\n"
            "  /Label: {Label: {}}\n  /Time: {Label: {}}\n"
            "/Blob:\n"
            "  PopUpBlob: {popUpText: Bubble/Text, leftArrow: Bubble/Left, rightArrow: Bubble/Right, topArrow: "
            "Bubble/Top, downArrow: Bubble/Down, animator: Bubble, blobHintObject: Bubble, blobRectTransform: "
            "Bubble, blobHintCloseButton: none, transformFollower: Bubble}\n"
            "  /Bubble:\n    active: false\n    Box: {size: [10, 10]}\n    UiRectTransformFollower:\n"
            "    Animator: {controller: {states: {Idle: {}, PopUpBlob_bottom: {}, PopUpBlob_left: {}, PopUpBlob_top: "
            "{}, PopUpBlob_right: {}}}}\n"
            "    /Text: {Label: {}}\n    /Left: {Box: {}}\n    /Right: {Box: {}}\n    /Top: {Box: {}}\n"
            "    /Down: {Box: {}}\n");
        // The clip raises the alpha from 0 to 1 over three seconds, long enough for a test to end
        // the transition while the fade is still running.
        AddCanvas<UiFaultsFadingCanvas>(
            "include: Widgets/Screen\nUiFaultsFadingCanvas:\n"
            "Animator: {controller: {states: {DefaultIn: {clip: {OpacityGroup.alpha: {0: 0, 3: 1}}}}}}\n");
        // Canvases, row component and states are all registered before Start.
        Components().Add<UiFaultsRow>();
        States.Add<UiFaultsHomeState>();
        States.Add<UiFaultsAwayState>();
        Start();
    }

    UiState& State(std::string_view name) { return Machine().GetState(name); }
    // Meant for use once a popup has been asked for and the canvas exists; the lookup result is
    // dereferenced at once.
    UiPopupCanvas& PopupCanvas() { return Dereference(Canvases().FindCanvas<UiPopupCanvas>()); }

    static UiPopupData Page(std::string title, UiPopupMode mode) {
        UiPopupData page;
        page.AddTitle(std::move(title)).AddPopupMode(mode);
        return page;
    }
    // Checks that the answer has come before reading its result. The ASSERT leaves only this
    // helper, so the calling test goes on after a failure.
    static void ExpectRejected(const UiPopupAnswer& answer) {
        ASSERT_TRUE(answer.AsTask().IsDone());
        EXPECT_FALSE(answer.AsTask().Result().IsAccepted);
    }
};

TEST_F(FrameworkFaultsTest, AnUrgentPopupWaitsBehindALockScreenAndEveryPopupIsAnsweredOnLeaving) {
    const auto locked = Popups().ShowPopup(Page("Locked", UiPopupMode::LockScreen));
    // Asked for while the lock screen is up: even the mode that shows a popup at once has to wait,
    // and its answer stays open.
    const auto urgent = Popups().ShowPopup(Page("Urgent", UiPopupMode::ShowImmediately));
    Settle();
    EXPECT_EQ(PopupCanvas().CurrentPopupData().Title, "Locked") << "nothing is shown over a lock screen";
    EXPECT_FALSE(urgent.AsTask().IsDone());

    // A move to another state clears both the popup on show and the one behind it. Each is
    // answered with no, so no caller is left waiting for ever.
    Machine().MoveTo(State("UiFaultsAwayState"));
    Settle();
    ExpectRejected(locked);
    ExpectRejected(urgent);
    EXPECT_FALSE(PopupCanvas().IsShown());

    // With nothing waiting behind it, the back key answers an urgent popup and closes it.
    const auto alone = Popups().ShowPopup(Page("Alone", UiPopupMode::ShowImmediately));
    Settle();
    EXPECT_TRUE(PopupCanvas().IsShown());
    // The back key must be used up by the popup: it closes, and the state machine stays where it
    // was.
    Machine().MoveBack();
    Settle();
    ExpectRejected(alone);
    EXPECT_FALSE(PopupCanvas().IsShown());
    EXPECT_TRUE(Machine().IsCurrentState(State("UiFaultsAwayState"))) << "the back key went to the popup";
}

TEST_F(FrameworkFaultsTest, WaitingPopupsComeUpNewestFirstAndAnUrgentOneHandsBackThePageItPushedAside) {
    const auto title = [&] { return PopupCanvas().CurrentPopupData().Title; };
    const auto first = Popups().ShowPopup(Page("First", UiPopupMode::Default));
    std::vector<UiPopupAnswer> waiting;
    for (const char* name : {"B", "C", "D"}) waiting.push_back(Popups().ShowPopup(Page(name, UiPopupMode::Default)));
    Settle();
    ASSERT_EQ(title(), "First");
    std::vector<std::string> order;
    // Three clicks on OK answer First, D and C, and each time the newest of those waiting comes
    // up. B is left on show at the end.
    for (int i = 0; i < 3; ++i) {
        Ui.Click("Buttons/OkButton");
        Settle();
        order.push_back(title());
    }
    EXPECT_THAT(order, ElementsAre("D", "C", "B"));
    EXPECT_TRUE(first.AsTask().Result().IsAccepted);
    Ui.Click("Buttons/CancelButton");
    Settle();
    EXPECT_FALSE(PopupCanvas().IsShown());
    for (const auto& answer : waiting) EXPECT_TRUE(answer.AsTask().IsDone());
    // The front of the vector is B, the one that was cancelled just above; C and D were accepted
    // in the loop.
    ExpectRejected(waiting.front());

    // Three pages, shown on the second tab, then turned to the third before an urgent popup pushes it aside.
    UiPopupData pages[3] = {Page("One", UiPopupMode::Default), Page("Two", UiPopupMode::Default),
                            Page("Three", UiPopupMode::Default)};
    for (int i = 0; i < 3; ++i) pages[i].AddTabText(pages[i].Title);
    // Opens the popup on its second page, so the return to the third later cannot be mistaken for
    // a return to the starting tab.
    pages[1].IsFirstTab = true;
    const auto tabbed = Popups().ShowPopup(pages[0], pages[1], pages[2]);
    Settle();
    ASSERT_EQ(title(), "Two");
    // Toggles count from 0, so this turns to the third page.
    PopupCanvas().GetNode().GetComponentsInChildren<engine::Toggle>().at(2)->SetOn(true);
    Settle();
    const auto urgent = Popups().ShowPopup(Page("Urgent", UiPopupMode::ShowImmediately));
    Settle();
    ASSERT_EQ(title(), "Urgent");
    Ui.Click("Buttons/OkButton");
    Settle();
    EXPECT_TRUE(urgent.AsTask().Result().IsAccepted);
    ASSERT_EQ(title(), "Three") << "back on the page it showed";
    Ui.Click("Buttons/OkButton");
    Settle();
    ASSERT_TRUE(tabbed.AsTask().IsDone());
    EXPECT_TRUE(tabbed.AsTask().Result().IsAccepted);
    // The answer tells which page was on show when it was given: index 2 of 0 to 2, together with
    // that page's data.
    EXPECT_EQ(tabbed.AsTask().Result().DataIndex, 2);
    EXPECT_EQ(tabbed.AsTask().Result().PopupData.Title, "Three");

    // The back key leaves a page that forbids it; a page without its ok button answers no with its one button.
    const auto locked = Popups().ShowPopup(Page("Locked", UiPopupMode::LockBackButtons));
    Settle();
    // The page refuses the back key and stays unanswered, but its cancel button still works.
    EXPECT_FALSE(PopupCanvas().TryToClose());
    Settle();
    EXPECT_EQ(title(), "Locked");
    EXPECT_FALSE(locked.AsTask().IsDone());
    Ui.Click("Buttons/CancelButton");
    Settle();
    ExpectRejected(locked);
    // Elsewhere it answers as the back arrow does, and the popup goes.
    const auto plain = Popups().ShowPopup(Page("Plain", UiPopupMode::Default));
    Settle();
    EXPECT_TRUE(PopupCanvas().TryToClose());
    Settle();
    ExpectRejected(plain);
    EXPECT_FALSE(PopupCanvas().IsShown());
    const auto notice = Popups().ShowPopup(Page("Notice", UiPopupMode::WithoutOkButton));
    Settle();
    EXPECT_EQ(Ui.TryFind("Buttons/OkButton"), nullptr);
    auto& only = Ui.Find("Buttons/CancelButton");
    // With no OK button, the cancel button takes over its caption. The answer it gives is still
    // no, as checked below.
    EXPECT_EQ(Dereference(only.GetComponentInChildren<engine::Label>()).Text,
              Core().GameData().LocalizationStrings().OkButton());
    Ui.Click(only);
    Settle();
    ExpectRejected(notice);
}

TEST_F(FrameworkFaultsTest, APopupWithTabsKeepsTheHeightOfItsTallestPageOnEachTab) {
    UiPopupData brief = Page("Training", UiPopupMode::Default);
    brief.AddTabText("Cash").AddDescription(UiSpriteData(), "Short.");
    UiPopupData wordy = Page("Training", UiPopupMode::Default);
    wordy.AddTabText("Video").AddDescription(
        UiSpriteData(),
        "A longer text that takes more than one line of the window: watch a video to the end and the "
        "fighter trains at once, with nothing spent, as often as the day allows.");
    const auto answer = Popups().ShowPopup(brief, wordy);
    Settle();
    auto& window = engine::Box::Of(Dereference(PopupCanvas().GetNode().FindChild("Window")));
    const auto tabs = PopupCanvas().GetNode().GetComponentsInChildren<engine::Toggle>();
    ASSERT_GE(tabs.size(), 2u);
    // Measured on the short page. If the window were sized by the page on show, the turn to the
    // wordy page would make it grow.
    const float onTheFirst = window.Height();
    tabs[1]->SetOn(true);
    Settle();
    ASSERT_EQ(PopupCanvas().CurrentPopupData().TabText, "Video");
    EXPECT_EQ(window.Height(), onTheFirst) << "the window kept its place from tab to tab";
    tabs[0]->SetOn(true);
    Settle();
    EXPECT_EQ(window.Height(), onTheFirst);

    // Alone, the short page takes only the room it needs.
    Machine().MoveTo(State("UiFaultsAwayState"));
    Settle();
    ExpectRejected(answer);
    Popups().ShowPopup(brief);
    Settle();
    // Shows that the height kept before came from the wordy page and was not simply the window's
    // smallest.
    EXPECT_LT(window.Height(), onTheFirst);
}

TEST_F(FrameworkFaultsTest, InnerCanvasesStayTheirDesignedStepAboveHoweverOftenTheCanvasIsShown) {
    auto& canvas = Canvases().CreateCanvas<UiFaultsLayeredCanvas>();
    const auto& layer = Dereference(Dereference(canvas.GetNode().FindChild("Layer")).GetComponent<engine::Canvas>());
    for (int shown = 0; shown < 3; ++shown) {
        canvas.Show();
        Ui.Step();
        // The layout gives the inner canvas 5, and the base order comes on top of it. If each
        // showing added the base to the last result, the second round would already be one base
        // too high.
        EXPECT_EQ(layer.SortingOrder, 5 + UiCanvas::DefaultSorterOrder) << "shown " << shown + 1 << " times";
        canvas.Hide();
    }
}

TEST_F(FrameworkFaultsTest, TheScreensFrameFillsTheWidthWhereNoNotchTakesRoomAndKeepsItsHeight) {
    auto& canvas = Canvases().CreateCanvas<UiFaultsLayeredCanvas>();
    engine::Node& frame = Dereference(canvas.GetNode().FindChild("Frame"));
    canvas.Show();
    Ui.Step();
    EXPECT_TRUE(frame.IsActive());
    const engine::Box& box = engine::Box::Of(frame);
    // The layout's fill is 40 left, 10 top, 60 right and 20 bottom. Showing the canvas sets the
    // two sides to 0, as no notch takes room here, and keeps 10 and 20.
    EXPECT_EQ(box.Margins(), (engine::Insets{.Left = 0, .Top = 10, .Right = 0, .Bottom = 20}));
    EXPECT_EQ(box.AnchorMin, (engine::Vec2{0, 0}));
    EXPECT_EQ(box.AnchorMax, (engine::Vec2{1, 1}));
}

TEST_F(FrameworkFaultsTest, ALabelWhoseTextIdTheGameDataLacksKeepsItsTextAndSaysWhichLabelItIs) {
    engine::Node& root = engine::Node::Create("Panel");
    // The node gets a parent because the logged message names both the label's own node and the
    // root above it.
    engine::Node& node = engine::Node::Create("Caption", &root);
    auto& label = node.AddComponent<engine::Label>();
    auto& setter = node.AddComponent<UiLocalizationSetter>();
    const GameData* gameData = Core().Find<GameData>();
    ASSERT_NE(gameData, nullptr);
    for (const char* id : {"", "NoSuchText"}) {
        SCOPED_TRACE(id);
        label.Text = "before";
        setter.LocalizationStringId = id;
        setter.UpdateText(gameData);
        EXPECT_EQ(label.Text, "before");
        // TakeErrors empties the list as it reads it, so each id has to log its one message
        // afresh.
        EXPECT_THAT(TakeErrors(), ElementsAre("localization with id: " + std::string(id) +
                                              " not found, gameobject name: Caption, root transform name: Panel"));
    }
    // A known id on the same setter shows that the failed lookups did not stop it from working.
    setter.LocalizationStringId = "OkButton";
    setter.UpdateText(gameData);
    EXPECT_NE(label.Text, "before");
    setter.UpdateText(nullptr);  // nothing to look in: nothing changes, nothing is said
    EXPECT_THAT(TakeErrors(), IsEmpty());
}

TEST_F(FrameworkFaultsTest, ALocalisedTextGoesThroughItsLabelSoThatALabelInCapitalsShowsItInCapitals) {
    engine::Node& node = engine::Node::Create("Caption");
    auto& label = node.AddComponent<UiText>();
    // Capitals are a setting of the label, so the setter has to hand its text to the label's own
    // setter for the change to take place.
    label.SetIsUpperCase(true);
    auto& setter = node.AddComponent<UiLocalizationSetter>();
    const GameData* gameData = Core().Find<GameData>();
    ASSERT_NE(gameData, nullptr);
    setter.LocalizationStringId = "CancelButton";
    setter.UpdateText(gameData);
    const std::string text = gameData->GetLocalizationString("CancelButton").Text.Value();
    // A text that had capitals only would pass whether or not the label changed it.
    ASSERT_NE(text, ToUpper(text)) << "a text with small letters shows the difference";
    EXPECT_EQ(label.Text, ToUpper(text));
}

TEST_F(FrameworkFaultsTest, AListThatIsResetTakesTheRecordsAddedAfterwards) {
    auto& canvas = Canvases().CreateCanvas<UiFaultsLayeredCanvas>();
    UiPoolDataAccepter<UiFaultsRow> rows(
        Dereference(Dereference(canvas.GetNode().FindChild("Rows/Row")).GetComponent<UiFaultsRow>()), false);
    const auto record = [](std::string id) {
        auto data = std::make_shared<UiData>();
        data->Id = std::move(id);
        return UiDataRef(std::move(data));
    };
    rows.SetData({record("a"), record("b")});
    rows.Reset();
    // The flag adds to what the list holds instead of replacing it. After the reset that is
    // nothing, so one row must come out and not three.
    rows.SetData({record("c")}, true);
    EXPECT_FALSE(rows.HasWaitingData());
    const auto shown = rows.Elements();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0]->Data()->Id, "c");
}

TEST_F(FrameworkFaultsTest, AnEmptyListGivenForLaterWaitsUntilItsRowsAreHidden) {
    auto& canvas = Canvases().CreateCanvas<UiFaultsLayeredCanvas>();
    UiPoolDataAccepter<UiFaultsRow> rows(
        Dereference(Dereference(canvas.GetNode().FindChild("Rows/Row")).GetComponent<UiFaultsRow>()), false);
    auto data = std::make_shared<UiData>();
    data->Id = "a";
    rows.SetData({UiDataRef(std::move(data))});
    EXPECT_FALSE(rows.DataUpdated());
    // A list taken before the change, so that the old row can still be looked at after the
    // accepter has let it go.
    const auto shown = rows.Elements();
    ASSERT_EQ(shown.size(), 1u);

    // The last argument puts the update off: the accepter takes the new, empty list but does not
    // touch its rows until UpdateElementsData runs. An empty list must still count as a change, or
    // the old row would stay on the screen.
    rows.SetData({}, false, false);
    EXPECT_TRUE(rows.DataUpdated()) << "the old row is still to be hidden";
    EXPECT_TRUE(shown[0]->GetNode().IsActiveSelf());
    rows.UpdateElementsData();
    EXPECT_FALSE(rows.DataUpdated());
    EXPECT_FALSE(shown[0]->GetNode().IsActiveSelf());
}

TEST_F(FrameworkFaultsTest, AProgressLineRefusesAZeroMaximumAndKeepsTheOneBefore) {
    auto& canvas = Canvases().CreateCanvas<UiFaultsLayeredCanvas>();
    canvas.Show();
    auto& line = Dereference(Dereference(canvas.GetNode().FindChild("Progress")).GetComponent<UiLineProgress>());
    line.SetMaximumValue(10);
    line.SetCurrentValue(4);
    // A reference into the label, so the later check reads the text as it then stands.
    const auto& text = Dereference(canvas.GetNode().FindChild("Progress/Text")).GetComponent<engine::Label>()->Text;
    EXPECT_EQ(text, "4/10");
    EXPECT_THROW(line.SetMaximumValue(0), ArgumentException);
    line.SetCurrentValue(5);
    // The 10 in the text shows that the refused maximum did not replace the one before, and that
    // the line still takes new values.
    EXPECT_EQ(text, "5/10");
}

TEST_F(FrameworkFaultsTest, AShortPurchaseGoesOnOnceTheExchangeIsAnsweredWhetherOrNotItRan) {
    // Brings an item to a given count by sending the difference, since the command takes changes
    // and not totals.
    const auto hold = [&](const char* id, std::int32_t count) {
        auto change = std::make_shared<ItemTransactionCommand>();
        change->ItemChanges.Ensure().Add(id, count - Player.World().Strategy().Items.GetQuantity(id));
        Player.Run(change);
    };
    hold("Money", 0);
    // With no Money and a price of 60, the exchange needs 3 lots of 25 for 3 RealMoney, so 100
    // leaves no second shortage in the way.
    hold("RealMoney", 100);
    auto& canvas = Canvases().CreateCanvas<UiFaultsLayeredCanvas>();
    canvas.Show();
    engine::Node& buy = Dereference(canvas.GetNode().FindChild("Buy"));
    Dereference(buy.GetComponent<UiBuyButtonComponent>()).SetPrice(ItemsWithQuantity({{"Money", 60}}));
    int bought = 0;
    Dereference(buy.GetComponent<UiBuyButtonComponent>()).OnClick.Connect(canvas, [&] { ++bought; });
    Settle();

    // Cancelled, then accepted but not run, since nothing is bought while offline: the click reaches the screen
    // each time, and the screen's own purchase meets the rules as the player stands.
    int answers = 0;
    for (const char* answer : {"CancelButton", "BuyButton"}) {
        SCOPED_TRACE(answer);
        Ui.Click(buy);
        Settle();
        ASSERT_TRUE(PopupCanvas().IsShown()) << "the exchange is offered first";
        // The count still equals the answers given in earlier rounds, so the touch itself has not
        // reached the screen.
        EXPECT_EQ(bought, answers) << "nothing before the answer";
        Ui.Click(
            Dereference(PopupCanvas().GetNode().FindChild("Window/ButtonsContainer/Buttons/" + std::string(answer))));
        Settle();
        // One more click has arrived after the answer, whichever of the two buttons gave it.
        EXPECT_EQ(bought, ++answers);
        EXPECT_FALSE(PopupCanvas().IsShown());
    }
    EXPECT_EQ(Player.World().Strategy().Items.GetQuantity("Money"), 0) << "no lot was bought";
    TakeErrors();
}

TEST_F(FrameworkFaultsTest, ACardWithoutWeaponsShowsNoneAndOneWithoutAnEntityOffersNoUpgrade) {
    const auto& gameData = Core().GameData();
    const PlaycardTemplate* playcard = nullptr;
    // Picks a card that has a weapon in the game data, so that the cases below differ only in what
    // the cache holds for it.
    for (const auto& each : gameData.GetPlaycardTemplates()) {
        if (each.Weapons.Count() > 0) playcard = &each;
    }
    ASSERT_NE(playcard, nullptr);
    const WeaponTemplate& weapon = gameData.GetWeaponTemplate(playcard->Weapons.begin()->Id);

    ItemsCache cache(Core());
    const auto listOf = [&](std::vector<Shared<WeaponData>> weapons) {
        cache.WeaponsData[playcard].Ensure() = std::move(weapons);
    };
    auto armed = std::make_shared<WeaponData>();
    // Only the template is filled in; the range and damage expected below come from it.
    armed->WeaponTemplate = &weapon;
    struct Case {
        const char* Name;
        std::function<void()> Arrange;
        std::string Zone;
    };
    // An empty zone marks the cases without a weapon, which must also report a critical chance and
    // damage of 0. A missing list and an empty one have to give the same result.
    for (const Case& test : std::initializer_list<Case>{
             {"no list", [&] { cache.WeaponsData.Remove(playcard); }, ""},
             {"an empty list", [&] { listOf({}); }, ""},
             {"a weapon", [&] { listOf({armed}); }, WeaponsHelper::GetWeaponRange(weapon)},
         }) {
        SCOPED_TRACE(test.Name);
        test.Arrange();
        // A new card for each case, so nothing read from the cache before can carry over.
        PlaycardData card(Core());
        ASSERT_NO_THROW(card.SetPlaycardTemplate(*playcard, cache));
        EXPECT_EQ(card.WeaponAttackZone(), test.Zone);
        if (test.Zone.empty()) {
            EXPECT_EQ(card.WeaponCriticalChance(), 0);
            EXPECT_EQ(card.WeaponDamage(), 0);
        } else {
            EXPECT_EQ(card.WeaponDamage(), weapon.DamageHitPoints);
        }

        // Only an owned card can be upgraded.
        ASSERT_NO_THROW(Popups().ShowPlaycardUpdatePopup(card));
        Settle();
        EXPECT_FALSE(PopupCanvas().IsShown());
    }
    // A card that was not even given a template must be refused in the same quiet way.
    ASSERT_NO_THROW(Popups().ShowPlaycardUpdatePopup(PlaycardData(Core())));
    Settle();
    EXPECT_FALSE(PopupCanvas().IsShown());
}

TEST_F(FrameworkFaultsTest, ALinkIsReadByItsExactKeysWithItsValuesDecoded) {
    auto& links = Core().UiService.UiHelper<DynamicLinksHelper>();
    ASSERT_GT(Core().GameData().GetSpecialOffers().Count(), 0);
    const SpecialOffer& offer = *Core().GameData().GetSpecialOffers().begin();
    const auto open = [&](const std::string& query) {
        // The link is raised first and handled by a separate call; the offer it leads to is then
        // read from the parameters of the state machine.
        DeepLinks::Current().LinkReceived.Raise(ReceivedDeepLink{std::string(DeepLinks::BaseAddress) + "?" + query});
        links.HandleDynamicLink();
        Settle();
        return Machine().Parameters.SpecialOffer.Value();
    };
    std::string escaped;
    // Escapes every byte, even plain letters, so that \"A\" becomes \"%41\" and an undecoded id
    // cannot match. The unsigned type keeps bytes above 127 at two hex digits.
    for (const unsigned char c : offer.Id) escaped += fmt::format("%{:02X}", c);

    const std::string type = "linkType=LocalNotificationSpecialOfferEndsSoon";
    // The prefix turns the key into \"mylinkType\", which a search for the text \"linkType=\"
    // would still find. The refused links come before the good one, so its offer cannot be what
    // they are judged by.
    EXPECT_EQ(open("my" + type + "&specialOffer=" + offer.Id), nullptr) << "a key that only ends in linkType";
    EXPECT_EQ(open(type + "&mainspecialOffer=" + offer.Id), nullptr) << "a key that only ends in specialOffer";
    EXPECT_EQ(open(type + "&specialOffer=" + escaped), &offer) << "values come escaped";
}

TEST_F(FrameworkFaultsTest, AnOfferNotSeenYetIsMarkedAndAWorldWithoutItsShopMarksNone) {
    auto& marks = Core().UiService.UiHelper<UiMarkerHelper>();
    ASSERT_GT(Core().GameData().GetSpecialOffers().Count(), 0);
    const SpecialOffer& offer = *Core().GameData().GetSpecialOffers().begin();
    // Puts the offer straight into the shop with an end a day ahead, so the test does not wait for
    // the world to make one active.
    Player.Helpers().Shop.GetShop().ActiveSpecialOffers.Set(offer.Id, TimeSpan::FromDays(1).Ticks);
    EXPECT_TRUE(marks.HaveNewSpecialOffer());

    auto& tags = Player.World().World.TagManager;
    Entity* shop = tags.GetEntity(ShopHelper::SHOP_TAG);
    // The shop is found by its tag, so taking the tag away gives a world without one. It is
    // registered again below because the last check needs the shop back.
    tags.Unregister(ShopHelper::SHOP_TAG);
    EXPECT_FALSE(marks.HaveNewSpecialOffer()) << "no shop, no offer";
    tags.Register(ShopHelper::SHOP_TAG, *shop);

    marks.SpecialOfferChecked(offer);
    // The offer is still active here; only having been looked at takes its mark away.
    EXPECT_FALSE(marks.HaveNewSpecialOffer());
}

TEST_F(FrameworkFaultsTest, AnOfferBoughtForItemsIsBoughtOnlyWhenTheServerTakesTheCommand) {
    const SpecialOffer* offer = nullptr;
    for (const auto& each : Core().GameData().GetSpecialOffers()) {
        // Looks for an offer that is paid for with items and not with an in-app purchase.
        if (!each.InAppPurchase && each.SpecialOfferPurchase) offer = &each;
    }
    ASSERT_NE(offer, nullptr);
    const ItemWithQuantity& cost = *offer->SpecialOfferPurchase->Cost;
    auto pay = std::make_shared<ItemTransactionCommand>();
    // Adds the whole cost to what the player already has, so the refusal at the end cannot come
    // from a shortage.
    pay->ItemChanges.Ensure().Add(cost.Item->Id, cost.Quantity);
    Player.Run(pay);

    auto& offers = Core().UiService.UiHelper<UiSpecialOffersHelper>();
    const auto bought = offers.BuySpecialOffer(*offer);
    Settle();
    ASSERT_TRUE(PopupCanvas().IsShown()) << "the player is asked first";
    const auto& price = PopupCanvas().CurrentPopupData().Price;
    ASSERT_TRUE(price) << "and told how much gold goes";
    EXPECT_EQ(price->GetValueOrDefault(cost.Item->Id), cost.Quantity);
    Ui.Click(Dereference(PopupCanvas().GetNode().FindChild("Window/ButtonsContainer/Buttons/BuyButton")));
    Settle();
    ASSERT_TRUE(bought.IsDone());
    // Accepting the popup is not yet a purchase: the result follows the server's answer to the
    // command, and here that is a refusal.
    EXPECT_FALSE(bought.Result()) << "the command is refused while offline";
    TakeErrors();
}

TEST_F(FrameworkFaultsTest, AnOfferPictureThatCannotBeHadIsReportedWithTheClientsDownloads) {
    auto& offers = Core().UiService.UiHelper<UiSpecialOffersHelper>();
    const std::string url = UiSpecialOffersHelper::CreateUrl("NoSuchOffer");
    auto picture = offers.LoadImage("NoSuchOffer");
    // Gives the download 100 frames at most; the assertion after the loop tells a load that failed
    // from one that never ended.
    for (int frame = 0; frame < 100 && !picture.IsDone(); ++frame) Ui.Step();
    ASSERT_TRUE(picture.IsDone());
    EXPECT_FALSE(picture.Result());
    const std::string log = MemoryLogs::Contents();
    EXPECT_THAT(log, HasSubstr("#GameCore #CoreService start loading url " + url));
    // The name appears in small letters in the path, and the pattern allows any number of spaces
    // before the message.
    EXPECT_THAT(log, testing::ContainsRegex("#GameCore #CoreService +Unable to load promo/nosuchoffer/"));
    EXPECT_THAT(TakeErrors(), ElementsAre(testing::StartsWith(" Unable to load " + url)));
}

TEST_F(FrameworkFaultsTest, TheBackKeyClosesATooltipBeforeItGoesBackAndATooltipClosesByItselfAfterTwoSeconds) {
    auto& canvas = Canvases().CreateCanvas<UiFaultsLayeredCanvas>();
    canvas.Show();
    engine::Node& bubble = Dereference(canvas.GetNode().FindChild("Blob/Bubble"));
    Popups().PopUpBlob = Dereference(Dereference(canvas.GetNode().FindChild("Blob")).GetComponent<PopUpBlob>());
    // Away is entered from the home state, so the back key has somewhere to go once no tooltip is
    // in its way.
    Machine().MoveTo(State("UiFaultsAwayState"));
    Settle();

    InputHelper input(Core().UiService);
    const auto pressBack = [&] {
        // Press and release each get a frame of their own, with the helper updated after it, as a
        // real key would arrive.
        for (const bool isPress : {true, false}) {
            engine::Input::Current().Feed(engine::KeyInput{engine::Key::Back, isPress});
            Ui.Step();
            input.Update();
        }
        Settle();
    };
    const auto show = [&] {
        Popups().ShowBlobPopUp("Hint", PopUpPosition::Up, Dereference(canvas.GetNode().FindChild("Buy")), {0, 60, 0});
        Ui.Step();
        ASSERT_TRUE(PopUpBlob::IsOpened());
        ASSERT_TRUE(bubble.IsActive());
        // The layout made the bubble 10 by 10, so this size was set by the showing.
        EXPECT_EQ(engine::Box::Of(bubble).Size(), engine::Vec2(400, 100));
        EXPECT_EQ(Dereference(bubble.FindChild("Text")).GetComponent<engine::Label>()->Text, "Hint");
        EXPECT_TRUE(Dereference(bubble.FindChild("Down")).IsActive()) << "the arrow points down at the target";
        EXPECT_FALSE(Dereference(bubble.FindChild("Top")).IsActive());
    };

    show();
    // The first press closes the tooltip and nothing else; only the second one reaches the state
    // machine and goes back to the home state.
    pressBack();
    EXPECT_FALSE(PopUpBlob::IsOpened());
    EXPECT_FALSE(bubble.IsActive());
    EXPECT_TRUE(Machine().IsCurrentState(State("UiFaultsAwayState")));
    pressBack();
    EXPECT_TRUE(Machine().IsCurrentState(State("UiFaultsHomeState")));
    Popups().ClosePopUp();  // with none open
    EXPECT_FALSE(PopUpBlob::IsOpened());

    show();
    // 19 frames of 0.1 seconds make 1.9, still inside the two seconds; three more pass the limit
    // at 2.2.
    Engine.Step(19, 0.1f);
    EXPECT_TRUE(bubble.IsActive()) << "1.9 seconds";
    Engine.Step(3, 0.1f);
    EXPECT_FALSE(bubble.IsActive());
    EXPECT_FALSE(PopUpBlob::IsOpened());

    show();
    Engine.Step(1, 1.0f);
    EXPECT_TRUE(bubble.IsActive());
    // One long frame goes from about 1.0 to 2.5 seconds. The tooltip must close on it, though no
    // frame falls on the two seconds themselves.
    Engine.Step(1, 1.5f);
    EXPECT_FALSE(bubble.IsActive()) << "it closes on the frame that takes it past its time";
}

TEST_F(FrameworkFaultsTest, ACountdownRunsOnTheGameClockUntilItsCanvasIsDestroyed) {
    auto& canvas = Canvases().CreateCanvas<UiFaultsLayeredCanvas>();
    canvas.Show();
    Ui.Step(2);
    auto& timer = Dereference(Dereference(canvas.GetNode().FindChild("Timer")).GetComponent<UiPopupTimer>());
    ASSERT_TRUE(Core().UiService.IsSubscribedOnEachSecondUpdate(timer));
    const std::string& shown =
        Dereference(canvas.GetNode().FindChild("Timer/Time")).GetComponent<engine::Label>()->Text;

    timer.SetTimer("Ends in", 90.0f);
    EXPECT_EQ(shown, "0:01:30");
    // Two seconds of game time take 90 seconds down to 88, shown as 0:01:28.
    Pass(2);
    EXPECT_EQ(shown, "0:01:28");
    // An end five minutes in the past shows as zero and not as a negative time.
    timer.SetTimerByGameTime("Ended", Player.World().Time.Span() - TimeSpan::FromMinutes(5));
    EXPECT_EQ(shown, "0:00:00");

    // Both timer and shown refer into this canvas and must not be used from here on. The second
    // that passes below would still reach the timer if its subscription had outlived it.
    Canvases().DestroyCanvas(canvas);
    Ui.Step(2);
    Pass(1);  // the countdown has gone with its canvas
}

TEST_F(FrameworkFaultsTest, AnElementScalesWithTheZoomAndStaysAtItsSmallestWhenTheRangeIsEmpty) {
    // Stands in for the camera, so that the zoom and its range can be set freely, even to an empty
    // range.
    struct Zoom final : engine::Component, ICameraZoom {
        float CurrentPercentZoom() const override { return Current; }
        float MinZoomPrc() const override { return Min; }
        float MaxZoomPrc() const override { return Max; }
        float Current = 0;
        float Min = 0;
        float Max = 0;
    };
    auto& canvas = Canvases().CreateCanvas<UiFaultsLayeredCanvas>();
    canvas.Show();
    engine::Node& scaled = Dereference(canvas.GetNode().FindChild("Scaled"));
    auto& zoom = engine::Node::Create("Camera").AddComponent<Zoom>();
    Dereference(scaled.GetComponent<UiCameraScaleFollower>()).SetCameraController(zoom);

    struct Case {
        float Current, Min, Max, Scale;
    };
    // The place in the range is carried over to the scale range of 0.5 to 1.5. For 0.35 in 0.2 to
    // 0.8 that is 0.15 / 0.6 = 0.25, so 0.5 + 0.25 = 0.75. Values outside are held at the ends,
    // and 0.5 to 0.5, which would divide by zero, gives 0.5.
    for (const Case& test : {Case{0.5f, 0.2f, 0.8f, 1}, Case{0.1f, 0.2f, 0.8f, 0.5f}, Case{0.9f, 0.2f, 0.8f, 1.5f},
                             Case{0.35f, 0.2f, 0.8f, 0.75f}, Case{0.5f, 0.5f, 0.5f, 0.5f}}) {
        SCOPED_TRACE(testing::Message() << test.Current << " of " << test.Min << ".." << test.Max);
        zoom.Current = test.Current;
        zoom.Min = test.Min;
        zoom.Max = test.Max;
        Ui.Step();
        EXPECT_NEAR(scaled.LocalScale().X, test.Scale, 1e-5f);
        EXPECT_NEAR(scaled.LocalScale().Y, test.Scale, 1e-5f);
    }
}

TEST_F(FrameworkFaultsTest, TheShortfallIsOfferedAtOnceAndLeadsToTheBankOfThatCurrency) {
    struct Case {
        const char* ItemId;
        std::int32_t RealCost;
        BankMode Mode;
    };
    const auto open = Popups().ShowPopup(Page("Open", UiPopupMode::Default));
    // The cost is given with either sign: both 50 and -50 count as fifty asked.
    for (const Case& test : {Case{"RealMoney", 50, BankMode::Gold}, Case{"DroneCharge", -50, BankMode::Drones},
                             Case{"Money", 50, BankMode::Bucks}}) {
        SCOPED_TRACE(test.ItemId);
        auto change = std::make_shared<ItemTransactionCommand>();
        change->ItemChanges.Ensure().Add(test.ItemId, 20 - Player.World().Strategy().Items.GetQuantity(test.ItemId));
        Player.Run(change);
        // Cleared for each case, so the bank that one case led to is not what the next one reads.
        Machine().Parameters.BankMode.SetSilently(BankMode{});

        Popups().ShowNotEnoughMoney(test.ItemId, test.RealCost);
        Settle();
        ASSERT_NE(PopupCanvas().CurrentPopupData().Title, "Open") << "it comes over the open popup";
        const auto& window = Dereference(PopupCanvas().GetNode().FindChild("Window"));
        // Each case starts with 20 held, so a cost of 50 leaves a shortfall of 30.
        EXPECT_EQ(Dereference(window.FindChild("Currency/DescriptionText")).GetComponent<engine::Label>()->Text, "30");
        Ui.Click(Dereference(window.FindChild("ButtonsContainer/Buttons/OkButton")));
        Settle();
        EXPECT_EQ(Machine().Parameters.BankMode.Value(), test.Mode);
    }
    TakeErrors();  // there is no bank to go to here
}

TEST_F(FrameworkFaultsTest, ALayoutWithoutACanvasFailsItsCreationNamingWhatIsMissing) {
    // The layout has a box but no canvas component, so it loads well and fails only when the
    // canvas is looked for in it.
    Engine.Mount({{"assets/ui/prefabs/uifaultsbarecanvas.prefab", "Box: {}\n"}});
    const auto made = Canvases().CreateCanvasAsync("UiFaultsBareCanvas");
    for (int i = 0; i < 100 && made.IsPending(); ++i) Ui.Step();
    ASSERT_TRUE(made.IsDone());
    // Reading the result brings out the failure that the task kept. The creation by task misses
    // the base class UiCanvas, while the direct one below names the class it was asked for.
    EXPECT_EQ(FailureText([&] { made.Result(); }),
              "Can't find Component <color=brown>UiCanvas</color> on prefab: uifaultsbarecanvas");
    EXPECT_EQ(FailureText([&] { Canvases().CreateCanvas("UiFaultsBareCanvas"); }),
              "Can't find Component <color=brown>UiFaultsBareCanvas</color> on prefab: uifaultsbarecanvas");
    // A failed creation must leave nothing behind that a later lookup could find.
    EXPECT_EQ(Canvases().FindCanvas("UiFaultsBareCanvas"), nullptr);
    TakeErrors();
}

TEST_F(FrameworkFaultsTest, ACanvasWhoseAnimationOutlastsTheStatesTransitionStillEndsItsOwn) {
    auto& canvas = Canvases().CreateCanvas<UiFaultsFadingCanvas>();
    const UiStateMoveTransition transition{&State("UiFaultsAwayState"), &State("UiFaultsHomeState"),
                                           StateMoveType::Forward};
    const engine::CancellationSource cancellation;
    const auto running = canvas.RunTransition(transition, CanvasTransitionType::Show, cancellation.Token());
    // Five frames are far fewer than the three seconds of the fade, so the transition is caught in
    // the middle.
    Ui.Step(5);
    ASSERT_TRUE(running.IsPending()) << "the fade is still on";
    const auto& fade = Dereference(canvas.GetComponent<engine::OpacityGroup>());
    ASSERT_TRUE(fade.IsEnabled());

    cancellation.Cancel();
    Ui.Step();
    // Cancelling cuts the animation short but does not cancel the transition itself: the task ends
    // as a success, with the canvas on show and the opacity group switched off.
    EXPECT_EQ(running.Status(), engine::TaskStatus::Succeeded);
    EXPECT_FALSE(fade.IsEnabled()) << "the end of the transition lets go of the fade";
    EXPECT_TRUE(canvas.IsShown());
}

}  // namespace
}  // namespace scorvex::test

// The small elements of the city's screens at their edges: a quest row without a reward or with one that has no icon,
// goals of nothing, leagues without a span, cards pushed away from the point they stand on, changers, toggles, the
// wheel's arrow, and the buttons with their styles.

#include <gmock/gmock.h>

#include "client/core/accounts/account_info.h"
#include "client/core/session/connection_service.h"
#include "client/ui/framework/ui_canvas.h"
#include "client/ui/resources/colors.h"
#include "client/ui/resources/resources.h"
#include "client/ui/widgets/button_styles.h"
#include "client/ui/widgets/buttons.h"
#include "client/ui/widgets/casino_wheel_arrow.h"
#include "client/ui/widgets/changers.h"
#include "client/ui/widgets/daily_quest_element.h"
#include "client/ui/widgets/fitters.h"
#include "client/ui/widgets/item_displays.h"
#include "client/ui/widgets/labels.h"
#include "client/ui/widgets/rating_rows.h"
#include "client/ui/widgets/styled_button.h"
#include "client/ui/widgets/toggles.h"
#include "client/ui/widgets/ui_extensions.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/world/shapes.h"
#include "shared/data/game_data.h"
#include "shared/data/strategy/items.h"
#include "shared/data/strategy/quests.h"
#include "shared/data/strategy/rewards.h"
#include "shared/data/strategy/tournaments.h"
#include "shared/server_api/profile_messages.h"
#include "shared/world/identity.h"
#include "tests/support/client/ui_fixture.h"

namespace scorvex {

/// Holds one of each element.
class UiWidgetsTestCanvas final : public UiCanvas {
public:
    static const RecordType& Table();
};

}  // namespace scorvex

#include "engine/scene/fields.h"

namespace scorvex {
// The second argument repeats the base class from the declaration above, so the two have to change
// together. The class name is also the key that the layout in WidgetsTest uses for its root
// component.
SCORVEX_COMPONENT(UiWidgetsTestCanvas, UiCanvas)
}  // namespace scorvex

namespace scorvex::test {
namespace {

using enum UiButtonStyleEnum;
using enum UiBuyButtonStatus;
using UiColorHelper::GetColorByHexCode;

// Reads the shared style of a button and asks it for a colour per status. Running out of money may
// change the back but not the text, so one Text column serves both Ok and NotEnoughMoney. The
// disabled back is the same constant for the whole table, while the disabled text comes in two
// shades of translucency, one white and one black.
TEST(ButtonStylesTest, EachStyleColoursItsBackAndContentByStatus) {
    struct Case {
        UiButtonStyleEnum Style;
        const char* Back;
        const char* WrongBack;
        engine::Color Text;
        const char* DisabledText;
    };
    const engine::Color black = engine::Color::Black();
    const engine::Color white = engine::Color::White();
    // Blue lists the same back twice because it looks the same when the player cannot pay; Red
    // goes from F70000 to d01818. A six-digit code such as 00d2ff leaves out the alpha, while the
    // eight-digit ones spell it out.
    for (const Case& test : std::initializer_list<Case>{
             {Blue, "2142D0FF", "2142D0FF", white, "FFFFFF55"},
             {DarkBlue, "5b13ffFF", "5b13ffFF", white, "00000055"},
             {Violet, "7D1AEDFF", "5b13ffFF", black, "00000055"},
             {NeonGreen, "00ff00FF", "062c06FF", black, "00000055"},
             {LightBlue, "00d2ff", "187589", black, "00000055"},
             {Green, "2ea555FF", "2ea555FF", black, "00000055"},
             {Brown, "53432eFF", "53432eFF", black, "00000055"},
             {Yellow, "FCD22BFF", "c2a019", black, "00000055"},
             {Red, "F70000FF", "d01818FF", black, "00000055"},
             {Pink, "B334A9", "B334A9", white, "00000055"},
             {Gray, "454B5EFF", "454B5EFF", white, "FFFFFF55"},
         }) {
        SCOPED_TRACE(EnumName(test.Style));
        const auto* style = UiButtonComponentStyle::GetStyle(test.Style);
        // Asserted rather than expected, because the lines below dereference the pointer and a
        // missing style would crash the whole run.
        ASSERT_NE(style, nullptr);
        EXPECT_EQ(style->BackStyle.GetColor(Ok), GetColorByHexCode(test.Back));
        EXPECT_EQ(style->BackStyle.GetColor(NotEnoughMoney), GetColorByHexCode(test.WrongBack));
        EXPECT_EQ(style->BackStyle.GetColor(Disabled), UiColor::DisabledButtonBack);
        EXPECT_EQ(style->TextStyle.GetColor(Ok), test.Text);
        EXPECT_EQ(style->TextStyle.GetColor(NotEnoughMoney), test.Text);
        EXPECT_EQ(style->TextStyle.GetColor(Disabled), GetColorByHexCode(test.DisabledText));
    }
    // None is a valid value that means "no style" and gives null, so callers have to check for it.
    // A number outside the enum throws instead. If a new style ever takes the value 12, the next
    // line stops checking an unknown one.
    EXPECT_EQ(UiButtonComponentStyle::GetStyle(None), nullptr);
    EXPECT_THROW(UiButtonComponentStyle::GetStyle(static_cast<UiButtonStyleEnum>(12)), ArgumentOutOfRangeException);
    // The lookup of Red succeeds in the table above, so it is the colour lookup of the unknown
    // status that throws here.
    EXPECT_THROW(UiButtonComponentStyle::GetStyle(Red)->BackStyle.GetColor(static_cast<UiBuyButtonStatus>(3)),
                 ArgumentOutOfRangeException);
}

// The back of a price entry shows only while the player cannot pay it; its icon keeps one colour.
TEST(ButtonStylesTest, APriceEntryIsColouredByItsButtonsStyleAndItsCurrency) {
    // Unlike the button style, which comes back as a pointer, this one is composed from two keys:
    // the button's style picks the colours and the currency's item name picks the icon.
    const auto yellow = UiPriceComponentStyle::GetStyle(Yellow, "RealMoney");
    EXPECT_EQ(yellow.BackStyle.GetColor(Ok), GetColorByHexCode("00000000"));
    EXPECT_EQ(yellow.BackStyle.GetColor(NotEnoughMoney), GetColorByHexCode("967c22FF"));
    // A disabled entry looks like a payable one at the back: eight zeros mean no colour and no
    // opacity, so nothing is drawn behind the price.
    EXPECT_EQ(yellow.BackStyle.GetColor(Disabled), GetColorByHexCode("00000000"));
    EXPECT_EQ(yellow.TextStyle.GetColor(Ok), engine::Color::Black());
    EXPECT_EQ(yellow.TextStyle.GetColor(NotEnoughMoney), GetColorByHexCode("F81B20FF"));
    EXPECT_EQ(yellow.IconStyle.GetColor(Ok), engine::Color::Black());
    EXPECT_EQ(yellow.IconSprite, UiFlatIcon::Gold);

    const auto pink = UiPriceComponentStyle::GetStyle(Pink, "Money");
    EXPECT_EQ(pink.BackStyle.GetColor(NotEnoughMoney), GetColorByHexCode("3A1524FF"));
    // The pink entry keeps its white text when disabled; there is no translucent shade here as
    // there is for the button's own content.
    EXPECT_EQ(pink.TextStyle.GetColor(Disabled), engine::Color::White());
    EXPECT_EQ(pink.IconSprite, UiFlatIcon::Money);
    // Fewer styles carry a price than a button can have. None is refused here with an exception,
    // whereas the button lookup answers it with null.
    for (const auto style : {Brown, None, DarkBlue, Violet, NeonGreen, LightBlue}) {
        EXPECT_THROW(UiPriceComponentStyle::GetStyle(style, "Money"), ArgumentOutOfRangeException) << EnumName(style);
    }
    EXPECT_THROW(UiPriceComponentStyle::GetStyle(Green, "Experience"), ArgumentOutOfRangeException);

    // The builders of the two triples, each on its own.
    const UiColorStyle back = UiPriceComponentStyle::GetBackStyle(GetColorByHexCode("123456"));
    EXPECT_EQ(back.GetColor(Ok), UiColor::Transparent);
    EXPECT_EQ(back.GetColor(NotEnoughMoney), GetColorByHexCode("123456"));
    EXPECT_EQ(back.GetColor(Disabled), UiColor::Transparent);
    // This overload takes the button's style and looks the warning colour up; the one above takes
    // the colour itself. Both fill the same triple, so its fields can be read directly as well as
    // through GetColor.
    EXPECT_EQ(UiPriceComponentStyle::GetBackStyle(Gray).WrongColor, GetColorByHexCode("1C202EFF"));
    EXPECT_EQ(UiPriceComponentStyle::GetTextStyle(Blue).NormalColor, engine::Color::White());
    EXPECT_EQ(UiPriceComponentStyle::GetTextStyle(Gray).WrongColor, UiColor::NotEnoughtItemsTextColor);
    EXPECT_THROW(UiPriceComponentStyle::GetBackStyle(Brown), ArgumentOutOfRangeException);
    EXPECT_THROW(UiPriceComponentStyle::GetTextStyle(LightBlue), ArgumentOutOfRangeException);
}

// The arrow lands well inside the rolled sector, taking the shortest way there, and the next arrow starts where it
// stopped.
TEST(CasinoWheelArrowTest, TurnsTheShortestWayToTheRolledSectorAndTheNextArrowStartsThere) {
    TestEngine engine;
    auto& arrow = engine::Node::Create("Arrow").AddComponent<UiCasinoWheelArrow>();
    // Sector centres lie 15 degrees apart and run in the negative direction: 24 sectors fill the
    // 360 degrees, so sector 23 is at 23 * -15 = -345.
    EXPECT_EQ(arrow.GetAngleFromSectorCenter(0), 0);
    EXPECT_EQ(arrow.GetAngleFromSectorCenter(23), -345);
    // The nearest numbers outside the range on either side, 24 and -1. The message has to name the
    // sector, so that a bad roll can be told from the log.
    for (const int sector : {24, -1}) {
        EXPECT_THAT([&] { arrow.GetAngleFromSectorCenter(sector); },
                    testing::ThrowsMessage<ArgumentOutOfRangeException>(
                        testing::HasSubstr("sector " + std::to_string(sector))));
    }
    // The arrow may stop off centre, but by no more than 5 degrees. Half a sector is 7.5, so at
    // least 2.5 degrees remain to the border and the result cannot be read as the neighbour's.
    for (int sector = 0; sector < UiCasinoWheelArrow::SectorCount; ++sector) {
        const float centre = arrow.GetAngleFromSectorCenter(sector);
        EXPECT_LE(std::abs(arrow.GetAngleFromSector(sector) - centre), 5) << sector;
    }

    int completed = 0;
    // The subscription stays for both spins below, so the counter reaches 1 after the first and 2
    // after the second.
    arrow.OnComplete.Connect(arrow, [&] { ++completed; });
    arrow.MoveToSector(6);
    // From 0 to sector 6 at -90: never more than a quarter turn and its leeway away from the start, either way.
    float farthest = 0;
    for (int frame = 0; frame < 70; ++frame) {
        engine.Step();
        const float z = arrow.GetNode().LocalRotation().Euler().Z;
        // The rotation is read back as 0 to 360, so -90 appears as 270. Taking the smaller of z
        // and 360 - z gives the distance from 0 whichever way the arrow goes: 270 becomes 90.
        farthest = std::max(farthest, std::min(z, 360 - z));
    }
    EXPECT_EQ(completed, 0) << "a spin takes 8 seconds";
    engine.Step(20);
    EXPECT_EQ(completed, 1);
    // 90 degrees to the centre, 5 of leeway, and a hundredth for float rounding. A turn the long
    // way round would pass 180 and fail.
    EXPECT_LE(farthest, 95.01f);
    const engine::Vec3 stopped = arrow.GetNode().LocalRotation().Euler();
    // The target of -90 reads back as 270, with the same leeway of 5 on both sides.
    EXPECT_NEAR(stopped.Z, 360 - 90, 5.01f);

    // From there to sector 20 at -300, that is +60: the short way back over 0, not on round.
    arrow.MoveToSector(20);
    // The maximum of the first spin has to be dropped, since it may be as large as 95 and would
    // break the limit of 65 for this one.
    farthest = 0;
    for (int frame = 0; frame < 90; ++frame) {
        engine.Step();
        const float z = arrow.GetNode().LocalRotation().Euler().Z;
        // The arrow starts near 270 and should rise through 360 to 60, a turn of about 150. Angles
        // above 180 are still before the crossing and count as 0. Had it gone down from 270 to 60,
        // a turn of about 210, it would have passed just under 180 and broken the limit below.
        farthest = std::max(farthest, z > 180 ? 0.0f : z);
    }
    EXPECT_EQ(completed, 2);
    EXPECT_NEAR(arrow.GetNode().LocalRotation().Euler().Z, 60, 5.01f);
    EXPECT_LE(farthest, 65.01f) << "it came over 0 and stopped at the sector";
    const engine::Vec3 rested = arrow.GetNode().LocalRotation().Euler();

    auto& next = engine::Node::Create("NextArrow").AddComponent<UiCasinoWheelArrow>();
    engine.Step();
    // The new arrow was told no sector, so its angle can only come from where the first one
    // stopped. That place is therefore kept outside the single arrow, and it holds the exact angle
    // with its leeway, not the sector's centre.
    EXPECT_NEAR(next.GetNode().LocalRotation().Euler().Z, rested.Z, 0.01f);
    engine.TakeLog();
}

TEST(SpinnerRelayTest, TheEndOfATurnReachesTheCallbackWhenOneIsSet) {
    TestEngine engine;
    auto& node = engine::Node::Create("Spinner");
    auto& relay = node.AddComponent<SpinnerAnimationEventListener>();
    // Send finds the handler by its name, so the name has to match what the sender uses. The true
    // result shows that the handler was found and ran although the callback was empty.
    EXPECT_TRUE(node.Send("OnRotationFinished")) << "no callback yet: nothing happens";
    int turns = 0;
    relay.onRotationFinished = [&] { ++turns; };
    node.Send("OnRotationFinished");
    node.Send("OnRotationFinished");
    EXPECT_EQ(turns, 2);
    engine.TakeLog();
}

// Each call climbs from the given identity through its parents and stops at the first weapon
// modification, whose template name goes into the set. Reaching the top without one adds nothing.
TEST(UiWeaponModificationsListTest, AnAbilityCountsTheNearestModificationItComesFromAndNoneWithoutOne) {
    // Every link gets the same id 1, so the results can differ only by template name, type and
    // parent.
    const auto link = [](const char* templateId, IdentityType type, IdentityRef parent) {
        return IdentityRef(std::make_shared<Identity>(1, Text(templateId), type, std::move(parent)));
    };
    const auto weapon = link("Rifle", IdentityType::Weapon, {});
    const auto outer = link("Barrel", IdentityType::WeaponModification, weapon);
    // The full chain reads Scope, Mount, Barrel, Rifle from the inside out. A weapon sits between
    // the two modifications, so the climb has a farther modification that it could wrongly add.
    const auto inner = link("Scope", IdentityType::WeaponModification, link("Mount", IdentityType::Weapon, outer));

    OrderedSet<std::string> ids;
    // Aim is an ability, so the climb goes on to its parent Scope and ends there; Barrel, two
    // links further up, must stay out.
    UiWeaponModificationsListComponent::AddModificationRecurcive(link("Aim", IdentityType::Ability, inner), ids);
    // A modification counts itself, and since Scope is in the set already, nothing is added. The
    // two calls after it add nothing either: Shot climbs to Rifle and finds no modification, and
    // the last one starts from no identity at all.
    UiWeaponModificationsListComponent::AddModificationRecurcive(inner, ids);
    UiWeaponModificationsListComponent::AddModificationRecurcive(link("Shot", IdentityType::Ability, weapon), ids);
    UiWeaponModificationsListComponent::AddModificationRecurcive({}, ids);
    EXPECT_THAT(std::vector<std::string>(ids.begin(), ids.end()), testing::ElementsAre("Scope"));
    UiWeaponModificationsListComponent::AddModificationRecurcive(link("Burst", IdentityType::Ability, outer), ids);
    // Barrel was added after Scope and still comes first: the set keeps its names sorted, not in
    // the order they arrived.
    EXPECT_THAT(std::vector<std::string>(ids.begin(), ids.end()), testing::ElementsAre("Barrel", "Scope"));
}

TEST(UiExtensionsTest, AStateNameLosesItsUiAndState) {
    EXPECT_EQ(UiExtensions::NameWithoutUiState("UiMainState"), "Main");
    // The shortest name that works: two letters of prefix and five of suffix leave nothing between
    // them. "State" has only five letters, too few for both parts, and throws.
    EXPECT_EQ(UiExtensions::NameWithoutUiState("UiState"), "");
    EXPECT_THROW(UiExtensions::NameWithoutUiState("State"), ArgumentOutOfRangeException);
}

/// An icon label under the quest row.
std::string RewardLabel(std::string_view name) {
    // The text is pasted into the layout under /Quest, so its two leading spaces matter: they make
    // the label a child of that row. The component's fields name the children Icon and Text, which
    // have to keep these names.
    return "  /" + std::string(name) +
           ":\n    UiIconLabel: {IconImageComponent: Icon, TextComponent: Text}\n"
           "    /Icon: {Box: {size: 48}, Image: {}}\n    /Text: {Label: {}}\n";
}

// GoogleTest builds a new fixture for each test, so a test may move, recolour or deactivate nodes
// without affecting the others. Tests reach the elements by their path in the layout.
class WidgetsTest : public UiFixture {
protected:
    // The order matters: the layout is registered first, then the client starts, and only then can
    // the canvas be created from it, shown and left to settle before a test reads it.
    WidgetsTest() {
        // Component fields refer to nodes by a path from their own node, and "." means that node
        // itself. Nesting is given by indentation, so the spaces inside the strings count. The
        // tests calculate with the numbers given here, such as the mover's distance of 20, the
        // bar's heights of 10 to 110 and the maximum of 0 on EmptyLine; a change here has to be
        // followed there.
        AddCanvas<UiWidgetsTestCanvas>(
            "include: Widgets/Screen\nUiWidgetsTestCanvas:\n"
            "/Quest:\n"
            "  UiDailyQuestElement: {progressGroup: Progress, title: Title, description: Description, "
            "progressText: Progress/Text, progressImage: Progress/Bar, questImage: Picture, rewardIconLabel: Reward, "
            "rewardIconLabelCompleted: Claimed, completeQuestButton: Claim, glowTubeImage: Glow}\n"
            "  /Title: {Label: {}}\n  /Description: {Label: {}}\n"
            "  /Progress:\n    /Text: {Label: {}}\n    /Bar: {Image: {}}\n"
            "  /Picture: {Image: {}}\n  /Glow: {Image: {}}\n"
            "  /Claim:\n    include: Widgets/Button\n" +
            RewardLabel("Reward") + RewardLabel("Claimed") +
            "/Profile: {include: UI/Prefabs/Tournaments/TournamentRow}\n"
            "/League:\n"
            "  UiLeagueElement: {flatIcon: Flat, iconImage: Flat, scoreText: Score, spinningIcon: Spin, "
            "rawIconImage: Spin, currentsScoreText: Current, progressBarFill: Fill, renderTextureLeagueIcon: Spin}\n"
            "  /Flat: {Image: {}}\n  /Spin: {Image: {}}\n  /Score: {Label: {}}\n  /Current: {Label: {}}\n"
            "  /Fill: {Image: {}}\n"
            "/Mover: {UiTransformRadialMover: {distance: 20, rotation: 30, alpha: 0.5}}\n"
            "/Styled:\n  include: Widgets/Button\n"
            "  UiButtonComponent: {buttonStyle: Red, backImage: ., content: Content}\n  /Text: {active: false}\n"
            "  /Content:\n    UiButtonContent: {textComponent: Name, iconComponent: Icon}\n"
            "    /Name: {Label: {}}\n    /Icon: {Box: {size: 48}, Image: {}}\n"
            "/Plain: {include: Widgets/Button, UiButton: {}}\n"
            "/Simple: {include: Widgets/Button, UiTextButton: {buttonComponent: ., textComponent: Text}}\n"
            "/Selectable:\n  include: Widgets/Button\n  UiSelectableButton: {NormalState: Normal, SelectedState: "
            "Selected}\n"
            "  /Normal: {}\n  /Selected: {}\n"
            "/Flip:\n  include: Widgets/Button\n  SelectableButton: {NormalState: Normal, SelectedState: Selected}\n"
            "  /Normal: {}\n  /Selected: {}\n"
            "/Bar: {Box: {size: [40, 10]}, UiHeightProgressChanger: {StartHeight: 10, EndHeight: 110, Progress: "
            "0.25}}\n"
            "/Path: {UiTargetMoveByPathChanger: {movePath: [0.5, 0.5, 0.5], additionalOffset: [0, 5, 0]}}\n"
            "/Size: {UiTargetSizeDeltaChanger: {progress: 1}}\n/Panel: {Box: {size: [20, 20]}}\n"
            "/Tint: {UiTargetColorChanger: {color: 00ff00}}\n/Caption: {Label: {}}\n"
            "/Figure: {SpriteRenderer: {}}\n/Match: {UiCanvasMatchChanger: {}}\n"
            "/Toggles:\n  Row: 8\n  UiToggleDataOwner: {componentPattern: Toggle}\n"
            "  /Toggle:\n    include: Widgets/Button\n    UiToggleComponent: {selectedObject: Mark}\n    /Mark: {}\n"
            "/Contents:\n  /Text:\n    UiButtonContent: {textComponent: Name}\n    /Name: {Label: {}}\n"
            "  /Icon:\n    UiButtonContent: {iconComponent: Picture}\n    /Picture: {Image: {}}\n"
            "  /Bare: {UiButtonContent: {}}\n"
            "/Capitals: {UiText: {isUpperCase: true}}\n"
            "/Line:\n  Box: {size: [100, 10]}\n  UiLineProgress: {progressText: Text, progressLine: Fill}\n"
            "  /Text: {Label: {}}\n  /Fill: {Box: {size: [100, 10]}}\n"
            "/EmptyLine:\n  Box: {size: [100, 10]}\n  UiLineProgress: {progressText: Text, progressLine: Fill, "
            "maximumValue: 0}\n"
            "  /Text: {Label: {}}\n  /Fill: {Box: {size: [100, 10]}}\n"
            "/Cover:\n  Box: {size: [1000, 600]}\n  /Back: {UiAspectRatioCutter: {}}\n"
            "/Sized: {UiText: {fontSizeStyle: Big}}\n/Plainly: {UiText: {}}\n");
        Start();
        canvas_ = Canvases().CreateCanvas<UiWidgetsTestCanvas>();
        canvas_->Show();
        Settle();
    }

    // The path starts at the canvas's own node and has no leading slash, unlike the keys in the
    // layout: "/Quest" with its child "/Title" becomes "Quest/Title".
    engine::Node& Node(std::string_view path) const { return Dereference(canvas_->GetNode().FindChild(path)); }
    template <class T>
    T& Get(std::string_view path) const {
        // T may be a base of the component that the layout names: the toggles are asked for as
        // UiBaseToggleComponent although the layout says UiToggleComponent.
        return Dereference(Node(path).GetComponent<T>());
    }
    // Inside the fixture this name hides the type scorvex::Text, which is why tests that build
    // such a text write the namespace out.
    const std::string& Text(std::string_view path) const { return Get<engine::Label>(path).Text; }

    /// Every quest picture is among the shipped art.
    void ExpectQuestPicturesFound() {
        // The step gives work left for the next frame a chance to report its errors before they
        // are collected, so call this after the row has been filled.
        Ui.Step();
        EXPECT_THAT(TakeErrors(), testing::IsEmpty());
    }

    // Also serves as the owner for the event subscriptions that the tests make.
    engine::Handle<UiWidgetsTestCanvas> canvas_;
};

TEST_F(WidgetsTest, AQuestRowShowsItsFirstRewardAndFailsNamingARewardThatItCannotShow) {
    const auto& gameData = Core().GameData();
    auto& row = Get<UiDailyQuestElement>("Quest");

    // The achievement holds a pointer to this one reward, which is rewritten for each case. Both
    // have to live as long as the row may read them, so they are declared outside the loop.
    Reward reward;
    Achievement achievement;
    achievement.Id = "NoSuchAchievement";
    achievement.CountToComplete = 3;
    struct Case {
        const char* Item;
        std::int32_t Quantity;
        PictureRef Icon;
        const char* Failure;
    };
    // The cases cover an item with a flat icon, one without a picture, which shows the
    // placeholder, one that has no icon state at all, and an achievement without any reward. The
    // last two have to fail with a message that names the item or the achievement.
    for (const Case& test : std::initializer_list<Case>{
             {"Money", 1200, UiResourcesHelper::LoadFlatIcon(UiFlatIcon::MoneyColor), ""},
             {"GoldCase", 1, UiResourcesHelper::InvalidImage(), ""},
             {"Experience", 50, nullptr, "Have no FlatIcon state for item Experience"},
             {nullptr, 0, nullptr, "The achievement NoSuchAchievement has no reward."},
         }) {
        SCOPED_TRACE(test.Item ? test.Item : "no reward");
        if (test.Item) {
            reward.Item = &gameData.GetItemTemplate(test.Item);
            reward.QuantityMax = test.Quantity;
            achievement.Reward = {&reward};
        } else {
            achievement.Reward = {};
        }
        const std::string failure = FailureOf([&] { row.SetAchievement(achievement); });
        EXPECT_THAT(failure, testing::HasSubstr(test.Failure));
        // An empty expected text is contained in any message, so the check above would accept an
        // unexpected failure. This one ties the two together: there is a failure exactly when the
        // case names one.
        EXPECT_EQ(failure.empty(), *test.Failure == 0) << failure;
        // Holds for the failing cases too, so the row writes its progress before it turns to the
        // reward.
        EXPECT_EQ(Text("Quest/Progress/Text"), "0/3");
        // After a failure the labels are not checked, since they may still show the reward of the
        // case before.
        if (!failure.empty()) continue;
        // Both labels are filled at once, although the row shows one or the other depending on
        // whether the quest is finished.
        for (const char* label : {"Quest/Reward", "Quest/Claimed"}) {
            EXPECT_EQ(Get<engine::Image>(std::string(label) + "/Icon").Picture, test.Icon) << label;
            EXPECT_EQ(Text(std::string(label) + "/Text"), std::to_string(test.Quantity)) << label;
        }
    }
    ExpectQuestPicturesFound();
}

TEST_F(WidgetsTest, ATournamentRowShowsThePrizeOfItsRankAndFailsNamingABandThatTheDataLeavesOut) {
    const auto& gameData = Core().GameData();
    auto& row = Get<UiTournamentRatingPlayerProfile>("Profile");
    // The account is "me" and the row's player is "someone", so the row shows another player and
    // not the account's own place.
    Core().ConnectionService.AccountInfo = std::make_shared<AccountInfo>();
    Core().ConnectionService.AccountInfo->Id = "me";
    ItemWithQuantity money;
    money.Item = &gameData.GetItemTemplate("TournamentMoney");
    money.Quantity = 400;
    ItemWithQuantity experience;
    experience.Item = &gameData.GetItemTemplate("Experience");
    experience.Quantity = 20;
    // Each band covers the ranks from RankMin to RankMax. Rank 2 has a band without items, rank 3
    // has no band at all, and the bands on both sides make 3 a gap rather than the end of the
    // prizes.
    TournamentReward first;
    first.RankMin = first.RankMax = 1;
    first.Items = {&money};
    TournamentReward empty;
    empty.RankMin = empty.RankMax = 2;
    TournamentReward fourth;
    fourth.RankMin = fourth.RankMax = 4;
    fourth.Items = {&experience};
    TournamentReward fifth;
    fifth.RankMin = fifth.RankMax = 5;
    fifth.Items = {&money};
    Tournament cup;
    cup.Id = "Cup";
    // The tournament keeps pointers to the locals above, and these point to their items in turn,
    // so all of them have to outlive the calls to SetPlayer.
    cup.Rewards = {&first, &empty, &fourth, &fifth};

    struct Case {
        std::int32_t Rank;
        bool Shown;
        const char* Failure;
    };
    // Ranks 0 and 6 lie outside the bands, which run from 1 to 5: no prize is due, so the icon is
    // hidden without an error. Ranks 2 and 3 lie inside and ought to have a prize, so its absence
    // is an error. Rank 4 has one whose item has no icon.
    for (const Case& test : std::initializer_list<Case>{
             {1, true, ""},
             {0, false, ""},
             {6, false, ""},
             {2, true, "The tournament Cup has no reward for the rank 2."},
             {3, true, "The tournament Cup has no reward for the rank 3."},
             {4, true, "Have no FlatIcon state for item Experience"},
         }) {
        SCOPED_TRACE(test.Rank);
        api::TournamentRatingInfo info;
        info.Profile = std::make_shared<api::BriefProfileInfo>();
        info.Profile->Id = "someone";
        info.Rank = test.Rank;
        const std::string failure = FailureOf([&] { row.SetPlayer(info, cup, Core()); });
        EXPECT_THAT(failure, testing::HasSubstr(test.Failure));
        EXPECT_EQ(failure.empty(), *test.Failure == 0) << failure;
        // Checked after failures as well: for ranks 2, 3 and 4 the icon is already switched on
        // when the error is raised.
        EXPECT_EQ(Get<engine::Image>("Profile/Prize/Icon").IsEnabled(), test.Shown);
        // Only rank 1 gets past this condition, so the amount and the icon can be written as
        // constants.
        if (test.Shown && failure.empty()) {
            EXPECT_EQ(Text("Profile/Prize/Amount"), "400");
            EXPECT_EQ(Get<engine::Image>("Profile/Prize/Icon").Picture,
                      UiResourcesHelper::LoadFlatIcon(UiFlatIcon::TournamentMoneyColor));
        }
    }
}

TEST_F(WidgetsTest, AQuestRowIsFinishedWhenItsCountIsReachedAndAGoalOfNothingIsReachedAtOnce) {
    auto& row = Get<UiDailyQuestElement>("Quest");
    struct Case {
        std::int64_t Progress;
        std::int32_t Count;
        const char* Text;
        float Fill;
    };
    // Progress beyond the goal is cut to it, so 7 of 5 reads "5/5". With a goal of 0 there is
    // nothing to divide by, and the bar counts as full instead.
    for (const Case& test : std::initializer_list<Case>{
             {0, 5, "0/5", 0},
             {2, 8, "2/8", 0.25f},
             {7, 5, "5/5", 1},
             {0, 0, "0/0", 1},
         }) {
        SCOPED_TRACE(test.Text);
        row.UpdateProgress(test.Progress, test.Count);
        // The expected fill decides the rest: when finished, the glow, the claim button and the
        // claimed reward replace the progress and the plain reward. The glow is switched through
        // its image and the others through their nodes, hence the two kinds of check.
        const bool isFinished = test.Fill == 1;
        EXPECT_EQ(Text("Quest/Progress/Text"), test.Text);
        EXPECT_EQ(Get<engine::Image>("Quest/Progress/Bar").FillAmount, test.Fill);
        EXPECT_EQ(Get<engine::Image>("Quest/Glow").IsEnabled(), isFinished);
        EXPECT_EQ(Node("Quest/Claim").IsActiveSelf(), isFinished);
        EXPECT_EQ(Node("Quest/Claimed").IsActiveSelf(), isFinished);
        EXPECT_EQ(Node("Quest/Progress").IsActiveSelf(), !isFinished);
        EXPECT_EQ(Node("Quest/Reward").IsActiveSelf(), !isFinished);
    }

    // The goals that are met outside the game count to 0.
    row.SetAchievement(Core().GameData().GetAchievement("OpenStore"));
    EXPECT_EQ(Text("Quest/Progress/Text"), "0/0");
    EXPECT_TRUE(Node("Quest/Claim").IsActiveSelf());
    ExpectQuestPicturesFound();
}

TEST_F(WidgetsTest, ALeagueBarShowsTheWayToTheNextAndIsFullWhereThereIsNoWayLeft) {
    auto& league = Get<UiLeagueElement>("League");
    struct Case {
        std::int32_t Score;
        std::int32_t Min;
        std::int32_t Next;
        float Fill;
    };
    // The fill is the score's share of the span from Min to Next, kept within 0 and 1: 150 gives
    // (150 - 100) / (200 - 100) = 0.5, 50 falls below and gives 0, and 300 goes beyond and gives
    // 1. Where Min equals Next there is no span to divide by, and the bar is full.
    for (const Case& test : std::initializer_list<Case>{
             {150, 100, 200, 0.5f},
             {50, 100, 200, 0},
             {300, 100, 200, 1},
             {100, 100, 100, 1},
             {0, 0, 0, 1},
         }) {
        SCOPED_TRACE(testing::Message() << test.Score << " of " << test.Min << ".." << test.Next);
        league.SetScore(test.Score, test.Min, test.Next, true);
        EXPECT_EQ(Get<engine::Image>("League/Fill").FillAmount, test.Fill);
        // The score label shows where the league begins, not the player's score, which has a label
        // of its own.
        EXPECT_EQ(Text("League/Score"), std::to_string(test.Min));
        EXPECT_EQ(Text("League/Current"), std::to_string(test.Score));
    }
    // The last argument of SetScore chooses between the two icons: true shows the spinning one,
    // false the flat one.
    EXPECT_TRUE(Node("League/Spin").IsActiveSelf());
    league.SetScore(0, 0, 100, false);
    EXPECT_FALSE(Node("League/Spin").IsActiveSelf());
    EXPECT_TRUE(Node("League/Flat").IsActiveSelf());
}

TEST_F(WidgetsTest, TheRadialMoverPushesCardsAwayFromThePivotLeavesOneOnItAndPutsAllBack) {
    auto& mover = Get<UiTransformRadialMover>("Mover");
    auto& right = engine::Node::Create("Right");
    // 50 to the right of the pivot and level with it, so the push goes along X alone and the
    // expected place can be worked out by hand.
    right.SetPosition({50, 10, 0});
    auto& fading = right.AddComponent<engine::OpacityGroup>();
    fading.Alpha = 0.8f;
    auto& onPivot = engine::Node::Create("OnPivot");
    // Exactly on the pivot, where there is no direction to push in. Such a card has to stay put
    // without turning.
    onPivot.SetPosition({0, 10, 0});

    // The record remembers the place and opacity from before the move; these are the values that
    // the mover has to bring back when disabled.
    const auto record = UiRadialMoverData::Create(fading);
    EXPECT_EQ(record.Target, &fading);
    EXPECT_EQ(record.Transform, &right);
    EXPECT_EQ(record.CanvasGroup, &fading);
    EXPECT_FLOAT_EQ(record.BaseAlpha, 0.8f);
    EXPECT_EQ(record.BasePosition, engine::Vec3(50, 10, 0));
    // A target given as a plain node has no opacity group, so there is nothing to fade and its
    // base opacity is taken as 1.
    const auto bare = UiRadialMoverData::CreateFromTransform(onPivot);
    EXPECT_FALSE(bare.CanvasGroup);
    EXPECT_FLOAT_EQ(bare.BaseAlpha, 1);

    mover.SetPivotPoint({0, 10, 0});
    mover.AddTarget(fading);
    mover.AddTargetAsTransform(onPivot);
    // The same card a second time. It must not be moved or faded twice, which the opacity below
    // would reveal.
    mover.AddTarget(fading);
    mover.Enable();
    Ui.Step();

    // 50 plus the layout's distance of 20.
    EXPECT_EQ(right.LocalPosition(), engine::Vec3(70, 10, 0));
    EXPECT_NE(right.Rotation(), engine::Quat());
    // The layout's 0.5 multiplies the card's own opacity: 0.8 * 0.5 = 0.4. Fading it twice would
    // give 0.2.
    EXPECT_FLOAT_EQ(fading.Alpha, 0.4f) << "added once";
    EXPECT_EQ(onPivot.LocalPosition(), engine::Vec3(0, 10, 0));
    EXPECT_EQ(onPivot.Rotation(), engine::Quat());

    mover.Disable();
    Ui.Step();
    // The place, the rotation and the opacity all return to what they were before the mover was
    // enabled, not to defaults: the opacity goes back to 0.8 and not to 1.
    EXPECT_EQ(right.LocalPosition(), engine::Vec3(50, 10, 0));
    EXPECT_EQ(right.Rotation(), engine::Quat());
    EXPECT_FLOAT_EQ(fading.Alpha, 0.8f);
    EXPECT_EQ(onPivot.LocalPosition(), engine::Vec3(0, 10, 0));
}

TEST_F(WidgetsTest, AStyledButtonShowsItsStatusWhileInteractableAndTheDisabledColoursOtherwise) {
    auto& button = Get<UiButtonComponent>("Styled");
    // These are references to the live components, so the helper below reads their present colours
    // at each call.
    const auto& back = Get<engine::Graphic>("Styled");
    const auto& name = Get<engine::Label>("Styled/Content/Name");
    const auto expect = [&](engine::Color backColor, engine::Color textColor) {
        EXPECT_EQ(back.Color, backColor);
        EXPECT_EQ(name.Color, textColor);
    };
    const auto hex = [](const char* code) { return GetColorByHexCode(code); };
    // Nothing has been called yet: the red colours come from the buttonStyle given in the layout.
    expect(hex("F70000FF"), engine::Color::Black());
    button.SetStatus(NotEnoughMoney);
    expect(hex("d01818FF"), engine::Color::Black());
    button.SetStatus(Disabled);
    // A status of Disabled on an interactable button changes nothing on screen, and the colours
    // for missing money stay. The disabled look comes from SetInteractable, as the next lines
    // show.
    expect(hex("d01818FF"), engine::Color::Black());
    button.SetInteractable(false);
    expect(UiColor::DisabledButtonBack, hex("00000055"));
    button.SetInteractable(true);
    // Becoming interactable again brings back the colours shown before, which are those for
    // missing money and not the normal ones.
    expect(hex("d01818FF"), engine::Color::Black());
    button.SetStyle(Blue);
    expect(hex("2142D0FF"), engine::Color::White());
    // There is no style behind None, so the button keeps its last colours through the changes of
    // status and interactability that follow.
    button.SetStyle(None);
    button.SetStatus(Ok);
    button.SetInteractable(false);
    expect(hex("2142D0FF"), engine::Color::White());

    // The icon beside the text shows only for a picture.
    button.SetSpriteData(UiSpriteData::Empty);
    EXPECT_FALSE(Node("Styled/Content/Icon").IsActiveSelf());
    button.SetSpriteData(ToUiSpriteData(UiResourcesHelper::InvalidImage()));
    EXPECT_TRUE(Node("Styled/Content/Icon").IsActiveSelf());
    EXPECT_EQ(Get<engine::Image>("Styled/Content/Icon").Picture, UiResourcesHelper::InvalidImage());
}

TEST_F(WidgetsTest, AContentTellsTheColourItShowsAndATextInCapitalsReadsBackInCapitals) {
    const engine::Color gold{1, 0.8f, 0, 1};
    // One content has only a text, one only an icon and one neither. The last still has to report
    // the colour it was given, so the answer cannot depend on a child being there.
    for (const char* path : {"Contents/Text", "Contents/Icon", "Contents/Bare"}) {
        SCOPED_TRACE(path);
        auto& content = Get<UiButtonContent>(path);
        content.SetColor(gold);
        EXPECT_EQ(content.Color(), gold);
    }
    EXPECT_EQ(Get<engine::Label>("Contents/Text/Name").Color, gold);
    EXPECT_EQ(Get<engine::Image>("Contents/Icon/Picture").Color, gold);

    auto& capitals = Get<UiText>("Capitals");
    ASSERT_TRUE(capitals.IsUpperCase()) << "as the layout has it";
    capitals.SetText(scorvex::Text("Boss ёж"));
    // The letters outside ASCII have to be raised too. The capitals are stored in the text itself
    // and not merely drawn, so the original spelling is gone after this.
    EXPECT_EQ(capitals.Text, "BOSS ЁЖ");
    capitals.SetText(scorvex::Text());
    EXPECT_EQ(capitals.Text, "") << "a missing text shows as none";
    capitals.SetText(scorvex::Text("Boss"));
    capitals.SetIsUpperCase(false);
    // With the original spelling lost, switching capitals off cannot restore it; a text has to be
    // set again to appear in mixed case, as the next lines do.
    EXPECT_EQ(capitals.Text, "BOSS") << "turning capitals off keeps them";
    capitals.SetText(scorvex::Text("Boss"));
    EXPECT_EQ(capitals.Text, "Boss");
    capitals.SetIsUpperCase(true);
    EXPECT_EQ(capitals.Text, "BOSS") << "turning them on writes the text again";
}

TEST_F(WidgetsTest, AProgressLineIsNoWiderThanItIsHighOnceItHasProgressAndEmptyWithoutAValueOrAMaximum) {
    auto& line = Get<UiLineProgress>("Line");
    line.SetMaximumValue(100);
    // Once there is any progress the fill is at least 10 wide, the height of the line, so 1 of 100
    // gives 10. Half way it is 55: the height plus half of the remaining 90. Beyond the maximum
    // the fill stops at 100, but the text still gives the true value, "150/100".
    const struct {
        float Current;
        float Width;
        const char* Text;
    } cases[] = {{0, 0, "0/100"}, {1, 10, "1/100"}, {50, 55, "50/100"}, {150, 100, "150/100"}};
    for (const auto& each : cases) {
        SCOPED_TRACE(each.Current);
        line.SetCurrentValue(each.Current);
        EXPECT_FLOAT_EQ(Get<engine::Box>("Line/Fill").Size().X, each.Width);
        EXPECT_EQ(Text("Line/Text"), each.Text);
    }

    // A maximum of nothing, as a layout may give it, leaves no line at all.
    auto& empty = Get<UiLineProgress>("EmptyLine");
    empty.SetCurrentValue(3);
    // The opposite of a quest, where a goal of nothing counts as reached and fills the bar.
    EXPECT_FLOAT_EQ(Get<engine::Box>("EmptyLine/Fill").Size().X, 0);
    EXPECT_EQ(Text("EmptyLine/Text"), "3/0");
}

TEST_F(WidgetsTest, ATextTakesTheSizeOfItsStyleAndTheNearestStyleIsTheEarlierOfTwoAsNear) {
    using enum UiText::FontSizeStyle;
    EXPECT_EQ(Get<UiText>("Sized").FontSize, 48);
    EXPECT_EQ(Get<UiText>("Plainly").FontSize, 36) << "a text that names no style is of the middle size";
    Get<UiText>("Plainly").SetFontSizeStyle(UltraSmall);
    EXPECT_EQ(Get<UiText>("Plainly").FontSize, 21);
    // An unknown style throws instead of falling back to the middle size, which is given only to a
    // text that names none.
    EXPECT_THROW(UiText::GetSizeByEnum(static_cast<UiText::FontSizeStyle>(7)), ArgumentOutOfRangeException);

    // 42 is the tie: it is 6 away from both 36 and 48, and Big, with 48, wins. Sizes beyond either
    // end, 0 and 500, go to the smallest and the largest style.
    const std::pair<int, UiText::FontSizeStyle> nearest[] = {{90, HugeNumbers}, {100, HugeHeader}, {42, Big},
                                                             {0, UltraSmall},   {500, HugeHeader}, {24, UltraSmall}};
    for (const auto& [size, style] : nearest) EXPECT_EQ(UiText::FindNearestStyle(size), style) << size;
}

TEST_F(WidgetsTest, ABackgroundCoversItsParentWithASquareOfItsAspectAtOnceWhenMadeDirty) {
    auto& cutter = Get<UiAspectRatioCutter>("Cover/Back");
    auto& parent = Get<engine::Box>("Cover");
    const auto side = [&] { return Get<engine::Box>("Cover/Back").Size(); };
    // Both cases fit the larger of the parent's width and 4/3 of its height: 1000 against 800 for
    // the wide parent, 600 against 1333.33 for the tall one.
    const struct {
        engine::Vec2 Parent;
        float Side;
    } cases[] = {{{1000, 600}, 1000}, {{600, 1000}, 1333.33f}};
    for (const auto& each : cases) {
        parent.SizeDelta = each.Parent;
        // No step follows before the size is read, so SetDirty has to do the work by itself and
        // not leave it for the next layout.
        cutter.SetDirty();
        EXPECT_NEAR(side().X, each.Side, 0.1f);
        EXPECT_NEAR(side().Y, each.Side, 0.1f);
    }
}

TEST_F(WidgetsTest, ButtonsRaiseTheirEventsOnlyWhileUsableAndASelectableOneFlipsOnAnyClick) {
    auto& plain = Get<UiButton>("Plain");
    // Collects the events of all the buttons in this test, in order. What one part leaves in it is
    // included in the expectations of the next.
    std::vector<std::string> raised;
    plain.Clicked.Connect(*canvas_, [&] { raised.push_back("click"); });
    plain.OnDown.Connect(*canvas_, [&] { raised.push_back("down"); });
    plain.OnUp.Connect(*canvas_, [&] { raised.push_back("up"); });
    // Down and Up do not amount to a click here; the click comes from Press, which is why the
    // three calls give exactly three events.
    const auto pressAll = [&] {
        plain.Down();
        plain.Up();
        plain.Press();
    };
    pressAll();
    EXPECT_THAT(raised, testing::ElementsAre("down", "up", "click"));
    raised.clear();
    plain.Interactable = false;
    pressAll();
    // Interactable is restored before the node is switched off, so that the second round is
    // blocked by the inactive node alone. The list is checked once for both rounds.
    plain.Interactable = true;
    Node("Plain").SetActive(false);
    pressAll();
    EXPECT_THAT(raised, testing::IsEmpty());

    auto& selectable = Get<UiSelectableButton>("Selectable");
    std::vector<bool> changes;
    selectable.OnSelectionChange.Connect(*canvas_, [&](bool selected) { changes.push_back(selected); });
    selectable.Clicked.Connect(*canvas_, [&] { raised.push_back("click"); });
    EXPECT_FALSE(Node("Selectable/Selected").IsActiveSelf());
    // A click with the secondary button flips the selection but is not raised as a click.
    selectable.OnPointerClick({.Button = engine::PointerButton::Secondary});
    EXPECT_THAT(raised, testing::IsEmpty());
    EXPECT_TRUE(selectable.IsSelected());
    EXPECT_TRUE(Node("Selectable/Selected").IsActiveSelf());
    EXPECT_FALSE(Node("Selectable/Normal").IsActiveSelf());
    // Selecting what is already selected is reported again, which accounts for the second true in
    // the changes below. A listener therefore cannot take each report for a real change.
    selectable.SetSelection(true);
    // An event with default values counts as a click with the main button: it is raised as a click
    // and flips the selection back.
    selectable.OnPointerClick({});
    EXPECT_THAT(raised, testing::ElementsAre("click"));
    EXPECT_THAT(changes, testing::ElementsAre(true, true, false));
    EXPECT_TRUE(Node("Selectable/Normal").IsActiveSelf());

    // The plain selectable button clicks as a standard button does, and flips its look on any click.
    auto& flip = Get<SelectableButton>("Flip");
    EXPECT_EQ(dynamic_cast<UiButton*>(&flip), nullptr);
    flip.Clicked.Connect(*canvas_, [&] { raised.push_back("flip"); });
    flip.OnPointerClick({.Button = engine::PointerButton::Secondary});
    EXPECT_TRUE(flip.IsSelected());
    EXPECT_TRUE(Node("Flip/Selected").IsActiveSelf());
    EXPECT_FALSE(Node("Flip/Normal").IsActiveSelf());
    flip.OnPointerClick({});
    EXPECT_FALSE(flip.IsSelected());
    EXPECT_FALSE(Node("Flip/Selected").IsActiveSelf());
    EXPECT_TRUE(Node("Flip/Normal").IsActiveSelf());
    // Two clicks flipped the look twice, but only the second, with the main button, was raised.
    EXPECT_THAT(raised, testing::ElementsAre("click", "flip"));
    // Drops "flip", so that the checks of the text button go on from "click" alone.
    raised.pop_back();

    // A button filled from a record calls the record's callback alone.
    auto& simple = Get<UiTextButton>("Simple");
    auto record = std::make_shared<UiButtonData>();
    record->Title = "Retry";
    record->Delegate = [&] { raised.push_back("retry"); };
    simple.SetData(record);
    // Filling the button twice from the same record must not hook the callback up twice: one press
    // below gives a single "retry".
    simple.SetData(record);
    EXPECT_EQ(Text("Simple/Text"), "Retry");
    Get<engine::Button>("Simple").Press();
    EXPECT_THAT(raised, testing::ElementsAre("click", "retry"));
    // The parameter accepts any UiData, and the kind is checked when it is set: a record that is
    // not a UiButtonData is refused.
    EXPECT_THROW(simple.SetData(std::make_shared<UiData>()), InvalidCastException);
    EXPECT_THROW(simple.ManualUpdate(), NotImplementedException);
    // No record unhooks the callback, so the press that follows adds nothing, but the title stays
    // as it was.
    simple.SetData(nullptr);
    Get<engine::Button>("Simple").Press();
    EXPECT_EQ(Text("Simple/Text"), "Retry");
    EXPECT_THAT(raised, testing::ElementsAre("click", "retry"));
}

TEST_F(WidgetsTest, ChangersTurnTheirDrivingValuesIntoTheirTargetsAndChangeNothingWithoutOne) {
    Ui.Step();
    // The height is 10 + 0.25 * (110 - 10) = 35, while the width of 40 is left alone.
    EXPECT_EQ(Node("Bar").GetComponent<engine::Box>()->SizeDelta, engine::Vec2(40, 35));

    auto& moved = engine::Node::Create("Moved");
    auto& path = Get<UiTargetMoveByPathChanger>("Path");
    // At 0.5 along each axis the path gives (5, 10, 0), and the layout's additional offset of (0,
    // 5, 0) makes it (5, 15, 0).
    path.SetPath({0, 0, 0}, {10, 20, 0});
    path.SetTarget(&moved);
    auto& size = Get<UiTargetSizeDeltaChanger>("Size");
    size.SetTarget(&moved);
    Ui.Step();
    EXPECT_EQ(moved.LocalPosition(), engine::Vec3(5, 15, 0));
    EXPECT_FALSE(moved.GetComponent<engine::Box>()) << "a plain node has no size to change";

    path.SetTarget(nullptr);
    // Set by hand after the target is taken away, so that the next step would overwrite it if the
    // changer still held on to the node.
    moved.SetLocalPosition({1, 2, 3});
    Ui.Step();
    EXPECT_EQ(moved.LocalPosition(), engine::Vec3(1, 2, 3));

    // Of a node's own box, just before the layout.
    size.SetTarget(&Node("Panel"));
    // The layout sets the progress to 1, so the panel takes the end size in full.
    size.EndSizeDelta = {60, 70};
    Ui.Step();
    EXPECT_EQ(Node("Panel").GetComponent<engine::Box>()->SizeDelta, engine::Vec2(60, 70));

    auto& tint = Get<UiTargetColorChanger>("Tint");
    const engine::Color green{0, 1, 0, 1};
    tint.SetTarget(&Node("Quest/Picture"));
    Ui.Step();
    EXPECT_EQ(Get<engine::Image>("Quest/Picture").Color, green);
    // A label is not something this changer tints. The colour is noted first and checked to differ
    // from green, as otherwise an unchanged label would prove nothing.
    const engine::Color caption = Get<engine::Label>("Caption").Color;
    ASSERT_NE(caption, green);
    tint.SetTarget(&Node("Caption"));
    Ui.Step();
    EXPECT_EQ(Get<engine::Label>("Caption").Color, caption);
    // A figure in the world is tinted through its sprite renderer.
    tint.SetTarget(&Node("Figure"));
    Ui.Step();
    EXPECT_EQ(Get<engine::SpriteRenderer>("Figure").Color, green);
    // Only checks that the layout builds this component; its effect is not looked at here.
    EXPECT_NE(Node("Match").GetComponent<UiCanvasMatchChanger>(), nullptr);
}

TEST_F(WidgetsTest, TogglesKeepOneSelectedAndTellOfAChoiceUnlessItIsSilentOrNoChange) {
    auto& owner = Get<UiToggleDataOwner>("Toggles");
    // The pool hands out the pattern itself before it makes copies, so the first toggle is the
    // node from the layout, and the paths below lead to it.
    auto& first = owner.Pool().GetNextElement();
    auto& second = owner.Pool().GetNextElement();
    EXPECT_EQ(&first, &Get<UiBaseToggleComponent>("Toggles/Toggle")) << "the pattern is the first toggle";
    Ui.Step();
    int chosen = 0;
    owner.OnSelect.Connect(*canvas_, [&] { ++chosen; });

    owner.SelectByClick(&first);
    // A second click on the selected toggle neither deselects it nor tells the listeners again.
    owner.SelectByClick(&first);
    EXPECT_EQ(chosen, 1);
    EXPECT_TRUE(first.IsSelected());
    EXPECT_TRUE(Node("Toggles/Toggle/Mark").IsActiveSelf());

    // The true makes the choice silent: the selection and the marks move, but the count stays at
    // 1.
    owner.Select(&second, true);
    EXPECT_EQ(chosen, 1);
    EXPECT_EQ(owner.SelectedItem(), &second);
    EXPECT_FALSE(first.IsSelected());
    EXPECT_TRUE(second.IsSelected());
    EXPECT_FALSE(Node("Toggles/Toggle/Mark").IsActiveSelf());

    // Selects the toggle that the condition accepts and tells of it. When none is accepted the
    // selection is cleared, which is told as well, so the count goes from 1 to 3 over the two
    // calls.
    owner.TrySelect([&](UiBaseToggleComponent& toggle) { return &toggle == &first; });
    EXPECT_EQ(owner.SelectedItem(), &first);
    owner.TrySelect([](UiBaseToggleComponent&) { return false; });
    EXPECT_EQ(owner.SelectedItem(), nullptr);
    EXPECT_EQ(chosen, 3);
    EXPECT_FALSE(first.IsSelected());
}

}  // namespace
}  // namespace scorvex::test

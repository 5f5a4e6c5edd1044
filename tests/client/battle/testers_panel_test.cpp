// The tester's panel of a test build over a battle: its names, the grid it shows, and its effects.

#include "base/build_parameters.h"
#include "tests/client/battle/scene_controller_fixture.h"

namespace scorvex::test {
namespace {

/// The tester's panel of a test build over a battle of a hero and a thug, with the hero current.
class TestersPanel : public PlayerInput {
protected:
    void SetUp() override {
        const auto maps = content::ReadLocationGrids(SourcePath("content/data"));
        ASSERT_FALSE(maps.empty());
        location = maps.front();
        Open(location, InputGame);
        clear = ClearCells(location);
        from = clear[clear.size() / 2];
        hero = battle->Spawn({.Team = TeamId::Team1, .At = from}).Id();
        thug = battle->Spawn({.Team = TeamId::Team2, .At = clear[clear.size() / 2 + 4]}).Id();
        battle->Start();
        FillTemplates(battle->Data(), view->cachedTemplates);
        sink = std::make_unique<PublishingSink>(*battle);
        view->Init(battle->Services, *sink, TeamId::Team1);
        view->EventsQueue()->Init();
        auto start = view->StartGame();
        for (int i = 0; i < 100 && start.IsPending(); ++i) engine.Step(1, 1.0f / 30);
        ASSERT_TRUE(view->IsAllSpawned());
        view->NextCard(hero);
        Settle();
        if (!BuildParameters::IsTestBuild) {
            ASSERT_FALSE(view->_cheats) << "a release build has no panel";
            GTEST_SKIP() << "only a test build has the tester's panel";
        }
        ASSERT_TRUE(view->_cheats) << "a test build has the panel";
        cheats = view->_cheats.Get();
    }
    void Key(engine::Key key, bool press) {
        engine::Input::Current().Feed(engine::KeyInput{.Which = key, .IsPress = press});
        engine.Step(1, 1.0f / 30);
    }
    /// The cells that the grid shows a tile on.
    int TilesShown() const { return scene->GetComponent<Map3D>()->grid()->cellVertexOffset() / 4; }

    content::LocationGrid location;
    std::vector<Point> clear;
    Point from;
    std::int32_t hero = 0, thug = 0;
    std::unique_ptr<PublishingSink> sink;
    Cheats* cheats = nullptr;
};

TEST_F(TestersPanel, ListsEveryNameAndStaysHiddenUntilAsked) {
    EXPECT_FALSE(cheats->IsShown());
    const auto names = [](const engine::DropDown& list) {
        std::vector<std::string> texts;
        for (const auto& option : list.Options) texts.push_back(option.Text);
        return texts;
    };
    std::vector<std::string> statuses, units;
    for (const auto value : EnumValues<EffectStatus>()) statuses.push_back(EnumName(value));
    for (const auto value : EnumValues<EntityEvent>()) units.push_back(EnumName(value));
    EXPECT_EQ(names(*cheats->statusEffect), statuses);
    EXPECT_EQ(names(*cheats->durationUnits), units);
    EXPECT_EQ(cheats->attribute->Options.size(), EnumValues<EffectAttribute>().size());

    // Without Shift the keys do nothing.
    Key(engine::Key::E, true);
    Key(engine::Key::E, false);
    EXPECT_FALSE(cheats->IsShown());
    EXPECT_TRUE(sink->executed.empty());
}

TEST_F(TestersPanel, ShiftShowsTheWholeGridAndArmsTapsAndKeys) {
    Map3D& map = *scene->GetComponent<Map3D>();
    const int before = TilesShown();
    ASSERT_LT(before, map.mapWidth() * map.mapHeight());
    Key(engine::Key::LeftShift, true);
    EXPECT_TRUE(cheats->IsCheatPrepare());
    EXPECT_EQ(TilesShown(), map.mapWidth() * map.mapHeight());

    // An armed tap moves the hero wherever it is sent, as a debug move and not as a proposal.
    Heard heard;
    Point far = from;
    for (const Point p : clear) {
        if (view->GetPath(from, p).size() > 12 && p != from) far = p;
    }
    ASSERT_NE(far, from);
    Tap(far);
    Settle();
    EXPECT_TRUE(heard.proposals.empty());
    ASSERT_THAT(sink->executed, testing::ElementsAre(testing::StartsWith("ForceMove")));
    EXPECT_EQ(battle->Get(hero).Cell(), far);

    // A hands the hero to the computer; E opens the panel and shuts it again.
    Key(engine::Key::A, true);
    Key(engine::Key::A, false);
    ASSERT_EQ(sink->commands.size(), 2u);
    EXPECT_EQ(dynamic_cast<const SwitchAiCommand&>(*sink->commands[1]).StuffOrPlaycardId, hero);
    Key(engine::Key::E, true);
    Key(engine::Key::E, false);
    EXPECT_TRUE(cheats->IsShown());
    Shoot("testers-panel");
    cheats->OnClickCancel();
    EXPECT_FALSE(cheats->IsShown());

    // The grid goes back to what it showed in the frame in which Shift is let go.
    Key(engine::Key::LeftShift, false);
    EXPECT_FALSE(cheats->IsCheatPrepare());
    EXPECT_LT(TilesShown(), map.mapWidth() * map.mapHeight());
}

TEST_F(TestersPanel, AppliesTheChosenEffectAndRunsNothingForADurationThatIsNoNumber) {
    const auto statuses = EnumValues<EffectStatus>();
    cheats->statusEffect->SetValue(
        static_cast<int>(std::ranges::find(statuses, EffectStatus::Stunned) - statuses.begin()));
    cheats->attribute->SetValue(1);
    cheats->durationUnits->SetValue(2);
    for (const char* text : {"", "two", "-", "99999999999"}) {
        SCOPED_TRACE(text);
        cheats->duration->SetText(text);
        EXPECT_NO_THROW(cheats->OnClickApplyEffects());
        EXPECT_TRUE(sink->executed.empty());
    }
    cheats->duration->SetText("3");
    cheats->OnClickApplyEffects();
    ASSERT_EQ(sink->commands.size(), 1u);
    const auto& command = dynamic_cast<const ApplyEffectCommand&>(*sink->commands[0]);
    EXPECT_EQ(command.StuffOrPlaycardId, hero);
    ASSERT_TRUE(command.Effect);
    EXPECT_EQ(command.Effect->Status, EffectStatus::Stunned);
    EXPECT_EQ(command.Effect->Attribute, EnumValues<EffectAttribute>()[1]);
    EXPECT_EQ(command.Effect->DurationUnits, EnumValues<EntityEvent>()[2]);
    EXPECT_EQ(command.Effect->Duration, 3);
    EXPECT_EQ(command.Effect->ApplicationMethod, EffectApplicationMethod::Set);
    EXPECT_EQ(command.Effect->ApplicationTime, EffectApplicationTime::Instant);
    EXPECT_FLOAT_EQ(command.Effect->Value, 1);

    // A view that is not ready runs no command.
    view->isReady = false;
    cheats->OnClickApplyEffects();
    cheats->AIDisable(hero);
    cheats->Move(hero, from, MovementType::Walk);
    EXPECT_EQ(sink->commands.size(), 1u);
    view->isReady = true;
}

}  // namespace
}  // namespace scorvex::test

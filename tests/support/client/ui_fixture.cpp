/*
 * Runs the client's real screens inside a test with no server behind them. The constructor sets up
 * the engine's device, components and assets, and `Start` then builds a game instance around a
 * reduced UI layer and lends it the fixture's own game data and world. From there a test drives
 * time through `Settle`, `Pass` and `Skip`, while the rating and tutorial boards, shared by
 * reference with the layer, feed answers in and record calls. Errors from the client's log and the
 * engine's log gather in one list, which the destructor requires to be empty.
 */
#include "tests/support/client/ui_fixture.h"

#include "client/core/game_instance.h"
#include "client/core/loading/game_data_loader.h"
#include "client/core/loading/game_settings.h"
#include "client/core/ui_layer.h"
#include "client/ui/framework/components.h"
#include "client/ui/helpers/buff_helper.h"
#include "client/ui/helpers/dynamic_links_helper.h"
#include "client/ui/helpers/league_helper.h"
#include "client/ui/helpers/location_helper.h"
#include "client/ui/helpers/marker_helper.h"
#include "client/ui/helpers/process_helper.h"
#include "client/ui/helpers/reward_helper.h"
#include "client/ui/helpers/single_campaign_helper.h"
#include "client/ui/helpers/skin_set_helper.h"
#include "client/ui/helpers/special_offers_helper.h"
#include "client/ui/helpers/tournament_helper.h"
#include "client/ui/models/items_cache.h"
#include "client/ui/popups/popup_canvas.h"
#include "client/ui/resources/language_helper.h"
#include "client/ui/widgets/widget_components.h"
#include "engine/assets/assets.h"
#include "engine/device/device.h"
#include "shared/data/format/data_format.h"
#include "shared/data/model/precompiled_strings.h"
#include "shared/world/world_formulas.h"
#include "tests/support/base/paths.h"
#include "tests/support/world/shipped_content.h"

namespace scorvex::test {
namespace {

/// Long enough for any fade.
constexpr int SettleFrames = 30;
// A ceiling for the waits in `Start` and `Settle`, so that a condition that never comes true ends
// the loop instead of hanging the test run.
constexpr int MaxFrames = 100'000;

/// The framework and nothing around it.
class BareUiLayer final : public IUiLayer {
public:
    // The state table is the layer's own copy, while the two boards stay the caller's: a test can
    // change them after the layer is made, and they must outlive it.
    BareUiLayer(UiStateTable states, RatingBoard& ratings, TutorialAnswers& tutorial)
        : states_(std::move(states)), ratings_(ratings), tutorial_(tutorial) {}

    // Has to run before the methods below that go through `ui_`, which is null until then. Both
    // roots are in place before the canvas helper is initialized.
    void CreateRoots(UiService& ui) override {
        ui_ = &ui;
        ui.UiCanvasHelper = std::make_shared<UiCanvasHelper>(ui);
        ui.UiStateMachine = std::make_shared<UiStateMachine>(ui, states_);
        ui.UiCanvasHelper->Initialize();
    }
    /// Those of the game that need no outside service, in the game's order.
    void AddUiHelpers(UiService& ui) override {
        ui.AddUiHelper<DynamicLinksHelper>();
        ui.AddUiHelper<ProcessHelper>();
        ui.AddUiHelper<LanguageHelper>();
        ui.AddUiHelper<LocationHelper>();
        ui.AddUiHelper<PlaycardSkinSetHelper>();
        // The rating helper is the one built by hand, because it takes a source of lists: here the
        // test's board.
        ui.AddUiHelper(std::make_unique<RatingHelper>(ui, ratings_.Source()));
        ui.AddUiHelper<RewardHelper>();
        ui.AddUiHelper<SingleCampaignHelper>();
        ui.AddUiHelper<TournamentHelper>();
        ui.AddUiHelper<UiBuffHelper>();
        ui.AddUiHelper<UiLeagueHelper>();
        ui.AddUiHelper<UiMarkerHelper>();
        ui.AddUiHelper<UiPopUpHelper>();
        ui.AddUiHelper<UiSpecialOffersHelper>();
    }
    void UpdateResolution() override { ui_->UiCanvasHelper->UpdateResolution(); }
    void UpdateStateMachine() override { ui_->UiStateMachine->Update(); }
    bool IsCityState() const override { return ui_->UiStateMachine->IsCityState(); }
    bool IsBattleState() const override { return ui_->UiStateMachine->IsBattleState(); }
    std::vector<std::string> StateParameterTypes() const override { return StateParameters::TypeNames(); }
    Text LinkString(std::string_view type) const override {
        return Dereference(ui_->UiStateMachine->Parameters.Find(type)).LinkString;
    }

    // From here on, calls into the rest of the game do nothing, apart from the items cache, which
    // is a real one, and the two tutorial answers, which go through the test's board.
    void PrepareStartupCanvases(GameInstance&) override {}
    Shared<ItemsCache> CreateItemsCache(CoreService& core) override { return std::make_shared<ItemsCache>(core); }
    void AttachLoadingCanvas(CoreService&) override {}
    void UpdateInput() override {}
    void MoveToUiWaitBattleState() override {}
    void MoveToUiPlaycardLevelUpState(const std::string&) override {}
    void MoveToUiPlaycardLevelUpListState(std::vector<const UpgradeTokenTemplate*>) override {}
    void ShowNotification(const std::string&, const std::string&) override {}
    void CarAdded(const std::string&) override {}
    void PlaycardAdded(const std::string&) override {}
    void CheckIfLocationIsUnlocked() override {}
    void RequestPendingRewards() override {}
    bool IsTutorial() const override { return tutorial_.IsTutorial; }
    void HideTutorialOverlay() override { ++tutorial_.OverlayHidden; }
    void StartTutorialIfUnfinished() override {}

private:
    UiStateTable states_;
    RatingBoard& ratings_;
    TutorialAnswers& tutorial_;
    UiService* ui_ = nullptr;
};

/// The shipped game data, read once for the process. The one thing of it that a test changes is the language, which
/// each test finds set back to the primary one, as a fresh copy has it; so are the texts built into the client.
std::shared_ptr<const GameData> ShippedGameDataOfTheTest() {
    // Later tests of the process get this same object, so a change made through it lasts beyond
    // the test that made it. The language is therefore set on each call, not just after reading.
    static const std::shared_ptr<GameData> gameData = ReadGameData(ShippedGameDataJson(), DataFormat::Json);
    gameData->SetLanguage(gameData->PrimaryLanguage());
    LocalizedStringsPrecompiled::SetLanguage(Languages::en_US);
    return gameData;
}

}  // namespace

// Both functions capture the board itself, so it must outlive whatever holds the source. They read
// it when called, so a test may change the lists between two requests.
RatingHelper::Source RatingBoard::Source() {
    return {.Rating =
                [this](const std::string& seasonId, const std::string& leagueId) {
                    // Noted before the answer is chosen, so requests answered with null are
                    // counted too.
                    Asked.push_back(seasonId + " " + leagueId);
                    // With `NullAnswers` at 2, the first two requests get null and the third is
                    // looked up. The snapshot below neither checks nor lowers this count.
                    if (NullAnswers > 0) {
                        --NullAnswers;
                        return RatingHelper::Answer::FromResult(nullptr);
                    }
                    const auto found = Lists.find({seasonId, leagueId});
                    // A list that is found is copied, so the move below leaves the board's own
                    // intact for the next request. One that is not found still carries the season
                    // and league asked for.
                    auto answer = found != Lists.end()
                                      ? found->second
                                      : api::RatingsResponse{.SeasonId = seasonId, .LeagueId = leagueId};
                    return RatingHelper::Answer::FromResult(std::make_shared<api::RatingsResponse>(std::move(answer)));
                },
            .TopLeagueSnapshot = [this]() -> std::optional<RatingHelper::Answer> {
                Asked.emplace_back("top");
                return RatingHelper::Answer::FromResult(std::make_shared<api::RatingsResponse>(TopLeagueSnapshot));
            }};
}

// Null game data selects the shipped set. The device's folders lie inside the fixture's scratch
// folder, apart from those of other tests.
UiFixture::UiFixture(std::shared_ptr<const GameData> gameData)
    : Player(gameData ? std::move(gameData) : ShippedGameDataOfTheTest()) {
    engine::Engine::Current().AddService<engine::Device>(engine::DeviceFolders::In(Folder / "device"));
    RegisterFrameworkComponents(Components());
    RegisterWidgetComponents(Components());
    MountShippedAssets();
    // The log manager is shared beyond this fixture, and the callback holds `this`; the destructor
    // has to take it out again.
    GameLogManager::Default().OnErrorCallback = [this](std::string_view text) { errors_.emplace_back(text); };
}

// The check comes first, while the callback and the engine's log can still be read; errors that a
// test expects must have been fetched with `TakeErrors` before this.
UiFixture::~UiFixture() {
    EXPECT_EQ(TakeErrors(), std::vector<std::string>());
    GameLogManager::Default().OnErrorCallback = nullptr;
}

engine::ComponentRegistry& UiFixture::Components() { return engine::Assets::Current().Registry; }

// Lines of the engine's log are added after the errors that the callback has gathered, so the
// result is not in order of time across the two. Both sources are left empty.
std::vector<std::string> UiFixture::TakeErrors() {
    for (auto& line : Engine.TakeLog()) errors_.push_back(std::move(line));
    return std::exchange(errors_, {});
}

void UiFixture::Start() {
    const auto settings = std::make_shared<GameSettings>();
    settings->ServersAddresses = {"http://127.0.0.1:1/"};
    auto& instance = engine::Node::Create("Game").AddComponent<GameInstance>();
    // `States` is copied here, so a test has to add its states before calling `Start`.
    instance.Init(settings, std::make_unique<BareUiLayer>(States, Ratings, Tutorial));
    core_ = *instance.CoreService;
    // The client wants mutable data; the cast shares the player's object and copies nothing.
    Core().GameDataLoader->GameData = std::const_pointer_cast<GameData>(Player.Data);
    // Built on an empty owner, this pointer never deletes the world, which belongs to `Player`.
    // Changes made through `Player` are thus seen by the client directly.
    Core().StrategyGameService.GameWorld = std::shared_ptr<GameWorld>(std::shared_ptr<void>(), &Player.World());

    Canvases().CreateCanvas<UiPopupCanvas>();
    BeforeStates();
    Machine().Init();
    // The machine's subscription to the once-a-second update marks the end of the start-up wait.
    for (int i = 0; i < MaxFrames && !Core().UiService.IsSubscribedOnEachSecondUpdate(Machine()); ++i) Ui.Step();
}

// The machine reports only its own transitions, so a fixed number of further frames covers fades.
// A failed assertion leaves just this method, and the calling test goes on.
void UiFixture::Settle() {
    for (int i = 0; i < MaxFrames && Machine().IsInTransition(); ++i) Ui.Step();
    ASSERT_FALSE(Machine().IsInTransition());
    Ui.Step(SettleFrames);
}

// The clock moves before the receivers run, so they see the new second. Ten frames of 0.1 then
// fill it: `Pass(3)` makes 3 updates and 30 frames.
void UiFixture::Pass(int seconds) {
    for (int i = 0; i < seconds; ++i) {
        Player.Advance(TimeSpan::FromSeconds(1));
        Core().UiService.CallEachSecondUpdateReceivers();
        Engine.Step(10, 0.1f);
    }
}

// However long the span, the receivers run once: an hour gives one update, not 3600, and
// animations advance by a single frame of 0.1.
void UiFixture::Skip(TimeSpan span) {
    Player.Advance(span);
    Core().UiService.CallEachSecondUpdateReceivers();
    Engine.Step(1, 0.1f);
}

}  // namespace scorvex::test

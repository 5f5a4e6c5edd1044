/*
 * Exercises loading from settings to opened assets: server addresses, progress figures, the choice
 * of a game data copy, bundle jobs and single assets. The fixture gives every Loading test a
 * scratch folder with a device part and a shipped part, and an engine that the test steps by hand.
 * Tests plant files and preferences first, then start a load and step frames, since promises, jobs
 * and callbacks are checked only after those steps. No server answers here, so whatever loads must
 * come from the planted files.
 */
#include <gmock/gmock.h>

#include "base/digest.h"
#include "client/core/loading/asset_bundles_manager.h"
#include "client/core/loading/assets_loader.h"
#include "client/core/loading/bundle_loader.h"
#include "client/core/loading/game_data_loader.h"
#include "client/core/loading/game_settings.h"
#include "client/core/loading/installation.h"
#include "client/core/loading/progress_data.h"
#include "client/core/services/sound/sound_event.h"
#include "client/net/bus/message_broker.h"
#include "client/net/bus/session_events.h"
#include "client/net/logging/game_log.h"
#include "client/net/logging/memory_logs.h"
#include "client/net/rest/server_api.h"
#include "engine/assets/manifest.h"
#include "engine/device/device.h"
#include "engine/device/files.h"
#include "shared/data/game_data.h"
#include "tests/support/base/manual_clock.h"
#include "tests/support/engine/engine_fixture.h"
#include "tests/support/world/shipped_content.h"

namespace scorvex {
namespace {

namespace fs = std::filesystem;

TEST(GameSettings, TheWebSocketAddressChangesOnlyTheScheme) {
    struct Case {
        const char* Address;
        const char* WebSocket;
    };
    for (const auto& [address, webSocket] : {
             Case{"http://127.0.0.1:4000/", "ws://127.0.0.1:4000/ws/"},
             Case{"https://play.example/", "wss://play.example/ws/"},
             Case{"http://http.example/httpapi/", "ws://http.example/httpapi/ws/"},
         }) {
        GameSettings settings;
        settings.ServersAddresses = {address};
        EXPECT_EQ(settings.GetServerWebSocketAddressOrDefault(), webSocket) << address;
    }
    // With no address configured there is nothing to fall back on, so the call throws.
    EXPECT_THROW(GameSettings().GetServerWebSocketAddressOrDefault(), InvalidOperationException);
}

/// A bundle that has come as far as it is told.
struct PartLoaded final : IBundleLoader {
    PartLoaded(std::string name, std::int64_t size, float progress, bool isDone = false) : Share(progress) {
        Name = std::move(name);
        Size = size;
        IsDone = isDone;
    }
    // Neither handler is ever called, so the bundle stays in the state that the constructor gave
    // it.
    void Load(CompletionHandler, ErrorHandler) override {}
    void Dispose() override {}
    float Progress() const override { return Share; }

    float Share;
};

TEST(WebRequestProgress, CountsBundlesAlikeForTheRowsAndByTheirSizeForTheBar) {
    // An empty batch counts as finished: its progress is 1, not a division by zero bundles.
    WebRequestProgress empty;
    EXPECT_EQ(empty.Progress(), 1);
    EXPECT_EQ(empty.ProgressBundleSizeLoaded().progress, 1);
    EXPECT_EQ(empty.ProgressBundleSizeLoaded().currentBundleName, "");

    WebRequestProgress batch;
    // "city" reports 0.2 but is marked done, so it counts as 1 in both figures.
    batch.AddRange({std::make_shared<PartLoaded>("city", 3000, 0.2f, true),
                    std::make_shared<PartLoaded>("cars", 1000, 0.5f), std::make_shared<PartLoaded>("guns", 1000, -1)});
    EXPECT_FLOAT_EQ(batch.Progress(), 0.5f) << "(1 + 0.5 + 0) / 3: a negative progress counts as none";
    // By size: 3000 * 1 + 1000 * 0.5 + 1000 * 0 = 3500, given in thousands as 3.5. Unlike
    // Progress(), this figure is not a share and can exceed 1.
    EXPECT_FLOAT_EQ(batch.ProgressBundleSizeLoaded().progress, 3.5f);
    // "city" is done, so the name shown is that of the first bundle still loading.
    EXPECT_EQ(batch.ProgressBundleSizeLoaded().currentBundleName, "cars");
    EXPECT_EQ(batch.TotalSize(), 5000);

    // Destroy empties the batch, which then answers like the empty one above.
    batch.Destroy();
    EXPECT_EQ(batch.TotalSize(), 0);
    EXPECT_EQ(batch.Progress(), 1);
}

class Loading : public testing::Test {
protected:
    Loading() {
        // The device and the installation must point into the scratch folder before a test builds
        // a loader, so that nothing touches the real user's files.
        engine::Engine::Current().AddService<engine::Device>(engine::DeviceFolders::In(folder_ / "device"));
        Installation::Current().ShippedFolder = folder_ / "shipped";
        fs::create_directories(BundleFolder());
    }

    fs::path BundleFolder() const { return folder_ / "shipped" / engine::BundlePlatform; }

    // Members are built in this order and destroyed in reverse. The engine therefore exists when
    // the constructor body asks for Engine::Current(), and the folder outlives the engine that
    // uses it.
    test::ScratchFolder folder_;
    test::TestEngine engine_;
    Shared<GameSettings> settings_ = GameSettings();
    Shared<ProgressData> progress_ = ProgressData("Bundles", false);
};

TEST_F(Loading, AnEmptyGameDataHashIsRefused) {
    settings_->ServersAddresses = {"http://127.0.0.1:1/"};
    GameDataLoader loader(std::make_shared<ServerApi>(settings_.Pointer()), "");
    const auto promise = loader.GetGameData("");
    // Three frames are enough: the promise must fail promptly and not stay pending.
    engine_.Step(3);
    ASSERT_TRUE(promise.IsCompleted());
    EXPECT_TRUE(promise.HasErrors());
    EXPECT_TRUE(loader.GameDataHash.empty());
}

/// Where the data is read from, by what is stored and shipped. The server here answers nothing.
TEST_F(Loading, GameDataComesFromTheCopyThatCarriesItsHash) {
    const auto& document = test::ShippedGameDataJson();
    // Every copy in this test holds the same document, and this is its real MD5. Other names such
    // as "other" or "abc" are only labels given to a copy.
    const auto hash = Md5Hex(document);
    const auto stored = folder_ / "device" / "GameData";
    struct Case {
        const char* Name;
        std::string Shipped;                    // the shipped copy's hash
        std::vector<std::string> StoredFiles;   // in the folder of the stored copy
        std::optional<std::string> StoredHash;  // the preference
        std::string Target;
        bool Completes;
        std::string Identity;
        std::vector<std::string> FilesAfter;
        std::optional<std::string> StoredHashAfter;
    };
    // In the first case the shipped copy is labelled "other", so only the stored file can supply
    // the target, and the extra zz.json is deleted. In the second the preference has no file
    // behind it and is removed, and the shipped copy, which carries the target hash, is used
    // without being stored. In the third the file abc.json wins over the preference, which becomes
    // "abc", while the file stays.
    const Case cases[] = {
        {"the stored copy, and a second file goes",
         "other",
         {hash + ".json", "zz.json"},
         hash,
         hash,
         true,
         hash,
         {hash + ".json"},
         hash},
        {"a stored hash without its file is dropped", hash, {}, hash, hash, true, hash, {}, std::nullopt},
        {"a file of another name than the stored hash renames it",
         hash,
         {"abc.json"},
         hash,
         hash,
         true,
         hash,
         {"abc.json"},
         "abc"},
        {"the shipped tutorial is never stored",
         "tutorial",
         {},
         std::nullopt,
         "tutorial",
         true,
         "tutorial",
         {},
         std::nullopt},
        {"a shipped copy that cannot be read drops the stored hash, and is not read again",
         "missing",
         {},
         "abc",
         "missing",
         false,
         "",
         {},
         std::nullopt},
    };
    ManualClock clock;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // Each case starts from empty device and shipped folders, and its files and preference are
        // planted before its loader is built.
        fs::remove_all(folder_ / "device");
        fs::remove_all(folder_ / "shipped");
        fs::create_directories(folder_ / "shipped");
        // The label "missing" leaves the shipped folder empty, so reading the shipped copy fails.
        // Otherwise both shipped files get the document, and the label passed to the loader tells
        // which hash is shipped.
        if (c.Shipped != "missing") {
            engine::WriteFileAtomically(folder_ / "shipped" / "gamedata.gdjs", document);
            engine::WriteFileAtomically(folder_ / "shipped" / "tutorialgamedata.gdjs", document);
        }
        for (const auto& file : c.StoredFiles) engine::WriteFileAtomically(stored / file, document);
        auto& preferences = engine::Device::Current().GetPreferences();
        preferences.DeleteAll();
        if (c.StoredHash) preferences.SetString("GameDataHash", *c.StoredHash);

        settings_->ServersAddresses = {"http://127.0.0.1:1/"};
        GameDataLoader loader(std::make_shared<ServerApi>(settings_.Pointer()), c.Shipped);
        // Some cases plant no stored file, yet the folder must exist by now. The directory listing
        // at the end of the loop would throw without it.
        EXPECT_TRUE(fs::is_directory(stored));
        int announced = 0;
        // Counts only events that carry data. The total must be 1 although GetGameData is called
        // three times, so the repeated calls start no further load.
        const auto watch = MessageBroker::Ui.Receive<UiGameDataLoadedEvent>().Subscribe(
            [&](const UiGameDataLoadedEvent& event) { announced += event.GameData != nullptr; });
        const auto promise = loader.GetGameData(c.Target);
        EXPECT_EQ(loader.GetGameData(c.Target), promise) << "a second caller waits for the same load";
        // Thirty frames of 100 ms move the manual clock by 3 s. The clock goes first, so each
        // frame sees the new time.
        for (int frame = 0; frame < 30; ++frame) {
            clock.Advance(TimeSpan::FromMilliseconds(100));
            engine_.Step();
        }

        // In the unreadable case the promise is still pending after those 3 s: it has neither
        // succeeded nor failed.
        ASSERT_EQ(promise.IsCompleted(), c.Completes);
        if (c.Completes) {
            EXPECT_TRUE(promise.GetResult());
            EXPECT_EQ(loader.GameDataHash, c.Identity);
            EXPECT_EQ(loader.GetGameData(c.Target), promise) << "the same promise for the same hash";
            EXPECT_EQ(announced, 1);
        }
        std::vector<std::string> files;
        for (const auto& file : fs::directory_iterator(stored)) files.push_back(file.path().filename().string());
        EXPECT_THAT(files, testing::UnorderedElementsAreArray(c.FilesAfter));
        // An absent preference reads as an empty text, which is turned back into no value for the
        // comparison.
        const auto storedHash = preferences.GetString("GameDataHash");
        EXPECT_EQ(storedHash.empty() ? std::nullopt : std::optional(storedHash), c.StoredHashAfter);
    }
}

TEST_F(Loading, ABundleJobEndsOnlyWhenEveryBundleIsOpen) {
    // The list names both bundles, but no bundle file is written, so "a" and its dependency "b"
    // are known and yet cannot be opened.
    engine::WriteFileAtomically(BundleFolder() / (std::string(engine::BundlePlatform) + ".json"),
                                R"([{"name": "a", "hash": "00", "dependencies": ["b"], "size": 2000},
                                   {"name": "b", "hash": "01", "size": 1000}])");
    auto& loader = AssetsLoader::Current();
    loader.Initialization(settings_);

    loader.LoadBundles({"a"}, progress_);
    // Even after 200 frames the job must stay in process. Ending it early would let the caller go
    // on without its bundles.
    engine_.Step(200);
    EXPECT_FALSE(loader.IsLoadedComplete) << "neither file is there";
    EXPECT_TRUE(loader.IsInProcess) << "the job is tried again";
    EXPECT_LT(progress_->Progress(), 1);
}

TEST_F(Loading, AnEmptyBundleJobCompletesAndAnUnknownNameEndsItsJob) {
    engine::WriteFileAtomically(BundleFolder() / (std::string(engine::BundlePlatform) + ".json"), "[]");
    auto& loader = AssetsLoader::Current();
    loader.Initialization(settings_);

    // The list is empty, so the name cannot be found. That ends the job within three frames,
    // unlike a listed bundle whose file is absent, which is tried again.
    loader.LoadBundles({"missing"}, progress_);
    engine_.Step(3);
    EXPECT_FALSE(loader.IsInProcess) << "a job that cannot start blocks no later one";
    EXPECT_FALSE(loader.IsLoadedComplete);

    // A job with no bundles has nothing to wait for and counts as complete, even right after a
    // failed one.
    loader.LoadBundles({}, progress_);
    engine_.Step(12);  // after the second of waiting that the first try has earned
    EXPECT_TRUE(loader.IsLoadedComplete);
    EXPECT_FALSE(loader.IsInProcess);
}

TEST_F(Loading, TheListOfAJobsBundlesWidensEachOnesDependenciesOneStepALine) {
    engine::WriteFileAtomically(BundleFolder() / (std::string(engine::BundlePlatform) + ".json"),
                                R"([{"name": "a", "hash": "00", "dependencies": ["b"], "size": 1},
                                   {"name": "b", "hash": "01", "dependencies": ["c"], "size": 1},
                                   {"name": "c", "hash": "02", "size": 1}])");
    auto& loader = AssetsLoader::Current();
    loader.Initialization(settings_);
    // The chain is a to b to c. For "a" the list starts as "b", grows to "b, c", and a last step
    // finds nothing new, so three lines are logged. "c" depends on nothing, so its start and its
    // last step give two equal lines.
    loader.LoadBundles({"a", "c"}, progress_);
    engine_.Step();

    loader.LogBundles();
    GameLogManager::Default().SetLogLevelsString(GameLogManager::DefaultLogLevels());
    const auto logged = MemoryLogs::Contents();
    // The log in memory may hold earlier lists, so the search runs from the end to find the one
    // just written.
    const auto from = logged.rfind("bundles list: a, c");
    ASSERT_NE(from, std::string::npos);
    std::vector<std::string> lines;
    for (const auto& line : Split(logged.substr(from), '\n')) {
        // Cuts off whatever the log puts before the message. TrimEnd also drops the space that
        // would follow "for:" when the list of dependencies is empty.
        if (const auto at = line.find("Bundle "); at != std::string::npos) lines.push_back(TrimEnd(line.substr(at)));
    }
    EXPECT_THAT(lines, testing::ElementsAre(
                           "Bundle a create dependencies loads for: b", "Bundle a create dependencies loads for: b, c",
                           "Bundle a create dependencies loads for: b, c",
                           "Bundle c create dependencies loads for:", "Bundle c create dependencies loads for:"));
}

TEST_F(Loading, AnAssetLoadAlwaysAnswersWithoutAnAssetWhenThereIsNone) {
    // One name has no file at all, and the other has a file whose content cannot become a
    // SoundEvent. Both must end in the callback, since a caller that never hears back would wait
    // forever.
    engine_.Mount({{"assets/sounds/broken.asset", "SoundEvent: {section: Nowhere}"}});
    std::vector<std::string> answers;
    for (const char* name : {"Assets/Sounds/Missing.asset", "Assets/Sounds/Broken.asset"}) {
        engine::Engine::Current().Service<AssetBundlesManager>().LoadAssetAsync<SoundEvent>(
            name, [&](const std::string& asked, engine::AssetRef<SoundEvent> asset) {
                answers.push_back(asked + (asset ? " loaded" : " without an asset"));
            });
    }
    engine_.Step(3);
    // The order of the answers is left open, but each name must be answered exactly once.
    EXPECT_THAT(answers, testing::UnorderedElementsAre("Assets/Sounds/Missing.asset without an asset",
                                                       "Assets/Sounds/Broken.asset without an asset"));
}

}  // namespace
}  // namespace scorvex

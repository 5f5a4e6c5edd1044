/*
 * Tests the device service and its file-backed helpers: preferences, key store, web addresses,
 * helper programs, notifications, identifier and environment. The fixture puts the service in a
 * scratch folder and replaces its Launch with a recorder, so a test reads the command lines that
 * would have run from launched_. Persistence is checked by opening a second object on the same
 * file or folder.
 */
#include "engine/device/device.h"

#include <chrono>
#include <mutex>
#include <thread>

#include <gmock/gmock.h>

#include "base/failures.h"
#include "engine/core/log.h"
#include "engine/device/files.h"
#include "tests/support/base/manual_clock.h"
#include "tests/support/engine/engine_fixture.h"

namespace scorvex::engine {
namespace {

namespace fs = std::filesystem;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

class DeviceTest : public testing::Test {
protected:
    DeviceTest() {
        device_.Launch = [this](const std::vector<std::string>& command) {
            launched_.push_back(command);
            return true;
        };
    }

    // The order of these members matters: device_ is built from folder_ and needs the engine that
    // engine_ sets up.
    test::ScratchFolder folder_;
    test::TestEngine engine_;
    Device& device_ = Engine::Current().AddService<Device>(DeviceFolders::In(folder_ / "game"));
    std::vector<std::vector<std::string>> launched_;
};

TEST_F(DeviceTest, PreferencesOutlastTheRun) {
    {
        // Save is never called here, so the values must be in the file by the time this scope
        // ends.
        Preferences preferences(folder_ / "p.json");
        preferences.SetString("name", "Дон \"Карло\"\n");
        preferences.SetString("level", "high");
        // The later type wins: the text "high" under the same key is gone, so GetString gives its
        // default below.
        preferences.SetInt("level", -7);
        preferences.SetFloat("volume", 0.1f);
        preferences.SetFloat("whole", 2);
        preferences.SetInt("gone", 1);
        preferences.DeleteKey("gone");
        // A lone 0xFF byte is not valid UTF-8. The refused call must leave the earlier name in
        // place.
        EXPECT_THROW(preferences.SetString("name", "\xff"), ArgumentException);
    }
    const Preferences again(folder_ / "p.json");
    EXPECT_EQ(again.GetString("name"), "Дон \"Карло\"\n");
    EXPECT_EQ(again.GetInt("level"), -7);
    EXPECT_EQ(again.GetString("level", "none"), "none");
    EXPECT_EQ(again.GetFloat("volume"), 0.1f);
    EXPECT_EQ(again.GetFloat("whole"), 2);
    EXPECT_FALSE(again.HasKey("gone"));
}

TEST_F(DeviceTest, DamagedPreferencesAreSetAsideRatherThanOverwritten) {
    // The JSON stops inside a string, so it cannot be parsed.
    WriteFileAtomically(folder_ / "p.json", R"({"Texts": {"AccountId": "1)");
    Preferences preferences(folder_ / "p.json");
    preferences.SetInt("fresh", 1);
    preferences.Save();
    EXPECT_THAT(ReadFile(folder_ / "p.json.damaged"), HasSubstr("AccountId"));
    EXPECT_THAT(engine_.TakeLog(), ElementsAre(HasSubstr("p.json.damaged")));
}

TEST_F(DeviceTest, AFailedWriteNamesTheFileAndLeavesNoDraft) {
    // A folder stands where the file should go, which makes the write fail. It must remain the
    // only entry, as a leftover draft would make two.
    fs::create_directories(folder_ / "here/taken");
    EXPECT_THAT(test::FailureOf([&] { WriteFileAtomically(folder_ / "here/taken", "x"); }), HasSubstr("here/taken"));
    EXPECT_EQ(std::ranges::distance(fs::directory_iterator(folder_ / "here")), 1);
}

TEST_F(DeviceTest, SecretsStayInTheirFolderAndOnlyTheUserCanReadThem) {
    KeyStore& keys = device_.GetKeyStore();
    // The key reads like a path that climbs out of the folder, yet its file must land inside.
    keys.Set("../../escape", "secret");
    EXPECT_EQ(KeyStore(folder_ / "game/keys").Get("../../escape"), "secret");
    EXPECT_EQ(fs::status(folder_ / "game/keys").permissions(), fs::perms::owner_all);
    // With one key stored, the first entry is its file.
    const fs::path file = *fs::directory_iterator(folder_ / "game/keys");
    EXPECT_EQ(fs::status(file).permissions(), fs::perms::owner_read | fs::perms::owner_write);
    keys.Delete("../../escape");
    EXPECT_EQ(keys.Get("../../escape"), std::nullopt);
}

TEST_F(DeviceTest, OnlyWebAddressesAreOpened) {
    for (const char* url : {"file:///etc/passwd", "--help", "javascript:go()", "https://", "http://a/\nb", ""}) {
        EXPECT_FALSE(device_.OpenUrl(url)) << url;
    }
    // The scheme matches in any case, and the space is escaped while the rest stays as given.
    EXPECT_TRUE(device_.OpenUrl("HTTPS://example.org/?a=$(b) c"));
    EXPECT_THAT(launched_, ElementsAre(ElementsAre("xdg-open", "HTTPS://example.org/?a=$(b)%20c")));
}

TEST_F(DeviceTest, AMissingOrFailingHelperProgramIsNoticedAndLogged) {
    // A device of its own, since the fixture's has its Launch replaced.
    const Device real(DeviceFolders::In(folder_ / "real"));
    EXPECT_TRUE(real.Launch({"true"}));
    // The whole string is taken as one program name, not as shell text.
    EXPECT_FALSE(real.Launch({"true; true"}));
    EXPECT_THAT(engine_.TakeLog(), ElementsAre(HasSubstr("Unable to start true; true: No such file")));

    // A helper that starts and then fails, as an opener with no browser to hand the page to does. It is heard of on
    // the thread that waits for it.
    std::mutex mutex;
    std::vector<std::string> log;
    const LogListener displaced = SetLogListener([&](std::string_view message, std::string_view, LogKind) {
        const std::scoped_lock lock(mutex);
        log.emplace_back(message);
    });
    // Starting is what counts as success; the exit code arrives later through the log.
    EXPECT_TRUE(real.Launch({"sh", "-c", "exit 3"}));
    const auto heard = [&] {
        const std::scoped_lock lock(mutex);
        return log;
    };
    // Waits at most 500 times 10 ms, five seconds.
    for (int tries = 0; heard().empty() && tries < 500; ++tries)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // The listener refers to the local mutex and log, so it must be displaced before they go.
    SetLogListener(displaced);
    EXPECT_THAT(heard(), ElementsAre("sh failed with exit code 3."));
}

TEST_F(DeviceTest, NotificationsComeAfterTheirDelayUnlessCancelled) {
    ManualClock clock;
    device_.ScheduleNotification({.DelaySeconds = 60, .Title = "-Raid", .Message = "Done"});
    device_.ScheduleNotification({.DelaySeconds = 120, .Title = "Casino"});
    engine_.Step();
    EXPECT_THAT(launched_, IsEmpty());
    // Exactly 60 seconds is already due; the second notification still has 60 to go.
    clock.Advance(TimeSpan::FromSeconds(60));
    engine_.Step();
    EXPECT_EQ(device_.ScheduledNotifications().size(), 1u);

    device_.CancelScheduledNotifications();
    clock.Advance(TimeSpan::FromSeconds(600));
    engine_.Step();
    // The "--" keeps a title that starts with a dash from being read as an option.
    EXPECT_THAT(launched_, ElementsAre(ElementsAre("notify-send", "--", "-Raid", "Done")));
}

TEST_F(DeviceTest, TheIdentifierBelongsToTheDataFolder) {
    const std::string identifier = device_.UniqueIdentifier();
    EXPECT_EQ(Device(DeviceFolders::In(folder_ / "game")).UniqueIdentifier(), identifier);
    EXPECT_NE(Device(DeviceFolders::In(folder_ / "other")).UniqueIdentifier(), identifier);
}

TEST_F(DeviceTest, TheEnvironmentGivesFoldersAndLanguage) {
    setenv("XDG_DATA_HOME", "/data", 1);
    setenv("XDG_CONFIG_HOME", "relative/is/ignored", 1);
    setenv("LANGUAGE", "ru_RU.UTF-8:en", 1);
    const DeviceFolders folders = DeviceFolders::ForApplication("game");
    EXPECT_EQ(folders.Data, "/data/game");
    EXPECT_THAT(folders.Config.string(), testing::EndsWith("/.config/game"));
    EXPECT_EQ(Device::SystemLanguage(), "ru");
    EXPECT_EQ(Device::GetReachability(), Reachability::LocalArea);
    // The environment is shared by the whole process, so later tests would see these values.
    for (const char* variable : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "LANGUAGE"}) unsetenv(variable);
}

}  // namespace
}  // namespace scorvex::engine

/*
 * Checks logging at two layers: GameLogManager, whose loggers filter by group and level, and
 * MemoryLogs, which keeps the lines in memory and writes those of each run to a file. Loggers and
 * direct calls end in the same memory text, which tests can compare whole because the manual clock
 * gives every line a known time. Tests about files go through Run, which starts a new run in the
 * scratch folder and so moves older logs to higher numbers.
 */
#include <filesystem>
#include <thread>

#include "client/net/logging/game_log.h"
#include "client/net/logging/memory_logs.h"
#include "engine/device/device.h"
#include "engine/device/files.h"
#include "shared/commands/strategy_command.h"
#include "tests/client/net/net_fixture.h"

namespace scorvex {
namespace {

using engine::ReadFile;
using testing::EndsWith;
using testing::HasSubstr;

class Logging : public test::NetFixture {
protected:
    void Run(std::string_view line) {
        MemoryLogs::StartRun(folder_ / "data");
        MemoryLogs::Log(LogLevel::Info, line);
    }
    // Number 1 is the current run and higher numbers are older: after four runs, log_1 holds the
    // fourth and log_3 the second.
    std::filesystem::path File(int number) const { return folder_ / Format("data/Logs/log_{0}.txt", number); }
    // Fits only lines logged before the clock is advanced, since the time is fixed.
    static std::string Line(const std::string& message) { return "01/15/2026 12:00:00 [Info] " + message + "\n"; }
    static auto LineCount() { return std::ranges::count(MemoryLogs::Contents(), '\n'); }

    test::ScratchFolder folder_;
    GameLogManager logs_;
};

TEST_F(Logging, LinesNameTheLevelGroupAndLogger) {
    std::vector<std::string> errors;
    logs_.OnErrorCallback = [&](std::string_view text) { errors.emplace_back(text); };
    logs_.SetLogLevel(LogGroup::Network, LogLevel::WarnAndError);
    auto& log = logs_.GetLogger("Channel", LogGroup::Network);
    log.Info("hidden");
    log.Warn("Lost", TimeoutException("Late."));
    log.Fatal("fatal");
    logs_.GetLogger(LogGroup::Network).Error("error");

    EXPECT_EQ(MemoryLogs::Contents(),
              "01/15/2026 12:00:00 [Warnings] #Network #Channel  Lost TimeoutException: Late.\n"
              "01/15/2026 12:00:00 [Errors] #Network #Channel fatal\n"
              "01/15/2026 12:00:00 [Errors] #Network error\n");
    // A fatal line carries the same [Errors] label but does not reach the callback, which gets the
    // bare text without tags.
    EXPECT_THAT(errors, testing::ElementsAre("error"));
    // The group passed is Ui, yet the name says #Commands: for this type the argument does not
    // decide the tag.
    EXPECT_EQ(logs_.GetLogger<StrategyCommand>(LogGroup::Ui).LogName(), "#Commands #StrategyCommand");
}

TEST_F(Logging, LevelStringsReplaceTheLevelsOfSingleLoggers) {
    logs_.SetLogLevelsString(std::string(40, '3'));
    // No logger of this name exists yet, so the call leaves nothing behind for the one made next.
    // The same call below works.
    logs_.SetLogLevel("Screen", LogLevel::None);
    auto& log = logs_.GetLogger("Screen", LogGroup::Ui);
    EXPECT_TRUE(log.IsWarnEnabled());
    logs_.SetLogLevel("Screen", LogLevel::None);
    EXPECT_FALSE(log.IsWarnEnabled());
    logs_.SetLogLevelsString("");
    EXPECT_TRUE(log.IsWarnEnabled());

    auto& device = engine::Engine::Current().AddService<engine::Device>(engine::DeviceFolders::In(folder_ / "device"));
    device.GetPreferences().SetString("LogLevels", "fF8");
    logs_.LoadLogLevels();
    device.GetPreferences().Save();
    // The text "fF8" sets only the first three groups: f stays f, the capital F gives 0, and 8
    // stays 8. The other 24 keep their 3.
    EXPECT_EQ(logs_.GetLogLevelString(), "f08" + std::string(24, '3'));
    // Debug on with Error off shows that levels are separate flags, not a threshold.
    EXPECT_TRUE(log.IsDebugEnabled() && !log.IsErrorEnabled());
}

TEST_F(Logging, KeepsThreeRunsAndReportsTwo) {
    for (const auto* run : {"one", "two", "three", "four"}) Run(run);
    // Switching writing off holds back the file only: "away" is missing from log_1 but still
    // appears in the encoded report.
    MemoryLogs::ChangeLogWriteState(false);
    MemoryLogs::Log(LogLevel::Info, "away");
    MemoryLogs::ChangeLogWriteState(true);
    MemoryLogs::Log(LogLevel::Info, "back");
    MemoryLogs::Close();

    EXPECT_EQ(ReadFile(File(1)), Line("four") + Line("back"));
    EXPECT_EQ(ReadFile(File(3)), Line("two"));
    EXPECT_EQ(ByteView(MemoryLogs::Encode()).AsText(),
              Line("four") + Line("away") + Line("back") + "PREVIOUS SESSION LOG\n" + Line("three"));
}

TEST_F(Logging, TheFileIsWrittenAsTheRunGoesOnWithinASecondAndAtOnceForAnError) {
    Run("first");
    MemoryLogs::Log(LogLevel::Info, "second");
    EXPECT_EQ(ReadFile(File(1)), "") << "buffered";
    clock_.Advance(TimeSpan::FromSeconds(1));
    MemoryLogs::FlushIfDue();
    EXPECT_EQ(ReadFile(File(1)), Line("first") + Line("second"));

    MemoryLogs::Log(LogLevel::Info, "third");
    // An error writes at once and takes the buffered "third" with it, so the file keeps the order
    // of the calls.
    MemoryLogs::Log(LogLevel::Errors, "failed");
    EXPECT_EQ(ReadFile(File(1)), Line("first") + Line("second") + "01/15/2026 12:00:01 [Info] third\n" +
                                     "01/15/2026 12:00:01 [Errors] failed\n");
}

TEST_F(Logging, MemoryNeverOverflows) {
    engine::WriteFileAtomically(File(1), std::string(100, '\n'));
    Run("first");
    {
        // Leaving this scope joins the threads, so all their lines are in before the count.
        std::vector<std::jthread> threads;
        for (int i = 0; i < 4; ++i) {
            threads.emplace_back([] {
                for (int line = 0; line < 7497; ++line) MemoryLogs::Log(LogLevel::Info, "x");
            });
        }
    }
    MemoryLogs::Encode();
    // The run has 1 + 4 × 7497 = 29,989 lines, which leaves room for 11 of the older log's heading
    // and 100 lines.
    EXPECT_EQ(LineCount(), 30'000);
    MemoryLogs::Log(LogLevel::Info, "last");
    // A line beyond 30,000 first cuts the memory to 22,500 lines and is then added.
    EXPECT_EQ(LineCount(), 22'501);
    EXPECT_THAT(MemoryLogs::Contents(), EndsWith(Line("last")));
}

TEST_F(Logging, GoesOnInMemoryWhenFilesCannotBeWritten) {
    // A file under the folder's name keeps the folder from being made.
    engine::WriteFileAtomically(folder_ / "data/Logs", "a file in the folder's place");
    Run("kept");
    EXPECT_EQ(ByteView(MemoryLogs::Encode()).AsText(), Line("kept"));
}

TEST_F(Logging, CopiesOnlyTheErrorsOfTheEngine) {
    MemoryLogs::SubscribeOnGameLogs();
    engine::WriteLog(engine::LogKind::Warning, "warning");
    engine::ReportFailure(std::make_exception_ptr(IOException("Gone.")), "A frame hook");
    // The failure is followed by its context on a second line, while the warning stays in the
    // engine's own log.
    EXPECT_EQ(MemoryLogs::Contents(), "01/15/2026 12:00:00 [Errors] IOException: Gone.\nA frame hook\n");
    EXPECT_THAT(engine_.TakeLog(), testing::Contains(HasSubstr("warning")));
}

}  // namespace
}  // namespace scorvex

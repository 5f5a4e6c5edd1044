/*
 * Gives each network test a fresh log and a way to run frames until something happens, and starts
 * the peer process that the client talks to. StepUntil is the base of every wait: Finish waits for
 * a promise with it, and FailureIn then describes the result. A Peer lives as long as its object,
 * tied to it by a pair of connected sockets.
 */
#include "tests/client/net/net_fixture.h"

#include <chrono>
#include <thread>

#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include "base/text.h"
#include "client/net/async/main_thread_context.h"
#include "client/net/logging/game_log.h"
#include "client/net/logging/memory_logs.h"
#include "tests/support/base/paths.h"

namespace scorvex::test {

NetFixture::NetFixture() {
    // The log and the default manager are shared by the whole process, so the destructor sets both
    // back for the next test.
    MemoryLogs::StartRun({});
    GameLogManager::Default().SetLogLevelsString(std::string(LogGroupCount, 'f'));
    MainThreadContext::GetOrCreate();
}

NetFixture::~NetFixture() {
    // Runs after the members of the derived fixture are gone, so it also covers what they log
    // while being destroyed. It must come before StartRun, which empties the log.
    EXPECT_THAT(MemoryLogs::Contents(), testing::Not(testing::HasSubstr(Token)));
    MemoryLogs::StartRun({});
    GameLogManager::Default().SetLogLevelsString(GameLogManager::DefaultLogLevels());
}

void NetFixture::StepUntil(const std::function<bool()>& condition, TimeSpan perFrame) {
    // Measured in real time, since the manual clock may stand still or leap.
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // Tested before the first frame: if it already holds, neither the clock nor the engine moves.
    while (!condition()) {
        if (std::chrono::steady_clock::now() > limit)
            throw TimeoutException("It never happened:\n" + MemoryLogs::Contents());
        clock_.Advance(perFrame);
        engine_.Step();
        std::this_thread::yield();
    }
}

void NetFixture::Finish(const Promise<>& promise, TimeSpan perFrame) {
    StepUntil([&] { return promise.IsCompleted(); }, perFrame);
}

std::string NetFixture::FailureIn(const Promise<>& promise, TimeSpan perFrame) {
    Finish(promise, perFrame);
    return DescribeFailure(promise.UnwrappedError());
}

Peer::Peer(bool secure) {
    int ends[2];
    // Close-on-exec keeps the peer from inheriting our end, which would hold its input open after
    // we close ours.
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) throw IOException("No pipe to the peer.");
    pipe_ = ends[0];

    std::string python = "/usr/bin/python3", script = SourcePath("tests/client/net/peer.py"), folder = folder_ / ".";
    // Without `secure` the third entry is null and ends the list early.
    char* const arguments[] = {python.data(), script.data(), secure ? folder.data() : nullptr, nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ends[1], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, ends[1], STDOUT_FILENO);
    posix_spawn(&process_, python.c_str(), &actions, nullptr, arguments, environ);
    posix_spawn_file_actions_destroy(&actions);
    // With our copy of the peer's end closed, the read below ends if the peer dies before it
    // writes a line.
    close(ends[1]);

    std::string line;
    for (char c = 0; read(pipe_, &c, 1) == 1 && c != '\n';) line += c;
    // The line holds pairs of name and port: "http 8001 ws 8002" would give two entries.
    std::istringstream words(line);
    for (std::string server; words >> server;) words >> ports_[server];
    if (ports_.empty()) throw IOException("The peer did not start.");
}

Peer::~Peer() {
    // Must come before the wait: it ends the peer's input, and waitpid blocks until the peer has
    // exited.
    close(pipe_);
    waitpid(process_, nullptr, 0);
}

Uri Peer::Address(const std::string& server, const std::string& path) const {
    return Format("{0}://127.0.0.1:{1}/{2}?authToken=s3cr3t", Split(server, '-').front(), ports_.at(server), path);
}

}  // namespace scorvex::test

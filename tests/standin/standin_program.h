/*
 * Starts the standin server as a child process and holds it for the object's lifetime. The
 * constructor sends the child's standard output into a pipe and blocks until one line has arrived;
 * Port() parses that line, and the destructor kills and reaps the child.
 */
#pragma once

#include <csignal>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "base/failures.h"
#include "tests/support/base/paths.h"

namespace scorvex::test {

/// A running scorvex-standin, which ends by SIGKILL.
class Program {
public:
    /// Runs `program`, the one that is built unless it is given.
    Program(std::string contentFolder, std::string dataFolder, std::string program = {}) {
        int ends[2];
        if (pipe2(ends, O_CLOEXEC) != 0) throw IOException("No pipe to the program.");
        std::vector<std::string> words{program.empty() ? BuildPath("bin/scorvex-standin") : program,
                                       "--port",
                                       "0",
                                       "--data-dir",
                                       dataFolder,
                                       "--content-dir",
                                       contentFolder};
        std::vector<char*> arguments;
        // The pointers lead into the strings of `words`, which must stay unchanged until the spawn
        // returns.
        for (auto& word : words) arguments.push_back(word.data());
        arguments.push_back(nullptr);

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, ends[1], STDOUT_FILENO);
        const int error = posix_spawn(&process_, arguments[0], &actions, nullptr, arguments.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        // With the parent's write end closed, a child that exits early, or never started, ends the
        // read loop by end of file instead of blocking it.
        close(ends[1]);
        for (char next = 0; read(ends[0], &next, 1) == 1 && next != '\n';) FirstLine += next;
        close(ends[0]);
        // Checked last, so that both pipe ends are closed before the throw.
        if (error != 0) throw IOException("The program did not start.");
    }

    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    ~Program() {
        kill(process_, SIGKILL);
        waitpid(process_, nullptr, 0);
    }

    std::string FirstLine;

    pid_t Process() const { return process_; }

    // A first line that ends in ":40123" gives 40123.
    std::uint16_t Port() const {
        return static_cast<std::uint16_t>(std::stoi(FirstLine.substr(FirstLine.rfind(':') + 1)));
    }

private:
    pid_t process_ = 0;
};

}  // namespace scorvex::test

#pragma once

#include <string>
#include <string_view>

#include "base/bytes.h"
#include "client/net/logging/log_level.h"

namespace scorvex {

/// Where every log line ends: the newest lines in memory, and all of them in "Logs/log_1.txt". The two runs before
/// are kept as "log_2.txt" and "log_3.txt". The file is written through a buffer, which an error line and a second's
/// wait flush, so that a crash leaves all but the last second's lines. Safe from any thread. Trouble with the files
/// never reaches a caller, since destructors log too, and a failure thrown from one would end the program: the lines
/// then stay in memory only.
class MemoryLogs {
public:
    MemoryLogs() = delete;

    static constexpr std::size_t Capacity = 30'000;

    /// Starts an empty log whose files are under `dataFolder`; its first line rotates them. The program calls this
    /// before anything else. Until then, or with an empty folder name, there are no files.
    static void StartRun(const std::string& dataFolder);

    /// An empty message is ignored.
    static void Log(LogLevel logLevel, std::string_view message);

    /// Flushes the lines that have waited in the file's buffer for a second; the program calls this every frame.
    static void FlushIfDue();

    /// Copies the engine's errors and failures into the log from now on.
    static void SubscribeOnGameLogs();

    /// Closes the file while the program is in the background, and opens it again.
    static void ChangeLogWriteState(bool state);
    static void Close() { ChangeLogWriteState(false); }

    /// The lines in memory.
    static std::string Contents();
    /// Adds as much of the previous run to the lines in memory as fits.
    static void AddPrevSessionLog();
    /// For a problem report: adds the previous run, then gives all lines as UTF-8.
    static Bytes Encode();
};

}  // namespace scorvex

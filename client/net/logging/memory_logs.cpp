/*
 * Collects log lines in a bounded list in memory and, once StartRun has given a folder, in a file
 * as well. The one Sink holds both, and its mutex is taken around each use. LogFiles touches the
 * disk only at the first line: it then shifts the older logs from log_1 to log_2 and from log_2 to
 * log_3 and opens a fresh log_1. Encode adds the previous run's log to the lines in memory and
 * returns everything as bytes.
 */
#include "client/net/logging/memory_logs.h"

#include <deque>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <utility>

#include <fmt/format.h>

#include "base/clock.h"
#include "base/text.h"
#include "engine/core/log.h"

namespace scorvex {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t LinesKeptWhenFull = MemoryLogs::Capacity / 4 * 3;
constexpr std::size_t LeastRoomForPreviousRun = 5;
/// The longest that a written line waits in the buffer, so that a crash loses at most this much.
constexpr auto FlushPeriod = TimeSpan::FromSeconds(1);

void ClearFile(const fs::path& file) { std::ofstream(file, std::ios::trunc).close(); }

/// A missing file is created empty.
bool CheckForFileExistence(const fs::path& file) {
    std::error_code ignored;
    fs::create_directories(file.parent_path(), ignored);
    if (fs::exists(file, ignored)) return true;
    ClearFile(file);
    return false;
}

// A missing source counts as success: it is created empty and the target is left alone. Only a
// failed copy gives false.
bool CopyLog(const fs::path& from, const fs::path& to) {
    std::error_code error;
    if (CheckForFileExistence(from)) fs::copy_file(from, to, fs::copy_options::overwrite_existing, error);
    return !error;
}

class LogFiles {
public:
    explicit LogFiles(const fs::path& dataFolder) : folder_(dataFolder / "Logs") {}

    void Write(std::string_view line, bool flush) {
        // Rotation is tried once per LogFiles. If it fails, the file is never opened and the run
        // is logged in memory only, which leaves the older log in log_1 intact.
        if (!std::exchange(rotated_, true) && Rotate()) Open();
        if (!writer_.is_open()) return;
        writer_ << line;
        unflushed_ = true;
        if (flush) Flush();
        FlushIfDue();
    }

    /// Flushes what waits once it has waited long enough.
    void FlushIfDue() {
        // Time counts from the last flush, so after a quiet second the next line goes out at once.
        // A waiting line moves only when Write or this method runs again, so FlushIfDue has to be
        // called regularly.
        if (unflushed_ && Clock::Monotonic() - flushedAt_ >= FlushPeriod) Flush();
    }

    void SetWriting(bool active) {
        if (!active) {
            writer_.close();
        } else if (everOpened_ && !writer_.is_open() && CheckForFileExistence(Run(1))) {
            Open();
        }
    }

    /// The file of this run is number 1.
    fs::path Run(int number) const { return folder_ / fmt::format("log_{}.txt", number); }

private:
    bool Rotate() const {
        // log_2 must be copied to log_3 before log_1 overwrites it. If either copy fails, log_1 is
        // not cleared.
        if (CheckForFileExistence(Run(1)) && !(CopyLog(Run(2), Run(3)) && CopyLog(Run(1), Run(2)))) return false;
        ClearFile(Run(1));
        return true;
    }

    void Open() {
        // Append mode lets a reopened file carry on after the lines already in it.
        writer_.open(Run(1), std::ios::app);
        everOpened_ |= writer_.is_open();
        flushedAt_ = Clock::Monotonic();
    }

    void Flush() {
        writer_.flush();
        unflushed_ = false;
        flushedAt_ = Clock::Monotonic();
        // A failed flush, as on a full disk, ends writing to the file. Later lines still reach
        // memory, and SetWriting may open the file again.
        if (!writer_) writer_.close();
    }

    fs::path folder_;
    std::ofstream writer_;
    bool rotated_ = false;
    bool everOpened_ = false;
    bool unflushed_ = false;
    TimeSpan flushedAt_;
};

struct Sink {
    // Lines come from the main thread and from the network's worker threads at once.
    std::recursive_mutex Mutex;
    std::deque<std::string> Messages;
    std::optional<LogFiles> Files;
};

// Never destroyed: static objects may still log while the process ends.
Sink& TheSink() {
    static auto* const sink = new Sink;
    return *sink;
}

}  // namespace

void MemoryLogs::StartRun(const std::string& dataFolder) {
    Sink& sink = TheSink();
    const std::scoped_lock lock(sink.Mutex);
    sink.Messages.clear();
    sink.Files.reset();
    if (!dataFolder.empty()) sink.Files.emplace(dataFolder);
}

void MemoryLogs::Log(LogLevel logLevel, std::string_view message) {
    if (message.empty()) return;
    // Formatted before locking to keep the lock short, so lines from two threads may stand
    // slightly out of time order.
    auto line = fmt::format("{} [{}] {}\n", Clock::UtcNow().ToString(), EnumName(logLevel), message);

    Sink& sink = TheSink();
    const std::scoped_lock lock(sink.Mutex);
    auto& messages = sink.Messages;
    // The list never grows past Capacity, so testing for equality is enough. When full, it drops
    // its oldest quarter or so at one go.
    if (messages.size() == Capacity) messages.erase(messages.begin(), messages.end() - LinesKeptWhenFull);
    // An error may be the last line before a crash, so it does not wait in the buffer.
    if (sink.Files) sink.Files->Write(line, logLevel == LogLevel::Errors);
    messages.push_back(std::move(line));
}

void MemoryLogs::SubscribeOnGameLogs() {
    using engine::LogKind;
    static std::once_flag subscribed;
    // Subscribing twice would chain the listener to itself and record each error twice.
    std::call_once(subscribed, [] {
        // Setting null first hands back the current listener, so that the new one can capture it
        // and pass messages on. Only errors and failures are recorded here; the other kinds are
        // just passed on.
        auto displaced = engine::SetLogListener(nullptr);
        engine::SetLogListener([displaced](std::string_view message, std::string_view context, LogKind kind) {
            if (kind == LogKind::Error || kind == LogKind::Failure) {
                Log(LogLevel::Errors, fmt::format("{}\n{}", message, context));
            }
            (displaced ? displaced : engine::WriteToStandardError)(message, context, kind);
        });
    });
}

void MemoryLogs::FlushIfDue() {
    Sink& sink = TheSink();
    const std::scoped_lock lock(sink.Mutex);
    if (sink.Files) sink.Files->FlushIfDue();
}

void MemoryLogs::ChangeLogWriteState(bool state) {
    Sink& sink = TheSink();
    const std::scoped_lock lock(sink.Mutex);
    if (sink.Files) sink.Files->SetWriting(state);
}

std::string MemoryLogs::Contents() {
    const std::scoped_lock lock(TheSink().Mutex);
    return Join("", TheSink().Messages);
}

void MemoryLogs::AddPrevSessionLog() {
    Sink& sink = TheSink();
    const std::scoped_lock lock(sink.Mutex);
    auto& messages = sink.Messages;
    if (!sink.Files || !CheckForFileExistence(sink.Files->Run(2))) return;
    // The subtraction is unsigned and relies on the list never exceeding Capacity. With room for
    // exactly 5, the heading and the first four lines of the old log fit.
    if (Capacity - messages.size() < LeastRoomForPreviousRun) return;

    messages.emplace_back("PREVIOUS SESSION LOG\n");
    std::ifstream previous(sink.Files->Run(2));
    for (std::string line; messages.size() < Capacity && std::getline(previous, line);) messages.push_back(line + '\n');
}

Bytes MemoryLogs::Encode() {
    // One lock over both steps keeps another thread's line from slipping in between, which on a
    // full list would throw out the oldest lines.
    const std::scoped_lock lock(TheSink().Mutex);
    AddPrevSessionLog();
    return ByteView(Contents()).ToBytes();
}

}  // namespace scorvex

#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "engine/assets/bundle.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace scorvex::test {

/// An engine to step by hand, which keeps the warnings and failures that it logs.
class TestEngine {
public:
    TestEngine();
    ~TestEngine();

    void Step(int frames = 1, float deltaSeconds = 0.1f);
    /// Mounts assets that are written out in the test, as `{"assets/key.prefab", text}`.
    void Mount(std::vector<engine::BundleEntry> entries);
    /// What has been logged since the last call, as "context: message".
    std::vector<std::string> TakeLog() { return std::exchange(log_, {}); }

private:
    std::vector<std::string> log_;
    engine::LogListener displaced_;
    std::unique_ptr<engine::Engine> engine_;
    int mounted_ = 0;
};

/// Mounts the bundles that the build ships in the current engine. They are opened once for the process, and what is
/// decoded from them, the pictures above all, is shared with every engine that mounts them so.
void MountShippedAssets();

/// A new, empty folder that is removed again.
class ScratchFolder {
public:
    ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    ~ScratchFolder();

    std::filesystem::path operator/(const std::filesystem::path& relative) const { return path_ / relative; }

private:
    std::filesystem::path path_;
};

/// The message of the failure that `action` throws; empty when it throws none.
std::string FailureOf(const std::function<void()>& action);

}  // namespace scorvex::test

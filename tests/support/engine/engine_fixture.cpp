/*
 * Gives tests an engine that moves only when stepped, shipped assets to mount in it, folders for
 * scratch files and the message of an expected failure. A TestEngine takes over the log listener
 * while it lives and hands the former one back at its end.
 */
#include "tests/support/engine/engine_fixture.h"

#include "base/guid.h"
#include "engine/assets/assets.h"
#include "tests/support/base/paths.h"

namespace scorvex::test {

TestEngine::TestEngine() : engine_(std::make_unique<engine::Engine>()) {
    displaced_ = engine::SetLogListener([this](auto message, auto context, engine::LogKind kind) {
        if (kind != engine::LogKind::Info) log_.push_back(fmt::format("{}: {}", context, message));
    });
}

TestEngine::~TestEngine() {
    // The engine goes first, while the listener and the log still stand, so that what it logs on
    // its way down is still taken.
    engine_.reset();
    engine::SetLogListener(displaced_);
}

void TestEngine::Step(int frames, float deltaSeconds) {
    for (int frame = 0; frame < frames; ++frame) engine_->Step(deltaSeconds);
}

void TestEngine::Mount(std::vector<engine::BundleEntry> entries) {
    engine::Assets::Current().Mount(engine::Bundle::FromMemory(fmt::format("test{}", ++mounted_), std::move(entries)));
}

void MountShippedAssets() {
    static std::vector<std::shared_ptr<const engine::Bundle>> bundles;
    static const auto decoded = std::make_shared<engine::DecodedAssets>();
    auto& assets = engine::Assets::Current();
    if (bundles.empty()) {
        // What was mounted earlier is not ours to keep: with 2 bundles before and 5 after, those
        // at 2 to 4 are remembered.
        const std::size_t before = assets.Mounted().size();
        assets.MountFolder(BuildPath("shipped/Linux"));
        bundles.assign(assets.Mounted().begin() + static_cast<std::ptrdiff_t>(before), assets.Mounted().end());
    } else {
        for (const auto& bundle : bundles) assets.Mount(bundle);
    }
    assets.SharedDecoded = decoded;
}

ScratchFolder::ScratchFolder()
    : path_(std::filesystem::temp_directory_path() / ("scorvex-" + Guid::NewGuid().ToString("N"))) {
    std::filesystem::create_directory(path_);
}

ScratchFolder::~ScratchFolder() {
    std::error_code ignored;
    // With an error code the removal reports no failure by throwing, which a destructor must not
    // do.
    std::filesystem::remove_all(path_, ignored);
}

std::string FailureOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const std::exception& failure) {
        return failure.what();
    }
    return {};
}

}  // namespace scorvex::test

#pragma once

#include <functional>
#include <string>

#include "engine/scene/component.h"

namespace scorvex {

class ILog;
class UiConnectionIndicator;

/// The engine service that knows where the expansion file is, and can fetch it. On this platform that file is the
/// manifest of the shipped bundles, and there is nowhere to fetch it from; a platform with a store replaces the three.
struct ObbDownloader {
    ObbDownloader();

    bool IsAvailable = false;
    /// Empty while the file is missing.
    std::function<std::string()> GetMainObbPath;
    std::function<void()> FetchObb;
};

/// Runs in the first scene: makes sure that the expansion file is on the device, and then loads the start-up scene.
class AndroidObbLoader final : public engine::Component {
public:
    static const RecordType& Table();

private:
    void OnFirstFrame() override;

    bool CheckObb() const;
    engine::Task<> LoadObb();
    engine::Task<> RequestPermissions();
    engine::Task<> WaitForObb();
    void LoadNextScene();
    void ShowError(const std::string& title, const std::string& description);

    engine::Handle<UiConnectionIndicator> uiConnectionIndicator_;
};

}  // namespace scorvex

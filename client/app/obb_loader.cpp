/*
 * Decides in the first scene whether the expansion file is there, and then moves on to the
 * start-up scene. If CheckObb finds the file, the scene is loaded at once; otherwise LoadObb shows
 * two permission windows, one after the other, and waits for the file, or ends with an error if no
 * download is available. An empty path from ObbDownloader::GetMainObbPath stands for a missing
 * file throughout.
 */
#include "client/app/obb_loader.h"

#include "client/app/application.h"
#include "client/core/loading/asset_bundles_manager.h"
#include "client/core/platform.h"
#include "client/ui/notices/connection_indicator.h"
#include "client/ui/resources/language_helper.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/scene/fields.h"
#include "engine/tasks/waits.h"
#include "shared/data/model/precompiled_strings.h"

namespace scorvex {
namespace {

using enum PrecompiledStringId;

ILog& Log() { return GameLogManager::Default().GetLogger<AndroidObbLoader>(LogGroup::Resources); }

void Trace(const std::string& step) { engine::WriteLog(engine::LogKind::Info, "AndroidObbLoader " + step); }

ObbDownloader& Downloader() { return engine::Engine::Current().Service<ObbDownloader>(); }

/// The window only informs: its one button goes on.
engine::Task<> Inform(UiConnectionIndicator& indicator, PrecompiledStringId title, PrecompiledStringId description,
                      PrecompiledStringId button) {
    const auto text = [](PrecompiledStringId id) { return std::string(LocalizedStringsPrecompiled::GetString(id)); };
    const engine::CompletionSource<> pressed;
    // The callback keeps its own copy of the completion source, since this function returns before
    // the button is pressed. The press completes the task that the caller awaits.
    indicator.ShowObbWindowProblems(text(title), text(description), text(button), true,
                                    [pressed] { pressed.TrySetResult(); });
    return pressed.AsTask();
}

}  // namespace

ObbDownloader::ObbDownloader()
    : GetMainObbPath([] {
          // The path is returned only if the file exists at the time of the call, so repeated
          // calls notice a file that appears later. FetchObb stays unset here, and calling an
          // empty std::function throws: IsAvailable has to be tested first, as LoadObb does.
          const auto manifest = AssetBundlesManager::GetPathTo(std::string(engine::BundlePlatform) + ".json");
          return std::filesystem::exists(manifest) ? manifest.string() : std::string();
      }) {}

SCORVEX_COMPONENT(AndroidObbLoader, engine::Component, uiConnectionIndicator_)

void AndroidObbLoader::OnFirstFrame() {
    Trace("start");
    const bool isPresent = CheckObb();
    Trace(isPresent ? "obb is ok" : "obb is not ok");
    if (isPresent) return LoadNextScene();
    StartRoutine(LoadObb());
}

bool AndroidObbLoader::CheckObb() const {
    Trace("CheckObb");
    // Without an expansion file to look for, the answer is yes and the downloader service is not
    // touched.
    if (!Platform::IsAndroidObb) return true;
    const auto path = Downloader().GetMainObbPath();
    Trace("CheckObb path " + path);
    return !path.empty();
}

engine::Task<> AndroidObbLoader::LoadObb() {
    Trace("LoadObb");
    co_await RequestPermissions();
    Trace("permissions True");
    if (Downloader().IsAvailable) {
        co_await WaitForObb();
        LoadNextScene();
    } else {
        Log().Info("AndroidObbLoader: ObbDownloadInNotAvailable");
        ShowError("Error 002", "Obb file In not available. Please reinstall the game from store");
    }
}

engine::Task<> AndroidObbLoader::RequestPermissions() {
    Trace("RequestPermissions");
    // Has to precede the windows, because Inform looks its texts up in the language set at that
    // moment.
    LocalizedStringsPrecompiled::SetLanguage(LanguageHelper::UseRussianForPreloadedLocalization() ? "ru-RU" : "en-US");
    co_await Inform(*uiConnectionIndicator_, obbReadPermissionTitle, obbReadPermissionDescription,
                    obbReadPermissionButton);
    co_await Inform(*uiConnectionIndicator_, obbWritePermissionTitle, obbWritePermissionDescription,
                    obbWritePermissionButton);
}

engine::Task<> AndroidObbLoader::WaitForObb() {
    Trace("WaitForObb");
    co_await engine::EndOfFrame();
    // The fetch is requested once, and only if the file is still missing. After that the path is
    // asked for again every frame, with no time limit.
    if (Downloader().GetMainObbPath().empty()) Downloader().FetchObb();
    while (Downloader().GetMainObbPath().empty()) {
        co_await engine::NextFrame();
        Log().Info("AndroidObbLoader: is waiting for obb file");
    }
}

void AndroidObbLoader::LoadNextScene() {
    Log().Info("AndroidObbLoader: AndroidObbLoader LoadNextScene");
    uiConnectionIndicator_->CloseObbProblems();
    // Posted rather than called, so that the method of this component that led here can return
    // before its scene goes. The lambda captures nothing and does not depend on the component.
    engine::Engine::Current().MainThread()->Post([] { LoadScene("GameStarter"); });  // which ends this scene
}

// There is no callback to press on with: after this message the loader does not reach
// LoadNextScene.
void AndroidObbLoader::ShowError(const std::string& title, const std::string& description) {
    uiConnectionIndicator_->Show();
    uiConnectionIndicator_->ShowObbWindowProblems(title, description, "", false, nullptr);
}

}  // namespace scorvex

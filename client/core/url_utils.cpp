/*
 * Chooses the addresses of the game's pages, store and social groups by platform, and loads
 * pictures over HTTP. `OpenTerms` goes through `OpenUrl`, which logs the address and hands it to
 * the device. `LoadTexture` starts a download coroutine and adds a continuation that logs the
 * outcome and turns a failed download into one exception type.
 */
#include "client/core/url_utils.h"

#include "client/core/accounts/social_api.h"
#include "client/core/loading/installation.h"
#include "client/core/platform.h"
#include "client/net/async/coroutine.h"
#include "client/net/http/http_client.h"
#include "client/net/logging/game_log.h"
#include "engine/device/device.h"
#include "shared/data/game_data.h"
#include "shared/data/strategy/quests.h"

namespace scorvex::UrlUtils {
namespace {

using PictureRef = engine::AssetRef<engine::Picture>;

ILog& Log() { return GameLogManager::Default().GetLogger("UrlUtils", LogGroup::Tools); }

std::string_view TermsPage() {
    if (Platform::IsWebGL_GamesQuorin) return "terms/games-site";
    if (Platform::IsWebGL_Tessary) return "terms/tessary";
    return Platform::IsWebGL_AllQuorin ? "terms/portal" : "terms";
}

// The address is taken by value because the coroutine goes on reading it after the caller has
// returned.
Coroutine<PictureRef> DownloadPicture(std::string url) {
    Log().Debug("Load texture by url : " + url);
    const auto download = HttpClient().DownloadAsStream(url);
    co_yield download;
    // Reached only when the download succeeded: a failed awaited promise ends the routine instead
    // of resuming it.
    const auto& body = download.GetResult().Body;
    co_yield PictureRef(engine::Picture::Decode(std::string(body.begin(), body.end()), url));
}

}  // namespace

const std::string_view SupportEmail = SCORVEX_SUPPORT_EMAIL;

std::string PromoResourcesUrl() { return Installation::Current().ContentAddress + "promo/"; }

std::string UpdatesResourcesUrl() { return Installation::Current().ContentAddress + "update/"; }

void OpenUrl(std::string_view url) {
    Log().DebugFormat("OpenUrl {0}", url);
    engine::Device::Current().OpenUrl(url);
}

// The landing address ends in a slash, so the page name is appended as it stands.
void OpenTerms() { OpenUrl(fmt::format("{}{}", GameLandingUrl, TermsPage())); }

std::string_view GetStoreUrl() {
    if (Platform::IsAndroid) return AndroidStoreUrl;
    return Platform::IsiOS ? IosStoreUrl : GameLandingUrl;
}

std::string GetSocialGroupUrl(const GameData& gameData) {
    const auto& groups = gameData.DailyQuestSettings();
    const auto platform = SocialAPI::Instance().CurrentPlatform();
    if (IsPublisherPortal(platform)) return OrEmpty(groups.QuorinGroup);
    if (platform == SocialPlatform::ok) return OrEmpty(groups.OKGroup);
    // The Facebook group also serves any platform that matched nothing before it.
    return OrEmpty(platform == SocialPlatform::vk ? groups.VKGroup : groups.FaceBookGroup);
}

Promise<PictureRef> LoadTexture(std::string url) {
    return DownloadPicture(url).ContinueWith([url](const Promise<PictureRef>& download) {
        if (download.HasErrors()) {
            const auto error = FailureMessage(download.UnwrappedError());
            Log().Warn("Load texture by url " + url + " is Failed with error " + error);
            // Callers get this type with only the message of the unwrapped cause; the cause's own
            // type is not passed on.
            throw InvalidOperationException(error);
        }
        Log().Debug("Load texture by url " + url + "  is Complete ");
        return download.GetResult();
    });
}

}  // namespace scorvex::UrlUtils

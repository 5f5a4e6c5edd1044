/*
 * Turns links into moves between screens, and builds links of the same form. A received link is
 * stored and replaces one that is still waiting; `HandleDynamicLink` takes it out, reads its query
 * and picks an action by the link type. `CreateDynamicLink` writes that type into the query under
 * the same key, so the long link it builds can be read back here.
 */
#include "client/ui/helpers/dynamic_links_helper.h"

#include "base/encoding.h"
#include "client/core/core_service.h"
#include "client/core/platform.h"
#include "client/core/services/deep_links.h"
#include "client/core/url_utils.h"
#include "client/ui/framework/state_machine.h"
#include "client/ui/helpers/helpers_log.h"
#include "client/ui/popups/popup_helper.h"
#include "shared/commands/strategy/checks/checks.h"
#include "shared/data/accessors/localization_strings_getter.h"
#include "shared/data/game_data.h"
#include "shared/data/strategy/leagues.h"
#include "shared/world/game_world.h"
#include "shared/world/strategy/strategy_helpers.h"

namespace scorvex {
namespace {

using Query = DynamicLinksHelper::Query;

constexpr const char* LinkTypeKey = "linkType";

ILog& Log() { return LogOf<DynamicLinksHelper>(); }

/// The form for logs, since a query may hold a promo code.
std::string_view WithoutQuery(std::string_view link) { return link.substr(0, link.find('?')); }

/// Of a key that is given twice, the first value counts.
Query ReadQuery(std::string_view link) {
    // A fragment goes first, or it would end up in the last value: `?a=1#top` must give `1` for
    // `a`.
    link = link.substr(0, link.find('#'));
    const auto mark = link.find('?');
    if (mark == std::string_view::npos) return {};

    // Pluses become spaces before unescaping, so that an escaped plus survives: `a+b%2Bc` gives `a
    // b+c`.
    const auto decode = [](std::string_view text) { return UnescapeUriData(Replace(text, "+", " ")); };
    Query query;
    // Splitting comes before decoding, so an escaped `&` or `=` stays inside its value. Only the
    // first `=` divides a pair: `a=b=c` gives `a` the value `b=c`. A part without one is dropped.
    for (const std::string& pair : Split(link.substr(mark + 1), '&')) {
        const auto equals = pair.find('=');
        if (equals != std::string::npos) query.TryAdd(decode(pair.substr(0, equals)), decode(pair.substr(equals + 1)));
    }
    return query;
}

std::string WriteQuery(const Query& query) {
    return Join("&", query,
                [](const auto& pair) { return EscapeUriData(pair.first) + "=" + EscapeUriData(pair.second); });
}

}  // namespace

DynamicLinksHelper::DynamicLinksHelper(scorvex::UiService& uiService) : UiHelper(uiService) {
    Keep(DeepLinks::Current().IsReady.Subscribe([this](bool isReady) {
        if (!isReady) return;
        auto& received = DeepLinks::Current().LinkReceived;
        // Readiness may be reported more than once; disconnecting first leaves a single handler.
        received.Disconnect(*this);
        received.Connect(*this, [this](const ReceivedDeepLink& link) {
            Log().Debug(WithoutQuery(link.Url));
            Log().Debug(EnumName(link.MatchStrength));
            receivedDynamicLink_ = link.Url;
        });
    }));
}

DynamicLinkType DynamicLinksHelper::GetType(std::string_view typeName) {
    for (const auto type : EnumValues<DynamicLinkType>()) {
        // `PromoCode` and `0` both give `PromoCode`, while `promocode` and `00` give `Empty`,
        // since the text must match exactly.
        if (typeName == EnumName(type) || typeName == std::to_string(static_cast<std::int32_t>(type))) return type;
    }
    return DynamicLinkType::Empty;
}

void DynamicLinksHelper::HandleDynamicLink() {
    // Emptied before anything else happens, so a link is used up even if its type is unknown or
    // its target is not found.
    const auto link = std::exchange(receivedDynamicLink_, std::nullopt);
    if (!link) return;
    const Query query = ReadQuery(*link);
    const std::string typeName = query.GetValueOrDefault(LinkTypeKey);
    Log().Debug("linkType " + typeName);

    auto& machine = *UiService.UiStateMachine;
    using enum DynamicLinkType;
    switch (GetType(typeName)) {
        case PromoCode:
            // The task runs on by itself after this method returns, which is why it takes its own
            // copy of the code.
            if (const auto* code = query.Find("promoCode")) ActivatePromoCode(*code).Forget();
            break;
        case LocalNotificationNewSeasonAvailable:
            if (strategy::Check::IsSeasonsUnlocked(StrategyGameService())) {
                machine.MoveToUiRatingsState();
            }
            break;
        case LocalNotificationRaidCompleted:
        case LocalNotificationRaidCanBeStarted:
            // Both raid links lead to the map they name. An unknown map leaves the player where
            // they are; the offer link below works the same way.
            if (const auto* map = GameData().FindLocationMap(query.GetValueOrDefault("locationMap"))) {
                machine.MoveToUiGlobalMapState(map);
            }
            break;
        case LocalNotificationSpecialOfferEndsSoon:
            if (const auto* offer = GameData().FindSpecialOffer(query.GetValueOrDefault("specialOffer"))) {
                machine.MoveToUiBankState(BankMode::SpecialOffer, offer);
            }
            break;
        case LocalNotificationFreeCasinoRoll: machine.MoveToUiCasinoWheelState(); break;
        case LocalNotificationPlaycardCanBeUpgraded:
        case Empty: break;
    }
}

engine::Task<> DynamicLinksHelper::ActivatePromoCode(std::string code) {
    if (co_await StrategyGameService().PlayerApiService.ActivatePromoCode(std::move(code))) co_return;
    const auto texts = GameData().LocalizationStrings();
    UiService.UiHelper<UiPopUpHelper>().ShowNotification(texts.promoCodeFailedTitle(),
                                                         texts.promoCodeFailedDescription());
}

void DynamicLinksHelper::CreateDynamicLink(DynamicLinkType type, Query parameters, LinkCallback callback,
                                           bool shortLink) {
    parameters.Add(LinkTypeKey, EnumName(type));
    const std::string package(Keys::AndroidBundleName);
    const std::string fallback(UrlUtils::GameLandingUrl);
    DeepLinkDescription description{.Link = std::string(DeepLinks::BaseAddress) + "?" + WriteQuery(parameters),
                                    .Domain = std::string(DeepLinks::Domain),
                                    .Ios = {package, "8", fallback},
                                    .Android = {package, "25", fallback}};
    if (shortLink) {
        CreateShortLink(std::move(description), std::move(callback)).Forget();
    } else {
        // The long link needs no request, so the callback has run before this method returns.
        callback(description.Link);
    }
}

engine::Task<> DynamicLinksHelper::CreateShortLink(DeepLinkDescription description, LinkCallback callback) {
    ShortDeepLink link;
    // Either failure is logged and ends the task without a callback. The callback itself is called
    // outside the `try`, so what it throws is not reported as a failed link.
    try {
        link = co_await DeepLinks::Current().GetShortLinkAsync(description);
    } catch (const OperationCanceledException&) {
        co_return Log().Error("GetShortLinkAsync was canceled.");
    } catch (const std::exception& failure) {
        co_return Log().ErrorFormat("GetShortLinkAsync encountered an error: {0}", failure);
    }
    Log().DebugFormat("Generated short link {0}", WithoutQuery(link.Url));
    callback(link.Url);
    for (const auto& warning : link.Warnings) Log().Warn(warning);
}

}  // namespace scorvex

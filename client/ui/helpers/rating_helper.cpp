/*
 * Gathers callers that want the same rating list behind one fetch. A call first joins the waiting
 * callers of its request, then starts the fetch unless one is under way. The answer empties the
 * request and goes to those callers whose lifetime has not ended.
 */
#include "client/ui/helpers/rating_helper.h"

#include <algorithm>

#include "client/core/core_service.h"
#include "client/net/rest/server_api.h"
#include "client/ui/helpers/helpers_log.h"
#include "shared/server_api/profile_messages.h"
#include "shared/server_api/web_api_messages.h"

namespace scorvex {

// The lambdas capture `this` before the object is complete, which works because they are only
// stored here and first run when a list is asked for.
RatingHelper::RatingHelper(scorvex::UiService& uiService)
    : RatingHelper(uiService, {.Rating =
                                   [this](const std::string& seasonId, const std::string& leagueId) {
                                       return CoreService.ConnectionService.ServerApi->GetRatings(seasonId, leagueId);
                                   },
                               .TopLeagueSnapshot = [this]() -> std::optional<Answer> {
                                   if (CoreService.ConnectionService.IsDisconnected()) return std::nullopt;
                                   return StrategyGameService().ServerApi().GetTopLeagueRatingSnapshot();
                               }}) {}

RatingHelper::RatingHelper(scorvex::UiService& uiService, Source source)
    : UiHelper(uiService), source_(std::move(source)) {}

void RatingHelper::RequestRating(const std::string& seasonId, const std::string& leagueId, const engine::Owner& caller,
                                 Callback callback) {
    if (!callback) return;
    // The first call for a pair creates its entry. Entries are not erased and a `std::map` does
    // not move them, so the reference that `Await` captures stays valid until the answer comes.
    Request& request = ratingRequests_[{seasonId, leagueId}];
    request.Join(caller, std::move(callback));
    if (!request.IsUnderWay) Await(request, source_.Rating(seasonId, leagueId));
}

void RatingHelper::GetTopLeagueRatingSnapshot(const engine::Owner& caller, Callback callback) {
    if (!callback) return;
    Request& request = topLeagueSnapShotRequests_;
    request.Join(caller, std::move(callback));
    if (request.IsUnderWay) return;
    // With no answer to wait for, the request is not marked as under way: the caller stays in the
    // list, and the next call tries again for both.
    if (auto answer = source_.TopLeagueSnapshot()) Await(request, *answer);
}

void RatingHelper::Request::Join(const engine::Owner& caller, Callback callback) {
    const auto isCaller = [&](const auto& waiter) { return waiter.first == caller.GetLifetime(); };
    // If the caller is waiting already, the new callback is dropped and the first one stays.
    if (std::ranges::none_of(Waiting, isCaller)) Waiting.emplace_back(caller.GetLifetime(), std::move(callback));
}

void RatingHelper::Await(Request& request, const Answer& answer) {
    const auto handOut = [&request](const Promise<Shared<api::RatingsResponse>>& done) {
        // Emptied first, so that a callback may ask again.
        const auto waiting = std::exchange(request, {}).Waiting;
        if (done.HasErrors()) return LogOf<RatingHelper>().Error("Rating request failed", done.UnwrappedError());
        for (const auto& [caller, callback] : waiting) {
            if (caller.IsAlive()) callback(done.GetResult().get());
        }
    };
    // Marked before the continuation is attached, since the hand-out resets the mark; set
    // afterwards, it could outlast an answer that was already there and block later fetches.
    request.IsUnderWay = true;
    answer.ContinueWith(*this, handOut).LogErrors();
}

}  // namespace scorvex

#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/shared.h"
#include "client/core/ui_helper.h"
#include "client/net/async/promise.h"

namespace scorvex {

namespace api {
struct RatingsResponse;
}

/// Fetches rating lists, with one request for all the screens that wait for the same list.
///
/// A `caller` waits for a list only once, and not beyond its own end. A failed request answers nobody, and the next
/// call asks again.
class RatingHelper final : public UiHelper {
public:
    /// Null for an answer that carried no list.
    using Callback = std::function<void(const api::RatingsResponse*)>;
    using Answer = Promise<Shared<api::RatingsResponse>>;
    /// Where the lists come from.
    struct Source {
        std::function<Answer(const std::string& seasonId, const std::string& leagueId)> Rating;
        /// Nothing while it cannot be asked.
        std::function<std::optional<Answer>()> TopLeagueSnapshot;
    };

    /// Asks the game server.
    explicit RatingHelper(scorvex::UiService& uiService);
    RatingHelper(scorvex::UiService& uiService, Source source);

    void RequestRating(const std::string& seasonId, const std::string& leagueId, const engine::Owner& caller,
                       Callback callback);
    /// The top league as the last season left it. Without a connection the caller waits for a later call to ask.
    void GetTopLeagueRatingSnapshot(const engine::Owner& caller, Callback callback);

private:
    struct Request {
        void Join(const engine::Owner& caller, Callback callback);

        std::vector<std::pair<engine::Lifetime, Callback>> Waiting;
        bool IsUnderWay = false;
    };

    void Await(Request& request, const Answer& answer);

    Source source_;

    /// By season and league.
    std::map<std::pair<std::string, std::string>, Request> ratingRequests_;
    Request topLeagueSnapShotRequests_;
};

}  // namespace scorvex

/*
 * Before a session exists, requests return promises that have already failed with a readable
 * message, while service lookups throw NotImplementedException.
 */
#include "client/core/player_api_service.h"

#include <gtest/gtest.h>

#include "base/failures.h"
#include "shared/data/game_data.h"

namespace scorvex {
namespace {

TEST(PlayerApiService, BeforeTheFirstSessionItsRequestsFailAndItAnswersNoLookup) {
    PlayerApiService service;

    const auto rating = service.RequestTournamentRating(TimeSpan::FromSeconds(5));
    const auto deletion = service.DeleteAccount();
    for (const auto& failure : {rating.UnwrappedError(), deletion.UnwrappedError()}) {
        ASSERT_TRUE(failure);
        EXPECT_EQ(FailureMessage(failure), "User is not authenticated on server.");
    }

    ServiceRequest request(ServiceTypeOf<GameData>);
    EXPECT_THROW(service.GetService(request), NotImplementedException);
    // Get is called through the base interface, so the typed lookup must pass the exception on and
    // not turn it into a null service.
    const IServiceProvider& provider = service;
    EXPECT_THROW(provider.Get<GameData>(), NotImplementedException) << "not answered as none";
}

}  // namespace
}  // namespace scorvex

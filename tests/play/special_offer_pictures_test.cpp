// The pictures of the special offers on the local server's content.

#include <utility>

#include <gmock/gmock.h>

#include "client/net/http/http_client.h"
#include "engine/assets/picture.h"
#include "shared/data/game_data.h"
#include "shared/data/strategy/purchases.h"
#include "tests/play/play_fixture.h"

namespace scorvex::test {
namespace {

// Each special offer of the game data has its pictures on the content server in every language, for its own window and
// for the hub's button; a picture that is not there is missing there, not a fault of the server.
TEST_F(PlayTest, TheContentServerHoldsThePicturesOfEverySpecialOffer) {
    game.Launch();
    ReachHub("start");
    const HttpClient http;
    const auto fetch = [&](const std::string& path) {
        auto download = http.DownloadAsStream(game.Server().ContentAddress() + "promo/" + path);
        game.WaitUntil(path, [&] { return download.IsCompleted(); });
        return download;
    };
    int offers = 0;
    for (const SpecialOffer& offer : game.Core().GameData().GetSpecialOffers()) {
        ++offers;
        for (const std::string language : {"en", "ru"}) {
            for (const auto& [kind, width] : {std::pair{"", 800}, std::pair{"mini.", 300}}) {
                const std::string path = ToLower(offer.Id) + "/" + kind + language + ".png";
                const auto download = fetch(path);
                ASSERT_FALSE(download.HasErrors()) << path << ": " << DescribeFailure(download.UnwrappedError());
                const auto& body = download.GetResult().Body;
                const auto picture = engine::Picture::Decode(std::string(body.begin(), body.end()), path);
                EXPECT_GE(picture->Width, width) << path;
                EXPECT_GT(picture->Width, picture->Height) << path;
            }
        }
    }
    EXPECT_GE(offers, 6);
    const auto missing = fetch("nooffer/en.png");
    ASSERT_TRUE(missing.HasErrors());
    EXPECT_THAT(DescribeFailure(missing.UnwrappedError()), testing::HasSubstr("404"));
    ExpectNoErrors("pictures");
}

}  // namespace
}  // namespace scorvex::test

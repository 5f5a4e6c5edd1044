/*
 * Decodes a small JPEG from memory and checks its size and colour, then gives the decoder damaged
 * bytes and checks each failure's message.
 */
#include "engine/assets/picture.h"

#include <gmock/gmock.h>

#include "engine/device/files.h"
#include "tests/support/base/paths.h"
#include "tests/support/engine/engine_fixture.h"

namespace scorvex::engine {
namespace {

TEST(PictureTest, ADownloadedJpegIsReadUnlessItIsAbsurdOrCutShort) {
    std::string jpeg = ReadFile(test::SourcePath("tests/engine/samples/orange.jpg"));
    const auto picture = Picture::Decode(jpeg, "offer");
    EXPECT_EQ(picture->Size(), (Vec2{3, 2}));
    EXPECT_TRUE(picture->IsOpaque);
    // JPEG is lossy, so colours are compared with a margin.
    EXPECT_NEAR(picture->Pixels.at(0), 200, 3);
    EXPECT_NEAR(picture->Pixels.at(2), 0, 3);

    const auto failureOf = [](std::string_view bytes) {
        return test::FailureOf([&] { Picture::Decode(bytes, "offer"); });
    };
    const std::size_t frame = jpeg.find("\xff\xc0");
    EXPECT_THAT(failureOf(jpeg.substr(0, frame + 12)), testing::StartsWith("offer: "));
    EXPECT_THAT(failureOf("<html>Not found</html>"), testing::StartsWith("offer: "));
    // Height and width start five bytes after the frame marker, two big-endian bytes each: f0 01
    // is 61441.
    jpeg.replace(frame + 5, 4, "\xf0\x01\xf0\x01");
    EXPECT_THAT(failureOf(jpeg), testing::HasSubstr("61441x61441"));
}

}  // namespace
}  // namespace scorvex::engine

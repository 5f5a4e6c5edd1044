/*
 * Packs a tiny comic into a video and plays it through VideoPlayer, checking its signals,
 * pictures, timing and failures. The suite's setup writes the sources, packs them once and keeps
 * the folder and the video's bytes in static members for the tests. Each test has its own engine,
 * mounts what it needs and gets a player from MakePlayer, whose signals feed the fixture's
 * counters. Time passes only through Step(), so the tests choose the frame length themselves.
 */
#include <gmock/gmock.h>

#include "engine/assets/assets.h"
#include "engine/assets/bundle.h"
#include "engine/device/files.h"
#include "engine/render/texture.h"
#include "engine/scene/node.h"
#include "engine/video/video_player.h"
#include "tests/support/engine/engine_fixture.h"
#include "tools/content/assets/packer.h"

namespace scorvex::engine {
namespace {

using testing::HasSubstr;

/// Packs one short comic, a second long at 12 pictures a second, once for all the tests.
class VideoTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        // Held by pointers because they must outlive the single fixture objects; TearDownTestSuite
        // deletes them after the last test.
        folder_ = new test::ScratchFolder;
        const auto write = [](const std::string& path, std::string_view text) {
            WriteFileAtomically(*folder_ / "source" / path, text);
        };
        write("theme.yaml", "colors: {gold: fdd300, ink: 14121f, line: 3a3455, paper: f4f1ea}");
        // The fill names a colour of the theme, so the gold found in the video later shows that
        // the theme reached the drawing.
        write("Comics/_Panels/Gold.svg", R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 16 9">
            <rect width="16" height="9" fill="var(--gold)"/></svg>)svg");
        // Two panels of half a second at 12 pictures a second make 12 pictures, six for each. The
        // first stands still; the second moves and zooms.
        write("Comics/Short/Short_ld.comic.yaml",
              "size: [64, 36]\nrate: 12\nfade: 0\npanels:\n  - {picture: _Panels/Gold, seconds: 0.5}\n"
              "  - {picture: _Panels/Gold, seconds: 0.5, from: [0.5, 0.5, 1], to: [0.6, 0.5, 2], caption: Go}\n");
        const content::AssetPackReport report =
            content::PackAssets({*folder_ / "source", *folder_ / "out", *folder_ / "cache", {}});
        EXPECT_EQ(report.Converted, 1);
        // Stays empty if no mounted bundle holds the key, which the first test checks before it
        // plays anything.
        video_ = new std::string;
        {
            Engine engine;
            Assets::Current().MountFolder(*folder_ / "out/Linux");
            for (const auto& mounted : Assets::Current().Mounted()) {
                if (mounted->Contains(Key)) *video_ = mounted->Read(std::string(Key));
            }
        }
        WriteFileAtomically(*folder_ / "plain.mp4", *video_);
    }

    static void TearDownTestSuite() {
        delete folder_;
        delete video_;
    }

    // The counters belong to the fixture and not to the player, so a test that makes several
    // players sets them back before each.
    VideoPlayer& MakePlayer(std::string url) {
        auto& player = Node::Create("Video").AddComponent<VideoPlayer>();
        player.Url = std::move(url);
        player.Prepared.Connect(player, [this] { ++prepared_; });
        player.Ended.Connect(player, [this] { ++ended_; });
        player.Failed.Connect(player, [this](std::string_view reason) { failures_.emplace_back(reason); });
        return player;
    }

    /// Steps until the player ends or fails, and counts the pictures that it shows.
    int PlayToEnd(VideoPlayer& player, float frameSeconds) {
        int pictures = 0;
        // The limit keeps a player that neither ends nor fails from hanging the test; at 30 frames
        // a second it is over six seconds for a video of one.
        for (int frame = 0; frame < 200 && ended_ == 0 && failures_.empty(); ++frame) {
            engine_.Step(frameSeconds);
            // Taking the patches empties them, so a picture that stays on show over several frames
            // is counted once.
            if (player.Frame()) pictures += static_cast<int>(player.Frame()->TakePatches().size());
        }
        return pictures;
    }

    // Keys are in lower case whatever the source is called, and the comic's .comic.yaml has become
    // .mp4.
    static constexpr std::string_view Key = "assets/comics/short/short_ld.mp4";
    static test::ScratchFolder* folder_;
    static std::string* video_;

    Engine engine_;
    int prepared_ = 0;
    int ended_ = 0;
    std::vector<std::string> failures_;
};

test::ScratchFolder* VideoTest::folder_ = nullptr;
std::string* VideoTest::video_ = nullptr;

TEST_F(VideoTest, APackedComicPlaysEachPictureOnceAndEnds) {
    ASSERT_FALSE(video_->empty());
    Assets::Current().MountFolder(*folder_ / "out/Linux");
    const std::string file = "file://" + (*folder_ / "plain.mp4").string();
    // The same video by its name with other capitals, by its name without the extension, and as a
    // file. The second runs at 0.25 seconds a frame, where three pictures fall due in each.
    for (const auto& [url, frameSeconds] :
         {std::pair{std::string("Comics/Short/Short_ld.mp4"), 1 / 30.0f},
          std::pair{std::string("comics/short/short_ld"), 0.25f}, std::pair{file, 1 / 30.0f}}) {
        SCOPED_TRACE(url);
        prepared_ = ended_ = 0;
        VideoPlayer& player = MakePlayer(url);
        player.Play();
        EXPECT_TRUE(player.IsPreparing());
        const int pictures = PlayToEnd(player, frameSeconds);
        EXPECT_THAT(failures_, testing::IsEmpty());
        EXPECT_EQ(prepared_, 1);
        EXPECT_EQ(ended_, 1);
        EXPECT_FALSE(player.IsPlaying());
        ASSERT_TRUE(player.Frame());
        EXPECT_EQ(player.Frame()->Width, 64);
        EXPECT_EQ(player.Frame()->Height, 36);
        EXPECT_NEAR(player.FrameRate(), 12, 0.01);
        // It ends within a frame of the video's second; at long frames, pictures that were due together are skipped.
        EXPECT_NEAR(player.Time(), 1.0, frameSeconds + 1 / 12.0);
        // Frames of a thirtieth are shorter than a picture's twelfth, so none is skipped. The long
        // frames need at least four steps for the second, each showing a picture, which gives the
        // lower bound.
        if (frameSeconds < 1 / 12.0f) EXPECT_EQ(pictures, 12);
        EXPECT_GE(pictures, 4);

        // Further steps after the end must not send Ended again.
        for (int frame = 0; frame < 10; ++frame) engine_.Step(1 / 30.0f);
        EXPECT_EQ(ended_, 1);
        player.Stop();
        EXPECT_FALSE(player.Frame());
        player.GetNode().Destroy();
    }
}

TEST_F(VideoTest, ThePicturesAreTheComicsPanels) {
    Assets::Current().MountFolder(*folder_ / "out/Linux");
    VideoPlayer& player = MakePlayer("Comics/Short/Short_ld.mp4");
    player.Prepare();
    std::vector<Texture::Patch> patches;
    // Preparing goes on in the background of the frames, so it gets up to 20 of them.
    for (int frame = 0; frame < 20 && prepared_ == 0; ++frame) engine_.Step(1 / 30.0f);
    ASSERT_EQ(prepared_, 1);
    EXPECT_FALSE(player.IsPlaying());
    patches = player.Frame()->TakePatches();
    // The first picture arrives as one patch that covers all 64 by 36 pixels.
    ASSERT_EQ(patches.size(), 1u);
    const std::vector<std::uint8_t>& pixels = patches[0].Pixels;
    ASSERT_EQ(pixels.size(), 64u * 36 * 4);
    // Row 18, column 32, at four bytes a pixel: byte 4736.
    const std::size_t middle = (18 * 64 + 32) * 4;
    // The gold of the theme, through the video's colour space.
    EXPECT_NEAR(pixels[middle], 0xfd, 12);
    EXPECT_NEAR(pixels[middle + 1], 0xd3, 12);
    EXPECT_NEAR(pixels[middle + 2], 0x00, 16);
    EXPECT_EQ(pixels[middle + 3], 255);
    // Prepared but not playing, it stays on its first picture.
    for (int frame = 0; frame < 30; ++frame) engine_.Step(1 / 30.0f);
    // Thirty frames are a full second, in which a playing video would have reached its end.
    EXPECT_EQ(player.Time(), 0);
    EXPECT_EQ(ended_, 0);
}

TEST_F(VideoTest, WhatCannotBePlayedTakesTheErrorPath) {
    std::string damaged = *video_;
    // Overwrites the start of the file with a fixed pattern, the same in each run, and leaves the
    // rest as it was.
    for (std::size_t i = 0; i < 64; ++i) damaged[i] = static_cast<char>(i * 37);
    Assets::Current().Mount(
        Bundle::FromMemory("broken", {{"assets/comics/damaged.mp4", damaged, "damaged.mp4"},
                                      {"assets/comics/cut.mp4", video_->substr(0, video_->size() * 2 / 3), "cut.mp4"},
                                      {"assets/comics/text.mp4", "this is no video", "text.mp4"}}));
    // The cut video is tried both from a bundle and as a file, since the two are opened by
    // different addresses.
    WriteFileAtomically(*folder_ / "cut.mp4", video_->substr(0, video_->size() * 2 / 3));
    const std::vector<std::pair<std::string, std::string>> cases{
        {"Comics/Damaged.mp4", "cannot be played"},
        {"Comics/Cut.mp4", "cannot be played"},
        {"Comics/Text.mp4", "cannot be played"},
        {"Comics/Missing.mp4", "There is no video 'Comics/Missing.mp4'"},
        {"https://example.com/Tutorial/Tutorial_ld.mp4", "only files of the content and file:// addresses"},
        {"ftp:Tutorial_ld.mp4", "only files of the content"},
        {"file://relative/cut.mp4", "needs a whole path"},
        {"file://" + (*folder_ / "cut.mp4").string(), "cannot be played"},
        {"file://" + (*folder_ / "none.mp4").string(), "There is no video"},
        {"", "no address"},
    };
    for (const auto& [url, reason] : cases) {
        SCOPED_TRACE(url);
        prepared_ = ended_ = 0;
        failures_.clear();
        VideoPlayer& player = MakePlayer(url);
        player.Play();
        PlayToEnd(player, 1 / 30.0f);
        // One failure and no other signal: a player that fails must not also report that it was
        // prepared or ended, and Error() keeps the reason that was sent.
        ASSERT_EQ(failures_.size(), 1u);
        EXPECT_THAT(failures_[0], HasSubstr(reason));
        EXPECT_EQ(player.Error(), failures_[0]);
        EXPECT_EQ(prepared_, 0);
        EXPECT_EQ(ended_, 0);
        EXPECT_FALSE(player.IsPlaying());
        EXPECT_FALSE(player.IsPreparing());
        player.GetNode().Destroy();
    }
}

}  // namespace
}  // namespace scorvex::engine

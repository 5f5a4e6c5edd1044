/*
 * Checks how long a source plays without a device, how many voices the mixer holds with one, and
 * how loud each ear hears a placed sound. The driver is chosen through the environment, which has
 * to be set before the device is opened.
 */
#include <gmock/gmock.h>

#include "engine/sound/sound_source.h"
#include "tests/support/engine/engine_fixture.h"

namespace scorvex::engine {
namespace {

class SoundTest : public testing::Test, protected test::TestEngine {
protected:
    SoundTest() {
        const auto clip = std::make_shared<SoundClip>();
        // A minute of silence, as resize fills with zeros; the steps of one second below count
        // against it.
        clip->Samples.resize(SoundClip::Channels * SoundClip::SampleRate * 60);
        source_.Clip = clip;
    }
    // The environment belongs to the whole process and would otherwise reach later tests.
    ~SoundTest() override { unsetenv("SDL_AUDIODRIVER"); }

    SoundSource& source_ = Node::Create("speaker").AddComponent<SoundSource>();
};

TEST_F(SoundTest, WithoutADeviceASoundPlaysForItsLengthInSilence) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    EXPECT_FALSE(Mixer::Current().OpenDevice());
    EXPECT_THAT(TakeLog(), testing::ElementsAre(testing::HasSubstr("without sound")));

    source_.Play();
    Step(59, 1);
    EXPECT_TRUE(source_.IsPlaying());
    Step(1, 1);
    EXPECT_FALSE(source_.IsPlaying());

    source_.Loop = true;
    source_.Play();
    Step(200, 1);
    EXPECT_TRUE(source_.IsPlaying());
}

TEST_F(SoundTest, TheDeviceLetsGoOfASourceThatIsRestartedOrDestroyed) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    Mixer& mixer = Mixer::Current();
    ASSERT_TRUE(mixer.OpenDevice());
    source_.Play();
    source_.Play();
    Instantiate(source_).Play();
    // Playing again replaces the source's own voice, so the two are the source's and its copy's.
    EXPECT_EQ(mixer.VoiceCount(), 2);
    source_.GetNode().DestroyNow();
    EXPECT_EQ(mixer.VoiceCount(), 1);
}

TEST_F(SoundTest, APlacedSoundFadesWithDistanceAndComesFromItsSide) {
    Node& ear = Node::Create("ear");
    ear.AddComponent<SoundListener>();
    source_.GetNode().SetLocalPosition({4, 0, 0});
    EXPECT_EQ(source_.Gain(), (StereoGain{1, 1}));

    source_.Spatial = 1;
    // At distance 4 the gain is 1/4, all of it on the right until the ear turns to face the
    // source.
    EXPECT_NEAR(source_.Gain().Right, 0.25, 0.01);
    EXPECT_EQ(source_.Gain().Left, 0);
    ear.LookAt(source_.GetNode().Position());
    EXPECT_NEAR(source_.Gain().Left, 0.25, 0.01);

    source_.Mute = true;
    EXPECT_EQ(source_.Gain(), StereoGain{});
}

}  // namespace
}  // namespace scorvex::engine

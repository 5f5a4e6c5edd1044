/*
 * Plays clips through SDL_mixer on a fixed set of channels. `Start` hands out a voice made of a
 * channel and a serial number, and the later calls check that pair before touching the channel.
 * `Output` exists only while the device is open, so an empty `output_` means silence.
 */
#include "engine/sound/mixer.h"

#include <array>

#include <SDL.h>
#include <SDL_mixer.h>

#include "base/numerics.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace scorvex::engine {
namespace {

constexpr int ChannelCount = 48;
// About 23 ms at 44100 frames a second.
constexpr int BufferFrames = 1024;

void ApplyGain(int channel, StereoGain gain) {
    // Clamping comes first, since a value outside 0..1 would not fit the byte: 0.2 gives 51, and 1
    // gives 255.
    const auto level = [](float value) { return static_cast<Uint8>(RoundToInt(Clamp01(value) * 255)); };
    Mix_SetPanning(channel, level(gain.Left), level(gain.Right));
}

}  // namespace

struct Mixer::Output {
    struct Channel {
        /// Keeps the samples alive while the device reads them.
        AssetRef<SoundClip> Clip;
        // SDL_mixer keeps a pointer to this while it plays, so it must not move.
        Mix_Chunk Chunk{};
        std::uint64_t Serial = 0;
    };

    // Closing comes before the members are destroyed, so the clips outlive the device's reading.
    ~Output() {
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    std::array<Channel, ChannelCount> Channels;
};

Mixer& Mixer::Current() { return Engine::Current().Service<Mixer>(); }

Mixer::Mixer() = default;

Mixer::~Mixer() = default;

bool Mixer::OpenDevice() {
    if (output_) return true;
    const bool hasDriver = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    if (!hasDriver ||
        Mix_OpenAudioDevice(SoundClip::SampleRate, AUDIO_S16SYS, SoundClip::Channels, BufferFrames, nullptr, 0) != 0) {
        WriteLog(LogKind::Warning, std::string("Playing without sound: ") + SDL_GetError());
        if (hasDriver) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Mix_AllocateChannels(ChannelCount);
    output_ = std::make_unique<Output>();
    return true;
}

std::optional<Mixer::Voice> Mixer::Start(const AssetRef<SoundClip>& clip, bool loop, StereoGain gain) {
    if (!output_ || clip->Samples.empty()) return std::nullopt;
    // Gives -1 when every channel is busy; no playing sound is cut off for a new one.
    const int index = Mix_GroupAvailable(-1);
    if (index < 0) return std::nullopt;

    Output::Channel& channel = output_->Channels[index];
    channel.Clip = clip;
    // `allocated` is 0 because the samples belong to the clip, and `alen` counts bytes: one second
    // of stereo is 176400.
    channel.Chunk = {.allocated = 0,
                     .abuf = reinterpret_cast<Uint8*>(const_cast<std::int16_t*>(clip->Samples.data())),
                     .alen = static_cast<Uint32>(clip->Samples.size() * sizeof(std::int16_t)),
                     .volume = MIX_MAX_VOLUME};
    ApplyGain(index, gain);
    Mix_PlayChannel(index, &channel.Chunk, loop ? -1 : 0);
    return Voice{index, ++channel.Serial};
}

// If a voice has serial 1 and its channel has since started another sound, the channel is at 2 and
// the old voice no longer matches.
bool Mixer::IsCurrent(Voice voice) const {
    return output_ && output_->Channels.at(voice.Channel).Serial == voice.Serial;
}

void Mixer::SetGain(Voice voice, StereoGain gain) {
    if (IsCurrent(voice)) ApplyGain(voice.Channel, gain);
}

void Mixer::Stop(Voice voice) {
    if (!IsCurrent(voice)) return;
    // Halts before letting go of the clip, whose samples the device may be reading.
    Mix_HaltChannel(voice.Channel);
    output_->Channels[voice.Channel].Clip = nullptr;
}

int Mixer::VoiceCount() const { return output_ ? Mix_Playing(-1) : 0; }

}  // namespace scorvex::engine

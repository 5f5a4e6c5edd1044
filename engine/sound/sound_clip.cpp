/*
 * Converts WAV files to the mixer's sample format and writes clips back as WAV. `Decode` lets SDL
 * parse the file and pushes the data through an audio stream, which changes width, channels and
 * rate together. `Encode` puts a 44-byte header in front of the samples and copies them unchanged.
 */
#include "engine/sound/sound_clip.h"

#include <bit>

#include <SDL_audio.h>
#include <fmt/format.h>

#include "engine/templates/setting.h"

namespace scorvex::engine {
namespace {

static_assert(std::endian::native == std::endian::little, "samples are written as they lie in memory");

template <class Number>
void Append(std::string& file, Number number) {
    // Writes exactly the width of `Number`, so callers name the type where a plain `int` would
    // take four bytes.
    file.append(reinterpret_cast<const char*>(&number), sizeof number);
}

}  // namespace

std::shared_ptr<SoundClip> SoundClip::Decode(std::string_view bytes, std::string_view name) {
    // Builds the message at the moment of the throw, before the cleanup of the SDL objects can
    // disturb the error text.
    const auto failure = [&] {
        return ContentException(fmt::format("{}: unable to read the sound: {}", name, SDL_GetError()));
    };

    SDL_AudioSpec format{};
    Uint8* data = nullptr;
    Uint32 size = 0;
    // The 1 makes SDL close the memory reader itself, also on failure.
    if (!SDL_LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1, &format, &data, &size)) {
        throw failure();
    }
    const std::unique_ptr<Uint8, decltype(&SDL_FreeWAV)> loaded(data, &SDL_FreeWAV);
    const std::unique_ptr<SDL_AudioStream, decltype(&SDL_FreeAudioStream)> converter(
        SDL_NewAudioStream(format.format, format.channels, format.freq, AUDIO_S16SYS, Channels, SampleRate),
        &SDL_FreeAudioStream);
    // The flush brings out the last samples, which the converter otherwise holds back while
    // waiting for more input.
    if (!converter || (size > 0 && SDL_AudioStreamPut(converter.get(), data, static_cast<int>(size)) != 0) ||
        SDL_AudioStreamFlush(converter.get()) != 0) {
        throw failure();
    }

    auto clip = std::make_shared<SoundClip>();
    const int available = SDL_AudioStreamAvailable(converter.get());
    // `available` is in bytes, so 176400 of them make 88200 samples, or one second.
    clip->Samples.resize(static_cast<std::size_t>(available) / sizeof(std::int16_t));
    if (available > 0 && SDL_AudioStreamGet(converter.get(), clip->Samples.data(), available) < 0) throw failure();
    return clip;
}

std::string SoundClip::Encode() const {
    constexpr std::uint16_t FrameSize = Channels * sizeof(std::int16_t);
    const auto dataSize = static_cast<std::uint32_t>(Samples.size() * sizeof(std::int16_t));

    std::string file = "RIFF";
    // The size leaves out the first 8 bytes of the file: 4 for "WAVE", 24 for the format chunk and
    // 8 for the data chunk's head make 36.
    Append<std::uint32_t>(file, 36 + dataSize);
    file += "WAVEfmt ";
    Append<std::uint32_t>(file, 16);  // the size of this chunk
    Append<std::uint16_t>(file, 1);   // plain samples
    Append<std::uint16_t>(file, Channels);
    Append<std::uint32_t>(file, SampleRate);
    // Bytes per second: 44100 frames of 4 bytes are 176400.
    Append<std::uint32_t>(file, SampleRate * FrameSize);
    Append<std::uint16_t>(file, FrameSize);
    Append<std::uint16_t>(file, 16);  // bits in a sample
    file += "data";
    Append(file, dataSize);
    return file.append(reinterpret_cast<const char*>(Samples.data()), dataSize);
}

}  // namespace scorvex::engine

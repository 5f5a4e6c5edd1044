#pragma once

#include <cstdint>
#include <vector>

#include "base/function_ref.h"
#include "client/core/services/sound/sound_event.h"

namespace scorvex {

/// Owns the sources of one section, as its child nodes. A source whose clip has ended waits for the next play of the
/// same clip, so that footsteps and clicks make no new nodes.
class SoundPool : public engine::Component {
public:
    using Source = engine::SoundSource;

    struct QueuedClip {
        engine::Handle<Source> AudioSourcePrefab;
        SoundClipRef Clip;
    };

    SoundsSection PoolSection = SoundsSection::UI;
    /// Whether any idle sources are retained, and how many, while the endless cache is off.
    bool HasCache = true;
    std::size_t CacheLenght = 3;
    /// For the calls that bring no template of their own.
    engine::Handle<Source> DefaultAudioSourcePrefab;

    /// Without `play` it only readies an idle source. The sound comes from the local position of `parent`.
    virtual void PlayOrCacheSound(const SoundClipRef& clip, const Source* audioSourcePrefab, bool play, bool loop,
                                  const engine::Node* parent);
    void PlaySoundSequential(std::vector<QueuedClip> queue, const engine::Node* parent);

    void StopSound(const SoundClipRef& clip);
    void StopAndDestroySound(const SoundClipRef& clip);
    void StopAllSounds();
    /// Destroys every source.
    void Clear();

    bool CheckIsSoundPlaying(const SoundClipRef& clip) const;

    bool IsMute() const { return isMute_; }
    void SetMute(bool mute);
    /// While it is on, every source is retained; switching it off trims the idle ones.
    bool ActiveEndlessCache() const { return activeEndlessCache_; }
    void SetActiveEndlessCache(bool active);

protected:
    bool HoldsPlaying(const SoundClipRef& clip) const;
    /// Stops the playing sources that are chosen, and hands them back.
    void StopWhere(FunctionRef<bool(const Source&)> isChosen);

private:
    struct Playing {
        engine::Handle<Source> Sound;
        /// Tells this play from a later one on the same source.
        std::uint64_t Serial;
    };

    std::size_t IdleLimit() const { return HasCache ? CacheLenght : 0; }
    engine::Vec3 PositionOf(const engine::Node* parent) const;
    Source& GetAudioSource(const SoundClipRef& clip, const Source* audioSourcePrefab, engine::Vec3 position);
    Source& InstantiateSound(const SoundClipRef& clip, const Source* audioSourcePrefab);
    void AddInstantiatedSourceToList(Source& source);
    void AddPlayingSoundTemporarily(Source& source);
    engine::Task<> RemovePlayingSoundFromList(std::uint64_t serial, float seconds);
    engine::Task<> PlaySequential(std::vector<QueuedClip> queue, engine::Vec3 position);

    std::vector<engine::Handle<Source>> instantiatedAudioSources_;
    std::vector<Playing> playingSoundAudioSourcesList_;
    std::uint64_t lastSerial_ = 0;
    bool isMute_ = false;
    bool activeEndlessCache_ = false;
};

/// Lets one music play at a time, and does not restart the one that plays.
class MusicSoundPool final : public SoundPool {
public:
    void PlayOrCacheSound(const SoundClipRef& clip, const Source* audioSourcePrefab, bool play, bool loop,
                          const engine::Node* parent) override;
};

class AmbientSoundPool final : public SoundPool {};

}  // namespace scorvex

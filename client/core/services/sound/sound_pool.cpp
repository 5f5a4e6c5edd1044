/*
 * Moves each source between two lists, one for playing and one for idle. A play takes an idle
 * source with the same clip or instantiates one, and a timer or a stop hands it back. The idle
 * list then keeps it or destroys it, depending on the limit and the endless cache.
 */
#include "client/core/services/sound/sound_pool.h"

#include <algorithm>

#include "base/failures.h"
#include "engine/tasks/waits.h"

namespace scorvex {

using namespace engine;

// Readying a clip that already has an idle source takes that source out and puts it back, so
// repeated calls do not pile up copies.
void SoundPool::PlayOrCacheSound(const SoundClipRef& clip, const Source* audioSourcePrefab, bool play, bool loop,
                                 const Node* parent) {
    Source& source = GetAudioSource(clip, audioSourcePrefab, PositionOf(parent));
    source.Loop = loop;
    if (play) {
        AddPlayingSoundTemporarily(source);
    } else {
        AddInstantiatedSourceToList(source);
    }
}

void SoundPool::PlaySoundSequential(std::vector<QueuedClip> queue, const Node* parent) {
    StartRoutine(PlaySequential(std::move(queue), PositionOf(parent)));
}

// The position is read once at the start, so the parent may move or vanish while the queue plays.
Task<> SoundPool::PlaySequential(std::vector<QueuedClip> queue, Vec3 position) {
    for (const auto& [prefab, clip] : queue) {
        AddPlayingSoundTemporarily(GetAudioSource(clip, prefab.Get(), position));
        co_await WaitUnscaledSeconds(clip->Length());
    }
}

void SoundPool::StopSound(const SoundClipRef& clip) {
    StopWhere([&](const Source& source) { return source.Clip == clip; });
}

void SoundPool::StopAllSounds() {
    StopWhere([](const Source&) { return true; });
}

// Entries whose source is gone are dropped along the way. A stopped source may be destroyed on its
// return if the idle list is full.
void SoundPool::StopWhere(FunctionRef<bool(const Source&)> isChosen) {
    std::erase_if(playingSoundAudioSourcesList_, [&](const Playing& playing) {
        if (!playing.Sound) return true;
        if (!isChosen(*playing.Sound)) return false;
        playing.Sound->Stop();
        AddInstantiatedSourceToList(*playing.Sound);
        return true;
    });
}

void SoundPool::StopAndDestroySound(const SoundClipRef& clip) {
    // Moves playing sources to the idle list first, so the pass below finds them too.
    StopSound(clip);
    std::erase_if(instantiatedAudioSources_, [&](const Handle<Source>& source) {
        if (source && source->Clip == clip) source->GetNode().DestroyNow();
        // DestroyNow empties the handle, so the entry just destroyed goes in the same pass as
        // older dead ones.
        return !source;
    });
}

void SoundPool::Clear() {
    StopAllSounds();
    for (const Handle<Source>& source : std::exchange(instantiatedAudioSources_, {})) {
        if (source) source->GetNode().DestroyNow();
    }
}

bool SoundPool::HoldsPlaying(const SoundClipRef& clip) const {
    return std::ranges::any_of(playingSoundAudioSourcesList_,
                               [&](const Playing& playing) { return playing.Sound && playing.Sound->Clip == clip; });
}

bool SoundPool::CheckIsSoundPlaying(const SoundClipRef& clip) const {
    return std::ranges::any_of(playingSoundAudioSourcesList_, [&](const Playing& playing) {
        return playing.Sound && playing.Sound->Clip == clip && playing.Sound->IsPlaying();
    });
}

// Idle sources are left alone, as GetAudioSource sets their mute when they are next taken.
void SoundPool::SetMute(bool mute) {
    for (const Playing& playing : playingSoundAudioSourcesList_) {
        if (playing.Sound) playing.Sound->Mute = mute;
    }
    isMute_ = mute;
}

void SoundPool::SetActiveEndlessCache(bool active) {
    // Trims from the back: with a limit of 3 and 5 idle sources, the last two are destroyed.
    while (!active && instantiatedAudioSources_.size() > IdleLimit()) {
        if (Source* source = instantiatedAudioSources_.back().Get()) source->GetNode().DestroyNow();
        instantiatedAudioSources_.pop_back();
    }
    activeEndlessCache_ = active;
}

Vec3 SoundPool::PositionOf(const Node* parent) const { return (parent ? *parent : GetNode()).LocalPosition(); }

SoundPool::Source& SoundPool::GetAudioSource(const SoundClipRef& clip, const Source* audioSourcePrefab, Vec3 position) {
    const auto idle = std::ranges::find_if(
        instantiatedAudioSources_, [&](const Handle<Source>& source) { return source && source->Clip == clip; });
    const bool isReused = idle != instantiatedAudioSources_.end();
    Source& source = isReused ? **idle : InstantiateSound(clip, audioSourcePrefab);
    // Off the list while in use, so a second play of the clip cannot take the same source.
    if (isReused) instantiatedAudioSources_.erase(idle);
    source.GetNode().SetPosition(position);
    source.Mute = isMute_;
    return source;
}

SoundPool::Source& SoundPool::InstantiateSound(const SoundClipRef& clip, const Source* audioSourcePrefab) {
    RequireNotNull(clip.Get(), "audioSource.clip");
    Source& source = Instantiate(audioSourcePrefab ? *audioSourcePrefab : *DefaultAudioSourcePrefab, &GetNode());
    // Keeps a template that starts by itself from sounding before Play, or when it is merely
    // readied.
    source.PlayOnEnable = false;
    source.Stop();
    source.Clip = clip;
    return source;
}

// May destroy the source, so callers must not touch it afterwards.
void SoundPool::AddInstantiatedSourceToList(Source& source) {
    if (activeEndlessCache_ || instantiatedAudioSources_.size() < IdleLimit()) {
        instantiatedAudioSources_.emplace_back(source);
    } else {
        source.GetNode().DestroyNow();
    }
}

void SoundPool::AddPlayingSoundTemporarily(Source& source) {
    source.Play();
    playingSoundAudioSourcesList_.push_back({source, ++lastSerial_});
    // A looping source gets no timer and stays in the playing list until it is stopped.
    if (!source.Loop) StartRoutine(RemovePlayingSoundFromList(lastSerial_, source.Clip->Length()));
}

Task<> SoundPool::RemovePlayingSoundFromList(std::uint64_t serial, float seconds) {
    co_await WaitUnscaledSeconds(seconds);
    // Suppose play 7 is stopped early and its source starts again as play 8. The timer of 7 then
    // finds no entry and leaves 8 running.
    const auto playing = std::ranges::find(playingSoundAudioSourcesList_, serial, &Playing::Serial);
    if (playing == playingSoundAudioSourcesList_.end()) co_return;
    // Copied first, because the erase invalidates `playing`.
    const Handle<Source> source = playing->Sound;
    playingSoundAudioSourcesList_.erase(playing);
    if (source) AddInstantiatedSourceToList(*source);
}

// Stops other clips before looking for this one, so a repeated request leaves the current music
// running. Readying a clip stops nothing.
void MusicSoundPool::PlayOrCacheSound(const SoundClipRef& clip, const Source* audioSourcePrefab, bool play, bool loop,
                                      const Node* parent) {
    if (play) {
        StopWhere([&](const Source& source) { return source.Clip != clip; });
        if (HoldsPlaying(clip)) return;
    }
    SoundPool::PlayOrCacheSound(clip, audioSourcePrefab, play, loop, parent);
}

}  // namespace scorvex

/*
 * Turns a video address into a texture whose picture follows a clock. Preparing opens the decoder
 * on a worker and puts up the first picture; after that OnUpdate moves the clock while playing,
 * shows the newest picture that is due and asks for more to be decoded. The component and its
 * decoding job meet in a shared Stream, whose queue, end mark and error are exchanged under a
 * mutex. Stop and Fail drop the component's hold on the stream, while a job still running keeps
 * its own, so late work ends on a stream that nobody shows.
 */
#include "engine/video/video_player.h"

#include <algorithm>
#include <deque>
#include <mutex>
#include <utility>

#include <fmt/format.h>

#include "base/failures.h"
#include "base/text.h"
#include "engine/assets/assets.h"
#include "engine/core/time.h"
#include "engine/render/texture.h"
#include "engine/scene/fields.h"
#include "engine/tasks/workers.h"
#include "engine/video/video_clip.h"
#include "engine/video/video_decoder.h"

namespace scorvex::engine {
namespace {

constexpr std::string_view FileScheme = "file://";

/// Where a video lies: a file of the content, or one on this machine.
struct VideoAddress {
    bool InContent = true;
    std::string Path;
};

VideoAddress ParseAddress(std::string_view url) {
    const std::string_view trimmed = TrimView(url);
    if (trimmed.empty()) throw ArgumentException("The video player has no address.", "Url");
    if (ToLower(trimmed).starts_with(FileScheme)) {
        std::string path(trimmed.substr(FileScheme.size()));
        if (!path.starts_with('/')) {
            throw ArgumentException(fmt::format("The address '{}' names no file: it needs a whole path.", url), "Url");
        }
        return {false, std::move(path)};
    }
    const std::size_t colon = trimmed.find(':');
    if (colon != std::string_view::npos && trimmed.find('/') > colon) {
        throw ArgumentException(
            fmt::format("The video '{}' cannot be played: only files of the content and file:// addresses can.", url),
            "Url");
    }
    return {true, std::string(trimmed)};
}

}  // namespace

// Copies the encoded bytes and parses nothing, so damage comes to light only when a player opens
// the clip.
std::shared_ptr<VideoClip> VideoClip::Decode(std::string_view bytes, std::string_view name) {
    auto clip = std::make_shared<VideoClip>();
    clip->Bytes = std::make_shared<const std::string>(bytes);
    clip->File = name;
    return clip;
}

/// What the player shares with its decoding job. Only one job runs at a time, and it alone touches the decoder.
struct VideoPlayer::Stream {
    /// Pictures decoded ahead of the one on show.
    static constexpr std::size_t Ahead = 4;

    std::unique_ptr<VideoDecoder> Decoder;
    int Width = 0;
    int Height = 0;
    double FrameRate = 25;

    std::mutex Mutex;
    std::deque<VideoFrame> Ready;
    bool AtEnd = false;
    std::string Error;

    // Runs on a worker before any DecodeSome can start, since OnUpdate does nothing until the
    // player is prepared; hence the queue is filled without the lock. The first picture's time is
    // set to 0 so that the clock and the video start together.
    void Open(std::unique_ptr<VideoDecoder> decoder) {
        Decoder = std::move(decoder);
        Width = Decoder->Width();
        Height = Decoder->Height();
        FrameRate = Decoder->FrameRate();
        std::optional<VideoFrame> first = Decoder->Next();
        if (!first) throw InvalidDataException("The video cannot be played: it has no pictures.");
        first->Time = 0;
        Ready.push_back(std::move(*first));
    }

    // Fills the queue up to Ahead and returns. The lock is not held during Next, so the component
    // never waits for a picture being decoded. As this job alone adds pictures, the queue cannot
    // outgrow Ahead between the check and the push.
    void DecodeSome() {
        try {
            while (true) {
                {
                    const std::scoped_lock lock(Mutex);
                    if (AtEnd || Ready.size() >= Ahead) return;
                }
                std::optional<VideoFrame> frame = Decoder->Next();
                const std::scoped_lock lock(Mutex);
                if (frame) {
                    Ready.push_back(std::move(*frame));
                } else {
                    AtEnd = true;
                }
            }
        } catch (const std::exception& failure) {
            // A failure also sets the end mark, so DecodeAhead starts no further job on this
            // decoder.
            const std::scoped_lock lock(Mutex);
            Error = failure.what();
            AtEnd = true;
        }
    }
};

void VideoPlayer::Prepare() {
    if (stream_) return;
    error_.clear();
    clock_ = 0;
    shown_ = -1;
    preparing_ = true;
    // A new stream for each preparation: a job left from an earlier one still holds the old stream
    // and cannot touch this one.
    stream_ = std::make_shared<Stream>();
    preparingTask_ = StartRoutine(Preparing(Url, stream_));
}

void VideoPlayer::Play() {
    // Kept for Preparing, which starts the playing when the video becomes ready.
    wantsPlay_ = true;
    if (IsPrepared()) {
        playing_ = true;
    } else {
        Prepare();
    }
}

void VideoPlayer::Stop() {
    preparingTask_.Stop();
    stream_.reset();
    texture_.reset();
    preparing_ = false;
    playing_ = false;
    wantsPlay_ = false;
    decoding_ = false;
    clock_ = 0;
    shown_ = -1;
}

double VideoPlayer::FrameRate() const { return stream_ ? stream_->FrameRate : 0; }

// The address and the stream are taken by value, so they live in the coroutine across its waits,
// whatever happens to Url meanwhile.
Task<> VideoPlayer::Preparing(std::string url, std::shared_ptr<Stream> stream) {
    std::string failure;
    try {
        const VideoAddress address = ParseAddress(url);
        if (address.InContent) {
            const AssetRef<VideoClip> clip = co_await Assets::Current().LoadAsync<VideoClip>(address.Path);
            if (!clip) throw IOException(fmt::format("There is no video '{}' in the content.", address.Path));
            co_await RunInBackground(
                [stream, clip] { stream->Open(VideoDecoder::FromMemory(clip->Bytes, clip->File)); });
        } else {
            co_await RunInBackground([stream, file = address.Path] { stream->Open(VideoDecoder::FromFile(file)); });
        }
    } catch (const std::exception& caught) {
        failure = caught.what();
    }
    if (!failure.empty()) {
        Fail(failure);
        co_return;
    }
    // The state is completed before the signal, so a listener of Prepared finds the first picture
    // in place and the playing already begun if it was asked for.
    preparing_ = false;
    texture_ = std::make_shared<Texture>(stream->Width, stream->Height);
    Show();
    if (wantsPlay_) playing_ = true;
    Prepared.Raise();
}

void VideoPlayer::Fail(std::string_view reason) {
    // Letting go of the stream allows a new Prepare. The texture is left, so the last picture
    // stays in Frame().
    stream_.reset();
    preparing_ = false;
    playing_ = false;
    wantsPlay_ = false;
    decoding_ = false;
    error_ = reason;
    Failed.Raise(error_);
}

void VideoPlayer::OnUpdate() {
    if (!IsPrepared()) return;
    if (playing_) {
        clock_ += Time::UnscaledDelta();
        // While the pictures are late, the video waits for them rather than skip them.
        const std::scoped_lock lock(stream_->Mutex);
        if (stream_->Ready.empty() && !stream_->AtEnd) clock_ = std::min(clock_, shown_ + 1 / stream_->FrameRate);
    }
    Show();
    std::string failure;
    bool finished = false;
    {
        const std::scoped_lock lock(stream_->Mutex);
        // The error is taken out so that it is reported once. Signals are raised after this lock
        // is released, because a listener may call Stop, which can destroy the stream and its
        // mutex.
        failure = std::exchange(stream_->Error, {});
        // The last picture gets its full time: shown at 9.96 with 25 pictures a second, it ends at
        // 10.00.
        finished = stream_->AtEnd && stream_->Ready.empty() && clock_ >= shown_ + 1 / stream_->FrameRate;
    }
    if (!failure.empty()) {
        Fail(failure);
    } else if (playing_ && finished) {
        playing_ = false;
        Ended.Raise();
    } else {
        DecodeAhead();
    }
}

void VideoPlayer::Show() {
    std::optional<VideoFrame> latest;
    {
        const std::scoped_lock lock(stream_->Mutex);
        // Takes every picture that is due and keeps the newest. With the clock at 0.10 and 0.04,
        // 0.08 and 0.12 waiting, 0.04 is dropped, 0.08 shown and 0.12 left. The very first picture
        // is taken alone, whatever the clock says.
        while (!stream_->Ready.empty() && (shown_ < 0 || stream_->Ready.front().Time <= clock_)) {
            latest = std::move(stream_->Ready.front());
            stream_->Ready.pop_front();
            if (shown_ < 0) break;
        }
    }
    if (!latest) return;
    shown_ = latest->Time;
    // Pictures that were never drawn are of no use any more.
    texture_->TakePatches();
    texture_->Write({.Width = texture_->Width, .Height = texture_->Height, .Pixels = std::move(latest->Pixels)});
}

void VideoPlayer::DecodeAhead() {
    if (decoding_) return;
    {
        const std::scoped_lock lock(stream_->Mutex);
        if (stream_->AtEnd || stream_->Ready.size() >= Stream::Ahead) return;
    }
    decoding_ = true;
    RunInBackground([stream = stream_] { stream->DecodeSome(); }).Then(*this, [this, stream = stream_] {
        // After Stop and another Prepare the flag belongs to the new stream's job, so a late job
        // of the old stream must not clear it.
        if (stream == stream_) decoding_ = false;
    });
}

SCORVEX_COMPONENT(VideoPlayer, Component, Url)

}  // namespace scorvex::engine

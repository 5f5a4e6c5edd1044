/*
 * Decodes the pictures of a video with FFmpeg, one at a time and only forwards, into RGBA pixels
 * with their time in seconds. Both factories fill a `State` and `Open` it before they make a
 * decoder, so the getters can rely on a found stream and an open codec. `Next` lets `Receive` feed
 * packets to the codec until a picture comes out, then `Convert` copies it. Failures are thrown,
 * and the destructor of `State` frees whatever had been set up by then.
 */
#include "engine/video/video_decoder.h"

#include <algorithm>
#include <cstring>
#include <mutex>

#include <fmt/format.h>

#include "base/failures.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

namespace scorvex::engine {
namespace {

/// Where the reader stands in a file in memory.
struct MemoryFile {
    // Shared, so the bytes live as long as the decoder reads from them.
    std::shared_ptr<const std::string> Bytes;
    std::int64_t At = 0;

    static int Read(void* opaque, std::uint8_t* buffer, int size) {
        auto& file = *static_cast<MemoryFile*>(opaque);
        const std::int64_t left = static_cast<std::int64_t>(file.Bytes->size()) - file.At;
        // The end must be reported as this code; FFmpeg does not take a count of 0 for it.
        if (left <= 0) return AVERROR_EOF;
        // The last read may be short: with 100 bytes left, a request for 32768 gets 100.
        const int count = static_cast<int>(std::min<std::int64_t>(left, size));
        std::memcpy(buffer, file.Bytes->data() + file.At, static_cast<std::size_t>(count));
        file.At += count;
        return count;
    }

    static std::int64_t Seek(void* opaque, std::int64_t offset, int whence) {
        auto& file = *static_cast<MemoryFile*>(opaque);
        const auto size = static_cast<std::int64_t>(file.Bytes->size());
        // FFmpeg asks for the size through the same callback; the position must not move then.
        if ((whence & AVSEEK_SIZE) != 0) return size;
        std::int64_t to = offset;
        switch (whence & ~AVSEEK_FORCE) {
            case SEEK_CUR: to = file.At + offset; break;
            case SEEK_END: to = size + offset; break;
            default: break;
        }
        // Standing right at the end is allowed, and the next read reports it. A refused seek
        // leaves `At` as it was.
        if (to < 0 || to > size) return AVERROR(EINVAL);
        return file.At = to;
    }
};

std::string ErrorText(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

}  // namespace

// Owns the FFmpeg objects through plain pointers. They start as null, which the freeing functions
// accept, so a `State` that failed halfway can be destroyed too.
struct VideoDecoder::State {
    std::string Name;
    std::unique_ptr<MemoryFile> Memory;
    AVIOContext* Io = nullptr;
    AVFormatContext* Format = nullptr;
    AVCodecContext* Codec = nullptr;
    SwsContext* Scaler = nullptr;
    AVPacket* Packet = nullptr;
    AVFrame* Decoded = nullptr;
    int Stream = -1;
    // Packets of the video stream read so far, to be held against the count that the file states.
    std::int64_t Packets = 0;
    // The file is at its end and the codec is giving out the pictures it still holds.
    bool Draining = false;
    bool Done = false;

    ~State() {
        sws_freeContext(Scaler);
        av_frame_free(&Decoded);
        av_packet_free(&Packet);
        avcodec_free_context(&Codec);
        // The format reads through `Io` but does not own one that was handed to it, so it is
        // closed first and `Io` is freed after it. `Memory` outlives both, as members go after
        // this body.
        avformat_close_input(&Format);
        if (Io) {
            // FFmpeg may have replaced the buffer since it was allocated, so the context's present
            // one is freed.
            av_freep(&Io->buffer);
            avio_context_free(&Io);
        }
    }

    [[noreturn]] void Fail(std::string_view what, int code) const {
        throw InvalidDataException(
            fmt::format("The video '{}' cannot be played: {} ({}).", Name, what, ErrorText(code)));
    }

    void Check(int code, std::string_view what) const {
        if (code < 0) Fail(what, code);
    }

    void Open(const char* url) {
        // What goes wrong comes back as a failure; the library need not print it too.
        static std::once_flag quiet;
        // The log level holds for the whole process, so once is enough.
        std::call_once(quiet, [] { av_log_set_level(AV_LOG_QUIET); });
        Packet = av_packet_alloc();
        Decoded = av_frame_alloc();
        // `FromMemory` brings its own format, already tied to its reader; only a file needs a new
        // one here.
        if (!Format) Format = avformat_alloc_context();
        if (!Packet || !Decoded || !Format) throw InvalidOperationException("Out of memory for a video.");
        // The videos are MP4 files, which neither name other files nor make the reader open any.
        Format->format_whitelist = av_strdup("mov,mp4,m4a,3gp,3g2,mj2");
        // Both lists are copies made with `av_strdup`, because the context frees them itself.
        Format->protocol_whitelist = av_strdup("file");
        // On failure this frees the format and sets the pointer to null, so the destructor does
        // not free it again.
        Check(avformat_open_input(&Format, url, nullptr, nullptr), "it is no video file");
        Check(avformat_find_stream_info(Format, nullptr), "its streams cannot be read");
        const AVCodec* decoder = nullptr;
        // Gives the stream's index or a negative error, which is why `Check` can take it as a
        // code.
        Stream = av_find_best_stream(Format, AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
        Check(Stream, "it has no pictures");
        for (unsigned i = 0; i < Format->nb_streams; ++i) {
            // Lets the reader skip sound and other streams instead of handing out their packets.
            if (static_cast<int>(i) != Stream) Format->streams[i]->discard = AVDISCARD_ALL;
        }
        Codec = avcodec_alloc_context3(decoder);
        Check(avcodec_parameters_to_context(Codec, Format->streams[Stream]->codecpar), "its format is unknown");
        // Has to be set before `avcodec_open2`, which sets up the threads.
        Codec->thread_count = 1;
        Check(avcodec_open2(Codec, decoder, nullptr), "its pictures cannot be decoded");
        if (Codec->width <= 0 || Codec->height <= 0) Fail("it has no size", AVERROR_INVALIDDATA);
    }

    /// The next decoded picture in `Decoded`, or false at the end.
    bool Receive() {
        while (!Done) {
            // The codec is asked before it is fed, since one packet may yield no picture or
            // several. `EAGAIN` means that it needs another packet.
            const int received = avcodec_receive_frame(Codec, Decoded);
            if (received >= 0) return true;
            if (received == AVERROR_EOF) {
                Done = true;
                break;
            }
            if (received != AVERROR(EAGAIN)) Fail("a picture is damaged", received);
            if (Draining) {
                Done = true;
                break;
            }
            const int read = av_read_frame(Format, Packet);
            if (read == AVERROR_EOF) {
                const std::int64_t expected = Format->streams[Stream]->nb_frames;
                // A count of 0 means that the file states none. If it states 300 and only 180
                // packets came, the rest is missing, and that is a failure and not a normal end.
                if (expected > 0 && Packets < expected) Fail("it is cut short", AVERROR_EOF);
                Draining = true;
                // An empty packet tells the codec that no more will come. It then gives out the
                // pictures it held back for reordering, and after them `AVERROR_EOF`.
                Check(avcodec_send_packet(Codec, nullptr), "it ends badly");
                continue;
            }
            Check(read, "it is cut short or damaged");
            if (Packet->stream_index == Stream) {
                ++Packets;
                if ((Packet->flags & AV_PKT_FLAG_CORRUPT) != 0) Fail("it is cut short or damaged", AVERROR_INVALIDDATA);
                const int sent = avcodec_send_packet(Codec, Packet);
                // Released before the check, which may throw; the codec keeps its own reference to
                // what it needs.
                av_packet_unref(Packet);
                Check(sent, "a picture is damaged");
            } else {
                av_packet_unref(Packet);
            }
        }
        return false;
    }

    VideoFrame Convert() {
        const int width = Codec->width;
        const int height = Codec->height;
        // The scaler is reused while sizes and format stay the same. The source's come from the
        // picture itself, so a change in the middle of a video makes a new one.
        Scaler =
            sws_getCachedContext(Scaler, Decoded->width, Decoded->height, static_cast<AVPixelFormat>(Decoded->format),
                                 width, height, AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr);
        if (!Scaler) Fail("its pictures have an unknown format", AVERROR_INVALIDDATA);
        VideoFrame frame;
        // Widened before multiplying, so the product is not computed as `int`. A picture of 1920
        // by 1080 takes 8294400 bytes.
        frame.Pixels.resize(static_cast<std::size_t>(width) * height * 4);
        std::uint8_t* planes[4] = {frame.Pixels.data(), nullptr, nullptr, nullptr};
        // Rows follow each other without padding: 7680 bytes each at a width of 1920.
        int strides[4] = {width * 4, 0, 0, 0};
        sws_scale(Scaler, Decoded->data, Decoded->linesize, 0, Decoded->height, planes, strides);
        const AVStream& stream = *Format->streams[Stream];
        const std::int64_t stamp = Decoded->best_effort_timestamp;
        const std::int64_t start = stream.start_time == AV_NOPTS_VALUE ? 0 : stream.start_time;
        // Counted from the stream's start: a stamp of 7424 with a start of 1024 and a time base of
        // 1/12800 is 0.5 s. A picture without a stamp gets 0.
        frame.Time = stamp == AV_NOPTS_VALUE ? 0 : static_cast<double>(stamp - start) * av_q2d(stream.time_base);
        av_frame_unref(Decoded);
        return frame;
    }
};

VideoDecoder::VideoDecoder(std::unique_ptr<State> state) : state_(std::move(state)) {}

VideoDecoder::~VideoDecoder() = default;

std::unique_ptr<VideoDecoder> VideoDecoder::FromMemory(std::shared_ptr<const std::string> bytes, std::string name) {
    constexpr int BufferSize = 1 << 15;
    auto state = std::make_unique<State>();
    state->Name = std::move(name);
    // On the heap, because `Io` keeps its bare address while the `State` changes hands.
    state->Memory = std::make_unique<MemoryFile>(MemoryFile{std::move(bytes)});
    auto* buffer = static_cast<unsigned char*>(av_malloc(BufferSize));
    state->Io =
        avio_alloc_context(buffer, BufferSize, 0, state->Memory.get(), &MemoryFile::Read, nullptr, &MemoryFile::Seek);
    // Without a context nothing owns the buffer yet, so it is freed here; later the destructor of
    // `State` does it.
    if (!state->Io) {
        av_free(buffer);
        throw InvalidOperationException("Out of memory for a video.");
    }
    state->Format = avformat_alloc_context();
    state->Format->pb = state->Io;
    // No name is needed, as the format reads through the `pb` it was given.
    state->Open(nullptr);
    return std::unique_ptr<VideoDecoder>(new VideoDecoder(std::move(state)));
}

std::unique_ptr<VideoDecoder> VideoDecoder::FromFile(const std::filesystem::path& file) {
    std::error_code error;
    // With `error` passed, a path that cannot be examined counts as no file instead of throwing an
    // exception of its own.
    if (!std::filesystem::is_regular_file(file, error)) {
        throw IOException(fmt::format("There is no video '{}'.", file.string()));
    }
    auto state = std::make_unique<State>();
    state->Name = file.string();
    // Only a plain file is read: the name goes through the file protocol, whatever it looks like.
    state->Open(("file:" + file.string()).c_str());
    return std::unique_ptr<VideoDecoder>(new VideoDecoder(std::move(state)));
}

int VideoDecoder::Width() const { return state_->Codec->width; }

int VideoDecoder::Height() const { return state_->Codec->height; }

double VideoDecoder::FrameRate() const {
    const AVStream& stream = *state_->Format->streams[state_->Stream];
    // Prefers the average over the whole stream, such as 30000/1001 for 29.97; if neither rate is
    // usable, 25 is assumed.
    const AVRational rate = stream.avg_frame_rate.num > 0 ? stream.avg_frame_rate : stream.r_frame_rate;
    return rate.num > 0 && rate.den > 0 ? av_q2d(rate) : 25;
}

double VideoDecoder::Length() const {
    const AVFormatContext& format = *state_->Format;
    // Held in millionths of a second, so 12500000 is 12.5 s. An unknown length is negative and
    // gives 0.
    return format.duration > 0 ? static_cast<double>(format.duration) / AV_TIME_BASE : 0;
}

std::optional<VideoFrame> VideoDecoder::Next() {
    // `Done` stays set after the end, so further calls give nothing again.
    if (!state_->Receive()) return std::nullopt;
    return state_->Convert();
}

}  // namespace scorvex::engine

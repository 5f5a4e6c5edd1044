#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace scorvex::engine {

/// One picture of a video, as the drawer takes it.
struct VideoFrame {
    /// From the start of the video, in seconds.
    double Time = 0;
    /// RGBA, the top row first; fully opaque.
    std::vector<std::uint8_t> Pixels;
};

/// Reads the pictures of a video, one after the other, and ignores its sound. It may be used from any one thread at a
/// time. A missing file fails with an `IOException`, and a damaged one with an `InvalidDataException` that says why.
class VideoDecoder {
public:
    /// Reads from memory; `name` is named in failures.
    static std::unique_ptr<VideoDecoder> FromMemory(std::shared_ptr<const std::string> bytes, std::string name);
    static std::unique_ptr<VideoDecoder> FromFile(const std::filesystem::path& file);

    ~VideoDecoder();
    VideoDecoder(const VideoDecoder&) = delete;
    VideoDecoder& operator=(const VideoDecoder&) = delete;

    int Width() const;
    int Height() const;
    /// Pictures a second.
    double FrameRate() const;
    /// In seconds; 0 when the file does not say.
    double Length() const;

    /// The next picture, or nothing at the end.
    std::optional<VideoFrame> Next();

private:
    struct State;

    explicit VideoDecoder(std::unique_ptr<State> state);

    std::unique_ptr<State> state_;
};

}  // namespace scorvex::engine

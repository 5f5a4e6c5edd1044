#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/signal.h"
#include "engine/scene/component.h"
#include "engine/tasks/task.h"

namespace scorvex::engine {

class Texture;

/// Plays a video into a texture, without sound, at the video's own rate. The pictures are decoded a few at a time on
/// the engine's worker threads, so a frame never waits for them.
///
/// `Url` is a file of the content ("Comics/Tutorial/Tutorial_ld.mp4") or a `file://` address of a file on this
/// machine; any other address is refused. Whatever goes wrong, from a missing file to a damaged picture, raises
/// `Failed` with the reason, and the player stays as it was until it is stopped.
class VideoPlayer final : public Component {
public:
    static const RecordType& Table();

    std::string Url;

    /// The first picture is in `Frame()`; raised once for each `Prepare`.
    Signal<> Prepared;
    /// The last picture has been shown; playing stops.
    Signal<> Ended;
    Signal<std::string_view> Failed;

    /// Opens `Url` and decodes its first picture. Again while preparing or prepared, it does nothing.
    void Prepare();
    /// Plays from where it stands, once prepared; prepares first when needed.
    void Play();
    /// Stops, and lets go of the video and its texture.
    void Stop();

    bool IsPreparing() const { return preparing_; }
    bool IsPrepared() const { return stream_ && !preparing_; }
    bool IsPlaying() const { return playing_; }
    /// The pictures, from the end of preparing until `Stop`; null otherwise.
    const std::shared_ptr<Texture>& Frame() const { return texture_; }
    /// Seconds of the video that have been shown.
    double Time() const { return clock_; }
    /// Pictures a second, once prepared.
    double FrameRate() const;
    /// The last failure; empty when there was none.
    const std::string& Error() const { return error_; }

protected:
    void OnUpdate() override;
    void OnDisabled() override { Stop(); }

private:
    struct Stream;

    Task<> Preparing(std::string url, std::shared_ptr<Stream> stream);
    void Fail(std::string_view reason);
    void Show();
    void DecodeAhead();

    std::shared_ptr<Stream> stream_;
    Task<> preparingTask_;
    std::shared_ptr<Texture> texture_;
    std::string error_;
    double clock_ = 0;
    double shown_ = -1;
    bool preparing_ = false;
    bool playing_ = false;
    bool wantsPlay_ = false;
    bool decoding_ = false;
};

}  // namespace scorvex::engine

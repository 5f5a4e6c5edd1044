/*
 * Turns window events into flags that `Begin` uses up once a frame, to decide whether the next
 * frame is drawn whole or also used to look again.
 */
#include "engine/render/shown_pixels.h"

#include <utility>

namespace scorvex::engine {

ShownPixels::ShownPixels(bool kept) : kept_(kept) {}

void ShownPixels::Changed() {
    whole_ = true;
    settling_ = true;
    changed_ = true;
    quietFrames_ = 0;
}

void ShownPixels::Sized() {
    Changed();
    lookDue_ = !kept_;
}

void ShownPixels::Moved() {
    settling_ = true;
    changed_ = true;
    quietFrames_ = 0;
}

ShownPixels::Frame ShownPixels::Begin() {
    Frame frame;
    const bool looks = lookDue_ && looksLeft_ > 0;
    // The frame right after an event only clears `changed_`; the ten after it count, so the
    // eleventh draws whole again.
    if (!std::exchange(changed_, false) && (settling_ || looks) && ++quietFrames_ >= QuietFrames) {
        whole_ = whole_ || settling_;
        settling_ = false;
        if (looks) {
            lookDue_ = false;
            --looksLeft_;
            frame.Look = true;
            whole_ = true;
        }
    }
    frame.Whole = std::exchange(whole_, false);
    return frame;
}

void ShownPixels::Looked(bool kept) { kept_ = kept; }

}  // namespace scorvex::engine

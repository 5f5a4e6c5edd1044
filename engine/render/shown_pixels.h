#pragma once

namespace scorvex::engine {

/// What a window may trust of the pixels that it shows, worked out from its events and from looking at what a frame
/// leaves behind. Kept apart from the window and its display, so that its rules can be tried without one.
///
/// A window draws only what changed where its back buffer still holds the frame it showed last, which it finds out
/// by looking: it shows two frames of different colours in a row and reads the second back. A size that changes while
/// it looks hands it a new, blank back buffer, and the answer is then no on a renderer that keeps its pixels; so a
/// window that found none kept and is sized after it looked looks again once its size has held for a while, a few
/// times at most. It does not look again otherwise: where the pixels are truly not kept, the frames that it shows to
/// look are older ones.
///
/// A window that is shown, sized or exposed draws its next frame whole. While the display sizes it again and again,
/// the back buffer may take a size between two frames, come blank at it, or show at the old one; so once the window
/// has kept still for a while after that, or after it was moved, it draws one frame more whole, and shows every pixel
/// right from then.
class ShownPixels {
public:
    /// How many frames in a row the window must keep still before it draws whole once more or looks again, and how
    /// often it looks again at most.
    static constexpr int QuietFrames = 10;
    static constexpr int MostLooksAgain = 3;

    /// What looking found when the window opened.
    explicit ShownPixels(bool kept);

    /// Whether a frame need draw only what changed since the last.
    bool Kept() const { return kept_; }
    /// The window was shown or exposed: what it shows may be lost.
    void Changed();
    /// The window took another size: what it shows may be lost or stretched, and a look made meanwhile misled.
    void Sized();
    /// The window was moved, which keeps what it shows, unless the display lost some of it on the way.
    void Moved();

    /// What to do before a frame is drawn.
    struct Frame {
        /// Look again whether the window keeps its pixels, and say with `Looked` what was found. The window then shows
        /// what it drew to look, so the frame is drawn whole.
        bool Look = false;
        /// Draw the frame whole.
        bool Whole = false;
    };
    /// Once a frame, before it is drawn.
    Frame Begin();
    /// What looking again found.
    void Looked(bool kept);

private:
    bool kept_;
    bool whole_ = true;
    /// Whether it waits for the window to keep still, to draw whole or to look again, and for how many frames it has.
    bool settling_ = false;
    bool lookDue_ = false;
    bool changed_ = false;
    int quietFrames_ = 0;
    int looksLeft_ = MostLooksAgain;
};

}  // namespace scorvex::engine

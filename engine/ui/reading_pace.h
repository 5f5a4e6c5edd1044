#pragma once

namespace scorvex::engine {

/// Tells whether to read all that some canvases read before drawing them, to find whether they can add again what
/// they drew before. While they change in every frame, reading them only to find them changed again costs as much as
/// the walk over their nodes that drawing them takes: then they go unread for some frames, and are read again in two
/// frames in a row, since a list is kept only once two frames running read the same.
class ReadingPace {
public:
    /// Whether to read them in this frame; counts the frames that they go unread.
    bool Reads() {
        if (unread_ == 0) return true;
        --unread_;
        return false;
    }
    /// Notes what a frame that read them found: whether there was a reading before to compare with, and whether it
    /// was the same.
    void Found(bool compared, bool same) {
        changing_ = same ? 0 : changing_ + (compared ? 1 : 0);
        if (!same && compared && changing_ >= ChangingFrames) unread_ = UnreadFrames;
    }

private:
    static constexpr int ChangingFrames = 4;
    static constexpr int UnreadFrames = 15;

    int changing_ = 0;
    int unread_ = 0;
};

}  // namespace scorvex::engine

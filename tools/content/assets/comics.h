#pragma once

#include <functional>
#include <string>
#include <vector>

namespace scorvex::engine {
class Setting;
}

namespace scorvex::content {

/// A motion comic: drawn panels one after the other, each with a slow pan and zoom and a caption, cross-faded.
///
///     size: [960, 540]           # pixels of the video
///     rate: 24                   # pictures a second
///     fade: 0.4                  # seconds of each cross-fade, and of the fade in and out
///     panels:
///       - picture: _Panels/Roofs # an SVG, found from the comic's folder; "_" keeps it out of the bundles
///         seconds: 2.5
///         from: [0.5, 0.5, 1]    # where the view is centred, 0..1 across the picture, and its zoom
///         to: [0.56, 0.44, 1.2]
///         title: ComicHarbourTitle      # large, in the heading font
///         caption: ComicHarbourCaption  # narration in a box at the bottom
///
/// A title and a caption name texts of the game data, so that each language has a video of its own; `EncodeComic`
/// is told what they say.
///
/// At zoom 1 the picture covers the video. Colours in panels may be theme colours, `var(--gold)`.
struct ComicSource {
    /// The pictures that a comic names, in order of first use, as written.
    static std::vector<std::string> Pictures(const engine::Setting& comic);
    /// Whether any panel has a title or a caption, which makes each language's video differ.
    static bool HasWords(const engine::Setting& comic);
};

/// The words of a panel's title or caption, from what the comic writes there; it fails at the setting if there are
/// none.
using ComicText = std::function<std::string(const engine::Setting&)>;

/// Draws every picture of the comic and encodes them as an MP4 file with the `ffmpeg` program, which it returns.
/// `picture` gives the SVG, with theme colours applied, of a name that `Pictures` lists. `applyTheme` puts theme
/// colours into the comic's own drawing (its captions). `text` gives the words of titles and captions. A mistake in
/// the comic fails with its file and line.
std::string EncodeComic(const engine::Setting& comic, const std::function<std::string(const std::string&)>& picture,
                        const std::function<std::string(std::string)>& applyTheme, const ComicText& text);

}  // namespace scorvex::content

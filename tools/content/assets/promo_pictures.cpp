/*
 * Turns each offer's SVG drawing into PNG files, a full and a small one per language, and clears
 * away the folders of offers no longer drawn. `PackPromoPictures` reads a drawing with the theme's
 * colours filled in, drops the word groups of other languages, nests the rest with the backdrop in
 * a new root element and has `DrawSvg` rasterise it. The density on that root decides the pixel
 * size, so one layout serves both pictures. Files whose bytes would stay the same are left alone
 * and not counted.
 */
#include "tools/content/assets/promo_pictures.h"

#include <set>

#include "base/text.h"
#include "engine/device/files.h"
#include "engine/templates/setting.h"
#include "engine/templates/theme.h"
#include "tools/content/assets/svg.h"

namespace scorvex::content {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view Folder = "_Promo";
constexpr std::string_view Backdrop = "Backdrop";
/// The offer's window shows the picture at about 820x390 points, the hub's button at about 300x140.
constexpr std::string_view Width = "1000";
constexpr std::string_view Height = "480";
// The same 1000x480 design units become 1000x480 pixels at density 1 and 400x192 at 0.4.
constexpr std::string_view FullDensity = "1";
constexpr std::string_view MiniDensity = "0.4";

/// "city.en-US.yaml" speaks "en".
std::set<std::string> Languages(const fs::path& texts) {
    std::set<std::string> languages;
    for (const auto& entry : fs::directory_iterator(texts)) {
        const std::string name = entry.path().filename().string();
        const auto dot = name.find('.');
        // The language is the two characters after the first dot, so "city.en-US.yaml" and
        // "city.en-GB.yaml" both give "en", which the set keeps once. The size test makes sure
        // that two characters do follow the dot.
        if (entry.is_regular_file() && dot != std::string::npos && name.size() > dot + 2) {
            languages.insert(ToLower(name.substr(dot + 1, 2)));
        }
    }
    if (languages.empty()) throw engine::ContentException(fmt::format("{}: no texts name a language", texts.string()));
    return languages;
}

/// The backdrop and the offer's drawing, each a whole document, nested in one of the picture's size.
std::string Compose(std::string_view backdrop, std::string_view drawing, std::string_view density) {
    // `DrawSvg` takes `data-density` from the first `<svg` tag, which is this outer one, so a
    // density on the backdrop or on the drawing itself has no effect here.
    return fmt::format(R"(<svg xmlns="http://www.w3.org/2000/svg" width="{0}" height="{1}" viewBox="0 0 {0} {1}" )"
                       R"(data-density="{2}">{3}{4}</svg>)",
                       Width, Height, density, backdrop, drawing);
}

/// The drawing as one language sees it: a group marked `data-language="xx"` stays only in the picture of that language,
/// so that an offer can name what it holds in words. The hub's small button shows no words: `language` is empty there.
std::string InLanguage(std::string drawing, std::string_view language, std::string_view shownAs) {
    constexpr std::string_view Mark = "<g data-language=\"";
    for (std::size_t start = drawing.find(Mark); start != std::string::npos; start = drawing.find(Mark, start)) {
        const std::size_t name = start + Mark.size();
        const std::size_t quote = drawing.find('"', name);
        const std::size_t end = drawing.find("</g>", name);
        // The first "</g>" after the mark is taken as the group's end. That holds only while no
        // other group opens inside, hence the error for a nested one.
        if (quote == std::string::npos || end == std::string::npos || drawing.find("<g", name) < end) {
            throw engine::ContentException(
                fmt::format("{}: a group of words in a language is not closed, or holds "
                            "another group",
                            shownAs));
        }
        if (drawing.compare(name, quote - name, language) == 0) {
            start = end;
        } else {
            // `start` stays put after the erase, because the text that followed, perhaps the next
            // language's group, has moved up to that position. The 4 is the length of "</g>".
            drawing.erase(start, end + 4 - start);
        }
    }
    return drawing;
}

bool WriteIfChanged(const fs::path& file, std::string_view bytes) {
    // The sizes are compared first, so that a file of another length is replaced without being
    // read.
    if (fs::is_regular_file(file) && fs::file_size(file) == bytes.size() && engine::ReadFile(file) == bytes) {
        return false;
    }
    engine::WriteFileAtomically(file, bytes);
    return true;
}

}  // namespace

int PackPromoPictures(const PromoPictureOptions& options) {
    const fs::path folder = options.Source / Folder;
    const fs::path themeFile = options.Source / "theme.yaml";
    const auto theme = engine::Theme::Read(engine::Setting::Parse(engine::ReadFile(themeFile), themeFile.string()), {});
    const auto read = [&](const fs::path& file) {
        const std::string shownAs = "content/assets/" + file.lexically_relative(options.Source).generic_string();
        return ApplyThemeColors(engine::ReadFile(file), *theme, shownAs);
    };
    const std::string backdrop = read(folder / fmt::format("{}.svg", Backdrop));
    const std::set<std::string> languages = Languages(options.Texts);

    int written = 0;
    std::set<fs::path> drawn;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const fs::path& file = entry.path();
        if (!entry.is_regular_file() || file.extension() != ".svg" || file.stem() == Backdrop) continue;
        const std::string drawing = read(file);
        // Without words the small picture is the same in every language: it is drawn once per
        // offer, and its bytes are written under each language's name below.
        const std::string mini =
            DrawSvg(Compose(backdrop, InLanguage(drawing, "", file.string()), MiniDensity), file.string()).Encode();
        const fs::path home = options.Output / "promo" / ToLower(file.stem().string());
        drawn.insert(home);
        for (const std::string& language : languages) {
            const std::string full =
                DrawSvg(Compose(backdrop, InLanguage(drawing, language, file.string()), FullDensity), file.string())
                    .Encode();
            written += WriteIfChanged(home / (language + ".png"), full);
            written += WriteIfChanged(home / ("mini." + language + ".png"), mini);
        }
    }
    // An offer whose drawing is gone leaves no picture behind.
    if (fs::is_directory(options.Output / "promo")) {
        for (const auto& entry : fs::directory_iterator(options.Output / "promo")) {
            // Matching by path works because `home` and the iterator's paths start from the same
            // `options.Output / "promo"`. Whatever else lies in this folder is removed, plain
            // files included.
            if (!drawn.contains(entry.path())) fs::remove_all(entry.path());
        }
    }
    return written;
}

}  // namespace scorvex::content

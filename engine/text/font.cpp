/*
 * Finds installed fonts with fontconfig, shapes text with HarfBuzz and draws glyphs with FreeType.
 * One library object, made on first use, owns all opened fonts and remembers the choice for each
 * family and weight, so the references it returns stay valid while it lives. Shaping yields glyph
 * numbers and distances in ems, independent of size; rasterizing takes such a glyph number and a
 * pixel size. Both work on the same font file and face index, which is why the numbers agree.
 */
#include "engine/text/font.h"

#include <fontconfig/fontconfig.h>
#include <freetype/freetype.h>
#include <freetype/ftoutln.h>
#include <hb-ot.h>
#include <hb.h>

#include "base/failures.h"

namespace scorvex::engine {
namespace {

template <auto Destroy>
struct Destroyer {
    // `unique_ptr` calls this only for a pointer that is not null, so a failed creation needs no
    // special case.
    void operator()(auto* object) const { Destroy(object); }
};

template <class T, auto Destroy>
using Held = std::unique_ptr<T, Destroyer<Destroy>>;

/// FreeType counts in 64ths of a pixel.
FT_Pos ToFixed(float pixels) { return std::lround(pixels * 64); }

}  // namespace

struct Font::Faces {
    Held<FT_FaceRec, FT_Done_Face> Outlines;
    Held<hb_font_t, hb_font_destroy> Shaper;
    float UnitsPerEm = 0;
};

/// Finds the installed fonts, and keeps those that were opened.
class Font::Library {
public:
    static Library& Get() {
        static Library library;
        return library;
    }

    /// With no `character`, the best face of all.
    Font& Find(std::string_view family, bool bold, std::optional<char32_t> character) {
        // The reference stays valid while fonts are opened below, since that adds to `fonts_` and
        // not to `choices_`.
        Choice& choice = ChoiceFor(family, bold);
        if (!choice.Best) choice.Best = First(*choice.Candidates, std::nullopt);
        if (!choice.Best) throw InvalidOperationException("No font is installed.");
        if (!character || choice.Best->Has(*character)) return *choice.Best;

        // A null is kept as well, so a character that no font has is searched for only once. The
        // best face then stands in for it.
        const auto [fallback, isNew] = choice.Fallbacks.try_emplace(*character);
        if (isNew) fallback->second = First(*choice.Candidates, character);
        return fallback->second ? *fallback->second : *choice.Best;
    }

private:
    struct Choice {
        /// Best first.
        Held<FcFontSet, FcFontSetDestroy> Candidates;
        Font* Best = nullptr;
        std::unordered_map<char32_t, Font*> Fallbacks;
    };

    Library() : config_(FcInitLoadConfigAndFonts()) {
        FT_Library freeType = nullptr;
        // A throw here leaves the static in `Get` uninitialised, and the next call tries again.
        if (!config_ || FT_Init_FreeType(&freeType) != 0) throw InvalidOperationException("Fonts cannot be loaded.");
        freeType_.reset(freeType);
    }

    Choice& ChoiceFor(std::string_view family, bool bold) {
        const std::string name(family);
        Choice& choice = choices_[{name, bold}];
        // A set, even an empty one, marks the choice as made, so fontconfig sorts once for each
        // family and weight.
        if (choice.Candidates) return choice;

        const Held<FcPattern, FcPatternDestroy> pattern(FcPatternCreate());
        FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(name.c_str()));
        FcPatternAddInteger(pattern.get(), FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
        // These are wishes that affect the order, not filters, so `Open` still has to test for
        // outlines.
        FcPatternAddBool(pattern.get(), FC_OUTLINE, FcTrue);
        FcPatternAddBool(pattern.get(), FC_COLOR, FcFalse);
        // Applies the configured rules, such as aliases for family names, and the next call fills
        // in what is unset. Fontconfig expects both before sorting.
        FcConfigSubstitute(config_.get(), pattern.get(), FcMatchPattern);
        FcDefaultSubstitute(pattern.get());
        FcResult result{};
        // `FcTrue` drops fonts that add no characters to those before them, which keeps the list
        // short without losing coverage.
        FcFontSet* const sorted = FcFontSort(config_.get(), pattern.get(), FcTrue, nullptr, &result);
        choice.Candidates.reset(sorted ? sorted : FcFontSetCreate());
        return choice;
    }

    Font* First(const FcFontSet& candidates, std::optional<char32_t> character) {
        for (FcPattern* candidate : std::span(candidates.fonts, static_cast<std::size_t>(candidates.nfont))) {
            // The pattern keeps ownership of the set and the string, so neither is freed here.
            FcCharSet* covered = nullptr;
            FcChar8* file = nullptr;
            int index = 0;
            FcPatternGetCharSet(candidate, FC_CHARSET, 0, &covered);
            FcPatternGetString(candidate, FC_FILE, 0, &file);
            FcPatternGetInteger(candidate, FC_INDEX, 0, &index);
            // The coverage that fontconfig knows is tested first, so files that lack the character
            // are not opened.
            if (!file || (character && !(covered && FcCharSetHasChar(covered, *character)))) continue;
            if (Font* font = Open(reinterpret_cast<const char*>(file), index)) return font;
        }
        return nullptr;
    }

    /// Null for a file that cannot be read or has no outlines.
    Font* Open(const std::string& file, int index) {
        const auto [opened, isNew] = fonts_.try_emplace({file, index});
        FT_Face outlines = nullptr;
        // For a known file the first test skips FreeType and returns the earlier outcome, null
        // included. A file that failed is not tried again.
        if (!isNew || FT_New_Face(freeType_.get(), file.c_str(), index, &outlines) != 0) return opened->second.get();

        auto faces = std::make_unique<Faces>();
        // Taken over before the next check, so the early return also closes the face.
        faces->Outlines.reset(outlines);
        if (!FT_IS_SCALABLE(outlines)) return nullptr;
        const Held<hb_blob_t, hb_blob_destroy> blob(hb_blob_create_from_file(file.c_str()));
        const Held<hb_face_t, hb_face_destroy> face(hb_face_create(blob.get(), static_cast<unsigned>(index)));
        // The font holds references to the face and the face to the blob, so the local holders can
        // let go of theirs.
        faces->Shaper.reset(hb_font_create(face.get()));
        faces->UnitsPerEm = static_cast<float>(hb_face_get_upem(face.get()));
        // The new entry is already counted, so numbers start at 1 and are unique; files that
        // failed leave gaps.
        opened->second.reset(new Font(static_cast<int>(fonts_.size()), std::move(faces)));
        return opened->second.get();
    }

    // Members are destroyed from last to first. The fonts must go before `freeType_`, because
    // closing FreeType frees its faces too.
    Held<FcConfig, FcConfigDestroy> config_;
    Held<FT_LibraryRec_, FT_Done_FreeType> freeType_;
    std::map<std::pair<std::string, int>, std::unique_ptr<Font>> fonts_;
    std::map<std::pair<std::string, bool>, Choice> choices_;
};

Font& Font::Find(std::string_view family, bool bold) { return Library::Get().Find(family, bold, std::nullopt); }

Font& Font::Find(std::string_view family, bool bold, char32_t character) {
    return Library::Get().Find(family, bold, character);
}

// The 0.7 stays when the font has no "H" or no extents for it. Otherwise the height of "H" is
// used: 1456 units of 2048 give about 0.71 em. The body must use `faces_`, as the parameter has
// been moved from.
Font::Font(int id, std::unique_ptr<Faces> faces) : id_(id), faces_(std::move(faces)), capHeight_(0.7f) {
    hb_codepoint_t capital = 0;
    hb_glyph_extents_t extents{};
    if (hb_font_get_nominal_glyph(faces_->Shaper.get(), 'H', &capital) &&
        hb_font_get_glyph_extents(faces_->Shaper.get(), capital, &extents)) {
        capHeight_ = static_cast<float>(extents.y_bearing) / faces_->UnitsPerEm;
    }
}

// Defined here because destroying the pointer needs the complete `Faces`.
Font::~Font() = default;

std::string Font::Family() const { return faces_->Outlines->family_name ? faces_->Outlines->family_name : ""; }

// Index 0 is the glyph for missing characters.
bool Font::Has(char32_t character) const { return FT_Get_Char_Index(faces_->Outlines.get(), character) != 0; }

// `start` and `end` count UTF-16 units in `text`, and so do the clusters returned: a run that
// starts at 5 has clusters from 5 on, not from 0.
std::vector<ShapedGlyph> Font::Shape(std::u16string_view text, std::size_t start, std::size_t end, bool rightToLeft) {
    const Held<hb_buffer_t, hb_buffer_destroy> buffer(hb_buffer_create());
    // The whole text is passed along with the range, so letters that join can take the shape their
    // neighbours outside the run call for.
    hb_buffer_add_utf16(buffer.get(), reinterpret_cast<const std::uint16_t*>(text.data()),
                        static_cast<int>(text.size()), static_cast<unsigned>(start), static_cast<int>(end - start));
    hb_buffer_set_direction(buffer.get(), rightToLeft ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
    // Fills in only what is unset, here script and language, so the direction above must come
    // first.
    hb_buffer_guess_segment_properties(buffer.get());
    hb_shape(faces_->Shaper.get(), buffer.get(), nullptr, 0);
    // HarfBuzz gives right-to-left glyphs from left to right. Reversing turns clusters 2, 1, 0
    // into 0, 1, 2, the order of the text.
    if (rightToLeft) hb_buffer_reverse(buffer.get());

    unsigned count = 0;
    const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer.get(), &count);
    const hb_glyph_position_t* places = hb_buffer_get_glyph_positions(buffer.get(), nullptr);
    // The font keeps HarfBuzz's default scale, one unit per font unit, so an advance of 1024 at
    // 2048 units per em is 0.5.
    const auto inEms = [&](hb_position_t units) { return static_cast<float>(units) / faces_->UnitsPerEm; };
    std::vector<ShapedGlyph> glyphs;
    for (unsigned i = 0; i < count; ++i) {
        // After shaping, `codepoint` holds a glyph number and no longer a character.
        glyphs.push_back({infos[i].codepoint, infos[i].cluster, inEms(places[i].x_advance),
                          Vec2{inEms(places[i].x_offset), inEms(places[i].y_offset)}});
    }
    return glyphs;
}

GlyphBitmap Font::Rasterize(std::uint32_t glyph, float pixelSize, float shift) {
    // Light hinting sharpens the horizontal strokes and leaves the widths alone, which shaping relies on.
    const FT_Face face = faces_->Outlines.get();
    // At 72 dpi a point is a pixel, and a width of 0 means the same as the height. The size is set
    // on each call because all sizes share this face.
    if (FT_Set_Char_Size(face, 0, ToFixed(pixelSize), 72, 72) != 0 ||
        FT_Load_Glyph(face, glyph, FT_LOAD_TARGET_LIGHT | FT_LOAD_NO_BITMAP) != 0) {
        return {};
    }
    // Moves the outline before rendering, so a fraction of a pixel shows in the coverage: 0.25
    // becomes 16 of 64 units.
    FT_Outline_Translate(&face->glyph->outline, ToFixed(shift), 0);
    if (FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0) return {};

    const FT_Bitmap& rendered = face->glyph->bitmap;
    GlyphBitmap bitmap{static_cast<int>(rendered.width), static_cast<int>(rendered.rows), face->glyph->bitmap_left,
                       face->glyph->bitmap_top};
    // Rows are copied one at a time because `pitch` can exceed the width. A space has no pixels
    // and is skipped. The buffer belongs to the face and is reused by the next glyph, so a copy is
    // needed.
    for (int row = 0; row < bitmap.Height && bitmap.Width > 0; ++row) {
        const std::uint8_t* pixels = rendered.buffer + row * rendered.pitch;
        bitmap.Coverage.insert(bitmap.Coverage.end(), pixels, pixels + bitmap.Width);
    }
    return bitmap;
}

}  // namespace scorvex::engine

#pragma once

#include <filesystem>

namespace scorvex::content {

struct PromoPictureOptions {
    /// `content/assets`: its `_Promo` folder holds `Backdrop.svg` and one `<Offer>.svg` per special offer, and its
    /// theme gives the colours.
    std::filesystem::path Source;
    /// `content/data/texts`, whose files name the languages.
    std::filesystem::path Texts;
    /// The folder of shipped files; the pictures go into its `promo` folder.
    std::filesystem::path Output;
};

/// Draws the special offers' pictures that the content-delivery server hands out by offer and language:
/// `promo/<offer>/<language>.png` for the offer's own window and `promo/<offer>/mini.<language>.png` for the hub's
/// button, the names in lower case. Each offer's drawing is laid over the common backdrop. The words of a drawing, what
/// the offer holds, are in groups of their language (`<g data-language="en">`), which only that language's own
/// picture shows; the small one shows none. Returns how many files it wrote.
int PackPromoPictures(const PromoPictureOptions& options);

}  // namespace scorvex::content

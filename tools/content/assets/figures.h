#pragma once

#include <string_view>
#include <vector>

#include "tools/content/assets/compositions.h"
#include "tools/content/assets/tables.h"

namespace scorvex::engine {
class Setting;
}

namespace scorvex::content {

/// What a `.figures.yaml` file stands for: the pictures of every figure, and its template.
struct FigureSources {
    std::vector<ComposedPicture> Pictures;
    /// Each a template, named `Figure.yaml`.
    std::vector<TabledSource> Templates;
};

/// Makes a cut-out figure of each portrait of a `.pictures.yaml` file, from the same pieces and palettes:
///
///     portraits: UI/Icons/Playcards/portraits.pictures.yaml   # from the assets folder
///     pieces: _figure.svg                # more pieces: the rest of the body, and the backs of heads and torsos
///     torso: [jacket, tie]               # where the portrait's pieces go; the rest is the face, in front
///     behind: [long-hair]                #   behind the head, and over it when seen from behind
///     hair: [crop]  hats: [fedora]       #   on the back of the head as well
///     builds: {lean: {width: 0.9}}       # chosen by the head piece, through `heads: {lean-head: lean}`
///     rig: {Root: [., 0, 0, 0], Hips: [Root, 0, 0.75, 0]}     # bones: parent, place in metres
///     parts: {Torso: {bone: Hips, front: torso, back: torso-back, size: [0.45, 0.58], pivot: [0.5, 0], depth: 2}}
///     components: {}                     # copied onto the root of every figure
///     playcards: ../../../data/playcards.yaml             # from the file's folder
///     controllers: {Melee: Animations/Melee}             # each figure's, by the weapons of the playcard it dresses
///     figures: {Ivan: {legs: 3A3455}}    # a figure's own colours, over its portrait's
///
/// `portraits` and `portraitPieces` are that recipe and the text of its SVG file; `playcards` is the game data that
/// names each playcard's skins and weapons. The rig fails at its line without the bones that the battle holds by.
FigureSources ComposeFigures(const engine::Setting& recipe, std::string_view pieces, const engine::Setting& portraits,
                             std::string_view portraitPieces, const engine::Setting* playcards = nullptr);

}  // namespace scorvex::content

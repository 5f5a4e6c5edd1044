#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/assets/asset.h"
#include "engine/assets/picture.h"
#include "engine/math/transform.h"
#include "engine/math/vector.h"
#include "engine/scene/component.h"

namespace scorvex::engine {

class SpriteRenderer;

/// A picture of a cut-out figure, hung on a bone. Its `SpriteRenderer` shows the picture of the view in which the
/// figure is seen; a view without a picture hides it. Side pictures face right, and are mirrored to face left.
class FigurePart final : public Component {
public:
    static const RecordType& Table();

    AssetRef<Picture> Front;
    AssetRef<Picture> Back;
    AssetRef<Picture> Side;
    /// The size of the side picture; the renderer's own size is that of the others.
    Vec2 SideSize;
    /// Orders the parts that overlap: the higher, the nearer the viewer.
    float Depth = 0;
    /// The picture lies along the forward axis of its bone, as a weapon does, rather than hanging from it.
    bool Along = false;
    /// The renderer's size when the figure first turned it, which the front and back views keep.
    std::optional<Vec2> FrontSize;
};

/// Turns the parts of the figure below it towards the main camera after the animators have posed its bones, and
/// shows the front, the back or the side of each by the way the figure faces.
class CutOutFigure final : public Component {
public:
    static const RecordType& Table();

    enum class View { Front, Back, Side };

    /// How the figure was seen in the last frame.
    View Seen() const { return seen_; }
    bool FacesLeft() const { return facesLeft_; }

protected:
    void OnLateUpdate() override;

private:
    /// What a part was last posed from, and what the pose left on it: while all of it stays the same, to the bit,
    /// posing the part again would give the same again.
    struct Posed {
        /// The serials of the bone's place, and of the figure's where the part lies along its bone.
        std::uint32_t Bone = 0;
        std::uint32_t Figure = 0;
        std::array<float, 13> From{};
        std::array<float, 7> Left{};
        float Width = 0;
    };
    struct Part {
        FigurePart* Part;
        SpriteRenderer* Sprite;
        /// The topmost node above it, itself included, that has a `CutOutFigure`.
        const Node* Figure;
        Posed Last;
    };

    /// What posing reads of the main camera, the same for every part of a frame.
    struct Eye {
        Vec3 Forward;
        Vec3 Right;
        /// Up the screen, of unit length.
        Vec3 ScreenUp;
        /// How far up the screen the world's up reaches, or 1 when the camera looks straight down.
        float Rises = 1;
        /// Whether the line of sight runs across the ground at all, and its way across it, of unit length.
        bool LooksAcross = false;
        Vec3 Across;
    };

    static Eye EyeOf(const Node& camera);
    /// The eye of the camera, worked out again only when the camera has turned: it depends on nothing else.
    const Eye& EyeFrom(const Node& camera);
    /// The parts below the node in the order they are posed, found again whenever the scene's structure changes.
    std::vector<Part>& Parts();
    /// Turns `part` towards the viewer and shows the picture of `view`; `figure` is the topmost node above it that has
    /// a `CutOutFigure`.
    static void Pose(FigurePart& part, SpriteRenderer& renderer, const Node& figure, View view, bool facesLeft,
                     const Eye& eye, Posed& last);
    /// Asks for what posing a part reads of it and of its sprite, ahead of reading it.
    static void Prefetch(const Part& part);

    View seen_ = View::Front;
    bool facesLeft_ = false;
    /// The camera's turn that `eye_` was worked out from.
    std::optional<Quat> eyeTurn_;
    Eye eye_;
    std::vector<Part> parts_;
    std::optional<std::uint64_t> partsVersion_;
};

}  // namespace scorvex::engine

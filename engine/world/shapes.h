#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/enums.h"
#include "engine/assets/asset.h"
#include "engine/assets/picture.h"
#include "engine/text/text_layout.h"
#include "engine/world/renderer.h"

namespace scorvex::engine {

/// How an upright picture turns with the camera.
enum class Facing {
    None,     ///< As its node is turned.
    Camera,   ///< Fully towards the camera.
    Upright,  ///< About the world's y axis only, so that it stays standing.
};
SCORVEX_ENUM(Facing, None, Camera, Upright)

/// An upright picture: a part of a cut-out figure, a prop, an effect.
class SpriteRenderer final : public Renderer {
public:
    static const RecordType& Table();

    AssetRef<Picture> Sprite;
    /// In world units; zero takes the picture's size at `PixelsPerUnit`.
    Vec2 Size;
    float PixelsPerUnit = 100;
    /// The point of the picture that sits on the node, 0..1 from its lower left corner.
    Vec2 Pivot{0.5f, 0};
    Color Color = engine::Color::White();
    bool FlipX = false;
    Facing Face = Facing::None;

    void Paint(WorldPainter& painter) const override;
    Bounds WorldBounds() const override;
    bool KeyPaint(PaintKey& key) const override;
    /// Its corners move with its node only while it faces as its node is turned.
    float CornerReach() const override;
    /// In world units.
    Vec2 ShownSize() const;
};

/// Triangles with a colour at every corner, in the node's space. Code fills it and may change it every frame.
struct Mesh {
    std::vector<Vec3> Positions;
    std::vector<Vec2> Uvs;               ///< Empty, or one per position.
    std::vector<Color> Colors;           ///< Empty, or one per position.
    std::vector<std::uint32_t> Indices;  ///< Three per triangle.
    /// Raise it after a change, so that what depends on the mesh is made again.
    std::uint64_t Version = 0;
};

/// Draws a mesh, plain or with a picture: the ground, the grid, the move range.
class MeshRenderer final : public Renderer {
public:
    static const RecordType& Table();

    std::shared_ptr<Mesh> Shape = std::make_shared<Mesh>();
    AssetRef<Picture> Texture;

    void Paint(WorldPainter& painter) const override;
    Bounds WorldBounds() const override;
    bool KeyPaint(PaintKey& key) const override;

private:
    /// The mesh in its node's space, as made for its version.
    struct Made {
        const Mesh* From = nullptr;
        std::uint64_t Version = ~std::uint64_t{0};
        Bounds Local;
    };
    const Made& Refresh() const;

    mutable Made made_;
};

/// A low block in three tones, lit from the upper left: cover, walls, crates. Its sides may carry a drawn face over
/// their tone (the ribs of a container, bricks and windows), repeated along them.
class BoxProp final : public Renderer {
public:
    static const RecordType& Table();

    /// Centred on the node in x and z, standing on it in y.
    Vec3 Size{0.9f, 0.5f, 0.9f};
    engine::Color Top = engine::Color::White();
    engine::Color Left = engine::Color::White();
    engine::Color Right = engine::Color::White();
    /// Drawn over each side that shows, as high as the side, once every `FaceWidth` of its length (or once over all
    /// of it when that is zero); the last of a side takes `FaceEnd` when there is one, as a container's doors.
    AssetRef<Picture> Face;
    AssetRef<Picture> FaceEnd;
    float FaceWidth = 0;

    void Paint(WorldPainter& painter) const override;
    Bounds WorldBounds() const override;
    bool KeyPaint(PaintKey& key) const override;

private:
    void PaintFaces(WorldPainter& painter, const std::array<Vec3, 4>& corners) const;
};

/// A strip through points: the path, a chain, a tracer.
class LineRenderer final : public Renderer {
public:
    static const RecordType& Table();

    std::vector<Vec3> Points;
    /// Points in world space rather than the node's.
    bool UseWorldSpace = true;
    float StartWidth = 0.1f;
    float EndWidth = 0.1f;
    engine::Color StartColor = engine::Color::White();
    engine::Color EndColor = engine::Color::White();
    AssetRef<Picture> Texture;
    /// How many times the picture runs along the whole strip: 1 stretches it once from end to end, more repeat it,
    /// so that a chain keeps the size of its links however long it is.
    float TextureTiling = 1;
    /// The most runs that a strip draws.
    static constexpr float MaxTextureTiling = 1024;

    void Paint(WorldPainter& painter) const override;
    Bounds WorldBounds() const override;
    bool KeyPaint(PaintKey& key) const override;
};

/// A picture lying on the ground under the node: blood, scorch marks, the blob shadow under a figure.
class Decal final : public Renderer {
public:
    static const RecordType& Table();

    AssetRef<Picture> Sprite;
    Vec2 Size{1, 1};
    engine::Color Color = engine::Color::White();
    /// Without a picture: a soft round spot rather than a plain square.
    bool Soft = false;
    /// For a picture that is clear within a circle about its middle, and beyond a wider circle but where it reaches
    /// the middles of its sides, as a ring is: the radii of those circles, half the picture's width being 1. Only the
    /// band between is drawn, in four pieces, which spares the software renderer the clear pixels' shading, most of a
    /// ring's, and the window the ground and figures within the ring when the ring alone changes. None, or a decal
    /// shown too small for the band to spare much, draws the whole picture.
    Vec2 Band;

    void Paint(WorldPainter& painter) const override;
    Bounds WorldBounds() const override;
    bool KeyPaint(PaintKey& key) const override;
};

/// A white spot that fades from its middle to nothing at its edge: the blob shadow, tinted dark by a decal.
const AssetRef<Picture>& SoftSpot();

/// Text standing in the world and facing the camera, in the fonts of the interface: damage numbers, labels.
class WorldLabel final : public Renderer {
public:
    static const RecordType& Table();

    std::string Text;
    /// A font family, as a label names it; a label style of the theme sets it by `style:`.
    std::string Font = "Play";
    bool Bold = false;
    bool UpperCase = false;
    engine::Color Color = engine::Color::White();
    /// The height of a line in world units.
    float Height = 0.3f;
    /// The least height of a line on the picture, as a share of the picture's height; 0 for none. A label that
    /// must be read however far the camera stands keeps it, and is drawn no smaller.
    float LeastShareOfPicture = 0;

    void Paint(WorldPainter& painter) const override;
    Bounds WorldBounds() const override;
    /// The width of the text and the height of its line, in world units at `Height`.
    Vec2 ShownSize() const;
    /// Takes a label style's keys of size and layout, which `Height` stands for here.
    bool ReadShorthand(std::string_view key, const Setting& value) override;

private:
    const ShapedText& Shaped() const;

    mutable std::string shapedText_;
    mutable std::string shapedFont_;
    mutable bool shapedBold_ = false;
    mutable bool shapedUpper_ = false;
    mutable bool isShaped_ = false;
    mutable ShapedText shaped_;
    mutable Vec2 shapedSize_;
    mutable PlacedText placed_;
};

/// Tints the renderers within its range, more the nearer they are.
class Light final : public Component {
public:
    static const RecordType& Table();

    engine::Color Color = engine::Color::White();
    float Range = 3;
    float Intensity = 1;
};

}  // namespace scorvex::engine

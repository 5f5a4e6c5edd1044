#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/assets/picture.h"
#include "engine/math/color.h"
#include "engine/math/transform.h"
#include "engine/scene/component.h"

namespace scorvex::engine {

class Camera;
class Font;
class Picture;
class Texture;
struct View;
struct WorldMaterial;

/// A corner of a polygon that a renderer hands to the world pass.
struct WorldVertex {
    /// In world space.
    Vec3 Position;
    /// Into the picture of the polygon, 0..1 from its top left corner.
    Vec2 Uv;
    /// Straight alpha; multiplied with the picture.
    Color Tint;
};

/// An axis-aligned box in world space.
struct Bounds {
    Vec3 Min;
    Vec3 Max;

    Vec3 Center() const { return (Min + Max) * 0.5f; }
    bool Contains(Vec3 point) const;
};

/// What a renderer draws into. The world pass projects each polygon through the camera and adds it to the frame's
/// draw list in the order in which renderers come, back to front, so nothing is depth tested. It applies the
/// renderer's look to every corner: a renderer gives only its own colours.
class WorldPainter {
public:
    virtual ~WorldPainter() = default;

    virtual const Camera& Viewer() const = 0;
    /// The camera's projection in this frame (`view.h`).
    virtual const View& Sight() const = 0;
    /// Where a node of the renderer lies in the world: its own place, or that of a copy that is drawn once.
    virtual Mat4 Placement(const Node& node) const = 0;
    /// A convex polygon, plain or with a picture.
    virtual void Polygon(std::span<const WorldVertex> corners, const AssetRef<Picture>& picture = nullptr) = 0;
    /// A polygon of a texture that lives with the drawer, such as a render texture or a video frame.
    virtual void Polygon(std::span<const WorldVertex> corners, const std::shared_ptr<Texture>& texture) = 0;
    /// A glyph whose pen stands at `pen` in pixels of the camera's screen, upright on it.
    virtual void Glyph(Vec2 pen, Font& font, std::uint32_t glyph, float pixelSize, Color color) = 0;
};

/// What a renderer paints by, as bytes, so that the world pass can tell whether it would paint the same as before.
/// Filling it again compares what is added with what it held, and keeps only what came last.
class PaintKey {
public:
    /// Starts filling it again.
    void Restart() {
        at_ = 0;
        same_ = true;
    }
    template <class T>
        requires std::is_trivially_copyable_v<T>
    void Add(const T& value) {
        // A compare of a known size costs a few instructions where it is inlined.
        if (same_ && at_ + sizeof(T) <= bytes_.size() && std::memcmp(bytes_.data() + at_, &value, sizeof(T)) == 0) {
            at_ += sizeof(T);
            return;
        }
        Add(reinterpret_cast<const std::byte*>(&value), sizeof(T));
    }
    template <class T>
        requires std::is_trivially_copyable_v<T>
    void Add(std::span<const T> values) {
        Add(values.size());
        Add(reinterpret_cast<const std::byte*>(values.data()), values.size_bytes());
    }
    /// Whether it was filled as before, since it was started again.
    bool IsSame() {
        if (at_ != bytes_.size()) {
            same_ = false;
            bytes_.resize(at_);
        }
        return same_;
    }

private:
    void Add(const std::byte* bytes, std::size_t count) {
        // The bytes of an empty span may be no address, which no compare may read.
        if (count == 0) return;
        if (same_ && at_ + count <= bytes_.size() && std::memcmp(bytes_.data() + at_, bytes, count) == 0) {
            at_ += count;
            return;
        }
        same_ = false;
        bytes_.resize(at_);
        bytes_.insert(bytes_.end(), bytes, bytes + count);
        at_ += count;
    }

    std::vector<std::byte> bytes_;
    std::size_t at_ = 0;
    bool same_ = false;
};

/// Something that is drawn in the world. The world pass draws renderers by `RenderQueue`, then by `SortingOrder`, then
/// the farthest from the camera first; ties keep the order of the scene tree.
///
/// The look fields stand in for a material of the renderer's own: the battle changes them at run time.
class Renderer : public Component {
public:
    static const RecordType& Table();

    /// 2000 for the opaque world, higher for what lies over it (1002 draws early, 1999 just before the world's end).
    std::int32_t RenderQueue = 2000;
    std::int32_t SortingOrder = 0;

    Color Tint = Color::White();
    float Opacity = 1;
    /// Added to the colour; clear for none.
    Color Emission = Color::Clear();
    /// In world units; 0 for none.
    float OutlineWidth = 0;
    Color OutlineColor = Color::White();
    /// 0..1: how far the look has turned to ice.
    float FrozenPower = 0;
    /// A mask, by its layer (1..255; 0 for none). A renderer that writes the mask draws no colour: its shape marks
    /// the layer for what follows in the frame. One that only names the layer is drawn where that mask marked and
    /// nowhere else, whatever lies in front: a figure sinking into a hole shows only through the hole.
    std::int32_t MaskLayer = 0;
    bool WritesMask = false;

    /// Adds the polygons of this renderer. Called only while it is running and its layer is in the camera's mask.
    virtual void Paint(WorldPainter& painter) const = 0;
    /// Where it lies, for sorting and for leaving out what the camera cannot see.
    virtual Bounds WorldBounds() const = 0;
    /// Adds to `key` everything that `Paint` and `WorldBounds` go by besides the place of its node, its look fields
    /// and the camera, and returns true: the world pass then keeps what it projected while all of that stays the
    /// same. One that goes by anything else returns false, and is painted in every frame.
    virtual bool KeyPaint(PaintKey& key) const {
        static_cast<void>(key);
        return false;
    }
    /// For a keyed renderer each of whose corners is a point of its node carried by the node's matrix, with all else
    /// that it paints the same wherever the node lies: how far from the node's origin its corners lie at most, in the
    /// node's own units. The world pass then keeps what it projected while the node moves by so little that no corner
    /// can be farther than `HeldParts::Reach` from where it was drawn, as a figure's parts move while it idles. Below
    /// zero for any other renderer.
    virtual float CornerReach() const { return -1; }
    /// The look fields and the tint of the lights near it, as the world pass applies them to every corner.
    Color ApplyLook(Color color) const;

    /// Draws this renderer once more in this frame only, as if its node stood at `placement`, with `look` in place
    /// of its own look fields when given: the ghost of a move.
    void DrawOnce(const Mat4& placement, const WorldMaterial* look = nullptr) const;

private:
    friend class WorldSystem;

    /// The tint of the lights, worked out by the world pass.
    mutable Color lit_ = Color::White();
    /// Whether it draws a part of a cut-out figure, which the back light rims.
    mutable bool isFigurePart_ = false;
};

/// Makes the renderers at and below its node sort as one among the rest, by the group's order and the distance of its
/// node, and then among themselves by their own: the parts of a cut-out figure.
class SortingGroup final : public Component {
public:
    static const RecordType& Table();

    std::int32_t SortingOrder = 0;
};

/// A look kept as an asset, in place of a renderer's own: the ghost's, the grid's.
struct WorldMaterial final : Asset {
    static constexpr std::string_view Extension = ".asset";
    static const RecordType& Table();

    std::int32_t RenderQueue = 2000;
    Color Tint = Color::White();
    float Opacity = 1;
    Color Emission = Color::Clear();
    float OutlineWidth = 0;
    Color OutlineColor = Color::White();
    float FrozenPower = 0;
};

}  // namespace scorvex::engine

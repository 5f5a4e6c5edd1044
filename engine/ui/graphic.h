#pragma once

#include <cstring>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/assets/picture.h"
#include "engine/render/atlas.h"
#include "engine/ui/element.h"

namespace scorvex::engine {

class Painter;

/// The bytes of all that drawing reads, to tell whether a frame would draw the same as one before it. A reading is
/// made over the one before: each value is compared where it lay then and written only where it differs, so that a
/// frame that finds all as it was writes nothing.
class DrawnState {
public:
    /// Reads over `before`, which holds this reading as it goes on.
    explicit DrawnState(std::string& before) : bytes_(before) {}
    DrawnState(const DrawnState&) = delete;
    DrawnState& operator=(const DrawnState&) = delete;

    template <class Value>
        requires std::is_trivially_copyable_v<Value>
    [[gnu::always_inline]] void Add(const Value& value) {
        if (at_ + sizeof value <= bytes_.size() && SameBytes<sizeof value>(bytes_.data() + at_, &value)) {
            at_ += sizeof value;
            return;
        }
        Write(&value, sizeof value);
    }
    void Add(const std::string& text);
    /// Ends the reading, cutting what the one before read beyond it; answers whether the two are the same.
    bool Finish() {
        const bool same = !changed_ && at_ == bytes_.size();
        bytes_.resize(at_);
        return same;
    }

private:
    void Write(const void* bytes, std::size_t size);

    std::string& bytes_;
    std::size_t at_ = 0;
    bool changed_ = false;
};

/// The side from which a graphic fills. Both turns start at the top.
enum class FillFrom { Left, Right, Bottom, Top, Clockwise, Anticlockwise };
SCORVEX_ENUM(FillFrom, Left, Right, Bottom, Top, Clockwise, Anticlockwise)

/// An element that draws something in its box. The graphics of one node are drawn in their order.
class Graphic : public Element {
public:
    static const RecordType& Table();

    engine::Color Color;
    /// Draws without colour, for things that are locked or out of reach.
    bool Grey = false;
    /// Whether its box stops pointers, however transparent it is. Off by default for labels.
    bool BlocksPointer = true;
    /// The part that is drawn, for bars and dials.
    float FillAmount = 1;
    engine::FillFrom FillFrom = FillFrom::Left;

    virtual void Draw(Painter& painter, const Rect& area) = 0;
    /// Adds all of its own that `Draw` reads, and answers whether that is all it reads. A graphic that overrides
    /// `Draw` overrides this too; one that cannot tell answers false, and the canvases around it are drawn anew in
    /// every frame. This one adds the fields above.
    virtual bool AddDrawnState(DrawnState& state) const;
};

enum class ImageFit {
    Contain,  ///< Keeps its proportions, inside the box.
    Cover,    ///< Keeps its proportions, and is cropped to the box.
    Stretch,
    Sliced,  ///< Stretches all but the picture's border.
};
SCORVEX_ENUM(ImageFit, Contain, Cover, Stretch, Sliced)

/// A picture or a render texture, tinted by `Color`. With neither it draws nothing.
class Image : public Graphic {
public:
    static const RecordType& Table();

    AssetRef<engine::Picture> Picture;
    /// Shown in place of the picture while it is set.
    std::shared_ptr<engine::Texture> Texture;
    ImageFit Fit = ImageFit::Contain;
    /// Which part stays when the picture is cropped, and where it goes when it leaves room.
    engine::Align Align = Align::Center;

    /// In design units.
    Vec2 NativeSize() const;
    void SetNativeSize();

    void Draw(Painter& painter, const Rect& area) override;
    bool AddDrawnState(DrawnState& state) const override;
    float ContentWidth() const override;
    float ContentHeight(float width) const override;
    bool TakeLayoutChange() override { return seen_.Changed(NativeSize(), Fit); }

private:
    Rect Fitted(const Rect& area) const;
    Sprite SpriteFor(Painter& painter, Vec2 pixelSize);
    void DrawSliced(Painter& painter, const Rect& area);

    RasterScale rasterX_;
    RasterScale rasterY_;
    Snapshot seen_;
};

enum class Gradient { None, Down, Right };
SCORVEX_ENUM(Gradient, None, Down, Right)

/// A flat shape that is sharp at any size: a rectangle of `Color` whose corners may be cut or rounded.
///
/// Templates have short forms:
///
///     Cut: 14                 the upper left and lower right corners
///     Cut: [14, 0, 14, 0]     each corner, clockwise from the upper left
///     Radius: 8               rounds them all; half the size or more makes a disc
class Plate : public Graphic {
public:
    static const RecordType& Table();

    float CutTopLeft = 0;
    float CutTopRight = 0;
    float CutBottomRight = 0;
    float CutBottomLeft = 0;
    bool Rounded = false;
    /// The width of the line inside the edge.
    float Border = 0;
    engine::Color BorderColor;
    /// The height of a darker rim along the bottom, which makes a button stand out.
    float Lip = 0;
    /// Blends from `Color` to `EndColor`.
    engine::Gradient Gradient = Gradient::None;
    engine::Color EndColor = Color::Clear();

    /// The corners of the shape inside the border, anticlockwise.
    std::vector<Vec2> InnerOutline(const Rect& area) const;

    void Draw(Painter& painter, const Rect& area) override;
    bool AddDrawnState(DrawnState& state) const override;
    bool ReadShorthand(std::string_view key, const Setting& value) override;

private:
    /// An outline as it was last built, kept until the box, the corners or the border change.
    struct KeptOutline {
        Rect Area;
        int Steps = 0;
        float SideInset = 0;
        float CutInset = 0;
        std::vector<Vec2> Points;
    };
    /// The corners the kept outlines were built for.
    struct OutlineShape {
        float Cuts[4] = {};
        bool Rounded = false;
        bool operator==(const OutlineShape&) const = default;
    };

    void DrawShape(Painter& painter, const Rect& area, float brightness);
    const std::vector<Vec2>& OutlineOf(const Rect& area, int steps, float sideInset, float cutInset);

    OutlineShape keptShape_;
    std::vector<KeptOutline> kept_;
    /// The oldest of `kept_` once it is full.
    std::size_t nextKept_ = 0;
};

}  // namespace scorvex::engine

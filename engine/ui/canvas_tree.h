#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/handle.h"
#include "engine/ui/graphic.h"
#include "engine/ui/painter.h"
#include "engine/ui/reading_pace.h"

namespace scorvex::engine {

class Box;
class Canvas;
class Clip;
class DrawnState;
class Element;
class Graphic;
class Mask;
class Node;
class OpacityGroup;
class Plate;

/// The visible nodes of all canvases, flattened in drawing order with their components looked up. It is rebuilt only
/// when the scene's structure changes, so a quiet frame is a walk over one array.
class CanvasTree {
public:
    /// Lays out the canvases in which something changed.
    void Update();
    void Draw(Painter& painter, const Texture* target);
    /// Draws the same triangles as `Draw`, but where all that a node's graphics read is as it was when they were drawn
    /// in the two frames before, adds what they drew then: a pulsing ring costs itself, and not the canvas around it.
    /// A canvas with an order of its own, none of whose nodes changed so, adds all that it drew then at once.
    void DrawKeeping(Painter& painter, const Texture* target);
    /// Adds all that `Draw` reads of the canvases that draw into `target`, or into the screen, and answers whether
    /// that is all: while it stays the same, so do the triangles that they draw.
    bool AddDrawnState(DrawnState& state, const Texture* target);
    /// The nodes that stop a pointer at `screenPoint`, topmost first; with `only`, those of that canvas.
    std::vector<Node*> HitsAt(Vec2 screenPoint, const Canvas* only = nullptr);
    /// The first of `HitsAt(screenPoint)`, or none: found from the top down, so that it costs what lies over it.
    Node* TopHitAt(Vec2 screenPoint);
    std::vector<std::shared_ptr<Texture>> Targets();
    int LayoutCount() const { return layoutCount_; }

private:
    struct Entry {
        Node* Subject = nullptr;
        /// One past the last entry below this one.
        std::size_t End = 0;
        std::size_t Parent = 0;
        /// The nearest canvas, which is this node's own when `StartsCanvas`.
        Canvas* Within = nullptr;
        bool StartsCanvas = false;
        bool IsInteractive = false;
        Box* Frame = nullptr;
        OpacityGroup* Group = nullptr;
        Clip* Clipper = nullptr;
        Plate* ClipShape = nullptr;
        Mask* Masker = nullptr;
        std::vector<Element*> Elements;
        std::vector<Graphic*> Graphics;
        Rect Area;
        /// What the graphics read when they were last drawn, and what they drew once they read the same twice
        /// running: drawing, text and pictures may settle a frame after their fields do.
        std::string Read;
        bool Steady = false;
        DrawnPiece Drawn;
    };
    /// What every graphic drawn into a target reads alike; a change of it makes them all draw anew.
    struct Surroundings {
        const Texture* Target = nullptr;
        std::string Read;
        std::uint64_t Serial = 0;
    };
    /// What the entries of a layer read when it was last drawn, and what it drew once two frames running read the
    /// same.
    struct KeptLayer {
        std::size_t First = 0;
        std::string Read;
        bool Steady = false;
        ReadingPace Pace;
        DrawnPiece Drawn;
    };
    /// An outermost canvas; its own entry is the first.
    struct Root {
        std::vector<Entry> Entries;
        /// Stands for the entries' nodes and elements, to tell whether a change of structure touched this canvas.
        std::vector<Lifetime> Members;
        /// The entries below the first that start a canvas of their own, in order: those that may start a layer.
        std::vector<std::size_t> Canvases;
        /// The elements that layout depends on, in the entries' order; the others are dropped once they have said so.
        std::vector<Element*> Watched;
        std::vector<KeptLayer> Layers;
        bool NeedsLayout = true;
        Vec2 Size;
    };
    /// A canvas with a sorting order of its own.
    struct Layer {
        Root* Tree = nullptr;
        std::size_t First = 0;
    };

    void Refresh();
    void FindCanvases(Node& node, std::vector<Root>& roots);
    void Collect(Node& node, std::size_t parent, Root& root);
    void UpdateIfStale();
    void LayOutChanged();
    /// Moves every node to its place, and returns the watched boxes whose size changed.
    std::vector<Handle<Box>> Settle();
    std::vector<Layer> Layers(const Texture* target);
    void FindLayers(const Texture* target, std::vector<Layer>& layers);
    static bool StartsLayer(const Entry& entry);
    static std::vector<HalfPlane> ClipPlanes(const Entry& entry, const Rect& area, const Affine& transform);

    void DrawLayers(Painter& painter, const Texture* target);
    /// Draws the layer that starts at `first`, or adds what it drew before where all that it reads is as it was.
    void DrawLayerKeeping(Painter& painter, Root& root, std::size_t first, Color tint);
    /// Adds what drawing the entry reads of its own node and elements, and answers whether that is all.
    static bool AddEntryState(DrawnState& state, const Entry& entry);
    /// The same for every entry of the layer that starts at `first`, but for those of the layers within it.
    static bool AddLayerState(DrawnState& state, const Root& root, std::size_t first);
    void DrawEntry(Painter& painter, Root& root, std::size_t index, Color tint, bool grey, Rect visible);
    void DrawChildren(Painter& painter, Root& root, std::size_t index, Color tint, bool grey, Rect visible);
    /// Draws the graphics of an entry without a mask, or adds what they drew before.
    void DrawOwn(Painter& painter, Entry& entry, Color tint, bool grey, const Rect& visible);
    static bool IsSeen(const Painter& painter, const Entry& entry, const Rect& visible);
    static void DrawGraphics(Painter& painter, const Entry& entry, Color tint, bool grey, const Rect& visible);
    static void WriteMask(Painter& painter, const Entry& entry, Stencil stencil, const Rect& visible);
    static void Hit(const Root& root, std::size_t index, Vec2 point, const Canvas* only, std::vector<Node*>& hits);
    /// Whether neither the canvas of the entry at `index` nor any that starts below it takes input: then nothing from
    /// there down is hit.
    static bool TakesNoInput(const Root& root, std::size_t index);
    /// The last node from `index` on, in drawing order, that `Hit` would find.
    Node* LastHit(const Root& root, std::size_t index, Vec2 point);

    std::vector<Root> roots_;
    std::uint64_t structureVersion_ = 0;
    /// Set while `DrawKeeping` draws.
    bool keeping_ = false;
    std::uint64_t surroundingsSerial_ = 0;
    std::vector<Surroundings> surroundings_;
    const Surroundings* around_ = nullptr;
    /// The children of the entries that `LastHit` is in, a run for each.
    std::vector<std::size_t> children_;
    /// The layers that a pointer is looked for in, kept for the next time: it is looked for a few times a frame.
    std::vector<Layer> hitLayers_;
    int layoutCount_ = 0;
};

}  // namespace scorvex::engine

#include "engine/ui/canvas_tree.h"

#include <algorithm>
#include <cmath>
#include <ranges>

#include "engine/core/log.h"
#include "engine/scene/scene.h"
#include "engine/ui/box.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout_pass.h"
#include "engine/ui/pointer.h"

namespace scorvex::engine {
namespace {

/// Listeners of `Box::Resized` may resize other boxes in turn; what is left after so many rounds waits a frame.
constexpr int LayoutRounds = 4;
constexpr float Invisible = 0.5f / 255;
/// How far, in pixels, a graphic may reach out of its box and still be sure to be drawn.
constexpr Vec2 Overhang{32, 32};
constexpr std::size_t MostTargetsKept = 64;
/// A graphic filled from a side is drawn in two pieces, split at the last of so many steps that the fill reaches.
constexpr float FillSteps = 16;

template <class T>
void Note(T*& slot, Element* element) {
    if (!slot) slot = dynamic_cast<T*>(element);
}

bool IsInside(const std::vector<HalfPlane>& planes, Vec2 point) {
    return std::ranges::all_of(planes, [&](const HalfPlane& plane) { return plane.Depth(point) >= 0; });
}

/// Draws `graphic` through `planes` on top of the clip that is in force.
void DrawWithin(Painter& painter, Graphic& graphic, const Rect& area, std::initializer_list<HalfPlane> planes) {
    const std::size_t depth = painter.List.Clip.size();
    painter.List.Clip.insert(painter.List.Clip.end(), planes);
    graphic.Draw(painter, area);
    painter.List.Clip.resize(depth);
}

/// A turn of more than a half is not convex, and so takes two pieces.
void DrawTurn(Painter& painter, Graphic& graphic, const Rect& area, float amount) {
    const bool clockwise = graphic.FillFrom == FillFrom::Clockwise;
    const Vec2 centre = area.Center();
    const auto ahead = [&](float turn, bool beyond) {
        const float angle = 2 * Pi * (clockwise ? turn : -turn);
        const Vec2 ray{std::sin(angle), std::cos(angle)};
        return painter.Transform.LeftOf(centre, clockwise == beyond ? centre - ray : centre + ray);
    };
    DrawWithin(painter, graphic, area, {ahead(0, true), ahead(std::min(amount, 0.5f), false)});
    if (amount > 0.5f) DrawWithin(painter, graphic, area, {ahead(0.5f, true), ahead(amount, false)});
}

void DrawFilled(Painter& painter, Graphic& graphic, const Rect& area) {
    const float amount = Clamp01(graphic.FillAmount);
    if (amount == 1) return graphic.Draw(painter, area);
    if (amount == 0) return;

    // Up to the last whole step and from there to the edge: as a bar grows, only the triangles of the last step
    // change, and only they are drawn again.
    const auto upTo = [&](Vec2 start, Vec2 end, Vec2 along) {
        const Vec2 edge = Lerp(start, end, amount);
        const float steps = std::floor(amount * FillSteps);
        if (steps == 0) return DrawWithin(painter, graphic, area, {painter.Transform.LeftOf(edge, edge + along)});
        const Vec2 step = Lerp(start, end, steps / FillSteps);
        const HalfPlane before = painter.Transform.LeftOf(step, step + along);
        DrawWithin(painter, graphic, area, {before});
        // The other side of the very same line, so that the two pieces meet without a gap or an overlap.
        if (steps < amount * FillSteps) {
            DrawWithin(painter, graphic, area,
                       {HalfPlane{before.Origin, -before.Direction}, painter.Transform.LeftOf(edge, edge + along)});
        }
    };
    switch (graphic.FillFrom) {
        case FillFrom::Left: return upTo(area.Min, area.Max, {0, 1});
        case FillFrom::Right: return upTo(area.Max, area.Min, {0, -1});
        case FillFrom::Bottom: return upTo(area.Min, area.Max, {-1, 0});
        case FillFrom::Top: return upTo(area.Max, area.Min, {1, 0});
        case FillFrom::Clockwise:
        case FillFrom::Anticlockwise: return DrawTurn(painter, graphic, area, amount);
    }
}

}  // namespace

// Following the scene

void CanvasTree::Refresh() {
    const Scene& scene = Scene::Current();
    if (structureVersion_ == scene.StructureVersion()) return;

    std::vector<Root> roots;
    for (Node* node : scene.Roots()) FindCanvases(*node, roots);
    for (Root& root : roots) {
        const auto before = std::ranges::find(roots_, root.Members, &Root::Members);
        if (before == roots_.end()) continue;
        root.NeedsLayout = before->NeedsLayout;
        root.Size = before->Size;
        // The same nodes and elements, in the same order: what each drew still stands for it.
        if (root.Entries.size() != before->Entries.size()) continue;
        for (std::size_t i = 0; i < root.Entries.size(); ++i) {
            Entry& now = root.Entries[i];
            Entry& then = before->Entries[i];
            now.Read.swap(then.Read);
            now.Steady = then.Steady;
            now.Drawn = std::move(then.Drawn);
        }
        root.Layers = std::move(before->Layers);
    }
    roots_ = std::move(roots);
    structureVersion_ = scene.StructureVersion();
}

void CanvasTree::FindCanvases(Node& node, std::vector<Root>& roots) {
    if (!node.IsActive()) return;
    if (const Canvas* canvas = node.GetComponent<Canvas>()) {
        if (canvas->IsEnabled()) Collect(node, 0, roots.emplace_back());
        return;
    }
    for (Node* child : node.Children()) FindCanvases(*child, roots);
}

void CanvasTree::Collect(Node& node, std::size_t parent, Root& root) {
    if (!node.IsActive()) return;
    Entry entry{.Subject = &node, .Parent = parent, .Within = node.GetComponent<Canvas>()};
    if (entry.Within && !entry.Within->IsEnabled()) return;
    entry.StartsCanvas = entry.Within != nullptr;
    if (!entry.Within) entry.Within = root.Entries[parent].Within;
    if (const Element* any = node.GetComponent<Element>()) entry.Frame = &any->GetBox();

    root.Members.push_back(node.GetLifetime());
    for (Component* component : node.Components()) {
        auto* const element = dynamic_cast<Element*>(component);
        if (!element || !element->IsEnabled()) continue;
        root.Members.push_back(element->GetLifetime());
        entry.Elements.push_back(element);
        if (element->HasLayoutInputs()) root.Watched.push_back(element);
        if (element == entry.Frame) continue;
        if (auto* graphic = dynamic_cast<Graphic*>(element)) {
            entry.Graphics.push_back(graphic);
            Note(entry.ClipShape, element);
            continue;
        }
        if (dynamic_cast<Interactive*>(element)) entry.IsInteractive = true;
        Note(entry.Group, element);
        Note(entry.Clipper, element);
        Note(entry.Masker, element);
    }

    const std::size_t index = root.Entries.size();
    if (entry.StartsCanvas && index > 0) root.Canvases.push_back(index);
    root.Entries.push_back(std::move(entry));
    for (Node* child : node.Children()) Collect(*child, index, root);
    root.Entries[index].End = root.Entries.size();
    root.Members.emplace_back();
}

// Layout

void CanvasTree::Update() {
    for (int round = 1; round <= LayoutRounds; ++round) {
        Refresh();
        LayOutChanged();
        // Rows and columns give a box to children that have none.
        Refresh();
        const std::vector<Handle<Box>> resized = Settle();
        if (resized.empty() || round == LayoutRounds) return;
        for (const Handle<Box>& box : resized) {
            if (!box) continue;
            box->laidOutSize_ = box->Size();
            RunGuarded("Resizing a box", [&] { box->Resized.Raise(); });
        }
    }
}

void CanvasTree::UpdateIfStale() {
    if (structureVersion_ != Scene::Current().StructureVersion()) Update();
}

void CanvasTree::LayOutChanged() {
    for (Root& root : roots_) {
        const Entry& top = root.Entries.front();
        const Vec2 size = top.Within->FullSize();
        bool changed = std::exchange(root.NeedsLayout, false);
        changed |= std::exchange(root.Size, size) != size;
        std::size_t kept = 0;
        for (Element* element : root.Watched) {
            changed |= element->TakeLayoutChange();
            if (element->HasLayoutInputs()) root.Watched[kept++] = element;
        }
        root.Watched.resize(kept);
        if (!changed) continue;
        LayoutPass::Run(*top.Frame);
        ++layoutCount_;
    }
}

std::vector<Handle<Box>> CanvasTree::Settle() {
    constexpr float Tolerance = 0.01f;
    std::vector<Handle<Box>> resized;
    for (Root& root : roots_) {
        for (Entry& entry : root.Entries) {
            const Entry& parent = root.Entries[entry.Parent];
            if (&entry == &parent) {
                entry.Area = entry.Frame->SettleOver(*entry.Within);
            } else {
                entry.Area = entry.Frame ? entry.Frame->Settle(parent.Area) : parent.Area;
            }
            if (entry.Frame && entry.Frame->Resized.HasListeners() &&
                Distance(entry.Frame->laidOutSize_, entry.Area.Size()) > Tolerance) {
                resized.emplace_back(entry.Frame);
            }
        }
    }
    return resized;
}

// Order

bool CanvasTree::StartsLayer(const Entry& entry) { return entry.StartsCanvas && entry.Within->OverrideSorting; }

std::vector<CanvasTree::Layer> CanvasTree::Layers(const Texture* target) {
    std::vector<Layer> layers;
    FindLayers(target, layers);
    return layers;
}

void CanvasTree::FindLayers(const Texture* target, std::vector<Layer>& layers) {
    layers.clear();
    for (Root& root : roots_) {
        if (root.Entries.front().Within->Target.get() != target) continue;
        layers.push_back({&root, 0});
        for (const std::size_t i : root.Canvases) {
            if (StartsLayer(root.Entries[i])) layers.push_back({&root, i});
        }
    }
    // Few, and usually in order or nearly: each moves down past those of a higher order before it, which keeps those
    // of the same order as they came and, unlike a stable sort, takes no room for itself at every call.
    const auto order = [](const Layer& layer) { return layer.Tree->Entries[layer.First].Within->SortingOrder; };
    for (std::size_t i = 1; i < layers.size(); ++i) {
        for (std::size_t at = i; at > 0 && order(layers[at - 1]) > order(layers[at]); --at) {
            std::swap(layers[at - 1], layers[at]);
        }
    }
}

std::vector<std::shared_ptr<Texture>> CanvasTree::Targets() {
    UpdateIfStale();
    std::vector<std::shared_ptr<Texture>> targets;
    for (const Root& root : roots_) {
        const auto& target = root.Entries.front().Within->Target;
        if (target && std::ranges::find(targets, target) == targets.end()) targets.push_back(target);
    }
    return targets;
}

std::vector<HalfPlane> CanvasTree::ClipPlanes(const Entry& entry, const Rect& area, const Affine& transform) {
    const Insets& padding = entry.Clipper->Padding;
    const Vec2 min = area.Min + Vec2{padding.Left, padding.Bottom};
    const Vec2 max = area.Max - Vec2{padding.Right, padding.Top};
    const std::vector<Vec2> corners = entry.ClipShape ? entry.ClipShape->InnerOutline({min, max})
                                                      : std::vector<Vec2>{min, {max.X, min.Y}, max, {min.X, max.Y}};
    std::vector<HalfPlane> planes;
    for (std::size_t i = 0; i < corners.size(); ++i) {
        const Vec2 next = corners[(i + 1) % corners.size()];
        // An edge too short to have a direction would cut at random.
        if (Distance(corners[i], next) > 0.01f) planes.push_back(transform.LeftOf(corners[i], next));
    }
    return planes;
}

// Drawing

void CanvasTree::Draw(Painter& painter, const Texture* target) {
    keeping_ = false;
    DrawLayers(painter, target);
}

void CanvasTree::DrawKeeping(Painter& painter, const Texture* target) {
    auto around = std::ranges::find(surroundings_, target, &Surroundings::Target);
    // Render textures come and go; one forgotten only draws anew.
    if (around == surroundings_.end() && surroundings_.size() >= MostTargetsKept) {
        surroundings_.clear();
        around = surroundings_.end();
    }
    if (around == surroundings_.end()) around = surroundings_.insert(surroundings_.end(), {.Target = target});
    DrawnState read(around->Read);
    read.Add(&painter.Sprites);
    read.Add(painter.Sprites.Generation());
    read.Add(painter.List.TargetSize());
    read.Add(painter.Painted != nullptr);
    if (painter.Painted) {
        for (const auto& [texture, area] : *painter.Painted) {
            read.Add(texture);
            read.Add(area);
        }
    }
    if (!read.Finish() || around->Serial == 0) around->Serial = ++surroundingsSerial_;
    around_ = &*around;
    keeping_ = true;
    DrawLayers(painter, target);
    keeping_ = false;
    around_ = nullptr;
}

void CanvasTree::DrawLayers(Painter& painter, const Texture* target) {
    UpdateIfStale();
    for (const auto& [root, first] : Layers(target)) {
        Color tint;
        for (std::size_t i = first; i != 0;) {
            i = root->Entries[i].Parent;
            if (const OpacityGroup* group = root->Entries[i].Group) tint = tint * group->Tint();
        }
        if (keeping_) {
            DrawLayerKeeping(painter, *root, first, tint);
        } else {
            DrawEntry(painter, *root, first, tint, false, {{}, painter.List.TargetSize()});
        }
    }
}

// A layer starts on a list without clip and without mask, and draws only from what its own entries read, the tint of
// the groups above it and the material that the list is left to use, besides what every graphic of the target reads.
void CanvasTree::DrawLayerKeeping(Painter& painter, Root& root, std::size_t first, Color tint) {
    auto kept = std::ranges::find(root.Layers, first, &KeptLayer::First);
    if (kept == root.Layers.end()) kept = root.Layers.insert(root.Layers.end(), {.First = first});
    const Rect whole{{}, painter.List.TargetSize()};
    if (!kept->Pace.Reads()) {
        kept->Read.clear();
        kept->Steady = false;
        kept->Drawn = {};
        return DrawEntry(painter, root, first, tint, false, whole);
    }
    const bool compared = !kept->Read.empty();
    DrawnState read(kept->Read);
    read.Add(around_->Serial);
    read.Add(tint);
    read.Add(painter.List.Masking);
    read.Add(painter.List.Clip.size());
    for (const HalfPlane& plane : painter.List.Clip) read.Add(plane);
    const Material& look = painter.List.CurrentLook();
    read.Add(look.Pixels);
    read.Add(look.Blended);
    read.Add(look.Filtered);
    read.Add(painter.List.CurrentTexture().get());
    const bool known = AddLayerState(read, root, first);
    const bool same = read.Finish() && known;
    kept->Pace.Found(compared, same);
    if (same && kept->Steady) {
        painter.List.Add(kept->Drawn);
    } else {
        const DrawList::Mark from = painter.List.Here();
        DrawEntry(painter, root, first, tint, false, whole);
        kept->Steady = same;
        if (same) {
            painter.List.CopySince(from, kept->Drawn);
        } else {
            // What no longer stands for the layer keeps none of the textures that it drew with alive.
            kept->Drawn = {};
        }
        if (!known) kept->Read.clear();
    }
}

bool CanvasTree::AddEntryState(DrawnState& state, const Entry& entry) {
    state.Add(entry.Subject);
    // Drawing reads only what the transform does to the plane of the screen.
    state.Add(Affine::Of(entry.Subject->LocalToWorld()));
    state.Add(entry.Area);
    for (const Element* element : entry.Elements) {
        state.Add(element);
        state.Add(element->Tint());
        state.Add(element->Greys());
    }
    if (entry.StartsCanvas) {
        state.Add(entry.Within->SortingOrder);
        state.Add(entry.Within->OverrideSorting);
    }
    if (entry.Clipper) state.Add(entry.Clipper->Padding);
    if (entry.Masker) {
        state.Add(entry.Masker->Mode);
        state.Add(entry.Masker->ShowGraphic);
    }
    for (const Graphic* graphic : entry.Graphics) {
        state.Add(graphic);
        if (!graphic->AddDrawnState(state)) return false;
    }
    return true;
}

bool CanvasTree::AddLayerState(DrawnState& state, const Root& root, std::size_t first) {
    const std::size_t end = root.Entries[first].End;
    for (std::size_t i = first; i < end;) {
        const Entry& entry = root.Entries[i];
        // A layer within is drawn, and kept, by itself; that it starts one is read with its entry.
        if (i != first && StartsLayer(entry)) {
            state.Add(entry.Subject);
            state.Add(entry.Within->OverrideSorting);
            i = entry.End;
            continue;
        }
        if (!AddEntryState(state, entry)) return false;
        ++i;
    }
    return true;
}

bool CanvasTree::AddDrawnState(DrawnState& state, const Texture* target) {
    UpdateIfStale();
    for (const auto& [root, first] : Layers(target)) {
        state.Add(root);
        state.Add(first);
    }
    for (const Root& root : roots_) {
        const Canvas& outermost = *root.Entries.front().Within;
        if (outermost.Target.get() != target) continue;
        for (const Entry& entry : root.Entries) {
            if (!AddEntryState(state, entry)) return false;
        }
    }
    return true;
}

void CanvasTree::DrawEntry(Painter& painter, Root& root, std::size_t index, Color tint, bool grey, Rect visible) {
    Entry& entry = root.Entries[index];
    for (const Element* element : entry.Elements) {
        if (element == entry.Frame) continue;
        tint = tint * element->Tint();
        grey = grey || element->Greys();
    }
    painter.Transform = Affine::Of(entry.Subject->LocalToWorld());
    if (tint.A < Invisible || painter.Transform.IsCollapsed()) return;

    if (!entry.Masker) {
        DrawOwn(painter, entry, tint, grey, visible);
        return DrawChildren(painter, root, index, tint, grey, visible);
    }
    if (entry.Masker->ShowGraphic) DrawGraphics(painter, entry, tint, grey, visible);

    const Stencil outer = painter.List.Masking;
    Stencil inner = outer;
    const MaskMode mode = entry.Masker->Mode;
    if (mode == MaskMode::Children) {
        WriteMask(painter, entry, {inner.Level++, StencilWrite::Raise}, visible);
    } else if (mode == MaskMode::Lasting) {
        inner.Level = std::max<std::uint8_t>(inner.Level, 1);
        WriteMask(painter, entry, {inner.Level, StencilWrite::Set}, visible);
    } else {
        WriteMask(painter, entry, {inner.Level, StencilWrite::Lower}, visible);
    }
    painter.List.Masking = inner;
    DrawChildren(painter, root, index, tint, grey, visible);
    if (mode == MaskMode::Children) WriteMask(painter, entry, {inner.Level, StencilWrite::Lower}, visible);
    painter.List.Masking = outer;
}

void CanvasTree::DrawChildren(Painter& painter, Root& root, std::size_t index, Color tint, bool grey, Rect visible) {
    const Entry& entry = root.Entries[index];
    std::vector<HalfPlane>& clip = painter.List.Clip;
    const std::size_t depth = clip.size();
    if (entry.Clipper) {
        if (entry.Area.IsEmpty()) return;
        std::ranges::copy(ClipPlanes(entry, painter.Snapped(entry.Area), painter.Transform), std::back_inserter(clip));
        visible = visible.Intersection(painter.Transform.Bounds(entry.Area));
    }
    for (std::size_t child = index + 1; child < entry.End; child = root.Entries[child].End) {
        if (!StartsLayer(root.Entries[child])) DrawEntry(painter, root, child, tint, grey, visible);
    }
    clip.resize(depth);
}

bool CanvasTree::IsSeen(const Painter& painter, const Entry& entry, const Rect& visible) {
    const Rect bounds = painter.Transform.Bounds(entry.Area);
    return visible.Overlaps({bounds.Min - Overhang, bounds.Max + Overhang});
}

void CanvasTree::DrawOwn(Painter& painter, Entry& entry, Color tint, bool grey, const Rect& visible) {
    if (!keeping_ || entry.Graphics.empty() || !IsSeen(painter, entry, visible)) {
        return DrawGraphics(painter, entry, tint, grey, visible);
    }
    // All that the graphics draw from, and what the list uses as they start, which decides how their triangles join
    // the batch before them. A mask draws its graphics around its children, and so is always drawn anew.
    DrawnState read(entry.Read);
    read.Add(around_->Serial);
    read.Add(painter.Transform);
    read.Add(entry.Area);
    read.Add(tint);
    read.Add(grey);
    read.Add(painter.List.Masking);
    const Material& look = painter.List.CurrentLook();
    read.Add(look.Pixels);
    read.Add(look.Blended);
    read.Add(look.Filtered);
    read.Add(painter.List.CurrentTexture().get());
    read.Add(painter.List.Clip.size());
    for (const HalfPlane& plane : painter.List.Clip) read.Add(plane);
    bool known = true;
    for (const Graphic* graphic : entry.Graphics) known = graphic->AddDrawnState(read) && known;

    const bool same = read.Finish() && known;
    if (same && entry.Steady) {
        painter.List.Add(entry.Drawn);
        painter.Tint = tint;
        painter.Grey = grey || entry.Graphics.back()->Grey;
    } else {
        const DrawList::Mark from = painter.List.Here();
        DrawGraphics(painter, entry, tint, grey, visible);
        entry.Steady = same;
        if (same) {
            painter.List.CopySince(from, entry.Drawn);
        } else {
            // What no longer stands for the node keeps none of the textures that it drew with alive.
            entry.Drawn.Runs.clear();
            entry.Drawn.Texture.reset();
        }
        if (!known) entry.Read.clear();
    }
}

void CanvasTree::DrawGraphics(Painter& painter, const Entry& entry, Color tint, bool grey, const Rect& visible) {
    if (entry.Graphics.empty() || !IsSeen(painter, entry, visible)) return;
    painter.Tint = tint;
    for (Graphic* graphic : entry.Graphics) {
        painter.Grey = grey || graphic->Grey;
        DrawFilled(painter, *graphic, entry.Area);
    }
}

void CanvasTree::WriteMask(Painter& painter, const Entry& entry, Stencil stencil, const Rect& visible) {
    painter.Transform = Affine::Of(entry.Subject->LocalToWorld());
    painter.List.Masking = stencil;
    DrawGraphics(painter, entry, Color::White(), false, visible);
}

// Hitting

namespace {

template <class Entry>
bool LetsThrough(const Entry& entry) {
    return entry.Group && (!entry.Group->BlocksPointer || entry.Group->Alpha < Invisible);
}

/// Whether a group above the layer that starts at `first` lets pointers through it.
template <class Entries>
bool LetsThroughAbove(const Entries& entries, std::size_t first) {
    std::size_t above = first;
    while (above != 0 && !LetsThrough(entries[above])) above = entries[above].Parent;
    return LetsThrough(entries[above]);
}

}  // namespace

std::vector<Node*> CanvasTree::HitsAt(Vec2 screenPoint, const Canvas* only) {
    UpdateIfStale();
    std::vector<Node*> hits;
    FindLayers(nullptr, hitLayers_);
    for (const auto& [root, first] : hitLayers_) {
        if (!LetsThroughAbove(root->Entries, first)) Hit(*root, first, screenPoint, only, hits);
    }
    std::ranges::reverse(hits);
    return hits;
}

// The pointer is asked about a few times a frame, and usually something near the top of the screen's canvases stops
// it, such as the shade of a dialogue: the search from the top ends there rather than walking every node below.
Node* CanvasTree::TopHitAt(Vec2 screenPoint) {
    UpdateIfStale();
    FindLayers(nullptr, hitLayers_);
    for (const auto& [root, first] : std::views::reverse(hitLayers_)) {
        if (LetsThroughAbove(root->Entries, first)) continue;
        if (Node* hit = LastHit(*root, first, screenPoint)) return hit;
    }
    return nullptr;
}

bool CanvasTree::TakesNoInput(const Root& root, std::size_t index) {
    const Entry& entry = root.Entries[index];
    if (entry.Within->TakesInput) return false;
    const auto within = std::ranges::upper_bound(root.Canvases, index);
    return std::none_of(within, root.Canvases.end(), [&](std::size_t canvas) {
        return canvas < entry.End && root.Entries[canvas].Within->TakesInput;
    });
}

Node* CanvasTree::LastHit(const Root& root, std::size_t index, Vec2 point) {
    const Entry& entry = root.Entries[index];
    if (LetsThrough(entry)) return nullptr;
    // A screen that takes no input, as while the game waits for its server, is not walked node by node in every frame
    // only to find that nothing in it may be hit.
    if (entry.StartsCanvas && TakesNoInput(root, index)) return nullptr;

    // As `Hit` decides, but the children, which lie over the node, come first, the last of them first.
    const bool blocks = entry.IsInteractive || std::ranges::any_of(entry.Graphics, &Graphic::BlocksPointer);
    bool isHit = false;
    if (blocks || entry.Clipper || entry.Masker) {
        const Affine transform = Affine::Of(entry.Subject->LocalToWorld());
        if (transform.IsCollapsed()) return nullptr;
        const bool isInside = entry.Area.Contains(transform.Undo(point));
        isHit = blocks && isInside && entry.Within->TakesInput;
        const bool shut = ((entry.Clipper || entry.Masker) && !isInside) ||
                          (entry.Clipper && !IsInside(ClipPlanes(entry, entry.Area, transform), point));
        if (shut) return isHit ? entry.Subject : nullptr;
    }
    const std::size_t from = children_.size();
    for (std::size_t child = index + 1; child < entry.End; child = root.Entries[child].End) {
        if (!StartsLayer(root.Entries[child])) children_.push_back(child);
    }
    Node* found = nullptr;
    for (std::size_t at = children_.size(); at > from && !found;) found = LastHit(root, children_[--at], point);
    children_.resize(from);
    if (found) return found;
    return isHit ? entry.Subject : nullptr;
}

void CanvasTree::Hit(const Root& root, std::size_t index, Vec2 point, const Canvas* only, std::vector<Node*>& hits) {
    const Entry& entry = root.Entries[index];
    if (LetsThrough(entry)) return;
    if (entry.StartsCanvas && TakesNoInput(root, index)) return;

    const bool blocks = entry.IsInteractive || std::ranges::any_of(entry.Graphics, &Graphic::BlocksPointer);
    if (blocks || entry.Clipper || entry.Masker) {
        const Affine transform = Affine::Of(entry.Subject->LocalToWorld());
        if (transform.IsCollapsed()) return;
        const bool isInside = entry.Area.Contains(transform.Undo(point));
        if (blocks && isInside && entry.Within->TakesInput && (!only || only == entry.Within)) {
            hits.push_back(entry.Subject);
        }
        if ((entry.Clipper || entry.Masker) && !isInside) return;
        if (entry.Clipper && !IsInside(ClipPlanes(entry, entry.Area, transform), point)) return;
    }
    for (std::size_t child = index + 1; child < entry.End; child = root.Entries[child].End) {
        if (!StartsLayer(root.Entries[child])) Hit(root, child, point, only, hits);
    }
}

}  // namespace scorvex::engine

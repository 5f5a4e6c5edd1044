#include "engine/render/window.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include <SDL.h>
#include <boost/container/small_vector.hpp>

#include "engine/core/engine.h"
#include "engine/device/device.h"
#include "engine/render/drawer.h"
#include "engine/render/occlusion.h"
#include "engine/render/polygon_cuts.h"
#include "engine/render/still_start.h"
#include "engine/render/window_surface.h"
#include "engine/ui/input.h"
#include "engine/ui/screen.h"
#include "engine/ui/ui_system.h"
#include "engine/world/world.h"

namespace scorvex::engine {

Window::Window(const WindowOptions& options)
    : surface_(std::make_unique<Surface>(options)), drawer_(std::make_unique<Drawer>()) {
    keepsStillCanvases_ = surface_->KeepsStillWorld;
    if (options.Offscreen) return;
    surface_->Measure(Screen::Current());
    if (auto* device = Engine::Current().FindService<Device>()) device->Display = surface_->Describe();
    Input::Current().Polling.Connect(*this, [this] { PumpEvents(); });
    Engine::Current().On(Phase::Draw, *this, [this] { Present(); });
}

Window::~Window() = default;

void Window::PumpEvents() {
    SDL_PumpEvents();
    surface_->Measure(Screen::Current());
    // Taken from the queue without pumping it again, as polling would: each pump asks the display for its events,
    // which costs a flush and a read of its connection.
    for (SDL_Event event; SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0;) {
        surface_->Handle(event, Input::Current());
    }
    const bool keptStillWorld = surface_->KeepsStillWorld;
    if (surface_->BeginFrame()) MarkFrameDirty();
    if (surface_->KeepsStillWorld && !keptStillWorld) keepsStillCanvases_ = true;
}

bool Window::Present() {
    if (Engine::Current().IsPaused()) return false;
    Compose(next_);
    if (ShowsNothingNew(next_)) {
        NoteStillHeld(next_);
        return false;
    }
    const bool dirty = std::exchange(frameDirty_, false);
    const auto areas = Render(next_, nullptr, dirty ? nullptr : &shown_, surface_->KeepsPixels);
    NoteStillHeld(next_);
    if (areas) {
        surface_->Show(*areas);
        shownAreas_.emplace(areas->begin(), areas->end());
    } else {
        surface_->Swap();
        shownAreas_.reset();
    }
    shownBackground_ = Background;
    ++framesShown_;
    drewEdges_ = std::exchange(drawsEdges_, false);
    shownFringesOver_ = fringesOver_;
    if (fringesOver_ != 0) shownFringes_.assign(fringes_.begin(), fringes_.end());
    shown_.swap(next_);
    last_ = &shown_.back();
    lastCanvases_ = &CanvasesOf(shown_);
    return true;
}

std::shared_ptr<Picture> Window::Capture() {
    const Screen& screen = Screen::Current();
    // A capture's target is drawn over whole, so one of the same size serves again.
    auto found = std::ranges::find_if(captureTargets_, [&](const std::shared_ptr<Texture>& target) {
        return target->Width == screen.Width && target->Height == screen.Height;
    });
    if (found == captureTargets_.end()) {
        if (captureTargets_.size() == MostCaptureTargets) captureTargets_.erase(captureTargets_.begin());
        found = captureTargets_.insert(captureTargets_.end(),
                                       std::make_shared<Texture>(screen.Width, screen.Height, Texture::Use::Target));
        // Drawn as the window is, so that the capture has the window's pixels where an edge runs through the centres
        // of a row of them: drawn rows down, such an edge takes the row beside.
        found->get()->RowsUp = true;
    }
    const std::shared_ptr<Texture> frame = *found;
    Compose(captured_);
    Render(captured_, frame, nullptr, false);
    NoteStillHeld(captured_);
    last_ = &captured_.back();
    lastCanvases_ = &CanvasesOf(captured_);
    // The render textures were drawn anew, and the screen may show them. A capture that drew none leaves all that
    // the window shows as it was, and the next frame is drawn by its changes as it would have been.
    if (std::ranges::any_of(captured_, [](const Layer& layer) { return layer.Target != nullptr; })) MarkFrameDirty();
    return drawer_->Read(frame);
}

void Window::Prepare() { Compose(captured_); }

bool Window::DrawsChangesOnly() const { return surface_->KeepsPixels; }

std::shared_ptr<Picture> Window::ReadShown() {
    const Vec2 size = shown_.empty() ? Vec2{} : shown_.back().List.TargetSize();
    return drawer_->ReadWindow(static_cast<int>(size.X), static_cast<int>(size.Y));
}

void Window::Compose(std::vector<Layer>& layers) {
    UiSystem& ui = UiSystem::Current();
    WorldSystem* world = Engine::Current().FindService<WorldSystem>();
    atlas_.BeginFrame();
    if (world && surface_->KeepsStillWorld) world->KeepStillWorld(true);
    const std::vector<std::shared_ptr<Texture>> worldTargets = world ? world->Targets() : decltype(world->Targets()){};
    const std::vector<std::shared_ptr<Texture>> uiTargets = ui.Targets();
    std::size_t used = 0;
    const auto layerFor = [&](const std::shared_ptr<Texture>& target) -> Layer& {
        for (std::size_t i = 0; i < used; ++i) {
            if (layers[i].Target == target) return layers[i];
        }
        if (layers.size() == used) layers.emplace_back();
        Layer& layer = layers[used++];
        layer.Target = target;
        layer.HasCameras = layer.HasWorld = layer.HasCanvases = false;
        layer.WorldBackground.reset();
        return layer;
    };
    // The world lies under the canvases, in the screen and in each render texture.
    const auto addWorld = [&](Layer& layer, Color background) {
        layer.HasCameras = true;
        layer.HasWorld = world && world->Draw(layer.World, atlas_, layer.Target.get());
        if (layer.HasWorld) layer.WorldBackground = world->Background(layer.Target.get()).value_or(background);
    };
    for (const std::shared_ptr<Texture>& texture : worldTargets) addWorld(layerFor(texture), Color::Clear());
    for (const std::shared_ptr<Texture>& texture : uiTargets) {
        Layer& layer = layerFor(texture);
        layer.HasCanvases = true;
        ui.Draw(layer.List, atlas_, texture.get());
    }
    Layer& screen = layerFor(nullptr);
    screen.HasCanvases = true;
    // The canvases draw into a list of the window's own, which they leave as it is while they keep still; a layer
    // takes it, or a copy of what is made of it, only where it does not hold that yet.
    ui.Draw(screenCanvases_, atlas_);
    // A world that the canvases cover wholly is neither projected nor drawn, from the next frame on; it is again in
    // the frame that they no longer cover it.
    const bool screenCovered = screenCanvases_.IsCovered();
    if (world) world->CoverScreen(screenCovered);
    if (screenCovered) {
        screen.World.Reset(screenCanvases_.TargetSize());
    } else {
        addWorld(screen, Background);
    }
    screen.HasCameras = false;
    const bool alone = !screen.HasWorld;
    // The layers of textures that the screen's canvases are kept in come before the screen's, which shows them.
    const std::size_t at = used - 1;
    const auto addKept = [&](const std::shared_ptr<Texture>& texture, const DrawList& list, bool tradesWithScreen) {
        Layer& layer = layerFor(texture);
        layer.HasCanvases = true;
        // No camera draws there; a list left from another layer would make the frames differ.
        layer.World.Reset({});
        // The screen's layer goes last again below, so each list here is the one that its layer had two frames ago.
        if (tradesWithScreen) std::swap(layer.List, layers[at].List);
        CopyUnlessHeld(layer.List, list);
    };
    const auto putScreenLast = [&] {
        std::rotate(layers.begin() + static_cast<std::ptrdiff_t>(at),
                    layers.begin() + static_cast<std::ptrdiff_t>(at) + 1,
                    layers.begin() + static_cast<std::ptrdiff_t>(used));
    };
    if (UpdateCanvasesApart(screenCanvases_, !alone && !screenCovered)) {
        ForgetStillStart();
        // The screen shows the texture in one quad over the world.
        if (apartFrom_ != screenCanvases_.Serial() || apartTexture_ != stillCanvases_.get()) {
            ShowCanvasesApart(screenCanvases_, showsApart_);
            turnedOver_ = screenCanvases_;
            turnedOver_.TurnOver();
            apartFrom_ = screenCanvases_.Serial();
            apartTexture_ = stillCanvases_.get();
        }
        addKept(stillCanvases_, turnedOver_, true);
        CopyUnlessHeld(layers[at].List, showsApart_);
        putScreenLast();
    } else if (keptUnder_.Update(screenCanvases_, keepsStillCanvases_ && alone, [this](const Texture& texture) {
                   return std::ranges::find(redrawn_, &texture, &Redrawn::Target) != redrawn_.end();
               })) {
        // The screen shows the texture under what changes. Canvases that keep still over render textures drawn anew
        // keep all but those and what lies over them so, which a still start kept since they last changed does not:
        // it gives way.
        ForgetStillStart();
        addKept(keptUnder_.Target(), keptUnder_.Under(), true);
        CopyUnlessHeld(layers[at].List, keptUnder_.Over());
        putScreenLast();
    } else if (UpdateStillStart(screenCanvases_, alone)) {
        if (overFrom_ != screenCanvases_.Serial()) ShowStillStart(screenCanvases_);
        if (!beneathEnd_) addKept(stillStart_, stillStartList_, false);
        if (keptEnd_ > 0) addKept(stillEnd_, stillEndList_, false);
        if (beneathEnd_) addKept(stillBoth_, stillBothList_, false);
        CopyUnlessHeld(layers[at].List, overStillStart_);
        putScreenLast();
    } else if (screen.List.Serial() != screenCanvases_.Serial()) {
        // Canvases drawn anew trade lists with the layer; the list that they are given next is drawn over whole.
        std::swap(screen.List, screenCanvases_);
        fringesOver_ = 0;
    } else {
        fringesOver_ = 0;
    }
    layers.resize(used);
}

void Window::CopyUnlessHeld(DrawList& list, const DrawList& from) {
    if (list.Serial() != from.Serial()) list = from;
}

const Window::Layer& Window::CanvasesOf(const std::vector<Layer>& layers) const {
    if (layers.size() >= 2 && stillCanvases_ && layers[layers.size() - 2].Target == stillCanvases_) {
        return layers[layers.size() - 2];
    }
    return layers.back();
}

bool Window::ShowsNothingNew(const std::vector<Layer>& layers) const {
    if (frameDirty_ || layers != shown_ || shownBackground_ != Background) return false;
    return std::ranges::none_of(layers, IsWritten);
}

bool Window::IsWritten(const Layer& layer) {
    const auto isWritten = [](const DrawList& list) {
        return std::ranges::any_of(list.Batches(),
                                   [](const Batch& batch) { return batch.Held && batch.Held->HasPatches(); });
    };
    return (layer.HasWorld && isWritten(layer.World)) || (layer.HasCanvases && isWritten(layer.List));
}

std::optional<std::span<const PixelBox>> Window::ChangedAreas(const std::vector<Layer>& layers,
                                                              const std::vector<Layer>& before) {
    // What the screen draws, and what it clears to first.
    struct Drawn {
        std::array<const DrawList*, 2> Lists{};
        std::size_t Count = 0;
        bool Covered = false;
        std::optional<Color> Clear;

        Drawn(const Layer& layer, Color background) {
            if (ShowsWorld(layer)) Lists[Count++] = &layer.World;
            Lists[Count++] = &layer.List;
            Covered = Lists.front()->IsCovered();
            Clear = ShowsWorld(layer) ? layer.WorldBackground : background;
        }
        std::span<const DrawList* const> All() const { return {Lists.data(), Count}; }
        bool ClearsLike(const Drawn& other) const {
            return Count == other.Count && Covered == other.Covered && (Covered || Clear == other.Clear);
        }
    };
    const Drawn was(before.back(), shownBackground_);
    const Drawn is(layers.back(), Background);
    const Vec2 size = layers.back().List.TargetSize();
    if (before.back().List.TargetSize() != size || !was.ClearsLike(is)) return std::nullopt;
    const std::span<const PixelBox> areas =
        damage_.Between(was.All(), is.All(), size, [&](const Texture& texture) { return RewriteOf(texture); });
    if (areas.size() == 1 && areas.front() == PixelBox{0, 0, static_cast<int>(size.X), static_cast<int>(size.Y)}) {
        return std::nullopt;
    }
    return areas;
}

void Window::NoteStillHeld(const std::vector<Layer>& layers) {
    // The still texture is drawn with the frame, or kept as it is where the frame is found the same.
    WorldSystem* world = Engine::Current().FindService<WorldSystem>();
    const std::optional<std::int64_t> serial = world ? world->StillSerial() : std::nullopt;
    const Texture* still = serial ? world->StillTexture() : nullptr;
    const bool drawn =
        still && std::ranges::any_of(layers, [&](const Layer& layer) { return layer.Target.get() == still; });
    stillHolds_ = drawn ? serial : std::nullopt;
}

namespace {

/// Where the pixels of a target of `size` come from beyond its edges once its pixels moved `right` and `up`: the
/// strips along the edges that they moved away from, which do not overlap.
std::vector<PixelBox> CameIn(Vec2 size, int right, int up) {
    const int width = static_cast<int>(size.X);
    const int height = static_cast<int>(size.Y);
    std::vector<PixelBox> strips;
    if (right > 0) strips.push_back({0, 0, right, height});
    if (right < 0) strips.push_back({width + right, 0, width, height});
    const int left = std::max(right, 0);
    const int end = right < 0 ? width + right : width;
    if (up > 0) strips.push_back({left, 0, end, up});
    if (up < 0) strips.push_back({left, height + up, end, height});
    return strips;
}

/// Adds the pixels that `rect` touches within a target of `size` to `boxes`, which do not overlap and still do not:
/// boxes that it meets are joined to it.
void AddApart(std::vector<PixelBox>& boxes, const Rect& rect, Vec2 size) {
    const auto within = [](float value, float high) { return static_cast<int>(std::clamp(value, 0.0f, high)); };
    PixelBox box{within(std::floor(rect.Min.X), size.X), within(std::floor(rect.Min.Y), size.Y),
                 within(std::ceil(rect.Max.X), size.X), within(std::ceil(rect.Max.Y), size.Y)};
    if (box.IsEmpty()) return;
    for (bool joined = true; joined;) {
        joined = false;
        for (auto at = boxes.begin(); at != boxes.end(); ++at) {
            if (at->Overlaps(box)) {
                box = box.Union(*at);
                boxes.erase(at);
                joined = true;
                break;
            }
        }
    }
    boxes.push_back(box);
}

}  // namespace

void Window::FindRedrawnTextures(const std::vector<Layer>& layers, const std::vector<Layer>& before) {
    redrawn_.clear();
    patched_.clear();
    scrolled_.reset();
    std::erase_if(textureDamage_, [&](const auto& kept) {
        return std::ranges::none_of(layers, [&](const Layer& layer) { return layer.Target.get() == kept.first; });
    });
    WorldSystem* world = Engine::Current().FindService<WorldSystem>();
    const auto scroll = world ? world->StillScrolled() : std::nullopt;
    for (const Layer& layer : layers) {
        if (!layer.Target) continue;
        const auto was = std::ranges::find(before, layer.Target, &Layer::Target);
        // The still world moved by whole pixels, from the one that its texture holds: its pixels are moved, and only
        // what came into the screen is drawn. Whatever shows the texture changes anywhere.
        if (scroll && layer.Target.get() == scroll->Of && stillHolds_ == scroll->From && was != before.end() &&
            was->HasWorld && layer.HasWorld && !was->HasCanvases && !layer.HasCanvases &&
            was->WorldBackground == layer.WorldBackground && was->World.IsCovered() == layer.World.IsCovered() &&
            !IsWritten(layer)) {
            const Vec2 size{static_cast<float>(layer.Target->Width), static_cast<float>(layer.Target->Height)};
            std::vector<PixelBox> areas = CameIn(size, scroll->X, scroll->Y);
            for (const Rect& rect : scroll->Redrawn) AddApart(areas, rect, size);
            redrawn_.push_back({layer.Target.get(), std::move(areas), {}});
            scrolled_ = Scrolled{layer.Target.get(), scroll->X, scroll->Y};
            // What its damage kept of the frame before is not that of the texture now.
            std::erase_if(textureDamage_, [&](const auto& kept) { return kept.first == layer.Target.get(); });
            continue;
        }
        // A texture drawn into for the first time, or cleared otherwise, is drawn whole; so is one that a camera
        // might have drawn into, whose canvases go over what it holds.
        const bool alike = was != before.end() && was->HasCameras == layer.HasCameras &&
                           was->HasWorld == layer.HasWorld && was->HasCanvases == layer.HasCanvases &&
                           was->WorldBackground == layer.WorldBackground &&
                           was->World.IsCovered() == layer.World.IsCovered() &&
                           was->List.IsCovered() == layer.List.IsCovered() && (layer.HasWorld || !layer.HasCameras);
        if (!alike) {
            if (was == before.end() || *was != layer || IsWritten(layer)) redrawn_.push_back({layer.Target.get()});
            continue;
        }
        std::array<const DrawList*, 2> lists{};
        std::array<const DrawList*, 2> wasLists{};
        std::size_t count = 0;
        if (layer.HasWorld) {
            wasLists[count] = &was->World;
            lists[count++] = &layer.World;
        }
        if (layer.HasCanvases) {
            wasLists[count] = &was->List;
            lists[count++] = &layer.List;
        }
        auto found = std::ranges::find(textureDamage_, layer.Target.get(),
                                       &std::pair<const Texture*, std::unique_ptr<Damage>>::first);
        if (found == textureDamage_.end()) {
            found = textureDamage_.insert(textureDamage_.end(), {layer.Target.get(), std::make_unique<Damage>()});
        }
        const Vec2 size{static_cast<float>(layer.Target->Width), static_cast<float>(layer.Target->Height)};
        const std::span<const PixelBox> areas =
            found->second->Between(std::span(wasLists.data(), count), std::span(lists.data(), count), size,
                                   [&](const Texture& texture) { return RewriteOf(texture); });
        if (areas.empty()) continue;
        const bool whole =
            areas.size() == 1 && areas.front() == PixelBox{0, 0, layer.Target->Width, layer.Target->Height};
        const std::span<const PixelBox> changed = found->second->Found();
        redrawn_.push_back({layer.Target.get(),
                            whole ? std::vector<PixelBox>{} : std::vector(areas.begin(), areas.end()),
                            std::vector(changed.begin(), changed.end())});
    }
}

Damage::Rewrite Window::RewriteOf(const Texture& texture) {
    using enum Damage::Rewrite::Kind;
    // Glyphs that come onto a page that every canvas draws from change only what shows them.
    if (texture.HasPatches()) return {Areas, PatchedAreas(texture)};
    const auto found = std::ranges::find(redrawn_, &texture, &Redrawn::Target);
    if (found == redrawn_.end()) return {None};
    return found->Changed.empty() ? Damage::Rewrite{Anywhere} : Damage::Rewrite{Areas, found->Changed};
}

std::span<const PixelBox> Window::PatchedAreas(const Texture& texture) {
    const auto found = std::ranges::find(patched_, &texture, &decltype(patched_)::value_type::first);
    if (found != patched_.end()) return found->second;
    std::vector<PixelBox>& areas = patched_.emplace_back(&texture, std::vector<PixelBox>{}).second;
    // A patch's rows count from the top, the areas' from the bottom.
    for (const Texture::Patch& patch : texture.Patches()) {
        areas.push_back(
            {patch.X, texture.Height - patch.Y - patch.Height, patch.X + patch.Width, texture.Height - patch.Y});
    }
    // Each area costs a look at every triangle that draws from the texture.
    if (areas.size() > Damage::MostBoxes) {
        PixelBox all = areas.front();
        for (const PixelBox& area : areas) all = all.Union(area);
        areas.assign(1, all);
    }
    return areas;
}

bool Window::ShowsWorld(const Layer& layer) { return layer.HasWorld && !layer.List.IsCovered(); }

// In the order the textures are used: the worlds of the render textures, their canvases, then the screen. Given the
// frame `before` it, which the render textures still hold, only what changed since is drawn into them, and into the
// screen too where it still shows that frame.
std::optional<std::span<const PixelBox>> Window::Render(const std::vector<Layer>& layers,
                                                        const std::shared_ptr<Texture>& screenTarget,
                                                        const std::vector<Layer>* before, bool screenKept) {
    // The render textures that are drawn anew, which the screen may show.
    movedStill_ = false;
    const bool byChanges = before && !before->empty();
    if (byChanges) FindRedrawnTextures(layers, *before);
    // Where only the shapes beneath the end changed, as rays turn, only the pixels near their edges are drawn: where
    // two shapes meet as the lists draw them, and elsewhere from the textures of the end and of what lies under it.
    if (byChanges && screenKept && !screenTarget && fringesOver_ != 0 && fringesOver_ == shownFringesOver_ &&
        redrawn_.empty() && shownBackground_ == Background && layers.size() == before->size() &&
        std::equal(layers.begin(), layers.end() - 1, before->begin()) &&
        layers.back().List.TargetSize() == before->back().List.TargetSize() &&
        DrawFringes(layers.back().List.TargetSize())) {
        if (!fringeBoxes_.empty()) {
            const DrawList* const now[] = {&layers.back().List};
            const DrawList* const shown[] = {&before->back().List};
            drawer_->Draw(now, nullptr, Background, fringeBoxes_, shown);
        }
        drawer_->Draw(fringeList_, nullptr, std::nullopt);
        drawer_->ReleaseUnused();
        drawsEdges_ = true;
        return std::span<const PixelBox>(fringeAreas_);
    }
    const std::optional<std::span<const PixelBox>> areas =
        byChanges && screenKept ? ChangedAreas(layers, *before) : std::nullopt;
    // A render texture keeps its pixels from the frame before, and gets only its changes; it is drawn whole otherwise.
    const auto drawnWithin = [&](const Layer& layer) -> std::optional<std::span<const PixelBox>> {
        if (!byChanges) return std::span<const PixelBox>();
        const auto found = std::ranges::find(redrawn_, layer.Target.get(), &Redrawn::Target);
        if (found == redrawn_.end()) return std::nullopt;
        return std::span<const PixelBox>(found->Areas);
    };
    // A still world that moved by whole pixels moves its texture's pixels, or is drawn whole where they cannot move.
    if (byChanges && scrolled_) {
        const auto moved =
            std::ranges::find(layers, scrolled_->Of, [](const Layer& layer) { return layer.Target.get(); });
        movedStill_ = moved != layers.end() && drawer_->Scroll(moved->Target, scrolled_->X, scrolled_->Y);
        if (!movedStill_) {
            const auto found = std::ranges::find(redrawn_, scrolled_->Of, &Redrawn::Target);
            if (found != redrawn_.end()) found->Areas.clear();
        }
    }
    for (const Layer& layer : layers) {
        if (!layer.Target || !layer.HasWorld) continue;
        if (const auto within = drawnWithin(layer)) {
            drawer_->Draw(layer.World, layer.Target, layer.WorldBackground, *within);
        }
    }
    if (byChanges && scrolled_) {
        const auto moved =
            std::ranges::find(layers, scrolled_->Of, [](const Layer& layer) { return layer.Target.get(); });
        const auto found = std::ranges::find(redrawn_, scrolled_->Of, &Redrawn::Target);
        if (moved != layers.end() && found != redrawn_.end() && !found->Areas.empty()) {
            drawer_->MirrorAreas(moved->Target, found->Areas);
        }
    }
    for (const Layer& layer : layers) {
        if (!layer.Target || !layer.HasCanvases) continue;
        if (const auto within = drawnWithin(layer)) {
            drawer_->Draw(layer.List, layer.Target, layer.HasCameras ? std::nullopt : std::optional(Color::Clear()),
                          *within);
        }
    }
    const Layer& screen = layers.back();
    if (!areas || !areas->empty()) {
        const std::span<const PixelBox> within = areas.value_or(std::span<const PixelBox>());
        // Together, so that the canvases' opaque plates spare drawing the world under them, and with what the screen
        // shows, so that what changed only under them is not drawn at all.
        const auto listsOf = [](const Layer& layer) {
            return std::array<const DrawList*, 2>{ShowsWorld(layer) ? &layer.World : nullptr, &layer.List};
        };
        const auto drawn = [](const std::array<const DrawList*, 2>& lists) {
            return std::span(lists).subspan(lists.front() ? 0 : 1);
        };
        const auto now = listsOf(screen);
        const auto shown = areas ? listsOf(before->back()) : std::array<const DrawList*, 2>{};
        drawer_->Draw(drawn(now), screenTarget, ShowsWorld(screen) ? screen.WorldBackground : std::optional(Background),
                      within, areas ? drawn(shown) : std::span<const DrawList* const>());
    }
    drawer_->ReleaseUnused();
    return areas;
}

}  // namespace scorvex::engine

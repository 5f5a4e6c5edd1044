#include <algorithm>
#include <cstring>
#include <limits>

#include "engine/render/atlas.h"
#include "engine/world/rims.h"
#include "engine/world/sprite_fit.h"
#include "engine/world/world_pass.h"

namespace scorvex::engine {

bool WorldSystem::Pass::DrawStillInto(DrawList& list, Atlas& atlas, const Texture* target, Vec2 size) {
    if (!IsSplit() || target != Still().get()) return false;
    stillWorld_.DrawStill(list, atlas, size, [&](std::vector<StillWorld::Used>* usedSprites) {
        usedSprites_ = usedSprites;
        Emit(frames_[stillWorld_.SplitAt()], list, atlas, Part::Still);
        usedSprites_ = nullptr;
    });
    return true;
}

bool WorldSystem::Pass::Draw(DrawList& list, Atlas& atlas, const Texture* target) {
    bool any = false;
    for (std::size_t i = 0; i < frames_.size(); ++i) {
        const Frame& frame = frames_[i];
        if (frame.Target.get() != target || !frame.Viewer) continue;
        // The first camera's background is the drawer's to clear to; a later one paints its own over the rest.
        if (frame.Clears && any) {
            if (frame.Background.A >= 1) list.Cover();
            Fill(list, atlas, frame.Background);
        }
        any = true;
        if (IsSplit() && i == stillWorld_.SplitAt()) {
            stillWorld_.ShowStill(list);
            Emit(frame, list, atlas, Part::Moving);
        } else {
            Emit(frame, list, atlas, Part::All);
        }
    }
    return any;
}

void WorldSystem::Pass::Fill(DrawList& list, Atlas& atlas, Color color) const {
    list.Use(atlas.PageLike(list.CurrentTexture().get()));
    const Vec2 size = list.TargetSize();
    const auto rgba = Premultiplied(color);
    const std::array<Vertex, 4> quad{{{{0, 0}, Atlas::WhiteUv, rgba},
                                      {{size.X, 0}, Atlas::WhiteUv, rgba},
                                      {size, Atlas::WhiteUv, rgba},
                                      {{0, size.Y}, Atlas::WhiteUv, rgba}}};
    list.Add(quad);
}

void WorldSystem::Pass::Emit(const Frame& frame, DrawList& list, Atlas& atlas, Part part) {
    const auto isWanted = [&](std::size_t run) {
        return part == Part::All || stillWorld_.IsStill(run) == (part == Part::Still);
    };
    // The shapes of the wanted runs, in the frame's order, each with what holds it, its renderer and its place
    // among the renderer's shapes.
    const auto eachShape = [&](const auto& call) {
        for (std::size_t index = 0; index < frame.Runs.size(); ++index) {
            if (!isWanted(index)) continue;
            const Run& run = frame.Runs[index];
            const Frame& from = ShapesOf(frame, run);
            for (std::uint32_t at = run.Begin; at < run.End; ++at) {
                call(from, from.Shapes[at], run.Source, at - run.Begin);
            }
        }
    };
    HeldParts* held = HeldFor(frame, part);
    // How far the run drawn last was drawn from where it was projected, and whether it is drawn from the very
    // polygons that the drawing of the step before placed.
    float drawnApart = 0;
    bool asBefore = false;
    // Whether a part of the run drawn last was fitted anew, or drawn without being fitted, or the run has a part
    // more or fewer than when its parts were last fitted: while none of that is so, the run adds what it added
    // then.
    bool refitted = false;
    const Picture* lastPicture = nullptr;
    Vec2 lastShown;
    Vec2 lastSize;
    // The size that the last picture was packed at, for its size and the size it was shown at.
    int packedWidth = -1;
    int packedHeight = -1;
    Vec2 packed;
    const Sprite* sprite = nullptr;
    // What is opaque at the bottom of the list, the ground most of all, is drawn without blending, which costs
    // the software renderer far less.
    bool isBottom = list.Vertices().empty();
    // The corners of a pictured shape, placed, onto its sprite's page, with the list set to use that: false when
    // nothing of it is drawn. What was fitted alike before is taken as it came out then.
    const auto fit = [&](const Shape& shape, const AssetRef<Picture>& picture, Fitted* fitted) {
        const Fitted::Of of = FitOf(shape, picture.Get(), *sprite);
        if (fitted) {
            fitted->On = &atlas;
            fitted->Generation = atlas.Generation();
            fitted->Shared = !sprite->IsAlone;
        }
        if (fitted && fitted->Known && fitted->From == of && fitted->Placed.size() == corners_.size() &&
            std::memcmp(fitted->Placed.data(), corners_.data(), corners_.size() * sizeof(Vertex)) == 0) {
            if (fitted->Used) list.Use(sprite->Page, true, true, shape.Rimmed);
            if (fitted->Added) corners_.assign(fitted->Corners.begin(), fitted->Corners.end());
            return fitted->Added;
        }
        refitted = true;
        if (fitted) {
            fitted->Known = true;
            fitted->Placed.assign(corners_.begin(), corners_.end());
            fitted->From = of;
            fitted->Used = fitted->Added = false;
        }
        if (!sprite->Page) return false;
        if (shape.Masking.Write == StencilWrite::None && !TrimToShown(corners_, sprite->Shows, trimmed_, cut_)) {
            return false;
        }
        list.Use(sprite->Page, true, true, shape.Rimmed);
        if (fitted) fitted->Used = true;
        const Rect& uv = sprite->Uv;
        for (Vertex& corner : corners_) {
            corner.Uv = {Lerp(uv.Min.X, uv.Max.X, corner.Uv.X), Lerp(uv.Max.Y, uv.Min.Y, corner.Uv.Y)};
        }
        if (shape.Rimmed && !JoinRim(corners_, shape)) return false;
        if (fitted) {
            fitted->Added = true;
            fitted->Corners.assign(corners_.begin(), corners_.end());
        }
        return true;
    };
    // The shape's corners into `corners_`, on its picture's page; false when there is nothing to draw.
    const auto prepare = [&](const Frame& from, const Shape& shape, const Renderer* painter, std::uint32_t nth,
                             std::vector<Fitted>* fits) {
        const Vertex* source = &from.Vertices[shape.First];
        corners_.assign(source, source + shape.Count);
        if (held && painter) {
            const HeldParts::Look look = HeldLook(from, shape);
            const std::optional<float> again = asBefore ? held->PlaceAgain(painter, nth, look, corners_) : std::nullopt;
            drawnApart = std::max(drawnApart, again ? *again : held->Place(painter, nth, look, corners_));
        }
        isBottom = isBottom && shape.Type == Kind::Plain && shape.Masking == Stencil{} &&
                   std::ranges::all_of(corners_, [](const Vertex& corner) { return corner.Rgba[3] == 255; });
        refitted = refitted || shape.Type != Kind::Pictured || !fits || nth >= fits->size();
        switch (shape.Type) {
            case Kind::Plain:
                list.Use(atlas.PageLike(list.CurrentTexture().get()), !isBottom);
                for (Vertex& corner : corners_) corner.Uv = Atlas::WhiteUv;
                break;
            case Kind::Textured: list.Use(from.TextureOf(shape)); break;
            case Kind::Pictured: {
                const AssetRef<Picture>& picture = from.PictureOf(shape);
                Fitted* fitted = fits && nth < fits->size() ? &(*fits)[nth] : nullptr;
                if (fitted) {
                    packed = PackedFor(*fitted, shape.PixelSize, *picture);
                    packedWidth = -1;
                } else if (picture->Width != packedWidth || picture->Height != packedHeight ||
                           shape.PixelSize != lastShown) {
                    // The copies that outline or rim a polygon show its picture, or its silhouette of the same
                    // size, at its size, one after another.
                    packed = PackedSize(shape.PixelSize, *picture);
                    packedWidth = picture->Width;
                    packedHeight = picture->Height;
                }
                const Vec2 size = packed;
                if (picture.Get() != lastPicture || size != lastSize) {
                    sprite = &atlas.Get(picture, size);
                    lastPicture = picture.Get();
                    lastSize = size;
                    if (usedSprites_) {
                        usedSprites_->push_back({picture, size, sprite->Page.get(), sprite->Uv, sprite->Shows});
                    }
                }
                lastShown = shape.PixelSize;
                if (!fit(shape, picture, fitted)) return false;
                break;
            }
            case Kind::Glyph: {
                lastPicture = nullptr;
                const Vertex pen = corners_.front();
                if (!EmitGlyph(shape, pen, list, atlas)) return false;
                break;
            }
        }
        return true;
    };
    bool marked = false;
    // Whether the last shape drawn was added to the list, which then uses what it set.
    bool added = false;
    // The still world is drawn upside down into its texture, which the drawer turns over, so that its edges
    // fall on the same pixels as on the screen.
    const float height = list.TargetSize().Y;
    const auto draw = [&](const Frame& from, const Shape& shape, const Renderer* painter, std::uint32_t nth,
                          std::vector<Fitted>* fits) {
        added = prepare(from, shape, painter, nth, fits);
        if (!added) return;
        if (part == Part::Still) {
            for (Vertex& corner : corners_) corner.Position.Y = height - corner.Position.Y;
        }
        list.Masking = shape.Masking;
        list.Add(corners_);
        marked = marked || shape.Masking.Write == StencilWrite::Set;
    };
    // What each renderer adds is tagged as its own, which the damage pass compares with what the same tag held in
    // the frame before as a whole.
    const auto frameIndex = static_cast<std::size_t>(&frame - frames_.data());
    std::vector<Kept>* kept =
        part != Part::Still && &frame >= frames_.data() && frameIndex < frames_.size() && frameIndex < keeps_.size()
            ? &keeps_[frameIndex].Kept
            : nullptr;
    for (std::size_t index = 0; index < frame.Runs.size(); ++index) {
        if (!isWanted(index)) continue;
        const Run& run = frame.Runs[index];
        const Frame& from = ShapesOf(frame, run);
        const DrawList::Mark start = list.Here();
        const bool keeps = kept && run.Source && run.Slot < kept->size();
        std::vector<Fitted>* fits = nullptr;
        drawnApart = 0;
        refitted = false;
        if (keeps) {
            std::unique_ptr<std::vector<Fitted>>& fitted = (*kept)[run.Slot].Fits;
            if (!fitted) fitted = std::make_unique<std::vector<Fitted>>();
            // What it added then holds a part's triangles more or fewer, however alike the rest come out.
            const std::size_t parts = run.End - run.Begin;
            refitted = fitted->size() != parts;
            fitted->resize(parts);
            fits = fitted.get();
        }
        asBefore = keeps && held && IsDrawnAsBefore((*kept)[run.Slot], run, frame);
        const Material before = list.CurrentLook();
        const bool onBottom = isBottom;
        const bool again = asBefore && !isBottom && AddAgain((*kept)[run.Slot], run, frame, list, atlas, *held);
        added = false;
        for (std::uint32_t at = run.Begin; at < run.End && !again; ++at) {
            draw(from, from.Shapes[at], run.Source, at - run.Begin, fits);
        }
        if (keeps) {
            Kept& keptRun = (*kept)[run.Slot];
            if (keptRun.Tag == 0) keptRun.Tag = NewSpanTag();
            list.Tag(keptRun.Tag, start);
            if (held && run.From == keptRun.Made.get()) {
                // Added again, its parts went where they went before, as far from where they were projected.
                if (!again) keptRun.DrawnApart = drawnApart;
                keptRun.DrawnStep = steps_;
                keptRun.DrawnInto = frame.Target.get();
                keptRun.DrawnSerial = keptRun.MadeSerial;
                if (again) {
                    // What it added stays kept for the next step.
                    keptRun.Added->Step = steps_;
                } else {
                    const bool whole = !onBottom && added;
                    NoteAdded(keptRun, whole && !refitted, whole, before, start, list, frame.Target.get());
                }
            } else if (refitted && keptRun.Added) {
                // What it added before no longer comes of its fits.
                keptRun.Added->Step = -1;
            }
        }
    }
    asBefore = false;
    // The masks are wiped where they were drawn, so that what comes after the world finds the stencil clear.
    if (marked) {
        eachShape([&](const Frame& from, const Shape& shape, const Renderer* painter, std::uint32_t nth) {
            if (shape.Masking.Write != StencilWrite::Set || !prepare(from, shape, painter, nth, nullptr)) return;
            list.Masking = {0, StencilWrite::Set};
            list.Add(corners_);
        });
    }
    list.Masking = {};
}

FittedPart::Of WorldSystem::Pass::FitOf(const Shape& shape, const Picture* picture, const Sprite& sprite) {
    return {.Shows = picture,
            .Masking = shape.Masking,
            .Rimmed = shape.Rimmed,
            .RimShift = shape.RimShift,
            .RimColor = shape.RimColor,
            .Page = sprite.Page.get(),
            .Uv = sprite.Uv,
            .SpriteShows = sprite.Shows};
}

Vec2 WorldSystem::Pass::PackedFor(Fitted& fitted, Vec2 shown, const Picture& picture) {
    const Vec2 native{static_cast<float>(picture.Width), static_cast<float>(picture.Height)};
    if (fitted.PackedFrom != native || fitted.PackedFor != shown) {
        const std::optional<float> steps = PackingSteps(shown, picture);
        if (fitted.PackedFrom != native || steps != fitted.PackedSteps) fitted.Packed = PackedAt(steps, picture);
        fitted.PackedFrom = native;
        fitted.PackedFor = shown;
        fitted.PackedSteps = steps;
    }
    return fitted.Packed;
}

bool WorldSystem::Pass::AddAgain(const Kept& kept, const Run& run, const Frame& frame, DrawList& list, Atlas& atlas,
                                 HeldParts& held) {
    const Emitted* emitted = kept.Added.get();
    const std::uint32_t parts = run.End - run.Begin;
    if (!emitted || emitted->Step != steps_ - 1 || emitted->Into != frame.Target.get() ||
        !(emitted->Before == list.CurrentLook()) || !list.Clip.empty() || !kept.Fits || kept.Fits->size() < parts) {
        return false;
    }
    const Frame& from = ShapesOf(frame, run);
    given_.clear();
    for (std::uint32_t at = run.Begin; at < run.End; ++at) {
        const Shape& shape = from.Shapes[at];
        if (shape.Type == Kind::Glyph) return false;
        if (shape.Type == Kind::Pictured) {
            Fitted& fitted = (*kept.Fits)[at - run.Begin];
            const AssetRef<Picture>& picture = from.PictureOf(shape);
            // One on a page of its own is asked for as drawing it would, so that the atlas keeps it.
            if (!fitted.StaysOn(atlas, picture.Get(), shape.PixelSize)) {
                const Sprite& sprite = atlas.Get(picture, PackedFor(fitted, shape.PixelSize, *picture));
                if (!fitted.Known || !(fitted.From == FitOf(shape, picture.Get(), sprite))) return false;
            }
        }
        given_.push_back({HeldLook(from, shape), shape.Count});
    }
    if (!held.PlaceAllAgain(run.Source, given_)) return false;
    list.Add(emitted->Piece);
    list.Masking = from.Shapes[run.End - 1].Masking;
    return true;
}

void WorldSystem::Pass::NoteAdded(Kept& kept, bool alike, bool whole, const Material& before,
                                  const DrawList::Mark& start, const DrawList& list, const Texture* into) {
    if (!kept.Added) kept.Added = std::make_unique<Emitted>();
    Emitted& emitted = *kept.Added;
    if (alike && emitted.Step == steps_ - 1 && emitted.Into == into && emitted.Before == before && list.Clip.empty()) {
        emitted.Step = steps_;
        return;
    }
    emitted.Step = whole && list.Clip.empty() ? steps_ : -1;
    if (emitted.Step < 0) return;
    emitted.Into = into;
    emitted.Before = before;
    list.CopySince(start, emitted.Piece);
}

HeldParts* WorldSystem::Pass::HeldFor(const Frame& frame, Part part) {
    if (!KeepStill || part == Part::Still || frames_.empty()) return nullptr;
    const auto index = static_cast<std::size_t>(&frame - frames_.data());
    held_.resize(frames_.size());
    held_[index].Begin(steps_, frame.Viewer.Get(), frame.Target.get(), keeps_[index].ViewSerial);
    return &held_[index];
}

bool WorldSystem::Pass::IsDrawnAsBefore(const Kept& kept, const Run& run, const Frame& frame) const {
    return run.From == kept.Made.get() && kept.Painted && kept.DrawnStep == steps_ - 1 &&
           kept.DrawnSerial == kept.MadeSerial && kept.DrawnInto == frame.Target.get() &&
           !WritesMask(kept.Looks.Masking);
}

HeldParts::Look WorldSystem::Pass::HeldLook(const Frame& from, const Shape& shape) {
    const void* shows = shape.Type == Kind::Pictured   ? static_cast<const void*>(from.PictureOf(shape).Get())
                        : shape.Type == Kind::Textured ? static_cast<const void*>(from.TextureOf(shape).get())
                                                       : static_cast<const void*>(shape.Face);
    const bool glyph = shape.Type == Kind::Glyph;
    return {static_cast<std::uint8_t>(shape.Type),
            shows,
            glyph ? shape.GlyphId : 0,
            glyph ? shape.PixelSize : Vec2{},
            shape.Masking,
            shape.Rimmed,
            shape.RimShift,
            shape.RimColor};
}

bool WorldSystem::Pass::EmitGlyph(const Shape& shape, const Vertex& pen, DrawList& list, Atlas& atlas) {
    constexpr float MaxGlyphPixels = 480;
    const float wanted = shape.PixelSize.X;
    const float pixels = std::min(wanted, MaxGlyphPixels);
    if (pixels < 1) return false;
    const Sprite& glyph = atlas.Get(*shape.Face, shape.GlyphId, pixels, 0);
    if (!glyph.Page) return false;
    const float unit = wanted / pixels;
    const Vec2 low = pen.Position + glyph.Bearing * unit;
    const Vec2 high = low + glyph.Size * unit;
    list.Use(glyph.Page);
    const Rect& uv = glyph.Uv;
    corners_ = {{low, uv.Min, pen.Rgba},
                {{high.X, low.Y}, {uv.Max.X, uv.Min.Y}, pen.Rgba},
                {high, uv.Max, pen.Rgba},
                {{low.X, high.Y}, {uv.Min.X, uv.Max.Y}, pen.Rgba}};
    return true;
}

}  // namespace scorvex::engine

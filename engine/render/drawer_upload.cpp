/*
 * Moves vertices, indices, texels and whole framebuffers between the program's memory and OpenGL
 * ES. Lists are laid end to end in one vertex buffer, and a record of what each place holds lets
 * later uploads write only what changed. Textures become entries in `residents_`, keyed by address
 * and checked through a weak pointer; `Upload` makes their GL objects and applies pending patches.
 * Each entry counts its drawings, which tells `Mirror`, `Scroll` and `MirrorAreas` whether the
 * upside-down copy is up to date. `applied_` remembers GL bindings, so a direct bind may have to
 * be noted there too.
 */
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>

#include <GLES3/gl3.h>
#include <fmt/format.h>

#include "base/failures.h"
#include "engine/render/atlas.h"
#include "engine/render/drawer.h"

namespace scorvex::engine {
namespace {

/// From GL_EXT_texture_format_BGRA8888.
constexpr GLenum BgraFormat = 0x80E1;

// Looks at the alpha byte of each RGBA texel: for two texels, the bytes at 3 and 7. No texels
// count as not opaque.
bool IsOpaque(std::span<const std::uint8_t> rgba) {
    for (std::size_t i = 3; i < rgba.size(); i += 4) {
        if (rgba[i] != 255) return false;
    }
    return !rgba.empty();
}

}  // namespace

// Fills `offsets_` with running sums, counted in vertices: lists of 4, 6 and 10 vertices give 0,
// 4, 10, 20. The last entry is the total, which is also where the cut vertices start.
void Drawer::PlaceVertices(std::span<const DrawList* const> lists) {
    offsets_.assign(1, 0);
    for (const DrawList* list : lists)
        offsets_.push_back(offsets_.back() + static_cast<std::uint32_t>(list->Vertices().size()));
}

// Writes the stretches of `vertices` that differ from `held`, the corners already in the buffer
// from `offset` on. Both spans must have the same length. Neighbouring stretches that differ go
// out in one write: with 40 corners of which only number 20 differs, corners 16 to 31 are written.
void Drawer::WriteChanged(std::span<const Vertex> vertices, std::span<const Vertex> held, std::uint32_t offset) {
    static_assert(sizeof(Vertex) == 52, "corners compared as bytes have no padding");
    // Each write costs the driver about what copying a stretch this long does, so stretches are compared, and written
    // whole, that long.
    constexpr std::size_t Stretch = 16;
    // The last stretch may be shorter than the rest, so its end is held to the span. Comparing
    // bytes can only err towards a needless write, as for 0 and -0.
    const auto differs = [&](std::size_t at) {
        const std::size_t end = std::min(held.size(), at + Stretch);
        return std::memcmp(&vertices[at], &held[at], (end - at) * sizeof(Vertex)) != 0;
    };
    for (std::size_t at = 0; at < held.size();) {
        const std::size_t first = at;
        while (at < held.size() && differs(at)) at += Stretch;
        if (at == first) {
            at += Stretch;
            continue;
        }
        // `at` moves in whole stretches and may have run past the last corner: with 40 corners it
        // can reach 48.
        const std::size_t end = std::min(held.size(), at);
        glBufferSubData(GL_ARRAY_BUFFER,
                        (std::ptrdiff_t{offset} + static_cast<std::ptrdiff_t>(first)) * std::ptrdiff_t{sizeof(Vertex)},
                        std::ssize(std::as_bytes(vertices.subspan(first, end - first))), vertices.data() + first);
    }
}

// Lays out the lists, then writes for each only what the buffer does not hold yet, and the cut
// vertices last. `before` gives the lists shown before, place by place, so that old corners are
// compared in memory and not read back from GL. The vertex buffer must already be bound to
// GL_ARRAY_BUFFER.
void Drawer::UploadVertices(std::span<const DrawList* const> lists, std::span<const Vertex> cut,
                            std::span<const DrawList* const> before) {
    PlaceVertices(lists);
    // The bytes that all lists and the cut take together: 20 vertices in lists and 4 cut ones need
    // 24 * 52 = 1248.
    const auto bytes = static_cast<std::ptrdiff_t>(offsets_.back() + cut.size()) * std::ptrdiff_t{sizeof(Vertex)};
    if (bytes > vertexCapacity_) {
        // New storage holds nothing yet; it grows by half again, so that lists that grow a little do not make more.
        vertexCapacity_ = std::max(bytes, vertexCapacity_ + vertexCapacity_ / 2);
        glBufferData(GL_ARRAY_BUFFER, vertexCapacity_, nullptr, GL_DYNAMIC_DRAW);
        // The records describe the old storage. Were they kept, a list with the same serial and
        // offset would be skipped and drawn from undefined bytes.
        held_.clear();
    }
    // Records go by a list's place in `lists`, so those of places that are gone are dropped here.
    held_.resize(lists.size());
    for (std::size_t i = 0; i < lists.size(); ++i) {
        const std::span<const Vertex> vertices = lists[i]->Vertices();
        const Held now{lists[i]->Serial(), offsets_[i], static_cast<std::uint32_t>(vertices.size())};
        // A list that kept its serial holds the vertices it held, and maybe more after them.
        const Held& was = held_[i];
        // The count of leading vertices that need no write. A list that grew from 100 to 120
        // vertices at the same offset writes only the last 20; if a list before it grew, its
        // offset moved and it is written anew.
        std::uint32_t kept =
            was.Serial == now.Serial && was.Offset == now.Offset && was.Count <= now.Count ? was.Count : 0;
        // A list drawn anew in the place of the one shown before it mostly holds the same corners, as a battle's
        // world does from one frame to the next: only those that differ are written.
        if (kept == 0 && i < before.size() && was.Count > 0 && was.Serial == before[i]->Serial() &&
            was.Offset == now.Offset && was.Count <= before[i]->Vertices().size()) {
            // Only the part that both have can be compared; what the new list has beyond it is
            // written below.
            kept = std::min(was.Count, now.Count);
            WriteChanged(vertices.first(kept), before[i]->Vertices().first(kept), now.Offset);
        }
        if (kept < now.Count) {
            glBufferSubData(GL_ARRAY_BUFFER, std::ptrdiff_t{now.Offset + kept} * std::ptrdiff_t{sizeof(Vertex)},
                            std::ssize(std::as_bytes(vertices.subspan(kept))), vertices.data() + kept);
        }
        // Recorded only now, since `was` refers to this same entry and is read until here.
        held_[i] = now;
    }
    // No record is kept of the cut vertices, so they are written on each call, right after the
    // last list.
    if (!cut.empty()) {
        glBufferSubData(GL_ARRAY_BUFFER, std::ptrdiff_t{offsets_.back()} * std::ptrdiff_t{sizeof(Vertex)},
                        std::ssize(std::as_bytes(cut)), cut.data());
    }
}

// Writes all the indices from the start of the buffer bound to GL_ELEMENT_ARRAY_BUFFER. Storage
// grows as for vertices: with a capacity of 1000 bytes, a need of 1100 makes 1500, and a need of
// 4000 makes 4000.
void Drawer::UploadIndices(std::span<const std::uint32_t> indices) {
    const std::ptrdiff_t bytes = std::ssize(std::as_bytes(indices));
    if (bytes > indexCapacity_) {
        indexCapacity_ = std::max(bytes, indexCapacity_ + indexCapacity_ / 2);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, indexCapacity_, nullptr, GL_DYNAMIC_DRAW);
    }
    if (bytes > 0) glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, bytes, indices.data());
}

// Copies texels into whichever framebuffer is bound for drawing. The scissor test is left as it
// is, so a scissor box in force clips the copy.
void Drawer::Blit(const Copy& copy) {
    ++boxesCopied_;
    ApplyStencil({});
    ReadFrom(copy.From);
    const auto& [left, bottom, right, top] = copy.Texels;
    glBlitFramebuffer(left, bottom, right, top, copy.Box.Left, copy.Box.Bottom, copy.Box.Right, copy.Box.Top,
                      GL_COLOR_BUFFER_BIT, GL_NEAREST);
}

// Skips the bind when `applied_` says that the framebuffer is already read from. This holds only
// while `applied_.Reads` matches what GL has bound.
void Drawer::ReadFrom(unsigned framebuffer) {
    if (applied_.Reads == framebuffer) return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    applied_.Reads = framebuffer;
}

// Moves a render texture's pixels into a new texture of BGRA order and puts that in the old one's
// place. On failure the resident keeps its old objects, and `bgraTargets_` stops later calls from
// trying again.
bool Drawer::Reorder(Resident& resident, int width, int height) {
    if (!bgraTargets_) return false;
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    applied_.Texture = name;
    // Without pixels given, the contents are undefined until the blit below fills them.
    glTexImage2D(GL_TEXTURE_2D, 0, BgraFormat, width, height, 0, BgraFormat, GL_UNSIGNED_BYTE, nullptr);
    GLuint framebuffer = 0;
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, name, 0);
    // The depth and stencil buffer is shared with the old framebuffer and outlives it, so it is
    // not made again.
    glFramebufferRenderbuffer(GL_DRAW_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, resident.DepthStencil);
    if (glCheckFramebufferStatus(GL_DRAW_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        // The renderer does not draw into textures of that order.
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glDeleteFramebuffers(1, &framebuffer);
        glDeleteTextures(1, &name);
        bgraTargets_ = false;
        return false;
    }
    // A blit is clipped by the scissor box of the draw framebuffer, so the test is off for the
    // copy and then put back as it was.
    const GLboolean scissored = glIsEnabled(GL_SCISSOR_TEST);
    glDisable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, resident.Framebuffer);
    // GL converts by component, so red stays red although the byte order differs.
    glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    if (scissored) glEnable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // Binding GL_FRAMEBUFFER changes the read binding as well. With the old value left here,
    // `ReadFrom` could skip a bind that is needed.
    applied_.Reads = 0;
    glDeleteFramebuffers(1, &resident.Framebuffer);
    glDeleteTextures(1, &resident.Name);
    resident.Name = name;
    resident.Framebuffer = framebuffer;
    // From here on `Upload` swaps red and blue in the patches that it writes to this texture.
    resident.Bgra = true;
    return true;
}

// Returns the framebuffer of a copy of the texture turned upside down, or 0 where none can be
// made. The copy is made on first use and filled again only when `Drawn` has moved on. Making or
// filling it leaves framebuffer 0 bound for drawing, so a caller that draws elsewhere has to bind
// its own again.
unsigned Drawer::Mirror(Resident& resident, int width, int height) {
    if (resident.MirrorFramebuffer == 0) {
        if (!bgraTargets_) return 0;
        glGenTextures(1, &resident.Mirror);
        glBindTexture(GL_TEXTURE_2D, resident.Mirror);
        applied_.Texture = resident.Mirror;
        glTexImage2D(GL_TEXTURE_2D, 0, BgraFormat, width, height, 0, BgraFormat, GL_UNSIGNED_BYTE, nullptr);
        glGenFramebuffers(1, &resident.MirrorFramebuffer);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resident.MirrorFramebuffer);
        glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, resident.Mirror, 0);
        const bool complete = glCheckFramebufferStatus(GL_DRAW_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        if (!complete) {
            glDeleteFramebuffers(1, &resident.MirrorFramebuffer);
            glDeleteTextures(1, &resident.Mirror);
            resident.Mirror = resident.MirrorFramebuffer = 0;
            bgraTargets_ = false;
            return 0;
        }
        // Any value other than `Drawn` marks the new copy as stale, so that the step below fills
        // it.
        resident.Mirrored = resident.Drawn - 1;
    }
    if (resident.Mirrored != resident.Drawn) {
        const GLboolean scissored = glIsEnabled(GL_SCISSOR_TEST);
        glDisable(GL_SCISSOR_TEST);
        ReadFrom(resident.Framebuffer);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resident.MirrorFramebuffer);
        // The destination's rows run from `height` down to 0, which turns the picture over: at a
        // height of 100, row 0 lands in row 99.
        glBlitFramebuffer(0, 0, width, height, 0, height, width, 0, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        if (scissored) glEnable(GL_SCISSOR_TEST);
        resident.Mirrored = resident.Drawn;
    }
    return resident.MirrorFramebuffer;
}

// Makes the GL objects for a texture where they are missing, writes its waiting patches and
// returns its entry. The texture must not be null.
const Drawer::Resident& Drawer::Upload(const std::shared_ptr<Texture>& texture) {
    Resident& resident = residents_[texture.get()];
    // An entry just added has no source and counts as expired, so a first upload and a reused
    // address take the same path.
    if (resident.Source.expired()) {
        // An earlier texture may have had the same address.
        resident.Release();
        // Set after `Release`, which resets the whole entry, this field included.
        resident.Source = texture;
        glGenTextures(1, &resident.Name);
        glBindTexture(GL_TEXTURE_2D, resident.Name);
        glTexStorage2D(GL_TEXTURE_2D, 1, GL_RGBA8, texture->Width, texture->Height);
    }
    // Only render textures get a framebuffer, with a depth and stencil buffer of the same size.
    if (texture->Usage == Texture::Use::Target && resident.Framebuffer == 0) {
        glGenRenderbuffers(1, &resident.DepthStencil);
        glBindRenderbuffer(GL_RENDERBUFFER, resident.DepthStencil);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, texture->Width, texture->Height);
        glGenFramebuffers(1, &resident.Framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, resident.Framebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, resident.Name, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, resident.DepthStencil);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            // Leaves the entry empty before throwing, so that a later call starts from the
            // beginning and `ReleaseUnused` can drop it.
            resident.Release();
            throw InvalidOperationException(
                fmt::format("A render texture of {}x{} cannot be made.", texture->Width, texture->Height));
        }
        // New storage has undefined contents, so the texture starts out transparent.
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    if (texture->HasPatches() && std::ranges::find(touched_, texture.get()) == touched_.end()) {
        touched_.push_back(texture.get());
    }
    if (texture->HasPatches()) {
        // Counts once however many patches wait; it is enough for `Mirror` to see that its copy is
        // out of date.
        ++resident.Drawn;
        resident.DrawnAt = windowDraws_;
    }
    for (const Texture::Patch& patch : texture->TakePatches()) {
        // Opaque once written whole with opaque texels, as long as what is written after is opaque too.
        const bool whole =
            patch.X == 0 && patch.Y == 0 && patch.Width == texture->Width && patch.Height == texture->Height;
        // A partial patch can keep the texture opaque or end that, but not begin it. After an
        // opaque whole, a patch with an alpha of 128 clears the flag, and a later opaque patch of
        // a part leaves it cleared.
        if (texture->Usage == Texture::Use::Sampled && (whole || resident.Opaque)) {
            resident.Opaque = IsOpaque(patch.Pixels);
        }
        glBindTexture(GL_TEXTURE_2D, resident.Name);
        const std::uint8_t* pixels = patch.Pixels.data();
        // Patches come as RGBA, so they are reordered in a scratch buffer: 10, 20, 30, 255 becomes
        // 30, 20, 10, 255.
        if (resident.Bgra) {
            swapped_.assign(patch.Pixels.begin(), patch.Pixels.end());
            for (std::size_t i = 0; i + 3 < swapped_.size(); i += 4) std::swap(swapped_[i], swapped_[i + 2]);
            pixels = swapped_.data();
        }
        glTexSubImage2D(GL_TEXTURE_2D, 0, patch.X, patch.Y, patch.Width, patch.Height,
                        resident.Bgra ? BgraFormat : GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    }
    return resident;
}

// Reads a render texture back as RGBA, first row at the top. It goes through `Upload`, so waiting
// patches are in the picture. The call waits until GL has finished drawing into the texture.
std::shared_ptr<Picture> Drawer::Read(const std::shared_ptr<Texture>& target) {
    if (Dereference(target.get()).Usage != Texture::Use::Target) {
        throw ArgumentException("Not a render texture.", "target");
    }
    glBindFramebuffer(GL_FRAMEBUFFER, Upload(target).Framebuffer);
    auto picture = std::make_shared<Picture>();
    picture->Width = target->Width;
    picture->Height = target->Height;
    // The bytes of the last picture read serve again once nobody else holds it: clearing 8 MB for each frame read
    // back at 1920x1080 is work that the frame does not need.
    if (lastRead_.use_count() == 1) picture->Pixels = std::move(lastRead_->Pixels);
    // Bytes taken over at the same size are left as they are, since the read below overwrites them
    // all.
    picture->Pixels.resize(static_cast<std::size_t>(target->Width) * static_cast<std::size_t>(target->Height) * 4);
    glReadPixels(0, 0, target->Width, target->Height, GL_RGBA, GL_UNSIGNED_BYTE, picture->Pixels.data());
    if (target->RowsUp) {
        // The rows come bottom first, as they were drawn.
        const auto row = static_cast<std::ptrdiff_t>(target->Width) * 4;
        // Swaps rows from the outside in; with 5 rows, 0 and 4 change places, then 1 and 3, and
        // row 2 stays.
        for (std::ptrdiff_t top = 0, bottom = target->Height - 1; top < bottom; ++top, --bottom) {
            std::swap_ranges(picture->Pixels.begin() + top * row, picture->Pixels.begin() + (top + 1) * row,
                             picture->Pixels.begin() + bottom * row);
        }
    }
    // Sharing the picture lets the next call see whether the caller still holds it. If so, that
    // call takes new bytes and this picture stays unchanged.
    lastRead_ = picture;
    return picture;
}

// Reads the window's own framebuffer, whose rows come bottom first, and copies them in reverse: of
// 3 rows, the picture's row 0 is the one read last.
std::shared_ptr<Picture> Drawer::ReadWindow(int width, int height) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    auto picture = std::make_shared<Picture>();
    picture->Width = width;
    picture->Height = height;
    const auto row = static_cast<std::size_t>(width) * 4;
    std::vector<std::uint8_t> pixels(row * static_cast<std::size_t>(height));
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    picture->Pixels.resize(pixels.size());
    for (std::size_t y = 0; y < static_cast<std::size_t>(height); ++y) {
        std::copy_n(pixels.begin() + static_cast<std::ptrdiff_t>((static_cast<std::size_t>(height) - 1 - y) * row), row,
                    picture->Pixels.begin() + static_cast<std::ptrdiff_t>(y * row));
    }
    return picture;
}

// Moves what a render texture shows by `right` and `up` pixels. The strips that come in keep their
// old pixels until the caller draws them. On false nothing was moved, and the caller has to draw
// the whole texture.
bool Drawer::Scroll(const std::shared_ptr<Texture>& target, int right, int up) {
    const auto found = residents_.find(target.get());
    // The last test turns away an entry left by an earlier texture that had the same address.
    if (!target || found == residents_.end() || found->second.Framebuffer == 0 ||
        found->second.Source.lock() != target) {
        return false;
    }
    Resident& resident = found->second;
    const int width = target->Width;
    const int height = target->Height;
    // A move by the full width or height leaves nothing to keep.
    if (std::abs(right) >= width || std::abs(up) >= height) return false;
    // A render texture's rows go down its list's pixels, unless it was made to go up.
    const int rows = target->RowsUp ? up : -up;
    // One copy serves all render textures, and is made again when the size or the byte order
    // differs from the last one's.
    ScrollCopy& copy = scrollCopy_;
    if (copy.Name == 0 || copy.Width != width || copy.Height != height || copy.Bgra != resident.Bgra) {
        copy.Release();
        glGenTextures(1, &copy.Name);
        glBindTexture(GL_TEXTURE_2D, copy.Name);
        applied_.Texture = copy.Name;
        if (resident.Bgra) {
            glTexImage2D(GL_TEXTURE_2D, 0, BgraFormat, width, height, 0, BgraFormat, GL_UNSIGNED_BYTE, nullptr);
        } else {
            glTexStorage2D(GL_TEXTURE_2D, 1, GL_RGBA8, width, height);
        }
        glGenFramebuffers(1, &copy.Framebuffer);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, copy.Framebuffer);
        glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, copy.Name, 0);
        const bool complete = glCheckFramebufferStatus(GL_DRAW_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        if (!complete) {
            copy.Release();
            return false;
        }
        copy.Width = width;
        copy.Height = height;
        copy.Bgra = resident.Bgra;
    }
    copy.UsedAt = windowDraws_;
    // What stays on the texture goes out to the copy where it is to lie, and back: a copy within one texture whose
    // source and destination overlap is not defined.
    const int across = width - std::abs(right);
    const GLboolean scissored = glIsEnabled(GL_SCISSOR_TEST);
    glDisable(GL_SCISSOR_TEST);
    ApplyStencil({});
    // Moves the pixels of one framebuffer by way of the copy. At 800x100, `right` = -30 and
    // `upwards` = 20 take columns 30 to 800 and rows 0 to 80 to columns 0 to 770 and rows 20 to
    // 100. The second blit keeps that place, so the shift is applied once.
    const auto move = [&](unsigned framebuffer, int upwards) {
        const int fromLeft = std::max(0, -right);
        const int fromBottom = std::max(0, -upwards);
        const int toLeft = std::max(0, right);
        const int toBottom = std::max(0, upwards);
        const int along = height - std::abs(upwards);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, copy.Framebuffer);
        glBlitFramebuffer(fromLeft, fromBottom, fromLeft + across, fromBottom + along, toLeft, toBottom,
                          toLeft + across, toBottom + along, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, copy.Framebuffer);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer);
        glBlitFramebuffer(toLeft, toBottom, toLeft + across, toBottom + along, toLeft, toBottom, toLeft + across,
                          toBottom + along, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    };
    // The copy turned over that the window is filled from, brought up to date first, moves with it the other way up:
    // once what comes in is drawn, `MirrorAreas` brings it up to date, and the window copies from it as before.
    const bool mirrorKept = resident.Bgra && Mirror(resident, width, height) != 0;
    glDisable(GL_SCISSOR_TEST);
    move(resident.Framebuffer, rows);
    // Up in the texture is down in the copy turned over, hence the opposite sign.
    if (mirrorKept) move(resident.MirrorFramebuffer, -rows);
    if (scissored) glEnable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    applied_.Reads = 0;
    // The move counts as a drawing, which leaves `Mirrored` behind until the strips that come in
    // are copied too.
    ++resident.Drawn;
    resident.DrawnAt = windowDraws_;
    // Remembers the count right after the move, with 0 for none. If the move makes `Drawn` 8,
    // `MirrorAreas` works only at 9; after a further drawing it does nothing, and `Mirror` copies
    // the whole texture.
    resident.MirrorMoved = mirrorKept ? resident.Drawn : 0;
    return true;
}

// Brings the copy turned over up to date after a `Scroll` by copying only `areas`. They must cover
// all that was drawn since the move, because the copy then counts as complete.
void Drawer::MirrorAreas(const std::shared_ptr<Texture>& target, std::span<const PixelBox> areas) {
    const auto found = residents_.find(target.get());
    if (found == residents_.end()) return;
    Resident& resident = found->second;
    // Only the one drawing since the move, of what came in.
    if (resident.MirrorMoved == 0 || resident.Drawn != resident.MirrorMoved + 1) return;
    // Cleared at once, so that one move is followed by at most one such update.
    resident.MirrorMoved = 0;
    const int height = target->Height;
    const GLboolean scissored = glIsEnabled(GL_SCISSOR_TEST);
    glDisable(GL_SCISSOR_TEST);
    ApplyStencil({});
    glBindFramebuffer(GL_READ_FRAMEBUFFER, resident.Framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resident.MirrorFramebuffer);
    for (const PixelBox& box : areas) {
        // The texture's rows, and the copy's, which go the other way.
        const int bottom = target->RowsUp ? box.Bottom : height - box.Top;
        const int top = target->RowsUp ? box.Top : height - box.Bottom;
        // Turns each box over within the full height. At a height of 100 with rows going up, a box
        // from 10 to 30 is written from 90 down to 70.
        glBlitFramebuffer(box.Left, bottom, box.Right, top, box.Left, height - bottom, box.Right, height - top,
                          GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    if (scissored) glEnable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    applied_.Reads = 0;
    resident.Mirrored = resident.Drawn;
}

// Frees the GL objects of textures that no longer exist; the end of a `Texture` does not free them
// by itself. `Release` sets the name to 0, by which the entries are then erased. The GL context
// must be current.
void Drawer::ReleaseUnused() {
    for (auto& [texture, resident] : residents_) {
        if (resident.Source.expired()) resident.Release();
    }
    std::erase_if(residents_, [](const auto& keyed) { return keyed.second.Name == 0; });
    // The copy that moves pixels serves while the camera glides, and is let go a few seconds after.
    constexpr std::uint64_t ScrollCopyDraws = 150;
    // A copy last used at draw 1000 is let go from draw 1151 on; `Scroll` makes a new one when it
    // needs it.
    if (scrollCopy_.Name != 0 && windowDraws_ > scrollCopy_.UsedAt + ScrollCopyDraws) scrollCopy_.Release();
}

// GL ignores the name 0, so an empty copy may be released too. The reset makes the next `Scroll`
// build it anew.
void Drawer::ScrollCopy::Release() {
    glDeleteFramebuffers(1, &Framebuffer);
    glDeleteTextures(1, &Name);
    *this = {};
}

// Framebuffers go before the textures and the renderbuffer attached to them. The reset also clears
// the source, the flags and the drawing counts, so that nothing carries over to a texture that
// reuses the entry.
void Drawer::Resident::Release() {
    glDeleteFramebuffers(1, &MirrorFramebuffer);
    glDeleteTextures(1, &Mirror);
    glDeleteFramebuffers(1, &Framebuffer);
    glDeleteRenderbuffers(1, &DepthStencil);
    glDeleteTextures(1, &Name);
    *this = {};
}

}  // namespace scorvex::engine

#include "engine/render/damage.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>

#include "engine/render/occlusion.h"

namespace scorvex::engine {
namespace {

/// Past this share of the target a frame is drawn whole, which spares the passes.
constexpr double WholeShare = 0.6;
/// The least pixels of a polygon that may be a cover of changes: smaller ones seldom hide a change, and each costs a
/// look for every triangle that changed.
constexpr std::int64_t LeastCover = 24 * 24;

/// The two boxes whose union adds the fewest pixels to them, and how many it adds.
struct Closest {
    std::size_t First = 0;
    std::size_t Second = 1;
    std::int64_t Waste = std::numeric_limits<std::int64_t>::max();
};

/// Whether a gap of a pixel or more lies between the boxes along either axis.
bool IsApart(const PixelBox& a, const PixelBox& b) {
    return a.Right < b.Left || b.Right < a.Left || a.Top < b.Bottom || b.Top < a.Bottom;
}

Closest ClosestOf(const std::vector<PixelBox>& boxes) {
    Closest closest;
    for (std::size_t a = 0; a < boxes.size(); ++a) {
        for (std::size_t b = a + 1; b < boxes.size(); ++b) {
            const std::int64_t waste = boxes[a].Union(boxes[b]).Area() - boxes[a].Area() - boxes[b].Area();
            if (waste < closest.Waste) closest = {a, b, waste};
        }
    }
    return closest;
}

}  // namespace

void JoinClose(std::vector<PixelBox>& boxes, std::int64_t pixels) {
    while (boxes.size() > 1) {
        const Closest closest = ClosestOf(boxes);
        if (closest.Waste > pixels) return;
        boxes[closest.First] = boxes[closest.First].Union(boxes[closest.Second]);
        boxes.erase(boxes.begin() + static_cast<std::ptrdiff_t>(closest.Second));
    }
}

bool PixelBox::Overlaps(const PixelBox& other) const {
    return std::max(Left, other.Left) < std::min(Right, other.Right) &&
           std::max(Bottom, other.Bottom) < std::min(Top, other.Top);
}

PixelBox PixelBox::Union(const PixelBox& other) const {
    return {std::min(Left, other.Left), std::min(Bottom, other.Bottom), std::max(Right, other.Right),
            std::max(Top, other.Top)};
}

std::vector<PixelBox> JoinedForShowing(std::span<const PixelBox> boxes, std::int64_t spare) {
    if (boxes.size() < 2) return {boxes.begin(), boxes.end()};
    PixelBox all = boxes.front();
    std::int64_t area = 0;
    for (const PixelBox& box : boxes) {
        all = all.Union(box);
        area += box.Area();
    }
    if (all.Area() - area <= spare) return {all};
    return {boxes.begin(), boxes.end()};
}

void Damage::Collect(std::span<const DrawList* const> lists, std::span<const std::size_t> skipped,
                     std::vector<Triangle>& triangles, std::vector<Hashes>& hashes, std::vector<Hashes>* kept,
                     std::vector<std::size_t>& starts) {
    triangles.clear();
    hashes.resize(lists.size());
    starts.clear();
    std::uint32_t segment = 0;
    for (std::size_t i = 0; i < lists.size(); ++i) {
        starts.push_back(triangles.size());
        const DrawList* list = lists[i];
        Hashes& hashed = hashes[i];
        hashed.Of.clear();
        const auto same = [&](const Hashes& earlier) {
            return earlier.List == list && earlier.Serial == list->Serial();
        };
        if (const auto earlier = kept ? std::ranges::find_if(*kept, same) : std::vector<Hashes>::iterator{};
            kept && earlier != kept->end()) {
            std::swap(hashed.Of, earlier->Of);
        }
        hashed.List = list;
        hashed.Serial = list->Serial();
        hashed.Of.resize(list->Indices().size() / 3);
        const auto from = static_cast<std::uint32_t>(i < skipped.size() ? skipped[i] * 3 : 0);
        if (i > 0 && from > 0) ++segment;
        // Reserved rather than resized, which would clear every triangle before it is written.
        triangles.reserve(triangles.size() + hashed.Of.size() - std::min<std::size_t>(from / 3, hashed.Of.size()));
        for (const Batch& batch : list->Batches()) {
            if (batch.FirstIndex + batch.IndexCount <= from) continue;
            for (std::uint32_t first = std::max(batch.FirstIndex, from); first < batch.FirstIndex + batch.IndexCount;
                 first += 3) {
                triangles.push_back({list, &batch, first, segment, &hashed.Of[first / 3]});
            }
        }
    }
    starts.push_back(triangles.size());
}

std::size_t Damage::AlikeAtStart(const DrawList& before, const DrawList& now) {
    static_assert(sizeof(Vertex) == 52, "corners compared as bytes have no padding");
    // Indices up to where the batches part: the same material and stencil over the same run of indices.
    const std::span<const Batch> beforeBatches = before.Batches();
    const std::span<const Batch> nowBatches = now.Batches();
    std::size_t indices = 0;
    for (std::size_t i = 0; i < std::min(beforeBatches.size(), nowBatches.size()); ++i) {
        const Batch& a = beforeBatches[i];
        const Batch& b = nowBatches[i];
        if (a.Look != b.Look || a.Masking != b.Masking || a.FirstIndex != b.FirstIndex) break;
        indices = a.FirstIndex + std::min(a.IndexCount, b.IndexCount);
        if (a.IndexCount != b.IndexCount) break;
    }
    // Corners alike as bytes, compared a block at a time.
    const std::span<const Vertex> beforeCorners = before.Vertices();
    const std::span<const Vertex> nowCorners = now.Vertices();
    const std::size_t corners = std::min(beforeCorners.size(), nowCorners.size());
    constexpr std::size_t Block = 256;
    std::size_t same = 0;
    while (same + Block <= corners &&
           std::memcmp(&beforeCorners[same], &nowCorners[same], Block * sizeof(Vertex)) == 0) {
        same += Block;
    }
    while (same < corners && std::memcmp(&beforeCorners[same], &nowCorners[same], sizeof(Vertex)) == 0) ++same;
    // Triangles whose indices are alike and whose corners all lie among the alike ones: the indices are compared only
    // as far as the corners are alike, which is seldom far where a list changed.
    const std::span<const std::uint32_t> beforeIndices = before.Indices();
    const std::span<const std::uint32_t> nowIndices = now.Indices();
    std::size_t at = 0;
    while (at < indices && beforeIndices[at] == nowIndices[at] && beforeIndices[at] < same) ++at;
    return at / 3;
}

namespace {

/// As `==` on vertices, which compares the colour as four bytes apart.
bool SameCorner(const Vertex& a, const Vertex& b) {
    return a.Position.X == b.Position.X && a.Position.Y == b.Position.Y && a.Uv.X == b.Uv.X && a.Uv.Y == b.Uv.Y &&
           std::bit_cast<std::uint32_t>(a.Rgba) == std::bit_cast<std::uint32_t>(b.Rgba) && a.Grey == b.Grey &&
           std::bit_cast<std::uint32_t>(a.Rim) == std::bit_cast<std::uint32_t>(b.Rim) && a.RimShift == b.RimShift &&
           a.Reads == b.Reads;
}

/// Whether two lists are equal, with their corners and indices compared as bytes, which costs a good deal less than
/// corner by corner: lists of the same bytes draw the same, and a corner at -0 where it was at 0 only marks its place.
bool SameBytes(const DrawList& a, const DrawList& b) {
    static_assert(sizeof(Vertex) == 52, "corners compared as bytes have no padding");
    if (a.Serial() == b.Serial()) return true;
    const auto alike = [](auto x, auto y) {
        return x.size() == y.size() && (x.empty() || std::memcmp(x.data(), y.data(), x.size_bytes()) == 0);
    };
    return a.TargetSize() == b.TargetSize() && a.IsCovered() == b.IsCovered() && alike(a.Vertices(), b.Vertices()) &&
           alike(a.Indices(), b.Indices()) && std::ranges::equal(a.Batches(), b.Batches());
}

}  // namespace

bool Damage::Same(const Triangle& a, const Triangle& b) {
    const std::span<const Vertex> aCorners = a.List->Vertices();
    const std::span<const Vertex> bCorners = b.List->Vertices();
    const std::uint32_t* aIndex = &a.List->Indices()[a.First];
    const std::uint32_t* bIndex = &b.List->Indices()[b.First];
    return SameCorner(aCorners[aIndex[0]], bCorners[bIndex[0]]) &&
           SameCorner(aCorners[aIndex[1]], bCorners[bIndex[1]]) &&
           SameCorner(aCorners[aIndex[2]], bCorners[bIndex[2]]) && a.Drawn->Look == b.Drawn->Look &&
           a.Drawn->Masking == b.Drawn->Masking;
}

std::uint64_t Damage::HashOf(const Triangle& triangle) {
    if (*triangle.Hash != 0) return *triangle.Hash;
    const Batch& batch = *triangle.Drawn;
    std::uint64_t hash = MixHash(std::bit_cast<std::uintptr_t>(batch.Look.Pixels),
                                 (batch.Look.Blended ? 1u : 0u) | (batch.Look.Filtered ? 2u : 0u) |
                                     (batch.Look.Rimmed ? 4u : 0u) | std::uint64_t{batch.Masking.Level} << 8 |
                                     std::uint64_t{static_cast<std::uint8_t>(batch.Masking.Write)} << 16);
    // The corners as the words of their bytes, two by two through a wide product folded in half: a hash only picks
    // the triangles that `Same` then compares, so it takes all that a corner holds at the least cost.
    static_assert(sizeof(Vertex) == 52, "corners hashed as bytes have no padding");
    const auto fold = [](std::uint64_t a, std::uint64_t b) {
        const unsigned __int128 product = static_cast<unsigned __int128>(a) * b;
        return static_cast<std::uint64_t>(product) ^ static_cast<std::uint64_t>(product >> 64);
    };
    for (std::uint32_t corner = 0; corner < 3; ++corner) {
        std::array<std::uint64_t, 7> words{};
        std::memcpy(words.data(), &triangle.List->Vertices()[triangle.List->Indices()[triangle.First + corner]],
                    sizeof(Vertex));
        hash = fold(hash ^ words[0] ^ 0xA0761D6478BD642FULL, words[1] ^ 0xE7037ED1A0B428DBULL);
        hash = fold(hash ^ words[2] ^ 0x8EBC6AF09C88C6E3ULL, words[3] ^ 0x589965CC75374CC3ULL);
        hash = fold(hash ^ words[4] ^ 0x1D8E4E27C47D124FULL, words[5] ^ 0xA0761D6478BD642FULL);
        hash = fold(hash ^ words[6] ^ 0xE7037ED1A0B428DBULL, 0x8EBC6AF09C88C6E3ULL);
    }
    *triangle.Hash = hash;
    return hash;
}

std::span<const PixelBox> Damage::Between(std::span<const DrawList* const> before, std::span<const DrawList* const> now,
                                          Vec2 size, const Rewritten& rewritten) {
    whole_ = {0, 0, static_cast<int>(size.X), static_cast<int>(size.Y)};
    boxes_.clear();
    // A list that both frames draw the same at the same end, such as canvases that did not change over a world that
    // did, leaves its pixels as they were; comparing it whole costs far less than matching its triangles.
    std::size_t leading = 0;
    while (leading < before.size() && leading < now.size() && SameBytes(*before[leading], *now[leading])) ++leading;
    std::size_t trailing = 0;
    while (trailing < before.size() - leading && trailing < now.size() - leading &&
           SameBytes(*before[before.size() - 1 - trailing], *now[now.size() - 1 - trailing])) {
        ++trailing;
    }
    // Lists that differ often differ only past their starts, as where a pointer over a still screen moves, or where
    // one canvas over the world changes among the screen's: each pair of them in the same place is compared as bytes
    // up to where they part, which costs far less than walking those triangles.
    const std::span<const DrawList* const> beforeBetween = before.subspan(leading, before.size() - leading - trailing);
    const std::span<const DrawList* const> nowBetween = now.subspan(leading, now.size() - leading - trailing);
    alike_.clear();
    for (std::size_t i = 0; i < std::min(beforeBetween.size(), nowBetween.size()); ++i) {
        alike_.push_back(AlikeAtStart(*beforeBetween[i], *nowBetween[i]));
    }
    // The lists before were those of now last time, unless they have changed since; where the same first triangles of
    // them are left out as then, their triangles are those collected of now then, hashes and all. A list keeps its
    // serial as it gains triangles, which its count of them tells.
    const auto wereNow = [&] {
        const auto collected = [](const DrawList* list, const Hashes& hashed) {
            return hashed.List == list && hashed.Serial == list->Serial() &&
                   hashed.Of.size() == list->Indices().size() / 3;
        };
        return !beforeBetween.empty() && alike_ == alikeNow_ &&
               std::ranges::equal(beforeBetween, hashedNow_, collected);
    };
    if (wereNow()) {
        before_.swap(now_);
        beforeStarts_.swap(nowStarts_);
        hashedBefore_.swap(hashedNow_);
    } else {
        Collect(beforeBetween, alike_, before_, hashedBefore_, &hashedNow_, beforeStarts_);
    }
    Collect(nowBetween, alike_, now_, hashedNow_, nullptr, nowStarts_);
    alikeNow_ = alike_;

    // Most of a frame is usually as it was at both ends of its lists.
    const auto sameAt = [&](std::size_t was, std::size_t is) {
        return before_[was].Segment == now_[is].Segment && Same(before_[was], now_[is]);
    };
    std::size_t head = 0;
    while (head < before_.size() && head < now_.size() && sameAt(head, head)) ++head;
    std::size_t tail = 0;
    while (tail < before_.size() - head && tail < now_.size() - head &&
           sameAt(before_.size() - 1 - tail, now_.size() - 1 - tail)) {
        ++tail;
    }

    // Between them, most triangles lie among the others as they did, or changed where they lie; the two frames walked
    // side by side pair those, and what is left takes the same triangles before by hash.
    const std::size_t beforeEnd = before_.size() - tail;
    const std::size_t nowEnd = now_.size() - tail;
    if (!PairTagged(beforeBetween, nowBetween, head, beforeEnd, nowEnd)) WalkSideBySide(head, beforeEnd, nowEnd);
    MatchLeftOver(head);
    // A triangle of now that came, or that now comes before one that came after it, and so may now lie under it or
    // over it, marks its bounds; so does every triangle before that went, and one that moved past the start of a list
    // whose first triangles were left out as alike, which it may now lie under or over.
    std::size_t latest = 0;
    markedNow_.assign(now_.size(), 0);
    for (std::size_t i = head; i < nowEnd; ++i) {
        const std::uint32_t old = partner_[i - head];
        if (old == None) {
            markedNow_[i] = 1;
            continue;
        }
        if (old < latest || before_[old].Segment != now_[i].Segment) markedNow_[i] = 1;
        latest = std::max<std::size_t>(latest, old);
    }
    // What changes under a polygon that both frames draw the same in opaque colour, such as the ring of a pointer
    // under the control that it rings, leaves the pixels as they were.
    same_.assign(now_.size(), None);
    for (std::size_t i = 0; i < now_.size(); ++i) {
        if (markedNow_[i]) continue;
        same_[i] = static_cast<std::uint32_t>(i < head ? i : i >= nowEnd ? i - nowEnd + beforeEnd : partner_[i - head]);
    }
    FindCovers(same_);
    // One that changed places must lie under such a polygon in both frames.
    for (std::size_t i = head; i < nowEnd; ++i) {
        if (markedNow_[i]) MarkUncovered(now_[i], static_cast<std::uint32_t>(i), partner_[i - head]);
    }
    for (std::size_t i = head; i < beforeEnd; ++i) {
        if (!matched_[i - head]) MarkUncovered(before_[i], None, static_cast<std::uint32_t>(i));
    }
    // Every list, the same or not, shows what was written since into the textures that it draws.
    for (const DrawList* list : now) {
        for (const Batch& batch : list->Batches()) {
            const Rewrite written = batch.Held ? rewritten(*batch.Held) : Rewrite{};
            if (written.Is == Rewrite::Kind::None) continue;
            for (std::uint32_t first = batch.FirstIndex; first < batch.FirstIndex + batch.IndexCount; first += 3) {
                const Triangle triangle{list, &batch, first};
                if (written.Is == Rewrite::Kind::Anywhere) Mark(triangle);
                if (written.Is == Rewrite::Kind::Areas) MarkWhereShown(triangle, written.Areas);
            }
        }
    }

    MergeDown();
    found_ = boxes_;
    std::int64_t area = 0;
    for (const PixelBox& box : boxes_) area += box.Area();
    if (static_cast<double>(area) > WholeShare * static_cast<double>(whole_.Area())) boxes_.assign(1, whole_);
    return boxes_;
}

bool Damage::SameFrom(std::size_t before, std::size_t now, std::size_t beforeEnd, std::size_t nowEnd) const {
    for (std::size_t step = 0; step < MeetingRun; ++step) {
        if (before + step == beforeEnd || now + step == nowEnd) return step > 0;
        if (!Same(before_[before + step], now_[now + step])) return false;
    }
    return true;
}

// Triangles of one batch take their indices in a row, and the corners of a row of polygons in a row too, so two such
// rows that differ only in where their corners begin are compared a few at a time as bytes.
bool Damage::SameChunk(std::size_t before, std::size_t now) const {
    static_assert(sizeof(Vertex) == 52, "corners compared as bytes have no padding");
    const Triangle& a = before_[before];
    const Triangle& b = now_[now];
    if (before_[before + Chunk - 1].Drawn != a.Drawn || now_[now + Chunk - 1].Drawn != b.Drawn ||
        a.Drawn->Look != b.Drawn->Look || a.Drawn->Masking != b.Drawn->Masking) {
        return false;
    }
    const std::uint32_t* aIndex = &a.List->Indices()[a.First];
    const std::uint32_t* bIndex = &b.List->Indices()[b.First];
    const std::uint32_t shift = aIndex[0] - bIndex[0];
    std::uint32_t low = aIndex[0];
    std::uint32_t high = aIndex[0];
    bool along = true;
    for (std::size_t at = 0; at < Chunk * 3; ++at) {
        along &= aIndex[at] - bIndex[at] == shift;
        low = std::min(low, aIndex[at]);
        high = std::max(high, aIndex[at]);
    }
    // Corners of the same bytes are the same, and draw the same.
    return along && std::memcmp(&a.List->Vertices()[low], &b.List->Vertices()[low - shift],
                                (std::size_t{high} - low + 1) * sizeof(Vertex)) == 0;
}

void Damage::WalkSideBySide(std::size_t from, std::size_t beforeEnd, std::size_t nowEnd) {
    partner_.assign(nowEnd - from, None);
    matched_.assign(beforeEnd - from, false);
    leftBefore_.clear();
    leftNow_.clear();
    WalkFrom(from, from, from, beforeEnd, nowEnd);
}

namespace {

/// Whether the stretch `a` of `first` draws what the stretch `b` of `second` does: the same corners as bytes, in
/// triangles of the same corners in turn, of batches of the same look and mask. `x` and `y` are batches of each list
/// at or before those that hold the stretches' first triangles, left at those.
bool SameStretch(const DrawList& first, const Span& a, const Batch*& x, const DrawList& second, const Span& b,
                 const Batch*& y) {
    static_assert(sizeof(Vertex) == 52, "corners compared as bytes have no padding");
    if (a.IndexCount != b.IndexCount || a.VertexCount != b.VertexCount) return false;
    if (std::memcmp(&first.Vertices()[a.FirstVertex], &second.Vertices()[b.FirstVertex],
                    std::size_t{a.VertexCount} * sizeof(Vertex)) != 0) {
        return false;
    }
    const std::uint32_t* aIndex = &first.Indices()[a.FirstIndex];
    const std::uint32_t* bIndex = &second.Indices()[b.FirstIndex];
    if (a.FirstVertex == b.FirstVertex) {
        if (std::memcmp(aIndex, bIndex, std::size_t{a.IndexCount} * sizeof(std::uint32_t)) != 0) return false;
    } else {
        bool along = true;
        for (std::uint32_t at = 0; at < a.IndexCount; ++at)
            along &= aIndex[at] - a.FirstVertex == bIndex[at] - b.FirstVertex;
        if (!along) return false;
    }
    // The indices of a list point among its corners, and those of the stretch among its own: so do the other's.
    const auto holding = [](const Batch*& batch, const DrawList& list, std::uint32_t index) {
        const Batch* last = list.Batches().data() + list.Batches().size() - 1;
        while (batch < last && batch->FirstIndex + batch->IndexCount <= index) ++batch;
    };
    holding(x, first, a.FirstIndex);
    holding(y, second, b.FirstIndex);
    // The batches over each, from the one that holds its first triangle, part at the same places and draw alike.
    const Batch* xAt = x;
    const Batch* yAt = y;
    for (std::uint32_t at = 0; at < a.IndexCount;) {
        if (xAt->Look != yAt->Look || xAt->Masking != yAt->Masking) return false;
        const std::uint32_t xEnd = xAt->FirstIndex + xAt->IndexCount - a.FirstIndex;
        const std::uint32_t yEnd = yAt->FirstIndex + yAt->IndexCount - b.FirstIndex;
        if (std::min(xEnd, a.IndexCount) != std::min(yEnd, b.IndexCount)) return false;
        at = xEnd;
        ++xAt;
        ++yAt;
    }
    return true;
}

}  // namespace

bool Damage::PairTagged(std::span<const DrawList* const> before, std::span<const DrawList* const> now, std::size_t from,
                        std::size_t beforeEnd, std::size_t nowEnd) {
    const std::size_t lists = std::min(before.size(), now.size());
    bool tagged = false;
    for (std::size_t i = 0; i < lists && !tagged; ++i) {
        tagged = !before[i]->Spans().empty() && !now[i]->Spans().empty();
    }
    if (!tagged) return false;
    partner_.assign(nowEnd - from, None);
    matched_.assign(beforeEnd - from, false);
    leftBefore_.clear();
    leftNow_.clear();
    for (std::size_t i = 0; i < lists; ++i) {
        const DrawList& was = *before[i];
        const DrawList& is = *now[i];
        // The triangles of the list among those of each frame, within those left to pair.
        const std::size_t beforeFirst = std::clamp(beforeStarts_[i], from, beforeEnd);
        const std::size_t beforeLast = std::clamp(beforeStarts_[i + 1], from, beforeEnd);
        const std::size_t nowFirst = std::clamp(nowStarts_[i], from, nowEnd);
        const std::size_t nowLast = std::clamp(nowStarts_[i + 1], from, nowEnd);
        if (was.Spans().empty() || is.Spans().empty()) {
            WalkFrom(from, beforeFirst, nowFirst, beforeLast, nowLast);
            continue;
        }
        // The first triangles, alike in both, were left out of each frame's.
        const std::size_t skipped = alike_[i];
        const std::span<const Span> beforeSpans = was.Spans();
        std::size_t next = 0;
        const Batch* wasBatch = was.Batches().data();
        const Batch* isBatch = is.Batches().data();
        for (const Span& span : is.Spans()) {
            std::size_t found = next;
            while (found < beforeSpans.size() && found < next + TagReach && beforeSpans[found].Tag != span.Tag) ++found;
            if (found == beforeSpans.size() || beforeSpans[found].Tag != span.Tag) continue;
            next = found + 1;
            const Span& other = beforeSpans[found];
            // Stretches that came out of their order look for their batches from the start.
            if (wasBatch->FirstIndex > other.FirstIndex) wasBatch = was.Batches().data();
            if (isBatch->FirstIndex > span.FirstIndex) isBatch = is.Batches().data();
            if (!SameStretch(was, other, wasBatch, is, span, isBatch)) continue;
            // Triangle k of each stretch, at these places among the triangles of its frame.
            const auto wasAt = static_cast<std::ptrdiff_t>(beforeStarts_[i] + other.FirstIndex / 3) -
                               static_cast<std::ptrdiff_t>(skipped);
            const auto isAt =
                static_cast<std::ptrdiff_t>(nowStarts_[i] + span.FirstIndex / 3) - static_cast<std::ptrdiff_t>(skipped);
            const auto low = std::max({std::ptrdiff_t{0}, static_cast<std::ptrdiff_t>(beforeFirst) - wasAt,
                                       static_cast<std::ptrdiff_t>(nowFirst) - isAt});
            const auto high = std::min({static_cast<std::ptrdiff_t>(span.IndexCount / 3),
                                        static_cast<std::ptrdiff_t>(beforeLast) - wasAt,
                                        static_cast<std::ptrdiff_t>(nowLast) - isAt});
            for (std::ptrdiff_t k = low; k < high; ++k) {
                const auto b = static_cast<std::size_t>(wasAt + k);
                const auto n = static_cast<std::size_t>(isAt + k);
                if (matched_[b - from] || partner_[n - from] != None) continue;
                partner_[n - from] = static_cast<std::uint32_t>(b);
                matched_[b - from] = true;
            }
        }
    }
    // What is left, of tagged lists and untagged alike, is paired by hash.
    leftBefore_.clear();
    leftNow_.clear();
    for (auto left = std::ranges::find(matched_, std::uint8_t{0}); left != matched_.end();
         left = std::find(left + 1, matched_.end(), std::uint8_t{0})) {
        leftBefore_.push_back(static_cast<std::uint32_t>(from + static_cast<std::size_t>(left - matched_.begin())));
    }
    for (auto left = std::ranges::find(partner_, None); left != partner_.end();
         left = std::find(left + 1, partner_.end(), None)) {
        leftNow_.push_back(static_cast<std::uint32_t>(from + static_cast<std::size_t>(left - partner_.begin())));
    }
    return true;
}

void Damage::WalkFrom(std::size_t from, std::size_t before, std::size_t now, std::size_t beforeEnd,
                      std::size_t nowEnd) {
    // Where the frames part ways, they go on side by side, as where a shape changed. Where triangles came or went,
    // what is left of them differs in length: every few steps apart, the frames are looked at as far on as the lengths
    // differ, and each time that they have gone apart fourfold as long, all steps ahead up to as many again, for where
    // they meet again.
    std::size_t apart = 0;
    std::size_t nextLook = FirstLook;
    while (before < beforeEnd && now < nowEnd) {
        if (Same(before_[before], now_[now])) {
            std::size_t count = 1;
            while (before + count + Chunk <= beforeEnd && now + count + Chunk <= nowEnd &&
                   SameChunk(before + count, now + count)) {
                count += Chunk;
            }
            for (; count > 0; --count) {
                partner_[now - from] = static_cast<std::uint32_t>(before);
                matched_[before - from] = true;
                ++before;
                ++now;
            }
            apart = 0;
            nextLook = FirstLook;
            continue;
        }
        const std::size_t nowLeft = nowEnd - now;
        const std::size_t beforeLeft = beforeEnd - before;
        if (nowLeft != beforeLeft && apart > 0 && apart % FirstLook == 0) {
            if (nowLeft > beforeLeft && SameFrom(before, now + (nowLeft - beforeLeft), beforeEnd, nowEnd)) {
                while (beforeEnd - before != nowEnd - now) leftNow_.push_back(static_cast<std::uint32_t>(now++));
                continue;
            }
            if (beforeLeft > nowLeft && SameFrom(before + (beforeLeft - nowLeft), now, beforeEnd, nowEnd)) {
                while (beforeEnd - before != nowEnd - now) leftBefore_.push_back(static_cast<std::uint32_t>(before++));
                continue;
            }
        }
        if (nowLeft != beforeLeft && apart == nextLook) {
            nextLook *= 4;
            const std::size_t reach = std::min(nextLook, MostReach);
            for (std::size_t step = 1; step <= reach; ++step) {
                if (now + step < nowEnd && SameFrom(before, now + step, beforeEnd, nowEnd)) {
                    for (; step > 0; --step) leftNow_.push_back(static_cast<std::uint32_t>(now++));
                    break;
                }
                if (before + step < beforeEnd && SameFrom(before + step, now, beforeEnd, nowEnd)) {
                    for (; step > 0; --step) leftBefore_.push_back(static_cast<std::uint32_t>(before++));
                    break;
                }
            }
            if (Same(before_[before], now_[now])) continue;
        }
        leftBefore_.push_back(static_cast<std::uint32_t>(before++));
        leftNow_.push_back(static_cast<std::uint32_t>(now++));
        ++apart;
    }
    while (before < beforeEnd) leftBefore_.push_back(static_cast<std::uint32_t>(before++));
    while (now < nowEnd) leftNow_.push_back(static_cast<std::uint32_t>(now++));
}

// Each triangle of now that is left takes the first of the same triangles left before that no other took: the table
// holds, by hash, the earliest of them that is left, and `later_` the next one after each.
void Damage::MatchLeftOver(std::size_t from) {
    if (leftBefore_.empty() || leftNow_.empty()) return;
    std::size_t slots = 16;
    while (slots < leftBefore_.size() * 2) slots *= 2;
    slots_.assign(slots, Slot{});
    later_.assign(leftBefore_.size(), None);
    const auto find = [&](std::uint64_t hash) -> Slot& {
        std::size_t at = hash & (slots - 1);
        while (slots_[at].First != None && slots_[at].Hash != hash) at = (at + 1) & (slots - 1);
        return slots_[at];
    };
    for (std::size_t left = leftBefore_.size(); left-- > 0;) {
        const std::uint64_t hash = HashOf(before_[leftBefore_[left]]);
        Slot& slot = find(hash);
        later_[left] = slot.First;
        slot = {hash, static_cast<std::uint32_t>(left)};
    }
    for (const std::uint32_t now : leftNow_) {
        const Triangle& triangle = now_[now];
        Slot& slot = find(HashOf(triangle));
        if (slot.First >= Taken || !Same(before_[leftBefore_[slot.First]], triangle)) continue;
        const std::uint32_t old = leftBefore_[std::exchange(slot.First, later_[slot.First])];
        // A slot that runs out keeps its hash, so that the probing of others still passes it.
        if (slot.First == None) slot.First = Taken;
        partner_[now - from] = old;
        matched_[old - from] = true;
    }
}

namespace {

/// Whether the convex polygon that turns the way `turn` gives holds the point, its edges included.
bool Holds(std::span<const Vec2> corners, float turn, Vec2 point) {
    // Each edge from the corner before, the last one's first: no division for the next corner.
    for (std::size_t i = 0, last = corners.size() - 1; i < corners.size(); last = i++) {
        const float side = Cross(corners[i] - corners[last], point - corners[last]);
        if (turn > 0 ? side < 0 : side > 0) return false;
    }
    return true;
}

}  // namespace

bool Damage::ReadsOnlyOpaque(const Texture& texture, std::span<const Vec2> positions, std::span<const Vec2> texels) {
    // One flat mapping from the texture to the target serves every corner, so that a cut along texels is a straight
    // line on the target too.
    const Vec2 e1 = positions[1] - positions[0];
    const Vec2 e2 = positions[2] - positions[0];
    const Vec2 f1 = texels[1] - texels[0];
    const Vec2 f2 = texels[2] - texels[0];
    const float determinant = Cross(f1, f2);
    if (!(std::abs(determinant) > 1e-6f) || !std::isfinite(determinant)) return false;
    constexpr float Slack = 1e-2f;
    Vec2 low = texels[0];
    Vec2 high = texels[0];
    for (std::size_t i = 0; i < texels.size(); ++i) {
        if (!std::isfinite(texels[i].X) || !std::isfinite(texels[i].Y)) return false;
        low = {std::min(low.X, texels[i].X), std::min(low.Y, texels[i].Y)};
        high = {std::max(high.X, texels[i].X), std::max(high.Y, texels[i].Y)};
        if (i < 3) continue;
        const Vec2 offset = texels[i] - texels[0];
        const Vec2 miss = positions[0] + e1 * (Cross(offset, f2) / determinant) +
                          e2 * (Cross(f1, offset) / determinant) - positions[i];
        if (!(std::abs(miss.X) <= Slack && std::abs(miss.Y) <= Slack)) return false;
    }
    // A filtered read takes in the texels within half a texel of where it reads; a whole one is left for the
    // renderer's rounding.
    constexpr float Reach = 1;
    const auto within = [&](const Texture::Block& block) {
        return std::array{static_cast<float>(block.X) + Reach, static_cast<float>(block.Y) + Reach,
                          static_cast<float>(block.X + block.Width) - Reach,
                          static_cast<float>(block.Y + block.Height) - Reach};
    };
    const auto found = std::ranges::find_if(texture.OpaqueBlocks, [&](const Texture::Block& block) {
        const auto [left, top, right, bottom] = within(block);
        return left < right && top < bottom && low.X < right && high.X > left && low.Y < bottom && high.Y > top;
    });
    if (found == texture.OpaqueBlocks.end()) return false;
    const auto [left, top, right, bottom] = within(*found);
    cut_.clear();
    for (std::size_t i = 0; i < positions.size(); ++i) cut_.push_back({positions[i], texels[i]});
    // The polygon less what lies past each edge of the block, in texels.
    const std::array<std::pair<int, float>, 4> edges{{{0, left}, {1, top}, {2, right}, {3, bottom}}};
    for (const auto& [edge, bound] : edges) {
        const auto depth = [&](const std::pair<Vec2, Vec2>& corner) {
            const Vec2 at = corner.second;
            switch (edge) {
                case 0: return at.X - bound;
                case 1: return at.Y - bound;
                case 2: return bound - at.X;
                default: return bound - at.Y;
            }
        };
        cutScratch_.clear();
        for (std::size_t i = 0; i < cut_.size(); ++i) {
            const auto& from = cut_[(i + cut_.size() - 1) % cut_.size()];
            const auto& to = cut_[i];
            const float a = depth(from);
            const float b = depth(to);
            if ((a >= 0) != (b >= 0)) {
                const float t = a / (a - b);
                cutScratch_.push_back(
                    {LerpUnclamped(from.first, to.first, t), LerpUnclamped(from.second, to.second, t)});
            }
            if (b >= 0) cutScratch_.push_back(to);
        }
        cut_.swap(cutScratch_);
        if (cut_.size() < 3) return false;
    }
    for (const auto& corner : cut_) coverCorners_.push_back(corner.first);
    return true;
}

void Damage::FindCovers(std::span<const std::uint32_t> same) {
    covers_.clear();
    coverCorners_.clear();
    const auto corner = [&](const Triangle& triangle, std::uint32_t at) -> const Vertex& {
        return triangle.List->Vertices()[triangle.List->Indices()[triangle.First + at]];
    };
    const auto isOpaque = [&](const Triangle& triangle) {
        return Occlusion::IsOpaque(*triangle.Drawn, triangle.List->Vertices(),
                                   &triangle.List->Indices()[triangle.First]);
    };
    // Opaque colour over the texels of a texture that has opaque blocks replaces what lies under it where it reads
    // only those, as a plate over a head does over the head's top. A rimmed polygon reads nothing past its part of
    // the texture, which may leave out some of a block.
    const auto mayReadOpaque = [&](const Triangle& triangle) {
        const Batch& batch = *triangle.Drawn;
        if (batch.Masking != Stencil{} || batch.Look.Beneath || batch.Look.Rimmed || !batch.Held ||
            batch.Held->OpaqueBlocks.empty()) {
            return false;
        }
        for (std::uint32_t at = 0; at < 3; ++at) {
            if (corner(triangle, at).Rgba[3] != 255) return false;
        }
        return true;
    };
    for (std::size_t i = 0; i < now_.size();) {
        const Triangle& first = now_[i];
        const bool plain = same[i] != None && isOpaque(first);
        if (same[i] == None || (!plain && !mayReadOpaque(first))) {
            ++i;
            continue;
        }
        // A polygon is added as a fan of triangles about its first corner, and any fan of it is a convex polygon.
        std::size_t end = i + 1;
        while (end < now_.size() && now_[end].List == first.List && now_[end].Drawn == first.Drawn &&
               same[end] != None && same[end] == same[end - 1] + 1 && now_[end].First == now_[end - 1].First + 3) {
            if (!GoesOnPolygon(first.List->Indices(), first.First, now_[end].First) ||
                !(plain ? isOpaque(now_[end]) : mayReadOpaque(now_[end])))
                break;
            ++end;
        }
        const auto firstCorner = static_cast<std::uint32_t>(coverCorners_.size());
        coverCorners_.push_back(corner(first, 0).Position);
        coverCorners_.push_back(corner(first, 1).Position);
        for (std::size_t at = i; at < end; ++at) coverCorners_.push_back(corner(now_[at], 2).Position);
        // Most polygons of pictures are small, as glyphs are, and are left before their texels are looked up.
        const auto isLarge = [&] {
            Vec2 low = coverCorners_[firstCorner];
            Vec2 high = low;
            for (std::size_t at = firstCorner; at < coverCorners_.size(); ++at) {
                low = {std::min(low.X, coverCorners_[at].X), std::min(low.Y, coverCorners_[at].Y)};
                high = {std::max(high.X, coverCorners_[at].X), std::max(high.Y, coverCorners_[at].Y)};
            }
            return (high.X - low.X) * (high.Y - low.Y) >= static_cast<float>(LeastCover);
        };
        if (!plain && !isLarge()) {
            coverCorners_.resize(firstCorner);
            i = end;
            continue;
        }
        if (!plain) {
            const Texture& texture = *first.Drawn->Held;
            const Vec2 size{static_cast<float>(texture.Width), static_cast<float>(texture.Height)};
            texels_.clear();
            const auto texelOf = [&](const Vertex& vertex) { return Vec2{vertex.Uv.X * size.X, vertex.Uv.Y * size.Y}; };
            texels_.push_back(texelOf(corner(first, 0)));
            texels_.push_back(texelOf(corner(first, 1)));
            for (std::size_t at = i; at < end; ++at) texels_.push_back(texelOf(corner(now_[at], 2)));
            positions_.assign(coverCorners_.begin() + firstCorner, coverCorners_.end());
            coverCorners_.resize(firstCorner);
        }
        AddCover(static_cast<std::uint32_t>(i), same[i], firstCorner,
                 plain ? Measured({coverCorners_.begin() + firstCorner, coverCorners_.end()})
                       : OpaqueCoverAsBefore(first.Drawn->Held));
        i = end;
    }
    PlaceCovers();
    // What no frame asked for since the one before is let go.
    std::erase_if(opaqueCuts_, [&](const OpaqueCut& cut) { return cut.Asked + 1 < coverFinds_; });
    ++coverFinds_;
}

void Damage::AddCover(std::uint32_t now, std::uint32_t before, std::uint32_t firstCorner,
                      const std::optional<Cover>& measured) {
    if (!measured) {
        coverCorners_.resize(firstCorner);
        return;
    }
    Cover& cover = covers_.emplace_back(*measured);
    cover.Now = now;
    cover.Before = before;
    cover.FirstCorner = firstCorner;
}

std::optional<Damage::Cover> Damage::Measured(std::span<const Vec2> corners) {
    Cover cover{.Corners = static_cast<std::uint32_t>(corners.size())};
    Vec2 low = corners.front();
    Vec2 high = low;
    for (const Vec2 at : corners) {
        low = {std::min(low.X, at.X), std::min(low.Y, at.Y)};
        high = {std::max(high.X, at.X), std::max(high.Y, at.Y)};
    }
    for (std::size_t at = 0; at < corners.size() && cover.Turn == 0; ++at) {
        cover.Turn =
            Cross(corners[(at + 1) % corners.size()] - corners[at], corners[(at + 2) % corners.size()] - corners[at]);
    }
    cover.Bounds = {static_cast<int>(std::ceil(low.X)), static_cast<int>(std::ceil(low.Y)),
                    static_cast<int>(std::floor(high.X)), static_cast<int>(std::floor(high.Y))};
    if (std::isfinite(low.X) && std::isfinite(low.Y) && std::isfinite(high.X) && std::isfinite(high.Y) &&
        std::isfinite(cover.Turn) && cover.Turn != 0 && !cover.Bounds.IsEmpty() && cover.Bounds.Area() >= LeastCover) {
        // The whole pixels within its bounds lie within it when it is upright, as most plates are.
        const PixelBox& box = cover.Bounds;
        const auto holds = [&](int x, int y) {
            return Holds(corners, cover.Turn, {static_cast<float>(x), static_cast<float>(y)});
        };
        if (holds(box.Left, box.Bottom) && holds(box.Right, box.Bottom) && holds(box.Right, box.Top) &&
            holds(box.Left, box.Top)) {
            cover.Inner = box;
        }
        return cover;
    }
    return std::nullopt;
}

// A cover that reads a texture is cut by the same polygon of the same texels in most frames, as a plate is while it
// stays: its cut is kept with all that it was made from. A texture only gains opaque blocks, so while it has as many
// as then, the same blocks are there.
std::optional<Damage::Cover> Damage::OpaqueCoverAsBefore(const std::shared_ptr<Texture>& texture) {
    const auto sameBits = [](std::span<const Vec2> a, std::span<const Vec2> b) {
        return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size_bytes()) == 0;
    };
    const auto isSame = [&](const OpaqueCut& cut) {
        return cut.Blocks == texture->OpaqueBlocks.size() && sameBits(cut.Positions, positions_) &&
               sameBits(cut.Texels, texels_) && !cut.Of.owner_before(texture) && !texture.owner_before(cut.Of);
    };
    // The polygons come in the order of the frame before, so the search starts after the last one found.
    for (std::size_t step = 0; step < opaqueCuts_.size(); ++step) {
        const std::size_t at = (nextCut_ + step) % opaqueCuts_.size();
        OpaqueCut& cut = opaqueCuts_[at];
        if (!isSame(cut)) continue;
        cut.Asked = coverFinds_;
        nextCut_ = at + 1;
        coverCorners_.insert(coverCorners_.end(), cut.Corners.begin(), cut.Corners.end());
        return cut.Measure;
    }
    const std::size_t firstCorner = coverCorners_.size();
    const bool reads = ReadsOnlyOpaque(*texture, positions_, texels_);
    const std::span<const Vec2> corners(coverCorners_.begin() + static_cast<std::ptrdiff_t>(firstCorner),
                                        coverCorners_.end());
    const std::optional<Cover> measured = reads ? Measured(corners) : std::nullopt;
    if (opaqueCuts_.size() < MostOpaqueCuts) {
        opaqueCuts_.push_back({texture,
                               texture->OpaqueBlocks.size(),
                               positions_,
                               texels_,
                               {corners.begin(), corners.end()},
                               measured,
                               coverFinds_});
    }
    return measured;
}

// Every triangle that marks looks for the covers that its bounds meet, and most meet none: so each column and each
// row of a coarse grid over the target holds a set of the covers that reach it, and a triangle looks only at those in
// both the columns and the rows that it reaches. A cover reaches the cells of all points of its bounds, and so does a
// triangle, with what lies past the target in the cells at its edges: any two that meet share a column and a row.
// The sets of each run of cells a power of two long are kept too, so that those of any run are the union of two.
void Damage::PlaceCovers() {
    coverWords_ = (covers_.size() + 63) / 64;
    // With no covers, nothing looks for them.
    if (covers_.empty()) return;
    lastCoverBefore_ = std::ranges::max(covers_, {}, &Cover::Before).Before;
    const std::size_t level = CoverCells * coverWords_;
    // The levels up are filled when a box first asks for one: most boxes span a few cells.
    coverColumns_.resize(CoverLevels * level);
    coverRows_.resize(CoverLevels * level);
    std::fill_n(coverColumns_.begin(), level, 0);
    std::fill_n(coverRows_.begin(), level, 0);
    coverLevels_ = 1;
    // Cells of a power of two pixels, so that finding one costs a shift.
    cellShift_ = 0;
    while (std::max(whole_.Right - 1, whole_.Top - 1) >> cellShift_ >= CoverCells) ++cellShift_;
    const int last = (CoverCells - 1) << cellShift_;
    const auto cell = [&](int at) { return static_cast<std::size_t>(std::clamp(at, 0, last) >> cellShift_); };
    for (std::size_t k = 0; k < covers_.size(); ++k) {
        const PixelBox& box = covers_[k].Bounds;
        const std::uint64_t bit = std::uint64_t{1} << (k % 64);
        for (std::size_t column = cell(box.Left); column <= cell(box.Right); ++column) {
            coverColumns_[column * coverWords_ + k / 64] |= bit;
        }
        for (std::size_t row = cell(box.Bottom); row <= cell(box.Top); ++row) {
            coverRows_[row * coverWords_ + k / 64] |= bit;
        }
    }
}

void Damage::PlaceCoversUpTo(std::size_t top) {
    const std::size_t level = CoverCells * coverWords_;
    for (; coverLevels_ <= top; ++coverLevels_) {
        const std::size_t up = coverLevels_;
        const std::size_t half = std::size_t{1} << (up - 1);
        for (std::size_t at = 0; at + 2 * half <= CoverCells; ++at) {
            for (std::size_t word = 0; word < coverWords_; ++word) {
                const std::size_t from = (up - 1) * level + at * coverWords_ + word;
                coverColumns_[from + level] = coverColumns_[from] | coverColumns_[from + half * coverWords_];
                coverRows_[from + level] = coverRows_[from] | coverRows_[from + half * coverWords_];
            }
        }
    }
}

void Damage::FindNearCovers(const float low[2], const float high[2]) {
    nearCovers_.clear();
    // Clamped as floats first: the bounds may lie far outside the target.
    const auto last = static_cast<float>((CoverCells - 1) << cellShift_);
    const auto cell = [&](float at) {
        return static_cast<std::size_t>(static_cast<int>(std::clamp(at, 0.0f, last)) >> cellShift_);
    };
    const std::size_t level = CoverCells * coverWords_;
    // The level of the runs of a power of two cells, two of which span those from `first` to `end`.
    const auto levelOf = [](std::size_t first, std::size_t end) {
        return static_cast<std::size_t>(std::bit_width(end - first + 1) - 1);
    };
    const auto spanned = [&](const std::vector<std::uint64_t>& sets, std::size_t first, std::size_t end,
                             std::size_t word) {
        const std::size_t up = levelOf(first, end);
        const std::size_t at = up * level + word;
        return sets[at + first * coverWords_] | sets[at + (end + 1 - (std::size_t{1} << up)) * coverWords_];
    };
    const std::size_t firstColumn = cell(low[0]);
    const std::size_t lastColumn = cell(high[0]);
    const std::size_t firstRow = cell(low[1]);
    const std::size_t lastRow = cell(high[1]);
    PlaceCoversUpTo(std::max(levelOf(firstColumn, lastColumn), levelOf(firstRow, lastRow)));
    for (std::size_t word = 0; word < coverWords_; ++word) {
        for (std::uint64_t near =
                 spanned(coverColumns_, firstColumn, lastColumn, word) & spanned(coverRows_, firstRow, lastRow, word);
             near != 0; near &= near - 1) {
            nearCovers_.push_back(
                static_cast<std::uint32_t>(word * 64 + static_cast<std::size_t>(std::countr_zero(near))));
        }
    }
}

void Damage::MarkUncovered(const Triangle& triangle, std::uint32_t now, std::uint32_t before) {
    Rect bounds = BoundsOf(triangle);
    // Covers only ever take pixels away from the bounds, so bounds within a box marked already add nothing however
    // they are covered: most triangles of a figure that changes lie within the box of its parts marked before them,
    // and need no look at the covers near them.
    const PixelBox touched = TouchedPixels(bounds.Min.X, bounds.Min.Y, bounds.Max.X, bounds.Max.Y);
    if (HeldByBox(touched)) return;
    // Cutting only shrinks what it touches, so nothing comes of one that touches no pixel; and where the bounds stay
    // whole, they are placed as they are, as no box holds them.
    if (touched.IsEmpty()) return;
    // A mask under the polygon may still tell what shows over it. Only a cover that comes after the triangle in both
    // frames hides any of it, and there is none where it comes after the last cover of either.
    if (covers_.empty() || (now != None && now >= covers_.back().Now) ||
        (before != None && before >= lastCoverBefore_) || triangle.Drawn->Masking.Write != StencilWrite::None ||
        !std::isfinite(bounds.Min.X) || !std::isfinite(bounds.Min.Y) || !std::isfinite(bounds.Max.X) ||
        !std::isfinite(bounds.Max.Y)) {
        return Place(touched);
    }
    // The pixels that it touches, and one more all round, lest the renderer's rounding of either edge tell.
    float low[2] = {std::floor(bounds.Min.X) - 1, std::floor(bounds.Min.Y) - 1};
    float high[2] = {std::ceil(bounds.Max.X) + 1, std::ceil(bounds.Max.Y) + 1};
    // A polygon that holds a band of those pixels all across one side leaves only the rest to change, which another
    // may cover in turn. Cutting only shrinks the bounds, so the covers that they met at first are all that they meet.
    FindNearCovers(low, high);
    if (nearCovers_.empty()) return Place(touched);
    bool cutAny = false;
    for (bool cut = true; cut; cutAny |= cut) {
        cut = false;
        for (const std::uint32_t near : nearCovers_) {
            const Cover& cover = covers_[near];
            if ((now != None && cover.Now <= now) || (before != None && cover.Before <= before)) continue;
            const PixelBox& box = cover.Bounds;
            if (high[0] <= static_cast<float>(box.Left) || low[0] >= static_cast<float>(box.Right) ||
                high[1] <= static_cast<float>(box.Bottom) || low[1] >= static_cast<float>(box.Top)) {
                continue;
            }
            const std::span<const Vec2> corners(&coverCorners_[cover.FirstCorner], cover.Corners);
            if (low[0] >= static_cast<float>(box.Left) && low[1] >= static_cast<float>(box.Bottom) &&
                high[0] <= static_cast<float>(box.Right) && high[1] <= static_cast<float>(box.Top) &&
                Holds(corners, cover.Turn, {low[0], low[1]}) && Holds(corners, cover.Turn, {high[0], low[1]}) &&
                Holds(corners, cover.Turn, {high[0], high[1]}) && Holds(corners, cover.Turn, {low[0], high[1]})) {
                return;
            }
            if (cover.Inner.IsEmpty()) continue;
            const float innerLow[2] = {static_cast<float>(cover.Inner.Left), static_cast<float>(cover.Inner.Bottom)};
            const float innerHigh[2] = {static_cast<float>(cover.Inner.Right), static_cast<float>(cover.Inner.Top)};
            const auto along = [](Vec2& point, int axis) -> float& { return axis == 0 ? point.X : point.Y; };
            // Where the band is cut off, its edge lies between whole pixels, and needs none more. Rows first, then
            // columns of what the rows leave.
            for (const int axis : {1, 0}) {
                const int across = 1 - axis;
                if (innerLow[across] > low[across] || innerHigh[across] < high[across]) continue;
                if (innerLow[axis] <= low[axis] && innerHigh[axis] > low[axis]) {
                    low[axis] = innerHigh[axis];
                    along(bounds.Min, axis) = std::max(along(bounds.Min, axis), innerHigh[axis]);
                    cut = true;
                }
                if (innerHigh[axis] >= high[axis] && innerLow[axis] < high[axis]) {
                    high[axis] = innerLow[axis];
                    along(bounds.Max, axis) = std::min(along(bounds.Max, axis), innerLow[axis]);
                    cut = true;
                }
            }
            if (cut && (!(bounds.Min.X < bounds.Max.X) || !(bounds.Min.Y < bounds.Max.Y))) return;
        }
    }
    if (!cutAny) return Place(touched);
    MarkBounds(bounds.Min.X, bounds.Min.Y, bounds.Max.X, bounds.Max.Y);
}

Rect Damage::BoundsOf(const Triangle& triangle) {
    Rect bounds{{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()},
                {std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest()}};
    for (std::uint32_t corner = 0; corner < 3; ++corner) {
        const Vec2 at = triangle.List->Vertices()[triangle.List->Indices()[triangle.First + corner]].Position;
        bounds.Min = {std::min(bounds.Min.X, at.X), std::min(bounds.Min.Y, at.Y)};
        bounds.Max = {std::max(bounds.Max.X, at.X), std::max(bounds.Max.Y, at.Y)};
    }
    return bounds;
}

void Damage::Mark(const Triangle& triangle) {
    const Rect bounds = BoundsOf(triangle);
    MarkBounds(bounds.Min.X, bounds.Min.Y, bounds.Max.X, bounds.Max.Y);
}

// Within a triangle, texture coordinates and pixels are tied by one affine map, fixed by its three corners, which
// carries each written box, widened by the texels that filtering blends in, onto the pixels that may show it.
void Damage::MarkWhereShown(const Triangle& triangle, std::span<const PixelBox> areas) {
    const Texture& texture = *triangle.Drawn->Held;
    const Vec2 size{static_cast<float>(texture.Width), static_cast<float>(texture.Height)};
    std::array<Vec2, 3> at;
    std::array<Vec2, 3> texel;
    for (std::uint32_t corner = 0; corner < 3; ++corner) {
        const Vertex& vertex = triangle.List->Vertices()[triangle.List->Indices()[triangle.First + corner]];
        at[corner] = vertex.Position;
        texel[corner] = {vertex.Uv.X * size.X, (1 - vertex.Uv.Y) * size.Y};
    }
    const float far = std::numeric_limits<float>::max();
    Vec2 texelsLow{far, far};
    Vec2 texelsHigh{-far, -far};
    Vec2 pixelsLow{far, far};
    Vec2 pixelsHigh{-far, -far};
    for (std::uint32_t corner = 0; corner < 3; ++corner) {
        // Corners that are no numbers may show any texel.
        if (!std::isfinite(texel[corner].X) || !std::isfinite(texel[corner].Y)) return Mark(triangle);
        texelsLow = {std::min(texelsLow.X, texel[corner].X), std::min(texelsLow.Y, texel[corner].Y)};
        texelsHigh = {std::max(texelsHigh.X, texel[corner].X), std::max(texelsHigh.Y, texel[corner].Y)};
        pixelsLow = {std::min(pixelsLow.X, at[corner].X), std::min(pixelsLow.Y, at[corner].Y)};
        pixelsHigh = {std::max(pixelsHigh.X, at[corner].X), std::max(pixelsHigh.Y, at[corner].Y)};
    }
    // A sample reads the two texels on each axis nearest to it, and past the edge the edge's texels: the texels that
    // may tell in an area, as a box in the texture.
    constexpr float Reach = 1;
    const auto reachOf = [&](const PixelBox& area) {
        return std::array{area.Left <= 0 ? std::min(texelsLow.X, 0.0f) - Reach : area.Left - Reach,
                          area.Bottom <= 0 ? std::min(texelsLow.Y, 0.0f) - Reach : area.Bottom - Reach,
                          area.Right >= texture.Width ? std::max(texelsHigh.X, size.X) + Reach : area.Right + Reach,
                          area.Top >= texture.Height ? std::max(texelsHigh.Y, size.Y) + Reach : area.Top + Reach};
    };
    // Every sample of the triangle lies among its corners' texels, so an area that its box of them misses changes
    // none of its pixels: a plain shape that reads a page's white corner keeps them while glyphs come elsewhere.
    const auto isReached = [&](const PixelBox& area) {
        const auto [left, bottom, right, top] = reachOf(area);
        return texelsHigh.X >= left && texelsLow.X <= right && texelsHigh.Y >= bottom && texelsLow.Y <= top;
    };
    if (std::ranges::none_of(areas, isReached)) return;
    const Vec2 across = texel[1] - texel[0];
    const Vec2 up = texel[2] - texel[0];
    const float determinant = Cross(across, up);
    // A triangle that shows a line or a point of the texture may show the texels that it reaches anywhere in it.
    if (!(std::abs(determinant) > 1e-6f * (Dot(across, across) + Dot(up, up))) || !std::isfinite(determinant)) {
        return Mark(triangle);
    }
    const auto pixelOf = [&](Vec2 point) {
        const Vec2 from = point - texel[0];
        return at[0] + (at[1] - at[0]) * (Cross(from, up) / determinant) +
               (at[2] - at[0]) * (Cross(across, from) / determinant);
    };
    for (const PixelBox& area : areas) {
        if (!isReached(area)) continue;
        const auto [left, bottom, right, top] = reachOf(area);
        Vec2 low{far, far};
        Vec2 high{-far, -far};
        for (const Vec2 corner : {Vec2{left, bottom}, Vec2{right, bottom}, Vec2{right, top}, Vec2{left, top}}) {
            const Vec2 pixel = pixelOf(corner);
            low = {std::min(low.X, pixel.X), std::min(low.Y, pixel.Y)};
            high = {std::max(high.X, pixel.X), std::max(high.Y, pixel.Y)};
        }
        // A pixel more for rounding, and no further than the triangle reaches.
        MarkBounds(std::max(low.X - 1, pixelsLow.X), std::max(low.Y - 1, pixelsLow.Y),
                   std::min(high.X + 1, pixelsHigh.X), std::min(high.Y + 1, pixelsHigh.Y));
    }
}

PixelBox Damage::TouchedPixels(float left, float bottom, float right, float top) const {
    // Clamped as floats first: a corner may lie far outside, or be no number at all. Within the target, a cast rounds
    // down as the floor does, and the ceiling is one more where that dropped a fraction; so every triangle costs no
    // call of the library's rounding.
    const auto down = [](float value, int high) {
        return value > 0 ? static_cast<int>(std::min(value, static_cast<float>(high))) : 0;
    };
    const auto up = [](float value, int high) {
        if (!(value > 0)) return 0;
        const float within = std::min(value, static_cast<float>(high));
        const auto whole = static_cast<int>(within);
        return static_cast<float>(whole) < within ? whole + 1 : whole;
    };
    return {down(left, whole_.Right), down(bottom, whole_.Top), up(right, whole_.Right), up(top, whole_.Top)};
}

void Damage::MarkBounds(float left, float bottom, float right, float top) {
    const PixelBox box = TouchedPixels(left, bottom, right, top);
    if (!box.IsEmpty()) Add(box);
}

bool Damage::HeldByBox(const PixelBox& box) {
    // No two boxes overlap, so at most one holds it; it goes last, where the next box looks first, as `Add` leaves it.
    for (auto held = boxes_.rbegin(); held != boxes_.rend(); ++held) {
        if (held->Left <= box.Left && held->Bottom <= box.Bottom && box.Right <= held->Right && box.Top <= held->Top) {
            std::swap(*held, boxes_.back());
            return true;
        }
    }
    return false;
}

void Damage::Add(PixelBox box) {
    if (!HeldByBox(box)) Place(box);
}

// The boxes never overlap. Two become one where their union holds no pixel that neither holds, and where they overlap
// and it adds few such pixels; otherwise only what lies outside the other is added, in up to four boxes around it, so
// that a change that merely touches another, as a breathing ring under a figure touches the figures beside it, does
// not draw all the ground between them. Each box costs a pass of its own, so an overlap that adds little is joined.
void Damage::Place(PixelBox box) {
    pending_.clear();
    pending_.push_back(box);
    while (!pending_.empty()) {
        const PixelBox next = pending_.back();
        pending_.pop_back();
        bool placed = false;
        for (std::size_t i = 0; i < boxes_.size() && !placed; ++i) {
            const PixelBox held = boxes_[i];
            // A box with a gap between it and this one shares no pixel with it, and their union adds pixels.
            if (IsApart(next, held)) continue;
            const PixelBox common{std::max(next.Left, held.Left), std::max(next.Bottom, held.Bottom),
                                  std::min(next.Right, held.Right), std::min(next.Top, held.Top)};
            if (common == next) {
                placed = true;
                break;
            }
            // One that it holds goes, and it looks again at those left.
            if (common == held) {
                boxes_[i] = boxes_.back();
                boxes_.pop_back();
                i = static_cast<std::size_t>(-1);
                continue;
            }
            const std::int64_t shared = common.IsEmpty() ? 0 : common.Area();
            const PixelBox joined = next.Union(held);
            const std::int64_t waste = joined.Area() - next.Area() - held.Area() + shared;
            if (waste <= 0 || (shared > 0 && waste <= LeastSplitWaste)) {
                // Joined boxes grow and only join others, so this ends.
                boxes_[i] = boxes_.back();
                boxes_.pop_back();
                AddJoining(joined);
                placed = true;
            } else if (!common.IsEmpty()) {
                // Each part is smaller than the box that it is of, so this ends too.
                if (next.Left < held.Left) pending_.push_back({next.Left, next.Bottom, held.Left, next.Top});
                if (next.Right > held.Right) pending_.push_back({held.Right, next.Bottom, next.Right, next.Top});
                if (next.Bottom < held.Bottom)
                    pending_.push_back({common.Left, next.Bottom, common.Right, held.Bottom});
                if (next.Top > held.Top) pending_.push_back({common.Left, held.Top, common.Right, next.Top});
                placed = true;
            }
        }
        if (!placed) boxes_.push_back(next);
    }
}

// Boxes that overlap, or whose union holds no pixel that neither holds, become one. On the software renderer a pass
// over a small box costs less than the pixels between two boxes, even two close ones: the stars of four cards side by
// side, drawn as one strip, cost more than drawn as four boxes.
void Damage::AddJoining(PixelBox box) {
    // Most triangles that mark lie within a box that others marked before them, such as a figure's parts within the box
    // of the figure: that box goes last, as the joining below would leave it, and the next triangle looks there first.
    // No two boxes overlap, so at most one holds it.
    for (auto held = boxes_.rbegin(); held != boxes_.rend(); ++held) {
        if (held->Left <= box.Left && held->Bottom <= box.Bottom && box.Right <= held->Right && box.Top <= held->Top) {
            std::swap(*held, boxes_.back());
            return;
        }
    }
    for (std::size_t i = 0; i < boxes_.size();) {
        if (IsApart(box, boxes_[i])) {
            ++i;
            continue;
        }
        const PixelBox joined = box.Union(boxes_[i]);
        if (box.Overlaps(boxes_[i]) || joined.Area() <= box.Area() + boxes_[i].Area()) {
            // One that holds it already joins no other, as no two of the boxes do; it goes last, as joined.
            if (joined == boxes_[i]) {
                std::swap(boxes_[i], boxes_.back());
                return;
            }
            box = joined;
            boxes_[i] = boxes_.back();
            boxes_.pop_back();
            i = 0;
        } else {
            ++i;
        }
    }
    boxes_.push_back(box);
}

void Damage::MergeDown() {
    while (boxes_.size() > MostBoxes) {
        const Closest closest = ClosestOf(boxes_);
        const PixelBox joined = boxes_[closest.First].Union(boxes_[closest.Second]);
        boxes_.erase(boxes_.begin() + static_cast<std::ptrdiff_t>(closest.Second));
        boxes_.erase(boxes_.begin() + static_cast<std::ptrdiff_t>(closest.First));
        AddJoining(joined);
    }
}

}  // namespace scorvex::engine

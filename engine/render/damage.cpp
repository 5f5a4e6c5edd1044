#include "engine/render/damage.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>

namespace scorvex::engine {
namespace {

/// Past this share of the target a frame is drawn whole, which spares the passes.
constexpr double WholeShare = 0.6;

}  // namespace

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

}  // namespace scorvex::engine

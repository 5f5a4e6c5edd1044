#include "engine/world/held_parts.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <functional>
#include <limits>
#include <utility>

namespace scorvex::engine {
namespace {

/// Whether two corners are the same texel, colour and all, but for where they lie: all the bytes after their places in
/// one compare. Stricter than comparing the numbers only for zeros of either sign and for what is no number.
bool SameButPlace(const Vertex& a, const Vertex& b) {
    constexpr std::size_t After = offsetof(Vertex, Uv);
    static_assert(offsetof(Vertex, Position) == 0 && After == sizeof(Vec2));
    static_assert(sizeof(Vertex) == offsetof(Vertex, Reads) + sizeof(Rect), "no padding among the bytes compared");
    return std::memcmp(reinterpret_cast<const char*>(&a) + After, reinterpret_cast<const char*>(&b) + After,
                       sizeof(Vertex) - After) == 0;
}

}  // namespace

std::size_t HeldParts::KeyHash::operator()(const Key& key) const {
    return std::hash<std::uintptr_t>()(std::bit_cast<std::uintptr_t>(key.Source) * 31 + key.Index);
}

void HeldParts::Begin(std::uint64_t step, const void* viewer, const void* target, std::uint64_t viewSerial) {
    if (step != step_) {
        step_ = step;
        std::swap(last_, now_);
        indexed_ = false;
    }
    // A drawing again in the same step places its parts as the first did.
    now_.Clear();
    next_ = 0;
    held_ = 0;
    metSource_ = nullptr;
    if (viewer != viewer_ || target != target_ || viewSerial != viewSerial_) {
        viewer_ = viewer;
        target_ = target;
        viewSerial_ = viewSerial;
        last_.Clear();
        indexed_ = false;
    }
}

const HeldParts::Item* HeldParts::Find(const void* source, std::uint32_t index) {
    // Parts that trade places in the order of drawing, as those at about the same depth do when they move, are found
    // near the next one.
    const std::size_t from = next_ > NearParts ? next_ - NearParts : 0;
    const std::size_t to = std::min(next_ + NearParts, last_.Items.size());
    for (std::size_t at = next_; at < to; ++at) {
        if (last_.Items[at].Source == source && last_.Items[at].Index == index) {
            next_ = at + 1;
            return &last_.Items[at];
        }
    }
    for (std::size_t at = from; at < std::min(next_, to); ++at) {
        if (last_.Items[at].Source == source && last_.Items[at].Index == index) {
            next_ = at + 1;
            return &last_.Items[at];
        }
    }
    if (!indexed_) {
        where_.clear();
        for (std::uint32_t at = 0; at < last_.Items.size(); ++at) {
            where_.emplace(Key{last_.Items[at].Source, last_.Items[at].Index}, at);
        }
        indexed_ = true;
    }
    const auto found = where_.find({source, index});
    if (found == where_.end()) return nullptr;
    next_ = found->second + 1;
    return &last_.Items[found->second];
}

float HeldParts::Place(const void* source, std::uint32_t index, const Look& look, std::span<Vertex> corners) {
    const Item* was = Find(source, index);
    const auto holds = [&] {
        if (!was || !(was->Looks == look) || was->Count != corners.size()) return false;
        for (std::size_t i = 0; i < corners.size(); ++i) {
            const Vertex& drawn = last_.Corners[was->First + i];
            if (!SameButPlace(corners[i], drawn)) return false;
            // Also false where either is no number.
            if (!((corners[i].Position - drawn.Position).LengthSquared() <= Reach * Reach)) return false;
        }
        return true;
    };
    placed_.resize(corners.size());
    for (std::size_t i = 0; i < corners.size(); ++i) placed_[i].Was = corners[i].Position;
    if (holds()) {
        for (std::size_t i = 0; i < corners.size(); ++i) corners[i].Position = last_.Corners[was->First + i].Position;
        ++held_;
    }
    Meet(source);
    // Where this part and one that it meets were drawn apart, a corner that both have goes where that one put it. The
    // first part of a source, as most are, meets none.
    const bool meets = !lastMet_.empty() || !first_.empty();
    for (std::size_t i = 0; i < corners.size() && meets; ++i) {
        for (const std::vector<Met>* met : {&lastMet_, &first_}) {
            const auto shared = std::ranges::find_if(*met, [&](const Met& m) { return m.Was == placed_[i].Was; });
            if (shared != met->end()) {
                corners[i].Position = shared->Went;
                break;
            }
        }
    }
    for (std::size_t i = 0; i < corners.size(); ++i) placed_[i].Went = corners[i].Position;
    return Note(source, index, look, corners);
}

std::optional<float> HeldParts::PlaceAgain(const void* source, std::uint32_t index, const Look& look,
                                           std::span<Vertex> corners) {
    const Item* was = Find(source, index);
    if (!was || !(was->Looks == look) || was->Count != corners.size()) return std::nullopt;
    Meet(source);
    placed_.resize(corners.size());
    for (std::size_t i = 0; i < corners.size(); ++i) {
        placed_[i] = {corners[i].Position, last_.Corners[was->First + i].Position};
        corners[i].Position = placed_[i].Went;
    }
    ++held_;
    return Note(source, index, look, corners);
}

bool HeldParts::PlaceAllAgain(const void* source, std::span<const Given> parts) {
    if (parts.empty()) return true;
    const Item* first = Find(source, 0);
    if (!first) return false;
    const auto at = static_cast<std::size_t>(first - last_.Items.data());
    if (at + parts.size() > last_.Items.size()) return false;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const Item& was = last_.Items[at + i];
        if (was.Source != source || was.Index != i || !(was.Looks == parts[i].Looks) || was.Count != parts[i].Count) {
            return false;
        }
    }
    // The parts of a source are noted one after another, and their corners with them.
    const std::uint32_t from = last_.Items[at].First;
    const Item& end = last_.Items[at + parts.size() - 1];
    const auto base = static_cast<std::uint32_t>(now_.Corners.size());
    now_.Corners.insert(now_.Corners.end(), last_.Corners.begin() + from,
                        last_.Corners.begin() + end.First + end.Count);
    for (std::size_t i = 0; i < parts.size(); ++i) {
        Item item = last_.Items[at + i];
        item.First = base + (item.First - from);
        now_.Items.push_back(item);
    }
    next_ = at + parts.size();
    held_ += parts.size();
    // No part of another source meets these.
    metSource_ = nullptr;
    return true;
}

void HeldParts::Meet(const void* source) {
    if (source != metSource_) {
        metSource_ = source;
        metParts_ = 0;
        first_.clear();
        lastMet_.clear();
    } else if (metParts_ == 1) {
        // Most renderers paint one part: the first one's corners are kept once a second one may meet them.
        first_ = lastMet_;
    }
}

float HeldParts::Note(const void* source, std::uint32_t index, const Look& look, std::span<const Vertex> corners) {
    float farthest = 0;
    for (const Met& corner : placed_) {
        const float moved = (corner.Went - corner.Was).Length();
        farthest = std::isfinite(moved) ? std::max(farthest, moved) : std::numeric_limits<float>::infinity();
    }
    ++metParts_;
    std::swap(lastMet_, placed_);
    now_.Items.push_back({source, index, look, static_cast<std::uint32_t>(now_.Corners.size()),
                          static_cast<std::uint32_t>(corners.size())});
    now_.Corners.insert(now_.Corners.end(), corners.begin(), corners.end());
    return farthest;
}

}  // namespace scorvex::engine

#include "engine/world/held_parts.h"

#include <algorithm>
#include <bit>
#include <functional>
#include <utility>

namespace scorvex::engine {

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
    if (next_ < last_.Items.size()) {
        const Item& item = last_.Items[next_];
        if (item.Source == source && item.Index == index) {
            ++next_;
            return &item;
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

void HeldParts::Place(const void* source, std::uint32_t index, const Look& look, std::span<Vertex> corners) {
    const Item* was = Find(source, index);
    const auto holds = [&] {
        if (!was || !(was->Looks == look) || was->Count != corners.size()) return false;
        for (std::size_t i = 0; i < corners.size(); ++i) {
            const Vertex& drawn = last_.Corners[was->First + i];
            // The same texel, colour and all, but for where it lies.
            Vertex moved = corners[i];
            moved.Position = drawn.Position;
            if (!(moved == drawn)) return false;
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
    if (source != metSource_) {
        metSource_ = source;
        first_.clear();
        lastMet_.clear();
    }
    // Where this part and one that it meets were drawn apart, a corner that both have goes where that one put it.
    for (std::size_t i = 0; i < corners.size(); ++i) {
        for (const std::vector<Met>* met : {&lastMet_, &first_}) {
            const auto shared = std::ranges::find_if(*met, [&](const Met& m) { return m.Was == placed_[i].Was; });
            if (shared != met->end()) {
                corners[i].Position = shared->Went;
                break;
            }
        }
        placed_[i].Went = corners[i].Position;
    }
    if (first_.empty()) first_ = placed_;
    std::swap(lastMet_, placed_);
    now_.Items.push_back({source, index, look, static_cast<std::uint32_t>(now_.Corners.size()),
                          static_cast<std::uint32_t>(corners.size())});
    now_.Corners.insert(now_.Corners.end(), corners.begin(), corners.end());
}

}  // namespace scorvex::engine

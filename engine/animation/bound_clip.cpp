#include "engine/animation/bound_clip.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <optional>
#include <ranges>
#include <utility>

#include <fmt/format.h>

#include "base/text.h"
#include "engine/assets/assets.h"
#include "engine/core/log.h"
#include "engine/scene/scene.h"
#include "engine/templates/field_reader.h"

namespace scorvex::engine {
namespace {

/// How many tracks ahead a clip asks for what it reads of them.
constexpr std::size_t Lookahead = 2;

}  // namespace

/// The values of a target as a track left them, bit for bit: a node's place, turn or scale, or a component's floats.
struct BoundClip::Left {
    enum class Kind : std::uint8_t { Position, Rotation, Scale, Field };

    /// Null while the track has to be applied in full.
    const Node* Holder = nullptr;
    /// For a field, its floats, which live while the scene's structure stays the same.
    const float* Field = nullptr;
    Kind Of = Kind::Position;
    std::uint8_t Width = 0;
    std::array<float, 4> Values{};

    /// What the target holds now, in the same form.
    std::array<float, 4> Now() const {
        std::array<float, 4> now{};
        switch (Of) {
            case Kind::Position: return Spread(Holder->LocalPosition());
            case Kind::Scale: return Spread(Holder->LocalScale());
            case Kind::Rotation: {
                const Quat turn = Holder->LocalRotation();
                return {turn.X, turn.Y, turn.Z, turn.W};
            }
            case Kind::Field: std::memcpy(now.data(), Field, Width * sizeof(float)); break;
        }
        return now;
    }
    bool StillThere() const { return Holder && std::memcmp(Now().data(), Values.data(), sizeof Values) == 0; }

    static std::array<float, 4> Spread(Vec3 v) { return {v.X, v.Y, v.Z, 0}; }
};

class BoundClip::Track {
public:
    Track(const AnimationClip& clip, const AnimationClip::Track& track, Node& origin)
        : track_(track), node_(ResolveNode(origin, track.Target)), reader_(clip.Origin, &*node_) {
        bareNode_ = node_.Get();
        const std::vector<std::string> path = Split(track.Property, '.');
        std::span<const std::string> rest = std::span(path).subspan(1);
        if (!BindToNode(path.front())) rest = BindToComponent(path.front(), rest);
        SelectChannel(rest);
        for (const AnimationClip::Key& key : track.Keys) {
            values_.push_back(ReadKey(key.Value));
            times_.push_back(key.Time);
            approaches_.push_back(key.Approach);
        }
        // Between equal values every ease gives the same value again, to the bit.
        constant_ = count_ > 0 && std::ranges::all_of(values_, [&](const Channels& value) {
                        return std::memcmp(value.data(), values_.front().data(), sizeof(Channels)) == 0;
                    });
    }

    /// Asks for the memory that `Apply` reads: first the track's own, then, once that is at hand, what it points to.
    void PrefetchSelf() const {
        const auto* first = reinterpret_cast<const char*>(this);
        for (std::size_t offset = 0; offset < sizeof(Track); offset += 64) __builtin_prefetch(first + offset);
    }
    void PrefetchTargets(bool known) const {
        if (known && there_) bareNode_->Prefetch();
        if (!constant_) __builtin_prefetch(times_.data());
        __builtin_prefetch(values_.data());
    }

    /// With `known`, the scene's structure is as it was when this last found whether its targets are there.
    void Apply(float seconds, float weight, bool known) {
        if (!known) there_ = node_ && (!type_ || component_);
        if (!there_) return;
        Channels value = values_.front();
        if (!constant_) {
            const auto next = std::ranges::upper_bound(times_, seconds);
            const auto after = static_cast<std::size_t>(next - times_.begin());
            const std::size_t index = after > 0 ? after - 1 : 0;
            if (count_ == 0) {
                if (weight >= 1 && std::exchange(lastStep_, index) != index) Step(index);
                return;
            }
            const bool between = after > 0 && after < times_.size();
            const float t =
                between ? Evaluate(approaches_[after], InverseLerp(times_[index], times_[after], seconds)) : 0;
            value = values_[index];
            for (std::size_t i = 0; between && i < count_; ++i) value[i] = std::lerp(value[i], values_[after][i], t);
        }
        // A whole rotation set outright leaves the node as the same value would leave it again: a bone that holds
        // still is not turned back and forth between angles and a rotation every frame.
        const bool outright = target_ == Target::Rotation && count_ == 3 && weight >= 1;
        if (outright && held_ && held_->first == value && held_->second == bareNode_->LocalRotation()) return;
        Blend(value, weight);
        if (outright) {
            held_.emplace(value, node_->LocalRotation());
        } else {
            held_.reset();
        }
    }

    void Rewind() { lastStep_.reset(); }

    /// Notes in `left` what the last `Apply` left on the target, where applying the track again at full weight would
    /// change nothing while the target holds just that: the track holds one value throughout, the target shows it, and
    /// every number there is finite (a blend from a number that is none would give another).
    void Leave(Left& left, float weight) const {
        left.Holder = nullptr;
        if (!constant_ || !there_ || weight < 1 || count_ == 0) return;
        const Channels& value = values_.front();
        switch (target_) {
            case Target::Position: left.Of = Left::Kind::Position; break;
            case Target::Scale: left.Of = Left::Kind::Scale; break;
            case Target::Rotation:
                // Only a whole rotation set outright comes back as the same value, by `held_`.
                if (count_ != 3 || !held_ || held_->first != value || held_->second != bareNode_->LocalRotation())
                    return;
                left.Of = Left::Kind::Rotation;
                break;
            case Target::Field:
                left.Of = Left::Kind::Field;
                left.Field = reinterpret_cast<const float*>(FieldOf(*component_).Address);
                left.Width = static_cast<std::uint8_t>(width_);
                break;
            case Target::Active:
            case Target::Enabled: return;
        }
        left.Holder = bareNode_;
        left.Values = left.Now();
        const bool shown = target_ == Target::Rotation ||
                           std::ranges::all_of(std::views::iota(std::size_t{0}, count_),
                                               [&](std::size_t i) { return left.Values[first_ + i] == value[i]; });
        if (!shown || !std::ranges::all_of(left.Values, [](float v) { return std::isfinite(v); }))
            left.Holder = nullptr;
    }

private:
    using Channels = std::array<float, 4>;
    enum class Target { Position, Rotation, Scale, Active, Enabled, Field };

    [[noreturn]] void Fail(std::string_view reason) const {
        track_.Target.Fail(fmt::format("cannot animate '{}' of {}: {}", track_.Property, node_->Path(), reason));
    }

    bool BindToNode(std::string_view property) {
        if (property == "position") target_ = Target::Position;
        if (property == "rotation") target_ = Target::Rotation;
        if (property == "scale") target_ = Target::Scale;
        if (property == "active") target_ = Target::Active;
        fieldType_ = target_ == Target::Active ? &TypeOf<bool>() : &TypeOf<Vec3>();
        return target_ != Target::Field;
    }

    /// Follows `path` through records, and returns what is left of it.
    std::span<const std::string> BindToComponent(std::string_view name, std::span<const std::string> path) {
        type_ = Assets::Current().Registry.Find(name);
        const auto components = node_->Components();
        const auto found = std::ranges::find_if(components, [&](Component* c) { return &c->GetType() == type_; });
        if (found == components.end()) Fail("there is no such component");
        component_ = *found;

        if (path.size() == 1 && path.front() == "enabled") {
            target_ = Target::Enabled;
            fieldType_ = &TypeOf<bool>();
            return {};
        }
        for (fieldType_ = &type_->Table(); fieldType_->Kind == TypeKind::Record; path = path.subspan(1)) {
            const FieldInfo* field = path.empty() ? nullptr : FindField(fieldType_->As<RecordType>(), path.front());
            if (!field) Fail("its fields are " + Join(", ", fieldType_->As<RecordType>().Fields(), PlainName));
            offset_ += field->Offset;
            fieldType_ = &field->Type();
        }
        return path;
    }

    void SelectChannel(std::span<const std::string> path) {
        const auto* vector = dynamic_cast<const VectorInfo*>(fieldType_);
        width_ = count_ = vector ? vector->Channels.size() : fieldType_->Kind == TypeKind::Float ? 1 : 0;
        if (path.empty()) return;
        if (!vector || path.size() > 1) Fail("there is no such part");
        const auto channel = std::ranges::find(vector->Channels, ToLower(path.front()));
        if (channel == vector->Channels.end()) Fail("its parts are " + Join(", ", vector->Channels));
        first_ = static_cast<std::size_t>(channel - vector->Channels.begin());
        count_ = 1;
    }

    Channels ReadKey(const Setting& value) const {
        const auto spread = [](Vec3 v) { return Channels{v.X, v.Y, v.Z}; };
        if (count_ == 1) return {value.AsFloat()};
        switch (target_) {
            case Target::Position: return spread(value.AsVec3());
            case Target::Rotation: return spread(ReadEuler(value));
            case Target::Scale: return spread(value.AsVec3(1));
            case Target::Active:
            case Target::Enabled: return {value.AsBool() ? 1.0f : 0.0f};
            case Target::Field: break;
        }
        // Reading into a spare component checks the value, whatever its type, and leaves the real one alone.
        const std::unique_ptr<Component> spare = type_->Create();
        reader_.Read(FieldOf(*spare), value);
        Channels channels{};
        std::memcpy(channels.data(), FieldOf(*spare).Address, count_ * sizeof(float));
        return channels;
    }

    Ref FieldOf(Component& component) const { return {fieldType_, reinterpret_cast<char*>(&component) + offset_}; }

    void Step(std::size_t index) {
        if (target_ == Target::Active) return node_->SetActive(values_[index][0] != 0);
        if (target_ == Target::Enabled) return component_->SetEnabled(values_[index][0] != 0);
        reader_.Read(FieldOf(*component_), track_.Keys[index].Value);
        component_->OnFieldsAnimated();
    }

    Channels Current() const {
        Channels channels{};
        if (target_ == Target::Field) {
            std::memcpy(channels.data(), FieldOf(*component_).Address, width_ * sizeof(float));
            return channels;
        }
        const Vec3 v = target_ == Target::Position ? node_->LocalPosition()
                       : target_ == Target::Scale  ? node_->LocalScale()
                                                   : node_->LocalRotation().Euler();
        return {v.X, v.Y, v.Z};
    }

    void Blend(const Channels& value, float weight) {
        // A whole rotation set outright needs nothing of the one before, and the node compares turns itself.
        if (target_ == Target::Rotation && count_ == 3 && weight >= 1) {
            return node_->SetLocalRotation(Quat::FromEuler({value[0], value[1], value[2]}));
        }
        const Channels before = Current();
        Channels after = before;
        for (std::size_t i = 0; i < count_; ++i) {
            // Angles are blended as rotations below, which takes the short way round.
            after[first_ + i] =
                target_ == Target::Rotation ? value[i] : std::lerp(before[first_ + i], value[i], weight);
        }
        if (after == before) return;

        const Vec3 vector{after[0], after[1], after[2]};
        if (target_ == Target::Position) return node_->SetLocalPosition(vector);
        if (target_ == Target::Scale) return node_->SetLocalScale(vector);
        if (target_ == Target::Rotation) {
            const Quat goal = Quat::FromEuler(vector);
            return node_->SetLocalRotation(weight < 1 ? Slerp(node_->LocalRotation(), goal, weight) : goal);
        }
        std::memcpy(FieldOf(*component_).Address, after.data(), width_ * sizeof(float));
        component_->OnFieldsAnimated();
    }

    const AnimationClip::Track& track_;
    Handle<Node> node_;
    /// The node of `node_`, for use while it is known to be there.
    Node* bareNode_ = nullptr;
    /// Whether the node and the component that it animates were there when last asked.
    bool there_ = false;
    FieldReader reader_;
    Target target_ = Target::Field;
    const ComponentType* type_ = nullptr;
    Handle<Component> component_;
    const TypeInfo* fieldType_ = nullptr;
    std::size_t offset_ = 0;

    // The target is `width_` floats, of which `count_` are animated from `first_` on. Without any it moves in steps.
    std::size_t width_ = 0;
    std::size_t first_ = 0;
    std::size_t count_ = 0;
    std::vector<Channels> values_;
    /// The keys' times and eases side by side, as every frame searches and reads them: the keys themselves are large.
    std::vector<float> times_;
    std::vector<Ease> approaches_;
    /// Whether every key holds the same value, as most of a pose's bones do through a clip.
    bool constant_ = false;
    std::optional<std::size_t> lastStep_;
    /// The last whole rotation set outright, and the node's rotation that it left.
    std::optional<std::pair<Channels, Quat>> held_;
};

BoundClip::BoundClip(AssetRef<AnimationClip> clip, Node& origin) : clip_(std::move(clip)) {
    for (const AnimationClip::Track& track : clip_->Tracks) {
        RunGuarded("An animation", [&] { tracks_.push_back(std::make_unique<Track>(*clip_, track, origin)); });
    }
    left_.resize(tracks_.size());
}

BoundClip::~BoundClip() = default;

void BoundClip::Check(const AnimationClip& clip, Node& origin) {
    for (const AnimationClip::Track& track : clip.Tracks) Track(clip, track, origin);
}

// Nothing ends without changing the scene's structure: while it stays the same, each track's targets are there or
// not as they were when last asked. A track may run hooks, so each asks anew once it changes.
void BoundClip::Apply(float seconds, float weight) {
    const Scene& scene = Scene::Current();
    const std::uint64_t before = scene.StructureVersion();
    // Each track and what it animates lie apart in memory, and a frame finds most of them as they were: asking for
    // them a few tracks ahead has them at hand when their turn comes.
    // While the structure stays as it was when every track last left its note, the targets that the notes name are
    // there still.
    // Only applying a track can change the structure, so it is looked at again only after one has been applied.
    bool known = checkedAt_ == before;
    const bool whole = weight >= 1;
    for (std::size_t i = 0; i < tracks_.size(); ++i) {
        if (known && whole && left_[i].StillThere()) continue;
        if (i + 2 * Lookahead < tracks_.size() && !left_[i + 2 * Lookahead].Holder) {
            tracks_[i + 2 * Lookahead]->PrefetchSelf();
        }
        if (i + Lookahead < tracks_.size() && !left_[i + Lookahead].Holder) {
            tracks_[i + Lookahead]->PrefetchTargets(known);
        }
        tracks_[i]->Apply(seconds, weight, known);
        tracks_[i]->Leave(left_[i], weight);
        known = checkedAt_ == scene.StructureVersion();
    }
    checkedAt_.reset();
    if (scene.StructureVersion() == before) checkedAt_ = before;
}

void BoundClip::Rewind() {
    for (const auto& track : tracks_) track->Rewind();
    for (Left& left : left_) left.Holder = nullptr;
}

}  // namespace scorvex::engine

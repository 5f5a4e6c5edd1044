/*
 * Computes easing curves and runs tweens as coroutines on top of them. A tween applies its
 * progress at once, then waits on a clock shared by the engine's tweens, which wakes its waiters
 * in the Effects phase; after waking, it checks that its owner still lives before it applies
 * anything. While it runs, the owner's lifetime stands in a shared list, from which the current
 * owners are read.
 */
#include "engine/animation/tween.h"

#include <array>
#include <list>
#include <memory>

#include "base/text.h"
#include "engine/core/engine.h"
#include "engine/core/time.h"
#include "engine/scene/node.h"
#include "engine/tasks/waits.h"

namespace scorvex::engine {
namespace {

// Four parabolas of one steepness, 7.5625 = 2.75 squared, which makes them meet at 1: the second
// ends at t = 2/2.75, where 7.5625 * (0.5/2.75)^2 + 0.75 = 1.
float BounceOut(float t) {
    const auto arc = [t](float centre, float floor) { return 7.5625f * (t - centre) * (t - centre) + floor; };
    if (t < 1 / 2.75f) return arc(0, 0);
    if (t < 2 / 2.75f) return arc(1.5f / 2.75f, 0.75f);
    if (t < 2.5f / 2.75f) return arc(2.25f / 2.75f, 0.9375f);
    return arc(2.625f / 2.75f, 0.984375f);
}

/// A shape of easing, given by its "in" form; "out" and "in-out" are mirror images of it.
struct Family {
    std::string_view Name;
    float (*In)(float);
};

// In the order of `Ease`, where each takes three places after `Linear`.
constexpr std::array Families{
    Family{"Sine", [](float t) { return 1 - std::cos(t * Pi / 2); }},
    Family{"Quad", [](float t) { return t * t; }},
    Family{"Cubic", [](float t) { return t * t * t; }},
    Family{"Quart", [](float t) { return t * t * t * t; }},
    Family{"Expo", [](float t) { return (std::exp2(10 * t) - 1) / 1023; }},
    Family{"Back", [](float t) { return t * t * (2.70158f * t - 1.70158f); }},
    Family{"Elastic", [](float t) { return -std::exp2(10 * t - 10) * std::sin((10 * t - 10.75f) * 2 * Pi / 3); }},
    Family{"Bounce", [](float t) { return 1 - BounceOut(1 - t); }},
};
constexpr std::array<std::string_view, 3> Directions{"In", "Out", "InOut"};
static_assert(static_cast<std::size_t>(Ease::Hold) == 1 + Families.size() * Directions.size());

/// Lets tweens move on after the late updates, so that what those place is the ground a tween moves from.
class TweenClock {
public:
    Task<> NextStep() {
        if (!isHooked_) {
            // The source is swapped out before it completes, so a tween that resumes inside the
            // call and asks for the next step gets a fresh source, not the finished one.
            Engine::Current().On(Phase::Effects, Engine::Current(), [this] { std::exchange(due_, {}).TrySetResult(); });
            isHooked_ = true;
        }
        return due_.AsTask();
    }

    /// The lifetimes of the owners of the tweens under way. Shared with each, which may outlive the engine's services
    /// as the program ends.
    std::shared_ptr<std::list<Lifetime>> UnderWay = std::make_shared<std::list<Lifetime>>();

private:
    CompletionSource<> due_;
    bool isHooked_ = false;
};

}  // namespace

float Evaluate(Ease ease, float time) {
    const float t = Clamp01(time);
    // The ends are returned as they are because some shapes miss them: Elastic's formula gives
    // about -0.0005 at 0.
    if (t == 0 || t == 1 || ease == Ease::Linear) return t;
    if (ease == Ease::Hold) return 0;

    // `InOutQuad` is 6, so index 5 selects family 5 / 3 = 1, Quad, and direction 5 % 3 = 2,
    // in-out.
    const std::size_t index = static_cast<std::size_t>(ease) - 1;
    const auto in = Families.at(index / 3).In;
    switch (index % 3) {
        case 0: return in(t);
        case 1: return 1 - in(1 - t);
        default: return t < 0.5f ? in(2 * t) / 2 : 1 - in(2 - 2 * t) / 2;
    }
}

std::optional<Ease> FindEase(std::string_view name) {
    if (EqualsIgnoreCase(name, "Linear")) return Ease::Linear;
    if (EqualsIgnoreCase(name, "Hold")) return Ease::Hold;
    for (std::size_t index = 0; index < Families.size() * 3; ++index) {
        const std::string known = std::string(Directions[index % 3]).append(Families[index / 3].Name);
        if (EqualsIgnoreCase(name, known)) return static_cast<Ease>(index + 1);
    }
    return std::nullopt;
}

std::vector<Owner*> TweenOwners() {
    std::vector<Owner*> owners;
    for (const Lifetime& lifetime : *Engine::Current().Service<TweenClock>().UnderWay) {
        if (Owner* owner = lifetime.GetOwner()) owners.push_back(owner);
    }
    return owners;
}

Task<> Tween(const Owner& owner, float seconds, Ease ease, std::function<void(float)> apply) {
    // `owner` is not touched after this line, since the reference may dangle once the task has
    // waited.
    const Lifetime lifetime = owner.GetLifetime();
    TweenClock& clock = Engine::Current().Service<TweenClock>();
    // Listed until it ends, arrives or is stopped.
    struct Listed {
        std::shared_ptr<std::list<Lifetime>> List;
        std::list<Lifetime>::iterator At;
        Listed(std::shared_ptr<std::list<Lifetime>> list, const Lifetime& lifetime)
            : List(std::move(list)), At(List->insert(List->end(), lifetime)) {}
        Listed(const Listed&) = delete;
        Listed& operator=(const Listed&) = delete;
        // List iterators stay valid while other tweens come and go, so each tween can remove
        // exactly its own entry.
        ~Listed() { List->erase(At); }
    } const listed(clock.UnderWay, lifetime);
    for (const double start = Time::Now(); lifetime.IsAlive(); co_await clock.NextStep()) {
        const auto elapsed = static_cast<float>(Time::Now() - start);
        // A duration of 0 is over on the first pass, so `apply` gets just 1 and the division is
        // not reached; the negated test treats a NaN duration alike.
        const bool isOver = !(elapsed < seconds);
        apply(isOver ? 1 : Evaluate(ease, elapsed / seconds));
        if (isOver) co_return;
    }
}

// The start is read once, at the call. The node can be captured by reference because it is also
// the owner, whose lifetime is checked before each `apply`.
Task<> TweenPosition(Node& node, Vec3 localPosition, float seconds, Ease ease) {
    return Tween(node, node.LocalPosition(), localPosition, seconds, ease,
                 [&node](Vec3 position) { node.SetLocalPosition(position); });
}

Task<> TweenScale(Node& node, Vec3 localScale, float seconds, Ease ease) {
    return Tween(node, node.LocalScale(), localScale, seconds, ease,
                 [&node](Vec3 scale) { node.SetLocalScale(scale); });
}

Task<> TweenRotation(Node& node, Vec3 fromEuler, Vec3 toEuler, float seconds, Ease ease) {
    return Tween(node, fromEuler, toEuler, seconds, ease,
                 [&node](Vec3 euler) { node.SetLocalRotation(Quat::FromEuler(euler)); });
}

}  // namespace scorvex::engine

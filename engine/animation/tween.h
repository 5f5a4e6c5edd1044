#pragma once

#include <functional>
#include <vector>

#include "engine/animation/ease.h"
#include "engine/math/vector.h"
#include "engine/tasks/task.h"

// A tween is a task on scaled time: await several in turn for a sequence, `Stop` one to leave things where they are.
// It ends with its owner.
namespace scorvex::engine {

class Node;

/// Calls `apply` with the eased progress: now with 0, then once a frame, and last with exactly 1.
Task<> Tween(const Owner& owner, float seconds, Ease ease, std::function<void(float)> apply);

/// The owners of the tweens of the current engine that are under way, one for each: none once everything that they
/// move has arrived.
std::vector<Owner*> TweenOwners();

/// The same for a number, vector or colour that goes from `from` to `to`.
template <class T, class Apply>
Task<> Tween(const Owner& owner, T from, T to, float seconds, Ease ease, Apply apply) {
    return Tween(owner, seconds, ease, [=](float t) { apply(t == 1 ? to : LerpUnclamped(from, to, t)); });
}

/// A running tween that can also be finished at once.
class TweenRun {
public:
    TweenRun() = default;
    TweenRun(Task<> task, std::function<void()> finish) : task_(std::move(task)), finish_(std::move(finish)) {}

    const Task<>& AsTask() const { return task_; }
    bool IsPlaying() const { return task_.IsPending(); }
    /// Stops it where it is.
    void Stop() const { task_.Stop(); }
    /// Stops it and applies the value it would have ended on.
    void Complete() const {
        if (!IsPlaying()) return;
        task_.Stop();
        finish_();
    }

private:
    Task<> task_;
    std::function<void()> finish_;
};

/// Goes from `from` to `to` in `seconds`, and back again in as long, ending exactly on `from`.
template <class T, class Apply>
TweenRun TweenThereAndBack(const Owner& owner, T from, T to, float seconds, Ease ease, Apply apply) {
    struct Legs {
        static Task<> Run(const Owner& keeper, T a, T b, float s, Ease e, Apply set) {
            co_await Tween(keeper, a, b, s, e, set);
            co_await Tween(keeper, b, a, s, e, set);
        }
    };
    return {Legs::Run(owner, from, to, seconds, ease, apply), [=] { apply(from); }};
}

Task<> TweenPosition(Node& node, Vec3 localPosition, float seconds, Ease ease = Ease::OutQuad);
Task<> TweenScale(Node& node, Vec3 localScale, float seconds, Ease ease = Ease::OutQuad);
/// Goes through the angles as written, so that from 0 to 720 makes two full turns.
Task<> TweenRotation(Node& node, Vec3 fromEuler, Vec3 toEuler, float seconds, Ease ease = Ease::OutQuad);

}  // namespace scorvex::engine

/*
 * Gathers the scene's renderers, cameras, colliders and lights, and puts off the work on them
 * until somebody needs the result. The cameras step only marks a projection as due; calls that
 * read one, such as those for drawing, backgrounds and targets, carry it out first and share it
 * until it is due again. The gathered lists are rebuilt when the scene's structure version
 * changes, so whatever uses them collects first. The physics step moves the bodies, then compares
 * what the pointer and the triggers meet now with what they met before, and tells listeners of the
 * differences.
 */
#include "engine/world/world.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <utility>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/scene/scene.h"
#include "engine/ui/input.h"
#include "engine/ui/screen.h"
#include "engine/ui/ui_system.h"
#include "engine/world/bodies.h"
#include "engine/world/figure.h"
#include "engine/world/physics.h"
#include "engine/world/shapes.h"
#include "engine/world/world_pass.h"

namespace scorvex::engine {

// The system

WorldSystem& WorldSystem::Current() { return Engine::Current().Service<WorldSystem>(); }

WorldSystem::WorldSystem() : pass_(std::make_unique<Pass>()), dynamics_(std::make_unique<Dynamics>()) {
    Engine::Current().On(Phase::Physics, *this, [this] { RunPhysics(); });
    Engine::Current().On(Phase::Cameras, *this, [this] {
        // What was asked to be drawn once belongs to this step, drawn or not; what is asked from now on, to the next.
        projectionDue_ = true;
        // Nothing has been left out of this step yet. Project reads this flag to tell a first
        // projection from one repeated after the screen was uncovered.
        screenLeftOut_ = false;
        dueOnce_ = std::exchange(once_, {});
        pass_->NextStep();
    });
}

WorldSystem::~WorldSystem() = default;

// Returns at once while the structure version stands, so the accessors can call it freely. The
// spans that they return look into these lists and hold only until the next rebuild.
void WorldSystem::Collect() {
    const Scene& scene = Scene::Current();
    if (collected_ == scene.StructureVersion()) return;
    collected_ = scene.StructureVersion();
    std::vector<Renderer*> before = std::exchange(renderers_, scene.FindComponents<Renderer>());
    // What was projected stays with its renderer.
    if (before != renderers_) pass_->Renumber(before, renderers_);
    for (Renderer* renderer : renderers_) renderer->isFigurePart_ = renderer->GetNode().HasComponent<FigurePart>();
    cameras_ = scene.FindComponents<Camera>();
    colliders_ = scene.FindComponents<Collider>();
    lights_ = scene.FindComponents<Light>();
    // Runs parallel to `renderers_`: each renderer in a sorting group notes the group and the
    // place of that group's first renderer. If renderers 1 and 3 share a group, 1 finds no earlier
    // entry and notes itself, and 3 finds entry 1 and notes 1 too.
    groups_.assign(renderers_.size(), {});
    for (std::uint32_t index = 0; index < renderers_.size(); ++index) {
        auto* group = renderers_[index]->GetNode().GetComponentInParent<SortingGroup>();
        if (!group) continue;
        const auto first = std::ranges::find(groups_, group, &Grouping::Group);
        groups_[index] = {group, first == groups_.end() ? index : first->First};
    }
}

std::size_t WorldSystem::SilhouetteCount() {
    ProjectIfDue();
    return pass_->SilhouetteCount();
}

void WorldSystem::SetBackLight(Color color, Vec3 direction) {
    pass_->BackLightColor = color;
    pass_->BackLightDirection = direction;
}

Color WorldSystem::BackLightColor() const { return pass_->BackLightColor; }

Vec3 WorldSystem::BackLightDirection() const { return pass_->BackLightDirection; }

void WorldSystem::JoinRims(bool join) { pass_->JoinRims = join; }

std::span<Camera* const> WorldSystem::Cameras() {
    Collect();
    // The returned span looks into this list, so the next call overwrites what an earlier caller
    // still holds.
    running_.clear();
    // By depth, keeping the order of the scene among equals: an insertion for the few cameras there are, which
    // takes no room of its own as a sort that keeps order would in every call.
    for (Camera* camera : cameras_) {
        if (!camera->IsRunning()) continue;
        // The place after the equals keeps scene order: with depths 0 and 1 in the list, another 0
        // goes between them and another 1 goes last.
        const auto after = std::ranges::upper_bound(running_, camera->Depth, {}, &Camera::Depth);
        running_.insert(after, camera);
    }
    return running_;
}

std::span<Renderer* const> WorldSystem::Renderers() {
    Collect();
    return renderers_;
}

std::span<Collider* const> WorldSystem::Colliders() {
    Collect();
    return colliders_;
}

std::span<Light* const> WorldSystem::Lights() {
    Collect();
    return lights_;
}

void WorldSystem::Project() {
    // This also collects, so the renderers, lights, groups and version read below belong to the
    // present structure.
    const std::span<Camera* const> cameras = Cameras();
    // With no light about, each renderer's light stays white once the renderers found so far have all been set so.
    if (!lights_.empty() || unlitFor_ != collected_) {
        for (Renderer* renderer : renderers_) {
            Color lit = Color::White();
            if (!lights_.empty() && renderer->IsRunning()) {
                const Vec3 centre = renderer->WorldBounds().Center();
                for (const Light* light : lights_) {
                    // The test of the range also keeps the division below from a zero.
                    if (!light->IsRunning() || light->Range <= 0) continue;
                    const float distance = (light->GetNode().Position() - centre).Length();
                    // The strength falls in a straight line from the intensity at the light to
                    // nothing at its range. At intensity 1, range 10 and distance 5 it is 0.5, so
                    // a pure red light gives a factor of (1, 0.5, 0.5), and two such lights
                    // together (1, 0.25, 0.25). The light's own alpha is replaced by 1, so it
                    // cannot thin the renderer.
                    const float strength = Clamp01(light->Intensity * (1 - distance / light->Range));
                    if (strength > 0) lit = lit * Lerp(Color::White(), light->Color.WithAlpha(1), strength);
                }
            }
            renderer->lit_ = lit;
        }
    }
    // While there are lights this holds no real version, so once the last one has gone the loop
    // runs once more and turns every renderer white again.
    unlitFor_ = lights_.empty() ? collected_ : ~std::uint64_t{0};
    projectionDue_ = false;
    // Projected again once uncovered, the screen's world has no still part in this step: its targets were given.
    pass_->Project(cameras, renderers_, groups_, dueOnce_, Screen::Current().Size(), !screenCovered_, !screenLeftOut_);
    // Set only after the projection, which had to see whether an earlier one in this step left the
    // screen out.
    screenLeftOut_ = screenCovered_;
    // What is drawn once stays for the screen's cameras, which may yet be projected in this step.
    if (!screenLeftOut_) dueOnce_.clear();
}

// Covering asks for nothing: a projection already made in this step stands, and the next one
// leaves the screen's cameras out. Uncovering asks for a new one only if the last did leave them
// out.
void WorldSystem::CoverScreen(bool covered) {
    if (covered == screenCovered_) return;
    screenCovered_ = covered;
    if (!covered && screenLeftOut_) projectionDue_ = true;
}

void WorldSystem::ProjectIfDue() {
    if (projectionDue_) Project();
}

bool WorldSystem::Draw(DrawList& list, Atlas& atlas, const Texture* target) {
    ProjectIfDue();
    const Vec2 size =
        target ? Vec2{static_cast<float>(target->Width), static_cast<float>(target->Height)} : Screen::Current().Size();
    // Tried before the reset below, because a still world's list may be served again as it stands;
    // when this succeeds, `list` is left just as it was filled.
    if (pass_->DrawStillInto(list, atlas, target, size)) return true;
    list.Reset(size);
    return pass_->Draw(list, atlas, target);
}

std::optional<Color> WorldSystem::Background(const Texture* target) {
    ProjectIfDue();
    // The still world's texture takes its background from the frame that was split, so it is
    // looked for before the cameras' own targets.
    if (pass_->IsSplit() && target == pass_->Still().get()) {
        const Pass::Frame& frame = pass_->SplitFrame();
        return frame.Clears ? std::optional(frame.Background) : std::nullopt;
    }
    for (const Pass::Frame& frame : pass_->Frames()) {
        // A null `target` matches the frames that go to the screen. The first match decides alone:
        // if it does not clear, the answer is none, even if a later camera on the same target
        // does.
        if (frame.Target.get() == target && frame.Viewer) {
            return frame.Clears ? std::optional(frame.Background) : std::nullopt;
        }
    }
    return std::nullopt;
}

std::vector<std::shared_ptr<Texture>> WorldSystem::Targets() {
    ProjectIfDue();
    std::vector<std::shared_ptr<Texture>> targets;
    for (const Pass::Frame& frame : pass_->Frames()) {
        // Several cameras may share a texture, which is listed once. The shared pointers keep the
        // textures alive for as long as the caller holds the list.
        if (frame.Target && frame.Viewer && std::ranges::find(targets, frame.Target) == targets.end()) {
            targets.push_back(frame.Target);
        }
    }
    if (pass_->IsSplit()) targets.push_back(pass_->Still());
    return targets;
}

void WorldSystem::KeepStillWorld(bool keep) { pass_->KeepStill = keep; }

std::optional<WorldSystem::StillScroll> WorldSystem::StillScrolled() {
    ProjectIfDue();
    if (!pass_->IsSplit() || !pass_->Scrolled()) return std::nullopt;
    const StillWorld::Scroll& scroll = *pass_->Scrolled();
    // The rectangles are copied, so they outlast the next split; the texture is only pointed at.
    return StillScroll{pass_->Still().get(), scroll.X, scroll.Y, scroll.From, scroll.To, scroll.Redrawn};
}

const Texture* WorldSystem::StillTexture() {
    ProjectIfDue();
    return pass_->IsSplit() ? pass_->Still().get() : nullptr;
}

std::optional<std::int64_t> WorldSystem::StillSerial() {
    ProjectIfDue();
    if (!pass_->IsSplit()) return std::nullopt;
    return pass_->StillSplitSerial();
}

void WorldSystem::DrawMeshOnce(std::shared_ptr<const Mesh> mesh, const Mat4& placement, const WorldMaterial& look,
                               const Camera* camera) {
    if (!mesh) return;
    // Waits in `once_` until the next cameras step takes the whole list, so repeated calls before
    // then add up.
    once_.push_back({nullptr, std::move(mesh), placement, look, const_cast<Camera*>(camera)});
}

// Renderers

Color Renderer::ApplyLook(Color color) const { return PaintLook::Of(*this, lit_, false).Apply(color); }

void Renderer::DrawOnce(const Mat4& placement, const WorldMaterial* look) const {
    WorldSystem::Current().once_.push_back(
        {const_cast<Renderer*>(this), nullptr, placement, look ? std::optional(*look) : std::nullopt, nullptr});
}

// The pointer and the triggers

namespace {

template <class Listener, class Call>
void Tell(Node& node, Call call) {
    for (Listener* listener : node.GetComponents<Listener>()) {
        RunGuarded("A world listener", [&] { call(*listener); });
    }
}

// Touching counts: a box that ends at 2 overlaps one that starts at 2.
bool Overlap(const Bounds& a, const Bounds& b) {
    return a.Min.X <= b.Max.X && b.Min.X <= a.Max.X && a.Min.Y <= b.Max.Y && b.Min.Y <= a.Max.Y && a.Min.Z <= b.Max.Z &&
           b.Min.Z <= a.Max.Z;
}

}  // namespace

// Takes a snapshot of the colliders in each call and casts the ray only if it, the structure or
// some collider differs from the last cast.
Collider* WorldSystem::PointedAt(const Ray& ray) {
    const std::span<Collider* const> colliders = Colliders();
    const std::array<float, 6> cast{ray.Origin.X,    ray.Origin.Y,    ray.Origin.Z,
                                    ray.Direction.X, ray.Direction.Y, ray.Direction.Z};
    // Bit for bit: a zero of the other sign, or a number that is none, may meet another.
    const auto same = [](const auto& a, const auto& b) { return std::memcmp(&a, &b, sizeof a) == 0; };
    PointerCast& last = pointer_;
    last.Now.clear();
    for (const Collider* collider : colliders) {
        const Node& node = collider->GetNode();
        // Switching a collider off, making it a trigger, or changing its layer, place or shape
        // alters its entry and so forces a new cast.
        last.Now.push_back({.Hittable = collider->IsRunning() && !collider->IsTrigger,
                            .Layer = node.Layer(),
                            .Placed = node.WorldSerial(),
                            .Shape = collider->Shape()});
    }
    // Every collider found now is as it was, and the structure stays, so the one met then is there still.
    const bool again =
        last.Colliders == collected_ && same(last.Ray, cast) && last.Now.size() == last.Shapes.size() &&
        std::equal(
            last.Now.begin(), last.Now.end(), last.Shapes.begin(), [&](const ColliderAt& a, const ColliderAt& b) {
                return a.Hittable == b.Hittable && a.Layer == b.Layer && a.Placed == b.Placed && same(a.Shape, b.Shape);
            });
    if (again) return last.Met;
    const auto hit = physics::Raycast(ray, std::numeric_limits<float>::infinity());
    last.Ray = cast;
    last.Colliders = collected_;
    // The snapshot becomes the one to compare with, and the old one's storage is filled again in
    // the next call.
    std::swap(last.Shapes, last.Now);
    // A miss is remembered as null, so a pointer resting over nothing needs no new cast either.
    last.Met = hit ? hit->HitCollider.Get() : nullptr;
    return last.Met;
}

void WorldSystem::RunPhysics() {
    // Comes first, so that the pointer and the triggers meet the bodies where this step has moved
    // them.
    dynamics_->Simulate(Time::Delta());

    // The pointer enters the nearest collider under it, unless a canvas takes it.
    Collider* hovered = nullptr;
    if (Input* input = Engine::Current().FindService<Input>()) {
        auto* ui = Engine::Current().FindService<UiSystem>();
        Camera* camera = Camera::Main();
        if (camera && !(ui && ui->IsPointerOverUi()))
            hovered = PointedAt(camera->ScreenPointToRay(input->PointerPosition()));
    }
    // With no input, no camera, or a canvas under the pointer, `hovered` is still null here, so
    // the collider entered before is left.
    if (hovered_.Get() != hovered) {
        // The new collider is in place before any listener hears of the exit. Both handles are
        // tested before use, as a collider may be gone by then.
        const Handle<Collider> left = std::exchange(hovered_, hovered);
        if (left) Tell<IWorldPointerListener>(left->GetNode(), [](auto& listener) { listener.OnPointerExit(); });
        if (hovered_)
            Tell<IWorldPointerListener>(hovered_->GetNode(), [](auto& listener) { listener.OnPointerEnter(); });
    }

    // Triggers and what touches them, each pair once.
    touchingNow_.clear();
    // Fetched anew, since the pointer's listeners may have changed the scene. The pairs are all
    // gathered before a trigger listener runs.
    const std::span<Collider* const> colliders = Colliders();
    for (Collider* trigger : colliders) {
        if (!trigger->IsRunning() || !trigger->IsTrigger) continue;
        const Bounds area = trigger->WorldBounds();
        for (Collider* other : colliders) {
            if (other == trigger || !other->IsRunning() || &other->GetNode() == &trigger->GetNode()) continue;
            // Two triggers meet in both of their passes, and the order of their addresses keeps
            // one. With A below B, A's pass adds (A, B) and B's pass skips A. The order holds from
            // step to step, so the pair is recognised again.
            if (other->IsTrigger && other < trigger) continue;
            if (Overlap(area, other->WorldBounds())) touchingNow_.emplace_back(trigger, other);
        }
    }
    const auto has = [](const auto& pairs, const auto& pair) {
        return std::ranges::any_of(pairs, [&](const auto& p) {
            return p.first.Get() == pair.first.Get() && p.second.Get() == pair.second.Get();
        });
    };
    // Exits are told before enters. A collider that was switched off forms no pair now and so gets
    // its exit, while a pair with a collider that no longer exists is dropped silently.
    for (const auto& pair : touching_) {
        if (!pair.first || !pair.second || has(touchingNow_, pair)) continue;
        Collider& trigger = *pair.first;
        Collider& other = *pair.second;
        Tell<ITriggerListener>(trigger.GetNode(), [&](auto& listener) { listener.OnTriggerExit(other); });
        if (pair.second)
            Tell<ITriggerListener>(other.GetNode(), [&](auto& listener) { listener.OnTriggerExit(trigger); });
    }
    for (const auto& pair : touchingNow_) {
        if (has(touching_, pair)) continue;
        if (!pair.first || !pair.second) continue;
        Collider& trigger = *pair.first;
        Collider& other = *pair.second;
        Tell<ITriggerListener>(trigger.GetNode(), [&](auto& listener) { listener.OnTriggerEnter(other); });
        // The trigger's listeners have just run and may have removed either collider.
        if (pair.first && pair.second) {
            Tell<ITriggerListener>(other.GetNode(), [&](auto& listener) { listener.OnTriggerEnter(trigger); });
        }
    }
    // This step's pairs become the ones to compare with: a pair met in two steps running is told
    // of its enter in the first and of nothing in the second.
    touching_.swap(touchingNow_);
}

}  // namespace scorvex::engine

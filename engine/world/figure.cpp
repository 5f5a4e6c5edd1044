#include "engine/world/figure.h"

#include <bit>
#include <cmath>

#include "engine/scene/fields.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/world/camera.h"
#include "engine/world/shapes.h"

namespace scorvex::engine {
namespace {

/// Within this many degrees of the viewer, the figure shows its front; as far from behind, its back.
constexpr float FrontAngle = 60;
/// A bone that points almost at the viewer is drawn no shorter than this part of its picture.
constexpr float ShortestAlong = 0.35f;
/// The distance towards the viewer between parts one `Depth` apart, in world units.
constexpr float DepthStep = 0.01f;

/// How many parts ahead a figure asks for what it reads of them.
constexpr std::size_t Lookahead = 2;

Vec3 Flat(Vec3 vector) { return {vector.X, 0, vector.Z}; }

/// `vector` in the plane of the screen.
Vec3 OnScreen(Vec3 vector, Vec3 viewForward) { return vector - viewForward * Dot(vector, viewForward); }

/// The figure that `node` belongs to: its topmost bone with a `CutOutFigure`, or the node itself.
const Node& FigureOf(const Node& node) {
    const Node* figure = &node;
    for (const Node* up = &node; up; up = up->Parent()) {
        if (up->GetComponent<CutOutFigure>()) figure = up;
    }
    return *figure;
}

/// What a pose leaves on a part's node.
std::array<float, 7> LeftOn(const Node& node) {
    const Vec3 at = node.LocalPosition();
    const Quat turn = node.LocalRotation();
    return {at.X, at.Y, at.Z, turn.X, turn.Y, turn.Z, turn.W};
}

/// Whether two runs of floats hold the same bits: a zero of the other sign, or a number that is none, may pose a part
/// otherwise.
template <std::size_t Count>
bool SameBits(const std::array<float, Count>& a, const std::array<float, Count>& b) {
    // Folded by hand, which the compiler does in a few vector steps, where `memcmp` of an odd length is a call.
    const auto x = std::bit_cast<std::array<std::uint32_t, Count>>(a);
    const auto y = std::bit_cast<std::array<std::uint32_t, Count>>(b);
    std::uint32_t differ = 0;
    for (std::size_t i = 0; i < Count; ++i) differ |= x[i] ^ y[i];
    return differ == 0;
}

}  // namespace

CutOutFigure::Eye CutOutFigure::EyeOf(const Node& camera) {
    Eye eye{.Forward = camera.Forward(), .Right = camera.Rotation() * Vec3::Right()};
    eye.ScreenUp = Cross(eye.Forward, eye.Right).Normalized();
    const Vec3 rises = OnScreen(Vec3::Up(), eye.Forward);
    if (rises.LengthSquared() > 1e-6f) eye.Rises = rises.Length();
    const Vec3 across = Flat(eye.Forward);
    eye.LooksAcross = across.LengthSquared() > 1e-6f;
    if (eye.LooksAcross) eye.Across = across.Normalized();
    return eye;
}

const CutOutFigure::Eye& CutOutFigure::EyeFrom(const Node& camera) {
    const Quat turn = camera.Rotation();
    // Compared bit for bit: a zero of the other sign may give another eye.
    const auto bits = [](Quat q) { return std::bit_cast<std::array<float, 4>>(q); };
    if (!eyeTurn_ || !SameBits(bits(*eyeTurn_), bits(turn))) {
        eye_ = EyeOf(camera);
        eyeTurn_ = turn;
    }
    return eye_;
}

void CutOutFigure::Pose(FigurePart& part, SpriteRenderer& renderer, const Node& figure, View view, bool facesLeft,
                        const Eye& eye, Posed& last) {
    SpriteRenderer* const sprite = &renderer;
    if (!part.FrontSize) part.FrontSize = sprite->Size;
    // A part that names no pictures of its own, such as a weapon or its flash, shows its sprite's from every side.
    const bool turns = part.Front || part.Back || part.Side;
    const AssetRef<Picture>& picture = !turns                              ? sprite->Sprite
                                       : view == CutOutFigure::View::Front ? part.Front
                                       : view == CutOutFigure::View::Back  ? part.Back
                                                                           : part.Side;
    if (turns) sprite->SetEnabled(static_cast<bool>(picture));
    if (!picture) return;
    // A copy of a picture counts its holders, in memory of its own: most frames show the same.
    if (sprite->Sprite != picture) sprite->Sprite = picture;
    sprite->Size = view == CutOutFigure::View::Side && part.SideSize.X > 0 ? part.SideSize : *part.FrontSize;
    sprite->FlipX = view == CutOutFigure::View::Side && facesLeft;

    Node& node = part.GetNode();
    const Node* bone = node.Parent();
    if (!bone) return;

    // Most bones of a figure at rest keep their place in the world from one frame to the next, and so may the parts
    // that hang on them.
    const std::uint32_t boneSerial = bone->WorldSerial();
    const std::uint32_t figureSerial = part.Along ? figure.WorldSerial() : 0;
    const Vec3 viewForward = eye.Forward;
    const Vec3 viewRight = eye.Right;
    const std::array<float, 13> from{
        viewForward.X,     viewForward.Y,  viewForward.Z,           viewRight.X,     viewRight.Y,
        viewRight.Z,       sprite->Size.X, sprite->Size.Y,          sprite->Pivot.X, sprite->Pivot.Y,
        part.FrontSize->X, part.Depth,     part.Along ? 1.0f : 0.0f};
    if (boneSerial == last.Bone && figureSerial == last.Figure && SameBits(from, last.From) &&
        SameBits(LeftOn(node), last.Left)) {
        if (part.Along) {
            sprite->Size.X = last.Width;
            sprite->FlipX = false;
        }
        return;
    }

    Vec3 up;
    // Where the middle of the picture lies from the bone, in the world: it decides what is nearer the viewer.
    Vec3 middle;
    if (part.Along) {
        // The picture's width runs along the bone's forward axis, shortened as that turns towards the viewer. Only
        // what the axis reaches sideways and what it rises show: across the ground towards or away from the viewer
        // it would climb the screen as the camera looks down, and a gun aimed at the viewer would hang down the chest
        // or one aimed away stand over the head. Aimed straight at the viewer, it is short, and out to the figure's
        // own side.
        const Vec3 forward = bone->Forward();
        Vec3 along = viewRight * Dot(forward, viewRight) + eye.ScreenUp * (forward.Y * eye.Rises);
        const float length = along.Length();
        const float outwards = Dot(figure.Rotation() * Vec3::Right(), viewRight) < 0 ? -1.f : 1.f;
        along = length > 0.05f ? along * (1 / length) : viewRight * outwards;
        sprite->Size.X *= std::max(length, ShortestAlong);
        up = Cross(viewForward, along);
        sprite->FlipX = false;
        middle = forward * ((0.5f - sprite->Pivot.X) * part.FrontSize->X);
    } else {
        const Vec3 boneUp = bone->Rotation() * Vec3::Up();
        up = OnScreen(boneUp, viewForward);
        if (up.LengthSquared() < 1e-4f) up = Cross(viewForward, viewRight);
        middle = boneUp * ((0.5f - sprite->Pivot.Y) * sprite->Size.Y);
    }
    node.SetRotation(Quat::LookRotation(viewForward, up.Normalized()));
    // Moving a part along the line of sight keeps its place on the screen and changes only what it covers: a limb
    // that reaches away from the viewer goes behind the body, one that reaches out towards it in front.
    // What is nearer is what is nearer across the ground: how high a part hangs does not put it in front.
    const float reach = eye.LooksAcross ? Dot(middle, eye.Across) : 0;
    node.SetPosition(bone->Position() + viewForward * (reach - part.Depth * DepthStep));
    last = {.Bone = boneSerial, .Figure = figureSerial, .From = from, .Left = LeftOn(node), .Width = sprite->Size.X};
}

void CutOutFigure::Prefetch(const Part& part) {
    const auto bytes = [](const void* at, std::size_t count) {
        for (std::size_t offset = 0; offset < count; offset += 64) {
            __builtin_prefetch(static_cast<const char*>(at) + offset);
        }
    };
    bytes(part.Part, sizeof(FigurePart));
    if (part.Sprite) bytes(part.Sprite, sizeof(SpriteRenderer));
}

std::vector<CutOutFigure::Part>& CutOutFigure::Parts() {
    const std::uint64_t version = Scene::Current().StructureVersion();
    if (partsVersion_ == version) return parts_;
    partsVersion_ = version;
    parts_.clear();
    // Depth first, each node before its children, switched off or not.
    const auto collect = [this](const auto& self, const Node& node) -> void {
        for (Node* child : node.Children()) {
            if (auto* part = child->GetComponent<FigurePart>()) {
                parts_.push_back({part, child->GetComponent<SpriteRenderer>(), &FigureOf(*child)});
            }
            self(self, *child);
        }
    };
    collect(collect, GetNode());
    return parts_;
}

void CutOutFigure::OnLateUpdate() {
    const Camera* camera = Camera::Main();
    if (!camera) return;
    const Eye& eye = EyeFrom(camera->GetNode());
    const Vec3 viewForward = eye.Forward;
    const Vec3 viewRight = eye.Right;
    const Vec3 toViewer = Flat(viewForward * -1);
    const Vec3 facing = Flat(GetNode().Forward());
    if (toViewer.LengthSquared() > 1e-6f && facing.LengthSquared() > 1e-6f) {
        const float cosine = Dot(toViewer.Normalized(), facing.Normalized());
        const float degrees = std::acos(std::clamp(cosine, -1.0f, 1.0f)) * 57.29578f;
        seen_ = degrees <= FrontAngle ? View::Front : degrees >= 180 - FrontAngle ? View::Back : View::Side;
        facesLeft_ = Dot(facing, viewRight) < 0;
    }
    // Switching a sprite on or off changes the scene's structure: the parts are found again in the next frame, and
    // a hook that it runs cannot leave a part here that has gone. Nothing ends without changing the structure, so
    // while it is as the parts were found in, all of them are there still.
    const Scene& scene = Scene::Current();
    std::vector<Part>& parts = Parts();
    for (std::size_t i = 0; i < parts.size(); ++i) {
        Part& part = parts[i];
        const bool found = scene.StructureVersion() == partsVersion_;
        // A part, its sprite and its node lie apart in memory: while all are known to be there, those of a few parts
        // ahead are asked for, so that they are at hand when their turn comes.
        if (found) {
            if (i + 2 * Lookahead < parts.size()) Prefetch(parts[i + 2 * Lookahead]);
            if (i + Lookahead < parts.size()) parts[i + Lookahead].Part->GetNode().Prefetch();
        }
        if (part.Sprite && (found || (part.Part->IsAlive() && part.Sprite->IsAlive()))) {
            Pose(*part.Part, *part.Sprite, *part.Figure, seen_, facesLeft_, eye, part.Last);
        }
    }
}

SCORVEX_COMPONENT(FigurePart, Component, Front, Back, Side, SideSize, Depth, Along)
SCORVEX_COMPONENT(CutOutFigure, Component)

}  // namespace scorvex::engine

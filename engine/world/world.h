#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "engine/assets/picture.h"
#include "engine/core/handle.h"
#include "engine/math/transform.h"
#include "engine/render/draw_list.h"

namespace scorvex::engine {

class Atlas;
class Camera;
class Collider;
class ComponentRegistry;
class Dynamics;
class Font;
class Light;
struct Mesh;
struct Ray;
class Renderer;
class Texture;
struct WorldMaterial;
struct DrawnOnce;

/// Draws the world through its cameras, and runs its colliders and bodies. The first camera, renderer or collider
/// starts it.
///
/// In the cameras step of each frame every running camera, lowest depth first, sorts the renderers that it can see
/// and projects them to its screen. `Draw` then turns that into a draw list, as `UiSystem::Draw` does the canvases,
/// so that the window puts the world under the canvases; a test or a benchmark calls it itself.
class WorldSystem final : public Owner {
public:
    static WorldSystem& Current();
    WorldSystem();
    ~WorldSystem() override;

    /// The running cameras, lowest depth first.
    std::span<Camera* const> Cameras();
    std::span<Renderer* const> Renderers();
    std::span<Collider* const> Colliders();
    std::span<Light* const> Lights();

    /// Sorts and projects what the cameras see now. Each cameras step asks for it, and the first of the calls below
    /// that follows does it, so that a frame that nobody draws costs no projection.
    void Project();
    /// Fills `list` with what the cameras that draw into `target`, or into the screen, saw since the last cameras
    /// step. Returns whether any camera draws there. The first one leaves its background to the drawer to clear to.
    bool Draw(DrawList& list, Atlas& atlas, const Texture* target = nullptr);
    /// The background of the first camera that draws into `target`, if it clears.
    std::optional<Color> Background(const Texture* target);
    /// The render textures of the running cameras, and the one of the still world when it is kept.
    std::vector<std::shared_ptr<Texture>> Targets();
    /// Keeps the still world of the first camera that draws into the screen in a render texture of the screen's size,
    /// which is then one of the `Targets`: the renderers that have painted the same for a while and that nothing
    /// drawn before them that changes, or lies over something that does, overlaps. The screen's list shows that
    /// texture under the rest, in place of them, so that a frame drawn by its changes draws one texel each where it
    /// drew the ground, the grid and what stands on it. The picture stays the same. A window that keeps what it
    /// shows asks for it. The parts of the rest that moved by less than `HeldParts::Reach` from where they were last
    /// drawn are drawn there again, so that a figure that idles is drawn anew only as its motion adds up.
    void KeepStillWorld(bool keep);
    /// Where the still world's texture of this step shows the still world of an earlier step moved by whole pixels,
    /// as while the camera glides by whole pixels: that texture's pixels moved by `X` rightwards and `Y` upwards, in
    /// the pixels of its list, hold all of it but what came into the screen and `Redrawn`. `From` and `To` name the
    /// still worlds, as `StillSerial` counts them.
    struct StillScroll {
        const Texture* Of = nullptr;
        int X = 0;
        int Y = 0;
        std::int64_t From = 0;
        std::int64_t To = 0;
        /// Where the texture is drawn anew besides what came into the screen, in the pixels of its list.
        std::vector<Rect> Redrawn;
    };
    std::optional<StillScroll> StillScrolled();
    /// Names the still world of this step, while there is one.
    std::optional<std::int64_t> StillSerial();
    /// The texture of the still world of this step, while there is one.
    const Texture* StillTexture();
    /// While opaque canvases cover the whole screen, the cameras that draw into it are left out of the projections,
    /// and `Draw` and `Targets` have nothing of them, nor of the still world: what nobody sees costs nothing. Those
    /// that draw into render textures go on, as canvases may show them. Once uncovered, the screen's cameras are
    /// projected again at the next call, in the same cameras step too, then without the still world until the next.
    void CoverScreen(bool covered);

    /// The bodies and joints, simulated while the game lets them run; then the pointer enter and exit of colliders,
    /// and the triggers. The physics step does it in each frame.
    void RunPhysics();
    Dynamics& Simulation() { return *dynamics_; }

    /// Draws `mesh` once, in the next cameras step only, at `placement` with `look`, through `camera` or every camera
    /// that draws layer 0.
    void DrawMeshOnce(std::shared_ptr<const Mesh> mesh, const Mat4& placement, const WorldMaterial& look,
                      const Camera* camera = nullptr);

    /// The light from behind the figures, as a shader's global: it rims each part of a cut-out figure, on the side
    /// that it comes from, in its colour (clear for none). `direction` is the way it shines, in the world.
    void SetBackLight(Color color, Vec3 direction);
    Color BackLightColor() const;
    Vec3 BackLightDirection() const;
    /// Whether a part is drawn over its rim as one polygon where it can be, as it is unless told otherwise, or after
    /// it, as two: the pictures are the same, and one polygon costs the renderer less. The game never turns it off;
    /// tests do, to compare the two.
    void JoinRims(bool join);

    /// How many white copies of pictures, which outlines and glows are drawn with, are held; each goes within some
    /// frames of its picture. Only tests ask, to see that they go.
    std::size_t SilhouetteCount();

private:
    friend class Renderer;
    class Pass;
    using Once = DrawnOnce;
    struct Grouping;

    void Collect();
    void ProjectIfDue();
    /// The nearest collider that the pointer's ray meets.
    Collider* PointedAt(const Ray& ray);

    std::unique_ptr<Pass> pass_;
    std::unique_ptr<Dynamics> dynamics_;
    std::uint64_t collected_ = ~std::uint64_t{0};
    std::vector<Camera*> cameras_;
    std::vector<Camera*> running_;
    std::vector<Renderer*> renderers_;
    std::vector<Collider*> colliders_;
    std::vector<Light*> lights_;
    /// The renderers found when they were last all given a white light, with no light about; none while there is one.
    std::uint64_t unlitFor_ = ~std::uint64_t{0};
    std::vector<Grouping> groups_;
    std::vector<Once> once_;
    /// The cameras step asked for a projection that no one has needed yet, with what it was to draw once.
    bool projectionDue_ = false;
    /// The screen is covered, and this step's projection left its cameras out.
    bool screenCovered_ = false;
    bool screenLeftOut_ = false;
    std::vector<Once> dueOnce_;

    // The pointer and the triggers.
    /// A collider as the pointer's ray last met it or passed it by.
    struct ColliderAt {
        bool Hittable = false;
        int Layer = 0;
        std::uint32_t Placed = 0;
        std::array<float, 6> Shape{};
    };
    /// The pointer's last ray, the colliders as it found them and the one it met: while the ray stays where it was and
    /// so do the colliders, it meets the same one again.
    struct PointerCast {
        std::array<float, 6> Ray{};
        std::uint64_t Colliders = ~std::uint64_t{0};
        std::vector<ColliderAt> Shapes;
        std::vector<ColliderAt> Now;
        Collider* Met = nullptr;
    };
    PointerCast pointer_;
    Handle<Collider> hovered_;
    std::vector<std::pair<Handle<Collider>, Handle<Collider>>> touching_;
    std::vector<std::pair<Handle<Collider>, Handle<Collider>>> touchingNow_;
};

/// Adds the world's components.
void RegisterWorldComponents(ComponentRegistry& registry);

}  // namespace scorvex::engine

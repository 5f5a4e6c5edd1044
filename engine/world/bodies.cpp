/*
 * Runs the scene's rigid bodies, character joints and box colliders in a Bullet world and writes
 * the outcome back to their nodes. Simulate first calls Sync, which collects the components anew
 * when the scene's structure version has changed and then brings bodies, joints, walls and the
 * floor in or out of the world, in that order. Fixed steps follow, each with a correction of
 * drifted joints, and only then are places, speeds and sleep copied to the components. State owns
 * the Bullet objects, and whatever is in the world must be taken out before it is freed.
 */
#include "engine/world/bodies.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "engine/scene/fields.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/world/physics.h"

namespace scorvex::engine {

SCORVEX_COMPONENT(RigidBody, Component, Shape, Center, Size, Mass, IsKinematic, UseGravity, DetectCollisions)
SCORVEX_COMPONENT(CharacterJoint, Component, ConnectedBody, Axis, SwingAxis, LowTwistLimit, HighTwistLimit, Swing1Limit,
                  Swing2Limit, EnableProjection, ProjectionDistance)

void RigidBody::AddForce(Vec3 force, ForceMode mode) {
    // An impulse is divided by the mass, so 10 on a Mass of 2 adds a speed of 5; in any other mode
    // the vector is added as a speed unchanged. The sum waits here until Refresh hands it to a
    // simulated body.
    pendingVelocity_ = pendingVelocity_ + (mode == ForceMode::Impulse ? force * (1 / std::max(Mass, 1e-3f)) : force);
}

void CharacterJoint::OnCreated() {
    // Taken at creation, so that the pose the joint was built in counts as its rest, not one
    // reached later.
    if (ConnectedBody) RestFrame();
}

const Mat4& CharacterJoint::RestFrame() {
    if (!rested_ && ConnectedBody) {
        // This node's frame as seen from the connected body's node. It is computed once and then
        // frozen, because the twist and swing limits are measured from it. Without a connected
        // body nothing is frozen, and a later call tries again.
        rest_ = ConnectedBody->GetNode().LocalToWorld().Inverse() * GetNode().LocalToWorld();
        rested_ = true;
    }
    return rest_;
}

namespace {

constexpr float Gravity = 9.81f;
/// What a body loses of its speed and its spin each second; a limp body spins down soon, as cloth and flesh do.
constexpr float LinearDamping = 0.05f;
constexpr float AngularDamping = 0.5f;
/// Slower than this, for long enough, a body sleeps: slow enough that a limb sinking to the ground is not stopped.
constexpr float SleepingSpeed = 0.2f;
constexpr float SleepingSpin = 0.3f;
constexpr float Friction = 0.8f;
/// What holds a round body back as it rolls or spins on the ground.
constexpr float RollingFriction = 0.05f;
/// How much of a joint's overstep is put right in each step.
constexpr float StopCorrection = 0.8f;
/// The size of a shapeless body, by which it resists turning.
constexpr float PointSize = 0.1f;

btVector3 ToBullet(Vec3 v) { return {v.X, v.Y, v.Z}; }
Vec3 FromBullet(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
btQuaternion ToBullet(Quat q) { return {q.X, q.Y, q.Z, q.W}; }
Quat FromBullet(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }

/// A node's place in the world, without its scale.
btTransform PlaceOf(const Node& node) { return btTransform(ToBullet(node.Rotation()), ToBullet(node.Position())); }

float Radians(float degrees) { return degrees * std::numbers::pi_v<float> / 180; }

/// The joint's frame in its own node: x along the twist axis, y along the swing axis made square to it.
btMatrix3x3 JointAxes(const CharacterJoint& joint) {
    // A zero Axis falls back to x. The swing axis loses its part along the twist axis: with Axis
    // (1,0,0) and SwingAxis (1,1,0), y becomes (0,1,0) and z (0,0,1).
    btVector3 x = ToBullet(joint.Axis);
    if (x.length2() < 1e-8f) x = {1, 0, 0};
    x.normalize();
    btVector3 y = ToBullet(joint.SwingAxis);
    y -= x * x.dot(y);
    // The swing axis was zero or parallel to the twist axis, so any square direction will do. The
    // helper vector is chosen not to lie near x, since their cross product would then be almost
    // zero.
    if (y.length2() < 1e-8f) y = x.cross(std::abs(x.x()) < 0.9f ? btVector3{1, 0, 0} : btVector3{0, 1, 0});
    y.normalize();
    const btVector3 z = x.cross(y);
    // The matrix takes its values row by row, so the three axes become its columns.
    return {x.x(), y.x(), z.x(), x.y(), y.y(), z.y(), x.z(), y.z(), z.z()};
}

btTransform FromMatrix(const Mat4& m) {
    // Normalizing the transformed unit axes drops the node's scale, which the basis of a rigid
    // body's frame must not carry.
    const Vec3 x = m.TransformVector({1, 0, 0}).Normalized();
    const Vec3 y = m.TransformVector({0, 1, 0}).Normalized();
    const Vec3 z = m.TransformVector({0, 0, 1}).Normalized();
    return btTransform(btMatrix3x3(x.X, y.X, z.X, x.Y, y.Y, z.Y, x.Z, y.Z, z.Z), ToBullet(m.Translation()));
}

std::unique_ptr<btCollisionShape> MakeShape(const RigidBody& body) {
    // Keeps zero and negative sizes from giving a shape without volume. Size holds full widths,
    // while Bullet takes radii and half widths, hence the halving below.
    const Vec3 size{std::max(body.Size.X, 1e-3f), std::max(body.Size.Y, 1e-3f), std::max(body.Size.Z, 1e-3f)};
    switch (body.Shape) {
        // The small ball only supplies a resistance to turning; Refresh gives a body without a
        // shape an empty collision mask.
        case BodyShape::None: return std::make_unique<btSphereShape>(PointSize / 2);
        case BodyShape::Sphere: return std::make_unique<btSphereShape>(size.X / 2);
        // Bullet's capsule height runs between the centres of its two caps, so the diameter is
        // taken off: 0.4 wide and 1.8 tall gives a radius of 0.2 and a height of 1.4. One that is
        // wider than tall becomes a ball.
        case BodyShape::Capsule: return std::make_unique<btCapsuleShape>(size.X / 2, std::max(0.f, size.Y - size.X));
        case BodyShape::Box: {
            auto box = std::make_unique<btBoxShape>(ToBullet(size * 0.5f));
            // The rounding of a box's edges must stay well inside a small box.
            box->setMargin(std::min(box->getMargin(), std::min({size.X, size.Y, size.Z}) / 4));
            return box;
        }
    }
    return std::make_unique<btSphereShape>(PointSize / 2);
}

int DepthOf(const Node& node) {
    int depth = 0;
    for (const Node* up = node.Parent(); up; up = up->Parent()) ++depth;
    return depth;
}

}  // namespace

struct Dynamics::State {
    struct Body {
        Handle<RigidBody> component;
        std::unique_ptr<btCollisionShape> shape;
        std::unique_ptr<btRigidBody> body;
        /// From the node to the middle of the shape.
        btTransform offset;
        int depth = 0;
        bool simulated = false;
        bool collides = false;
        bool falls = false;
    };
    struct Joint {
        Handle<CharacterJoint> component;
        // Plain pointers into bodies. They outlast sorting, since the vector holds each body by
        // pointer, and Collect clears the joints before it frees any body.
        Body* own = nullptr;
        Body* connected = nullptr;
        std::unique_ptr<btGeneric6DofSpring2Constraint> constraint;
    };
    struct Static {
        Handle<BoxCollider> collider;
        std::unique_ptr<btBoxShape> shape;
        std::unique_ptr<btCollisionObject> object;
        bool inWorld = false;
    };

    // The world keeps pointers to these four objects, so they stand before it and are destroyed
    // after it.
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};

    std::vector<std::unique_ptr<Body>> bodies;
    std::vector<Joint> joints;
    std::vector<Static> statics;
    btStaticPlaneShape floorShape{{0, 1, 0}, 0};
    btCollisionObject floor;
    // The height at which the floor is in the world now; empty while it is out.
    std::optional<float> floorAt;
    // All bits set means that nothing has been collected yet; any other version makes the next
    // Sync call Collect.
    std::uint64_t structure = ~std::uint64_t{0};

    State() {
        world.setGravity({0, -Gravity, 0});
        floor.setCollisionShape(&floorShape);
        floor.setFriction(Friction);
    }

    // The bodies, joints and walls are declared after the world and die before it, so each must
    // leave it here first. Joints go ahead of bodies because a constraint refers to both of its
    // bodies.
    ~State() {
        for (Joint& joint : joints) Unjoin(joint);
        for (auto& body : bodies) Leave(*body);
        for (Static& wall : statics) {
            if (wall.inWorld) world.removeCollisionObject(wall.object.get());
        }
        if (floorAt) world.removeCollisionObject(&floor);
    }

    void Unjoin(Joint& joint) {
        if (joint.constraint) world.removeConstraint(joint.constraint.get());
        joint.constraint.reset();
    }

    void Leave(Body& body) {
        // The simulated flag records whether the body is in the world, so a second call does
        // nothing.
        if (body.simulated) world.removeRigidBody(body.body.get());
        body.simulated = false;
    }

    // Collect moves entries out of bodies while it searches them; the emptied ones count as null
    // and match no component.
    static RigidBody* ComponentOf(const std::unique_ptr<Body>& body) { return body ? body->component.Get() : nullptr; }

    Body* Find(const RigidBody* component) {
        if (!component) return nullptr;
        const auto found = std::ranges::find(bodies, component, ComponentOf);
        return found == bodies.end() ? nullptr : found->get();
    }

    /// The bodies, joints and walls of the scene as it is now built.
    void Collect(std::uint32_t staticLayers) {
        const Scene& scene = Scene::Current();
        // Every constraint is dropped, as the bodies it points to may go below. Join makes them
        // again, and because the rest frame is kept in the component, the limits still count from
        // the same pose.
        for (Joint& joint : joints) Unjoin(joint);
        joints.clear();

        std::vector<std::unique_ptr<Body>> kept;
        for (RigidBody* component : scene.FindComponents<RigidBody>()) {
            auto found = std::ranges::find(bodies, component, ComponentOf);
            if (found != bodies.end()) {
                // A known body moves over whole, with its speed and its place in the world. Its
                // shape, mass and centre are those read when it was made.
                kept.push_back(std::move(*found));
                continue;
            }
            auto body = std::make_unique<Body>();
            body->component = component;
            body->shape = MakeShape(*component);
            btVector3 inertia{0, 0, 0};
            const float mass = std::max(component->Mass, 1e-3f);
            // Without this the inertia would stay zero, which Bullet takes as a body that cannot
            // be turned.
            body->shape->calculateLocalInertia(mass, inertia);
            // No motion state is given, so places are set on and read from the body itself.
            btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, body->shape.get(), inertia);
            info.m_linearDamping = LinearDamping;
            info.m_angularDamping = AngularDamping;
            info.m_friction = Friction;
            info.m_rollingFriction = RollingFriction;
            info.m_spinningFriction = RollingFriction;
            info.m_linearSleepingThreshold = SleepingSpeed;
            info.m_angularSleepingThreshold = SleepingSpin;
            body->body = std::make_unique<btRigidBody>(info);
            body->offset = btTransform(btQuaternion::getIdentity(), ToBullet(component->Center));
            kept.push_back(std::move(body));
        }
        for (auto& body : bodies) {
            // What is still here belongs to components that are gone, and has to leave the world
            // before the assignment below frees it.
            if (body) Leave(*body);
        }
        bodies = std::move(kept);
        // Worked out again for kept bodies too, since a node may have come under another parent.
        for (auto& body : bodies) body->depth = DepthOf(body->component->GetNode());
        // Parents are placed before their children, which they carry.
        std::ranges::stable_sort(bodies, {}, [](const auto& body) { return body->depth; });

        for (CharacterJoint* component : scene.FindComponents<CharacterJoint>()) {
            Body* own = Find(component->GetComponent<RigidBody>());
            Body* connected = Find(component->ConnectedBody ? component->ConnectedBody.Get() : nullptr);
            // A joint needs two different bodies that are both in the list; otherwise it is left
            // out until the next Collect.
            if (own && connected && own != connected) joints.push_back({component, own, connected, nullptr});
        }

        std::vector<Static> walls;
        for (BoxCollider* collider : scene.FindComponents<BoxCollider>()) {
            // The layers are a bit mask: a node on layer 3 counts when the bit worth 8 is set.
            if (collider->IsTrigger || (staticLayers >> collider->GetNode().Layer() & 1u) == 0) continue;
            // A box beside a RigidBody is no wall: the body has its own shape and would strike
            // against the box.
            if (collider->GetComponent<RigidBody>()) continue;
            auto found = std::ranges::find(statics, collider, [](const Static& wall) { return wall.collider.Get(); });
            if (found != statics.end()) {
                walls.push_back(std::move(*found));
                continue;
            }
            // The lengths of the transformed unit axes give the scale along each side, so a Size
            // of (2,1,1) on a node scaled by 3 has half widths of (3,1.5,1.5). The size is fixed
            // here; place and turn are renewed by each Sync.
            const Mat4& matrix = collider->GetNode().LocalToWorld();
            const Vec3 scale{matrix.TransformVector({1, 0, 0}).Length(), matrix.TransformVector({0, 1, 0}).Length(),
                             matrix.TransformVector({0, 0, 1}).Length()};
            const Vec3 half{std::abs(collider->Size.X * scale.X) / 2, std::abs(collider->Size.Y * scale.Y) / 2,
                            std::abs(collider->Size.Z * scale.Z) / 2};
            Static wall{collider, std::make_unique<btBoxShape>(ToBullet(half)), std::make_unique<btCollisionObject>(),
                        false};
            // Half of the smallest half width is a quarter of the full width, the same bound as in
            // MakeShape.
            wall.shape->setMargin(std::min(wall.shape->getMargin(), std::min({half.X, half.Y, half.Z}) / 2));
            wall.object->setCollisionShape(wall.shape.get());
            wall.object->setFriction(Friction);
            walls.push_back(std::move(wall));
        }
        // What was kept has been moved out; the rest has gone from the scene.
        for (Static& wall : statics) {
            if (wall.object && wall.inWorld) world.removeCollisionObject(wall.object.get());
        }
        statics = std::move(walls);
    }

    /// Brings each body into the simulation, or out of it, by its component's flags; a body that starts falls from
    /// where its node is, at rest, with the pushes that it was given meanwhile.
    void Refresh(Body& body) {
        RigidBody& component = *body.component;
        const bool simulated = component.IsRunning() && !component.IsKinematic;
        const bool collides = component.DetectCollisions && component.Shape != BodyShape::None;
        const bool falls = component.UseGravity;
        // Bullet takes the collision filter when a body is added, so a changed flag means taking
        // it out and adding it again. A body that was already simulated keeps its place and speed
        // through this, as only a start resets them.
        if (simulated != body.simulated || collides != body.collides || falls != body.falls) {
            const bool starts = simulated && !body.simulated;
            Leave(body);
            body.collides = collides;
            body.falls = falls;
            if (simulated) {
                btRigidBody& rigid = *body.body;
                if (starts) {
                    rigid.setWorldTransform(PlaceOf(component.GetNode()) * body.offset);
                    rigid.setLinearVelocity({0, 0, 0});
                    rigid.setAngularVelocity({0, 0, 0});
                    rigid.clearForces();
                }
                const int group = btBroadphaseProxy::DefaultFilter;
                // Bodies meet walls and the floor but not one another. With an empty mask they
                // meet nothing.
                const int mask = collides ? btBroadphaseProxy::StaticFilter : 0;
                world.addRigidBody(&rigid, group, mask);
                // Must follow addRigidBody, which gives the body the gravity of the world and
                // would overwrite this.
                rigid.setGravity(falls ? btVector3{0, -Gravity, 0} : btVector3{0, 0, 0});
                rigid.activate(true);
                body.simulated = true;
            }
        }
        if (body.simulated && component.pendingVelocity_ != Vec3{}) {
            body.body->setLinearVelocity(body.body->getLinearVelocity() + ToBullet(component.pendingVelocity_));
            // Setting a speed does not wake a sleeping body, so without this the push would have
            // no effect on one at rest.
            body.body->activate(true);
        }
        // Pushes to a body that is not simulated are kept until it starts.
        if (body.simulated) component.pendingVelocity_ = {};
    }

    void Join(Joint& joint) {
        // Sync refreshes the bodies before the joints, so a constraint whose body has just left
        // the world is removed here, before the next step could use it.
        const bool holds = joint.component && joint.own->simulated && joint.connected->simulated;
        if (!holds) {
            Unjoin(joint);
            return;
        }
        // A standing constraint is kept as it is; axes and limits are read only when one is made.
        if (joint.constraint) return;
        CharacterJoint& component = *joint.component;
        const btMatrix3x3 axes = JointAxes(component);
        // The joint turns about this node's origin, but Bullet counts from the middle of the
        // shape. With a Center of (0,0.5,0) the pivot therefore lies at (0,-0.5,0) in the body.
        const btTransform inOwn = joint.own->offset.inverse() * btTransform(axes);
        // The same pivot and axes as seen from the connected body in the rest pose. In that pose
        // both frames coincide, so all three angles are zero.
        btTransform inConnected = joint.connected->offset.inverse() * FromMatrix(component.RestFrame());
        inConnected.setBasis(inConnected.getBasis() * axes);
        // The connected body is the constraint's A and this one its B; Project relies on that
        // order.
        joint.constraint = std::make_unique<btGeneric6DofSpring2Constraint>(*joint.connected->body, *joint.own->body,
                                                                            inConnected, inOwn, RO_XYZ);
        btGeneric6DofSpring2Constraint& constraint = *joint.constraint;
        // Equal lower and upper limits of zero lock the two pivots together, leaving only turns.
        constraint.setLinearLowerLimit({0, 0, 0});
        constraint.setLinearUpperLimit({0, 0, 0});
        // The middle one of the three angles becomes ambiguous at 90 degrees, so this swing stops
        // just short of it.
        const float swing1 = Radians(std::clamp(component.Swing1Limit, 0.f, 89.f));
        const float swing2 = Radians(std::clamp(component.Swing2Limit, 0.f, 180.f));
        // The library measures the turn of the connected body from this one's; the limits say the opposite.
        constraint.setAngularLowerLimit({-Radians(component.HighTwistLimit), -swing1, -swing2});
        // Turning the sign round also swaps the ends: a twist from -20 to 70 degrees becomes -70
        // to 20.
        constraint.setAngularUpperLimit({-Radians(component.LowTwistLimit), swing1, swing2});
        // Limits hold firmly, so that a limb does not sag past them under its own weight.
        for (int axis = 3; axis < 6; ++axis) constraint.setParam(BT_CONSTRAINT_STOP_ERP, StopCorrection, axis);
        // The second argument keeps the two joined bodies from colliding with each other.
        world.addConstraint(&constraint, true);
    }

    /// Puts each body that has drifted off its joint back onto it.
    void Project() {
        for (Joint& joint : joints) {
            if (!joint.constraint || !joint.component->EnableProjection) continue;
            btRigidBody& own = *joint.own->body;
            // The pivot as the connected body carries it, against the pivot as this body carries
            // it: the gap between them is the drift.
            const btVector3 held =
                joint.connected->body->getWorldTransform() * joint.constraint->getFrameOffsetA().getOrigin();
            const btVector3 at = own.getWorldTransform() * joint.constraint->getFrameOffsetB().getOrigin();
            // Smaller gaps are left to the solver. With a ProjectionDistance of 0.1, a drift of
            // 0.08 stays and one of 0.12 is closed completely. Only the position is moved; turn
            // and speed remain.
            if ((held - at).length() <= joint.component->ProjectionDistance) continue;
            btTransform moved = own.getWorldTransform();
            moved.setOrigin(moved.getOrigin() + (held - at));
            own.setWorldTransform(moved);
        }
    }
};

Dynamics::Dynamics() : state_(std::make_unique<State>()) {}

Dynamics::~Dynamics() = default;

void Dynamics::SetRunning(bool running) {
    running_ = running;
    // Time left over from before a pause is not made up afterwards.
    if (!running) owed_ = 0;
}

void Dynamics::Sync() {
    State& state = *state_;
    const std::uint64_t structure = Scene::Current().StructureVersion();
    if (structure != state.structure) {
        state.structure = structure;
        // This comes before all the rest, so that the loops below work on the scene's present
        // components.
        state.Collect(StaticLayers);
    }
    for (auto& body : state.bodies) {
        if (body->component) state.Refresh(*body);
    }
    for (State::Joint& joint : state.joints) state.Join(joint);
    for (State::Static& wall : state.statics) {
        const bool present = wall.collider && wall.collider->IsRunning();
        if (present) {
            const Node& node = wall.collider->GetNode();
            // Set on every Sync, so a wall follows its node. The centre goes through the node's
            // whole transform, scale included.
            wall.object->setWorldTransform(
                btTransform(ToBullet(node.Rotation()), ToBullet(node.TransformPoint(wall.collider->Center))));
        }
        if (present != wall.inWorld) {
            if (present) {
                // Walls and the floor leave their own group out of the mask, so they are never
                // tested against each other.
                state.world.addCollisionObject(wall.object.get(), btBroadphaseProxy::StaticFilter,
                                               btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
            } else {
                state.world.removeCollisionObject(wall.object.get());
            }
            wall.inWorld = present;
        }
    }
    // Both are optional, so this covers a floor that appears, goes away or changes height; the
    // last takes it out and adds it again.
    if (state.floorAt != Floor) {
        if (state.floorAt) state.world.removeCollisionObject(&state.floor);
        state.floorAt = Floor;
        if (Floor) {
            // The plane passes through its own origin and faces up, so its height comes from the
            // transform alone.
            state.floor.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, *Floor, 0)));
            state.world.addCollisionObject(&state.floor, btBroadphaseProxy::StaticFilter,
                                           btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
        }
    }
}

void Dynamics::Simulate(float seconds) {
    if (!running_) return;
    Sync();
    State& state = *state_;
    // A long frame can owe no more than MostSteps steps: the simulation then runs slow instead of
    // falling ever further behind. Negative time counts as none.
    owed_ = std::min(owed_ + std::max(seconds, 0.f), Step * MostSteps);
    // Within a ten-thousandth of a step counts as a whole one, so that frames of exactly a sixtieth never fall behind.
    while (owed_ >= Step * 0.9999f) {
        // The remainder waits for the next frame: of 2.6 steps owed, two are run and 0.6 is kept.
        owed_ = std::max(0.f, owed_ - Step);
        // With zero substeps Bullet advances by exactly the given time in one step and does no
        // time keeping of its own; owed_ does that here.
        state.world.stepSimulation(Step, 0, Step);
        // Done after each step, so that the next one starts from joined limbs.
        state.Project();
        ++steps_;
    }
    for (auto& body : state.bodies) {
        // Bodies that are not simulated leave their nodes alone, so whatever else moves those
        // nodes has its way.
        if (!body->component || !body->simulated) continue;
        RigidBody& component = *body->component;
        // Takes the shape's offset off again to get the node's place: an upright body at height 3
        // with a Center of (0,1,0) puts its node at height 2.
        const btTransform place = body->body->getWorldTransform() * body->offset.inverse();
        Node& node = component.GetNode();
        node.SetRotation(FromBullet(place.getRotation()));
        node.SetPosition(FromBullet(place.getOrigin()));
        component.velocity_ = FromBullet(body->body->getLinearVelocity());
        component.sleeping_ = body->body->getActivationState() == ISLAND_SLEEPING;
    }
}

}  // namespace scorvex::engine

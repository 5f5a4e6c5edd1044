/*
 * Checks the scene tree, its components and its signals, mostly by recording hooks in one shared
 * list and comparing it with the exact sequence expected. Probe, and later the classes built on
 * Noting, append to that list, and a test can act from inside a hook through React. Tests change
 * the tree, step frames of the fixture's engine, and then read the list. World rotations and scene
 * searches, which are kept between calls, are instead compared with a plain recomputation after
 * each change.
 */
#include "engine/scene/scene.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <random>
#include <thread>

#include <glm/gtc/quaternion.hpp>
#include <gmock/gmock.h>

#include "base/failures.h"
#include "engine/core/time.h"
#include "engine/scene/fields.h"
#include "engine/tasks/waits.h"
#include "tests/support/engine/engine_fixture.h"

namespace scorvex::engine {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

// Shared by the whole file and not locked: the one test that uses another thread only posts a
// function from it, and the append itself happens within a frame. It outlives each test, so the
// fixture empties it.
std::vector<std::string> calls;

// Leaves the list empty, so that the next check sees only what came after this one.
std::vector<std::string> TakeCalls() { return std::exchange(calls, {}); }

// Not a Component itself; it lets the tests hold and search for components by an interface that
// they implement.
struct IMarker {
    virtual ~IMarker() = default;
};

/// Notes every hook as "node hook", and then lets the test act.
class Probe : public Component {
public:
    static const RecordType& Table();

    OptionalHandle<Node> Friend;
    std::vector<Handle<IMarker>> Markers;
    // May be left empty. It runs inside the hook, so whatever it destroys, switches or moves
    // happens while the engine is still calling hooks.
    std::function<void(std::string_view hook)> React;

    using Component::Expose;

private:
    // The entry is written before React runs. React may destroy this very node or set off further
    // hooks, and their entries must follow this one.
    void Note(const std::string& hook) {
        calls.push_back(GetNode().Name() + " " + hook);
        if (React) React(hook);
    }
    void OnCreated() override { Note("created"); }
    void OnEnabled() override { Note("enabled"); }
    void OnFirstFrame() override { Note("first"); }
    void OnUpdate() override { Note("update"); }
    void OnLateUpdate() override { Note("late"); }
    void OnDisabled() override { Note("disabled"); }
    void OnDestroyed() override { Note("destroyed"); }
    void OnPause(bool paused) override { Note(paused ? "paused" : "resumed"); }
    void OnQuit() override { Note("quit"); }
};

// Adds no fields, so it uses the Table that it inherits from Probe. Being both a Probe and an
// IMarker, it serves the tests of subclasses and interfaces.
class MarkedProbe final : public Probe, public IMarker {};

// Lists the fields by which a copy or a loaded template finds its references; the tests of both
// rely on Friend and Markers being here.
SCORVEX_COMPONENT(Probe, Component, Friend, Markers)

class SceneTest : public testing::Test, protected test::TestEngine {
protected:
    SceneTest() { calls.clear(); }

    static Probe& MakeProbe(const std::string& name, Node* parent = nullptr) {
        return Node::Create(name, parent).AddComponent<Probe>();
    }
};

// The phases are subscribed to out of order, so the expected sequence can only come from the
// engine's own order of phases.
TEST_F(SceneTest, AFrameRunsItsStepsInOrder) {
    Probe& probe = MakeProbe("a");
    Engine& engine = Engine::Current();
    const auto note = [](const char* step) { return [step] { calls.push_back(step); }; };
    engine.On(Phase::Draw, probe, note("draw"));
    engine.On(Phase::Layout, probe, note("layout"));
    engine.On(Phase::Animation, probe, note("animation"));
    engine.On(Phase::Input, probe, note("input"));
    engine.On(Phase::Cameras, probe, note("cameras"));
    engine.On(Phase::Effects, probe, note("effects"));
    engine.On(Phase::Physics, probe, note("physics"));
    engine.On(Phase::BeforeLayout, probe, note("before layout"));
    engine.On(Phase::Sound, probe, note("sound"));
    EndOfFrame().Then(probe, note("end of frame"));
    NextFrame().Then(probe, note("task"));
    // Joined at once, so the function is in the queue before the first frame starts. It runs in
    // that frame, after input and before the first hooks of components.
    std::thread([&, queue = engine.MainThread()] { queue->Post(note("posted")); }).join();
    // Destruction waits for the end of the frame, so the probe still gets all its hooks of the
    // first frame.
    probe.GetNode().Destroy();

    // Two frames are stepped but only one leaves entries: the listeners belong to the probe, and
    // end with it at the close of the first.
    Step(2);
    EXPECT_THAT(calls, ElementsAre("a created", "a enabled", "input", "posted", "a first", "a update", "task",
                                   "animation", "a late", "physics", "effects", "before layout", "cameras", "layout",
                                   "draw", "sound", "end of frame", "a disabled", "a destroyed"));
}

TEST_F(SceneTest, HooksFollowTheActiveFlagsOfAllAncestors) {
    Node& root = Node::Create("root");
    root.SetActive(false);
    Probe& child = MakeProbe("child", &root);
    // Here the component is off but its node is on; in the next line the node itself is off. The
    // first is still created once the root is switched on, without being enabled; the second gets
    // no hook at all.
    MakeProbe("off", &root).SetEnabled(false);
    MakeProbe("never", &root).GetNode().SetActive(false);
    Step();
    EXPECT_THAT(TakeCalls(), IsEmpty());

    root.SetActive(true);
    Step();
    EXPECT_THAT(TakeCalls(), ElementsAre("child created", "child enabled", "off created", "child first", "child update",
                                         "child late"));

    // Both hooks come at once, between frames, and the first-frame hook is not repeated for a
    // component that has already had it.
    child.SetEnabled(false);
    child.SetEnabled(true);
    Step();
    EXPECT_THAT(TakeCalls(), ElementsAre("child disabled", "child enabled", "child update", "child late"));

    // Every component that is enabled is disabled before any is destroyed. "off" was never
    // enabled, so it is only destroyed, and "never" was never created, so it hears nothing.
    root.DestroyNow();
    EXPECT_THAT(TakeCalls(), ElementsAre("child disabled", "child destroyed", "off destroyed"));
}

TEST_F(SceneTest, HandlesHoldUntilTheEndOfTheFrameAndNeverComeBack) {
    const Handle<Probe> probe = MakeProbe("a");
    probe->GetNode().Destroy();
    EXPECT_TRUE(probe);
    Step();

    // Made after the old probe is gone, so that it could take over its place in memory. The old
    // handle must stay empty even then, and must not compare equal to the new one.
    const Handle<Probe> successor = MakeProbe("b");
    EXPECT_FALSE(probe);
    EXPECT_TRUE(probe == nullptr);
    EXPECT_FALSE(probe == successor);
    EXPECT_THROW(probe->SetEnabled(false), NullReferenceException);
}

TEST_F(SceneTest, ACallbackMayDestroyItsOwnTreeAtOnce) {
    Probe& parent = MakeProbe("parent");
    Probe& killer = MakeProbe("killer", &parent.GetNode());
    MakeProbe("victim", &parent.GetNode());
    Step();
    // The hook destroys the tree that holds its own component and then still reads its node's
    // name, so both objects have to last until the hook returns.
    killer.React = [&](std::string_view hook) {
        if (hook != "update") return;
        parent.GetNode().DestroyNow();
        calls.push_back(killer.GetNode().Name() + " returns");
    };

    TakeCalls();
    Step();
    // The victim has no update here, because it was destroyed before its turn came. The whole tree
    // is disabled from the parent down before the first is destroyed.
    EXPECT_THAT(calls,
                ElementsAre("parent update", "killer update", "parent disabled", "killer disabled", "victim disabled",
                            "parent destroyed", "killer destroyed", "victim destroyed", "killer returns"));
    EXPECT_EQ(Scene::Current().ObjectCount(), 0u);
}

// Hooks change the tree at random while it is being walked, and afterwards each probe's own
// sequence must still be well formed. The fixed seed makes a failure repeat.
TEST_F(SceneTest, HooksStayPairedWhateverTheyDoToTheTree) {
    std::mt19937 random(7);
    std::vector<Handle<Probe>> probes;
    int budget = 0;
    // Called from inside hooks, and its actions set off more hooks that call it again. The budget
    // of 20 a round bounds that recursion; a pick that is already destroyed costs nothing.
    const auto meddle = [&](std::string_view) {
        Probe* one = probes[random() % probes.size()].Get();
        Probe* other = probes[random() % probes.size()].Get();
        if (!one || budget-- <= 0) return;
        Node& node = one->GetNode();
        // Cases 0 to 4 come up once in eight each, and 5 to 7 share the default, so three in eight
        // actions move a node.
        switch (random() % 8) {
            case 0: return node.DestroyNow();
            case 1: return node.Destroy();
            case 2: return one->DestroyNow();
            case 3: return one->SetEnabled(!one->IsEnabled());
            case 4: return node.SetActive(!node.IsActiveSelf());
            // A node is not put under itself or its own descendants, which SetParent refuses with
            // an exception. An empty or unsuitable pick makes the node a root instead.
            default: return node.SetParent(other && !other->GetNode().IsWithin(node) ? &other->GetNode() : nullptr);
        }
    };
    for (int round = 0; round < 300; ++round) {
        probes.clear();
        for (int i = 0; i < 8; ++i) {
            // Each probe after the first hangs below a random earlier one, so a round starts as a
            // single tree. The name, such as 12.3, is unique over all rounds and has no space,
            // which the split below needs.
            probes.emplace_back(
                MakeProbe(fmt::format("{}.{}", round, i), i ? &probes[random() % i]->GetNode() : nullptr));
            // Set only after the probe is made, so its creation is not disturbed and the handles
            // used as parents still hold.
            probes.back()->React = meddle;
        }
        budget = 20;
        // What is left is then destroyed from the front, reading the roots afresh each time, since
        // the hooks may still move or destroy other nodes.
        Step(2);
        while (!Scene::Current().Roots().empty()) Scene::Current().Roots().front()->DestroyNow();
    }

    std::map<std::string, std::string> stories;
    // Cuts at the first space and keeps it: "12.3 update" adds " update" to the story of 12.3.
    for (const std::string& call : calls) stories[call.substr(0, call.find(' '))] += call.substr(call.find(' '));
    for (const auto& [name, story] : stories) {
        // A probe is created once, destroyed once and last, and updated only between an enabled
        // and its disabled, however often that pair repeats.
        ASSERT_THAT(story, testing::MatchesRegex(" created( enabled( first)?( update| late)* disabled)* destroyed"))
            << name;
    }
    EXPECT_EQ(Scene::Current().ObjectCount(), 0u);
    // An exception thrown in a hook would have been logged, so an empty log shows that none of the
    // random actions failed.
    EXPECT_THAT(TakeLog(), IsEmpty());
}

TEST_F(SceneTest, AFailingHookIsReportedWithItsPlaceAndTheFrameGoesOn) {
    MakeProbe("bad", &Node::Create("root")).React = [](std::string_view hook) {
        if (hook == "update") throw InvalidOperationException("broken");
    };
    // Made after the failing probe, so its update comes after the exception in the same frame.
    MakeProbe("good");
    Step();
    EXPECT_THAT(calls, testing::Contains("good update"));
    EXPECT_THAT(TakeLog(), ElementsAre(testing::AllOf(HasSubstr("Probe on root/bad"), HasSubstr("broken"))));
}

TEST_F(SceneTest, ACopyPointsIntoItselfButKeepsOuterReferences) {
    Node& outside = Node::Create("outside");
    Probe& original = MakeProbe("root");
    auto& inner = Node::Create("inner", &original.GetNode()).AddComponent<MarkedProbe>();
    original.Friend = inner.GetNode();
    // One marker lies inside the tree that is copied and one outside it, so a single list shows
    // both rules.
    original.Markers = {inner, outside.AddComponent<MarkedProbe>()};
    inner.Friend = outside;
    // A disabled component is copied as disabled, so the copy of inner is created without being
    // enabled.
    inner.SetEnabled(false);
    inner.GetNode().SetLocalPosition({1, 2, 3});

    TakeCalls();
    // No frame is stepped before the check, so the hooks of the copy have run by the time
    // Instantiate returns.
    Probe& copy = Instantiate(original, &outside);
    EXPECT_THAT(calls, ElementsAre("root created", "root enabled", "inner created"));
    Node& innerCopy = copy.GetNode().Child(0);
    // References into the copied tree lead to the matching node or component of the copy; those to
    // "outside" still lead to the original target.
    EXPECT_EQ(copy.Friend.Get(), &innerCopy);
    EXPECT_EQ(copy.Markers.at(0).Get(), innerCopy.GetComponent<IMarker>());
    EXPECT_EQ(copy.Markers.at(1).Get(), outside.GetComponent<IMarker>());
    EXPECT_EQ(innerCopy.GetComponent<Probe>()->Friend.Get(), &outside);
    EXPECT_EQ(innerCopy.LocalPosition(), (Vec3{1, 2, 3}));
}

TEST_F(SceneTest, SearchesAcceptSubclassesAndSkipWhatIsSwitchedOff) {
    Node& root = Node::Create("root");
    Node& hidden = Node::Create("hidden", &root);
    auto& first = Node::Create("deep", &hidden).AddComponent<MarkedProbe>();
    auto& second = Node::Create("shown", &root).AddComponent<MarkedProbe>();
    hidden.SetActive(false);

    EXPECT_THAT(root.GetComponentsInChildren<Probe>(), ElementsAre(&second));
    EXPECT_THAT(root.GetComponentsInChildren<Probe>(Search::IncludeInactive), ElementsAre(&first, &second));
    EXPECT_EQ(Scene::Current().FindComponent<IMarker>(), &second);
    // A search of the scene by name skips the node because its parent is off, whereas the path
    // given to FindChild reaches it.
    EXPECT_EQ(Scene::Current().FindNode("deep"), nullptr);
    EXPECT_EQ(root.FindChild("hidden/deep"), &first.GetNode());
    // HasComponent asks for the exact class, unlike the searches above, which accept a MarkedProbe
    // as a Probe.
    EXPECT_FALSE(second.GetNode().HasComponent<Probe>());
    EXPECT_TRUE(second.GetNode().HasComponent<MarkedProbe>());

    hidden.SetAsLastSibling();
    EXPECT_THAT(root.Children(), ElementsAre(&second.GetNode(), &hidden));
    // The new parent lies below root itself, so the move would close a loop; it is refused with an
    // exception.
    EXPECT_THROW(root.SetParent(&first.GetNode()), InvalidOperationException);
}

TEST_F(SceneTest, TransformsComposeAndFollowTheirParents) {
    const auto expectNear = [](Vec3 actual, Vec3 expected) { EXPECT_LT(Distance(actual, expected), 1e-3f); };
    Node& parent = Node::Create("parent");
    Node& child = Node::Create("child", &parent);
    child.SetLocalPosition({0, 0, 1});
    expectNear(child.Position(), {0, 0, 1});

    parent.SetLocalPosition({10, 0, 0});
    parent.SetLocalScale({2, 2, 2});
    parent.SetLocalRotation(Quat::FromEuler({0, 90, 0}));
    // The child's (0, 0, 1) is scaled to (0, 0, 2), turned by 90 degrees about Y to (2, 0, 0), and
    // moved by 10 to (12, 0, 0).
    expectNear(child.Position(), {12, 0, 0});
    expectNear(child.InverseTransformPoint({14, 0, 0}), {0, 0, 1});
    // Turned under a parent that is scaled unevenly, a node's matrix shears, and its inverse still undoes it.
    Node& leaf = Node::Create("leaf", &child);
    leaf.SetLocalScale({1, 3, 0.5f});
    leaf.SetLocalRotation(Quat::FromEuler({30, 0, 45}));
    Node& tip = Node::Create("tip", &leaf);
    tip.SetLocalRotation(Quat::FromEuler({0, 60, 10}));
    tip.SetLocalPosition({1, -2, 4});
    expectNear(tip.InverseTransformPoint(tip.TransformPoint({0.5f, 7, -3})), {0.5f, 7, -3});
    // In leaf's space (1, -2, 4) is where tip stands, so seen from tip it is the origin.
    expectNear(tip.InverseTransformPoint(leaf.TransformPoint({1, -2, 4})), {});

    // Leaving the parent in place writes its scale, turn and shift into the child's local values,
    // so the child stays where it was in the world.
    child.SetParentInPlace(nullptr);
    expectNear(child.LocalPosition(), {12, 0, 0});
    expectNear(child.LocalScale(), {2, 2, 2});
    expectNear(child.Forward(), Vec3::Right());

    child.LookAt({12, 5, 5});
    // The target lies as far up as ahead, which is a pitch of -45 degrees. Euler gives angles from
    // 0 upwards, hence 315, and 330 for -30 in the next check.
    expectNear(child.Rotation().Euler(), {315, 0, 0});
    expectNear(Quat::FromEuler({20, 200, -30}).Euler(), {20, 200, 330});
    // Between opposite directions no single axis is given, so this turn needs a choice of its own
    // and must still end up pointing down.
    expectNear(Quat::FromTo(Vec3::Up(), -Vec3::Up()) * Vec3::Up(), -Vec3::Up());

    // A scale of zero has no inverse; the answer is the origin and not infinities or NaN.
    parent.SetLocalScale({});
    expectNear(parent.InverseTransformPoint({1, 2, 3}), {});
}

// Caches of what was made from a node's place compare it bit for bit, so turning and composing give glm's numbers to
// the last bit, zeros of either sign among them.
TEST(TransformTest, TurnsAndProductsGiveGlmsNumbersToTheBit) {
    // Compares bytes, because == takes 0.0 and -0.0 for equal and a NaN for unequal to itself. The
    // sizes must agree for that to make sense.
    const auto same = [](const auto& a, const auto& b) {
        static_assert(sizeof a == sizeof b);
        return std::memcmp(&a, &b, sizeof a) == 0;
    };
    std::mt19937 random(7);
    std::uniform_real_distribution<float> spread(-2, 2);
    const std::array<float, 5> edges{0.0f, -0.0f, 1.0f, -1.0f, 1e-30f};
    // About a quarter of the numbers are taken from the edges, so signed zeros and tiny values
    // meet ordinary ones often. The quaternions are not of unit length, so the formulas must agree
    // for more than true rotations.
    const auto any = [&] { return random() % 4 == 0 ? edges[random() % edges.size()] : spread(random); };
    for (int i = 0; i < 2000; ++i) {
        SCOPED_TRACE(i);
        const Quat a{any(), any(), any(), any()};
        const Quat b{any(), any(), any(), any()};
        const Vec3 v{any(), any(), any()};
        // This glm constructor takes W first, while Quat is written with W last; mixing the two
        // orders would compare different rotations.
        const glm::quat ga(a.W, a.X, a.Y, a.Z);
        const glm::quat product = ga * glm::quat(b.W, b.X, b.Y, b.Z);
        EXPECT_TRUE(same(a * b, Quat{product.x, product.y, product.z, product.w}));
        const glm::vec3 turned = ga * glm::vec3(v.X, v.Y, v.Z);
        EXPECT_TRUE(same(a * v, Vec3{turned.x, turned.y, turned.z}));

        const Mat4 placed = Mat4::Compose(v, a, {any(), any(), any()});
        Mat4 other;
        for (float& number : other.M) number = any();
        glm::mat4 left, right;
        // Copied as raw numbers, which works because M keeps its columns one after another as glm
        // does.
        std::memcpy(&left, placed.M.data(), sizeof left);
        std::memcpy(&right, other.M.data(), sizeof right);
        EXPECT_TRUE(same(placed * other, left * right));
    }
    // A matrix's columns are its turned axes, scaled.
    const Quat turn = Quat::FromEuler({30, 200, -45});
    // The scale of -0.0 shows that the signs of zeros survive in the second column.
    const Mat4 placed = Mat4::Compose({1, 2, 3}, turn, {2, -0.0f, 0.5f});
    EXPECT_TRUE(same(Vec3{placed.M[0], placed.M[1], placed.M[2]}, turn * Vec3::Right() * 2));
    EXPECT_TRUE(same(Vec3{placed.M[4], placed.M[5], placed.M[6]}, turn * Vec3::Up() * -0.0f));
    EXPECT_TRUE(same(Vec3{placed.M[8], placed.M[9], placed.M[10]}, turn * Vec3::Forward() * 0.5f));
}

// The world rotation is kept from one call to the next, and must follow whatever turns or moves the node's branch.
TEST_F(SceneTest, AWorldRotationFollowsEveryChangeAboveIt) {
    Node& root = Node::Create("root");
    Node& other = Node::Create("other");
    Node& middle = Node::Create("middle", &root);
    Node& leaf = Node::Create("leaf", &middle);
    other.SetLocalRotation(Quat::FromEuler({10, 0, 0}));
    leaf.SetLocalRotation(Quat::FromEuler({0, 0, 15}));
    // From the root down, as a node's parent is turned before the node.
    const auto product = [&] {
        std::vector<const Node*> branch;
        for (const Node* up = &leaf; up; up = up->Parent()) branch.insert(branch.begin(), up);
        Quat expected = branch.front()->LocalRotation();
        for (std::size_t i = 1; i < branch.size(); ++i) expected = expected * branch[i]->LocalRotation();
        return expected;
    };
    const std::vector<std::pair<const char*, std::function<void()>>> changes{
        {"root turns", [&] { root.SetLocalRotation(Quat::FromEuler({0, 90, 0})); }},
        {"middle turns", [&] { middle.SetLocalRotation(Quat::FromEuler({30, 0, 0})); }},
        {"leaf turns", [&] { leaf.SetLocalRotation(Quat::FromEuler({0, 0, 45})); }},
        {"middle moves to another root", [&] { middle.SetParent(&other); }},
        {"the other root turns", [&] { other.SetRotation(Quat::FromEuler({0, 0, 60})); }},
        {"leaf goes up to the root", [&] { leaf.SetParent(&other); }},
        {"leaf becomes a root", [&] { leaf.SetParent(nullptr); }},
    };
    // Each change starts from the tree that the last one left. At the end leaf is a root, which is
    // why moving "other" no longer concerns it.
    for (const auto& [name, change] : changes) {
        // Reading the rotation first makes the node keep a value. Without this a change that fails
        // to discard it could go unnoticed.
        static_cast<void>(leaf.Rotation());
        // Its serial tells that its matrix was worked out anew.
        const std::uint32_t serial = leaf.WorldSerial();
        change();
        EXPECT_EQ(leaf.Rotation(), product()) << name;
        EXPECT_LT(Distance(leaf.Forward(), product() * Vec3::Forward()), 1e-6f) << name;
        EXPECT_NE(leaf.WorldSerial(), serial) << name;
    }
    // Setting what a node holds already leaves its matrix, and its serial, as they were, and so does moving a node
    // that is not above it.
    const std::uint32_t serial = leaf.WorldSerial();
    const std::uint32_t otherSerial = other.WorldSerial();
    leaf.SetLocalRotation(leaf.LocalRotation());
    other.SetLocalPosition(other.LocalPosition() + Vec3{1, 0, 0});
    EXPECT_EQ(leaf.WorldSerial(), serial);
    EXPECT_NE(other.WorldSerial(), otherSerial);
}

/// Notes the moves that its node tells of.
class MoveCounter final : public Component {
public:
    static const RecordType& Table();
    int Moves = 0;

private:
    void OnNodeChanged(NodeChange change) override { Moves += change == NodeChange::Moved ? 1 : 0; }
};

SCORVEX_COMPONENT(MoveCounter, Component)

TEST_F(SceneTest, ANodeTellsOfAMoveOnlyWhenItsPlaceChanges) {
    Node& node = Node::Create("node");
    auto& counter = node.AddComponent<MoveCounter>();
    node.SetLocalPosition({1, 2, 3});
    node.SetLocalPosition({1, 2, 3});
    // The node is a root, so its world position equals its local one, and this sets what it
    // already holds.
    node.SetPosition({1, 2, 3});
    EXPECT_EQ(counter.Moves, 1);
    node.SetLocalPosition({1, 2, 4});
    EXPECT_EQ(counter.Moves, 2);
    EXPECT_EQ(node.Position(), (Vec3{1, 2, 4}));
}

// A search of the whole scene is kept from one call to the next, and must follow every change that could alter it.
TEST_F(SceneTest, AWholeSceneSearchFollowsEveryChangeOfTheTree) {
    Scene& scene = Scene::Current();
    // Walks the tree from its roots without the kept search. The lists are compared in order, so a
    // change of siblings' places counts as well as one of members.
    const auto walked = [&](Search search) {
        std::vector<Probe*> all;
        for (Node* root : scene.Roots()) {
            if (search == Search::IncludeInactive || root->IsActive()) {
                for (Probe* probe : root->GetComponentsInChildren<Probe>(search)) all.push_back(probe);
            }
        }
        return all;
    };
    Probe& a = MakeProbe("a");
    Node& b = Node::Create("b", &a.GetNode());
    Probe* c = nullptr;
    Probe* d = nullptr;
    Probe* e = nullptr;
    // The order of these steps is fixed: early ones make the probes that c, d and e point to, and
    // later ones use and destroy them.
    const std::vector<std::pair<const char*, std::function<void()>>> changes{
        {"a component is added", [&] { b.AddComponent<Probe>(); }},
        {"nodes are added below", [&] { c = &MakeProbe("c", &b), d = &MakeProbe("d", &b); }},
        {"a node is switched off", [&] { b.SetActive(false); }},
        {"and on", [&] { b.SetActive(true); }},
        {"children change places", [&] { c->GetNode().SetAsLastSibling(); }},
        {"a node moves to another parent", [&] { d->GetNode().SetParent(&a.GetNode()); }},
        {"a root is made", [&] { e = &MakeProbe("e"); }},
        {"a root is switched off", [&] { e->GetNode().SetActive(false); }},
        {"a component is destroyed", [&] { c->DestroyNow(); }},
        {"a node is destroyed at the end of the frame", [&] { d->GetNode().Destroy(), Step(); }},
        {"a node becomes a root", [&] { b.SetParent(nullptr); }},
        {"a root is destroyed", [&] { b.DestroyNow(); }},
    };
    for (const auto& [name, change] : changes) {
        // Both kinds of search are made before the change, so that each has a kept result that
        // could be out of date.
        static_cast<void>(scene.FindComponents<Probe>());
        static_cast<void>(scene.FindComponents<Probe>(Search::IncludeInactive));
        change();
        EXPECT_EQ(scene.FindComponents<Probe>(), walked(Search::ActiveOnly)) << name;
        EXPECT_EQ(scene.FindComponents<Probe>(Search::IncludeInactive), walked(Search::IncludeInactive)) << name;
    }

    // A hook that searches while its tree is being destroyed no longer finds it.
    std::vector<Probe*> seen;
    // By now "a" is the only active probe left in the scene, so a search that still saw the tree
    // being destroyed would return it.
    a.React = [&](std::string_view hook) {
        if (hook == "disabled") seen = scene.FindComponents<Probe>();
    };
    static_cast<void>(scene.FindComponents<Probe>());
    a.GetNode().DestroyNow();
    EXPECT_THAT(seen, IsEmpty());
}

TEST_F(SceneTest, LoadingASceneSparesOnlyWhatIsKept) {
    Scene& scene = Scene::Current();
    Node& battle = scene.CreateTemplate("Battle");
    // The reference points within the template, and after loading it must lead to the sun of the
    // loaded scene, as checked below.
    MakeProbe("arena", &battle).Friend = Node::Create("sun", &battle);
    const Handle<Node> city = Node::Create("city");
    const Handle<Node> services = Node::Create("services");
    services->KeepAcrossScenes();
    // Building a template runs no hooks, though its nodes and components are made in the usual
    // way.
    EXPECT_THAT(calls, IsEmpty());

    scene.Load(battle);
    EXPECT_FALSE(city);
    EXPECT_EQ(scene.CurrentName(), "Battle");
    EXPECT_EQ(scene.FindComponent<Probe>()->Friend.Get(), scene.FindNode("sun"));

    // Made while Battle is the current scene, so it goes when Battle is unloaded; only the kept
    // node is left.
    Node::Create("bullet");
    scene.Unload("Battle");
    EXPECT_THAT(scene.Roots(), ElementsAre(services.Get()));
}

TEST_F(SceneTest, OperationsAreCalledByName) {
    Probe& probe = MakeProbe("a");
    std::string heard;
    probe.Expose("Say", [&](std::string_view word) { heard += word; });
    // A second probe on the same node answers to the same name without taking the word. Send
    // reaches both, and returns false only where no one answers, as with "Shout".
    probe.GetNode().AddComponent<Probe>().Expose("Say", [&] { heard += "!"; });
    EXPECT_TRUE(probe.GetNode().Send("Say", "hey"));
    EXPECT_FALSE(probe.GetNode().Send("Shout"));
    EXPECT_EQ(heard, "hey!");
}

TEST_F(SceneTest, ListenersEndWithTheirOwnersEvenWhileASignalIsRaised) {
    auto signal = std::make_unique<Signal<int>>();
    Node& first = Node::Create("first");
    Node& second = Node::Create("second");
    std::vector<int> heard;
    // Destroys the owner of the next listener before its turn, so -1 is not heard.
    signal->Connect(first, [&](int) { second.DestroyNow(); });
    signal->Connect(second, [&](int) { heard.push_back(-1); });
    signal->Connect(first, [&](int value) {
        // The signal is destroyed by a listener that it is calling. The listener then still uses
        // what it captured, and the one after it, with -2, must not be called.
        signal.reset();
        heard.push_back(value);
    });
    signal->Connect(first, [&](int) { heard.push_back(-2); });
    signal->Raise(5);
    EXPECT_THAT(heard, ElementsAre(5));
}

// Destroyed by a listener of a raise within a raise, a signal calls no one after it in either, and the listeners
// whose calls are under way outlive them.
TEST_F(SceneTest, ASignalDestroyedWithinARaiseWithinARaiseStopsBoth) {
    auto signal = std::make_unique<Signal<int>>();
    Node& owner = Node::Create("owner");
    std::vector<std::string> heard;
    // Copied into the first two listeners, so its count shows whether they are still held, and its
    // text whether their captures are still alive.
    const auto noted = std::make_shared<std::string>("outer");
    signal->Connect(owner, [&, noted](int depth) {
        if (depth == 0) signal->Raise(1);
        heard.push_back(fmt::format("{}{}", *noted, depth));
    });
    signal->Connect(owner, [&, noted](int depth) {
        if (depth == 1) signal.reset();
        heard.push_back(fmt::format("gone{}", depth));
        heard.push_back(*noted);
    });
    signal->Connect(owner, [&](int depth) { heard.push_back(fmt::format("late{}", depth)); });
    // The first listener raises 1 before it notes 0. Inside that, "outer1" is noted, the second
    // destroys the signal and finishes, and both raises stop before "late"; only then does the
    // first go on to note "outer0".
    signal->Raise(0);
    EXPECT_FALSE(signal);
    EXPECT_THAT(heard, ElementsAre("outer1", "gone1", "outer", "outer0"));
    // Only the test's own pointer remains, so both listeners were released once their calls had
    // ended.
    EXPECT_EQ(noted.use_count(), 1);
}

// Raised again from within, a signal calls those that were there when each raise began; a listener that a call
// removes is not called after it, one that a call adds waits for the next raise, and a failure leaves the signal whole.
TEST_F(SceneTest, ASignalRaisedWithinARaiseKeepsEachRaisesListeners) {
    Signal<int> signal;
    Node& a = Node::Create("a");
    Node& b = Node::Create("b");
    Node& late = Node::Create("late");
    std::vector<std::string> heard;
    signal.Connect(a, [&](int depth) {
        heard.push_back(fmt::format("a{}", depth));
        // Only the outermost raise adds a listener and raises again; without the condition the
        // recursion would not end.
        if (depth == 0) {
            signal.Connect(late, [&](int again) { heard.push_back(fmt::format("late{}", again)); });
            signal.Raise(1);
        }
    });
    signal.Connect(b, [&](int depth) {
        heard.push_back(fmt::format("b{}", depth));
        if (depth == 1) signal.Disconnect(b);
    });
    signal.Connect(a, [&](int depth) {
        heard.push_back(fmt::format("c{}", depth));
        if (depth == 2) throw InvalidOperationException("no");
    });
    // The inner raise begins after "late" was added, so it calls it; the outer one began before
    // and does not. It also skips "b", which the inner raise removed.
    signal.Raise(0);
    EXPECT_THAT(heard, ElementsAre("a0", "a1", "b1", "c1", "late1", "c0"));
    EXPECT_THROW(signal.Raise(2), InvalidOperationException);
    heard.clear();
    signal.Raise(3);
    EXPECT_THAT(heard, ElementsAre("a3", "c3", "late3"));
    // Takes away both listeners that "a" owns, the first and the third, so with "late" gone too
    // none are left.
    signal.Disconnect(a);
    signal.Disconnect(late);
    EXPECT_FALSE(signal.HasListeners());
}

TEST_F(SceneTest, RunningEndsWithQuitAndTellsOfPauses) {
    MakeProbe("a").React = [](std::string_view hook) {
        // Set in every update, yet "paused" is noted once, as the second call changes nothing.
        // Updates go on while paused, which is how the second frame gets to quit.
        if (hook == "update") Engine::Current().SetPaused(true);
        if (Time::Frame() == 2) Engine::Current().Quit();
    };
    Engine::Current().TargetFrameRate = 0;
    Engine::Current().Run();
    // Quitting during the second frame lets that frame finish, so its late update comes before the
    // quit hook.
    EXPECT_THAT(calls, ElementsAre("a created", "a enabled", "a first", "a update", "a paused", "a late", "a update",
                                   "a late", "a quit"));
}

/// Notes its updates as "node hook", and lets the test act then; the classes below differ only in which hooks they
/// have of their own, and how.
class Noting : public Component {
public:
    std::function<void(std::string_view hook)> React;

protected:
    // Not a hook itself, so Noting counts as having neither update; only the classes that override
    // one do.
    void Note(std::string_view hook) {
        calls.push_back(GetNode().Name() + " " + std::string(hook));
        if (React) React(hook);
    }
};

// Overrides a hook other than the two updates, which must not make it count as having either.
class Quiet final : public Noting {
    void OnEnabled() override {}
};

class Updating : public Noting {
    void OnUpdate() override { Note("update"); }
};

// Has no override written in it, but the one from Updating counts as its own.
class InheritsUpdating final : public Updating {};

// The same hook is overridden as private, public and protected in these classes, as its access
// must not decide whether it is found.
class UpdatingInPublic final : public Noting {
public:
    void OnUpdate() override { Note("update"); }
};

class LateUpdating final : public Noting {
protected:
    void OnLateUpdate() override { Note("late"); }
};

class UpdatingBoth final : public Noting {
    void OnUpdate() override { Note("update"); }
    void OnLateUpdate() override { Note("late"); }
};

TEST_F(SceneTest, AClassIsCalledForTheUpdatesThatItHasOfItsOwn) {
    const auto hooks = [](const ComponentType& type) { return std::pair(type.Hooks.Update, type.Hooks.LateUpdate); };
    EXPECT_EQ(hooks(ComponentTypeOf<Quiet>()), std::pair(false, false));
    EXPECT_EQ(hooks(ComponentTypeOf<Noting>()), std::pair(false, false));
    EXPECT_EQ(hooks(ComponentTypeOf<Updating>()), std::pair(true, false));
    EXPECT_EQ(hooks(ComponentTypeOf<InheritsUpdating>()), std::pair(true, false));
    EXPECT_EQ(hooks(ComponentTypeOf<UpdatingInPublic>()), std::pair(true, false));
    EXPECT_EQ(hooks(ComponentTypeOf<LateUpdating>()), std::pair(false, true));
    EXPECT_EQ(hooks(ComponentTypeOf<UpdatingBoth>()), std::pair(true, true));
    // Its overrides are private and come from Probe, one level up, and are found all the same.
    EXPECT_EQ(hooks(ComponentTypeOf<MarkedProbe>()), std::pair(true, true));
    // A class that some other way makes does not say, and so has both.
    EXPECT_EQ(hooks(ComponentType(typeid(Quiet), &Quiet::Table, nullptr)), std::pair(true, true));
    // Only a class that hears of its node's changes is told of them.
    EXPECT_TRUE(ComponentTypeOf<MoveCounter>().Hooks.NodeChanged);
    EXPECT_FALSE(ComponentTypeOf<UpdatingBoth>().Hooks.NodeChanged);
    EXPECT_FALSE(ComponentTypeOf<MarkedProbe>().Hooks.NodeChanged);
}

// Those that are called keep the order in which they began to run, as a single list of them all would.
TEST_F(SceneTest, UpdatesComeInTheOrderThatComponentsBeganToRunIn) {
    // The names follow the order of creation. "b" has only a late update and "d" has neither, so
    // both are absent from the first list of updates.
    auto& a = Node::Create("a").AddComponent<Updating>();
    Node::Create("b").AddComponent<LateUpdating>();
    auto& c = Node::Create("c").AddComponent<UpdatingBoth>();
    Node::Create("d").AddComponent<Quiet>();
    Node::Create("e").AddComponent<InheritsUpdating>();
    Node::Create("f").AddComponent<UpdatingInPublic>();
    Step();
    EXPECT_THAT(TakeCalls(), ElementsAre("a update", "c update", "e update", "f update", "b late", "c late"));

    // Switched off and on between frames, a component keeps its place; one that misses a frame comes back last. One
    // that begins to run during an update has its first late update in the same frame, after the others.
    a.SetEnabled(false);
    a.SetEnabled(true);
    // Left off over the next frame, unlike "a", so it loses its place and later runs after "g",
    // which began in the meantime.
    c.SetEnabled(false);
    a.React = [](std::string_view) {
        // The frame number limits this to one new node, as the hook runs again in each later
        // frame. Made during the updates, "g" misses them in this frame but gets its late update.
        if (Time::Frame() == 2) Node::Create("g").AddComponent<UpdatingBoth>();
    };
    Step();
    EXPECT_THAT(TakeCalls(), ElementsAre("a update", "e update", "f update", "b late", "g late"));
    c.SetEnabled(true);
    Step();
    EXPECT_THAT(TakeCalls(),
                ElementsAre("a update", "e update", "f update", "g update", "c update", "b late", "g late", "c late"));
}

}  // namespace
}  // namespace scorvex::engine

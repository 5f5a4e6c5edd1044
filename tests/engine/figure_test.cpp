#include "engine/world/figure.h"

#include <cstring>
#include <functional>
#include <vector>

#include <gmock/gmock.h>

#include "engine/world/camera.h"
#include "engine/world/shapes.h"
#include "tests/engine/ui_fixture.h"

namespace scorvex::engine {
namespace {

AssetRef<Picture> Blank() {
    auto picture = std::make_shared<Picture>();
    picture->Width = picture->Height = 2;
    picture->Pixels.assign(16, 255);
    return picture;
}

/// A figure with an arm that hangs from its shoulder, and a gun along its hand, seen by a camera that looks down at
/// 40 degrees along yaw 225, as the battle's does.
class FigureTest : public test::UiTest {
protected:
    FigureTest() {
        Node& eye = Node::Create("Camera");
        eye.SetLocalRotation(Quat::FromEuler({40, 225, 0}));
        eye.SetLocalPosition(eye.Forward() * -20);
        eye.AddComponent<Camera>().OrthographicSize = 2;

        Node& root = Node::Create("Figure");
        Figure = &root.AddComponent<CutOutFigure>();
        Shoulder = &Node::Create("Shoulder", &root);
        Shoulder->SetLocalPosition({0.2f, 1.3f, 0});
        Arm = &AddPart(*Shoulder, "Arm", false);
        Arm->Front = Front;
        Arm->Back = Back;
        Arm->Side = Side;
        Arm->SideSize = {0.3f, 0.5f};
        Node& hand = Node::Create("Hand", Shoulder);
        hand.SetLocalPosition({0, -0.5f, 0});
        Gun = &AddPart(hand, "Gun", true);
    }

    FigurePart& AddPart(Node& bone, std::string name, bool along) {
        Node& node = Node::Create(std::move(name), &bone);
        auto& sprite = node.AddComponent<SpriteRenderer>();
        sprite.Sprite = Own;
        sprite.Size = {0.1f, 0.5f};
        sprite.Pivot = {0.5f, 0.9f};
        auto& part = node.AddComponent<FigurePart>();
        part.Along = along;
        return part;
    }

    const SpriteRenderer& SpriteOf(const FigurePart& part) const {
        return *part.GetNode().GetComponent<SpriteRenderer>();
    }

    AssetRef<Picture> Front = Blank(), Back = Blank(), Side = Blank(), Own = Blank();
    CutOutFigure* Figure = nullptr;
    Node* Shoulder = nullptr;
    FigurePart* Arm = nullptr;
    FigurePart* Gun = nullptr;
};

TEST_F(FigureTest, ShowsTheFrontTheBackOrTheMirroredSideByHowItIsTurned) {
    struct Case {
        float Yaw;
        CutOutFigure::View Seen;
        bool FacesLeft;
    };
    // Yaw 45 faces the camera; within 60 degrees of it the front shows, as far from behind the back.
    for (const Case& turn : {Case{45, CutOutFigure::View::Front, false}, Case{100, CutOutFigure::View::Front, true},
                             Case{110, CutOutFigure::View::Side, true}, Case{135, CutOutFigure::View::Side, true},
                             Case{225, CutOutFigure::View::Back, false}, Case{315, CutOutFigure::View::Side, false},
                             Case{350, CutOutFigure::View::Front, false}}) {
        SCOPED_TRACE(turn.Yaw);
        Figure->GetNode().SetLocalRotation(Quat::FromEuler({0, turn.Yaw, 0}));
        Ui.Step();
        EXPECT_EQ(Figure->Seen(), turn.Seen);
        if (turn.Seen == CutOutFigure::View::Side) EXPECT_EQ(Figure->FacesLeft(), turn.FacesLeft);
        const SpriteRenderer& arm = SpriteOf(*Arm);
        const auto& shown = turn.Seen == CutOutFigure::View::Front  ? Front
                            : turn.Seen == CutOutFigure::View::Back ? Back
                                                                    : Side;
        EXPECT_EQ(arm.Sprite.Get(), shown.Get());
        EXPECT_EQ(arm.FlipX, turn.Seen == CutOutFigure::View::Side && turn.FacesLeft);
        EXPECT_EQ(arm.Size, turn.Seen == CutOutFigure::View::Side ? (Vec2{0.3f, 0.5f}) : (Vec2{0.1f, 0.5f}));
        // The gun has no pictures of its own sides, so it keeps its renderer's.
        EXPECT_EQ(SpriteOf(*Gun).Sprite.Get(), Own.Get());
        EXPECT_TRUE(SpriteOf(*Gun).IsEnabled());
    }
    Arm->Back = nullptr;
    Figure->GetNode().SetLocalRotation(Quat::FromEuler({0, 225, 0}));
    Ui.Step();
    EXPECT_FALSE(SpriteOf(*Arm).IsEnabled()) << "a view without a picture hides the part";
}

TEST_F(FigureTest, ALimbThatReachesAwayGoesBehindAndOneThatReachesOutInFront) {
    const Vec3 viewForward = Camera::Main()->GetNode().Forward();
    const auto depth = [&](const FigurePart& part) { return Dot(part.GetNode().Position(), viewForward); };
    const auto shoulder = [&] { return Dot(Shoulder->Position(), viewForward); };
    Figure->GetNode().SetLocalRotation(Quat::FromEuler({0, 45, 0}));
    Ui.Step();
    // Hanging, the arm is as near as its shoulder, whatever its height; raised towards the viewer, it comes nearer;
    // turned to point away, it goes farther.
    EXPECT_NEAR(depth(*Arm), shoulder(), 0.001f);
    Shoulder->SetLocalRotation(Quat::FromEuler({-90, 0, 0}));
    Ui.Step();
    EXPECT_LT(depth(*Arm), shoulder() - 0.1f);
    Figure->GetNode().SetLocalRotation(Quat::FromEuler({0, 225, 0}));
    Ui.Step();
    EXPECT_GT(depth(*Arm), shoulder() + 0.1f);
    // Its picture still hangs from the shoulder on the screen, and the gun lies along the hand's forward axis.
    const Camera& camera = *Camera::Main();
    EXPECT_LT(Distance(camera.WorldToScreenPoint(Arm->GetNode().Position()).XY(),
                       camera.WorldToScreenPoint(Shoulder->Position()).XY()),
              0.5f);
    const Vec3 gunAcross = Gun->GetNode().Rotation() * Vec3::Right();
    const Vec3 handForward = Gun->GetNode().Parent()->Forward();
    EXPECT_GT(
        std::abs(Dot(gunAcross.Normalized(), (handForward - viewForward * Dot(handForward, viewForward)).Normalized())),
        0.99f);
}

TEST_F(FigureTest, PartsThatComeOrGoAreFoundInTheNextFrame) {
    const Vec3 viewForward = Camera::Main()->GetNode().Forward();
    const auto facesViewer = [&](const FigurePart& part) {
        return Dot(part.GetNode().Forward(), viewForward) > 0.999f;
    };
    Ui.Step();
    ASSERT_TRUE(facesViewer(*Gun));

    // A part hung on a new bone is posed with the others; one taken off the figure is left as it is.
    const FigurePart& cap = AddPart(Node::Create("Head", &Figure->GetNode()), "Cap", false);
    Node& gun = Gun->GetNode();
    gun.SetParent(nullptr);
    gun.SetLocalRotation(Quat{});
    Arm->GetNode().DestroyNow();
    Ui.Step();
    EXPECT_TRUE(facesViewer(cap));
    EXPECT_EQ(gun.LocalRotation(), Quat{});
}

TEST_F(FigureTest, EveryPartTurnsWithTheCameraWhenItTurnsBackAndForth) {
    Node& eye = Camera::Main()->GetNode();
    const Quat start = eye.LocalRotation();
    // Back to a turn seen before, and to one that differs only in the sign of a zero, the parts follow as well.
    const std::vector<Quat> turns{Quat::FromEuler({35, 210, 0}), start,           Quat::FromEuler({60, 120, 0}), start,
                                  Quat{-0.0f, 0, 0, 1},          Quat{0, 0, 0, 1}};
    for (const Quat& turn : turns) {
        eye.SetLocalRotation(turn);
        Ui.Step();
        for (const FigurePart* part : {Arm, Gun}) {
            const Vec3 forward = part->GetNode().Forward();
            EXPECT_NEAR(Distance(forward, eye.Forward()), 0, 1e-4f) << part->GetNode().Name();
        }
        // A copy, which knows nothing of the frames before, poses its parts just so, to the bit.
        Node& copy = Instantiate(Figure->GetNode());
        Ui.Step();
        const auto same = [](const Node& a, const Node& b) {
            const Quat x = a.LocalRotation();
            const Quat y = b.LocalRotation();
            const Vec3 p = a.LocalPosition();
            const Vec3 q = b.LocalPosition();
            return std::memcmp(&x, &y, sizeof x) == 0 && std::memcmp(&p, &q, sizeof p) == 0;
        };
        EXPECT_TRUE(same(Arm->GetNode(), *copy.FindChild("Shoulder/Arm")));
        EXPECT_TRUE(same(Gun->GetNode(), *copy.FindChild("Shoulder/Hand/Gun")));
        copy.DestroyNow();
    }
}

TEST_F(FigureTest, APartPosedAgainIsWherePosingItAnewPutsIt) {
    // What a pose leaves on a part, to the bit.
    struct Left {
        Vec3 Position;
        Quat Rotation;
        Vec2 Size;
        bool operator==(const Left& other) const { return std::memcmp(this, &other, sizeof(Left)) == 0; }
    };
    const auto left = [&](const FigurePart& part) {
        const Node& node = part.GetNode();
        return Left{node.LocalPosition(), node.LocalRotation(), SpriteOf(part).Size};
    };
    Node& hand = *Gun->GetNode().Parent();
    Node& eye = Camera::Main()->GetNode();
    struct Change {
        const char* What;
        std::function<void()> Make;
    };
    const std::vector<Change> changes{
        {"nothing", [] {}},
        {"the shoulder turns", [&] { Shoulder->SetLocalRotation(Quat::FromEuler({-30, 10, 0})); }},
        {"the hand moves", [&] { hand.SetLocalPosition({0.1f, -0.4f, 0.2f}); }},
        {"the figure turns", [&] { Figure->GetNode().SetLocalRotation(Quat::FromEuler({0, 100, 0})); }},
        {"the camera turns", [&] { eye.SetLocalRotation(Quat::FromEuler({35, 210, 0})); }},
        {"a part goes deeper", [&] { Arm->Depth = 3; }},
        {"a pivot moves", [&] { Gun->GetNode().GetComponent<SpriteRenderer>()->Pivot = {0.2f, 0.5f}; }},
        {"a side grows", [&] { Arm->SideSize = {0.4f, 0.6f}; }},
        {"a part's node is turned", [&] { Arm->GetNode().SetLocalRotation(Quat::FromEuler({0, 90, 0})); }},
        {"a part's node is moved", [&] { Gun->GetNode().SetLocalPosition({1, 2, 3}); }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.What);
        Ui.Step();
        change.Make();
        Ui.Step();
        const Left arm = left(*Arm);
        const Left gun = left(*Gun);
        // A node that comes and goes has the figure find its parts again, and pose each from the start.
        Node::Create("Spare", &Figure->GetNode()).DestroyNow();
        Ui.Step();
        EXPECT_EQ(left(*Arm), arm);
        EXPECT_EQ(left(*Gun), gun);
    }
}

}  // namespace
}  // namespace scorvex::engine

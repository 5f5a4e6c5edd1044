// The panels over the heads of a battle's entities, made from the shipped HUD templates: their placement, the bars,
// the one icon slot, the selection arrow, the reload icon's turn and the floating marks that play one by one.

#include "client/battle/scene/battle_hud.h"

#include <cmath>
#include <limits>

#include <fmt/format.h>
#include <gmock/gmock.h>

#include "base/failures.h"
#include "client/app/application.h"
#include "client/battle/scene/pool.h"
#include "client/battle/scene/post_process_effects.h"
#include "client/battle/view/dynamic_object_model.h"
#include "engine/assets/assets.h"
#include "engine/device/files.h"
#include "engine/render/window.h"
#include "engine/scene/fields.h"
#include "engine/scene/layers.h"
#include "engine/scene/node.h"
#include "engine/ui/screen.h"
#include "engine/world/camera.h"
#include "engine/world/shapes.h"
#include "tests/client/battle/stub_entities.h"
#include "tests/support/base/paths.h"
#include "tests/support/engine/engine_fixture.h"
#include "tools/content/assets/battle_maps.h"

namespace scorvex {
namespace {

using engine::Color;
using engine::Node;
using engine::Vec3;

// An entity whose body and explosiveness are plain fields, so a test decides directly what the
// panel is told about it. With body left null the panel falls back to a fixed height, which most
// placements here rely on.
class Crate final : public test::StubDynamicObject {
public:
    static const RecordType& Table();
    engine::Renderer* Renderer() const override { return body; }
    bool IsExplosiveStuff() const override { return explosive; }
    engine::Renderer* body = nullptr;
    bool explosive = false;
};
SCORVEX_COMPONENT(Crate, test::StubDynamicObject)

class BattleHudTest : public testing::Test {
protected:
    // Components are registered before the template is loaded and instantiated, because the
    // manager is then looked up as a component on the node made from it. Pointing the manager at
    // the test's world makes new panels children of that node, so they go when the world goes.
    BattleHudTest() {
        RegisterComponents(engine::Assets::Current().Registry);
        test::MountShippedAssets();
        const auto made = engine::Assets::Current().LoadTemplate("Battle/HUD/HUDManager");
        EXPECT_TRUE(made);
        Node& holder = engine::Instantiate(*made, &world);
        manager = holder.GetComponent<HUDManager>();
        manager->world = world;
    }
    // The pool is reached through static calls, so marks left in it would carry over into the next
    // test. It is emptied after the world and its panels are gone.
    ~BattleHudTest() override {
        world.DestroyNow();
        Pool::Destroy();
    }

    /// An entity standing at `at`, with its HUD started.
    BattleHUD& Spawn(Vec3 at, bool enemy = false, bool explosive = false) {
        Node& node = Node::Create("Entity", &world);
        node.SetLocalPosition(at);
        Crate& entity = node.AddComponent<Crate>();
        // Initialize comes before the first use of model(), and the team is set before the panel
        // is made, so the panel can take the right bar colour from the start.
        entity.Initialize(nullptr);
        entity.model()->IsEnemy = enemy;
        BattleHUD* hud = HUDManager::CreateHUD(entity, explosive);
        EXPECT_TRUE(hud);
        // One step lets the panel start and move over its entity; tests read its place and parts
        // straight after this returns.
        Game.Step();
        return *hud;
    }

    // Positions pass through float transforms, so they are compared by distance, under 1e-5, and
    // not for equality.
    static bool Near(Vec3 a, Vec3 b) { return (a - b).Length() < 1e-5f; }
    // A null element counts as not shown, so expecting false also passes for an icon that was
    // never made; tests that care assert the pointer first. It reads the element's own flag, so a
    // hidden panel above it does not change the answer.
    static bool Shown(const HUDElementView* element) { return element && element->GetNode().IsActiveSelf(); }

    // Declared first because the world below is created through the engine. Members are destroyed
    // in reverse order, so the engine also outlives the other members.
    test::TestEngine Game;
    Node& world = Node::Create("Battle");
    // Not owned: it belongs to a node under the world and is valid until the world is destroyed.
    HUDManager* manager = nullptr;
};

TEST_F(BattleHudTest, AHudFollowsItsEntityAtAFixedHeightInItsTeamColourUntilRemoved) {
    BattleHUD& own = Spawn({2, 0, 3});
    BattleHUD& enemy = Spawn({-1, 0, 5}, true, true);
    EXPECT_EQ(own.GetNode().Parent(), &world);
    EXPECT_FLOAT_EQ(own.height, 1.8f);  // no body: a fighter's height
    EXPECT_TRUE(Near(own.GetNode().LocalPosition(), Vec3{2, 1.8f, 3}));
    EXPECT_TRUE(Near(enemy.GetNode().LocalPosition(), Vec3{-1, 1.8f, 5}));
    // The team colour sits on the sprite that fills the life bar, two levels down in the template.
    const auto fill = [](BattleHUD& hud) {
        return hud.life->GetNode().FindChild("Fill/Icon")->GetComponent<engine::SpriteRenderer>()->Color;
    };
    EXPECT_EQ(fill(own), (Color{0, 1, 0, 1}));
    EXPECT_EQ(fill(enemy), (Color{1, 0, 0, 1}));
    // The explosion icon exists only on the panel made with the explosive flag, and even there it
    // starts hidden. The pointer is asserted before the visibility check, since a null icon would
    // also read as not shown.
    EXPECT_FALSE(own.ExplosionIcon);
    ASSERT_TRUE(enemy.ExplosionIcon);
    EXPECT_FALSE(Shown(enemy.ExplosionIcon));
    enemy.ExplosionIconVisible(true);
    EXPECT_TRUE(Shown(enemy.ExplosionIcon));
    for (const HUDElementView* icon :
         {static_cast<HUDElementView*>(own.ReloadIcon), own.OverwatchIcon, own.WarningIcon, own.CautionIcon})
        EXPECT_FALSE(Shown(icon));

    // Both entities carry this name. The one found is the first made, the owner of the first
    // panel, as the move to {4, 0, 4} showing up in that panel confirms.
    Node& entity = *world.FindChild("Entity");
    entity.SetLocalPosition({4, 0, 4});
    Game.Step();
    EXPECT_TRUE(Near(own.GetNode().LocalPosition(), Vec3{4, 1.8f, 4}));
    // Removal cuts the tie between entity and panel, but the panel's node can still be read after
    // the next step. The entity's move to {7, 0, 7} must therefore leave it at {4, 1.8, 4}, while
    // looking the panel up by its entity gives null.
    HUDManager::RemoveHUD(*entity.GetComponent<Crate>());
    entity.SetLocalPosition({7, 0, 7});
    Game.Step();
    EXPECT_TRUE(Near(own.GetNode().LocalPosition(), Vec3{4, 1.8f, 4}));
    EXPECT_EQ(HUDManager::Find(*entity.GetComponent<Crate>()), nullptr);
}

TEST_F(BattleHudTest, BarsReadTheirFractionAndTheArmourBarShowsOnlyAboveNothing) {
    BattleHUD& hud = Spawn({});
    const float inf = std::numeric_limits<float>::infinity();
    // Dividing zero by zero gives NaN, which reads as an empty bar, and dividing a positive number
    // by zero gives infinity, which reads as a full one. A finite 1.5 is kept as it is, so callers
    // must not count on a clamp to 1.
    for (const auto& [given, shown] : {std::pair{0.5f, 0.5f}, {std::nanf(""), 0.0f}, {inf, 1.0f}, {1.5f, 1.5f}}) {
        hud.SetLife(given);
        EXPECT_FLOAT_EQ(hud.life->Progress(), shown) << given;
    }
    hud.SetDefence(0.25f);
    EXPECT_TRUE(Shown(hud.defence));
    EXPECT_FLOAT_EQ(hud.defence->Progress(), 0.25f);
    // The armour bar's visibility follows its value, so zero hides it. The life bar is hidden by a
    // call of its own.
    hud.SetDefence(0);
    EXPECT_FALSE(Shown(hud.defence));
    hud.LifeBarVisible(false);
    EXPECT_FALSE(Shown(hud.life));
}

TEST_F(BattleHudTest, TheSlotShowsTheLatestIconAndGivesItBackWhenThatOneGoes) {
    BattleHUD& hud = Spawn({});
    // The slot works like a stack. Overwatch, asked for second, covers reload, which stays in the
    // list underneath; taking overwatch away uncovers reload without another call for it.
    hud.ReloadIconVisible(true);
    hud.OverwatchIconVisible(true);
    EXPECT_FALSE(Shown(hud.ReloadIcon));
    EXPECT_TRUE(Shown(hud.OverwatchIcon));
    hud.OverwatchIconVisible(false);
    EXPECT_TRUE(Shown(hud.ReloadIcon));
    EXPECT_FALSE(Shown(hud.OverwatchIcon));
    // A hidden icon leaves the list altogether, so it cannot come back when a later icon goes.
    EXPECT_THAT(hud.CurrentIcons(), testing::ElementsAre(hud.ReloadIcon));

    // The aim icon, hidden without having been shown, takes its type and leaves the slot as it was.
    hud.SightIconVisible(false, SightIconType::WithDefine);
    EXPECT_TRUE(Shown(hud.ReloadIcon));
    EXPECT_FALSE(hud.SightIcon->IsVisible());
    hud.SightIconVisible(true, SightIconType::WithDefine);
    EXPECT_FALSE(Shown(hud.ReloadIcon));
    EXPECT_TRUE(hud.SightIcon->IsVisible());
    // The type given with the aim icon switches on an extra sprite inside it.
    EXPECT_TRUE(hud.SightIcon->GetNode().FindChild("Icon/Define")->GetComponent<engine::SpriteRenderer>()->IsEnabled());
    // The type differs from the one the icon was shown with, and the slot is still given back:
    // hiding goes by the icon, not by its type.
    hud.SightIconVisible(false, SightIconType::Default);
    EXPECT_TRUE(Shown(hud.ReloadIcon));
}

TEST_F(BattleHudTest, TheReloadIconTurnsForASecondOverTheSlotAndThenGivesItBack) {
    BattleHUD& hud = Spawn({});
    hud.WarningIconVisible(true);
    hud.ActivateReloadIcon();
    EXPECT_FALSE(Shown(hud.WarningIcon));
    EXPECT_TRUE(Shown(hud.ReloadIcon));
    // The turning icon covers the slot without joining its list, which still holds the warning
    // alone. That is how the slot knows what to show again afterwards.
    EXPECT_THAT(hud.CurrentIcons(), testing::ElementsAre(hud.WarningIcon));
    // Five steps of 0.1 make half a second, the middle of the turn, so the rotation must differ
    // from the resting one. The seven steps further down bring the total to 1.2 seconds, safely
    // past the one second the turn lasts.
    Game.Step(5, 0.1f);
    EXPECT_TRUE(hud.ReloadIcon->IsActivated());
    EXPECT_NE(hud.ReloadIcon->GetNode().FindChild("Icon")->LocalRotation(), engine::Quat{});
    Game.Step(7, 0.1f);
    EXPECT_FALSE(hud.ReloadIcon->IsActivated());
    EXPECT_FALSE(Shown(hud.ReloadIcon));
    EXPECT_TRUE(Shown(hud.WarningIcon));
}

TEST_F(BattleHudTest, FloatingMarksPlayOneAfterAnotherAndGoBackToTheirPool) {
    BattleHUD& hud = Spawn({});
    hud.OverwatchIconVisible(true);
    // Both marks are queued with no step between them, yet the first must be playing at once and
    // the second waiting inactive.
    hud.AddFloatValue(HUDElement{.text = "-12", .textColor = HUDManager::GetColorByValue(-12)});
    hud.AddFloatValue(HUDElement{.icon = HUDIconType::Death, .iconColor = Color{1, 0, 0, 1}});
    ASSERT_EQ(hud.Queue().size(), 2u);
    // The nodes are kept by pointer because the queue drops a mark when it ends. The node itself
    // goes back to the pool and is not destroyed, so it can still be read after that.
    Node* first = hud.Queue()[0].Get();
    Node* second = hud.Queue()[1].Get();
    EXPECT_TRUE(first->IsActiveSelf());
    EXPECT_FALSE(second->IsActiveSelf());
    EXPECT_FALSE(Shown(hud.OverwatchIcon));  // a playing mark takes the slot
    EXPECT_EQ(first->FindChild("Text")->GetComponent<engine::WorldLabel>()->Text, "-12");
    EXPECT_EQ(first->FindChild("Text")->GetComponent<engine::WorldLabel>()->Color, manager->negativeValueColor);

    // The number fades out with its shadow.
    const auto* text = first->FindChild("Text")->GetComponent<engine::WorldLabel>();
    const auto* shadow = first->FindChild("Text")->FindChild("Shadow")->GetComponent<engine::WorldLabel>();
    // The mark's time in steps of 0.1: fully opaque at 0.5 seconds, below half at 1.1, ended at
    // 1.3. The second mark starts when the first ends and gets the same 13 steps further down.
    Game.Step(5, 0.1f);
    EXPECT_FLOAT_EQ(text->Opacity, 1);
    EXPECT_FLOAT_EQ(shadow->Opacity, 1);
    Game.Step(6, 0.1f);
    EXPECT_LT(text->Opacity, 0.5f);
    EXPECT_LT(shadow->Opacity, 0.5f) << "the shadow stays when its number has gone";
    Game.Step(2, 0.1f);  // the first mark's animation ends
    ASSERT_EQ(hud.Queue().size(), 1u);
    EXPECT_FALSE(first->IsActiveSelf());
    EXPECT_TRUE(second->IsActiveSelf());
    EXPECT_TRUE(second->FindChild("Icon")->GetComponent<engine::SpriteRenderer>()->Sprite);
    Game.Step(13, 0.1f);
    EXPECT_TRUE(hud.Queue().empty());
    // The overwatch icon was in the slot all along and shows again only when no mark is left to
    // play.
    EXPECT_TRUE(Shown(hud.OverwatchIcon));
    // Pools are found by the name of their template. No used entry may remain, or a finished mark
    // would stay lent out and could not be handed out again.
    const SubPool* pool = Pool::Find(manager->FloatWithText_template->Name());
    ASSERT_TRUE(pool);
    EXPECT_THAT(pool->Used(), testing::IsEmpty());
}

TEST_F(BattleHudTest, ANumberShowsItsAttributesIconAndACaptionItsPlate) {
    BattleHUD& hud = Spawn({});
    hud.AddFloatValue(HUDElement{.icon = HUDIconType::Attribute, .attribute = EffectAttribute::HitPoints, .text = "8"});
    // Speed has no picture in the manager's list. Queued as a description like this, it still
    // makes a mark with its number, whereas CreateFloatElement returns null for the same
    // attribute.
    hud.AddFloatValue(HUDElement{.icon = HUDIconType::Attribute, .attribute = EffectAttribute::Speed, .text = "2"});
    hud.AddFloatValue(HUDElement{.text = "Missed", .background = Color{1, 0, 0, 1}});
    ASSERT_EQ(hud.Queue().size(), 3u);
    const auto sprite = [](const Node* mark) {
        return mark->FindChild("Icon")->GetComponent<engine::SpriteRenderer>();
    };
    const EffectIcons* heart = manager->GetEffectIcon(EffectAttribute::HitPoints);
    ASSERT_TRUE(heart && heart->Icon);
    EXPECT_EQ(sprite(hud.Queue()[0].Get())->Sprite, heart->Icon);
    EXPECT_FALSE(sprite(hud.Queue()[1].Get())->Sprite) << "an attribute without an icon shows its number alone";
    EXPECT_EQ(hud.Queue()[1]->FindChild("Text")->GetComponent<engine::WorldLabel>()->Text, "2");
    const Node* caption = hud.Queue()[2].Get();
    // Giving a background chooses the template with a plate. An instance keeps its template's
    // name, which is how the two kinds of mark are told apart here.
    EXPECT_EQ(caption->Name(), manager->FloatWithBackground_template->Name());
    // In this template the sprite named Icon is the plate, so it carries the background colour.
    EXPECT_EQ(sprite(caption)->Color, (Color{1, 0, 0, 1}));
    EXPECT_EQ(caption->FindChild("Text")->GetComponent<engine::WorldLabel>()->Text, "Missed");
}

TEST_F(BattleHudTest, AMarkDestroyedWhilePlayingDoesNotHoldUpTheRest) {
    BattleHUD& hud = Spawn({});
    hud.AddFloatValue(HUDElement{.text = "+5"});
    hud.AddFloatValue(HUDElement{.text = "+7"});
    Node* second = hud.Queue()[1].Get();
    // This leaves a dead entry at the head of the queue. HideElement has to drop it and start the
    // next mark; if it waited for the dead one to finish, the second would never play.
    hud.Queue()[0]->DestroyNow();
    hud.HideElement();
    ASSERT_EQ(hud.Queue().size(), 1u);
    EXPECT_TRUE(second->IsActiveSelf());
}

TEST_F(BattleHudTest, TheSelectionArrowKeepsItsFirstColourAndMovesTheSlotAside) {
    BattleHUD& hud = Spawn({});
    const Vec3 rest = hud.iconHolder->LocalPosition();
    hud.ShowSelectionArrow(Color{0, 1, 0, 1});
    // The second call comes while the arrow is up: it neither recolours the arrow nor moves the
    // slot again. The offset below is therefore 0.35 once, not 0.7, and hiding the arrow brings
    // the slot back exactly to its rest.
    hud.ShowSelectionArrow(Color{1, 0, 0, 1});
    ASSERT_TRUE(hud.Arrow());
    EXPECT_TRUE(Shown(hud.Arrow()));
    EXPECT_EQ(hud.Arrow()->ArrowColor(), (Color{0, 1, 0, 1}));
    EXPECT_EQ(hud.iconHolder->LocalPosition(), rest + (Vec3{0.35f, 0, 0}));
    hud.HideSelectionArrow();
    EXPECT_FALSE(Shown(hud.Arrow()));
    EXPECT_EQ(hud.iconHolder->LocalPosition(), rest);
}

TEST_F(BattleHudTest, NearTheTopOfTheScreenWhatRisesOverTheHeadComesDownOntoIt) {
    Node& eye = Node::Create("Camera", &world);
    const engine::Camera& camera = eye.AddComponent<engine::Camera>();
    BattleHUD& hud = Spawn({0, 0, 5});
    // The undisturbed places of the slot and the text line. Views away from the edge must bring
    // both back to these, with nothing left over from an earlier drop.
    const Vec3 slot = hud.iconHolder->LocalPosition();
    const Vec3 line = hud.textInfo->GetNode().LocalPosition();
    hud.AddFloatValue(HUDManager::CreateTextWhithBackgroundElement("Reload", Color::White(), Color{0, 1, 0, 1}, 30));
    // The height on screen, in pixels growing upwards, of a point that far above the node in the
    // node's own space. It is 0.5 for a rising mark and 0.12 for the line of text.
    const auto top = [&](const Node& node, float reach) {
        return camera.WorldToScreenPoint(node.TransformPoint(Vec3{0, reach, 0})).Y;
    };
    // In the middle of the screen, as the template has it; then the view moves until the head is near its top edge,
    // and back; then it comes near the edge as the camera zooms in, without moving, and back.
    struct View {
        float lift;
        float size;
        bool nearTheTop;
    };
    // The size is half the view's height, and the panel sits at 1.8. With lift -2.8 and size 5 the
    // view ends at 2.2, just 0.4 above the panel; lift 0 with size 2.2 ends at the same 2.2
    // without the camera moving. Lift 0 with size 5 leaves 3.2 of room, so nothing drops.
    for (const auto [lift, size, nearTheTop] :
         {View{1.8f, 5, false}, View{-2.8f, 5, true}, View{0, 5, false}, View{0, 2.2f, true}, View{1.8f, 5, false}}) {
        eye.SetLocalPosition({0, lift, -10});
        eye.GetComponent<engine::Camera>()->OrthographicSize = size;
        // The drop is worked out during the step, so a change of the camera's place or size shows
        // only after one.
        Game.Step();
        EXPECT_EQ(hud.EdgeDrop() > 0, nearTheTop) << lift << " " << size;
        // Half a pixel is allowed for rounding.
        EXPECT_LE(top(*hud.iconHolder, 0.5f), camera.PixelSize().Y + 0.5f) << "a rising mark and its plate";
        EXPECT_LE(top(hud.textInfo->GetNode(), 0.12f), camera.PixelSize().Y + 0.5f) << "the line of text";
        if (!nearTheTop) {
            EXPECT_TRUE(Near(hud.iconHolder->LocalPosition(), slot));
            EXPECT_TRUE(Near(hud.textInfo->GetNode().LocalPosition(), line));
        }
    }
}

// An ability's name stays on its plate, which grows for a long name and is as the template has it for a short one,
// also when the pool hands the plate of a long name out again. The line of text over a head, a refusal, is read at
// the farthest view too: it keeps a least height on the picture.
TEST_F(BattleHudTest, ANameStaysOnItsPlateAndTheLineOverAHeadStaysReadableFarOff) {
    const auto plateOf = [](HUDElementView* element) {
        return element->GetNode().FindChild("Icon")->GetComponent<engine::SpriteRenderer>()->Size;
    };
    const auto textOf = [](HUDElementView* element) {
        return element->GetNode().FindChild("Text")->GetComponent<engine::WorldLabel>()->ShownSize();
    };
    BattleHUD& hud = Spawn({0, 0, 5});
    // Long and short names alternate, and every name comes twice, so the second round can be given
    // plates that were already resized in the first.
    for (const char* name : {"Golden Parachute", "Reload", "Golden Parachute", "Reload"}) {
        SCOPED_TRACE(name);
        HUDElementView* made = HUDManager::CreateTextWhithBackgroundElement(name, Color::White(), Color{0, 1, 0, 1},
                                                                            HUDManager::AbilityFontSize());
        ASSERT_TRUE(made);
        const engine::Vec2 plate = plateOf(made);
        const engine::Vec2 text = textOf(made);
        // The plate must be wider than its text by its own height, which leaves half that height
        // free at either end when the text is centred.
        EXPECT_GE(plate.X, text.X + plate.Y) << "the text runs past its plate";
        // An exact width, because a plate stretched for the long name has to return to its
        // template size when reused.
        if (std::string_view(name) == "Reload") EXPECT_FLOAT_EQ(plate.X, 1.5f) << "a short name's plate";
        hud.AddFloatValue(made);
        // Queuing the mark and ending it at once returns it to the pool, ready to be handed out
        // for the next name.
        hud.HideElement();
    }
    const auto* line = hud.textInfo->GetNode().FindChild("Text")->GetComponent<engine::WorldLabel>();
    // Twenty-four of 768 pixels is a least share of 1/32 of the picture's height.
    EXPECT_GE(line->LeastShareOfPicture * 768, 24) << "pixels of the line on a 1024x768 screen, however far off";
}

TEST_F(BattleHudTest, WhatRisesOverAHeadComesDownUnderAPlateHangingOverItsColumnOnly) {
    Node& eye = Node::Create("Camera", &world);
    const engine::Camera& camera = eye.AddComponent<engine::Camera>();
    // The camera stands level with the panel at 1.8, which puts the head mid-screen. No drop from
    // the screen's edge can then mix with the one caused by a plate.
    eye.SetLocalPosition({0, 1.8f, -10});
    BattleHUD& hud = Spawn({0, 0, 5});
    hud.AddFloatValue(
        HUDManager::CreateTextWhithBackgroundElement("Golden Parachute", Color::White(), Color{0, 1, 0, 1}, 30));
    Game.Step();
    ASSERT_EQ(hud.EdgeDrop(), 0) << "in the middle of the screen";
    const Vec3 head = camera.WorldToScreenPoint(hud.GetNode().TransformPoint(Vec3{}));
    // The pixels from the head up to the highest point a rising mark reaches. The plates below
    // start at half of this, so they cut across the mark's path.
    const float rise = camera.WorldToScreenPoint(hud.iconHolder->TransformPoint(Vec3{0, 0.5f, 0})).Y - head.Y;
    ASSERT_GT(rise, 0);
    // A plate a little above the head: beside its column, under it, then gone.
    const float low = head.Y + rise / 2;
    // This plate starts 200 pixels to the right of the head and must not matter, although it is at
    // the same height as the next one, which covers the column from 30 pixels left of the head.
    const engine::Rect beside{{head.X + 200, low}, {head.X + 400, low + 40}};
    const engine::Rect over{{head.X - 30, low}, {head.X + 200, low + 40}};
    // Called directly, with no step between the calls, so each result comes from the plates handed
    // in here.
    hud.KeepInsideTheTop(camera, std::span{&beside, 1});
    EXPECT_EQ(hud.EdgeDrop(), 0);
    hud.KeepInsideTheTop(camera, std::span{&over, 1});
    EXPECT_GT(hud.EdgeDrop(), 0);
    EXPECT_LE(camera.WorldToScreenPoint(hud.iconHolder->TransformPoint(Vec3{0, 0.5f, 0})).Y, low + 0.5f)
        << "a rising name and its plate stay under the plate";
    // With no plates the drop returns to zero; it is worked out afresh and does not build up over
    // calls.
    hud.KeepInsideTheTop(camera, {});
    EXPECT_EQ(hud.EdgeDrop(), 0);
}

TEST_F(BattleHudTest, APanelWhoseBarsFallUnderACardIsNotDrawnAndComesBackAsItWasOnceClear) {
    Node& eye = Node::Create("Camera", &world);
    const engine::Camera& camera = eye.AddComponent<engine::Camera>();
    eye.SetLocalPosition({0, 1.8f, -10});
    BattleHUD& hud = Spawn({0, 0, 5});
    Game.Step();
    ASSERT_TRUE(hud.GetNode().IsActive());
    // Measured after a step, when the panel already stands over its entity. The cards below are
    // placed in pixels around this point.
    const Vec3 bars = camera.WorldToScreenPoint(hud.life->GetNode().TransformPoint(Vec3{}));
    // A card 80 pixels wide and 120 high, centred on the given point.
    const auto cardAt = [](float x, float y) { return engine::Rect{{x - 40, y - 60}, {x + 40, y + 60}}; };
    HUDManager& panels = *HUDManager::Instance();

    struct Case {
        const char* what;
        std::vector<engine::Rect> cards;
        bool isDrawn;
    };
    // The second card spans 100 to 20 pixels left of the bars' centre, so testing the centre alone
    // would miss it. The pair at 200 either side leaves a gap from -160 to 160, so the cards must
    // be tested one by one and not as one joined area. The card 300 above ends 240 above the bars.
    const Case cases[] = {
        {"a card over the bars", {cardAt(bars.X, bars.Y)}, false},
        {"a card over the bars' left end", {cardAt(bars.X - 60, bars.Y)}, false},
        {"cards on either side, the bars in the gap",
         {cardAt(bars.X - 200, bars.Y), cardAt(bars.X + 200, bars.Y)},
         true},
        {"a card well above the head", {cardAt(bars.X, bars.Y + 300)}, true},
        {"no cards", {}, true},
    };
    for (const Case& c : cases) {
        panels.SetCovered(c.cards);
        Game.Step();
        EXPECT_EQ(hud.GetNode().IsActive(), c.isDrawn) << c.what;
        // Being wanted and being covered are kept apart: a card switches the node off but leaves
        // Visible() true, which is what lets the panel return by itself.
        EXPECT_TRUE(hud.Visible()) << "what the battle wants of the panel stays: " << c.what;
    }

    // A panel hidden while under a card stays hidden when clear, and one shown while under stays off until clear.
    panels.SetCovered({cardAt(bars.X, bars.Y)});
    Game.Step();
    // The wish changes while the card already keeps the panel off, so nothing is seen now; it has
    // to be remembered for when the card goes.
    hud.SetVisible(false);
    panels.SetCovered({});
    Game.Step();
    EXPECT_FALSE(hud.GetNode().IsActive());
    panels.SetCovered({cardAt(bars.X, bars.Y)});
    Game.Step();
    // No step follows before the check: showing a covered panel must not switch its node on even
    // for a moment.
    hud.SetVisible(true);
    EXPECT_FALSE(hud.GetNode().IsActive());
    panels.SetCovered({});
    Game.Step();
    EXPECT_TRUE(hud.GetNode().IsActive());
}

TEST_F(BattleHudTest, IconsComeFromTheScenesListsAndMissingOnesDegradeQuietly) {
    BattleHUD& hud = Spawn({});
    hud.AddBuffs(EffectStatus::Poisoned);
    EXPECT_TRUE(Shown(hud.buff));
    // A combination without a picture hides the mark; the poison picture from the call before must
    // not stay up.
    hud.AddBuffs(EffectStatus::Poisoned | EffectStatus::Burning);  // no icon of its own
    EXPECT_FALSE(Shown(hud.buff));
    // Unlike a queued description, this call gives null when the list has no picture for the
    // attribute or icon type, so callers have to expect null.
    const HUDElementView* speed =
        HUDManager::CreateFloatElement(EffectAttribute::Speed, "1", Color::White(), Color::White(), 24);
    EXPECT_EQ(speed, nullptr);
    const HUDElementView* beating =
        HUDManager::CreateFloatElement(IconType::BeatingDamage, "1", Color::White(), Color::White(), 24);
    EXPECT_EQ(beating, nullptr);
    // Null, as the two calls above return it, can be passed straight on: it adds nothing to the
    // queue.
    hud.AddFloatValue(static_cast<HUDElementView*>(nullptr));
    EXPECT_TRUE(hud.Queue().empty());
    // The red given as the last colour must not tint the icon, which stays white. The mark is also
    // handed over inactive, since showing it is left to the queue.
    HUDElementView* shield =
        HUDManager::CreateFloatElement(EffectAttribute::ArmorPoints, "3", Color::White(), Color{1, 0, 0, 1}, 24);
    ASSERT_TRUE(shield);
    EXPECT_EQ(shield->GetNode().FindChild("Icon")->GetComponent<engine::SpriteRenderer>()->Color, Color::White());
    EXPECT_FALSE(shield->GetNode().IsActiveSelf());
    // Zero takes the positive colour.
    EXPECT_EQ(HUDManager::GetColorByValue(0), manager->positiveValueColor);
}

TEST_F(BattleHudTest, TheSceneControllerMakesAndFeedsPanelsByKind) {
    IBattleHud& panels = *manager;
    // The team and the explosive flag are set before the panel is asked for. This way of making a
    // panel takes no explosive argument, so that answer has to come from the entity itself.
    const auto entity = [&](IBattleHud::Kind kind, bool active, bool explosive = false) -> Crate& {
        Crate& made = Node::Create("Entity", &world).AddComponent<Crate>();
        made.Initialize(nullptr);
        made.model()->IsEnemy = kind == IBattleHud::Kind::EnemyFighter;
        made.explosive = explosive;
        panels.CreateHUD(made, kind, active);
        return made;
    };
    Crate& fighter = entity(IBattleHud::Kind::Fighter, true);
    Crate& enemy = entity(IBattleHud::Kind::EnemyFighter, true);
    Crate& mine = entity(IBattleHud::Kind::Stuff, false, true);
    Crate& crate = entity(IBattleHud::Kind::Stuff, true);
    Game.Step();
    // The entity knows its panel through an interface, so the cast is needed to reach the parts
    // checked below.
    auto* own = dynamic_cast<BattleHUD*>(fighter.HUD());
    auto* theirs = dynamic_cast<BattleHUD*>(enemy.HUD());
    auto* stuff = dynamic_cast<BattleHUD*>(mine.HUD());
    ASSERT_TRUE(own && theirs && stuff && crate.HUD());
    EXPECT_TRUE(Shown(own->life));
    // Panels of objects that are not fighters keep both bars hidden. This one was also made
    // inactive, so its node is off as well.
    EXPECT_FALSE(Shown(stuff->life));
    EXPECT_FALSE(Shown(stuff->defence));
    EXPECT_FALSE(stuff->GetNode().IsActiveSelf());
    // Only an explosive object carries the explosion mark, hidden until it is asked for.
    ASSERT_TRUE(stuff->ExplosionIcon);
    EXPECT_FALSE(Shown(stuff->ExplosionIcon));
    EXPECT_FALSE(dynamic_cast<BattleHUD*>(crate.HUD())->ExplosionIcon);
    EXPECT_FALSE(own->ExplosionIcon);
    // An enemy's panel goes on the characters' layer and one's own does not. A layer belongs to a
    // single node, so a sprite deep inside the bar is checked too: setting the root alone would
    // leave the bar behind.
    const int characters = engine::Layers::NameToLayer("Characters");
    EXPECT_EQ(theirs->GetNode().Layer(), characters);
    EXPECT_EQ(theirs->life->GetNode().FindChild("Fill/Icon")->Layer(), characters);
    EXPECT_NE(own->GetNode().Layer(), characters);

    panels.AddHitPointsChange(fighter, 5);
    panels.AddHitPointsChange(fighter, -3);
    ASSERT_EQ(own->Queue().size(), 2u);
    const auto label = [](const Node* mark) { return mark->FindChild("Text")->GetComponent<engine::WorldLabel>(); };
    // The number as it is, coloured by its sign, beside a white heart.
    const auto heart = [](const Node* mark) {
        return mark->FindChild("Icon")->GetComponent<engine::SpriteRenderer>()->Color;
    };
    EXPECT_EQ(label(own->Queue()[0].Get())->Text, "5");
    EXPECT_EQ(label(own->Queue()[0].Get())->Color, manager->positiveValueColor);
    EXPECT_EQ(heart(own->Queue()[0].Get()), Color::White());
    EXPECT_EQ(label(own->Queue()[1].Get())->Text, "-3");
    EXPECT_EQ(label(own->Queue()[1].Get())->Color, manager->negativeValueColor);
    EXPECT_EQ(heart(own->Queue()[1].Get()), Color::White());
    panels.SetOverwatchIconVisible(fighter, true);
    EXPECT_THAT(own->CurrentIcons(), testing::ElementsAre(own->OverwatchIcon));
    panels.ShowSelectionArrow(fighter, Color{0, 1, 0, 1});
    EXPECT_TRUE(Shown(own->Arrow()));
    panels.HideSelectionArrow(fighter);
    EXPECT_FALSE(Shown(own->Arrow()));
    panels.SetVisible(fighter, false);
    EXPECT_FALSE(own->GetNode().IsActiveSelf());
    panels.RemoveHUD(fighter);
    EXPECT_EQ(HUDManager::Find(fighter), nullptr);
}

// A battle in the middle of a turn, with a panel over every fighter and the screen's edge shaded, left in the build
// folder under screenshots/hud/.
TEST_F(BattleHudTest, FightersOnAShippedMapShowTheirPanels) {
    const auto maps = content::ReadLocationGrids(test::SourcePath("content/data"));
    ASSERT_FALSE(maps.empty());
    // The screen is shared by the whole process, so its size is kept here and put back after the
    // last picture.
    const engine::Screen saved = engine::Screen::Current();
    for (const auto& [width, height] : {std::pair{1280, 720}, {1024, 768}, {1920, 1080}}) {
        engine::Screen::Current() = {width, height};
        const auto map = engine::Assets::Current().LoadTemplate("Battle/Maps/" + maps.front().Id);
        ASSERT_TRUE(map);
        Node& scene = engine::Instantiate(*map, &world);
        engine::Camera* camera = scene.GetComponentInChildren<engine::Camera>();
        ASSERT_TRUE(camera);
        // A size of height / 200 gives 3.6 for 720 and 5.4 for 1080. As half the view's height,
        // that makes one world unit 100 pixels at each of the three sizes.
        camera->OrthographicSize = static_cast<float>(height) / 200;
        // The round's last turns: the screen's edge glows red.
        auto& edge = camera->GetNode().AddComponent<PostProcessEffects>();
        edge.texture = engine::Assets::Current().Load<engine::Picture>("Battle/Shared/EdgeShading");
        edge.UsePerimeterShading = true;
        edge.color({1, 0.3f, 0.37f, 0.55f});
        // Panels made from here on hang under this round's scene, so destroying the scene at the
        // end of the round takes them along.
        manager->world = scene;
        const int rows = static_cast<int>(maps.front().Rows.size());
        const int columns = static_cast<int>(maps.front().Rows.front().size());
        // Row and column are offsets from the middle of the map, not cell numbers.
        struct Standing {
            const char* skin;
            int row, column;
            bool enemy;
        };
        std::vector<BattleHUD*> huds;
        for (const Standing& at : {Standing{"IvanDefaultSkin", 0, -2, false},
                                   {"LotusDefaultSkin", 2, 0, false},
                                   {"ThugDefaultSkin", -2, 2, true},
                                   {"SWATDefaultSkin", 0, 3, true}}) {
            const auto made = engine::Assets::Current().LoadTemplate(std::string("Battle/Characters/") + at.skin);
            ASSERT_TRUE(made) << at.skin;
            Node& figure = engine::Instantiate(*made, &scene);
            // Rows run along negative X and columns along negative Z, 0.98 apart. On a map of 20
            // rows, an offset of 2 gives -0.98 * (10 + 2) = -11.76.
            figure.SetLocalPosition({-0.98f * static_cast<float>(rows / 2 + at.row), 0,
                                     -0.98f * static_cast<float>(columns / 2 + at.column)});
            // The two angles are 180 degrees apart, so the teams face each other's way.
            figure.SetLocalRotation(engine::Quat::FromEuler({0, at.enemy ? 225.f : 45.f, 0}));
            Crate& entity = figure.AddComponent<Crate>();
            entity.Initialize(nullptr);
            entity.model()->IsEnemy = at.enemy;
            // The highest part of the figure, as its body stands for it.
            for (engine::Renderer* part : figure.GetComponentsInChildren<engine::Renderer>())
                if (!entity.body || part->WorldBounds().Max.Y > entity.body->WorldBounds().Max.Y) entity.body = part;
            // The body is chosen before this call because the panel's height depends on it;
            // without one the panel would hang at the fixed height whatever the figure's size.
            huds.push_back(HUDManager::CreateHUD(entity));
            ASSERT_TRUE(huds.back());
        }
        // Lets the panels start before they are given values.
        Game.Step();
        // The fighter on turn, on overwatch and burning; a friend out of shots, naming an ability; an enemy in the line
        // of fire, taking a blow; an enemy in danger.
        huds[0]->SetLife(0.8f);
        huds[0]->SetDefence(0.5f);
        huds[0]->AddBuffs(EffectStatus::Burning);
        huds[0]->ShowSelectionArrow(Color{0.18f, 0.9f, 0.78f, 1});
        huds[0]->OverwatchIconVisible(true);
        huds[1]->SetLife(0.55f);
        huds[1]->SetDefence(0);
        huds[1]->SetReloadIconColor(Color{1, 0, 0, 1});
        huds[1]->ReloadIconVisible(true);
        huds[2]->SetLife(0.35f);
        huds[2]->SetDefence(0.2f);
        huds[2]->AddBuffs(EffectStatus::Poisoned);
        huds[2]->SightIconVisible(true, SightIconType::WithDefine);
        huds[3]->SetLife(0.6f);
        huds[3]->SetDefence(0);
        huds[3]->WarningIconVisible(true);
        HUDManager::ShowHudInfo(*huds[1], "Poison shot", Color{0.45f, 0.3f, 0.85f, 1});
        // As a tap on an enemy beyond the chosen attack's reach tells it.
        HUDManager::ShowHudInfo(*huds[3], "Out of range", manager->negativeValueColor);
        HUDManager::ShowHudInfo(*huds[0], "Golden Parachute", manager->positiveValueColor);
        huds[2]->ShowTextInfo("Out of range");
        huds[2]->AddFloatValue(
            HUDElement{.text = "-24", .textColor = HUDManager::GetColorByValue(-24), .fontSize = 30});
        // After 0.4 seconds the floating marks are in mid-play and still fully opaque, so the
        // picture catches them.
        Game.Step(4, 0.1f);
        auto* window = engine::Engine::Current().FindService<engine::Window>();
        // The window is a service of the engine: the first round adds it, without showing it on a
        // desktop, and later rounds find it again.
        if (!window)
            window = &engine::Engine::Current().AddService<engine::Window>(engine::WindowOptions{.Offscreen = true});
        const auto frame = window->Capture();
        ASSERT_TRUE(frame);
        engine::WriteFileAtomically(test::BuildPath(fmt::format("screenshots/hud/battle-{}x{}.png", width, height)),
                                    frame->Encode());
        // As far off as the widest view shows them, the line of text still reads.
        camera->OrthographicSize *= 4;
        // The steps let the panels adapt to the new view. They add only 0.2 seconds, so the marks
        // are still playing.
        Game.Step(2, 0.1f);
        const auto far = window->Capture();
        ASSERT_TRUE(far);
        engine::WriteFileAtomically(test::BuildPath(fmt::format("screenshots/hud/battle-{}x{}-far.png", width, height)),
                                    far->Encode());
        // Destroyed at once, so the next size does not draw this round's figures and panels into
        // its picture.
        scene.DestroyNow();
    }
    engine::Screen::Current() = saved;
}

TEST_F(BattleHudTest, TheEffectsMarkShowsWhichKindOfEffectsAndRefusesAnUnknownState) {
    Node& node = Node::Create("Effects", &world);
    // The mark shows its state through the sprite of its child named Icon, so a node built by hand
    // needs that child.
    Node::Create("Icon", &node).AddComponent<engine::SpriteRenderer>();
    auto& mark = node.AddComponent<HUDEffectIcon>();
    mark.PositiveIcon = engine::Assets::Current().Load<engine::Picture>("Battle/HUD/Heart");
    mark.NegativeIcon = engine::Assets::Current().Load<engine::Picture>("Battle/HUD/Bleeding");
    mark.PosAndNegIcon = engine::Assets::Current().Load<engine::Picture>("Battle/HUD/Caution");
    const auto* icon = node.FindChild("Icon")->GetComponent<engine::SpriteRenderer>();
    for (const auto& [state, shown] : {std::pair{EffectsState::Positive, mark.PositiveIcon},
                                       {EffectsState::Negative, mark.NegativeIcon},
                                       {EffectsState::Compound, mark.PosAndNegIcon}}) {
        mark.SetEffectState(state);
        EXPECT_TRUE(mark.IsVisible());
        EXPECT_EQ(icon->Sprite, shown);
    }
    // No effects at all hides the mark, so there is no picture for this state.
    mark.SetEffectState(EffectsState::None);
    EXPECT_FALSE(mark.IsVisible());
    // Caught by hand because the test also checks which parameter the exception names. The value 7
    // matches none of the four states used above, and if nothing is thrown the line after the call
    // records the failure.
    try {
        mark.SetEffectState(static_cast<EffectsState>(7));
        ADD_FAILURE() << "an unknown state was taken";
    } catch (const ArgumentOutOfRangeException& failure) {
        EXPECT_EQ(failure.ParamName(), "effectsState");
    }
    EXPECT_EQ(HUDManager::FireStatusEffect_template(), manager->fireStatusEffect_template);
}

TEST(HudIdles, AStatusChoosesItsIdleByItsFirstMatch) {
    using enum EffectStatus;
    // The pairs fix the order of the checks: stunned goes before burning, poisoned before frozen,
    // burning before frozen. Bleeding has no idle of its own, so the fallback passed as the second
    // argument comes back. Reordering the checks would change the idle of a fighter with several
    // effects.
    for (const auto& [status, idle] : {std::pair{Stunned | Burning, IdleType::Stan},
                                       {Poisoned | Frozen, IdleType::Cough},
                                       {Burning | Frozen, IdleType::Burn},
                                       {Frozen, IdleType::Frozen},
                                       {Bleeding, IdleType::Breathe}})
        EXPECT_EQ(HUDManager::EffectStatusToIdleType(status, IdleType::Breathe), idle);
}

}  // namespace
}  // namespace scorvex

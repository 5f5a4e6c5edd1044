// The clip of a car just bought: the car's picture, and one end call a run.

#include <memory>

#include <gmock/gmock.h>

#include "client/screens/rewards/car_reward_canvas.h"
#include "engine/assets/assets.h"
#include "engine/assets/bundle.h"
#include "engine/core/owner.h"
#include "engine/ui/graphic.h"
#include "tests/support/engine/engine_fixture.h"

namespace scorvex::test {
namespace {

using engine::Assets;

// Plays the animation of a bought car on a small prefab held in memory and checks two results: the
// picture in the icon and the number of end calls. The fixture registers the component types, the
// test mounts the prefab and gives two cars their pictures, and then each run is started by id and
// stepped to its end. The first run has no listener and the later ones share a counter, so the
// runs depend on their order.
class CarPurchaseClipTest : public testing::Test, protected TestEngine {
protected:
    CarPurchaseClipTest() { Assets::Current().Registry.Add<UiBuyCarAnimation, UiBuyCarAnimator, CarPicture>(); }
    // A test must leave the log empty, so any line logged and not taken by the test itself fails
    // it here.
    void TearDown() override { EXPECT_THAT(TakeLog(), testing::IsEmpty()); }
};

TEST_F(CarPurchaseClipTest, ShowsTheCarsPictureOrKeepsTheLastAndEndsOnceARun) {
    // Relay holds both the animator and its receiver, so OnEndEvent at 0.5 in the Entry state
    // reaches UiBuyCarAnimator. The scale keys on Dummy hold 1 throughout and change nothing to be
    // seen.
    Assets::Current().Mount(engine::Bundle::FromMemory("clip", {{"assets/clip.prefab", R"(UiBuyCarAnimation:
  pairs: [Van, Cab]
  uiBuyCarAnimator: Relay
  animator: Relay
  carIcon: Icon
/Van: {CarPicture: {Key: Van}}
/Cab: {CarPicture: {Key: Cab}}
/Icon: {Image:}
/Relay:
  UiBuyCarAnimator:
  Animator:
    controller:
      states:
        Idle:
          clip: {}
        Entry:
          clip:
            /Dummy: {scale: {0: [1, 1, 1], 0.5: [1, 1, 1]}}
            events: {0.5: OnEndEvent}
  /Dummy:
)"}}));
    engine::Node& root = engine::Instantiate(*Assets::Current().LoadTemplate("clip"));
    Step();
    auto& clip = *root.GetComponent<UiBuyCarAnimation>();
    auto& icon = *root.FindChild("Icon")->GetComponent<engine::Image>();
    const PictureRef van = std::make_shared<engine::Picture>();
    const PictureRef cab = std::make_shared<engine::Picture>();
    root.FindChild("Van")->GetComponent<CarPicture>()->Value = van;
    root.FindChild("Cab")->GetComponent<CarPicture>()->Value = cab;

    clip.ActiveAnimation("Van");  // no one listens: the end raises nothing and does not fail
    Step(8);
    EXPECT_EQ(icon.Picture, van);

    const engine::Owner listener;
    int ends = 0;
    clip.OnEnd.Connect(listener, [&] { ++ends; });
    // Truck has no pair in the prefab, so the icon still holds Cab's picture from the run before,
    // yet the run ends and brings the total to 2. The picture is compared before any step, so
    // ActiveAnimation has to set it within the call.
    for (const auto& [id, shown, total] : {std::tuple{"Cab", cab, 1}, {"Truck", cab, 2}, {"Van", van, 3}}) {
        clip.ActiveAnimation(id);
        EXPECT_EQ(icon.Picture, shown) << id;
        Step(8);
        EXPECT_EQ(ends, total) << id << ": one end a run";
    }
}

}  // namespace
}  // namespace scorvex::test

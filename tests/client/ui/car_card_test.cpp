// The car card: an owned car, one only known, an empty slot, and the glow that a host chooses; the playcard card's
// second glow.

#include <tuple>

#include <gmock/gmock.h>

#include "base/text.h"
#include "client/app/application.h"
#include "client/ui/models/items_cache.h"
#include "client/ui/models/view_records.h"
#include "client/ui/resources/language_helper.h"
#include "client/ui/widgets/cards/car_card_element.h"
#include "client/ui/widgets/cards/card_element.h"
#include "engine/scene/fields.h"
#include "engine/ui/graphic.h"
#include "engine/ui/label.h"
#include "shared/data/battle/abilities.h"
#include "shared/data/game_data.h"
#include "shared/data/strategy/cars.h"
#include "shared/data/strategy/items.h"
#include "tests/support/client/ui_fixture.h"

namespace scorvex {

// Draws cards from the items cache on a small test canvas and checks what a player would see:
// texts, glow, selection and taps. The canvas type has no behaviour of its own and serves to carry
// a layout. Both fixtures register the components, add the layout, start the client, fill the
// cache and show the canvas, in that order, before a test looks up a card by its path. A card
// decides by the change stamp of its record whether to draw again, so a test that edits a record
// also gives it a new stamp.
class UiTestCarsCanvas final : public UiCanvas {
public:
    static const RecordType& Table();
};

SCORVEX_COMPONENT(UiTestCarsCanvas, UiCanvas)

namespace test {
namespace {

class CarCardTest : public UiFixture {
protected:
    CarCardTest() {
        // The layout below names UiTestCarsCanvas and the card components, so they have to be
        // known before it is used.
        RegisterComponents(Components());
        AddCanvas<UiTestCarsCanvas>(R"(include: Widgets/Screen
UiTestCarsCanvas:
/Row:
  Box: {fill: 40}
  Row: {spacing: 24, align: center}
  /Owned: {include: Cars/CarCard}
  /Known: {include: Cars/CarCard}
  /Empty: {include: Cars/CarCard}
)");
        Start();
        // A cache that the started client already has is kept, and only its data is filled anew.
        if (!Core().ItemsCache) Core().ItemsCache = std::make_shared<ItemsCache>(Core());
        Core().ItemsCache->FillData();
        Canvases().CreateCanvas<UiTestCarsCanvas>().Show();
        Ui.Step(2);
    }

    CarCardElement& Card(std::string_view name) { return *Ui.Find(name).GetComponent<CarCardElement>(); }
    std::string Text(std::string_view path) { return Ui.Find(path).GetComponent<engine::Label>()->Text; }
    // Returns a reference to the cache's own handle. A test that follows one record through later
    // changes copies the handle, as the language test does.
    const Shared<CarData>& Cached(std::string_view id) { return Core().ItemsCache->CarCardsData.At(std::string(id)); }
    // The alpha stands for the glow being lit: 1 is lit, whatever the colour.
    float GlowAlpha(std::string_view card) {
        return Ui.Find(std::string(card) + "/Glow").GetComponent<engine::Graphic>()->Color.A;
    }
};

TEST_F(CarCardTest, TellsAnOwnedCarAKnownOneAndAnEmptySlot) {
    const auto& van = Cached("Van");
    ASSERT_TRUE(van->Entity) << "a new gang drives the van";
    auto& owned = Card("Owned");
    owned.SetCarData(van, UiCardElement::GlowColor::Blue, true);
    EXPECT_EQ(Text("Owned/Filled/Name"), van->CarTemplate->Item->DisplayName.Value());
    EXPECT_EQ(Text("Owned/Filled/Count/Text"), "X1");
    std::string bonuses;
    // Each description ends with a line break, the last one included, so the expected text has a
    // trailing one too.
    for (const AbilityTemplate& bonus : van->CarTemplate->Bonuses) bonuses += bonus.Description.Value() + "\n";
    EXPECT_FALSE(bonuses.empty());
    EXPECT_EQ(Text("Owned/Filled/Bonuses"), bonuses);
    EXPECT_TRUE(owned.CanBeSelected());
    EXPECT_FALSE(owned.IsSelected());
    EXPECT_EQ(GlowAlpha("Owned"), 1) << "selected by default: lit though not selected";
    EXPECT_EQ(owned.CurrentGlowColor(), UiCardElement::GlowColor::Blue);
    // An owned car offers its change button, and the card then has no tap area of its own; the
    // known car further down has no such button.
    EXPECT_TRUE(Ui.TryFind("Owned/Filled/ChangeButton"));
    EXPECT_FALSE(Ui.TryFind("Owned/Tap")) << "the change button takes the tap";

    // The same version is drawn once; a new filling of the record is drawn again.
    const auto drawn = owned.Redraws();
    owned.SetCarData(van, UiCardElement::GlowColor::Blue, true);
    EXPECT_EQ(owned.Redraws(), drawn);
    Core().ItemsCache->FillData();
    owned.SetCarData(Cached("Van"), UiCardElement::GlowColor::Blue, true);
    EXPECT_EQ(owned.Redraws(), drawn + 1);

    // A car that the gang has not got: its name, no count, and it cannot be picked; a forced colour is blue and lit.
    const auto& limousine = Cached("Limousine");
    ASSERT_FALSE(limousine->Entity);
    auto& known = Card("Known");
    // The same call without a car entity: the name comes from the record itself, and the count
    // stays empty instead of "X0".
    known.SetCarData(limousine, false, false, false, true);
    EXPECT_EQ(Text("Known/Filled/Name"), limousine->CarName);
    EXPECT_EQ(Text("Known/Filled/Count/Text"), "");
    EXPECT_FALSE(known.CanBeSelected());
    EXPECT_EQ(GlowAlpha("Known"), 1);
    EXPECT_FALSE(Ui.TryFind("Known/Filled/ChangeButton"));
    EXPECT_FALSE(known == owned);
    EXPECT_FALSE(known == known) << "a card without a car entity equals nothing";
    EXPECT_TRUE(owned == owned);

    // An empty slot asks for a car when it is tapped, once per tap.
    auto& empty = Card("Empty");
    int asked = 0;
    // The callback gets the card that was tapped, so one handler can serve several cards; here it
    // must be this very card.
    empty.OnChange = [&](CarCardElement& card) {
        EXPECT_EQ(&card, &empty);
        ++asked;
    };
    empty.SetEmpty();
    EXPECT_TRUE(empty.IsEmpty());
    Ui.Click(empty.GetNode());
    EXPECT_EQ(asked, 1);
    // The second tap must ask again: the first one may have changed the card's selection, and that
    // must not swallow the request.
    Ui.Click(empty.GetNode());
    EXPECT_EQ(asked, 2) << "selected or not, an empty card asks";

    // The layout gets a few frames to settle before the labels are measured for cut text.
    Ui.Step(4);
    EXPECT_THAT(Ui.CutLabels(), testing::IsEmpty());
    EXPECT_THAT(TakeErrors(), testing::IsEmpty());
    Ui.Screenshot("car-cards");
}

TEST_F(CarCardTest, AnOwnedCarThatTheGameDataLacksFailsWithItsId) {
    // Copies the record's value, not the handle, so that the cache keeps its real van.
    auto stray = Shared<CarData>(*Cached("Van"));
    // The copied record still shares its component with the cached one, so the component is copied
    // as well; otherwise the new id would be written into the cache.
    stray->CarComponent = std::make_shared<CarComponent>(*stray->CarComponent);
    stray->CarComponent->TemplateId = "Zeppelin";
    // The card goes by this stamp, so the edited record gets a new one to count as changed.
    stray->dataTimeOfLastChange = NextChangeStamp();
    // Caught by hand because the message is compared too: it must carry the id that was not found.
    try {
        Card("Owned").SetCarData(stray, false, false, true, false);
        FAIL() << "no failure";
    } catch (const NullReferenceException& failure) {
        EXPECT_STREQ(failure.what(), "UpdateCarData with carTemplate == null for Zeppelin");
    }
    // An empty id must fail like an unknown one. The other card is used, which has drawn nothing
    // yet.
    stray->CarComponent->TemplateId.clear();
    stray->dataTimeOfLastChange = NextChangeStamp();
    EXPECT_THROW(Card("Known").SetCarData(stray, false, false, true, false), NullReferenceException);
}

TEST_F(CarCardTest, TheCachedNamesFollowALanguageSwitch) {
    // Both handles are copied, so they still point at the same records after the switch and can
    // show whether those were updated in place.
    const auto hearse = Cached("Hearse");
    const auto cap = Core().ItemsCache->ItemCardsData.At(std::string("MarksmanCap"));
    Card("Known").SetCarData(hearse, false, true, false, false);
    const std::string english = hearse->CarName;
    const std::string englishCap = cap->ItemName;
    // The cache is not refilled by the test: the switch alone has to bring the names up to date.
    Core().UiService.UiHelper<LanguageHelper>().SetCurrentLanguage("ru-RU", false);
    // The label changes only when the card is given its record again; the record's own name has
    // changed by then.
    Card("Known").SetCarData(hearse, false, true, false, false);
    // Each row holds the name now in use, the English one from before, and the one that the game
    // data gives in the new language. The check that the last two differ keeps the test from
    // passing on a name that is the same in both.
    for (const auto& [shown, before, now] :
         {std::tuple(hearse->CarName, english, hearse->CarTemplate->Item->DisplayName.Value()),
          std::tuple(Text("Known/Filled/Name"), english, hearse->CarTemplate->Item->DisplayName.Value()),
          std::tuple(cap->ItemName, englishCap, cap->ItemTemplate->DisplayName.Value())}) {
        EXPECT_NE(now, before) << "the game data has a Russian name";
        EXPECT_EQ(shown, now);
    }
    EXPECT_EQ(Cached("Hearse"), hearse) << "the same record, for the screens that hold it";
    // Switching back must restore the English name in the same record, again without a refill.
    Core().UiService.UiHelper<LanguageHelper>().SetCurrentLanguage("en-US", false);
    EXPECT_EQ(hearse->CarName, english);
}

TEST_F(CarCardTest, ReadsInBothLanguagesAtEverySize) {
    for (const char* language : {"en-US", "ru-RU"}) {
        Core().UiService.UiHelper<LanguageHelper>().SetCurrentLanguage(language, false);
        Core().ItemsCache->FillData();
        Card("Owned").SetCarData(Cached("Van"), UiCardElement::GlowColor::Blue, true);
        Card("Known").SetCarData(Cached("Hearse"), false, true, false, false);
        Card("Empty").SetEmpty();
        EXPECT_EQ(Text("Known/Filled/Name"), Cached("Hearse")->CarTemplate->Item->DisplayName.Value());
        // Two languages at three sizes give six pictures, such as car-cards-en-US-1280x720. The
        // last size is 4:3 and the other two are 16:9, so the row is also tried in a narrower
        // shape.
        for (const auto& [width, height] : {std::pair(1280, 720), std::pair(1920, 1080), std::pair(1024, 768)}) {
            Ui.Resize(width, height);
            // The layout has to follow the new size before the picture is taken and the labels are
            // measured.
            Ui.Step(2);
            Ui.Screenshot(Format("car-cards-{0}-{1}x{2}", language, width, height));
            EXPECT_THAT(Ui.CutLabels(), testing::IsEmpty()) << language << " " << width << "x" << height;
        }
    }
    EXPECT_THAT(TakeErrors(), testing::IsEmpty());
}

// Shows two playcard cards on the same canvas type. Both name an added child, Bottom, as their
// second glow; they differ in Glow itself, which Rim turns into a plate with a border of 6 while
// Filled leaves it as included.
class PlaycardGlowTest : public UiFixture {
protected:
    PlaycardGlowTest() {
        RegisterComponents(Components());
        AddCanvas<UiTestCarsCanvas>(R"(include: Widgets/Screen
UiTestCarsCanvas:
/Row:
  Box: {fill: 40}
  Row: {spacing: 24, align: center}
  /Filled:
    include: Playcard/PlaycardMiddleCard
    PlaycardCardElement: {glowBottom: Bottom}
    /Bottom: {Image: {}}
  /Rim:
    include: Playcard/PlaycardMiddleCard
    PlaycardCardElement: {glowBottom: Bottom}
    /Glow: {Plate: {border: 6}}
    /Bottom: {Image: {}}
)");
        Start();
        if (!Core().ItemsCache) Core().ItemsCache = std::make_shared<ItemsCache>(Core());
        Core().ItemsCache->FillData();
        Canvases().CreateCanvas<UiTestCarsCanvas>().Show();
        Ui.Step(2);
    }
};

TEST_F(PlaycardGlowTest, TheBottomGlowTakesTheGlowsColourWhetherTheGlowFillsOrLightsItsRim) {
    const auto ivan = Core().ItemsCache->PlaycardCardsData.At("Ivan");
    // The card is selected below, so the test wants a fighter that the player owns.
    ASSERT_TRUE(ivan->Entity);
    for (const char* name : {"Filled", "Rim"}) {
        auto& card = *Ui.Find(name).GetComponent<PlaycardCardElement>();
        const auto& bottom = *Ui.Find(std::string(name) + "/Bottom").GetComponent<engine::Image>();
        card.SetPlaycardMode(PlaycardCardMode::GangInventory);
        card.SetPlaycardData(ivan);
        // With false the glow waits for the selection, unlike the owned car above, which is lit
        // from the start.
        card.SetGlowColor(UiCardElement::GlowColor::Blue, false);
        EXPECT_EQ(bottom.Color.A, 0) << name << ": unselected";
        card.Select();
        // Stops here if the card refused the selection, so that a wrong colour below can only mean
        // the glow.
        ASSERT_TRUE(card.IsSelected()) << name;
        engine::Color blue = UiCardElement::ColorOf(UiCardElement::GlowColor::Blue);
        // The selected glow is fully opaque, so the alpha is set to 1 before the colours are
        // compared in all four channels.
        blue.A = 1;
        EXPECT_EQ(bottom.Color, blue) << name << ": selected";
        card.UnSelect();
        EXPECT_EQ(bottom.Color.A, 0) << name << ": unselected again";
    }
    EXPECT_THAT(TakeErrors(), testing::IsEmpty());
}

}  // namespace
}  // namespace test
}  // namespace scorvex

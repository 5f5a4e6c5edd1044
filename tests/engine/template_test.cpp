/*
 * Turns small prefab, theme and data texts into nodes, components and assets, then checks what
 * comes out, how mistakes are reported and how loaded assets are shared and dropped. The types at
 * the top give the loader fields of several kinds to fill. TemplateTest starts an engine,
 * registers the components and mounts a theme with a few assets; a test then mounts its own files,
 * loads them by name through Assets and looks at the template or an instance of it. Tests outside
 * the fixture make their own engine, since they need several in a row or control of which bundles
 * are mounted.
 */
#include <gmock/gmock.h>

#include "engine/assets/assets.h"
#include "engine/assets/bundle.h"
#include "engine/assets/picture.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene.h"
#include "engine/templates/setting.h"
#include "tests/support/engine/engine_fixture.h"

namespace scorvex::engine {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

// Prefabs write these names in lower case, as in `side: right`, while the error for an unknown one
// lists them as spelled here.
enum class Lean { Left, Right };
SCORVEX_ENUM(Lean, Left, Right)

struct Caption final : Component {
    static const RecordType& Table();

    // Takes a key that is no field of the table. True means the key was used: `twice: 4` leaves
    // Size at 8. False leaves it to the ordinary fields, so a misspelt key still ends in the "has
    // no field" error.
    bool ReadShorthand(std::string_view key, const Setting& value) override {
        if (key == "twice") Size = 2 * static_cast<int>(value.AsInteger());
        return key == "twice";
    }

    std::string Words;
    Color Tint;
    int Size = 10;
    Lean Side = Lean::Left;
    Insets Padding;
    AssetRef<Picture> Icon;
};

// A list item may be a bare value, which sets Page and leaves Width empty, or a mapping that names
// both: `tabs: [Header, {page: Footer, width: 3}]`.
struct Tab {
    static const RecordType& Table();

    Handle<Node> Page;
    std::optional<float> Width;
};

class Menu final : public Component {
public:
    static const RecordType& Table();

    const Handle<Caption>& Title() const { return title_; }

    std::vector<Handle<Caption>> Items;
    std::vector<Tab> Tabs;
    // Unlike title_, this may stay unbound: row.prefab gives no row and still loads.
    OptionalHandle<Caption> Row;

private:
    // Written `title` in a prefab. When it is not given, the node called Title is looked for, and
    // loading fails if there is none or it has no Caption.
    Handle<Caption> title_;
};

struct Jingle final : Asset {
    static constexpr std::string_view Extension = ".asset";
    static const RecordType& Table();

    Handle<Caption> Source;
    std::map<Lean, float> Volumes;
};

// The order counts: a bare value sets the field listed first, so `Caption: Bye` fills Words and
// `Menu: Title` fills title_. The message about an unknown field lists the fields in this order
// too.
SCORVEX_COMPONENT(Caption, Component, Words, Tint, Size, Side, Padding, Icon)
SCORVEX_RECORD(Tab, Page, Width)
SCORVEX_COMPONENT(Menu, Component, title_, Items, Tabs, Row)
SCORVEX_RECORD(Jingle, Source, Volumes)

std::string OnePixel(std::vector<std::uint8_t> rgba = {10, 20, 30, 255}) {
    Picture picture;
    picture.Width = picture.Height = 1;
    picture.Pixels = std::move(rgba);
    return picture.Encode();
}

class TemplateTest : public testing::Test, protected test::TestEngine {
protected:
    // The engine is a base class, so it is already running when this body and assets_ ask for
    // Assets::Current().
    TemplateTest() {
        Assets::Current().Registry.Add<Caption, Menu>();
        // Names in the theme refer to one another: `call` stands for gold, and `heading` starts
        // from `body` and replaces its tint. A heading therefore has size 24 and the colour ffcc00
        // at half opacity.
        Mount({{"assets/theme.yaml", R"(
colors: {gold: ffcc00, call: gold}
styles:
  body: {size: 24, tint: white}
  heading: {style: body, tint: call 50%}
)"},
               {"assets/ui/icons/Star.png", OnePixel()},
               {"assets/ui/broken.png", "\x89PNG\r\n\x1a\n and no more"},
               {"assets/ui/widgets/row.prefab", R"(
Menu:
/Title:
  Caption: {words: Row, size: 5}
)"}});
    }

    Assets& assets_ = Assets::Current();
};

TEST_F(TemplateTest, BuildsNodesFieldsAndBindings) {
    Mount({{"assets/ui/screens/Shop.prefab", R"(
Menu:
  items: [Slot*, Footer/Title]
  tabs: [Header, {page: Footer, width: 3}]
  row: {template: Cell}
/Header:
  position: [4, 5]
  scale: [2, 3]
  active: false
/Title:
  Caption: {style: heading, words: Shop, side: right, padding: [1, 2], icon: Icons/Star, enabled: false}
/Slot:
  repeat: 2
  Caption: {twice: 4}
/Footer:
  /Title:
    Caption: Bye
)"},
           {"assets/ui/screens/cell.prefab", "Caption: Cell"}});

    // Names ignore case and may leave out the assets folder and the extension. Names within a
    // prefab are also found from folders above its own: Icons/Star, asked for in ui/screens, is
    // ui/icons/Star.png.
    Node& shop = Instantiate(*assets_.LoadTemplate("UI/Screens/Shop"));
    const Menu& menu = *shop.GetComponent<Menu>();
    const Caption& title = *menu.Title();
    EXPECT_EQ(title.GetNode().Path(), "Shop/Title");
    EXPECT_EQ(title.Tint, Color::FromBytes(255, 204, 0).WithAlpha(0.5f));
    EXPECT_EQ(title.Size, 24);
    EXPECT_EQ(title.Side, Lean::Right);
    // Two numbers are repeated to fill the four sides.
    EXPECT_EQ(title.Padding, (Insets{1, 2, 1, 2}));
    EXPECT_EQ(title.Icon->Name, "Star");
    EXPECT_FALSE(title.IsEnabled());

    // `Slot*` takes both nodes that `repeat: 2` made, the second named Slot2, and Footer/Title
    // follows them.
    ASSERT_EQ(menu.Items.size(), 3u);
    EXPECT_EQ(&menu.Items[1]->GetNode(), shop.FindChild("Slot2"));
    EXPECT_EQ(menu.Items[1]->Size, 8);
    EXPECT_EQ(menu.Items[2]->Words, "Bye");
    EXPECT_EQ(menu.Tabs.at(1).Page.Get(), shop.FindChild("Footer"));
    EXPECT_EQ(menu.Tabs.at(1).Width, 3);
    EXPECT_TRUE(menu.Row->GetNode().IsTemplate());

    const Node& header = *menu.Tabs.at(0).Page;
    // The third number left out is 0 for a position but 1 for a scale, so a flat scale does not
    // squash the node.
    EXPECT_EQ(header.LocalPosition(), (Vec3{4, 5, 0}));
    EXPECT_EQ(header.LocalScale(), (Vec3{2, 3, 1}));
    EXPECT_FALSE(header.IsActive());
}

TEST_F(TemplateTest, OverridesChangeOnlyTheirOwnCopyOfAnInclude) {
    Mount({{"assets/ui/page.prefab", R"(
include: Widgets/Row
/First:
  include: Widgets/Row
  /Title: {Caption: One}
  /Glow: {order: 0}
/Second:
  include: Widgets/Row
/Second/Title:
  Caption: {size: 7}
)"}});

    const Node& page = *assets_.LoadTemplate("Assets/UI/Page.prefab");
    // Reads the title through the Menu of the given row, so it also shows that each included copy
    // is bound to its own Title and not to another's.
    const auto titleOf = [](const Node* row) { return row->GetComponent<Menu>()->Title(); };
    EXPECT_EQ(titleOf(&page)->Words, "Row");
    EXPECT_EQ(titleOf(page.FindChild("First"))->Words, "One");
    EXPECT_EQ(titleOf(page.FindChild("First"))->Size, 5);
    // Title came first with the include; `order: 0` puts the added node before it.
    EXPECT_EQ(page.FindChild("First")->Child(0).Name(), "Glow");
    EXPECT_EQ(titleOf(page.FindChild("Second"))->Size, 7);
    // The included template itself must keep size 5, although a copy of it was changed to 7.
    EXPECT_EQ(titleOf(assets_.LoadTemplate("ui/widgets/row").Get())->Size, 5);
}

TEST_F(TemplateTest, EveryMistakeNamesItsFileAndLineAndLeavesNothingBehind) {
    const std::vector<std::pair<std::string, std::string>> cases{
        {"\nMenu:", ":2: 'title' of Menu is not bound"},
        {"Menu:\n  title: Nowhere", ":2: there is no node 'Nowhere'"},
        {"Menu:\n/Title:", ":1: bad/Title has no Caption"},
        {"Menu: Title\n/A: {/Title: }\n/B: {/Title: }", ":1: 'Title' could be bad/A/Title or bad/B/Title"},
        {"Menu: {title: none, items: Slot*}", ":1: no node matches 'Slot*'"},
        {"/A:\n  Captoin:", ":2: there is no component 'Captoin'"},
        {"Caption:\n\n  wrods: x", ":3: Caption has no field 'wrods' (it has: Words, Tint"},
        {"Caption:\n  size: big", ":2: expected a whole number"},
        {"Caption: {size: 99999999999}", ":1: the number is out of range"},
        {"Caption: {side: up}", ":1: 'up' is none of Left, Right"},
        {"Caption: {tint: teal}", ":1: the theme has no colour 'teal'"},
        {"Caption:\n  tint: #ffcc00", ":2: expected a value (an unquoted # starts a comment)"},
        {"Caption: {style: loud}", ":1: the theme has no style 'loud'"},
        {"Caption: {icon: ../../etc/passwd}", ":1: there is no asset '../../etc/passwd.png'"},
        {"/A:\n/A:", ":2: '/A' is given twice"},
        {"hidden: true", ":1: a node has no 'hidden'"},
        {"/A: {include: bad}", ": it needs itself"},
        {"a: [1,\n/A: }", ":2: "},
        {"/A: &loop {/B: *loop}", ":1: the file is nested too deeply"},
    };
    for (const auto& [yaml, message] : cases) {
        // Mounting under the same name replaces the bundle of the case before, so only the current
        // text can be loaded as ui/bad.
        assets_.Mount(Bundle::FromMemory("bad", {{"assets/ui/bad.prefab", yaml}}));
        EXPECT_THAT(test::FailureOf([&] { assets_.LoadTemplate("ui/bad"); }), HasSubstr("ui/bad.prefab" + message));
        // A load that fails halfway must take down the nodes it had already made.
        EXPECT_EQ(Scene::Current().ObjectCount(), 0u) << yaml;
    }
    EXPECT_THAT(test::FailureOf([&] { assets_.Load<Picture>("ui/broken"); }), HasSubstr("assets/ui/broken.png"));
    // A missing template gives an empty handle, whereas a damaged file throws.
    EXPECT_FALSE(assets_.LoadTemplate("ui/missing"));
}

TEST_F(TemplateTest, BackgroundLoadsEndInALaterFrameAndShareTheCache) {
    Mount({{"assets/ui/card.prefab", "Caption: {icon: Icons/Star}"}});
    const Task<Handle<Node>> card = assets_.LoadTemplateAsync("ui/card");
    const Task<AssetRef<Picture>> broken = assets_.LoadAsync<Picture>("ui/broken");
    EXPECT_FALSE(card.IsDone());
    // A missing picture is known at once: its result is read before any step, and it is empty
    // rather than a failure.
    EXPECT_FALSE(assets_.LoadAsync<Picture>("ui/missing").Result());
    Step(2);

    // The failure of a background load is kept in its task and thrown when the result is asked
    // for.
    EXPECT_THROW(broken.Result(), ContentException);
    const AssetRef<Picture> icon = card.Result()->GetComponent<Caption>()->Icon;
    EXPECT_THAT(icon->Pixels, ElementsAre(10, 20, 30, 255));
    assets_.UnloadUnused();
    // The template and `icon` still hold the picture, so unloading spares it. The background load
    // then finds it in the cache and has its result without another step.
    EXPECT_EQ(assets_.LoadAsync<Picture>("UI/Icons/Star.png").Result(), icon);
}

TEST_F(TemplateTest, UnusedAssetsAreLetGo) {
    // The reference returned by Load ends with this statement, so from here only the cache keeps
    // the picture alive.
    const std::weak_ptr<const Asset> icon = assets_.Load<Picture>("ui/icons/star").Pointer();
    EXPECT_FALSE(icon.expired());
    assets_.UnloadUnused();
    EXPECT_TRUE(icon.expired());
}

// Engines one after another over a shelf decode a picture once for the same bytes, in the foreground or the
// background, and anew for other bytes under the same key; a broken one is not kept.
TEST(DecodedShelfTest, APictureIsDecodedOnceForTheSameBytes) {
    const auto shelf = std::make_shared<DecodedShelf>();
    // Each call runs an engine of its own that ends on return, so two calls can give the same
    // picture only by way of the shelf, which has to be set before the load.
    const auto load = [&](const std::string& bytes, bool inBackground) {
        test::TestEngine game;
        Assets::Current().UseShelf(shelf);
        game.Mount({{"assets/ui/icons/Star.png", bytes}});
        if (!inBackground) return Assets::Current().Load<Picture>("ui/icons/star");
        const Task<AssetRef<Picture>> loading = Assets::Current().LoadAsync<Picture>("ui/icons/star");
        game.Step(2);
        return loading.Result();
    };
    const AssetRef<Picture> first = load(OnePixel(), false);
    EXPECT_EQ(load(OnePixel(), false), first);
    EXPECT_EQ(load(OnePixel(), true), first);
    const AssetRef<Picture> other = load(OnePixel({40, 50, 60, 255}), true);
    EXPECT_NE(other, first);
    EXPECT_THAT(other->Pixels, ElementsAre(40, 50, 60, 255));
    EXPECT_EQ(load(OnePixel({40, 50, 60, 255}), false), other);
    EXPECT_THAT(first->Pixels, ElementsAre(10, 20, 30, 255));
    EXPECT_THROW(load("\x89PNG\r\n\x1a\n and no more", false), ContentException);
    EXPECT_THROW(load("\x89PNG\r\n\x1a\n and no more", true), ContentException);
    // All loads used one key: the second picture took the place of the first instead of joining
    // it, and the broken bytes added nothing. The first stayed readable above because `first`
    // holds it.
    EXPECT_EQ(shelf->Count(), 1u);
}

// Where several mounted bundles hold a key, the earliest gives it; a bundle mounted again in its own place, or
// unmounted, changes where each key is found from then on.
TEST(AssetsTest, AKeyComesFromTheEarliestBundleThatHoldsItAsTheyAreMountedNow) {
    test::TestEngine game;
    Assets& assets = Assets::Current();
    // The red value of each one-pixel picture tells which bundle it came from.
    const auto mount = [&](std::string name, const std::vector<std::pair<std::string, std::uint8_t>>& pictures) {
        std::vector<BundleEntry> entries;
        for (const auto& [key, red] : pictures)
            entries.push_back({"assets/" + key + ".png", OnePixel({red, 0, 0, 255})});
        assets.Mount(Bundle::FromMemory(std::move(name), std::move(entries)));
    };
    const auto red = [&](std::string_view name) {
        const AssetRef<Picture> picture = assets.Load<Picture>(name);
        return picture ? int{picture->Pixels.at(0)} : -1;
    };
    mount("first", {{"a", 1}, {"b", 2}});
    mount("second", {{"a", 3}, {"c", 4}});
    EXPECT_EQ(red("a"), 1);
    EXPECT_EQ(red("c"), 4);
    // The new "first" keeps its place but not its old keys, so b is found nowhere now.
    mount("first", {{"d", 5}, {"e", 6}});
    EXPECT_EQ(red("d"), 5);
    EXPECT_EQ(red("b"), -1);
    mount("third", {{"e", 7}, {"f", 8}});
    EXPECT_EQ(red("f"), 8);
    assets.Unmount("first");
    // While "first" was mounted its e, 6, hid this one in "third".
    EXPECT_EQ(red("e"), 7);
    EXPECT_EQ(red("d"), -1);
    EXPECT_EQ(red("c"), 4);
}

TEST_F(TemplateTest, TemplatesOfAFolderGoAndTakeWhatOnlyTheyHeldWithThem) {
    Mount({{"assets/battle/fighter.prefab", "Caption: {words: Fighter, icon: UI/Icons/Star}"},
           {"assets/battlefield.prefab", "Caption: Field"}});
    const Handle<Node> fighter = assets_.LoadTemplate("Battle/Fighter");
    const Handle<Node> field = assets_.LoadTemplate("Battlefield");
    const Handle<Node> row = assets_.LoadTemplate("UI/Widgets/Row");
    const std::weak_ptr<const Asset> icon = fighter->GetComponent<Caption>()->Icon.Pointer();

    // The folder is matched as a whole name and without regard to case. The nodes go only when the
    // frame ends, so the icon outlives the first unloading and goes with the one after Step().
    assets_.DestroyTemplatesIn("BATTLE");
    assets_.UnloadUnused();
    EXPECT_FALSE(icon.expired()) << "a template goes at the end of the frame";
    Step();
    assets_.UnloadUnused();
    EXPECT_TRUE(icon.expired());
    EXPECT_FALSE(fighter);
    EXPECT_TRUE(field) << "another folder whose name begins alike";
    EXPECT_TRUE(row);

    // The cache must not hand out the destroyed template again, but build a new one.
    const Handle<Node> again = assets_.LoadTemplate("Battle/Fighter");
    ASSERT_TRUE(again);
    EXPECT_EQ(Instantiate(*again).GetComponent<Caption>()->Words, "Fighter");
}

TEST_F(TemplateTest, DataAssetsAreReadThroughTheirTables) {
    Mount({{"assets/win.asset", "Jingle: {source: Voice, volumes: {right: 0.5}}"},
           {"assets/voice.prefab", "Caption: Hi"}});
    const AssetRef<Jingle> jingle = assets_.Load<Jingle>("Win");
    EXPECT_EQ(jingle->Volumes.at(Lean::Right), 0.5f);
    // Source refers to a Caption inside the loaded voice template; instantiating the component
    // copies its node and returns the copy's Caption.
    EXPECT_EQ(Instantiate(*jingle->Source).Words, "Hi");
}

}  // namespace
}  // namespace scorvex::engine

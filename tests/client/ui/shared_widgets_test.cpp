// The shared widgets at work: data owners and what they draw, toggles, pools and tabs, state parameters, the version
// checks and the picture cache of the screens.

#include <gmock/gmock.h>

#include "base/build_parameters.h"
#include "client/core/loading/server_version.h"
#include "client/net/logging/game_log.h"
#include "client/ui/framework/state_parameters.h"
#include "client/ui/models/playcards_helper.h"
#include "client/ui/resources/resources.h"
#include "client/ui/widgets/buttons.h"
#include "client/ui/widgets/follower.h"
#include "client/ui/widgets/item_displays.h"
#include "client/ui/widgets/labels.h"
#include "client/ui/widgets/playcard_displays.h"
#include "client/ui/widgets/toggles.h"
#include "client/ui/widgets/ui_extensions.h"
#include "engine/assets/assets.h"
#include "engine/ui/box.h"
#include "engine/ui/canvas.h"
#include "engine/ui/controls.h"
#include "shared/data/game_data.h"
#include "shared/data/strategy/strategy_records.h"
#include "shared/world/strategy/items_helper.h"
#include "tests/support/base/paths.h"
#include "tests/support/client/ui_fixture.h"

namespace scorvex {

// Adds nothing to UiCanvas; it gives the markup of SharedWidgetsTest a root class of its own.
class UiWidgetsCanvas final : public UiCanvas {
public:
    static const RecordType& Table();
};

/// Counts the redraws that its owner asks for.
class UiWidgetsProbe final : public UiDataOwnerComponent {
public:
    static const RecordType& Table();
    void OnDataUpdated() override { ++Redraws; }
    // Called for its failure alone: the data is thrown away, and only whether an owner can be
    // reached matters.
    void ReadGameData() { (void)GameData(); }

    int Redraws = 0;
};

}  // namespace scorvex

#include "engine/scene/fields.h"

namespace scorvex {
SCORVEX_COMPONENT(UiWidgetsCanvas, UiCanvas)
SCORVEX_COMPONENT(UiWidgetsProbe, UiDataOwnerComponent)
}  // namespace scorvex

namespace scorvex::test {
namespace {

using testing::ElementsAre;

TEST(ServerVersionTest, OnlyADifferentCodeHashAsksForAnUpdateOrAReview) {
    struct Case {
        const char* Name;
        bool SameHash;
        int HoursLater;
        bool Wrong, Update, Review;
    };
    // On a test build no row expects a review, so an older server counts there merely as a wrong
    // version.
    const bool released = !BuildParameters::IsTestBuild;
    // HoursLater is added to the client's own build time: 5 is a server built five hours after it,
    // which asks for an update, and -5 one built before it, which asks a released client for a
    // review. At 0 the version is wrong, but neither side is newer. With the same hash the time
    // plays no part.
    for (const Case& test : std::initializer_list<Case>{
             {"a newer server", false, 5, true, true, false},
             {"an older server", false, -5, true, false, released},
             {"another hash, built at the same time", false, 0, true, false, false},
             {"the same hash on a newer server", true, 5, false, false, false},
             {"the same hash on an older server", true, -5, false, false, false},
         }) {
        SCOPED_TRACE(test.Name);
        api::ServerStatusResponse status;
        status.CodeHash = test.SameHash ? std::string(BuildParameters::CodeHash) : "0123456789abcdef0123456789abcdef";
        status.BuildTime = BuildParameters::BuildTime() + TimeSpan::FromHours(test.HoursLater);
        EXPECT_EQ(UiExtensions::IsWrongVersion(status), test.Wrong);
        EXPECT_EQ(UiExtensions::IsValidVersion(status), !test.Wrong);
        EXPECT_EQ(UiExtensions::IsClientUpdateRequired(status), test.Update);
        EXPECT_EQ(UiExtensions::IsReviewClientVersion(status), test.Review);
    }
}

TEST(UiExtensionsTest, OnlyAFirstComponentOfExactlyThatClassCounts) {
    TestEngine engine;
    auto& derivedFirst = engine::Node::Create("DerivedFirst");
    derivedFirst.AddComponent<UiButton>();
    derivedFirst.AddComponent<engine::Button>();
    // UiButton derives from engine::Button, so it is what a lookup of engine::Button meets first.
    // Its exact class is another, and the plain button behind it is not tried, hence false.
    EXPECT_FALSE(UiExtensions::HasComponent<engine::Button>(derivedFirst));
    EXPECT_TRUE(UiExtensions::HasComponent<UiButton>(derivedFirst));
    auto& plain = engine::Node::Create("Plain");
    plain.AddComponent<engine::Button>();
    EXPECT_TRUE(UiExtensions::HasComponent<engine::Button>(plain));
    EXPECT_FALSE(UiExtensions::HasComponent<UiButton>(plain));
    engine.TakeLog();
}

TEST(UiExtensionsTest, ANameLosesItsTagOnly) {
    EXPECT_EQ(UiExtensions::NameWithoutTag("Player#1234"), "Player");
    EXPECT_EQ(UiExtensions::NameWithoutTag("#1234"), "");
    EXPECT_EQ(UiExtensions::NameWithoutTag("Player"), "Player");
}

TEST(StateParameterTest, TheLinkTextFollowsEveryStoredValue) {
    StateParameters parameters;
    auto& slot = parameters.SlotId;
    EXPECT_EQ(slot.Value(), 0);
    // The value reads 0 before any store, so the missing link text is what tells a parameter that
    // was never set from one set to 0.
    EXPECT_EQ(slot.LinkString, std::nullopt) << "no link text before the first store";

    // The count goes to 1 at the first Set(5), stays at the repeat, goes to 2 at SetForced(5) and
    // stays at SetSilently(7).
    int heard = 0;
    const auto subscription = slot.SubscribeToChanges([&](std::int32_t) { ++heard; });
    slot.Set(5);
    EXPECT_EQ(slot.LinkString, "5");
    slot.Set(5);
    EXPECT_EQ(heard, 1) << "an unchanged value is not announced";
    slot.SetForced(5);
    EXPECT_EQ(heard, 2);
    slot.SetSilently(7);
    EXPECT_EQ(slot.LinkString, "7") << "a silent set stores, and encodes, as well";
    EXPECT_EQ(heard, 2);
}

TEST(UiPicturesTest, OnlyAGroupKeepsAPictureAndAMissingOneIsKeptAsTheInvalidImage) {
    TestEngine engine;
    engine::Assets::Current().MountFolder(BuildPath("shipped/Linux"));
    std::vector<std::string> errors;
    // The manager is shared and the callback holds a reference to the local list, so it has to be
    // taken off again before the test ends.
    GameLogManager::Default().OnErrorCallback = [&](std::string_view text) { errors.emplace_back(text); };
    // Only a dot in the last part of the path counts: Icons.v2/Coin still gets .png, while
    // "Icons/Coin." is taken to have an extension already, so nothing is added.
    for (const auto& [path, extension] : std::initializer_list<std::pair<const char*, const char*>>{
             {"Icons/Coin", ".png"}, {"Icons/Coin.tga", ""}, {"Icons/Coin.", ""}, {"Icons.v2/Coin", ".png"}}) {
        EXPECT_EQ(UiResourcesHelper::GetExtension(path, ".png"), extension) << path;
    }

    constexpr const char* emblem = "Icons/ClanEmblems/clan_emblem_1";
    const PictureRef once = UiResourcesHelper::Load(emblem);
    ASSERT_TRUE(once);
    EXPECT_NE(once, UiResourcesHelper::InvalidImage());
    EXPECT_FALSE(UiResourcesHelper::IsCached(emblem)) << "without a group nothing is kept";
    const PictureRef kept = UiResourcesHelper::Load(emblem, CacheType::Battle);
    EXPECT_TRUE(UiResourcesHelper::IsCached(emblem));
    EXPECT_EQ(UiResourcesHelper::Load(emblem, CacheType::Battle), kept);
    // No group is named here, yet the picture kept by the Battle load is found, so the task is
    // done without a frame passing.
    const auto loading = UiResourcesHelper::LoadAsync(emblem);
    ASSERT_TRUE(loading.IsDone()) << "a kept picture is there at once";
    EXPECT_EQ(loading.Result(), kept);
    UiResourcesHelper::ClearCache(CacheType::Battle);
    EXPECT_FALSE(UiResourcesHelper::IsCached(emblem));

    constexpr const char* missing = "Icons/ClanEmblems/no_such_emblem";
    EXPECT_EQ(UiResourcesHelper::Load(missing, CacheType::City), UiResourcesHelper::InvalidImage());
    EXPECT_TRUE(UiResourcesHelper::IsCached(missing));
    EXPECT_THAT(errors, ElementsAre(testing::HasSubstr("no_such_emblem")));

    // Names are looked up as they stand, so none leaves the folder of the screens.
    for (const char* outside : {"../UI/Icons/ClanEmblems/clan_emblem_1", "/Icons/ClanEmblems/clan_emblem_1"}) {
        EXPECT_EQ(UiResourcesHelper::Load(outside), UiResourcesHelper::InvalidImage()) << outside;
    }
    // One error for the missing emblem and one for each of the two outside paths make three.
    EXPECT_EQ(errors.size(), 3u);
    GameLogManager::Default().OnErrorCallback = nullptr;
    engine.TakeLog();
}

// The tests share one markup text, and each works on its own branches of the tree built from it.
// GoogleTest constructs the fixture anew for each test, so what one test does to the tree is not
// seen by the next.
class SharedWidgetsTest : public UiFixture {
protected:
    SharedWidgetsTest() {
        // In the text a key with a leading slash makes a child node, and the other keys, apart
        // from include, are components with their fields; the indentation nests them. A field such
        // as selectedObject: Mark points to a node by its name, so renaming a node means changing
        // that field too.
        AddCanvas<UiWidgetsCanvas>(
            "include: Widgets/Screen\nUiWidgetsCanvas:\n"
            "/Item:\n  UiItemDataOwner: {}\n  /Name: {Label: {}, UiItemNameComponent: {}}\n"
            "  /Probe: {UiWidgetsProbe: {}}\n  /Late: {}\n"
            "/Playcard:\n  UiPlaycardDataOwner: {}\n  /Probe: {UiWidgetsProbe: {}}\n"
            "  /Progress:\n    UiLineProgress: {progressText: Text}\n"
            "    UiPlaycardLevelProgressComponent: {cappedLabel: Capped}\n"
            "    /Text: {Label: {}}\n    /Capped: {Label: {}}\n"
            "/Weapon:\n  UiWeaponDataOwner: {}\n"
            "  /Mods:\n    UiWeaponModificationsListComponent: {modificationDataOwner: Row}\n"
            "    /Row:\n      UiWeaponModificationDataOwner: {}\n"
            "      /Filled: {UiModificationBackgroundObjectDisablerComponent: {empty: false}}\n"
            "/Preloaded:\n  UiItemDataOwner: {}\n  /Icon: {Image: {}, UiItemIconComponent: {usePreloader: true}}\n"
            "/Bet: {include: UI/Prefabs/Casino/BetTab}\n"
            "/Toggles:\n  UiToggleDataOwner: {componentPattern: Toggle}\n"
            "  /Toggle:\n    include: Widgets/Button\n    UiToggleComponent: {selectedObject: Mark}\n    /Mark: {}\n"
            "/List:\n  /Row: {Label: {}}\n"
            "/Tabs:\n  /Tab: {UiSimpleTab: {}}\n  /Lone: {UiSimpleTab: {}}\n"
            "/Left: {Box: {topLeft: [0, 500, 10, 10]}}\n/Right: {Box: {topRight: [0, 500, 10, 10]}}\n"
            "/Middle: {Box: {size: 10}}\n/Follower: {Box: {size: 20}, UiRectTransformFollower: {}}\n");
        // The probe is added to the component classes before the start, and the canvas is created
        // after it, so that the markup can name UiWidgetsProbe.
        Components().Add<UiWidgetsProbe>();
        Start();
        canvas_ = Canvases().CreateCanvas<UiWidgetsCanvas>();
        canvas_->Show();
        Ui.Step();
    }

    engine::Node& Find(std::string_view path) const { return Dereference(canvas_->GetNode().FindChild(path)); }
    template <class T>
    T& At(std::string_view path) const {
        return Dereference(Find(path).GetComponent<T>());
    }
    /// The rows that a pool shows under `parent`.
    std::vector<engine::Node*> ShownRows(std::string_view parent) const {
        std::vector<engine::Node*> rows;
        for (engine::Node* child : Find(parent).Children()) {
            // Only the node's own flag is asked, so a hidden pattern and the pool's spare clones
            // are left out whatever their parents do.
            if (child->IsActiveSelf()) rows.push_back(child);
        }
        return rows;
    }
    Entity& Owned(const std::string& templateId) {
        // The player must already own an item of that template, so Give() comes first.
        return Dereference(Player.Helpers().Items.Find(Player.ItemId(templateId)));
    }

private:
    engine::Handle<UiWidgetsCanvas> canvas_;
};

TEST_F(SharedWidgetsTest, AnOwnerRedrawsEachLiveComponentAndDerivesWhatWasNotSet) {
    auto& owner = At<UiItemDataOwner>("Item");
    auto& probe = At<UiWidgetsProbe>("Item/Probe");
    EXPECT_EQ(probe.Redraws, 0) << "nothing is drawn before the first value";

    const auto& gameData = Core().GameData();
    const ItemTemplate& money = gameData.GetItemTemplate("Money");
    const ItemTemplate& gold = gameData.GetItemTemplate("RealMoney");
    // The probe's count through the test: this template makes 1, the item component 2, the
    // template set again 3 and the null entity 4. The late component draws by itself and adds
    // nothing to this count.
    owner.SetItemTemplate(&money);
    EXPECT_EQ(probe.Redraws, 1);
    EXPECT_TRUE(Find("Item/Name").IsActiveSelf());
    EXPECT_EQ(At<engine::Label>("Item/Name").Text, money.DisplayName.Value());

    // A component that comes later draws at once.
    auto& late = Find("Item/Late").AddComponent<UiWidgetsProbe>();
    Ui.Step();
    EXPECT_EQ(late.Redraws, 1);

    // A component sets the template that is read, until a template is set again.
    auto item = std::make_shared<ItemComponent>();
    // Only the id is filled in; the owner finds the template by it in the game data. The check
    // below compares addresses, so it must be the game data's own record and not a copy.
    item->TemplateId = gold.Id;
    owner.SetItemComponent(item);
    EXPECT_EQ(owner.ItemTemplate(), &gold);
    owner.SetItemTemplate(&money);
    EXPECT_EQ(owner.ItemTemplate(), &money);
    EXPECT_EQ(owner.ItemComponent(), item);

    // A destroyed component is left out.
    Find("Item/Late").DestroyNow();
    // The probe under Late was destroyed just before, so the owner must have dropped it, or this
    // redraw would reach a dead object. With no template left, the name label hides itself.
    owner.SetEntity(nullptr);
    EXPECT_EQ(probe.Redraws, 4);
    EXPECT_EQ(owner.ItemTemplate(), nullptr) << "an entity change forgets what was set";
    EXPECT_FALSE(Find("Item/Name").IsActiveSelf());

    // A playcard's component or template first empties the owner, and so draws twice.
    auto& playcard = At<UiPlaycardDataOwner>("Playcard");
    auto& playcardProbe = At<UiWidgetsProbe>("Playcard/Probe");
    const PlaycardTemplate& fighter = *gameData.GetPlaycardTemplates().begin();
    playcard.SetPlaycardTemplate(&fighter);
    EXPECT_EQ(playcardProbe.Redraws, 2);
    EXPECT_EQ(playcard.PlaycardTemplate(), &fighter);
    EXPECT_EQ(playcard.ItemTemplate(), fighter.Item.Get());
}

TEST_F(SharedWidgetsTest, TheSpinnerStandsCentredOnThePictureItWaitsForAndAComponentNeedsAnOwnerForTheGame) {
    // The spinner's prefab has an off-centre place and double scale here, so the checks for scale
    // one and position zero pass only if the widget sets both. It is mounted before the template
    // is set, because that is what brings the spinner up.
    Engine.Mount(
        {{"assets/ui/prefabs/animations/preloadloading.prefab", "Box: {topLeft: [7, 8, 10, 10]}\nscale: [2, 2, 1]\n"}});
    At<UiItemDataOwner>("Preloaded").SetItemTemplate(&Core().GameData().GetItemTemplate("Money"));
    const auto spinners = Find("Preloaded/Icon").Children();
    ASSERT_EQ(spinners.size(), 1u);
    EXPECT_EQ(spinners[0]->LocalScale(), engine::Vec3::One());
    EXPECT_EQ(Dereference(spinners[0]->GetComponent<engine::Box>()).Position, engine::Vec2{});

    // Neither Stray nor List carries a data owner, so the probe has none to ask.
    auto& stray = engine::Node::Create("Stray", &Find("List"));
    auto& probe = stray.AddComponent<UiWidgetsProbe>();
    try {
        probe.ReadGameData();
        ADD_FAILURE() << "a component without an owner reached the game data";
    } catch (const NullReferenceException& failure) {
        // The message names the missing member, so another null failure does not pass for this
        // one.
        EXPECT_EQ(failure.Message(), "DataOwner");
    }
    stray.DestroyNow();
}

TEST_F(SharedWidgetsTest, ABetTabShowsItsPriceAndTheScreenWaitsForItsPicture) {
    auto& canvas = Dereference(Find("Bet").Root().GetComponent<UiCanvas>());
    int finished = 0;
    // Set before the tab gets its data, as that starts the load. It writes to a local and so is
    // taken off at the end.
    canvas.OnLoadingResourcesFinished = [&] { ++finished; };
    const auto& bet = Core().GameData().CasinoSettings().Bets[0];
    auto data = std::make_shared<UiRouletteBetData>();
    data->Bet = &bet;
    data->IconPath = "Icons/ClanEmblems/clan_emblem_1";
    At<UiRouletteBetTab>("Bet").SetData(data);
    EXPECT_EQ(At<UiItemDataOwner>("Bet").ItemTemplate(), bet.Cost->Item.Get());
    EXPECT_EQ(At<engine::Label>("Bet/Price/Amount").Text, std::to_string(bet.Cost->Quantity));
    EXPECT_EQ(finished, 0);
    for (int frame = 0; frame < 100 && !At<engine::Image>("Bet/Icon").Picture; ++frame) Ui.Step();
    EXPECT_TRUE(At<engine::Image>("Bet/Icon").Picture);
    EXPECT_EQ(finished, 1) << "the picture was among the loads that the screen waited for";
    canvas.OnLoadingResourcesFinished = nullptr;
}

TEST_F(SharedWidgetsTest, TheLevelBarCountsTheSpareCardsAgainstTheNextLevel) {
    const auto& gameData = Core().GameData();
    const PlaycardTemplate* fighter = nullptr;
    std::int32_t needed = 0;
    // Looks for the first playcard that the player has none of and that needs more than one card
    // to leave level 1. If one were enough, the first bar would start from no spare card at all.
    for (const auto& each : gameData.GetPlaycardTemplates()) {
        strategy::PlaycardComponent fresh;
        fresh.TemplateId = each.Id;
        fresh.Level = 1;
        needed = UiPlaycardsHelper::GetPlaycardsUpdateCount(fresh, gameData);
        if (Player.Quantity(each.Id) == 0 && needed > 1) {
            fighter = &each;
            break;
        }
    }
    ASSERT_NE(fighter, nullptr);
    auto& owner = At<UiPlaycardDataOwner>("Playcard");
    const auto& progress = At<engine::Label>("Playcard/Progress/Text");
    const auto& capped = At<engine::Label>("Playcard/Progress/Capped");

    owner.SetPlaycardTemplate(fighter);
    EXPECT_FALSE(Find("Playcard/Progress").IsActiveSelf()) << "a card that is not owned has no progress";

    // One of the cards given becomes the playcard itself and does not count as a spare: with
    // needed = 4 the bar reads 3/4 after four cards and 4/4 after the fifth, and only then does
    // the capped label appear.
    Player.Give({{fighter->Id, needed}});
    owner.SetEntity(&Owned(fighter->Id));
    EXPECT_TRUE(Find("Playcard/Progress").IsActiveSelf());
    EXPECT_EQ(progress.Text, fmt::format("{}/{}", needed - 1, needed));
    EXPECT_EQ(capped.Text, "");

    Player.Give({{fighter->Id, 1}});
    owner.SetEntity(&Owned(fighter->Id));
    EXPECT_EQ(progress.Text, fmt::format("{}/{}", needed, needed));
    EXPECT_EQ(capped.Text, Player.Data->LocalizationStrings().IsCappedLabel());
}

TEST_F(SharedWidgetsTest, AWeaponShowsItsModificationsAndOneEmptySlotWhileThereIsRoom) {
    const auto& gameData = Core().GameData();
    std::vector<std::string> modifications;
    for (const auto& each : gameData.GetWeaponModificationTemplates()) modifications.push_back(each.Id);
    ASSERT_GE(modifications.size(), 5u);
    const WeaponTemplate& weaponTemplate = *gameData.GetWeaponTemplates().begin();
    Player.Give({{weaponTemplate.Id, 1}});
    auto& owner = At<UiWeaponDataOwner>("Weapon");
    owner.SetEntity(&Owned(weaponTemplate.Id));

    // Five is the full number: 0 modifications show one empty row, 3 show four rows with the last
    // one empty, and 5 show five rows with no empty one.
    for (const std::size_t count : {0u, 3u, 5u}) {
        SCOPED_TRACE(count);
        auto weapon = std::make_shared<strategy::WeaponComponent>();
        weapon->TemplateId = weaponTemplate.Id;
        for (std::size_t i = 0; i < count; ++i) weapon->WeaponModificationTemplateIds.Add(modifications[i]);
        owner.SetWeaponComponent(weapon);
        Ui.Step();

        const auto rows = ShownRows("Weapon/Mods");
        ASSERT_EQ(rows.size(), count < 5 ? count + 1 : count);
        for (std::size_t i = 0; i < rows.size(); ++i) {
            // The empty row is there but its template is null, which is compared as an empty id.
            const auto* slot =
                Dereference(rows[i]->GetComponent<UiWeaponModificationDataOwner>()).ModificationTemplate();
            const bool isFilled = i < count;
            EXPECT_EQ(slot ? slot->Id : "", isFilled ? modifications[i] : "") << i;
            if (isFilled) EXPECT_EQ(rows[i]->Name(), modifications[i]);
            EXPECT_EQ(Dereference(rows[i]->FindChild("Filled")).IsActiveSelf(), isFilled) << i;
        }
    }
}

TEST_F(SharedWidgetsTest, AToggleIsPickedByItsClickAndASecondClickDropsItOnlyWhereAllowed) {
    auto& owner = At<UiToggleDataOwner>("Toggles");
    auto& pool = owner.Pool();
    pool.Reset();
    std::vector<UiBaseToggleComponent*> toggles;
    for (int i = 0; i < 3; ++i) toggles.push_back(&pool.GetNextElement());
    Ui.Step();
    int selections = 0;
    owner.OnSelect.Connect(owner, [&] { ++selections; });
    // A toggle shows its selection by the Mark node, which the markup names as selectedObject.
    // Reading all three shows that the others stay unmarked as well.
    const auto marks = [&] {
        std::vector<bool> shown;
        for (auto* toggle : toggles) shown.push_back(Dereference(toggle->GetNode().FindChild("Mark")).IsActiveSelf());
        return shown;
    };

    toggles[1]->OnClicked();
    EXPECT_EQ(owner.SelectedItem(), toggles[1]);
    EXPECT_THAT(marks(), ElementsAre(false, true, false));
    toggles[1]->OnClicked();
    EXPECT_EQ(owner.SelectedItem(), toggles[1]) << "a toggle that may not be dropped stays";
    EXPECT_EQ(selections, 1);

    toggles[1]->AbleToBeDeselected = true;
    toggles[1]->OnClicked();
    EXPECT_EQ(owner.SelectedItem(), nullptr);
    EXPECT_THAT(marks(), ElementsAre(false, false, false));
    EXPECT_EQ(selections, 2);

    // The first pick and its drop made two announcements; this pick is the third, and the search
    // below that matches nothing is the fourth, as it drops the pick.
    owner.TrySelect([&](UiBaseToggleComponent& toggle) { return &toggle == toggles[2]; });
    EXPECT_EQ(owner.SelectedItem(), toggles[2]);
    owner.TrySelect([](UiBaseToggleComponent&) { return false; });
    EXPECT_EQ(owner.SelectedItem(), nullptr);
    EXPECT_EQ(selections, 4) << "a choice of none is announced too";
}

TEST_F(SharedWidgetsTest, APoolClonesOnlyToGrowAndNamesTheClonesByTheirPlace) {
    auto& pattern = At<engine::Label>("List/Row");
    UiPool<engine::Label> pool(pattern, true);
    const auto names = [&] {
        std::vector<std::string> shown;
        for (auto* row : ShownRows("List")) shown.push_back(row->Name());
        return shown;
    };
    // The pool clones once ahead and hides both nodes, so names() stays empty until an element is
    // taken.
    EXPECT_EQ(Find("List").Children().size(), 2u) << "the pattern and a first element";
    EXPECT_THAT(names(), testing::IsEmpty());

    EXPECT_EQ(pool.GetNextElement().GetNode().Name(), "Row0");
    // The number in a name is not the index: the second element is called Row2, not Row1.
    EXPECT_EQ(pool.GetNextElement().GetNode().Name(), "Row2");
    // Two elements exist now, at 0 and 1. The same index 2 can be read further down, once five
    // have been cloned and two are in use.
    EXPECT_THROW(pool.GetElementAt(2), ArgumentOutOfRangeException);
    for (int i = 0; i < 3; ++i) pool.GetNextElement();
    EXPECT_EQ(pool.ActiveElementsCount(), 5u);

    // Reset takes the elements out of use but keeps the clones, so the next two taken are the
    // first two again, with their old names.
    pool.Reset();
    pool.GetNextElement();
    pool.GetNextElement();
    EXPECT_THAT(names(), ElementsAre("Row0", "Row2"));
    EXPECT_EQ(&pool.GetElementAt(2), &pool.GetElementAt(2)) << "the element after the last in use may be read";
    EXPECT_EQ(&pool.GetElementAt(-1), &pattern) << "the pattern comes before the first element";
    EXPECT_THROW(pool.GetElementAt(-2), ArgumentOutOfRangeException);
    EXPECT_EQ(Find("List").Children().size(), 6u) << "nothing more was cloned";
}

TEST_F(SharedWidgetsTest, ATabPanelSelectsByIdOrPlaceAndTellsWhichRecordWasChosen) {
    UiTabPanel panel(At<UiSimpleTab>("Tabs/Tab"), true);
    std::vector<std::string> chosen;
    const auto record = [](std::string id) {
        auto data = std::make_shared<UiData>();
        data->Id = std::move(id);
        return UiDataRef(std::move(data));
    };

    panel.SetData({});
    EXPECT_FALSE(panel.TrySetSelection(0));
    EXPECT_THROW(panel.SetSelection(0), ArgumentOutOfRangeException);

    panel.SetData({record("a"), record("b")});
    // "b" is among the records, so the panel gets as far as the callback and fails there; an id
    // that is not found gives false.
    EXPECT_THROW(panel.TrySetSelection("b"), NullReferenceException) << "before there is a callback";
    panel.OnTabSelected = [&](const UiDataRef& data) { chosen.push_back(data ? data->Id : "none"); };
    EXPECT_FALSE(panel.TrySetSelection("c"));
    EXPECT_TRUE(panel.TrySetSelection("a"));
    EXPECT_TRUE(panel.TrySetSelection(1));
    EXPECT_TRUE(panel.TabPool.GetElementAt(1).IsSelected());
    EXPECT_FALSE(panel.TabPool.GetElementAt(0).IsSelected());
    panel.SetSelection(nullptr);
    EXPECT_FALSE(panel.TabPool.GetElementAt(1).IsSelected());
    panel.SetData({record("c")});
    EXPECT_THAT(chosen, ElementsAre("a", "b", "none"));

    // No frame passes between the two lines, so the component must be off the node already and not
    // just marked to go.
    At<UiSimpleTab>("Tabs/Lone").Destroy();
    EXPECT_EQ(Find("Tabs/Lone").GetComponent<UiTab>(), nullptr) << "a tab leaves its node at once";
}

TEST_F(SharedWidgetsTest, AFollowerKeepsOverItsTargetWithItsOffsetAndWithinItsMargins) {
    auto& follower = At<UiRectTransformFollower>("Follower");
    const auto x = [&] { return Find("Follower").LocalPosition().X; };
    // Positions are counted from the middle of the canvas, so its edges lie at minus and plus
    // halfWidth: for a width of 1280 at -640 and 640.
    const float halfWidth = std::floor(Find("Follower").GetComponentInParent<engine::Canvas>()->FullSize().X / 2);

    follower.SetUiTransformToFollow(&Find("Middle"));
    Ui.Step();
    EXPECT_FLOAT_EQ(x(), 0);
    // Offsets add up: 5 and 5 move the follower to 10. SetUiOffset below replaces the sum with
    // zero.
    follower.AppendOffset({5, 0});
    follower.AppendOffset({5, 0});
    Ui.Step();
    EXPECT_FLOAT_EQ(x(), 10);

    follower.SetUiOffset({});
    // The margins hold for the follower's centre: with halfWidth 640 it stops at -630 over the
    // left target and at 620 over the right one. Once the clamp is dropped it goes to 635, the
    // centre of the right box, which is 10 wide.
    follower.SetClampInScreen(10, 20, 0, 0);
    follower.SetUiTransformToFollow(&Find("Left"));
    Ui.Step();
    EXPECT_FLOAT_EQ(x(), 10 - halfWidth);
    follower.SetUiTransformToFollow(&Find("Right"));
    Ui.Step();
    EXPECT_FLOAT_EQ(x(), halfWidth - 20);
    follower.DropClampInScreen();
    Ui.Step();
    EXPECT_FLOAT_EQ(x(), halfWidth - 5);

    // It can come back with its target, although it was hidden meanwhile.
    follower.SetFollowActiveState(true);
    // The follower's own node goes inactive with the target, so its watch on the target must not
    // depend on that node being active.
    Find("Right").SetActive(false);
    Ui.Step();
    EXPECT_FALSE(Find("Follower").IsActiveSelf());
    Find("Right").SetActive(true);
    Ui.Step();
    EXPECT_TRUE(Find("Follower").IsActiveSelf());
}

}  // namespace
}  // namespace scorvex::test

// The weapon card and the utility card: what they tell of their item, and where the empty utility slot leads.

#include "client/ui/widgets/cards/small_cards.h"

#include <gmock/gmock.h>

#include "client/app/application.h"
#include "client/ui/models/items_cache.h"
#include "engine/scene/fields.h"
#include "engine/ui/label.h"
#include "shared/data/game_data.h"
#include "shared/data/strategy/items.h"
#include "shared/data/strategy/weapons.h"
#include "shared/world/game_world.h"
#include "shared/world/strategy/strategy_helpers.h"
#include "tests/support/client/ui_fixture.h"

namespace scorvex {

class UiTestSmallCardsCanvas final : public UiCanvas {
public:
    static const RecordType& Table();
};

SCORVEX_COMPONENT(UiTestSmallCardsCanvas, UiCanvas)

namespace test {
namespace {

class SmallCardsTest : public UiFixture {
protected:
    SmallCardsTest() {
        RegisterComponents(Components());
        AddCanvas<UiTestSmallCardsCanvas>(R"(include: Widgets/Screen
UiTestSmallCardsCanvas:
/Row:
  Box: {fill: 40}
  Row: {spacing: 24, align: center}
  /Weapon: {include: Items/WeaponCard}
  /Known: {include: Items/WeaponCard}
  /Utility: {include: Items/UtilityCard}
  /Empty: {include: Items/UtilityCard}
)");
        Start();
        if (!Core().ItemsCache) Core().ItemsCache = std::make_shared<ItemsCache>(Core());
        Core().ItemsCache->FillData();
        Canvases().CreateCanvas<UiTestSmallCardsCanvas>().Show();
        Ui.Step(2);
    }
    template <class T>
    T& Card(std::string_view name) {
        return *Ui.Find(name).GetComponent<T>();
    }
    std::string Text(std::string_view path) { return Ui.Find(path).GetComponent<engine::Label>()->Text; }
};

TEST_F(SmallCardsTest, AWeaponShowsItsLevelAndDamageOwnedOrNot) {
    auto& items = Player.Helpers().Items;
    Entity* owned = nullptr;
    for (Entity& entity : items.List()) {
        if (entity.GetComponent<strategy::WeaponComponent>()) {
            owned = &entity;
            break;
        }
    }
    ASSERT_NE(owned, nullptr) << "a new gang has weapons";
    const auto weapon = owned->GetComponent<strategy::WeaponComponent>();
    const auto& weaponTemplate = Player.Data->GetWeaponTemplate(weapon->TemplateId);
    Card<UiWeaponCardElement>("Weapon").SetEntity(owned);
    EXPECT_EQ(Text("Weapon/Name"), weaponTemplate.Item->DisplayName.Value());
    EXPECT_EQ(Text("Weapon/Level/Value"), std::to_string(weapon->Level));

    Card<UiWeaponCardElement>("Known").SetTemplate(&weaponTemplate);
    EXPECT_EQ(Text("Known/Level/Value"), "1") << "a weapon not owned is of the first level";
    EXPECT_EQ(Text("Known/Damage/Value"), std::to_string(weaponTemplate.DamageHitPoints));

    // A card given no weapon has nothing to name: that is its host's fault, not a blank card.
    EXPECT_THROW(Card<UiWeaponCardElement>("Known").SetEntity(nullptr), NullReferenceException);
}

TEST_F(SmallCardsTest, AUtilityShowsItsChargesAndAnEmptySlotOffersTheShop) {
    Player.Give({{"Grenade", 1}});
    auto& items = Player.Helpers().Items;
    Card<UiUtilityItemCardElement>("Utility").SetEntity(&items.List("Grenade").First());
    EXPECT_EQ(Text("Utility/Count"), "X1");
    EXPECT_FALSE(Ui.Find("Utility").FindChild("Shop")->IsActive()) << "no way to the shop while it holds one";

    auto& empty = Card<UiUtilityItemCardElement>("Empty");
    empty.SetEntity(nullptr);
    EXPECT_EQ(Text("Empty/Count"), "");
    EXPECT_TRUE(Ui.Find("Empty/Shop").IsActive());

    // The slot holds utilities only: anything else is a fault of its host, not an empty count.
    Player.Give({{"Money", 1}});
    EXPECT_THROW(empty.SetEntity(&items.List("Money").First()), Exception);
    EXPECT_TRUE(Ui.Find("Empty/Shop").IsActive()) << "the failed count leaves the slot as it was";
    // The way to the shop is for a playcard's slot: without its playcard there is no slot to fill.
    EXPECT_THROW(empty.OpenUtilityShop(), NullReferenceException);
    Ui.Screenshot("small-cards");
}

}  // namespace
}  // namespace test
}  // namespace scorvex

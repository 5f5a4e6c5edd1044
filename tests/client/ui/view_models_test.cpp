/*
 * Checks the numbers and card models that the client's screens read, from formatted counts up to
 * the cache of all records. The first two tests call static helpers directly, while the others run
 * on a started session with a player. There, entities from the player's items are bound to a
 * PlaycardData through a filled ItemsCache, and its getters are compared with game templates, a
 * spawned fighter or an earlier state. FillData has to run before a card is bound to an entity,
 * because that binding throws on an unfilled cache. Single changes reach the cache as events
 * published on MessageBroker::Strategy.
 */
#include <gmock/gmock.h>

#include "client/net/bus/message_broker.h"
#include "client/ui/models/items_cache.h"
#include "client/ui/models/mini_world.h"
#include "client/ui/models/playcard_data.h"
#include "client/ui/models/playcards_helper.h"
#include "client/ui/widgets/ui_extensions.h"
#include "shared/data/game_data.h"
#include "shared/data/strategy/cars.h"
#include "shared/data/strategy/items.h"
#include "shared/events/item_events.h"
#include "shared/events/playcard_events.h"
#include "shared/world/entity_names.h"
#include "shared/world/game_world.h"
#include "shared/world/store/entity_list.h"
#include "shared/world/strategy/strategy_helpers.h"
#include "tests/support/client/ui_fixture.h"

namespace scorvex::test {
namespace {

TEST(ShortNumbersTest, CountInThousandsAndMillions) {
    // Digits below the thousands are cut off and never rounded up, so 1'500 gives 1K and 999'999
    // gives 999K. Each further step of a thousand adds an M behind the K: 2'000'000'000 is 2KMM. A
    // negative value comes back unshortened.
    for (const auto& [value, text] :
         std::initializer_list<std::pair<std::int32_t, const char*>>{{0, "0"},
                                                                     {999, "999"},
                                                                     {1'000, "1K"},
                                                                     {1'500, "1K"},
                                                                     {999'999, "999K"},
                                                                     {1'000'000, "1KM"},
                                                                     {1'500'000, "1KM"},
                                                                     {2'000'000'000, "2KMM"},
                                                                     {-5'000, "-5000"}}) {
        EXPECT_EQ(UiExtensions::ToShortKString(value), text) << value;
    }
}

// Hit points are rounded half to even at every level, as the battle rules round them: 112.5 gives 112, and 210 is
// not the 211 of rounding once at the end.
TEST(PlaycardNumbersTest, HitPointsGrowLevelByLevelWithinTheLevelsThatExist) {
    // The multiplier of Id 1 applies on the step from level 1 to level 2, so three templates yield
    // four different hit point values.
    const Account city(
        "PlaycardLevelTemplate:\n  - {Id: 1, HitpointBonusMultiplier: 1.125}\n"
        "  - {Id: 2, HitpointBonusMultiplier: 1.5}\n  - {Id: 3, HitpointBonusMultiplier: 1.25}\n",
        "PlaycardTemplate: [{Id: Ann, HitPoints: 100}]");
    strategy::PlaycardComponent ann;
    ann.TemplateId = "Ann";
    ann.Level = 3;
    // Level 2 gives 112, level 3 gives 112 * 1.5 = 168 and level 4 gives 168 * 1.25 = 210; without
    // rounding in between, the product would be 210.9375. Level 9 stops at the last value, and 0
    // and -5 at the base of 100. The argument -1 is no low level: it selects the playcard's own,
    // here 3, hence 168.
    for (const auto& [level, hitPoints] : std::initializer_list<std::pair<std::int32_t, std::int32_t>>{
             {1, 100}, {2, 112}, {3, 168}, {4, 210}, {9, 210}, {0, 100}, {-5, 100}, {-1, 168}}) {
        EXPECT_EQ(UiPlaycardsHelper::GetHitPoints(ann, *city.Data, level), hitPoints) << level;
    }

    // A playcard counts as maxed from the last template's Id on, here 3, although its hit points
    // still differ at level 4. The update count is 0 exactly at that level and -1 above it, so a
    // caller must expect a negative result.
    for (const auto& [level, isMaxed, forUpgrade] : std::initializer_list<std::tuple<std::int32_t, bool, std::int32_t>>{
             {2, false, 10}, {3, true, 0}, {4, true, -1}}) {
        ann.Level = level;
        EXPECT_EQ(UiPlaycardsHelper::IsPlaycardMaxed(ann, *city.Data), isMaxed) << level;
        EXPECT_EQ(UiPlaycardsHelper::GetPlaycardsUpdateCount(ann, *city.Data), forUpgrade) << level;
    }
}

class ViewModelsTest : public UiFixture {
protected:
    // googletest constructs a new fixture for each TEST_F, so Start runs again before every test
    // body and Core() and Player can be used from its first line.
    ViewModelsTest() { Start(); }
};

TEST_F(ViewModelsTest, ASquadPacksItsMembersAndKeepsTheSlotsBehind) {
    std::vector<Shared<PlaycardData>> cards;
    for (int i = 0; i < 4; ++i) cards.push_back(std::make_shared<PlaycardData>(Core()));
    SquadData squad;
    squad.SetSquad(nullptr, cards);
    EXPECT_THAT(squad.Squad, testing::ElementsAre(cards[0], cards[1], cards[2], cards[3]));

    // The three cards move up into slots 0 to 2, and slot 3 is not cleared: it still holds
    // cards[3] from the call before, which therefore appears twice.
    squad.SetSquad(nullptr, {cards[0], nullptr, cards[2], cards[3]});
    EXPECT_THAT(squad.Squad, testing::ElementsAre(cards[0], cards[2], cards[3], cards[3]));
    // One card overwrites slot 0 only; the other three keep what the previous call left there. A
    // shorter list does not empty a squad.
    squad.SetSquad(nullptr, {cards[1]});
    EXPECT_THAT(squad.Squad, testing::ElementsAre(cards[1], cards[2], cards[3], cards[3]));
    // Of a longer list, the first four entries count.
    SquadData fresh;
    // A new squad is needed to see the null slots, since a used one would show its old cards
    // there. Of the four entries that count, two are null, and cards[2] is the fifth, so it is not
    // pulled in to fill a gap.
    fresh.SetSquad(nullptr, {cards[0], nullptr, cards[1], nullptr, cards[2]});
    EXPECT_THAT(fresh.Squad, testing::ElementsAre(cards[0], cards[1], nullptr, nullptr));
}

// The same playcard, owned and spawned: a slot that nothing fills is empty in both, whatever fills the others.
TEST_F(ViewModelsTest, APlaycardOnTheFieldShowsWhatItsOwnerEquippedAndTheMiniWorldHoldsOnlyTheLastOne) {
    const auto& gameData = Core().GameData();
    MiniWorld& mini = UiPlaycardsHelper::GetOrCreateMiniWorld(gameData);
    // The second call returns the same object, so the world is not built again and the reference
    // in mini stays good.
    EXPECT_EQ(&UiPlaycardsHelper::GetOrCreateMiniWorld(gameData), &mini);

    Core().ItemsCache->FillData();
    const auto& items = Player.Helpers().Items;
    const std::vector<Entity*> owned = items.ListPlaycards().ToVector();
    // With a single playcard, the count of one spawned entity at the end would prove nothing about
    // replacement.
    ASSERT_GE(owned.size(), 2u);
    int emptySlots = 0;
    for (Entity* entity : owned) {
        const auto& playcard = items.GetPlaycard(*entity);
        SCOPED_TRACE(playcard.TemplateId);
        const auto& playcardTemplate = gameData.GetPlaycardTemplate(playcard.TemplateId);
        // The fighter is read only within this pass, because the next spawn takes its place in the
        // mini world.
        const BattleEntity fighter = mini.SpawnPlaycard(Player.Helpers(), playcard.Id);
        EXPECT_EQ(fighter.TemplateId(), playcard.TemplateId);

        PlaycardData inCity(Core());
        inCity.SetPlaycardEntity(*entity, playcardTemplate, *Core().ItemsCache);
        PlaycardData onField(Core());
        onField.SetPlaycardBattleEntity(fighter, playcardTemplate);
        ASSERT_NO_THROW({
            EXPECT_EQ(onField.UtilityItemTemplate(), inCity.UtilityItemTemplate());
            EXPECT_EQ(onField.ArmorItemTemplate(), inCity.ArmorItemTemplate());
            EXPECT_EQ(onField.AmmoItemTemplate(), inCity.AmmoItemTemplate());
        });
        EXPECT_EQ(onField.Level(), inCity.Level());
        EXPECT_EQ(onField.CurrentSkinTemplate(), inCity.CurrentSkinTemplate());
        // Each comparison adds 0 or 1, so a playcard contributes up to 3. The sum shows that the
        // equalities above were also tested with null on both sides, not just with equipped items.
        emptySlots += (inCity.UtilityItemTemplate() == nullptr) + (inCity.ArmorItemTemplate() == nullptr) +
                      (inCity.AmmoItemTemplate() == nullptr);
    }
    EXPECT_GT(emptySlots, 0) << "a new gang has something left to equip";

    int spawned = 0;
    for ([[maybe_unused]] const Entity& each : EntityList(mini.World().World, EntityWorldUtils::Groups::PLAYCARD)) {
        ++spawned;
    }
    EXPECT_EQ(spawned, 1);
}

// A worn skin that the player no longer holds gives way to the default one; an equipped item that is gone is a broken
// world, which fails naming the item.
TEST_F(ViewModelsTest, AnOwnedPlaycardsGoneSkinShowsTheDefaultAndItsGoneEquipmentFailsNamingTheItem) {
    Core().ItemsCache->FillData();
    const auto& items = Player.Helpers().Items;
    Entity& entity = *items.ListPlaycards().ToVector().front();
    auto& playcard = items.GetPlaycard(entity);
    PlaycardData card(Core());
    card.SetPlaycardEntity(entity, Core().GameData().GetPlaycardTemplate(playcard.TemplateId), *Core().ItemsCache);
    // This must be an id that no item of the player has; its digits return in the expected message
    // below.
    constexpr std::int32_t gone = 987'654;

    // The card is not bound again after the id changes, so its getters look the id up at each call
    // and do not keep the result of the binding. std::exchange hands back the old id, which is
    // restored before the next check so that only one reference is broken at a time.
    const auto worn = std::exchange(playcard.SkinItemId, gone);
    EXPECT_EQ(card.CurrentSkinTemplate(), &UiPlaycardsHelper::GetDefaultSkin(*card.PlaycardTemplate));
    playcard.SkinItemId = worn;

    using Slot = std::int32_t strategy::PlaycardComponent::*;
    const std::initializer_list<std::pair<Slot, std::function<void()>>> slots = {
        {&strategy::PlaycardComponent::UtilityItemId, [&] { card.UtilityItemTemplate(); }},
        {&strategy::PlaycardComponent::ArmorItemId, [&] { card.ArmorItemTemplate(); }},
        {&strategy::PlaycardComponent::AmmoItemId, [&] { card.AmmoItemTemplate(); }},
    };
    // Pairing a pointer to member with its getter lets one loop break, read and restore each of
    // the three slots. ThrowsMessage needs something to call, so the getter is wrapped and runs
    // only inside the matcher.
    for (const auto& [slot, read] : slots) {
        const auto equipped = std::exchange(playcard.*slot, gone);
        EXPECT_THAT(read, testing::ThrowsMessage<InvalidOperationException>("Unable to find item with id 987654."));
        playcard.*slot = equipped;
    }
}

// A card's stamp moves only when a binding succeeds; one that fails on the way leaves it where it was.
TEST_F(ViewModelsTest, ABindingThatFailsLeavesTheStampOfTheLastOneThatSucceeded) {
    Core().ItemsCache->FillData();
    Entity& entity = *Player.Helpers().Items.ListPlaycards().ToVector().front();
    const auto& playcardTemplate =
        Core().GameData().GetPlaycardTemplate(Player.Helpers().Items.GetPlaycard(entity).TemplateId);
    PlaycardData card(Core());
    card.SetPlaycardEntity(entity, playcardTemplate, *Core().ItemsCache);
    const ChangeStamp bound = card.dataTimeOfLastChange;
    EXPECT_NE(bound, 0);

    // FillData is deliberately not called on this cache, which is what makes the entity binding
    // throw.
    const ItemsCache unfilled(Core());
    EXPECT_ANY_THROW(card.SetPlaycardEntity(entity, playcardTemplate, unfilled));
    EXPECT_EQ(card.dataTimeOfLastChange, bound);
    EXPECT_EQ(card.PlaycardManagementState, PlaycardManagementState::Entity);

    // Binding to a template succeeds with the very cache that failed above, so it does not depend
    // on filled data, and the stamp moves on.
    card.SetPlaycardTemplate(playcardTemplate, unfilled);
    EXPECT_GT(card.dataTimeOfLastChange, bound);
}

TEST_F(ViewModelsTest, TheItemsCacheHoldsARecordOfEverythingAndFollowsTheEventsOfOneItem) {
    ItemsCache& cache = *Core().ItemsCache;
    const auto& gameData = Core().GameData();
    // The exception reaches the code that publishes, so the cache's handler runs inside Publish.
    // StrEq compares the whole text, so any change to the wording or spelling of these messages
    // fails here.
    EXPECT_THAT([] { MessageBroker::Strategy.Publish(CarAddedEvent{.CarTemplateId = "NoSuchCar"}); },
                testing::ThrowsMessage<Exception>(testing::StrEq("Trying to update not cached car NoSuchCar")));
    EXPECT_THAT([] { MessageBroker::Strategy.Publish(PlaycardUpgradedEvent{.PlaycardTemplateId = "NoSuchCard"}); },
                testing::ThrowsMessage<Exception>(testing::StrEq("Trying to update not cashed playcard NoSuchCard")));

    // A second weapon of a template that the player has already.
    cache.FillData();
    const auto& items = Player.Helpers().Items;
    const Entity& owner = items.ListPlaycards().First();
    const PlaycardTemplate& playcard = gameData.GetPlaycardTemplate(items.GetPlaycard(owner).TemplateId);
    const Shared<WeaponData> weapon = cache.PlaycardCardsData.At(playcard.Id)->CurrentWeaponData();
    ASSERT_TRUE(weapon);
    const WeaponTemplate& weaponTemplate = *weapon->WeaponTemplate;
    ASSERT_FALSE(weaponTemplate.IsPvp);
    Player.Give(ItemsWithQuantity({{weaponTemplate.Id, 1}}));
    // The cache is filled again so that it takes in the weapon just given.
    cache.FillData();

    const auto ofTemplate = [&](const std::vector<Shared<WeaponData>>& weapons) {
        // Records are matched by the address of their template, so this relies on both weapons
        // pointing to the one object in the game data.
        return std::ranges::count(weapons, &weaponTemplate, &WeaponData::WeaponTemplate);
    };
    // AllWeapons has a record for each of the two weapons, whereas the map by template keeps the
    // first of them and the playcard's list names the template once.
    EXPECT_EQ(ofTemplate(cache.AllWeapons), 2);
    EXPECT_EQ(cache.WeaponsByTemplate.At(weaponTemplate.Id),
              *std::ranges::find(cache.AllWeapons, &weaponTemplate, &WeaponData::WeaponTemplate));
    EXPECT_EQ(ofTemplate(*cache.WeaponsData.At(&playcard)), 1);

    // Every template has a card, owned or not; ownership decides only whether it is bound to an
    // entity or to the template.
    for (const auto& each : gameData.GetPlaycardTemplates()) {
        const auto& data = *cache.PlaycardCardsData.At(each.Id);
        const auto mode = UiPlaycardsHelper::FindPlaycardEntity(items, each.Id) ? PlaycardManagementState::Entity
                                                                                : PlaycardManagementState::Template;
        EXPECT_EQ(data.PlaycardManagementState, mode) << each.Id;
    }
    // Cars and playcards have maps of their own and must not appear here. An item the player lacks
    // still has a record, with no entity and a quantity of 0.
    for (const auto& [id, record] : cache.ItemCardsData) {
        EXPECT_NE(record->ItemTemplate->Type, ItemType::Car) << id;
        EXPECT_NE(record->ItemTemplate->Type, ItemType::Playcard) << id;
        if (!UiPlaycardsHelper::FindItemEntity(items, id)) {
            EXPECT_FALSE(record->Entity) << id;
            EXPECT_EQ(record->ItemQuantity, 0) << id;
        }
    }
    const auto* unowned = gameData.GetCarTemplates().Find(
        [&](const CarTemplate& car) { return !UiPlaycardsHelper::FindCarEntity(items, car.Id); });
    ASSERT_NE(unowned, nullptr);
    EXPECT_FALSE(cache.CarCardsData.At(unowned->Id)->Entity);
    EXPECT_EQ(cache.CarCardsData.At(unowned->Id)->CarQuantity, 0);

    // An upgrade makes a new record of the weapon, and rebinds the card of the first playcard that lists it.
    const auto* holder = gameData.GetPlaycardTemplates().Find(
        [&](const PlaycardTemplate& each) { return each.Weapons.Contains(weaponTemplate); });
    ASSERT_NE(holder, nullptr);
    // Holding the old record keeps it alive, so the new one cannot be given the same address and
    // the inequality below is reliable.
    const Shared<ItemData> itemBefore = cache.ItemCardsData.At(weaponTemplate.Id);
    const Shared<PlaycardData> card = cache.PlaycardCardsData.At(holder->Id);
    const ChangeStamp stampBefore = card->dataTimeOfLastChange;
    MessageBroker::Strategy.Publish(WeaponUpgradedEvent{.TemplateId = weaponTemplate.Id});
    EXPECT_NE(cache.ItemCardsData.At(weaponTemplate.Id), itemBefore);
    // The card stays the same object, so whoever holds it sees the new data, and only the larger
    // stamp tells them that it changed.
    EXPECT_EQ(cache.PlaycardCardsData.At(holder->Id), card);
    EXPECT_GT(card->dataTimeOfLastChange, stampBefore);
}

}  // namespace
}  // namespace scorvex::test

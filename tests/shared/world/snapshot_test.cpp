/*
 * Takes worlds through a snapshot and back, as MessagePack or JSON, and checks what survives the
 * trip. A world from sender_ is copied into a SerializableGameWorld, written out, read again with
 * the registered types and loaded into receiver_. Other tests feed hand-written JSON to the
 * receiver, to reach input that no sample world would produce.
 */
#include "shared/world/snapshot.h"

#include <gmock/gmock.h>

#include "base/wire.h"
#include "shared/world/strategy/strategy_components.h"
#include "shared/world/tactical/battle_entity.h"
#include "shared/world/tactical/tactical_components.h"
#include "tests/support/world/failure_text.h"
#include "tests/support/world/sample_worlds.h"

namespace scorvex {
namespace {

using test::FailureText;
using testing::HasSubstr;

// Sender and receiver have separate services, so a loaded world owes its content to the snapshot
// and not to shared state.
class Snapshot : public testing::Test {
protected:
    // The types must be registered before anything is read, since components are found by the
    // class name in their "_type" member.
    Snapshot() { RegisterWorldRecords(types_); }

    // The world belongs to receiver_, and a later successful load puts another in its place, so
    // use the reference only until then.
    GameWorld& LoadBytes(std::string_view bytes) {
        return receiver_.Load(FromMessagePack<SerializableGameWorld>(bytes, &types_));
    }

    // Pastes the text in unchecked below a minimal header, so a test can pass null, broken entries
    // or entities without a group.
    GameWorld& LoadEntities(const std::string& entities) {
        const auto json = R"({"Info": {"WorldType": "Tactical"}, "World": {"Entities": )" + entities + "}}";
        return receiver_.Load(FromJson<SerializableGameWorld>(json, &types_));
    }

    // The members must not be empty: they follow a comma, which would otherwise be left dangling
    // and spoil the JSON.
    static std::string Component(std::string_view name, std::string_view members) {
        return fmt::format(R"({{"_type": "Vantrel.Scorvex.Game.Components.Tactical.{}, Vantrel.Scorvex", {}}})", name,
                           members);
    }

    WireTypes types_;
    WorldServices sender_;
    WorldServices receiver_;
};

TEST_F(Snapshot, AWorldComesBackAsTheSameBytes) {
    // The order matters: the battle comes last, and the checks on the hero after the loop need it
    // to be the world still loaded.
    for (const auto create : {test::CreateSampleCity, test::CreateSampleBattle}) {
        const auto bytes = ToMessagePack(SerializableGameWorld(create(sender_)));
        auto& copy = LoadBytes(bytes);
        EXPECT_EQ(copy.ToString(), sender_.World().ToString());
        // Writing the copy again and comparing bytes also catches changes of order and mix-ups of
        // null and empty, which the short text above would not show.
        EXPECT_EQ(ToMessagePack(SerializableGameWorld(copy)), bytes) << OrEmpty(copy.Id);
    }
    const auto& hero = *receiver_.World().World.TagManager.GetEntity("HERO");
    EXPECT_EQ(hero.Group(), "PLAYCARD");
    EXPECT_EQ(hero.RequireComponent<EffectsComponent>().Active.at(0)->Source.ToString(),
              "Ability[Shoot] => Weapon[pistol #7] => Playcard[gunman #3] => Team[Team1]");
}

TEST_F(Snapshot, WritesClassNamesAndKeepsAbsentApartFromEmpty) {
    const auto json = ToJson(SerializableGameWorld(test::CreateSampleCity(sender_)));
    EXPECT_THAT(json, HasSubstr(R"("Vantrel.Scorvex.Game.Components.Strategy.PlaycardComponent, Vantrel.Scorvex")"));
    // An empty collection is written as {} while an absent one is written as null, so the reader
    // can tell them apart.
    EXPECT_THAT(json, HasSubstr(R"("UnlockedItems":["axe","Bat"],"BoughtItems":{})"));
    EXPECT_THAT(json, HasSubstr(R"("PendingSpecialOfferIds":null)"));
    // A header that came without its id and revision goes on without them.
    EXPECT_THAT(
        ToJson(SerializableGameWorld(LoadEntities("[]"))),
        HasSubstr(R"("GameWorldId":null,"GameDataVersion":null,"Revision":null,"GameTime":0,"WorldType":"Tactical")"));
}

TEST_F(Snapshot, LaterChangesDoNotReachIt) {
    auto& world = test::CreateSampleBattle(sender_);
    const SerializableGameWorld snapshot(world);
    const auto bytes = ToMessagePack(snapshot);

    // The edits below go through handles held inside the components. A snapshot that copied only
    // the components would share those inner objects and change along with the world.
    const auto& hero = *world.World.TagManager.GetEntity("HERO");
    hero.RequireComponent<HealthComponent>().HitPoints = 1;
    hero.RequireComponent<EffectsComponent>().Active[0]->Duration = 0;
    hero.RequireComponent<AbilitiesComponent>().All.At(0)->Cooldown = 3;
    hero.RequireComponent<RangedWeaponComponent>().WeaponEffects[0]->Charges = 0;
    (*world.World.TagManager.GetEntity("GRID")->RequireComponent<GridComponent>().Cells)[0][0] = CellState::Unused;
    EXPECT_EQ(ToMessagePack(snapshot), bytes);
}

TEST_F(Snapshot, LeavesOutDeletedEntitiesAndNumbersTheRestAfresh) {
    auto& world = test::CreateSampleCity(sender_);
    // No update follows, so the player is still found by its tag in the sending world. The
    // snapshot itself has to pass over entities that are marked as deleted.
    world.World.TagManager.GetEntity("PLAYER")->Delete();
    auto& tags = receiver_.Load(SerializableGameWorld(world)).World.TagManager;
    EXPECT_EQ(tags.GetEntity("PLAYER"), nullptr);
    EXPECT_EQ(tags.GetEntity("SHOP")->Id(), 0);
}

TEST_F(Snapshot, TheLaterOfTwoComponentsOfAClassStays) {
    // Components are added in the order of the list, and the second of a class replaces the first,
    // so team 1 gives way to team 2.
    auto& world =
        LoadEntities(R"([{"Group": "", "Tag": "T", "Components": [)" + Component("TeamComponent", R"("Id": 1)") + "," +
                     Component("TeamComponent", R"("Id": 2)") + "]}]");
    EXPECT_EQ(world.World.TagManager.GetEntity("T")->RequireComponent<TeamComponent>().Id, TeamId::Team2);
}

TEST_F(Snapshot, APeersEmptyTemplateIdIsAnIdAndOnlyAnAbsentOnePassesOver) {
    const auto playcard = [](std::string_view templateId) {
        return Component("PlaycardComponent", fmt::format(R"("Id": 1{})", templateId));
    };
    const auto stuff = [](std::string_view templateId) {
        return Component("StuffComponent", fmt::format(R"("Id": 1{})", templateId));
    };
    const auto none = "Entity doesn't has 'Playcard.TemplateId' or 'Stuff.TemplateId'.";
    // Each case pairs the components with the expected id or failure. The playcard is asked first,
    // and only a null or missing id passes the question on: null with "Crate" gives "Crate", while
    // "" ends the search with an empty id.
    const std::pair<std::string, std::string> cases[] = {
        {playcard(R"(, "TemplateId": "")"), ""},
        {playcard(R"(, "TemplateId": "Gunman")") + "," + stuff(R"(, "TemplateId": "Crate")"), "Gunman"},
        {playcard(R"(, "TemplateId": null)") + "," + stuff(R"(, "TemplateId": "Crate")"), "Crate"},
        {playcard("") + "," + stuff(R"(, "TemplateId": "")"), ""},
        {playcard(R"(, "TemplateId": null)"), none},
        {stuff(""), none},
    };
    for (const auto& [components, answer] : cases) {
        auto& world = LoadEntities(R"([{"Tag": "T", "Components": [)" + components + "]}]");
        const BattleEntity fighter(*world.World.TagManager.GetEntity("T"));
        std::string templateId;
        const auto failure = FailureText([&] { templateId = fighter.TemplateId(); });
        // FailureText answers "no failure" when nothing was thrown, which lets one column hold
        // both ids and messages.
        EXPECT_EQ(failure == "no failure" ? templateId : failure, answer) << components;
    }
    // Sent on as it came: an empty id stays empty and an absent one absent.
    const auto json = ToJson(SerializableGameWorld(
        LoadEntities(R"([{"Components": [)" + playcard(R"(, "TemplateId": "")") + "," + stuff("") + "]}]")));
    EXPECT_THAT(json, HasSubstr(R"("Level":0,"TemplateId":"","SkinTemplateId":null)"));
    EXPECT_THAT(json, HasSubstr(R"("Id":1,"TemplateId":null,"Level":0)"));
}

TEST_F(Snapshot, ADamagedOneFailsAndTheOldWorldStays) {
    const auto& oldWorld = LoadEntities("[]");
    const auto holding = [](const std::string& entry) { return R"([{"Components": [)" + entry + "]}]"; };
    std::string longChain = "null";
    // Wraps the text in one more object each round, from the inside out, to get 1000 nested
    // parents. Such depth must be refused with a message rather than followed to the end.
    for (int link = 0; link < 1000; ++link) longChain = R"({"Parent": )" + longChain + "}";

    const std::pair<std::string, std::string> cases[] = {
        {"null", "'Entities' is missing"},
        {"[{}]", "'Components' is missing"},
        {holding("null"), "not a component"},
        {holding("{}"), "not a component"},
        {holding(Component("Identity", R"("Id": "x")")), "Identity"},
        {holding(Component("NoSuchComponent", R"("Id": 1)")), "NoSuchComponent"},
        {holding(Component("MeleeWeaponComponent", R"("HeldBy": )" + longChain)), "deep"},
        {R"([{"Tag": "T", "Components": []}, {"Tag": "T", "Components": []}])", "same key"},
    };
    // In the last case each entity is fine on its own and only the repeated tag fails. The old
    // world may therefore be replaced only after the new one has been built completely.
    for (const auto& [entities, complaint] : cases) {
        EXPECT_THAT(FailureText([&] { LoadEntities(entities); }), HasSubstr(complaint));
    }
    const auto bytes = ToMessagePack(SerializableGameWorld(test::CreateSampleBattle(sender_)));
    EXPECT_THROW(LoadBytes(bytes.substr(0, bytes.size() / 2)), InvalidDataException);
    // The same world object is still in place after nine failed loads.
    EXPECT_EQ(&receiver_.World(), &oldWorld);
}

}  // namespace
}  // namespace scorvex

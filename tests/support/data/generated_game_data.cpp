/*
 * Builds a large artificial game data document straight from the schemas, so that it has every
 * collection without any content being written by hand. For each schema, numbered records are made
 * field by field, with embedded records made on the way, and each is then adjusted to satisfy the
 * start-up checks. Values follow from the schema, the field and the record's number, with no
 * randomness, so the same scale gives the same document. The tables at the top set how many
 * records and list elements there are.
 */
#include "tests/support/data/generated_game_data.h"

#include <map>

#include <fmt/format.h>

#include "base/text.h"
#include "expression/parser.h"
#include "shared/data/formulas/formula.h"
#include "shared/data/schema/schema.h"
#include "shared/data/strategy/strategy_enums.h"

namespace scorvex::test {
namespace {

using Counts = std::map<std::string_view, int>;

// clang-format off
/// Root records per schema, where that is more than one.
const Counts rootCounts = {
    {"SoundEventAnimation", 60}, {"SplitTest", 11}, {"ArmorItemTemplate", 3}, {"SoundEventAmbient", 17},
    {"MultiplayerMap", 105}, {"DailyQuestSet", 10}, {"RaidType", 8}, {"ItemTemplate", 11}, {"LevelTemplate", 9},
    {"ShopLot", 62}, {"AbilityTemplate", 192}, {"CarTemplate", 78}, {"WeaponTemplate", 187}, {"ItemBonusTemplate", 15},
    {"UtilityItemTemplate", 10}, {"PlaycardTemplate", 50}, {"NPCTemplate", 35}, {"Location", 124}, {"EffectZone", 38},
    {"PlaycardIconSet", 85}, {"ItemIconSet", 157}, {"CarIconSet", 74}, {"WeaponEffectTemplate", 7},
    {"LocalizationString", 1075}, {"CaseTemplate", 19}, {"AbilityIconSet", 168}, {"StuffTemplate", 4},
    {"WeaponPrefab", 152}, {"PlaycardPrefab", 70}, {"AbilityPrefab", 96}, {"StuffPrefab", 4},
    {"PlaycardLevelTemplate", 25}, {"WeaponLevelTemplate", 50}, {"Achievement", 88}, {"Tracker", 10},
    {"TalentTrainingTemplate", 5}, {"TalentTemplate", 18}, {"InAppPurchase", 7}, {"AnimationSoundEvent", 47},
    {"TutorialBattleHints", 8}, {"RoadType", 4}, {"StatusEffects", 13}, {"AdviceString", 28}, {"ClanLocation", 38},
    {"League", 11}, {"CampaignChapter", 10}, {"CampaignMission", 56}, {"CharacterDialogue", 126}, {"SpecialOffer", 28},
    {"BotSetupTemplate", 502}, {"PlaycardSkinTemplate", 109}, {"AmmoItemTemplate", 3}, {"PlaycardSkinSet", 22},
    {"LocationGang", 10}, {"RaidReward", 10}, {"LocationMap", 10}, {"SoundEventWeaponShot", 10},
    {"PlaycardEquipment", 750}, {"Tournament", 9}, {"UpgradeTokenTemplate", 45}, {"DronesByGangLevel", 10},
};

/// The length of an embedded list by the schema of its elements, where that is more than one.
const Counts listLengths = {
    {"BotEnemyTemplate", 4}, {"CaseDropSlot", 2}, {"CharacterDialoguePhrase", 2}, {"DailyQuest", 4},
    {"EnemyRollTemplate", 4}, {"ItemDrop", 7}, {"ItemWithQuantity", 2}, {"LocationZone", 3}, {"Season", 23},
};

// Schemas whose records carry an `Item`, with the type that `MakeValid` writes into it.
const std::map<std::string_view, ItemType> itemTypes = {
    {"AmmoItemTemplate", ItemType::AmmoItem}, {"ArmorItemTemplate", ItemType::ArmorItem}, {"Buff", ItemType::BuffToken},
    {"CarTemplate", ItemType::Car}, {"CaseTemplate", ItemType::Case},
    {"PlaycardEquipment", ItemType::PlaycardEquipment}, {"PlaycardSkinTemplate", ItemType::PlaycardSkin},
    {"PlaycardTemplate", ItemType::Playcard}, {"TalentTemplate", ItemType::Talent},
    {"UpgradeTokenTemplate", ItemType::UpgradeToken}, {"UtilityItemTemplate", ItemType::UtilityItem},
    {"WeaponModificationTemplate", ItemType::WeaponModification}, {"WeaponTemplate", ItemType::Weapon},
};
// clang-format on

int CountIn(const Counts& counts, const Schema& schema) {
    // A schema missing from the table counts as one, so the tables list only larger numbers.
    const auto found = counts.find(schema.Name());
    return found != counts.end() ? found->second : 1;
}

// Takes the second declared member, so the enumeration needs at least two. Serves pick lists,
// flags and ids that are enumerations.
Value SomeMember(const SchemaField& field) {
    return static_cast<std::int32_t>(field.Type().As<IntegerInfo>().Names->Members[1].Number);
}

// Russian gets Cyrillic words and all other languages the English ones. The field's name and the
// number keep texts apart: a field `Title` of record 3 ends in "Title 3".
Value SomeTexts(const SchemaField& field, int number) {
    ValueMap texts;
    for (const std::string_view language : Languages::All) {
        const char* words = language == Languages::ru_RU ? "Район под контролем" : "The block is under control";
        texts.Add(std::string(language), fmt::format("{} {} {}", words, field.Name, number));
    }
    return texts;
}

// Makes one document: the counters of embedded records keep running, so a second call to
// `Document` on the same object would number them differently.
class Generator {
public:
    explicit Generator(int scale) : scale_(scale) {}

    Value Document() {
        ValueMap collections;
        for (const auto& schema : SchemaSet::All().Schemas()) {
            ValueList records;
            for (int number = 0; number < RootCount(*schema); ++number) records.push_back(Record(*schema, number));
            collections.Add(std::string(schema->Name()), std::move(records));
        }
        return ValueMap{{"ChangeNumber", 345}, {"Collections", std::move(collections)}};
    }

private:
    // Schemas listed with more than one record grow with the scale: `League`, listed with 11, has
    // 22 at scale 2. The others keep one record at any scale, and a scale of zero or less gives
    // one record of everything. The result is never zero, which the remainders taken below rely
    // on.
    int RootCount(const Schema& schema) const {
        const int count = CountIn(rootCounts, schema);
        return count > 1 && scale_ > 0 ? count * scale_ : 1;
    }

    // Text ids join name and number, as in `League0`, and integer ids start at 1. Any other kind
    // gives the same member whatever the number.
    static Value Id(const Schema& schema, int number) {
        if (schema.IdField().Kind == FieldKind::Text) return fmt::format("{}{}", schema.Name(), number);
        return schema.IdField().Kind == FieldKind::Integer ? Value(number + 1) : SomeMember(schema.IdField());
    }

    // Wraps round the target's root records, so a reference always finds one: with 11 leagues,
    // number 13 leads to `League2`.
    Value Reference(const Schema& target, int number) const {
        return ValueMap{{"Id", Id(target, number % RootCount(target))}};
    }

    Value Record(const Schema& schema, int number) {
        ValueMap members{{"Id", Id(schema, number)}};
        // The first field is the id, which is already set above, so it is skipped.
        for (const SchemaField& field : schema.Fields().subspan(1)) {
            members.Add(std::string(field.Name), Field(schema, field, number));
        }
        // Comes last because it overwrites or reaches into members that the loop has filled.
        MakeValid(schema.Name(), members, number);
        return members;
    }

    // Numbers go on where the root records end, so ids do not clash: with 5 root records, the
    // embedded ones are 5, 6 and so on. The counter is raised before the record's fields are made,
    // so a nested record of the same schema gets a later number.
    Value Embedded(const Schema& schema) { return Record(schema, RootCount(schema) + embedded_[schema.Name()]++); }

    Value Field(const Schema& schema, const SchemaField& field, int number) {
        const Schema& target = field.TargetSchema();
        // References within a schema point backwards, so that they form no loops.
        const bool leadsToOwnKind = &target == &schema;
        ValueList elements;
        switch (field.Kind) {
            case FieldKind::Text: return fmt::format("{}/{}", field.Name, number);
            // Stays between 1 and the number of weapon levels: with 50 of them, record 60 gets 1 +
            // 60 % 50 = 11.
            case FieldKind::Integer: return 1 + number % RootCount(SchemaSet::All()[SchemaIndex::WeaponLevelTemplate]);
            // The quarter gives the number a fraction that binary floating point holds exactly.
            case FieldKind::Number: return 0.25 + number % 100;
            case FieldKind::Logical: return true;
            case FieldKind::Time: return "00:30:00";
            case FieldKind::Date: return fmt::format("{}-03-01T12:00:00.000Z", 2000 + number);
            case FieldKind::PickList:
            case FieldKind::Flags: return SomeMember(field);
            case FieldKind::LocalizedText: return SomeTexts(field, number);
            case FieldKind::Formula: return Formula(schema, field);
            case FieldKind::Reference:
                // Halving always leads to a smaller number: record 5 points to 2, 2 to 1 and 1 to
                // 0, which points nowhere.
                if (leadsToOwnKind) return number > 0 ? Reference(target, number / 2) : Value();
                return Reference(target, number);
            case FieldKind::ReferenceList:
                if (leadsToOwnKind) return number > 0 ? ValueList{Reference(target, number / 2)} : ValueList();
                // Two neighbouring records, or one where the target has no second, so that no list
                // repeats a reference.
                for (int i = 0; i < std::min(RootCount(target), 2); ++i)
                    elements.push_back(Reference(target, number + i));
                break;
            case FieldKind::Document: return Embedded(target);
            case FieldKind::DocumentList:
                // The length comes from the table alone and does not grow with the scale. The
                // filled list is returned after the switch.
                for (int i = 0; i < CountIn(listLengths, target); ++i) elements.push_back(Embedded(target));
        }
        return elements;
    }

    // The result type is known only to the formula object, so an empty record is created just to
    // ask its field. One of three ready expressions is then chosen to match, arithmetic being the
    // default.
    const Value& Formula(const Schema& schema, const SchemaField& field) const {
        const auto record = schema.Create();
        const std::string_view result = field.In(*record).Cast<FormulaBase>().Signature().ResultType;
        return result == "bool" ? condition_ : result == "ZoneGenerator" ? zone_ : amount_;
    }

    /// What the checks at start-up ask beyond well-formed fields.
    void MakeValid(std::string_view schema, ValueMap& members, int number) const {
        // Gives the nested map by reference, so that `Set` changes the record in place.
        const auto inner = [&](std::string_view name) -> ValueMap& { return members.At(name).Get<ValueMap>(); };
        if (const auto item = itemTypes.find(schema); item != itemTypes.end()) {
            // Replaces the number that the embedded item was given with its owner's id, so the two
            // agree.
            inner("Item").Set("Id", members.At("Id"));
            inner("Item").Set("Type", static_cast<std::int32_t>(item->second));
        }
        if (schema == "CampaignMission" || schema == "MultiplayerMap") inner("Map").Set("Id", members.At("Id"));
        if (schema == "PlaycardTemplate") {
            // There are more skins and weapons than playcards in the table, so root playcards each
            // get their own.
            members.Set("Skins", ValueList{Reference(SchemaSet::All()[SchemaIndex::PlaycardSkinTemplate], number)});
            members.Set("Weapons", ValueList{Reference(SchemaSet::All()[SchemaIndex::WeaponTemplate], number)});
        }
        if (schema == "ShopLot") members.Set("Shop", static_cast<std::int32_t>(ShopType::CycleReward));
        if (schema == "Global") members.Set("GameDataVersion", "1.12.0");
        if (schema == "ProjectSettings") {
            // Declares the same languages that `SomeTexts` writes.
            members.Set("Languages", Join(";", Languages::All));
            members.Set("PrimaryLanguage", Languages::en_US);
        }
    }

    int scale_;
    Counts embedded_;
    // Parsed once for each generator and reused for all formula fields.
    const Value condition_ = expression::Parse("this != null && 3 > 2");
    const Value amount_ = expression::Parse("2 * 3 + 1");
    const Value zone_ = expression::Parse("shape.Circle(0, 2)");
};

}  // namespace

Value GenerateGameData(int scale) { return Generator(scale).Document(); }

}  // namespace scorvex::test

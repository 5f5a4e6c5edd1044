/*
 * Holds the kinds of game-data record as macro lists and expands the first list several times, so
 * that the struct declarations, the index numbers, the count and the lookup from type to index
 * cannot drift apart. A use defines a macro for X that takes the columns it needs, expands the
 * list and undefines the macro. The position of a row becomes its SchemaIndex, which also picks
 * the schema's names and its slot in SchemaSet. A new row therefore needs a table as well, or
 * SchemaSet throws when it is first built. The other two lists pick out records of the first.
 */
#pragma once

// The schemas of the game data. Forward declarations, lookups and indexes all come from these three lists;
// each schema's fields are stated beside its record (see schema_table.h).

#include <cstddef>
#include <cstdint>

// clang-format off

/// X(record, plural, type of its id, the id by which a patch may name the schema), in the order in which the container
/// walks them.
#define SCORVEX_SCHEMAS(X) \
    X(BuffCoefficient, BuffCoefficients, CoefficientId, "061adb5b669f53d505000079") \
    X(SplitTestGroup, SplitTestGroups, TextKey, "1863595c1c9f53d502000097") \
    X(SoundEventAnimation, SoundEventAnimations, TextKey, "1f9bd15b769f53d507000098") \
    X(SplitTest, SplitTests, TextKey, "2364595c1c9f53d505000097") \
    X(MatchmakingGroup, MatchmakingGroups, std::int32_t, "2694b95c1b9f53d503000092") \
    X(ArmorItemTemplate, ArmorItemTemplates, TextKey, "3973b15d779f53d50100008d") \
    X(PlaycardEquipmentSettings, PlaycardEquipmentSettings, std::int32_t, "3f92465e7a73e90c43000057") \
    X(SoundEventAmbient, SoundEventAmbients, TextKey, "429bd15b769f53d50a000098") \
    X(MultiplayerMap, MultiplayerMaps, TextKey, "49e2d25b32363a98020000a0") \
    X(Buff, Buffs, TextKey, "4c1bdb5b669f53d50d000079") \
    X(DailyQuestSet, DailyQuestSets, std::int32_t, "4ea61d5d0c9f53d513000072") \
    X(RaidType, RaidTypes, TextKey, "507f7f5c1c9f53d519000097") \
    X(ItemTemplate, ItemTemplates, TextKey, "55427d5b3302cf167418545e") \
    X(Reward, Rewards, std::int32_t, "55452ac53302cf19dc675581") \
    X(ItemWithQuantity, ItemWithQuantities, std::int32_t, "554608d73302cf0914d92ae0") \
    X(ProjectSettings, ProjectSettings, TextKey, "55a4f32faca22e191098f3d9") \
    X(LevelTemplate, LevelTemplates, std::int32_t, "56cc0cec3302cd17e4d79d3c") \
    X(Restrictions, Restrictions, std::int32_t, "56ced9aa3302cd2e146fe000") \
    X(Global, Globals, std::int32_t, "56cedc0c3302cd2e146fe007") \
    X(ShopLot, ShopLots, TextKey, "56cede233302cd2e146fe00a") \
    X(AbilityTemplate, AbilityTemplates, TextKey, "56cee4de3302cd3048236b66") \
    X(CarTemplate, CarTemplates, TextKey, "56cee6013302cd3048236b73") \
    X(WeaponModificationTemplate, WeaponModificationTemplates, TextKey, "56cee9003302cd3048236b77") \
    X(WeaponTemplate, WeaponTemplates, TextKey, "56cee9e23302cd3048236b7c") \
    X(ItemBonusTemplate, ItemBonusTemplates, std::int32_t, "56ceef6a3302cd2bfc35cd03") \
    X(UtilityItemTemplate, UtilityItemTemplates, TextKey, "56ceefaf3302cd2bfc35cd08") \
    X(AbilityRollTemplate, AbilityRollTemplates, std::int32_t, "56cf121a3302cd2bfc35cd0d") \
    X(PlaycardTemplate, PlaycardTemplates, TextKey, "56cf126e3302cd2bfc35cd15") \
    X(NPCTemplate, NPCTemplates, TextKey, "56cf14913302cd2bfc35cd20") \
    X(EffectTemplate, EffectTemplates, std::int32_t, "56d53e103302cd224c643310") \
    X(Location, Locations, TextKey, "56d572313302cd1bdcfbab99") \
    X(Map, Maps, TextKey, "56d572733302cd1bdcfbab9e") \
    X(EnemyRollTemplate, EnemyRollTemplates, std::int32_t, "56d573d63302cd1bdcfbaba3") \
    X(EffectZone, EffectZones, TextKey, "56d830e4aca22c0bd8513560") \
    X(Icon, Icons, TextKey, "56fd78103302cd2a2098df45") \
    X(PlaycardIconSet, PlaycardIconSets, TextKey, "56fd78d63302cd2a2098df4b") \
    X(ItemIconSet, ItemIconSets, TextKey, "56fd78f33302cd2a2098df4f") \
    X(CarIconSet, CarIconSets, TextKey, "56fd79153302cd2a2098df53") \
    X(WeaponEffectTemplate, WeaponEffectTemplates, TextKey, "56ffca693302cd21b80a7793") \
    X(LocalizationString, LocalizationStrings, TextKey, "570feb1f2d57262164a8459f") \
    X(ItemDrop, ItemDrops, std::int32_t, "573235143302cd05a4448d93") \
    X(CaseTemplate, CaseTemplates, TextKey, "573235ec3302cd05a4448d99") \
    X(ItemDropSet, ItemDropSets, TextKey, "57a1b1f43302cd1d3ca96bce") \
    X(AbilityIconSet, AbilityIconSets, TextKey, "57a22ee43302cd3308da4fdf") \
    X(ShopSettings, ShopSettings, std::int32_t, "57a4ba1a3302cd1818482119") \
    X(BattleSettings, BattleSettings, std::int32_t, "57a4bbd03302cd1818482121") \
    X(CasinoSettings, CasinoSettings, std::int32_t, "57d134ecaca22c11284d03b7") \
    X(LocationZone, LocationZones, TextKey, "57f512343302cd3dfc02455a") \
    X(StuffTemplate, StuffTemplates, TextKey, "5810b9c83302cd199c74dfde") \
    X(StuffRollTemplate, StuffRollTemplates, std::int32_t, "5810bad03302cd199c74dfe9") \
    X(WeaponPrefab, WeaponPrefabs, TextKey, "5812276db4dcb72570625fd7") \
    X(PlaycardPrefab, PlaycardPrefabs, TextKey, "58122792b4dcb72570625fda") \
    X(RouletteBet, RouletteBets, TextKey, "582c7d383302cd207cb68961") \
    X(AbilityPrefab, AbilityPrefabs, TextKey, "58355f04b4dcb7253c8030c0") \
    X(StuffPrefab, StuffPrefabs, TextKey, "583566d0b4dcb72a7cceb942") \
    X(PlaycardLevelTemplate, PlaycardLevelTemplates, std::int32_t, "5835c2703302cd24e08b59d2") \
    X(WeaponLevelTemplate, WeaponLevelTemplates, std::int32_t, "5835d27a3302cd28d08ae5b4") \
    X(CaseDropSlot, CaseDropSlots, std::int32_t, "584aace73302cd1544a3bba8") \
    X(CaseDropSequence, CaseDropSequences, std::int32_t, "584aaf263302cd1544a3bbad") \
    X(DailyQuest, DailyQuests, TextKey, "58a42c873302cd2e649449a1") \
    X(Achievement, Achievements, TextKey, "58a43bba3302cd2c7c352c07") \
    X(Tracker, Trackers, TextKey, "58a55d423302cd21e0e7001f") \
    X(DailyQuestSettings, DailyQuestSettings, std::int32_t, "58a7024e3302cd34800dbf69") \
    X(WeaponModificationsSettings, WeaponModificationsSettings, std::int32_t, "58be7b2d3302cd27ec346815") \
    X(TalentTrainingTemplate, TalentTrainingTemplates, std::int32_t, "58c7cad63302cd215c596b4a") \
    X(TalentTemplate, TalentTemplates, TextKey, "58c7cdc13302cd215c596b4f") \
    X(InAppPurchase, InAppPurchases, TextKey, "58d0f252b4dcb720a4e4384e") \
    X(ClanSettings, ClanSettings, std::int32_t, "58d4d1883302cd1e70bb47de") \
    X(AnimationSoundEvent, AnimationSoundEvents, TextKey, "58ee05cebb2397c650048df2") \
    X(TutorialBattleHints, TutorialBattleHints, TextKey, "5947d5c8bb2397c96cec1d4d") \
    X(RoadType, RoadTypes, TextKey, "59786a90bb23972c60c681c4") \
    X(StatusEffects, StatusEffects, TextKey, "598c59484dc97b2bd0bcf4d7") \
    X(AdviceString, AdviceStrings, TextKey, "59a5961e6ef02a625ca4f6a5") \
    X(MatchmakingSettings, MatchmakingSettings, std::int32_t, "59cba11730bb84eee4e02aec") \
    X(ClanLocation, ClanLocations, TextKey, "59d4ae2b30bb8409140dc02c") \
    X(MatchmakerSearchStage, MatchmakerSearchStages, std::int32_t, "59e5cb1407ff9a3460324d53") \
    X(CaseSettings, CaseSettings, std::int32_t, "59e730d607ff9a7f0806dce9") \
    X(DailyQuestCircleEntry, DailyQuestCircleEntries, std::int32_t, "5a0adf1d30bb84220c0a08cc") \
    X(League, Leagues, TextKey, "5a2980f4822adc3be80bf69c") \
    X(Season, Seasons, TextKey, "5a298fe3822adc3be80bf6b7") \
    X(CampaignChapter, CampaignChapters, TextKey, "5a72f9ea822adc3f7c2b1b9e") \
    X(CampaignMission, CampaignMissions, TextKey, "5a742986822adc228001e910") \
    X(CharacterDialoguePhrase, CharacterDialoguePhrases, TextKey, "5a7770186ef02a366ce022b7") \
    X(CharacterDialogue, CharacterDialogues, TextKey, "5a7771a26ef02a366ce022bc") \
    X(SeasonSettings, SeasonSettings, std::int32_t, "5a7b24f1822adc0c7489a89d") \
    X(CampaignSettings, CampaignSettings, std::int32_t, "5a86d8c66ef02a2d2446c2db") \
    X(SpecialOffer, SpecialOffers, TextKey, "5ab7d74d30bb84336c3e70d8") \
    X(SpecialOfferPurchase, SpecialOfferPurchases, std::int32_t, "5b16557330bb843dccd3518f") \
    X(BotEnemyTemplate, BotEnemyTemplates, std::int32_t, "5b4c96ab530fbf3cc092edcd") \
    X(BotSetupTemplate, BotSetupTemplates, TextKey, "5b4c976d530fbf3cc092edd7") \
    X(TournamentReward, TournamentRewards, std::int32_t, "6632895b739f53d51c00008d") \
    X(TournamentSettings, TournamentSettings, std::int32_t, "7132895b739f53d52100008d") \
    X(PlaycardSkinTemplate, PlaycardSkinTemplates, TextKey, "763bd05b739f53d55600008d") \
    X(AmmoItemTemplate, AmmoItemTemplates, TextKey, "8073b15d779f53d50500008d") \
    X(GameFunctionalToggles, GameFunctionalToggles, std::int32_t, "811fae5b739f53d515000094") \
    X(PlaycardSkinEffectPrefab, PlaycardSkinEffectPrefabs, TextKey, "87314b5c759f53d50100006a") \
    X(UserGroup, UserGroups, std::int32_t, "88a4ea5b669f53d524000079") \
    X(UserMarker, UserMarkers, UserMarkerId, "899dea5b669f53d520000079") \
    X(UiBattleSettings, UiBattleSettings, std::int32_t, "9300af5d779f53d503000095") \
    X(PlaycardSkinSet, PlaycardSkinSets, TextKey, "9b4bd05b739f53d56800008d") \
    X(AnalyticsTracker, AnalyticsTrackers, TextKey, "9bcaef5c0c9f53d503000072") \
    X(SquadTemplate, SquadTemplates, TextKey, "9f71145e779f53d54600008d") \
    X(LocationGang, LocationGangs, TextKey, "a97b7f5c1c9f53d514000097") \
    X(RaidReward, RaidRewards, TextKey, "aa817f5c1c9f53d51d000097") \
    X(LocationMap, LocationMaps, TextKey, "ae917e5c1c9f53d511000097") \
    X(SoundEventWeaponShot, SoundEventWeaponShots, TextKey, "b19ad15b769f53d504000098") \
    X(PlaycardEquipment, PlaycardEquipments, TextKey, "b8121f5e779f53d54f00008d") \
    X(Tournament, Tournaments, TextKey, "c0ee905b739f53d53300008d") \
    X(UpgradeTokenTemplate, UpgradeTokenTemplates, TextKey, "ed3bd05b739f53d55a00008d") \
    X(TrainingSettings, TrainingSettings, std::int32_t, "eddbd35d779f53d53000008d") \
    X(DronesByGangLevel, DronesByGangLevels, std::int32_t, "f150ac5c1c9f53d52e000097") \
    X(TutorialSettings, TutorialSettings, TextKey, "f204f15c0c9f53d50b000072") \
    X(RaidsSettings, RaidsSettings, std::int32_t, "f952ac5c1c9f53d533000097")

/// X(record, member, its type): the members, besides the id, by which records can be looked up.
#define SCORVEX_SECONDARY_KEYS(X) \
    X(ItemBonusTemplate, DisplayName, TextKey) \
    X(WeaponPrefab, Name, TextKey) \
    X(WeaponPrefab, FullPath, TextKey) \
    X(PlaycardPrefab, Name, TextKey) \
    X(PlaycardPrefab, FullPath, TextKey) \
    X(AbilityPrefab, Name, TextKey) \
    X(AbilityPrefab, FullPath, TextKey) \
    X(StuffPrefab, Name, TextKey) \
    X(StuffPrefab, FullPath, TextKey) \
    X(Achievement, IndexNumber, std::int32_t) \
    X(InAppPurchase, OKProductCode, TextKey) \
    X(InAppPurchase, VKItemId, TextKey) \
    X(InAppPurchase, FBProductId, TextKey) \
    X(InAppPurchase, AppleProductId, TextKey) \
    X(InAppPurchase, GoogleProductId, TextKey) \
    X(InAppPurchase, QuorinProductId, TextKey) \
    X(InAppPurchase, CentroBillProductId, TextKey) \
    X(RoadType, Path, TextKey) \
    X(League, Name, TextKey) \
    X(League, MinScore, std::int32_t) \
    X(League, MaxScore, std::int32_t) \
    X(Season, Name, TextKey) \
    X(PlaycardSkinEffectPrefab, Name, TextKey) \
    X(PlaycardSkinEffectPrefab, BigPath, TextKey) \
    X(PlaycardSkinEffectPrefab, MediumPath, TextKey) \
    X(UserMarker, Ticker, TextKey)

/// X(record): the schemas of which the data holds exactly one root record.
#define SCORVEX_SETTINGS_SCHEMAS(X) \
    X(PlaycardEquipmentSettings) \
    X(ProjectSettings) \
    X(Global) \
    X(ShopSettings) \
    X(BattleSettings) \
    X(CasinoSettings) \
    X(DailyQuestSettings) \
    X(WeaponModificationsSettings) \
    X(ClanSettings) \
    X(MatchmakingSettings) \
    X(CaseSettings) \
    X(SeasonSettings) \
    X(CampaignSettings) \
    X(TournamentSettings) \
    X(GameFunctionalToggles) \
    X(UiBattleSettings) \
    X(TrainingSettings) \
    X(TutorialSettings) \
    X(RaidsSettings)

// clang-format on

namespace scorvex {

// Declared without its members, which is enough for an id type in the list, as the fixed
// underlying type already settles its size. The definition has to repeat std::uint32_t, or it will
// not compile where this declaration is visible. A RecordKey holds enumerations as 64-bit signed
// numbers, so the whole unsigned 32-bit range fits there without a change of sign.
enum class CoefficientId : std::uint32_t;
// Of the rows in the schema list, only UserMarker has this as its id type; its secondary key,
// Ticker, is a text. Where an id is an enumeration, a collection patch spells it as text and
// ParseId reads it through the enumeration's own names, without regard to case, so renaming a
// member changes which patches are understood.
enum class UserMarkerId : std::uint32_t;

// The ellipsis swallows the plural, the key type and the schema id. Swallowed columns never reach
// the compiler, which is why TextKey needs no declaration in this header. A fifth column at the
// end of the rows would pass through here unnoticed, but a macro that names all four, such as the
// one behind the table of schema names, would have to change with it.
#define SCORVEX_DECLARE_RECORD(Record, ...) struct Record;
// The first row gives "struct BuffCoefficient;", and so on down the list. Such incomplete types
// are enough for pointers, references and template arguments, so the header can name all records
// without including theirs. Code that creates a record or touches its fields needs the full
// definition. A record listed twice does no harm here, since a struct may be declared again, but
// it fails as a repeated enumerator in SchemaIndex.
SCORVEX_SCHEMAS(SCORVEX_DECLARE_RECORD)
#undef SCORVEX_DECLARE_RECORD

/// A schema's place in the list.
enum class SchemaIndex : std::uint8_t {
// The comma belongs to the macro because the list puts nothing between its rows; the one left
// after the last enumerator is allowed. The enumeration is scoped, so SchemaIndex::Map and the
// struct Map can share a name.
#define SCORVEX_NAME_SCHEMA(Record, ...) Record,
    // Numbers follow the rows from 0: BuffCoefficient is 0, SplitTestGroup 1, SoundEventAnimation
    // 2 and SplitTest 3. A row inserted between the first two would take 1 and push SplitTest to
    // 4. Within one build that does no harm, as everything is numbered from the same list, but a
    // number kept outside the program would come to mean another schema. The name and the schema
    // id do not depend on the position.
    SCORVEX_SCHEMAS(SCORVEX_NAME_SCHEMA)
#undef SCORVEX_NAME_SCHEMA
};

// A row becomes the two tokens +1 whatever its columns hold. There must be no comma or semicolon,
// since the rows have to join into a single expression.
#define SCORVEX_COUNT_SCHEMA(...) +1
// The leading 0 gives the sum its start: three rows would read 0 +1 +1 +1, which is 3. The result
// is a compile-time constant, as the size of the array in SchemaSet must be, and lies one past the
// greatest index. It also has to fit SchemaIndex itself, because it marks types outside the list
// there. Brace initialization refuses a constant too large for eight bits, so the list can grow to
// 255 rows; with 256 the indexes 0 to 255 would still fit, but the marker would not.
inline constexpr std::size_t SchemaCount = 0 SCORVEX_SCHEMAS(SCORVEX_COUNT_SCHEMA);
#undef SCORVEX_COUNT_SCHEMA

/// Past the end of the list for a type that is no record of the game data.
template <class Record>
inline constexpr SchemaIndex SchemaIndexOf{SchemaCount};

// A specialization holds for the exact type only. A const-qualified record, or a class derived
// from one, falls back to the general template and its value past the end, and so does not satisfy
// SchemaRecord. The specializations have to come before anything that asks for the index of a
// record, because a template may not be specialized after it has been instantiated for the same
// type. That is why the concept stands below them.
#define SCORVEX_INDEX_SCHEMA(Record, ...) \
    template <>                           \
    inline constexpr SchemaIndex SchemaIndexOf<Record> = SchemaIndex::Record;
// For SplitTest this makes SchemaIndexOf<SplitTest> equal to SchemaIndex::SplitTest, which is 3.
// SchemaSet::Add takes the slot of a table from here, so a registration names only the record type
// and cannot put its table under another record's index. A type without a row is turned away at
// compile time by the constraint on Add, before any slot is computed from the marker value.
SCORVEX_SCHEMAS(SCORVEX_INDEX_SCHEMA)
#undef SCORVEX_INDEX_SCHEMA

template <class T>
concept SchemaRecord = SchemaIndexOf<T> != SchemaIndex{SchemaCount};

}  // namespace scorvex

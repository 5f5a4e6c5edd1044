#pragma once

#include <concepts>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/version.h"
#include "shared/data/model/document.h"
#include "shared/data/schema/schema_list.h"

namespace scorvex {

namespace expression {
class TypeRegistry;
}

enum class DataFormat : std::int32_t;
enum class TextEncoding;

class AbilityTemplatesById;
class DocumentStore;
class DocumentVisitor;
class ItemTemplatesById;
class LocalizationStringsGetter;
class StuffTemplatesById;
class TrackerById;

/// The text by which a record is looked up. Looking up an absent text is an `ArgumentNullException`.
struct TextKey {
    TextKey(std::string_view text) : View(text) {}
    TextKey(const char* text) : View(text) {}
    TextKey(const std::string& text) : View(text) {}
    TextKey(const std::optional<std::string>& text) : View(text) {}

    std::optional<std::string_view> View;
};

/// How a game-data document is to be loaded.
struct GameDataOptions {
    /// Documents in the main document's format that change it; the later one wins.
    std::vector<std::string_view> Patches{};
    /// The types that formulas may name; it must outlive the container. Null stands for the types of this layer alone.
    const expression::TypeRegistry* FormulaTypes = nullptr;
    /// For JSON and XML without a byte-order mark; UTF-8 unless set.
    TextEncoding Encoding{};
    /// Off for a fragment that is not a whole game. `Version` and `PlaycardWeapons` then stay empty.
    bool Validate = true;
};

/// All templates, settings and texts of the game. It owns every record, so it must outlive whatever points at one.
///
/// Include the header of a record to look inside it. For each schema of schema_list.h, say `Season`, there are:
///   GetSeason(id)         throws `ArgumentException` when there is none
///   FindSeason(id)        null when there is none; also HasSeason(id) and TryGetSeason(id, value)
///   GetSeasons(onlyRoot)  the top-level records in the data's order or, by default, all of them sorted by id
///
/// For each secondary key there are GetSeasonByName, FindSeasonByName, HasSeasonWithName and TryGetSeasonByName, and
/// each settings schema has a function of its own name, such as Global() or BattleSettings().
class GameData {
public:
    using Format = DataFormat;
    using Languages = scorvex::Languages;

    /// Reads, patches, indexes, resolves and validates a document. The first failure is thrown as it is.
    GameData(std::string_view data, Format format, const GameDataOptions& options = {});
    GameData(const GameData&) = delete;
    GameData& operator=(const GameData&) = delete;
    ~GameData();

    /// The version that `Global` states, with the document's change number as its revision.
    scorvex::Version Version;
    /// Every weapon that belongs to a playcard, playcard by playcard.
    ReadOnlyList<WeaponTemplate> PlaycardWeapons;

    LocalizationStringsGetter LocalizationStrings() const;
    AbilityTemplatesById Abilities() const;
    ItemTemplatesById Items() const;
    StuffTemplatesById Stuff() const;
    TrackerById Trackers() const;

    /// The season that the device's clock lies in, or null.
    const Season* FindCurrentSeason() const;
    /// Empty for an unknown map.
    const ReadOnlyList<AbilityTemplate>& GetMultiplayerMapAbilities(TextKey mapId) const;

    std::int32_t ChangeNumber() const { return changeNumber_; }
    const std::string& PrimaryLanguage() const { return primaryLanguage_; }
    const std::vector<std::string>& SupportedLanguages() const { return languages_; }
    /// Switches every localised text. They start in the primary language.
    void SetLanguage(std::string_view languageId);

    /// The record that a schema (by its name or its schema id) has under `id`, converted to the schema's type of id.
    const Document& FindDocument(std::string_view entityId, const Value& id) const;
    /// Every record, root and embedded: schema by schema, sorted by id.
    const std::vector<const Document*>& GetAllDocuments() const;
    /// Shows the visitor each root record, followed by those embedded in it.
    void ApplyVisitor(DocumentVisitor& visitor) const;

    template <class Record>
    const ReadOnlyList<Record>& GetDocuments(bool onlyRoot = false) const {
        return static_cast<const ReadOnlyList<Record>&>(GetDocuments(SchemaIndexOf<Record>, onlyRoot));
    }
    const DocumentList& GetDocuments(SchemaIndex schema, bool onlyRoot) const;

    // Where a plural equals its singular the list and the lookup share a name.
    // The list therefore takes a real bool only, or a string literal would convert to one.
#define SCORVEX_ID_LOOKUPS(Record, Plural, Key, SchemaId)                           \
    const scorvex::Record& Get##Record(Key id) const;                               \
    const scorvex::Record* Find##Record(Key id) const;                              \
    bool Has##Record(Key id) const;                                                 \
    bool TryGet##Record(Key id, const scorvex::Record*& value) const;               \
    template <std::same_as<bool> Bool = bool>                                       \
    const ReadOnlyList<scorvex::Record>& Get##Plural(Bool onlyRoot = false) const { \
        return GetDocuments<scorvex::Record>(onlyRoot);                             \
    }
    SCORVEX_SCHEMAS(SCORVEX_ID_LOOKUPS)
#undef SCORVEX_ID_LOOKUPS

#define SCORVEX_KEY_LOOKUPS(Record, Member, Key)                    \
    const scorvex::Record& Get##Record##By##Member(Key key) const;  \
    const scorvex::Record* Find##Record##By##Member(Key key) const; \
    bool Has##Record##With##Member(Key key) const;                  \
    bool TryGet##Record##By##Member(Key key, const scorvex::Record*& value) const;
    SCORVEX_SECONDARY_KEYS(SCORVEX_KEY_LOOKUPS)
#undef SCORVEX_KEY_LOOKUPS

#define SCORVEX_SETTINGS_LOOKUP(Record) const scorvex::Record& Record() const;
    SCORVEX_SETTINGS_SCHEMAS(SCORVEX_SETTINGS_LOOKUP)
#undef SCORVEX_SETTINGS_LOOKUP

private:
    void ReadLanguages();
    /// Sets the derived members and refuses data that breaks the rules of the game.
    void OnInitialize();

    std::unique_ptr<DocumentStore> store_;
    std::vector<std::string> languages_;
    std::string primaryLanguage_;
    std::int32_t changeNumber_ = 0;
};

}  // namespace scorvex

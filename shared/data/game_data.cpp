/*
 * Turns a serialized game document into a store of records and answers lookups on it. The
 * constructor folds the patches into one, reads the document with that patch, lets the project
 * settings choose the languages, and only then initializes the store and sets the language.
 * Lookups keep no state here: they turn the caller's key into a `RecordKey` and ask the store.
 * Most lookup functions come from macros expanded over the schema lists, so their definitions
 * follow those lists.
 */
#include "shared/data/game_data.h"

#include <algorithm>

#include <fmt/format.h>

#include "base/failures.h"
#include "base/text.h"
#include "shared/data/format/data_format.h"
#include "shared/data/schema/document_reader.h"
#include "shared/data/schema/document_store.h"
#include "shared/data/schema/document_visitor.h"
#include "shared/data/schema/game_data_types.h"
#include "shared/data/strategy/global_settings.h"

namespace scorvex {
namespace {

// Folds the patches from left to right: A, B, C become Merge(Merge(A, B), C). Without patches the
// result is nullopt, which the constructor hands to the reader as null.
std::optional<ValueMap> ReadPatches(DataFormat format, const GameDataOptions& options) {
    std::optional<ValueMap> merged;
    for (const std::string_view bytes : options.Patches) {
        ValueMap patch = OpenReader(format, bytes, options.Encoding)->ReadDocument();
        merged = merged ? MergeDocuments(*merged, patch) : std::move(patch);
    }
    return merged;
}

// An absent text becomes a default-made key, not the key of an empty text.
RecordKey KeyOf(TextKey key) { return key.View ? RecordKey(*key.View) : RecordKey(); }

// Widens numeric and enum keys to 64 bits, so that ids of different widths are looked up as one
// type.
template <class Number>
RecordKey KeyOf(Number key) {
    return static_cast<std::int64_t>(key);
}

}  // namespace

GameData::GameData(std::string_view data, Format format, const GameDataOptions& options)
    : store_(std::make_unique<DocumentStore>()),
      languages_(Languages::All.begin(), Languages::All.end()),
      primaryLanguage_(Languages::ru_RU) {
    // An enum can hold any integer cast to it, so the range is checked before a reader is opened.
    if (format < Format::Json || format > Format::MessagePack) {
        throw ArgumentException(
            fmt::format("Unknown/Unsupported data format specified '{}'.", static_cast<std::int32_t>(format)),
            "format");
    }
    const std::optional<ValueMap> patch = ReadPatches(format, options);
    const auto tokens = OpenReader(format, data, options.Encoding);
    DocumentReader reader(*tokens, *store_, options.FormulaTypes ? *options.FormulaTypes : DataLayerFormulaTypes());
    changeNumber_ = reader.ReadGameData(patch ? &*patch : nullptr);
    // Must come after reading, since it looks at the records, and before `SetLanguage`, since it
    // may replace the primary language.
    ReadLanguages();

    store_->Initialize();
    SetLanguage(primaryLanguage_);
    if (options.Validate) OnInitialize();
}

// Defined here because `unique_ptr` needs the complete `DocumentStore` to delete it, and the
// header only declares that class.
GameData::~GameData() = default;

// The data's own project settings name the languages that it holds, replacing the defaults; without them the
// defaults stay.
void GameData::ReadLanguages() {
    const auto& projects = GetProjectSettings(true);
    // Only the first project counts.
    if (projects.empty() || IsNullOrEmpty(projects.front().Languages)) return;

    const auto& project = projects.front();
    languages_ = SplitAny(*project.Languages, ";,| ", SplitOptions::RemoveEmptyEntries);
    // With "de;fr" and no primary stated, "de" is taken. "EN-US" serves when the list held nothing
    // but separators.
    primaryLanguage_ = !IsNullOrEmpty(project.PrimaryLanguage) ? *project.PrimaryLanguage
                       : languages_.empty()                    ? "EN-US"
                                                               : languages_.front();

    // Removing the primary and appending it lists it even where the data left it out, without a
    // second copy.
    if (const auto listed = std::ranges::find(languages_, primaryLanguage_); listed != languages_.end()) {
        languages_.erase(listed);
    }
    languages_.push_back(primaryLanguage_);
    // Stable, so the appended primary stays behind an entry that differs only in case: "en-us;de"
    // with primary "EN-US" gives de, en-us, EN-US.
    std::ranges::stable_sort(languages_, IgnoreCaseLess());
}

void GameData::SetLanguage(std::string_view languageId) { store_->SetLanguage(languageId); }

// A schema name wins over a schema id when the text matches both.
const Document& GameData::FindDocument(std::string_view entityId, const Value& id) const {
    const Schema* schema = SchemaSet::All().FindByName(entityId);
    if (!schema) schema = SchemaSet::All().FindBySchemaId(entityId);
    if (!schema) throw ArgumentException(fmt::format("Unable find Entity with id '{}'.", entityId), "entityId");
    return store_->Resolve(*schema, id);
}

const std::vector<const Document*>& GameData::GetAllDocuments() const { return store_->AllDocuments(); }

void GameData::ApplyVisitor(DocumentVisitor& visitor) const {
    store_->ForEachRoot([&](const Document& root) { visitor.Apply(root); });
}

const DocumentList& GameData::GetDocuments(SchemaIndex schema, bool onlyRoot) const {
    return store_->List(schema, onlyRoot);
}

// `index` is pasted after `store_->`, so one macro serves the id indexes and the secondary ones.
// The types are written `scorvex::Record` because a member function may have the same name as a
// record. On a miss `TryGet` sets `value` to null.
#define SCORVEX_LOOKUPS(Record, Key, index, Name, HasName)                            \
    const scorvex::Record& GameData::Get##Name(Key key) const {                       \
        return *RecordCast<scorvex::Record>(&store_->index.Get(KeyOf(key)));          \
    }                                                                                 \
    const scorvex::Record* GameData::Find##Name(Key key) const {                      \
        return RecordCast<scorvex::Record>(store_->index.Find(KeyOf(key)));           \
    }                                                                                 \
    bool GameData::Has##HasName(Key key) const { return Find##Name(key) != nullptr; } \
    bool GameData::TryGet##Name(Key key, const scorvex::Record*& value) const {       \
        value = Find##Name(key);                                                      \
        return value != nullptr;                                                      \
    }

// `Plural` goes unused here because the header defines the list getters itself, as templates.
#define SCORVEX_ID_LOOKUPS(Record, Plural, Key, SchemaId) \
    SCORVEX_LOOKUPS(Record, Key, ById(SchemaIndex::Record), Record, Record)
SCORVEX_SCHEMAS(SCORVEX_ID_LOOKUPS)

#define SCORVEX_KEY_LOOKUPS(Record, Member, Key) \
    SCORVEX_LOOKUPS(Record, Key, By(SecondaryKey::Record##By##Member), Record##By##Member, Record##With##Member)
SCORVEX_SECONDARY_KEYS(SCORVEX_KEY_LOOKUPS)

#define SCORVEX_SETTINGS_LOOKUP(Record)                                            \
    const scorvex::Record& GameData::Record() const {                              \
        return *RecordCast<scorvex::Record>(&store_->Single(SchemaIndex::Record)); \
    }
SCORVEX_SETTINGS_SCHEMAS(SCORVEX_SETTINGS_LOOKUP)

}  // namespace scorvex

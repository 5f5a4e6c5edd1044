/*
 * Collects the top-level records of the source files into one list per schema, before they are
 * compiled. AddFile stores the file's defaults first, then sends each section through AddSection
 * to AddRecord, which expands short forms, fills in a missing id, merges in an overridden record
 * and applies the defaults. A missing number follows from the row before it, so the order of files
 * and records matters. A failure in one section or record is noted as a mistake and the next one
 * goes on.
 */
#include "tools/content/data/root_records.h"

#include <algorithm>
#include <limits>

#include <fmt/format.h>

#include "base/number_text.h"
#include "tools/content/data/short_forms.h"
#include "tools/content/data/spellings.h"

namespace scorvex::content {
namespace {

const Schema& SchemaNamed(const std::string& name) {
    if (const auto* schema = SchemaSet::All().FindByName(name)) return *schema;
    std::vector<std::string> names;
    for (const auto& schema : SchemaSet::All().Schemas()) names.emplace_back(schema->Name());
    throw FormatException(fmt::format("There is no schema '{}'.{}", name, Suggest(name, names)));
}

/// Whether the game has exactly one record of the schema.
bool IsSettings(const Schema& schema) {
#define SCORVEX_SCHEMA_NAME(Record) #Record,
    static constexpr std::string_view Names[] = {SCORVEX_SETTINGS_SCHEMAS(SCORVEX_SCHEMA_NAME)};
#undef SCORVEX_SCHEMA_NAME
    return std::ranges::find(Names, schema.Name()) != std::end(Names);
}

std::size_t SlotOf(const Schema& schema) { return static_cast<std::size_t>(schema.Index()); }

// The record must have an Id by now, since the result of Find is not checked. FillInId and
// AddInterfaceTexts see to that.
const std::string& IdOf(const SourceNode& record) { return record.Find("Id")->Text; }

}  // namespace

void RootRecords::AddFile(const SourceNode& file) {
    if (file.IsNothing()) return;
    if (!file.IsMapping()) {
        mistakes_.push_back({file.Position, "A file is a mapping from schema names to their records."});
        return;
    }
    if (const auto* defaults = file.Find("Defaults")) AddDefaults(*defaults);
    for (const auto& section : file.Children) Attempt(mistakes_, section.Position, [&] { AddSection(section); });
}

void RootRecords::AddSection(const SourceNode& section) {
    if (section.Name == "Defaults" || section.Name == "Anchors") return;
    if (section.Name == "ChangeNumber") {
        changeNumber_ =
            static_cast<std::int32_t>(ReadInteger(ScalarOf(section), 0, std::numeric_limits<std::int32_t>::max()));
        return;
    }
    // The name is looked up before the test for emptiness, so a misspelt section is reported even
    // when it holds no records.
    const auto& schema = SchemaNamed(section.Name);
    if (section.IsNothing()) return;
    for (const auto& record : section.IsList() ? std::span(section.Children) : std::span(&section, 1)) {
        Attempt(mistakes_, record.Position, [&] { AddRecord(schema, record); });
    }
}

void RootRecords::AddDefaults(const SourceNode& defaults) {
    if (!defaults.IsMapping() || !std::ranges::all_of(defaults.Children, &SourceNode::IsMapping)) {
        mistakes_.push_back({defaults.Position, "Defaults are a mapping from schema names to fields."});
        return;
    }
    for (const auto& section : defaults.Children) {
        // Called only for its exception, which reports an unknown schema name.
        Attempt(mistakes_, section.Position, [&] { SchemaNamed(section.Name); });
    }
    defaultsByFile_[defaults.Position.File] = defaults;
}

void RootRecords::AddRecord(const Schema& schema, const SourceNode& source) {
    auto record = RecordFields(schema.Name(), source);
    FillInId(schema, record);
    // Needs the id from FillInId. The pointer leads into the list of records, so nothing may be
    // appended to that list before the assignment below.
    auto* overridden = allowOverrides_ ? FindOverridden(schema, record) : nullptr;
    if (overridden) record.TakeDefaultsFrom(*overridden);
    // Comes last, so that the fields of an overridden record win over this file's defaults. The
    // stored record includes its defaults, so a later override from another file inherits them.
    ApplyDefaults(schema, record);
    (overridden ? *overridden : records_[SlotOf(schema)].emplace_back()) = std::move(record);
}

void RootRecords::FillInId(const Schema& schema, SourceNode& record) const {
    if (record.Find("Id")) return;
    const bool isNumbered = schema.IdField().Kind == FieldKind::Integer;
    if (IsSettings(schema)) {
        record.SetDefault("Id", isNumbered ? "1" : std::string(schema.Name()));
    } else if (isNumbered) {
        const auto& rows = Of(schema);
        const auto previous = rows.empty() ? std::nullopt : TryParseNumber<std::int32_t>(IdOf(rows.back()));
        // Counts on from the last row, whichever file it came from: after 7 comes 8. The sum is
        // 64-bit because the last id may be the largest 32-bit number.
        record.SetDefault("Id", std::to_string(previous ? *previous + std::int64_t{1} : FirstRowId(schema.Name())));
    } else {
        throw FormatException(fmt::format("This {} needs an Id.", schema.Name()));
    }
}

SourceNode* RootRecords::FindOverridden(const Schema& schema, const SourceNode& record) {
    const bool isSettings = IsSettings(schema);
    for (auto& earlier : records_[SlotOf(schema)]) {
        const bool isSameRecord = isSettings || IdOf(earlier) == IdOf(record);
        // Records of the same file do not override each other; both stay in the list.
        if (isSameRecord && earlier.Position.File != record.Position.File) return &earlier;
    }
    return nullptr;
}

void RootRecords::AddInterfaceTexts(const TextCatalog& texts) {
    auto& records = records_[SlotOf(SchemaNamed("LocalizationString"))];
    // Counted before the loop appends, so that only records written in files are searched.
    const auto declared = std::ssize(records);
    for (const auto& text : texts.SourceTexts("LocalizationString.")) {
        // A name such as Hello.Text gives the id Hello.
        const auto id = text.Name.ends_with(".Text") ? text.Name.substr(0, text.Name.rfind('.')) : text.Name;
        const auto hasId = [&](const SourceNode& record) { return IdOf(record) == id; };
        if (std::none_of(records.begin(), records.begin() + declared, hasId)) {
            records.emplace_back(text.EmptyMapping()).SetDefault("Id", id);
        }
    }
}

const std::vector<SourceNode>& RootRecords::Of(const Schema& schema) const { return records_[SlotOf(schema)]; }

void RootRecords::ApplyDefaults(const Schema& schema, SourceNode& record) const {
    const auto file = defaultsByFile_.find(record.Position.File);
    if (file == defaultsByFile_.end()) return;
    if (const auto* defaults = file->second.Find(schema.Name())) record.TakeDefaultsFrom(*defaults);
}

}  // namespace scorvex::content

#include "tools/content/data/source_compiler.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <set>

#include <fmt/format.h>

#include "base/text.h"
#include "expression/parser.h"
#include "shared/data/formulas/formula.h"
#include "shared/data/schema/game_data_types.h"
#include "shared/data/schema/schema.h"
#include "tools/content/data/json_writer.h"
#include "tools/content/data/root_records.h"
#include "tools/content/data/short_forms.h"
#include "tools/content/data/spellings.h"

namespace scorvex::content {
namespace {

/// Only a default that holds a record of its own schema nests this deep.
constexpr int MaxRecordDepth = 32;

std::size_t CountFields(const Schema& schema, FunctionRef<bool(const SchemaField&)> matches) {
    return static_cast<std::size_t>(std::ranges::count_if(schema.Fields(), matches));
}

bool HoldsRecords(const SchemaField& field) {
    return field.Kind == FieldKind::Reference || field.Kind == FieldKind::ReferenceList ||
           field.Kind == FieldKind::Document || field.Kind == FieldKind::DocumentList;
}

/// The description of an integer or enumeration field, optional or not.
const IntegerInfo& IntegerInfoOf(const SchemaField& field) {
    const auto& type = field.Type();
    return (type.Kind == TypeKind::Nullable ? type.As<NullableInfo>().Content() : type).As<IntegerInfo>();
}

/// The value of a field whose kind is one of the eight scalar ones.
Value CompileScalar(const SchemaField& field, const SourceNode& source) {
    switch (field.Kind) {
        case FieldKind::Integer: {
            const auto max = std::numeric_limits<std::int64_t>::max() >> (64 - 8 * IntegerInfoOf(field).Size);
            return ReadInteger(ScalarOf(source), -max - 1, max);
        }
        case FieldKind::Number: return ReadNumber(ScalarOf(source));
        case FieldKind::Logical: return ReadTruth(ScalarOf(source));
        case FieldKind::Time: return ReadTime(ScalarOf(source));
        case FieldKind::Date: return ReadDate(ScalarOf(source));
        case FieldKind::PickList:
        case FieldKind::Flags: {
            // Documents store a 32-bit enumeration signed, whatever its own type.
            const auto& info = IntegerInfoOf(field);
            const auto number = ReadEnumeration(source, *info.Names);
            if (!info.Fits(number)) throw FormatException(fmt::format("{} is no {}.", number, info.Names->Name()));
            return info.Size == 8 ? Value(number) : Value(static_cast<std::int32_t>(number));
        }
        default: return ScalarOf(source);
    }
}

/// A record in the making.
struct Record {
    const Schema& Of;
    SourceNode Source;
    /// Its id or, while it has none, the path to it. Keys of texts and ids of nested records are made from this.
    std::string Name;
    int Depth = 0;
};

/// The second pass: compiles each record by its schema's table, then numbers and links the records.
class Compiler {
public:
    explicit Compiler(const CompileOptions& options)
        : formulaTypes_(options.FormulaTypes ? *options.FormulaTypes : DataLayerFormulaTypes()),
          roots_(options.AllowOverrides, mistakes_) {}

    CompiledSource Compile(std::span<const SourceFile> files) && {
        ReadFiles(files);
        for (const auto& schema : SchemaSet::All().Schemas()) {
            for (const auto& source : roots_.Of(*schema)) {
                Attempt(mistakes_, source.Position, [&] { AddRoot(*schema, CompileRecord({*schema, source})); });
            }
        }
        NumberRecords();
        CheckReferences();
        texts_.ReportLeftovers();
        SourceException::ThrowIfAny(std::move(mistakes_));
        return {AssembleDocument(), std::move(positions_)};
    }

private:
    /// A nested record whose number can be chosen only when all the written ones are known.
    struct Unnumbered {
        const Schema* Of;
        SourceNode Source;
        Value Compiled;
    };

    struct Reference {
        const Schema* Target;
        std::string Id;
        SourceNode Source;
    };

    void ReadFiles(std::span<const SourceFile> files) {
        Mistakes syntaxMistakes;
        for (const auto& file : files) {
            const auto root = SourceNode::Parse(file, syntaxMistakes);
            if (root.Find("Language")) {
                texts_.AddFile(root);
            } else {
                roots_.AddFile(root);
            }
        }
        // Without the records of an unreadable file, every reference to them would be reported too.
        SourceException::ThrowIfAny(std::move(syntaxMistakes));
        roots_.AddInterfaceTexts(texts_);
    }

    void AddRoot(const Schema& schema, Value record) { collections_[schema.Index()].push_back(std::move(record)); }

    /// A record without an id takes its `Name` as one, or else a number later.
    Value CompileRecord(Record record) {
        if (record.Depth > MaxRecordDepth) throw FormatException("This record contains itself.");
        auto& source = record.Source;
        roots_.ApplyDefaults(record.Of, source);
        CompleteRecord(record.Of.Name(), source, mistakes_);
        ReportUnknownFields(record);

        const auto& idField = record.Of.IdField();
        const Value compiled = ValueMap{{"Id", Value()}};
        auto& members = compiled.Get<ValueMap>();
        if (idField.Kind == FieldKind::Text) source.SetDefault("Id", record.Name);
        if (const auto* id = source.Find("Id")) {
            members.Set("Id", CompileScalar(idField, *id));
            record.Name = id->Text;
            Declare(record.Of, StoredText(members.At("Id")), source);
        } else if (idField.Kind == FieldKind::Integer) {
            unnumbered_.push_back({&record.Of, source, compiled});
        } else {
            throw FormatException(fmt::format("This {} needs an Id.", record.Of.Name()));
        }

        for (const auto& field : record.Of.Fields().subspan(1)) {
            const auto* written = source.Find(field.Name);
            Attempt(mistakes_, written ? written->Position : source.Position, [&] {
                auto value = CompileField(record, field, written && !written->IsNothing() ? written : nullptr);
                if (!value.IsNull()) members.Set(std::string(field.Name), std::move(value));
            });
        }
        return compiled;
    }

    void ReportUnknownFields(const Record& record) {
        for (const auto& member : record.Source.Children) {
            if (record.Of.FindField(member.Name)) continue;
            std::vector<std::string> names;
            for (const auto& field : record.Of.Fields()) names.emplace_back(field.Name);
            auto advice = Suggest(member.Name, names);
            if (advice.empty()) advice = fmt::format(" It has: {}.", Join(", ", names));
            mistakes_.push_back(
                {member.Position, fmt::format("{} has no field '{}'.{}", record.Of.Name(), member.Name, advice)});
        }
    }

    /// Null for a field that the document leaves out.
    Value CompileField(const Record& owner, const SchemaField& field, const SourceNode* source) {
        if (field.Kind == FieldKind::LocalizedText) return CompileText(owner, field, source);
        if (!source) return {};
        if (field.Kind == FieldKind::Formula) return CompileFormula(owner, field, *source);
        if (!HoldsRecords(field)) return CompileScalar(field, *source);
        if (field.Kind == FieldKind::Reference || field.Kind == FieldKind::Document) {
            return CompileNested(owner, field, *source, std::nullopt);
        }

        // A list of one needs no brackets.
        ValueList elements;
        for (const auto& element : source->IsList() ? std::span(source->Children) : std::span(source, 1)) {
            Attempt(mistakes_, element.Position,
                    [&] { elements.push_back(CompileNested(owner, field, element, elements.size() + 1)); });
        }
        return elements;
    }

    Value CompileText(const Record& owner, const SchemaField& field, const SourceNode* source) {
        TextCatalog::Translations translations;
        if (source && source->IsMapping()) {
            for (const auto& text : source->Children) texts_.Add(translations, text.Name, text);
        } else if (source) {
            texts_.Add(translations, TextCatalog::SourceLanguage, *source);
        }
        const auto key = fmt::format("{}.{}", owner.Of.Name(), owner.Name);
        texts_.Take(fmt::format("{}.{}", key, field.Name), translations);
        if (CountFields(owner.Of, [&](const SchemaField& other) { return other.Kind == field.Kind; }) == 1) {
            texts_.Take(key, translations);
        }

        ValueMap texts;
        for (const auto& [language, text] : translations) texts.Add(language, text.Text);
        return texts.empty() ? Value() : Value(std::move(texts));
    }

    /// Binds the formula as the game will, so that a misspelt name is reported with its line.
    Value CompileFormula(const Record& owner, const SchemaField& field, const SourceNode& source) const {
        auto tree = expression::Parse(TrimView(ScalarOf(source)));
        const auto trial = owner.Of.Create();
        auto& formula = field.In(*trial).Cast<FormulaBase>();
        formula.Store(tree);
        try {
            formula.Bind(formulaTypes_, owner.Name);
        } catch (const InvalidOperationException& failure) {
            if (failure.Inner()) std::rethrow_exception(failure.Inner());
            throw;
        }
        return tree;
    }

    /// An embedded record or a reference. A record written out in place of a reference joins its collection.
    Value CompileNested(const Record& owner, const SchemaField& field, const SourceNode& source,
                        std::optional<std::size_t> place) {
        const auto& target = field.TargetSchema();
        const bool isReference = field.Kind == FieldKind::Reference || field.Kind == FieldKind::ReferenceList;
        if (isReference && source.IsScalar()) {
            auto id = CompileScalar(target.IdField(), source);
            references_.push_back({&target, StoredText(id), source});
            return ValueMap{{"Id", std::move(id)}};
        }

        auto record = CompileRecord(
            {target, RecordFields(target.Name(), source), NestedName(owner, field, place), owner.Depth + 1});
        if (!isReference) return record;
        AddRoot(target, record);
        return referencesInPlace_.emplace_back(ValueMap{}, record).first;
    }

    /// The only record of its schema in an owner shares the owner's id, as the game demands of items and maps.
    /// Any other is named by its path, such as "Pistol.Small" or "Greeting.Phrases.2".
    static std::string NestedName(const Record& owner, const SchemaField& field, std::optional<std::size_t> place) {
        const bool ownerHasTextId = owner.Of.IdField().Kind == FieldKind::Text;
        const bool isOnlyOne = 1 == CountFields(owner.Of, [&](const SchemaField& other) {
                                   return HoldsRecords(other) && other.Target == field.Target;
                               });
        // An upgrade token also refers to an item, yet its own must bear its id.
        const bool isOwnItem = field.Kind == FieldKind::Document && field.Name == "Item";
        if (ownerHasTextId && (isOnlyOne || isOwnItem) && !place && field.Target != owner.Of.Index()) return owner.Name;

        const bool isBareNumber = !ownerHasTextId && owner.Source.Find("Id");
        const auto base = isBareNumber ? fmt::format("{}.{}", owner.Of.Name(), owner.Name) : owner.Name;
        return place ? fmt::format("{}.{}.{}", base, field.Name, *place) : fmt::format("{}.{}", base, field.Name);
    }

    /// Embedded records share their schema's ids with the top-level ones, and the game would keep only the last.
    void Declare(const Schema& schema, const std::string& id, const SourceNode& source) {
        if (const auto* earlier = positions_.Find(schema.Name(), id)) {
            mistakes_.push_back({source.Position, fmt::format("{} '{}' already exists, at {}.", schema.Name(), id,
                                                              earlier->ToString())});
            return;
        }
        ids_[schema.Index()].push_back(id);
        positions_.Add(schema.Name(), id, {}, source.Position);
        for (const auto& member : source.Children) positions_.Add(schema.Name(), id, member.Name, member.Position);
    }

    void NumberRecords() {
        std::map<SchemaIndex, std::int32_t> lastNumbers;
        for (const auto& [schema, source, compiled] : unnumbered_) {
            auto& number = lastNumbers[schema->Index()];
            do {
                ++number;
            } while (positions_.Find(schema->Name(), std::to_string(number)));
            compiled.Get<ValueMap>().Set("Id", number);
            chosenNumbers_.emplace(schema, std::to_string(number));
            Declare(*schema, std::to_string(number), source);
        }
        for (const auto& [reference, record] : referencesInPlace_)
            reference.Get<ValueMap>().Set("Id", *record.Find("Id"));
    }

    /// A number that the compiler chose changes with every edit, so to meet one is an accident.
    void CheckReferences() {
        for (const auto& [target, id, source] : references_) {
            if (positions_.Find(target->Name(), id) && !chosenNumbers_.contains({target, id})) continue;
            const bool hasNames = target->IdField().Kind == FieldKind::Text;
            mistakes_.push_back({source.Position, fmt::format("There is no {} '{}'.{}", target->Name(), source.Text,
                                                              hasNames ? Suggest(id, ids_[target->Index()]) : "")});
        }
    }

    Value AssembleDocument() {
        ValueMap collections;
        for (auto& [schema, records] : collections_) {
            collections.Add(std::string(SchemaSet::All()[schema].Name()), std::move(records));
        }
        return ValueMap{{"ChangeNumber", roots_.ChangeNumber()}, {"Collections", std::move(collections)}};
    }

    const expression::TypeRegistry& formulaTypes_;
    Mistakes mistakes_;
    RootRecords roots_;
    TextCatalog texts_{mistakes_};
    SourceMap positions_;
    std::map<SchemaIndex, ValueList> collections_;
    std::map<SchemaIndex, std::vector<std::string>> ids_;
    std::vector<Unnumbered> unnumbered_;
    std::set<std::pair<const Schema*, std::string>> chosenNumbers_;
    std::vector<Reference> references_;
    /// Each reference that was written as a whole record, with that record.
    std::vector<std::pair<Value, Value>> referencesInPlace_;
};

std::string PositionKey(std::string_view schema, std::string_view id, std::string_view field) {
    return fmt::format("{} {} {}", schema, field, id);
}

}  // namespace

SourcePosition SourceMap::Locate(const Document& record, std::string_view field) const {
    const auto& schema = record.GetSchema();
    const auto key = schema.IdOf(record);
    std::string id;
    if (const auto* number = std::get_if<std::int64_t>(&key)) id = std::to_string(*number);
    if (const auto* text = std::get_if<std::string_view>(&key)) id = *text;

    const auto* position = Find(schema.Name(), id, field);
    if (!position) position = Find(schema.Name(), id);
    return position ? *position : SourcePosition{};
}

const SourcePosition* SourceMap::Find(std::string_view schema, std::string_view id, std::string_view field) const {
    const auto entry = positions_.find(PositionKey(schema, id, field));
    return entry == positions_.end() ? nullptr : &entry->second;
}

void SourceMap::Add(std::string_view schema, std::string_view id, std::string_view field, SourcePosition position) {
    positions_.emplace(PositionKey(schema, id, field), std::move(position));
}

std::string CompiledSource::ToJson() const { return WriteJson(Root); }

CompiledSource CompileSource(std::span<const SourceFile> files, const CompileOptions& options) {
    return Compiler(options).Compile(files);
}

}  // namespace scorvex::content

/*
 * Fills the fields of records and components from settings, converting each value by the field's
 * runtime type. Read is the centre: it recurses through records, lists, maps and nullables, and
 * leaves vectors, colours, handles and assets to ReadOpaque. Nodes are looked up from origin_,
 * assets relative to key_. For a record, handles that the setting did not mention are bound by
 * name once its fields are read; ReadComponent reads fields only. The code after a call of Fail
 * relies on it not to return.
 */
#include "engine/templates/field_reader.h"

#include <algorithm>

#include <fmt/format.h>

#include "base/text.h"
#include "engine/assets/assets.h"
#include "engine/templates/theme.h"

namespace scorvex::engine {
namespace {

// The match is exact, case included. Nullable, handle and asset fields ask for it; a plain string
// field keeps "none" as its text.
bool IsNone(const Setting& value) { return value.IsScalar() && value.AsText() == "none"; }

/// The nodes that match, from the shallowest level at or below `top` that has any.
template <class Predicate>
std::vector<Node*> FindNearest(Node& top, Predicate matches) {
    std::vector<Node*> found;
    // Goes level by level and finishes a level even after a match, so that callers can tell one
    // match from several. `top` is a level of its own and can match itself.
    for (std::vector<Node*> level{&top}; !level.empty() && found.empty();) {
        std::vector<Node*> below;
        for (Node* node : level) {
            if (matches(*node)) found.push_back(node);
            below.insert(below.end(), node->Children().begin(), node->Children().end());
        }
        level = std::move(below);
    }
    return found;
}

Node* FindNamed(Node& top, std::string_view name, const Setting& place) {
    const auto found = FindNearest(top, [&](const Node& node) { return EqualsIgnoreCase(node.Name(), name); });
    // Two matches at the same depth are an error, but a shallower match hides deeper ones without
    // complaint. `place` is the setting that gets the blame.
    if (found.size() > 1) place.Fail(fmt::format("'{}' could be {} or {}", name, found[0]->Path(), found[1]->Path()));
    return found.empty() ? nullptr : found.front();
}

/// The nodes that "Slot*" or "Row/Slot*" stands for.
std::vector<Node*> ResolvePattern(Node& origin, const Setting& pattern) {
    const std::string& text = pattern.AsText();
    const std::size_t slash = text.rfind('/');
    Node& top = slash == std::string::npos ? origin : ResolveNode(origin, pattern.WithText(text.substr(0, slash)));
    // For "Row/Slot*" the slash is at 3, `top` is Row and the prefix is "Slot". Without a slash,
    // npos + 1 wraps to 0 and the whole text is used.
    const std::string prefix = TrimEnd(text.substr(slash + 1), "*");
    auto found =
        FindNearest(top, [&](const Node& node) { return &node != &top && StartsWithIgnoreCase(node.Name(), prefix); });
    if (found.empty()) pattern.Fail(fmt::format("no node matches '{}'", text));
    return found;
}

bool TryBind(const HandleInfo& handle, void* field, Node& node) {
    // The node itself is offered first, then its components in order; the first one that the
    // handle accepts is bound.
    return handle.TrySet(field, &node) || std::ranges::any_of(node.Components(), [&](Component* candidate) {
               return handle.TrySet(field, candidate);
           });
}

void Bind(const HandleInfo& handle, void* field, Node& node, const Setting& place) {
    if (!TryBind(handle, field, node)) place.Fail(fmt::format("{} has no {}", node.Path(), handle.TypeName()));
}

void ReadInteger(const IntegerInfo& type, void* field, const Setting& value) {
    if (!type.Names) {
        if (!type.Fits(value.AsInteger())) value.Fail("the number is out of range");
        return type.Write(field, value.AsInteger());
    }
    // A list of names is joined into one text for the parser: the items A and B become "A,B".
    const std::string text = value.IsList() ? Join(",", value.Items(), &Setting::AsText) : value.AsText();
    const auto number = type.Names->TryParse(text, LetterCase::Ignore);
    // Without flags the number has to belong to a member. With flags a combination such as 1 | 4 =
    // 5 passes, even if no member has that value.
    if (!number || (!type.Names->IsFlags && !type.Names->Find(*number))) {
        value.Fail(fmt::format("'{}' is none of {}", text, Join(", ", type.Names->Members, &EnumMember::Name)));
    }
    type.Write(field, *number);
}

/// The field that a value without keys is for: the first that the class itself declares, or else its base's.
const FieldInfo* MainField(const RecordType& table) {
    // Fields() lists inherited fields first, so the base's count is the index of the first own
    // one: with 2 in the base and 3 in all, index 2. A class that adds none defers to its base,
    // and the result is null when there are no fields at all.
    const std::size_t inherited = table.Base() ? table.Base()->Fields().size() : 0;
    if (inherited < table.Fields().size()) return &table.Fields()[inherited];
    return table.Base() ? MainField(*table.Base()) : nullptr;
}

bool Mentions(const Setting& value, const RecordType& table, const FieldInfo& field) {
    // MainField is not null here, because the table has at least `field`. A handle set to "none"
    // counts as mentioned too, which keeps BindTheRest from filling it.
    if (value.IsScalar() || value.IsList()) return MainField(table)->Name == field.Name;
    return std::ranges::any_of(value.Entries(),
                               [&](const Setting& entry) { return EqualsIgnoreCase(entry.Key(), PlainName(field)); });
}

}  // namespace

Node& ResolveNode(Node& origin, const Setting& name) {
    Node* node = &origin;
    // Only the first step may be looked for further out. For "Title/Icon", Title is searched below
    // the origin, then below each ancestor in turn; Icon has to lie below the Title that was
    // found.
    bool mayWiden = true;
    for (const std::string& step : Split(name.AsText(), '/')) {
        // At the root ".." gives null. The widening loop then has no parent to start from, and the
        // name fails below.
        Node* next = step == "." ? node : step == ".." ? node->Parent() : FindNamed(*node, step, name);
        for (Node* outer = node->Parent(); !next && mayWiden && outer; outer = outer->Parent()) {
            next = FindNamed(*outer, step, name);
        }
        if (!next) name.Fail(fmt::format("there is no node '{}' near {}", name.AsText(), origin.Path()));
        node = next;
        mayWiden = false;
    }
    return *node;
}

// A single number is an angle about z: 90 gives {0, 0, 90}.
Vec3 ReadEuler(const Setting& value) { return value.IsList() ? value.AsVec3() : Vec3{0, 0, value.AsFloat()}; }

void ReadDataAsset(Ref record, const Setting& setting, std::string_view key) {
    const std::string_view className = record.Type->As<RecordType>().Name();
    // The class name is the one key allowed, so data for another class is refused instead of being
    // matched field by field.
    setting.AllowOnly({className});
    FieldReader(key).Read(record, setting.Require(className));
}

void FieldReader::Read(Ref field, const Setting& value) const {
    const TypeInfo& type = *field.Type;
    switch (type.Kind) {
        case TypeKind::Bool: field.Cast<bool>() = value.AsBool(); return;
        case TypeKind::Float: field.Cast<float>() = value.AsFloat(); return;
        case TypeKind::Double: field.Cast<double>() = value.AsFloat(); return;
        case TypeKind::String: field.Cast<std::string>() = value.AsText(); return;
        case TypeKind::Integer:
        case TypeKind::Enum: return ReadInteger(type.As<IntegerInfo>(), field.Address, value);
        case TypeKind::List: return ReadList(type.As<ListInfo>(), field.Address, value);
        case TypeKind::Opaque: return ReadOpaque(field, value);
        case TypeKind::Nullable:
            if (IsNone(value)) return type.As<NullableInfo>().Reset(field.Address);
            return Read(type.As<NullableInfo>().Emplace(field.Address), value);
        case TypeKind::Record:
            // Has to come first: BindTheRest passes over handles that have a target by then.
            ReadFields(type.As<RecordType>(), field.Address, value, nullptr);
            return BindTheRest(type.As<RecordType>(), field.Address, value);
        case TypeKind::Map:
            // The setting replaces what the map held and does not merge with it.
            type.As<MapInfo>().Clear(field.Address);
            for (const Setting& entry : value.Entries()) {
                type.As<MapInfo>().Insert(field.Address, [&](Ref key, Ref mapped) {
                    // The key's text is made a setting of its own, so keys go through the same
                    // conversion as values, enum names included.
                    Read(key, entry.WithText(entry.Key()));
                    Read(mapped, entry);
                });
            }
            return;
        default: value.Fail(fmt::format("a field of type {} cannot be set here", type.TypeName()));
    }
}

void FieldReader::ReadComponent(Component& component, const Setting& value) const {
    ReadFields(component.GetType().Table(), &component, value, &component);
}

void FieldReader::ReadFields(const RecordType& table, void* record, const Setting& value, Component* component) const {
    if (value.IsScalar() || value.IsList()) {
        const FieldInfo* main = MainField(table);
        if (!main) value.Fail(fmt::format("{} has no fields", table.Name()));
        // A bare value is short for a map with the main field as its only key.
        return Read(main->In(record), value);
    }

    // A field of the record's own called "style" takes precedence; the entry is then read like any
    // other and the theme is not asked.
    const Setting* styleName = FindField(table, "style") ? nullptr : value.Find("style");
    if (styleName) {
        const AssetRef<Theme> theme = GetTheme();
        const Setting* style = theme->FindStyle(styleName->AsText());
        if (!style) styleName->Fail(fmt::format("the theme has no style '{}'", styleName->AsText()));
        // Read before the entries below, so that they override it: a size of 20 in the style and
        // 24 in the setting leaves 24. As this is the same method, a style may name another style.
        ReadFields(table, record, *style, component);
    }

    for (const Setting& entry : value.Entries()) {
        if (&entry == styleName) continue;
        // The order settles clashes: a declared field comes before the built-in "enabled", and the
        // component's shorthand is asked last.
        if (const FieldInfo* field = FindField(table, entry.Key())) {
            Read(field->In(record), entry);
        } else if (component && entry.Key() == "enabled") {
            component->SetEnabled(entry.AsBool());
        } else if (!component || !component->ReadShorthand(entry.Key(), entry)) {
            entry.Fail(fmt::format("{} has no field '{}' (it has: {})",
                                   component ? component->TypeName() : table.Name(), entry.Key(),
                                   Join(", ", table.Fields(), PlainName)));
        }
    }
}

void FieldReader::BindTheRest(const RecordType& table, void* record, const Setting& value) const {
    for (const FieldInfo& field : table.Fields()) {
        const auto* handle = dynamic_cast<const HandleInfo*>(&field.Type());
        void* const address = field.In(record).Address;
        // Leaves alone what is no handle, what has a target already, perhaps by default, and what
        // the setting addressed.
        if (!handle || HandleInfo::Target(address) || Mentions(value, table, field)) continue;

        const std::string_view name = PlainName(field);
        if (handle->IsOptional) {
            const auto isNamesake = [&](const Node& node) { return EqualsIgnoreCase(node.Name(), name); };
            // FindNamed would fail on two namesakes. An optional handle stays empty instead when
            // there are none, several, or one that does not fit; for a required handle each of
            // these is an error.
            const std::vector<Node*> found = origin_ ? FindNearest(*origin_, isNamesake) : std::vector<Node*>();
            if (found.size() == 1) TryBind(*handle, address, *found.front());
        } else if (Node* node = origin_ ? FindNamed(*origin_, name, value) : nullptr) {
            Bind(*handle, address, *node, value);
        } else {
            value.Fail(fmt::format("'{}' of {} is not bound, and no node has that name", name, table.Name()));
        }
    }
}

void FieldReader::ReadList(const ListInfo& list, void* field, const Setting& value) const {
    // A list in the setting replaces the default elements, even when it is empty.
    list.Clear(field);
    const auto* handle = dynamic_cast<const HandleInfo*>(&list.Element());
    const auto append = [&](const Setting& item) {
        // Patterns expand only in lists of handles; elsewhere a trailing asterisk is ordinary
        // text. With nodes Slot1 and Slot2 next to each other, the items "Title" and "Slot*" make
        // three elements.
        if (handle && item.IsScalar() && item.AsText().ends_with('*')) {
            for (Node* node : ResolvePattern(Origin(item), item)) {
                list.Append(field, [&](Ref element) { Bind(*handle, element.Address, *node, item); });
            }
        } else {
            list.Append(field, [&](Ref element) { Read(element, item); });
        }
    };
    // A lone value or map stands for a list of one.
    if (value.IsScalar() || value.IsMap()) return append(value);
    std::ranges::for_each(value.Items(), append);
}

void FieldReader::ReadOpaque(Ref field, const Setting& value) const {
    // Types are compared by the address of their descriptor, which needs TypeOf to give one object
    // per type.
    if (field.Type == &TypeOf<Vec2>()) {
        field.Cast<Vec2>() = value.AsVec2();
    } else if (field.Type == &TypeOf<Vec3>()) {
        field.Cast<Vec3>() = value.AsVec3();
    } else if (field.Type == &TypeOf<Insets>()) {
        field.Cast<Insets>() = value.AsInsets();
    } else if (field.Type == &TypeOf<Color>()) {
        field.Cast<Color>() = GetTheme()->ReadColor(value);
    } else if (const auto* handle = dynamic_cast<const HandleInfo*>(field.Type)) {
        ReadHandle(*handle, field.Address, value);
    } else if (const auto* asset = dynamic_cast<const AssetInfo*>(field.Type)) {
        field.Cast<AnyAssetRef>() = AnyAssetRef(LoadAsset(asset->Of, value));
    } else {
        value.Fail(fmt::format("a field of type {} cannot be set here", field.Type->TypeName()));
    }
}

void FieldReader::ReadHandle(const HandleInfo& handle, void* field, const Setting& value) const {
    if (IsNone(value)) {
        handle.TrySet(field, nullptr);
    } else if (value.IsMap()) {
        // The map form asks for a template even where there are nodes to name.
        value.AllowOnly({"template"});
        Bind(handle, field, *LoadTemplate(value.Require("template")), value);
    } else {
        // A plain name means a node when there is an origin, and a template otherwise.
        Bind(handle, field, origin_ ? ResolveNode(*origin_, value) : *LoadTemplate(value), value);
    }
}

Handle<Node> FieldReader::LoadTemplate(const Setting& name) const {
    return Assets::Current().LoadTemplate(Resolve(name, Node::Extension));
}

std::shared_ptr<const Asset> FieldReader::LoadAsset(const AssetKind& kind, const Setting& value) const {
    if (IsNone(value)) return nullptr;
    // A map describes the asset in place, for kinds that can be read that way; otherwise the value
    // has to name an asset to load.
    if (value.IsMap() && kind.Read) return kind.Read(value, key_);
    return Assets::Current().Load(kind, Resolve(value, kind.Extension));
}

std::string FieldReader::Resolve(const Setting& name, std::string_view extension) const {
    const auto key = Assets::Current().Resolve(name.AsText(), extension, key_);
    if (!key) name.Fail(fmt::format("there is no asset '{}{}' in this folder or above", name.AsText(), extension));
    return *key;
}

AssetRef<Theme> FieldReader::GetTheme() const {
    // Styles and colours both reach the theme through here, so listeners learn that the asset
    // under key_ refers to it. This is raised for each colour read, whatever its value.
    Assets::Current().Referenced.Raise(key_, Theme::Key);
    return Theme::Current();
}

Node& FieldReader::Origin(const Setting& value) const {
    // Keeps patterns from being resolved by a reader that was given no nodes.
    if (!origin_) value.Fail("there are no nodes to name here");
    return *origin_;
}

}  // namespace scorvex::engine

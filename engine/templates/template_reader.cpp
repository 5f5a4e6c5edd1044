/*
 * Builds a tree of nodes from a parsed content file. A root is created or copied from an included
 * template, then the description is walked: keys with a slash make or extend children, capitalised
 * keys name components, and the others set properties of the node. Components are only noted on
 * the way, and their fields are read once the whole tree stands, so a handle can name a node that
 * is written further down. Checks come last, when all fields are set. If filling fails, the root
 * is destroyed and the failure passed on.
 */
#include "engine/templates/template_reader.h"

#include <algorithm>

#include <fmt/format.h>

#include "base/text.h"
#include "engine/assets/assets.h"
#include "engine/scene/layers.h"
#include "engine/scene/scene.h"
#include "engine/templates/field_reader.h"

namespace scorvex::engine {
namespace {

constexpr std::int64_t MaxRepeat = 500;

/// Reads a file in two passes: first nodes and components, then fields, when all that they can name exists.
class TemplateReader {
public:
    explicit TemplateReader(std::string_view key) : key_(key) {}

    /// Makes the node that `description` starts from: an empty one, or a copy of what it includes.
    Node& Begin(const Setting& description, std::string name) const {
        const Setting* include = description.Find("include");
        if (!include) return Scene::Current().CreateTemplate(std::move(name));
        // The copy leaves the included template as it is; the rest of the description then changes
        // the copy.
        Node& node = Scene::Current().CopyAsTemplate(*FieldReader(key_).LoadTemplate(*include));
        node.SetName(std::move(name));
        return node;
    }

    void Fill(Node& root, const Setting& content) {
        if (const Setting* repeat = content.Find("repeat")) repeat->Fail("only a child can be repeated");
        Describe(root, content);
        // Names of nodes are resolved from the node that holds the component, hence a reader for
        // each.
        for (const auto& [component, setting, isNew] : mentions_) {
            const FieldReader reader(key_, &component->GetNode());
            reader.ReadComponent(*component, *setting);
            // A component that came with an include was already described in its own file, so
            // handles that this file leaves out are not bound by name again.
            if (isNew) reader.BindTheRest(component->GetType().Table(), component, *setting);
        }
        // A separate loop, so that a check may look at other components whose fields are also
        // complete.
        for (const Mention& mention : mentions_) Check(mention);
    }

private:
    // `Fields` points into the content, which must therefore outlive the reader. With `repeat`,
    // several mentions share one entry.
    struct Mention {
        Component* Target;
        const Setting* Fields;
        bool IsNew;
    };

    // Takes entries in file order. Children are described on the spot, so a path can lead through
    // a child only if that was made by an include or an earlier entry.
    void Describe(Node& node, const Setting& description) {
        for (const Setting& entry : description.Entries()) {
            if (entry.Key().starts_with('/')) {
                DescribeChild(node, entry);
            } else if (!entry.Key().empty() && IsUpper(static_cast<char32_t>(entry.Key().front()))) {
                DescribeComponent(node, entry);
            } else {
                SetProperty(node, entry);
            }
        }
    }

    void DescribeChild(Node& node, const Setting& entry) {
        const std::string path = entry.Key().substr(1);
        const std::size_t slash = path.rfind('/');
        // Without a slash, `rfind` gives `npos`, and adding 1 wraps to 0, which takes the whole
        // path. "Panel/Title" splits into the parent "Panel" and the name "Title".
        const std::string name = path.substr(slash + 1);
        Node* const parent = slash == std::string::npos ? &node : node.FindChild(path.substr(0, slash));
        if (!parent) entry.Fail(fmt::format("{} has no child '{}'", node.Path(), path.substr(0, slash)));
        if (name.empty()) entry.Fail("a node needs a name");

        // An existing child, such as one from an include, is changed in place. `include` and
        // `repeat` would make a new node, so they are refused here.
        if (Node* included = parent->FindChild(name)) {
            if (entry.Find("include") || entry.Find("repeat")) entry.Fail(included->Path() + " exists already");
            return Describe(*included, entry);
        }
        const Setting* repeat = entry.Find("repeat");
        if (!repeat) return AddChild(*parent, name, entry);
        // Both ends count: 1 and 500 are accepted.
        if (repeat->AsInteger() < 1 || repeat->AsInteger() > MaxRepeat) repeat->Fail("the count is out of range");
        // Numbers are appended from 1, so `/Row` with `repeat: 3` makes Row1, Row2 and Row3, each
        // described by the same entry.
        for (int number = 1; number <= repeat->AsInteger(); ++number) {
            AddChild(*parent, name + std::to_string(number), entry);
        }
    }

    void AddChild(Node& parent, std::string name, const Setting& description) {
        Node& child = Begin(description, std::move(name));
        // Attached before it is described, so that `order` finds its siblings and a failure finds
        // the child under the root that gets destroyed.
        child.SetParent(&parent);
        Describe(child, description);
    }

    void DescribeComponent(Node& node, const Setting& entry) {
        const ComponentType* type = Assets::Current().Registry.Find(entry.Key());
        if (!type) entry.Fail(fmt::format("there is no component '{0}' (a child is written '/{0}')", entry.Key()));
        const auto components = node.Components();
        // Matches the exact type, so an entry changes the component that an include brought along
        // instead of adding a second one.
        const auto included = std::ranges::find_if(components, [&](Component* c) { return &c->GetType() == type; });
        const bool isNew = included == components.end();
        mentions_.push_back({isNew ? &node.AddComponent(*type) : *included, &entry, isNew});
    }

    static void SetProperty(Node& node, const Setting& entry) {
        const std::string& key = entry.Key();
        if (key == "active") {
            node.SetActive(entry.AsBool());
        } else if (key == "position") {
            node.SetLocalPosition(entry.AsVec3());
        } else if (key == "rotation") {
            node.SetLocalRotation(Quat::FromEuler(ReadEuler(entry)));
        } else if (key == "scale") {
            // The z of a scale defaults to 1, so `[2, 2]` leaves depth unscaled, while a position
            // defaults to 0.
            node.SetLocalScale(entry.AsVec3(1));
        } else if (key == "order") {
            node.SetSiblingIndex(static_cast<std::size_t>(entry.AsInteger()));
        } else if (key == "tag") {
            node.SetTag(entry.AsText());
        } else if (key == "layer") {
            try {
                node.SetLayer(Layers::Parse(entry.AsText()));
            } catch (const Exception& failure) {
                // The failure from `Layers` is thrown again from the entry, which adds the file
                // and line.
                entry.Fail(failure.Message());
            }
        } else if (key != "include" && key != "repeat") {
            entry.Fail(
                fmt::format("a node has no '{}' (it has: include, repeat, active, position, rotation, scale, "
                            "order, tag, layer, Components and /Children)",
                            key));
        }
    }

    static void Check(const Mention& mention) {
        try {
            mention.Target->CheckTemplate();
        } catch (const Exception& failure) {
            mention.Fields->Fail(failure.Message());
        }
    }

    std::string_view key_;
    std::vector<Mention> mentions_;
};

}  // namespace

Node& ReadTemplate(const Setting& content, std::string name, std::string_view key) {
    TemplateReader reader(key);
    // Stands outside the `try`, as there is no root to destroy until it returns.
    Node& root = reader.Begin(content, std::move(name));
    try {
        reader.Fill(root, content);
    } catch (...) {
        root.DestroyNow();
        throw;
    }
    return root;
}

}  // namespace scorvex::engine

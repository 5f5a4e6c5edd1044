/*
 * Turns each portrait of a pictures recipe into a set of SVG pictures and one YAML template of
 * nested bones. The constructor checks the whole recipe and sorts it into look-up tables, and
 * `MakeAll` only reads those tables. For each portrait, `Make` sorts the layers by where they go,
 * resolves the colours, paints the pictures and then writes the template that names them. The
 * tables hold pointers into the recipe, so the recipe and the portraits must outlive the maker.
 */
#include "tools/content/assets/figures.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <map>
#include <set>

#include <fmt/format.h>

#include "base/text.h"
#include "base/wire.h"
#include "engine/templates/setting.h"

namespace scorvex::content {
namespace {

using engine::Setting;

/// The pictures that a figure has of its own; any other that a part names is shared, such as `Parts/Shoe`.
enum class OwnPicture { Head, HeadBack, Behind, Torso, TorsoBack, TorsoSide };

// Read in both directions: `View` finds a recipe's name here, and `Suffix` finds the name of a
// picture. `Suffix` does not check for a miss, so a new value of `OwnPicture` needs a row here.
// The name also ends the picture's key, as in `Ivan_torso-back`.
constexpr std::array<std::pair<std::string_view, OwnPicture>, 6> OwnPictures{{
    {"head", OwnPicture::Head},
    {"head-back", OwnPicture::HeadBack},
    {"behind", OwnPicture::Behind},
    {"torso", OwnPicture::Torso},
    {"torso-back", OwnPicture::TorsoBack},
    {"torso-side", OwnPicture::TorsoSide},
}};

/// The parts of the pieces' drawing that each picture shows: the head and what lies behind it in the face's
/// frame, the torso down to the waist below the bust. The parts' sizes in the recipe match these at 800 to the metre.
constexpr std::string_view HeadFrame = "30 0 340 410";
// The same corner and width as the head's frame but 70 units taller, so both line up at the top.
// At 800 units to the metre this one is 0.425 by 0.6, and the head's 0.425 by 0.5125.
constexpr std::string_view BehindFrame = "30 0 340 480";
// Starts at y = 270 while the head's frame ends at 410, so the two overlap by 140 units. In metres
// it is 0.45 by 0.575.
constexpr std::string_view TorsoFrame = "20 270 360 460";

/// The bones that the battle hangs things on and turns: the weapon, the aim, the torso.
constexpr std::array<std::string_view, 8> HolderBones{"Root",  "RightHand", "LeftHand", "Neck",
                                                      "Spine", "Chest",     "Head",     "Custom"};

/// The shapes of the bones' bodies, as the recipe names them.
constexpr std::array<std::string_view, 4> BodyShapes{"none", "box", "sphere", "capsule"};

// Gives what lies between the root tag and the last closing tag, as a view into `svg`, which must
// outlive it. Without a root tag the first search gives npos, the search for '>' then starts there
// and gives npos too, so one test covers both.
std::string_view BodyOf(std::string_view svg, const Setting& place) {
    const auto rootEnd = svg.find('>', svg.find("<svg"));
    const auto end = svg.rfind("</svg>");
    if (rootEnd == svg.npos || end == svg.npos || end < rootEnd) place.Fail("that is not an SVG file");
    return svg.substr(rootEnd + 1, end - rootEnd - 1);
}

// Six digits of either case, without a '#'. The parameter is an unsigned char because `isxdigit`
// is undefined for negative values.
bool IsHex(std::string_view color) {
    return color.size() == 6 && std::ranges::all_of(color, [](unsigned char c) { return std::isxdigit(c); });
}

// Repeated names count once. The transparent comparator allows look-ups by a string view without
// building a string.
std::set<std::string, std::less<>> NamesOf(const Setting& recipe, std::string_view key) {
    std::set<std::string, std::less<>> names;
    for (const Setting& name : recipe.ItemsOf(key)) names.insert(name.AsText());
    return names;
}

/// One portrait's pieces sorted by where they go on its figure.
struct Wardrobe {
    // Whole layer texts, the piece's id with whatever transform follows it, in drawing order: a
    // later one covers an earlier one.
    std::vector<std::string> Face, Torso, Behind, HeadBack;
    // Bare ids, without a transform, since they serve as keys: `Head` into `heads`, `Clothes` into
    // `sleeves`.
    std::string Head, Clothes;
};

// Unchanging once built: the methods that make figures are const or static, and hand their results
// on through return values and `FigureSources`.
class FigureMaker {
public:
    FigureMaker(const Setting& recipe, std::string_view pieces, const Setting& portraits,
                std::string_view portraitPieces, const Setting* playcards)
        : recipe_(recipe), portraits_(portraits) {
        recipe.AllowOnly({"portraits", "pieces", "except",     "density",   "torso",       "behind", "hair",
                          "hats",      "builds", "heads",      "sleeves",   "legs",        "shoes",  "rig",
                          "bodies",    "parts",  "components", "playcards", "controllers", "figures"});
        // Both files' pieces go into the definitions of every picture, so that a layer can use a
        // piece from either. Their ids share one space there, so an id should stand in one file
        // only.
        defs_ = fmt::format("{}{}", BodyOf(portraitPieces, recipe.Require("portraits")),
                            BodyOf(pieces, recipe.Require("pieces")));
        torso_ = NamesOf(recipe, "torso");
        behind_ = NamesOf(recipe, "behind");
        hair_ = NamesOf(recipe, "hair");
        hats_ = NamesOf(recipe, "hats");
        except_ = NamesOf(recipe, "except");
        density_ = recipe.FloatOr("density", 1);
        // Groups the bones by parent, with "." for those that hang from the figure itself. The
        // parent is looked up in the whole rig, so it may be listed after its child.
        for (const Setting& bone : recipe.EntriesOf("rig")) {
            if (bone.Items().size() != 4) bone.Fail("expected the parent and the place: [Root, 0, 0.7, 0]");
            const std::string& parent = bone.Items()[0].AsText();
            if (parent != "." && !recipe.Require("rig").Find(parent)) bone.Items()[0].Fail("there is no such bone");
            children_[parent].push_back(&bone);
        }
        for (std::string_view bone : HolderBones) {
            if (!recipe.Require("rig").Find(bone))
                recipe.Require("rig").Fail(fmt::format("the rig has no bone {}", bone));
        }
        // The bodies may be left out altogether, but not in part: the first loop refuses a body
        // without a bone, the second a bone without a body. `WriteBody` counts on that.
        if (const Setting* bodies = recipe.Find("bodies")) {
            for (const Setting& body : bodies->Entries()) {
                body.AllowOnly({"shape", "center", "size", "mass", "axis", "swing-axis", "twist", "swing"});
                if (!recipe.Require("rig").Find(body.Key())) body.Fail("there is no such bone");
                const std::string& shape = body.Require("shape").AsText();
                if (std::ranges::find(BodyShapes, shape) == BodyShapes.end()) {
                    body.Require("shape").Fail("expected none, box, sphere or capsule");
                }
                // Checked here because `WriteBody` reads items 0 and 1 of each pair without
                // looking at the length.
                for (const char* pair : {"twist", "swing"}) {
                    if (const Setting* limits = body.Find(pair); limits && limits->Items().size() != 2) {
                        limits->Fail("expected two angles in degrees: [-30, 60]");
                    }
                }
            }
            for (const Setting& bone : recipe.EntriesOf("rig")) {
                if (!bodies->Find(bone.Key())) bodies->Fail(fmt::format("the bone {} has no body", bone.Key()));
            }
        }
        // Joins two tables, weapons to controller in the recipe and weapons to skins in the
        // playcards, into one from skin to controller. With `Melee: Animations/Melee`, a Melee
        // playcard with the skin Ivan gives Ivan the controller `Animations/Melee`. Weapons
        // without a controller fail here, even if no portrait wears the playcard's skins.
        if (const Setting* controllers = recipe.Find("controllers")) {
            if (!playcards) controllers->Fail("the playcards are needed to choose the controllers");
            for (const Setting& playcard : playcards->ItemsOf("PlaycardTemplate")) {
                const Setting& weapon = playcard.Require("WeaponSpecialization");
                const Setting* controller = controllers->Find(weapon.AsText());
                if (!controller) controllers->Fail("no controller is named for the weapons '" + weapon.AsText() + "'");
                const Setting& skins = playcard.Require("Skins");
                // `Skins` may be one name or a list; a single one is wrapped so that the loop
                // serves both.
                for (const Setting& skin : skins.IsList() ? skins.Items() : std::vector{skins}) {
                    // When two playcards share a skin, the later one decides its controller.
                    controllerBySkin_[skin.AsText()] = controller->AsText();
                }
            }
        }
        // Grouped by bone, so that `WriteBone` can write each part inside the bone that carries
        // it.
        for (const Setting& part : recipe.EntriesOf("parts")) {
            part.AllowOnly({"bone", "front", "back", "side", "size", "side-size", "pivot", "tint", "depth", "wide"});
            const Setting& bone = part.Require("bone");
            if (!recipe.Require("rig").Find(bone.AsText())) bone.Fail("there is no such bone");
            parts_[bone.AsText()].push_back(&part);
        }
        // Catches an entry for a figure that would otherwise never be looked up, such as a
        // misspelt name.
        for (const Setting& figure : recipe.EntriesOf("figures")) {
            if (!portraits.Require("pictures").Find(figure.Key())) figure.Fail("there is no portrait of that name");
        }
    }

    FigureSources MakeAll() const {
        FigureSources sources;
        for (const Setting& portrait : portraits_.EntriesOf("pictures")) {
            if (!except_.contains(portrait.Key())) Make(portrait, sources);
        }
        return sources;
    }

private:
    // Adds one portrait's pictures and its template to `sources`. The sorting comes first, since
    // the colours depend on the clothes and the build on the head.
    void Make(const Setting& portrait, FigureSources& sources) const {
        const Setting* figures = recipe_.Find("figures");
        const Setting* own = figures ? figures->Find(portrait.Key()) : nullptr;
        const Wardrobe wardrobe = Sort(portrait);
        const auto colors = Colors(portrait, own, wardrobe);
        const auto picture = [&](OwnPicture which) { return portrait.Key() + "_" + std::string(Suffix(which)); };
        // Stacks the layers in one picture, the first at the bottom. The colours are filled in
        // last, over the finished text, so that they reach the shared definitions as well as the
        // layers' own attributes.
        const auto add = [&](OwnPicture which, std::string_view frame, const std::vector<std::string>& layers) {
            std::string svg = fmt::format(
                "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"{}\" "
                "data-density=\"{:g}\"><defs>{}</defs>{}</svg>",
                frame, density_, defs_, Join("", layers, [](const std::string& layer) { return Use(layer); }));
            sources.Pictures.push_back({picture(which), Painted(std::move(svg), colors)});
        };

        add(OwnPicture::Head, HeadFrame, wardrobe.Face);
        add(OwnPicture::HeadBack, HeadFrame, wardrobe.HeadBack);
        // Left out when nothing lies behind the head. `HasBehind` below carries the same condition
        // to `WritePart`, which then drops the part, so that the template does not name a picture
        // that was not made.
        if (!wardrobe.Behind.empty()) add(OwnPicture::Behind, BehindFrame, wardrobe.Behind);
        // The waist goes first, so that the clothes are drawn over it.
        std::vector<std::string> torso{"waist"};
        torso.insert(torso.end(), wardrobe.Torso.begin(), wardrobe.Torso.end());
        add(OwnPicture::Torso, TorsoFrame, torso);
        // The back and the side have one piece each, whatever the portrait wears; only the colours
        // tell the figures apart.
        add(OwnPicture::TorsoBack, TorsoFrame, {"torso-back"});
        add(OwnPicture::TorsoSide, TorsoFrame, {"torso-side"});

        // The head chooses the build unless the figure's own entry names another. `Sort` has
        // already made sure that `heads` lists this head.
        const std::string& buildName = recipe_.Require("heads").Require(wardrobe.Head).AsText();
        const Setting* build = recipe_.Require("builds").Find(own ? own->TextOr("build", buildName) : buildName);
        // The failure points at the figure's own `build` if it has one, and otherwise at the
        // portrait.
        if (!build) (own && own->Find("build") ? *own->Find("build") : portrait).Fail("there is no such build");
        Template figure{.Width = build->FloatOr("width", 1), .HasBehind = !wardrobe.Behind.empty()};
        figure.Name = portrait.Key();
        // Borrowed from this call, which outlasts the `Write` below.
        figure.Colors = &colors;
        // A recipe without `controllers` leaves the name empty, and `Write` then leaves out the
        // animator. With them, every portrait that is not excepted must be some playcard's skin.
        if (recipe_.Find("controllers")) {
            const auto controller = controllerBySkin_.find(portrait.Key());
            if (controller == controllerBySkin_.end())
                portrait.Fail("no playcard wears this, so its controller is unknown");
            figure.Controller = controller->second;
        }
        sources.Templates.push_back({portrait.Key() + ".yaml", Write(figure)});
    }

    // Sends each layer to the torso, behind the head or to the face, in that order of preference.
    // With the lists from the header, the layers jacket, long-hair, lean-head and fedora give the
    // torso jacket, the back layer long-hair, and the face lean-head and fedora. The back of the
    // head becomes head-back, hair-back, long-hair, fedora.
    Wardrobe Sort(const Setting& portrait) const {
        Wardrobe wardrobe;
        wardrobe.HeadBack.push_back("head-back");
        bool hasHair = false;
        std::vector<std::string> hats;
        for (const Setting& layer : portrait.Require("layers").Items()) {
            // The id ends at the first space; without one, `find` gives npos and the whole text is
            // the id.
            const std::string id(layer.AsText().substr(0, layer.AsText().find(' ')));
            if (torso_.contains(id)) {
                wardrobe.Torso.push_back(layer.AsText());
                // The first torso layer stands for the clothes, so a jacket listed before its tie
                // chooses the sleeves.
                if (wardrobe.Clothes.empty()) wardrobe.Clothes = id;
                continue;
            }
            if (behind_.contains(id)) {
                wardrobe.Behind.push_back(layer.AsText());
                hasHair = true;
                continue;
            }
            wardrobe.Face.push_back(layer.AsText());
            // Anything that is in neither list lands in the face, and the first such id that ends
            // in `-head` is the head.
            if (id.ends_with("-head") && wardrobe.Head.empty()) wardrobe.Head = id;
            // Hair and hats stay in the face too; these two lines only note what must show again
            // from behind.
            hasHair |= hair_.contains(id);
            if (hats_.contains(id)) hats.push_back(layer.AsText());
        }
        // The checks from here on let `Make` and `Colors` use the head and the clothes as keys
        // without testing them again.
        if (wardrobe.Head.empty()) portrait.Require("layers").Fail("a figure needs a head");
        if (!recipe_.Require("heads").Find(wardrobe.Head)) {
            portrait.Require("layers").Fail("no build is given for '" + wardrobe.Head + "'");
        }
        if (wardrobe.Clothes.empty()) portrait.Require("layers").Fail("a figure needs clothes");
        if (hasHair) wardrobe.HeadBack.push_back("hair-back");
        // Long hair covers the back of the head, and hats go last so that they sit on top of the
        // hair.
        wardrobe.HeadBack.insert(wardrobe.HeadBack.end(), wardrobe.Behind.begin(), wardrobe.Behind.end());
        wardrobe.HeadBack.insert(wardrobe.HeadBack.end(), hats.begin(), hats.end());
        return wardrobe;
    }

    /// Each colour by name: the portrait's palette with the portrait's own, then the figure's.
    std::map<std::string, std::string> Colors(const Setting& portrait, const Setting* own,
                                              const Wardrobe& wardrobe) const {
        std::map<std::string, std::string> named;
        for (const Setting& entry : portraits_.Require("palette").Entries()) {
            // Only names that the palette lists are read from the portrait, with the palette's
            // value as the fallback.
            named[entry.Key()] = portrait.TextOr(entry.Key(), entry.AsText());
        }
        // These values may be hex digits or the name of another colour, like the default `coat`;
        // the loop further down follows the names.
        named["legs"] = recipe_.TextOr("legs", "coat");
        named["shoes"] = recipe_.TextOr("shoes", "coat");
        const Setting* sleeves = recipe_.Find("sleeves");
        named["sleeves"] = sleeves ? sleeves->TextOr(wardrobe.Clothes, "coat") : "coat";
        if (own) {
            own->AllowOnly({"build", "legs", "shoes", "sleeves"});
            // Done after the recipe's defaults, so that the figure's own entry wins and a key it
            // lacks keeps its value.
            for (const char* key : {"legs", "shoes", "sleeves"}) named[key] = own->TextOr(key, named[key]);
        }
        std::map<std::string, std::string> colors;
        for (const auto& [name, value] : named) {
            std::string color = value;
            // Follows names until hex digits turn up: legs gives coat, and coat gives, say,
            // 3A3455. The limit of eight steps ends the loop when names refer to each other in a
            // circle.
            for (int depth = 0; depth < 8 && !IsHex(color) && named.contains(color); ++depth) color = named[color];
            // A name that leads to no hex digits stays a variable, under the last name reached.
            colors[name] = IsHex(color) ? color : "var(--" + color + ")";
        }
        return colors;
    }

    // Replaces the whole `var(--name)`, closing bracket included, so that `legs` does not touch a
    // longer name that starts the same way. Hex digits cannot start with a 'v', so the prefix is
    // enough to tell the two kinds of value apart.
    static std::string Painted(std::string svg, const std::map<std::string, std::string>& colors) {
        for (const auto& [name, color] : colors) {
            svg = Replace(svg, "var(--" + name + ")", color.starts_with("var") ? color : "#" + color);
        }
        return svg;
    }

    // For `fedora rotate(5)` the reference is `#fedora` and the transform `translate(0)
    // rotate(5)`; the rest of the layer keeps its leading space, which parts the two. The
    // `translate(0)` moves nothing, but keeps the attribute filled when a layer has no transform.
    static std::string Use(std::string_view layer) {
        const auto id = layer.substr(0, layer.find(' '));
        return fmt::format("<use href=\"#{}\" transform=\"translate(0){}\"/>", id, layer.substr(id.size()));
    }

    static std::string_view Suffix(OwnPicture which) {
        return std::ranges::find(OwnPictures, which, &std::pair<std::string_view, OwnPicture>::second)->first;
    }

    // What the writing methods need to know of one figure; everything else they read from the
    // recipe.
    struct Template {
        std::string Name;
        float Width = 1;
        bool HasBehind = false;
        std::string Controller;
        // Not owned, and null until `Make` sets it; `WritePart` reads it without a test as soon as
        // a part has a tint.
        const std::map<std::string, std::string>* Colors = nullptr;
    };

    /// A view of a part: a picture of the figure's own, a shared one, or none.
    std::string View(const Template& figure, const Setting& part, std::string_view key) const {
        const Setting* named = part.Find(key);
        // A part without a back or side of its own shows its front there; `none` is how it asks
        // for no picture.
        if (!named) named = &part.Require("front");
        if (named->AsText() == "none") return {};
        const auto own =
            std::ranges::find(OwnPictures, named->AsText(), &std::pair<std::string_view, OwnPicture>::first);
        if (own != OwnPictures.end()) return figure.Name + "_" + std::string(own->first);
        // A shared picture must have a folder in its name, so a misspelt `torso-bak` fails here
        // instead of passing for a shared picture.
        if (!Contains(named->AsText(), "/")) named->Fail("expected a picture of the figure's own or of a folder");
        return named->AsText();
    }

    // The `g` format drops trailing zeros and rounds to six significant digits, so 0.45 * 0.9 is
    // written as 0.405.
    static std::string Vector(std::initializer_list<float> values) {
        return "[" + Join(", ", values, [](float value) { return fmt::format("{:g}", value); }) + "]";
    }

    std::string WritePart(const Template& figure, const Setting& part, int indent) const {
        // The front alone decides whether this is the part that lies behind the head.
        const bool isBehind = part.Require("front").AsText() == "behind";
        if (isBehind && !figure.HasBehind) return {};
        // The build changes only the horizontal sizes, and only of parts marked `wide`: with the
        // width 0.9, a size of [0.45, 0.58] becomes [0.405, 0.58]. The side size, which falls back
        // to `size`, follows the same rule.
        const float width = part.BoolOr("wide", false) ? figure.Width : 1;
        const engine::Vec2 size = part.Require("size").AsVec2();
        const engine::Vec2 sideSize = part.Find("side-size") ? part.Require("side-size").AsVec2() : size;
        const engine::Vec2 pivot = part.Require("pivot").AsVec2();
        std::string color = "FFFFFF";
        // A tint is a name among the figure's colours, not a colour itself; without one the
        // picture keeps white.
        if (const Setting* tint = part.Find("tint")) {
            const auto found = figure.Colors->find(tint->AsText());
            if (found == figure.Colors->end()) tint->Fail("the figure has no such colour");
            color = found->second;
        }
        std::string views;
        for (const char* view : {"front", "back", "side"}) {
            const std::string picture = View(figure, part, view);
            // A view with no picture is left out of the list altogether.
            if (!picture.empty()) views += fmt::format(", {}: {}", view, picture);
        }
        const std::string pad(indent, ' ');
        // The part becomes a child node, named by the leading slash, at the caller's indent. The
        // colour is written as a JSON string, since bare digits such as 112233 would read as a
        // number.
        return fmt::format(
            "{0}/{1}:\n{0}  SpriteRenderer: {{sprite: {2}, size: {3}, pivot: {4}, color: {5}}}\n"
            "{0}  FigurePart: {{depth: {6}, sideSize: {7}{8}}}\n",
            pad, part.Key(), View(figure, part, "front"), Vector({size.X * width, size.Y}), Vector({pivot.X, pivot.Y}),
            ToJson(color), part.FloatOr("depth", 0), Vector({sideSize.X * width, sideSize.Y}), views);
    }

    /// The bone's body, passive until the figure goes limp, and its joint to the body of the bone it hangs from.
    std::string WriteBody(const Setting& bone, const std::string& pad) const {
        const Setting* bodies = recipe_.Find("bodies");
        if (!bodies) return {};
        const Setting& body = bodies->Require(bone.Key());
        std::string shape = body.Require("shape").AsText();
        // The recipe writes `box` and the template `Box`. The constructor has matched the text
        // against `BodyShapes`, so it is not empty.
        shape[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(shape[0])));
        const auto vector = [&](const char* key, engine::Vec3 fallback) {
            const engine::Vec3 v = body.Find(key) ? body.Require(key).AsVec3() : fallback;
            return Vector({v.X, v.Y, v.Z});
        };
        std::string text = fmt::format(
            "{0}  RigidBody: {{shape: {1}, center: {2}, size: {3}, mass: {4:g}, isKinematic: true, useGravity: false, "
            "detectCollisions: false}}\n",
            pad, shape, vector("center", {}), vector("size", {0.1f, 0.1f, 0.1f}), body.FloatOr("mass", 1));
        // A bone that hangs from the figure itself has no bone above it to be joined to, so it
        // gets a body but no joint.
        if (bone.Items()[0].AsText() == ".") return text;
        // A missing pair gives the default vector for both limits.
        const auto limits = [&](const char* key) {
            const Setting* pair = body.Find(key);
            return pair ? engine::Vec2{pair->Items()[0].AsFloat(), pair->Items()[1].AsFloat()} : engine::Vec2{};
        };
        const engine::Vec2 twist = limits("twist");
        const engine::Vec2 swing = limits("swing");
        // Bones are nested as in the rig, so `..` is the parent bone. A twist of [-30, 60] gives
        // the low limit -30 and the high limit 60, while the two swing numbers are limits of two
        // separate swings.
        text += fmt::format(
            "{0}  CharacterJoint: {{connectedBody: .., axis: {1}, swingAxis: {2}, lowTwistLimit: {3:g}, "
            "highTwistLimit: {4:g}, swing1Limit: {5:g}, swing2Limit: {6:g}}}\n",
            pad, vector("axis", {1, 0, 0}), vector("swing-axis", {0, 0, 1}), twist.X, twist.Y, swing.X, swing.Y);
        return text;
    }

    // Writes the bone, its body, its parts and then its children, each level two spaces deeper.
    // The indentation alone tells the template's reader what hangs from what.
    std::string WriteBone(const Template& figure, const Setting& bone, int indent) const {
        const std::string pad(indent, ' ');
        const auto& place = bone.Items();
        // Only what lies beside the spine is wider or narrower with the build.
        std::string text =
            fmt::format("{0}/{1}:\n{0}  position: {2}\n", pad, bone.Key(),
                        Vector({place[1].AsFloat() * figure.Width, place[2].AsFloat(), place[3].AsFloat()}));
        text += WriteBody(bone, pad);
        if (const auto parts = parts_.find(bone.Key()); parts != parts_.end()) {
            for (const Setting* part : parts->second) text += WritePart(figure, *part, indent + 2);
        }
        // A bone at the end of a limb has no entry here, hence `find` and not `at`.
        if (const auto children = children_.find(bone.Key()); children != children_.end()) {
            for (const Setting* child : children->second) text += WriteBone(figure, *child, indent + 2);
        }
        return text;
    }

    // The root's own fields come first, then the bones, then the fixed nodes that every figure
    // has. The fixed text is appended without `fmt`, so its braces are single.
    std::string Write(const Template& figure) const {
        std::string text = fmt::format("# Made from {} for {}.\n", recipe_.Place(), figure.Name);
        // The figure sorts as one among the walls and the other figures; its parts sort among themselves by how far
        // the figure sets each along the line of sight.
        text += "layer: Characters\nCutOutFigure: {}\nSortingGroup: {}\n";
        if (!figure.Controller.empty()) text += fmt::format("Animator: {{controller: {}}}\n", figure.Controller);
        for (const Setting& component : recipe_.EntriesOf("components")) {
            text += fmt::format("{}: {}\n", component.Key(), WriteInline(component));
        }
        // At least one bone must have "." for its parent, or `at` throws.
        for (const Setting* root : children_.at(".")) text += WriteBone(figure, *root, 0);
        // The nodes from here on have the same size for every build.
        text += "/Shadow:\n  Decal: {sprite: Parts/Shadow, size: [0.72, 0.46]}\n";
        // Shots meet the fighters on their own layer; the pointer picks them by a box of their own, which stays
        // while a dodge lets the shots pass.
        text += "/BulletCollider:\n  layer: Characters\n  BoxCollider: {center: [0, 0.75, 0], size: [0.5, 1.5, 0.5]}\n";
        text += "/Hit:\n  layer: DynamicObjects\n  BoxCollider: {center: [0, 0.75, 0], size: [0.5, 1.5, 0.5]}\n";
        text += "/Ghost:\n  active: false\n  MeshRenderer: {renderQueue: 1999}\n";
        return text;
    }

    const Setting& recipe_;
    const Setting& portraits_;
    std::string defs_;
    std::set<std::string, std::less<>> torso_, behind_, hair_, hats_, except_;
    float density_ = 1;
    // By the parent's name, with "." for the top; the pointers lead into the recipe's rig.
    std::map<std::string, std::vector<const Setting*>> children_;
    std::map<std::string, std::vector<const Setting*>> parts_;
    std::map<std::string, std::string> controllerBySkin_;
};

}  // namespace

// The maker lasts only for this call, and the result owns its texts. `playcards` may be null only
// if the recipe has no `controllers`.
FigureSources ComposeFigures(const Setting& recipe, std::string_view pieces, const Setting& portraits,
                             std::string_view portraitPieces, const Setting* playcards) {
    return FigureMaker(recipe, pieces, portraits, portraitPieces, playcards).MakeAll();
}

}  // namespace scorvex::content

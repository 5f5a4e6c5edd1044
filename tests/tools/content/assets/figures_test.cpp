#include "tools/content/assets/figures.h"

#include <algorithm>
#include <map>

#include <fmt/format.h>
#include <gmock/gmock.h>

#include "base/text.h"
#include "engine/device/files.h"
#include "engine/templates/setting.h"
#include "tests/support/base/paths.h"
#include "tools/content/assets/asset_sources.h"
#include "tools/content/assets/svg.h"

namespace scorvex::content {
namespace {

using engine::Setting;
using testing::HasSubstr;

// The figure's own pieces, which the portraits lack: the waist under the clothes and the views
// from the back and the side. A fill written as var(--coat) gets its colour from the portrait or
// the palette.
constexpr std::string_view Pieces = R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 4 4">
    <rect id="waist" width="1" height="1" fill="var(--coat)"/><rect id="torso-back" width="1" height="1"/>
    <rect id="torso-side" width="1" height="1"/><rect id="head-back" width="1" height="1"/>
    <rect id="hair-back" width="1" height="1" fill="var(--hair)"/></svg>)svg";
constexpr std::string_view PortraitPieces = R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 4 4">
    <rect id="round-head" width="1" height="1" fill="var(--skin)"/><rect id="coat" width="1" height="1"/>
    <rect id="crop" width="1" height="1" fill="var(--hair)"/><rect id="plait" width="1" height="1"/></svg>)svg";
constexpr std::string_view Portraits = R"(pieces: _people.svg
palette: {skin: E8B08A, hair: 1E1A2B, coat: 2B2742}
pictures:
  Ivan: {layers: [coat, round-head, crop], coat: 3A3455}
  Anna: {layers: [plait, coat, round-head], hair: F0562E}
)";
constexpr std::string_view Recipe = R"(portraits: UI/portraits.pictures.yaml
pieces: _figure.svg
torso: [coat]
behind: [plait]
hair: [crop]
builds: {lean: {width: 0.5}, heavy: {width: 2}}
heads: {round-head: lean}
legs: coat
rig: {Root: [., 0, 0, 0], Hips: [Root, 0, 0.7, 0], RightHip: [Hips, 0.1, 0, 0],
  Spine: [Hips, 0, 0, 0], Chest: [Spine, 0, 0.3, 0], Neck: [Chest, 0, 0.1, 0], Head: [Neck, 0, 0, 0],
  RightHand: [Chest, 0.2, 0, 0], LeftHand: [Chest, -0.2, 0, 0],
  Custom: [Root, 0, 1.7, 0]}
parts:
  Torso: {bone: Hips, front: torso, back: torso-back, size: [0.4, 0.6], pivot: [0.5, 0], depth: 2, wide: true}
  Plait: {bone: Hips, front: behind, back: none, size: [0.4, 0.6], pivot: [0.5, 0]}
  Thigh: {bone: RightHip, front: Parts/Thigh, size: [0.1, 0.3], pivot: [0.5, 1], tint: legs}
components: {Fighter: {speed: 2}}
)";

// Passes no playcards, so a recipe given here must not name controllers; one of the mistakes below
// relies on that.
FigureSources Compose(std::string_view recipe, std::string_view portraits = Portraits) {
    return ComposeFigures(Setting::Parse(recipe, "figures.figures.yaml"), Pieces,
                          Setting::Parse(portraits, "portraits.pictures.yaml"), PortraitPieces);
}

TEST(FiguresTest, MakesEachPortraitAFigureOfItsPiecesAndPalette) {
    const FigureSources figures = Compose(std::string(Recipe) + "figures: {Ivan: {build: heavy}}");
    std::vector<std::string> names;
    for (const auto& picture : figures.Pictures) names.push_back(picture.Name);
    // The pictures follow the portraits' order and then a fixed order of parts. Ivan has no plait
    // and so no "behind" picture, which gives him five, at indexes 0 to 4; Anna's begin at 5, so
    // her head-back is 6.
    EXPECT_THAT(names, testing::ElementsAre("Ivan_head", "Ivan_head-back", "Ivan_torso", "Ivan_torso-back",
                                            "Ivan_torso-side", "Anna_head", "Anna_head-back", "Anna_behind",
                                            "Anna_torso", "Anna_torso-back", "Anna_torso-side"));
    // The face keeps the portrait's own colours, the torso takes its clothes, and a plait hangs behind the head.
    EXPECT_THAT(figures.Pictures[0].Svg, HasSubstr("<use href=\"#round-head\" transform=\"translate(0)\"/>"
                                                   "<use href=\"#crop\" transform=\"translate(0)\"/></svg>"));
    // Ivan names no skin colour, so var(--skin) takes the palette's E8B08A.
    EXPECT_THAT(figures.Pictures[0].Svg, HasSubstr("fill=\"#E8B08A\""));
    EXPECT_THAT(figures.Pictures[2].Svg, HasSubstr("#waist\" transform=\"translate(0)\"/><use href=\"#coat\""));
    // The waist takes Ivan's own coat, 3A3455, rather than the palette's 2B2742. It lies beneath
    // the coat because it is used first.
    EXPECT_THAT(figures.Pictures[2].Svg, HasSubstr("<rect id=\"waist\" width=\"1\" height=\"1\" fill=\"#3A3455\"/>"));
    EXPECT_THAT(figures.Pictures[1].Svg, HasSubstr("#hair-back"));
    EXPECT_THAT(figures.Pictures[6].Svg, HasSubstr("#hair-back\" transform=\"translate(0)\"/><use href=\"#plait\""));

    // Anna gets a template although the figures section names only Ivan: the portraits decide who
    // is made, and that section only adjusts them. The assertion stops the test here if one is
    // missing, since both are indexed below.
    ASSERT_EQ(figures.Templates.size(), 2u);
    EXPECT_EQ(figures.Templates[0].Path, "Ivan.yaml");
    const Setting ivan = Setting::Parse(figures.Templates[0].Text, "Ivan.yaml");
    EXPECT_EQ(ivan.Require("Fighter").Require("speed").AsText(), "2");
    const Setting& hips = ivan.Require("/Root").Require("/Hips");
    // Heavy is twice as wide: the torso, and the bones beside the spine, but not a part that is not wide.
    EXPECT_EQ(hips.Require("/Torso").Require("SpriteRenderer").Require("size").AsVec2(), (engine::Vec2{0.8f, 0.6f}));
    EXPECT_EQ(hips.Require("/RightHip").Require("position").AsVec3(), (engine::Vec3{0.2f, 0, 0}));
    const Setting& thigh = hips.Require("/RightHip").Require("/Thigh");
    // The colour is found in steps: the part's tint is legs, the recipe says the legs are coat,
    // and Ivan's coat is 3A3455.
    EXPECT_EQ(thigh.Require("SpriteRenderer").Require("color").AsText(), "3A3455");
    // Thigh gives no back picture, so its front one serves for both views. This differs from
    // Plait's "back: none", which leaves the view out.
    EXPECT_EQ(thigh.Require("FigurePart").Require("back").AsText(), "Parts/Thigh");
    EXPECT_EQ(hips.Require("/Torso").Require("FigurePart").Require("back").AsText(), "Ivan_torso-back");
    EXPECT_FALSE(hips.Find("/Plait")) << "Ivan has nothing behind his head";
    const Setting anna = Setting::Parse(figures.Templates[1].Text, "Anna.yaml");
    const Setting& plait = anna.Require("/Root").Require("/Hips");
    EXPECT_FALSE(plait.Require("/Plait").Require("FigurePart").Find("back")) << "seen from behind, it is on the head";
    // Shots meet the fighter on its own layer, and the pointer on that of everything on the grid.
    EXPECT_EQ(ivan.Require("/BulletCollider").Require("layer").AsText(), "Characters");
    // Neither /Hit nor /BulletCollider is in the recipe; the composer adds them to the figure
    // beside /Root.
    EXPECT_EQ(ivan.Require("/Hit").Require("layer").AsText(), "DynamicObjects");
}

TEST(FiguresTest, AMistakeNamesItsLine) {
    const std::string recipe(Recipe);
    // Errors point at the line that holds the mistake: an appended section at 18, a part at 16. A
    // missing bone has no line of its own, so it is reported where the rig begins, at 9.
    const std::vector<std::pair<std::string, std::string>> mistakes{
        {recipe + "figures: {Boris: {}}", "figures.figures.yaml:18: there is no portrait"},
        {recipe + "figures: {Ivan: {build: giant}}", "figures.figures.yaml:18: there is no such build"},
        {Replace(recipe, "bone: RightHip", "bone: Knee"), "figures.figures.yaml:16: there is no such bone"},
        {Replace(recipe, "tint: legs", "tint: socks"), "figures.figures.yaml:16: the figure has no such colour"},
        {Replace(recipe, "  Custom: [Root, 0, 1.7, 0]}", "  Hat: [Root, 0, 1.7, 0]}"),
         "figures.figures.yaml:9: the rig has no bone Custom"},
        {recipe + "controllers: {Melee: Animations/Melee}", "figures.figures.yaml:18: the playcards are needed"},
        {recipe + "figures: {}", ""},
    };
    for (const auto& [text, message] : mistakes) {
        // A pair without a message is a recipe that must compose, so the loop checks that nothing
        // is thrown.
        if (message.empty()) {
            EXPECT_NO_THROW(Compose(text));
            continue;
        }
        EXPECT_THAT([&] { Compose(text); }, testing::ThrowsMessage<engine::ContentException>(HasSubstr(message)));
    }
    // The text "round-head, crop" occurs in Ivan's layers alone, so he loses his head and Anna
    // keeps hers. The error names the portraits' file, where the layers are written, and not the
    // figures' recipe.
    EXPECT_THAT([&] { Compose(recipe + "figures: {}", Replace(Portraits, "round-head, crop", "crop")); },
                testing::ThrowsMessage<engine::ContentException>(
                    HasSubstr("portraits.pictures.yaml:4: a figure needs a head")));
}

TEST(FiguresTest, EachBoneGetsAPassiveBodyJoinedToItsParentsWithinItsLimits) {
    // Once there is a bodies section, every bone of the rig needs an entry, as the first mistake
    // below shows. Root and RightHip are written out here, and the loop gives the other eight a
    // plain box.
    std::string bodies =
        "bodies:\n  Root: {shape: none}\n"
        "  RightHip: {shape: capsule, center: [0, -0.2, 0], size: [0.1, 0.4], mass: 8, twist: [-100, 20],"
        " swing: [40, 15]}\n";
    for (const char* bone : {"Hips", "Spine", "Chest", "Neck", "Head", "RightHand", "LeftHand", "Custom"}) {
        // Doubled braces come out of fmt as single ones, so this writes "  Hips: {shape: box}".
        bodies += fmt::format("  {}: {{shape: box}}\n", bone);
    }
    const FigureSources figures = Compose(std::string(Recipe) + bodies);
    const Setting ivan = Setting::Parse(figures.Templates[0].Text, "Ivan.yaml");
    const Setting& root = ivan.Require("/Root");
    const Setting& hip = root.Require("/Hips").Require("/RightHip");
    const Setting& body = hip.Require("RigidBody");
    EXPECT_EQ(body.Require("shape").AsText(), "Capsule");
    EXPECT_EQ(body.Require("center").AsVec3(), (engine::Vec3{0, -0.2f, 0}));
    // A capsule is given by two numbers, and the third component is left at zero.
    EXPECT_EQ(body.Require("size").AsVec3(), (engine::Vec3{0.1f, 0.4f, 0}));
    EXPECT_EQ(body.Require("mass").AsFloat(), 8);
    // A body is made passive: it has no gravity, meets no collisions and is kinematic, so physics
    // does not move it while the figure is animated.
    for (const char* passive : {"useGravity", "detectCollisions"}) EXPECT_EQ(body.Require(passive).AsText(), "false");
    EXPECT_EQ(body.Require("isKinematic").AsText(), "true");
    const Setting& joint = hip.Require("CharacterJoint");
    // The joint names its other body by a path relative to its own node, and ".." is the parent
    // bone, here Hips.
    EXPECT_EQ(joint.Require("connectedBody").AsText(), "..");
    EXPECT_EQ(joint.Require("axis").AsVec3(), (engine::Vec3{1, 0, 0}));
    // The pair under twist becomes the low and the high limit in that order, while the pair under
    // swing becomes the limits of two separate swings.
    EXPECT_EQ(joint.Require("lowTwistLimit").AsFloat(), -100);
    EXPECT_EQ(joint.Require("highTwistLimit").AsFloat(), 20);
    EXPECT_EQ(joint.Require("swing1Limit").AsFloat(), 40);
    EXPECT_EQ(joint.Require("swing2Limit").AsFloat(), 15);
    // Even with the shape "none" the bone has a RigidBody, which the joint of the bone below it
    // can connect to.
    EXPECT_EQ(root.Require("RigidBody").Require("shape").AsText(), "None");
    EXPECT_FALSE(root.Find("CharacterJoint")) << "the first bone hangs from nothing";

    const std::vector<std::pair<std::string, std::string>> mistakes{
        {Replace(bodies, "  Custom: {shape: box}\n", ""), "the bone Custom has no body"},
        {bodies + "  Tail: {shape: box}\n", "there is no such bone"},
        {Replace(bodies, "Root: {shape: none}", "Root: {shape: cone}"), "expected none, box, sphere or capsule"},
        {Replace(bodies, "twist: [-100, 20]", "twist: [20]"), "expected two angles"},
    };
    for (const auto& [text, message] : mistakes) {
        EXPECT_THAT([&] { Compose(std::string(Recipe) + text); },
                    testing::ThrowsMessage<engine::ContentException>(HasSubstr(message)))
            << message;
    }
}

TEST(FiguresTest, EachFigurePlaysTheControllerOfItsPlaycardsWeapons) {
    const std::string recipe =
        std::string(Recipe) + "controllers: {SniperRifle: Animations/Ranged, Melee: Animations/Melee}";
    // Skins may be a list or a single name; Ivan's card uses the first form and Anna's the second.
    const std::string playcards =
        "PlaycardTemplate:\n"
        "  - {Id: Ivan, WeaponSpecialization: SniperRifle, Skins: [Ivan]}\n"
        "  - {Id: Anna, WeaponSpecialization: Melee, Skins: Anna}\n";
    // Calls ComposeFigures directly, because the playcards are an extra argument that the shared
    // helper leaves out.
    const auto compose = [&](const std::string& cards) {
        const Setting parsed = Setting::Parse(cards, "playcards.yaml");
        return ComposeFigures(Setting::Parse(recipe, "figures.figures.yaml"), Pieces,
                              Setting::Parse(Portraits, "portraits.pictures.yaml"), PortraitPieces, &parsed);
    };
    const FigureSources figures = compose(playcards);
    const auto controller = [&](std::size_t figure) {
        return Setting::Parse(figures.Templates[figure].Text, "figure.yaml")
            .Require("Animator")
            .Require("controller")
            .AsText();
    };
    // The way to a controller leads from the portrait to the playcard whose Skins hold it, on to
    // that card's WeaponSpecialization and from there to the recipe's controllers: Ivan,
    // SniperRifle, Animations/Ranged.
    EXPECT_EQ(controller(0), "Animations/Ranged");
    EXPECT_EQ(controller(1), "Animations/Melee");

    EXPECT_THAT([&] { compose(Replace(playcards, "Melee", "Crossbow")); },
                testing::ThrowsMessage<engine::ContentException>(
                    HasSubstr("figures.figures.yaml:18: no controller is named for the weapons 'Crossbow'")));
    EXPECT_THAT([&] { compose(Replace(playcards, "Skins: Anna", "Skins: Boris")); },
                testing::ThrowsMessage<engine::ContentException>(
                    HasSubstr("portraits.pictures.yaml:5: no playcard wears this")));
}

/// Lays the figures out in their resting pose, seen from the front, the back and the side, and draws them as one
/// picture: the look of the parts and their fit, without the world.
class FigureSheet {
public:
    // Keeps pointers to the entries' bytes and copies nothing, so the bundles must outlive the
    // sheet and stay unchanged. If two bundles share a key, the later one is used.
    explicit FigureSheet(const std::vector<BundleContent>& bundles) {
        for (const BundleContent& bundle : bundles) {
            for (const engine::BundleEntry& entry : bundle.Entries) sources_[entry.Key] = &entry.Bytes;
        }
    }

    // Takes three columns per figure. The order of the views is fixed, because Draw works out the
    // view from the column's number: remainder 0 is the front, 1 the back and 2 the side. That is
    // also why the column advances only after its parts are drawn.
    void Add(const std::string& figure) {
        const Setting root = Setting::Parse(Source("assets/battle/characters/" + ToLower(figure) + ".prefab"), figure);
        for (const char* view : {"front", "back", "side"}) {
            parts_.clear();
            Walk(root, {}, view);
            // SVG paints later elements over earlier ones, so the smallest depth goes first; the
            // stable sort keeps parts of equal depth in the order of the walk.
            std::ranges::stable_sort(parts_, {}, &Placed::Depth);
            for (const Placed& part : parts_) Draw(part, column_ * CellWidth + CellWidth / 2);
            ++column_;
        }
    }

    // The width follows from the columns added so far, so this is called after the last Add. Eight
    // figures make 24 columns, or 3120 pixels.
    std::string Svg() const {
        return fmt::format(
            "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"{}\" height=\"{}\" data-density=\"1\">"
            "<rect width=\"100%\" height=\"100%\" fill=\"#3A3455\"/>{}</svg>",
            column_ * CellWidth, Ground + 20, body_);
    }

private:
    static constexpr float Scale = 200;  // pixels to the metre
    static constexpr float CellWidth = 130;
    // The row of pixels where height zero lies. At 200 pixels to the metre there is room for 1.8
    // metres above it.
    static constexpr float Ground = 360;

    // A part as found by Walk, with its place already summed up from the root, so that parts can
    // be sorted and drawn without the tree.
    struct Placed {
        std::string Picture, Tint;
        engine::Vec3 At;
        engine::Vec2 Size, Pivot;
        float Depth = 0;
    };

    // Throws for an unknown key, so a misspelt figure or a part without its picture fails the test
    // instead of leaving a gap.
    const std::string& Source(const std::string& key) const {
        const auto found = sources_.find(key);
        if (found == sources_.end()) throw std::runtime_error("no asset " + key);
        return *found->second;
    }

    // Adds up the offsets on the way down. The place is passed by value, so siblings start from
    // the same parent: with Hips at 0.7, a Chest 0.3 above it lies at 1.0.
    void Walk(const Setting& node, engine::Vec3 at, std::string_view view) {
        if (const Setting* position = node.Find("position")) at = at + position->AsVec3();
        if (const Setting* sprite = node.Find("SpriteRenderer"); sprite && node.Find("FigurePart")) {
            const Setting& part = node.Require("FigurePart");
            // A part without a picture for this view is left out, but the walk still goes on to
            // its children.
            if (const Setting* picture = part.Find(view)) {
                // From the side a part has a size of its own, which is required only in this view;
                // the pivot is the same for all three.
                const bool side = view == std::string_view("side");
                parts_.push_back({picture->AsText(), sprite->TextOr("color", "FFFFFF"), at,
                                  (side ? part.Require("sideSize") : sprite->Require("size")).AsVec2(),
                                  sprite->Require("pivot").AsVec2(),
                                  side ? -at.X * 10 + part.FloatOr("depth", 0) * 0.01f : part.FloatOr("depth", 0)});
            }
        }
        // Keys that begin with a slash are child nodes; the others are components or plain values
        // and are not walked.
        for (const Setting& child : node.Entries()) {
            if (child.Key().starts_with('/')) Walk(child, at, view);
        }
    }

    // Nests the part's picture in the sheet as an inner svg element of its own, placed and scaled
    // to the part's size.
    void Draw(const Placed& part, float centre) {
        const std::string key = "assets/battle/characters/" + ToLower(part.Picture) + ".png";
        std::string svg = Source(key);
        // The 9 is the length of viewBox=" with its opening quote, so the value starts right
        // behind it. Pictures must write the attribute with double quotes.
        const auto box = svg.find("viewBox=\"") + 9;
        const std::string viewBox = svg.substr(box, svg.find('"', box) - box);
        // Drops everything up to the end of the opening svg tag, and the next line cuts at the
        // last closing tag, so that only the content remains.
        std::string body = svg.substr(svg.find('>', svg.find("<svg")) + 1);
        body = body.substr(0, body.rfind("</svg>"));
        // Ids must be unique within one SVG document, and the same picture can be drawn several
        // times. A new number for each drawing turns "coat" into "p3-coat", and the references by
        // href and url get the same prefix, or they would point at nothing.
        const std::string prefix = fmt::format("p{}-", ++pictures_);
        body = Replace(Replace(Replace(body, "id=\"", "id=\"" + prefix), "href=\"#", "href=\"#" + prefix), "url(#",
                       "url(#" + prefix);
        // Only fills written exactly as #fff take the tint; other colours stay. The default tint
        // FFFFFF leaves them white.
        body = Replace(body, "fill=\"#fff\"", "fill=\"#" + part.Tint + "\"");
        // Seen from the front, the figure's right is on the left; from the side, it faces right.
        const bool side = sideView();
        const float across = side ? part.At.Z : (column_ % 3 == 0 ? -part.At.X : part.At.X);
        // The pivot is a fraction of the size. In the first column, with its centre at 65, a part
        // 0.4 wide with pivot 0.5 and no offset starts at 65 - 0.2 * 200 = 25.
        const float left = centre + (across - part.Pivot.X * part.Size.X) * Scale;
        // The pivot's height counts from the bottom, while the sheet's y grows downwards. A part
        // 0.6 high with pivot 0 at height 0.7 has its top at 360 - 1.3 * 200 = 100 and its lower
        // edge at 220.
        const float top = Ground - (part.At.Y + (1 - part.Pivot.Y) * part.Size.Y) * Scale;
        body_ +=
            fmt::format(R"(<svg x="{}" y="{}" width="{}" height="{}" viewBox="{}" preserveAspectRatio="none">{}</svg>)",
                        left, top, part.Size.X * Scale, part.Size.Y * Scale, viewBox, body);
    }

    bool sideView() const { return column_ % 3 == 2; }

    std::map<std::string, const std::string*> sources_;
    std::vector<Placed> parts_;
    std::string body_;
    // Counts views and not figures, and tells Draw which view it is drawing.
    int column_ = 0;
    int pictures_ = 0;
};

TEST(FiguresTest, DrawsASheetOfTheGangs) {
    // Held in a variable declared before the sheet, so that the bytes the sheet points to are
    // still there when it draws.
    const auto bundles = ReadAssetSources(test::SourcePath("content/assets"));
    FigureSheet sheet(bundles);
    for (const char* figure : {"IvanDefaultSkin", "LudmilaDefaultSkin", "BishopDefaultSkin", "BrawlerDefaultSkin",
                               "TinkerDefaultSkin", "JesterDefaultSkin", "SheriffDefaultSkin", "DuchessDefaultSkin"}) {
        sheet.Add(figure);
    }
    // The picture is written out to be looked at; the test itself asks only that the assets are
    // found, the SVG can be drawn and the result has a width.
    const engine::Picture picture = DrawSvg(sheet.Svg(), "figure sheet");
    engine::WriteFileAtomically(test::BuildPath("screenshots/figures-sheet.png"), picture.Encode());
    EXPECT_GT(picture.Width, 0);
}

}  // namespace
}  // namespace scorvex::content

#include "tests/play/player.h"

#include <cmath>

#include "client/core/game_services.h"
#include "client/screens/battle/battle_reward_states.h"
#include "client/screens/gang/gang_list_canvas.h"
#include "client/screens/tutorial/tutorial_ui.h"
#include "client/ui/framework/canvas_helper.h"
#include "client/ui/framework/ui_canvas.h"
#include "client/ui/resources/language_helper.h"
#include "client/ui/widgets/cards/card_element.h"
#include "client/ui/widgets/localization_setter.h"
#include "engine/animation/animator.h"
#include "engine/animation/tween.h"
#include "engine/core/time.h"
#include "engine/render/atlas.h"
#include "engine/scene/scene.h"
#include "engine/ui/box.h"
#include "engine/ui/canvas.h"
#include "engine/ui/label.h"
#include "engine/ui/ui_system.h"
#include "shared/world/game_world.h"
#include "shared/world/strategy/strategy_helpers.h"

namespace scorvex::test {

namespace {

/// Whether the layer still changes what it shows: it fades between states, or plays a clip that does not loop and
/// has keys ahead. What a clip holds after its last key, as it waits for its end, stands still.
bool IsMoving(const engine::Animator& animator, int layer) {
    if (animator.IsInTransition(layer)) return true;
    const engine::StateInfo info = animator.CurrentState(layer);
    if (info.Loops || info.Length <= 0) return false;
    const auto& layers = animator.Controller()->Layers;
    if (layer >= static_cast<int>(layers.size())) return info.NormalizedTime < 1;
    for (const auto& state : layers[layer].States) {
        if (state.FullPathHash != info.FullPathHash) continue;
        if (!state.Clip || state.TimeParameter) return false;
        float lastKey = 0;
        for (const auto& track : state.Clip->Tracks) lastKey = std::max(lastKey, track.Keys.back().Time);
        return info.NormalizedTime * state.Clip->Length < lastKey;
    }
    return info.NormalizedTime < 1;
}

/// Whether a node is part of the interface: on a canvas, not of the battle's scene behind it.
bool IsOnCanvas(const engine::Node& node) { return node.GetComponentInParent<engine::Canvas>() != nullptr; }

/// What still moves of the interface: its animators, by the paths of their nodes, and its tweens.
std::vector<std::string> MovingParts() {
    std::vector<std::string> moving;
    for (const auto* animator : engine::Scene::Current().FindComponents<engine::Animator>()) {
        if (!animator->IsEnabled() || !animator->IsInitialized() || animator->Speed == 0) continue;
        if (!IsOnCanvas(animator->GetNode())) continue;
        for (int layer = 0; layer < animator->LayerCount(); ++layer) {
            if (IsMoving(*animator, layer)) {
                moving.push_back(animator->GetNode().Path());
                break;
            }
        }
    }
    for (engine::Owner* owner : engine::TweenOwners()) {
        const auto* node = dynamic_cast<const engine::Node*>(owner);
        if (const auto* component = dynamic_cast<const engine::Component*>(owner)) node = &component->GetNode();
        if (node && IsOnCanvas(*node)) moving.push_back("a tween of " + node->Path());
    }
    return moving;
}

/// How long the screen must stand still after a switch of language, the screen having been at rest before it.
constexpr double LanguageCalm = 0.1;

/// Stops scaled time while it lasts, so that every shot of a screen shows the same moment of it.
class StillTime {
public:
    StillTime() : scale_(engine::Time::Scale()) { engine::Time::SetScale(0); }
    StillTime(const StillTime&) = delete;
    StillTime& operator=(const StillTime&) = delete;
    ~StillTime() { engine::Time::SetScale(scale_); }

private:
    float scale_;
};

}  // namespace

Player::Player(Game& game) : game_(game) {
    game_.WaitPace = WaitPace;
    engine::Atlas::KeepReductions(true);
}

void Player::Shoot(std::string_view screen, const std::function<void(std::string_view language)>& check) {
    ShootInBothLanguages(screen, check, [&](std::string_view language) {
        // What a switch of language starts, such as a hint that comes in again with its new words, ends first; a
        // scene that plays through has hardly moved on meanwhile.
        ComeToRest(screen, language, language == Language ? DefaultCalm : LanguageCalm);
    });
}

void Player::ShootInPassing(std::string_view screen) { ShootInBothLanguages(screen, {}, {}); }

void Player::ShootInBothLanguages(std::string_view screen, const std::function<void(std::string_view language)>& check,
                                  const std::function<void(std::string_view language)>& rest) {
    const auto shootIn = [&](std::string_view language) {
        if (rest) rest(language);
        {
            const StillTime still;
            ShootAtEachSize(screen, language);
        }
        if (check) check(language);
    };
    shootIn(Language);
    if (!BothLanguages) return;
    // The screens before the game data have no language to switch; each start shoots them in its own. A popup
    // composes its texts once, as it opens, and the game changes language only in the settings, where none is open:
    // it is shot as it is.
    auto* languages = game_.FindCore() ? game_.Core().UiService.FindUiHelper<LanguageHelper>() : nullptr;
    if (!languages || languages->CurrentLanguage.empty() || game_.TryFind("UiPopupCanvas/Window")) return;
    const std::string other = Language == "en" ? "ru" : "en";
    SwitchLanguage(*languages, other);
    shootIn(other);
    SwitchLanguage(*languages, Language);
}

void Player::ShootReopened(std::string_view screen, const std::function<void()>& open) {
    ShootInBothLanguages(screen, {}, [&](std::string_view language) {
        if (language != Language) open();
    });
}

void Player::ShootPopup(std::string_view screen, const std::function<void()>& open) {
    ComeToRest(screen, Language);
    {
        const StillTime still;
        ShootAtEachSize(screen, Language);
    }
    auto* languages = game_.Core().UiService.FindUiHelper<LanguageHelper>();
    if (!languages || languages->CurrentLanguage.empty()) return;
    const std::string other = Language == "en" ? "ru" : "en";
    ClosePopup();
    SwitchLanguage(*languages, other);
    open();
    ComeToRest(screen, other);
    {
        const StillTime still;
        ShootAtEachSize(screen, other);
    }
    ClosePopup();
    SwitchLanguage(*languages, Language);
    open();
    if (!game_.TryFind("UiPopupCanvas/Window")) {
        throw InvalidOperationException(fmt::format("The popup of {} does not open again.", screen));
    }
}

void Player::ClosePopup() {
    if (!game_.TryFind("UiPopupCanvas/Window")) {
        throw InvalidOperationException("No popup is open to close.");
    }
    Go("UiPopupCanvas/Window/BackButton");
    if (game_.TryFind("UiPopupCanvas/Window")) throw InvalidOperationException("The popup stays open.");
}

std::vector<std::string> Player::WaitUntilAtRest(double seconds, double calm) {
    const int calmFrames = static_cast<int>(std::ceil(calm * Game::FramesPerSecond));
    std::vector<std::string> moving;
    for (int frame = 0, still = 0; still < calmFrames; frame += game_.WaitPace) {
        moving = MovingParts();
        still = moving.empty() ? still + game_.WaitPace : 0;
        if (frame >= seconds * Game::FramesPerSecond) return moving;
        game_.WaitAMoment();
    }
    return {};
}

void Player::ComeToRest(std::string_view screen, std::string_view language, double calm) {
    for (const auto& moving : WaitUntilAtRest(20, calm)) {
        restless_.push_back(fmt::format("{} {}: {}", screen, language, moving));
    }
}

void Player::ShootAtEachSize(std::string_view screen, std::string_view language) {
    // A resize lays the screen out anew over the two frames that it runs.
    for (const auto& [width, height] : Sizes) {
        game_.Resize(width, height);
        game_.Screenshot(fmt::format("play-{}-{}-{}x{}", screen, language, width, height));
        for (const auto& label : game_.CutLabels()) {
            cut_.push_back(fmt::format("{} {} at {}x{}: {}", screen, language, width, height, label));
        }
    }
    game_.Resize(Sizes[0].Width, Sizes[0].Height);
}

void Player::SwitchLanguage(LanguageHelper& languages, std::string_view language) {
    // As the settings do it, but without keeping the choice: the road's own choice is what a next start must find.
    // The settings' flag follows the kept choice, so it shows the road's language in the other language's shot.
    languages.SetCurrentLanguage(language, false);
    for (UiCanvas* canvas : game_.Core().UiService.UiCanvasHelper->Canvases()) canvas->OnLanguageChanged();
    // The notices of the connection write their built-in texts as they appear.
    for (auto* setter : engine::Scene::Current().FindComponents<UiLocalizationSetter>()) setter->SetPrecompiledText();
    // The scene at a battle's end fills its title once, as it starts: it is filled again as it would have started in
    // the other language.
    for (auto* title : engine::Scene::Current().FindComponents<UiBattleResultsLanguageSetterController>()) {
        for (auto* text :
             title->GetNode().GetComponentsInChildren<UiLocalizationSetter>(engine::Search::IncludeInactive))
            text->UpdateText(&game_.Core().GameData());
        title->SetLanguage(LanguageHelper::ConvertLanguageToGameDataFormat(language));
    }
    game_.Step(2);
}

void Player::Go(std::string_view path) {
    game_.Click(path);
    game_.Settle();
}

std::string Player::GoBack() {
    constexpr std::string_view back = "UiTopPanelCanvas/BackButton";
    engine::Node& button = game_.Find(back);
    const engine::Node* hit = engine::UiSystem::Current().HitTest(UiDriver::CenterOf(button));
    if (hit && hit->IsWithin(button)) {
        Go(back);
        return {};
    }
    game_.PressKey(engine::Key::Back);
    game_.Settle();
    return fmt::format("{} is covered by {}", back, hit ? hit->Path() : "nothing");
}

void Player::Accept() {
    for (const char* button : {"UiPopupCanvas/Buttons/BuyButton", "UiPopupCanvas/Buttons/OkButton"}) {
        if (game_.TryFind(button)) {
            game_.Click(button);
            game_.Settle();
            return;
        }
    }
    throw InvalidOperationException("No popup is open to accept.");
}

void Player::CloseWelcomeWindows() {
    for (int window = 0; window < 10 && game_.TryFind("UiSpecialOffersOneTimeShowCanvas/Close"); ++window) {
        Go("UiSpecialOffersOneTimeShowCanvas/Close");
    }
}

int Player::CloseRewards() {
    constexpr std::string_view next = "UiSkipCanvas/Next";
    int closed = 0;
    for (int tries = 0; tries < 40 && game_.TryFind(next); ++tries) {
        // A reward screen takes a press only once its clip has let it go.
        game_.Click(next);
        game_.Settle();
        if (!game_.TryFind(next)) ++closed;
    }
    return closed;
}

void Player::OpenFromMenu(std::string_view row) {
    // The hub shows a new special offer a moment after it opens, over the menu's button: a player closes it first.
    CloseWelcomeWindows();
    Go("OpenLeftPanelButton");
    Go(fmt::format("LeftPanel/{}", row));
}

engine::Node* Player::FindCard(std::string_view playcardTemplateId) const {
    auto* list = game_.Core().UiService.UiCanvasHelper->FindCanvas<UiGangListCanvas>();
    if (!list) return nullptr;
    for (const auto& card : list->PlaycardElements()) {
        if (card && card->GetNode().IsActive() && card->GetTemplateId() == playcardTemplateId) return &card->GetNode();
    }
    return nullptr;
}

engine::Node& Player::CardOf(std::string_view playcardTemplateId) const {
    if (auto* card = FindCard(playcardTemplateId)) return *card;
    throw InvalidOperationException(fmt::format("No card of the gang list shows {}.", playcardTemplateId));
}

engine::Node& Player::ScrollToCard(std::string_view playcardTemplateId) {
    constexpr int MostLines = 20;
    engine::Node& reel = game_.Find("UiGangListCanvas/Panel/Reel");
    for (int line = 0; line < MostLines; ++line) {
        if (auto* card = FindCard(playcardTemplateId)) {
            const engine::Rect area = engine::Box::Of(*card).ScreenArea();
            if (engine::Box::Of(reel).ScreenArea().Intersection(area) == area) return *card;
        }
        game_.Wheel(reel, -1);
        game_.Settle();
    }
    throw InvalidOperationException(fmt::format("The gang list never shows {} whole.", playcardTemplateId));
}

std::string Player::TextsIn(engine::Node& node) {
    std::string texts;
    if (const auto* label = node.GetComponent<engine::Label>()) texts += label->Text + "\n";
    for (engine::Node* child : node.Children()) texts += TextsIn(*child);
    return texts;
}

std::vector<std::string> Player::TextsUnder(const engine::Rect& area, const std::vector<const engine::Node*>& except) {
    const auto shows = [](const engine::Node& node) {
        for (const engine::Node* at = &node; at; at = at->Parent()) {
            const auto* canvas = at->GetComponent<engine::Canvas>();
            const auto* group = at->GetComponent<engine::OpacityGroup>();
            if (!at->IsActiveSelf() || at->LocalScale().X * at->LocalScale().Y == 0) return false;
            if ((canvas && !canvas->IsEnabled()) || (group && group->IsEnabled() && group->Alpha <= 0)) return false;
        }
        return true;
    };
    std::vector<std::string> covered;
    for (const engine::Label* label : engine::Scene::Current().FindComponents<engine::Label>()) {
        const engine::Node& node = label->GetNode();
        if (!label->IsEnabled() || label->Text.empty() || !shows(node)) continue;
        if (std::ranges::any_of(except, [&](const engine::Node* part) { return part && node.IsWithin(*part); }))
            continue;
        const engine::Vec2 size = label->GetBox().Size();
        if (size.X <= 0 || size.Y <= 0) continue;
        const engine::Rect box = label->GetBox().ScreenArea();
        const engine::Vec2 perUnit{box.Width() / size.X, box.Height() / size.Y};
        for (const auto& line : label->Placed(size).Lines) {
            const engine::Rect drawn{
                box.Min + engine::Vec2{line.Bounds.Min.X * perUnit.X, line.Bounds.Min.Y * perUnit.Y},
                box.Min + engine::Vec2{line.Bounds.Max.X * perUnit.X, line.Bounds.Max.Y * perUnit.Y}};
            if (drawn.Overlaps(area)) {
                covered.push_back(node.Path() + ": " + label->Text);
                break;
            }
        }
    }
    return covered;
}

std::vector<std::string> Player::ArrowCoversNeedlessly(const UiTutorialUi& overlay,
                                                       std::vector<std::string>& unavoidable) {
    // The arrow slides along its control's side with its tip this far in from the control's corners, in design units.
    constexpr float CornerInset = 20;
    constexpr float StepPixels = 2;
    std::vector<std::string> needless;
    for (const auto& [width, height] : Sizes) {
        game_.Resize(width, height);
        engine::Node* control = overlay.WrappedElement();
        engine::Node* shaft = overlay.ArrowPointer().FindChild("Shaft");
        engine::Node* head = overlay.ArrowPointer().FindChild("Head");
        if (!overlay.IsArrowShown() || !control || !shaft || !head) break;
        const engine::Rect headArea = engine::Box::Of(*head).ScreenArea();
        const engine::Rect shaftArea = engine::Box::Of(*shaft).ScreenArea();
        const engine::Rect drawn{
            {std::min(headArea.Min.X, shaftArea.Min.X), std::min(headArea.Min.Y, shaftArea.Min.Y)},
            {std::max(headArea.Max.X, shaftArea.Max.X), std::max(headArea.Max.Y, shaftArea.Max.Y)}};
        const std::vector<const engine::Node*> except{control, &overlay.HintBubble()};
        const std::vector<std::string> covered = TextsUnder(drawn, except);
        if (covered.empty()) continue;

        // The head is wider along the control's side than it is long.
        const bool alongX = headArea.Width() > headArea.Height();
        const float headLength = std::min(headArea.Width(), headArea.Height());
        const engine::Vec2 headSize = engine::Box::Of(*head).Size();
        const float scale = std::max(headArea.Width(), headArea.Height()) / std::max(headSize.X, headSize.Y);
        const engine::Rect side = engine::Box::Of(*control).ScreenArea();
        const float lowest = (alongX ? side.Min.X : side.Min.Y) + CornerInset * scale + 1;
        const float highest = (alongX ? side.Max.X : side.Max.Y) - CornerInset * scale - 1;
        const float tip = alongX ? headArea.Center().X : headArea.Center().Y;
        const auto* canvas = control->GetComponentInParent<engine::Canvas>();
        const engine::Vec2 screenSize =
            canvas ? canvas->Outermost().FullSize() * canvas->Outermost().ScaleFactor() : engine::Vec2{};
        bool clears = false;
        for (float at = lowest; at <= highest && !clears; at += StepPixels) {
            const engine::Vec2 by = alongX ? engine::Vec2{at - tip, 0} : engine::Vec2{0, at - tip};
            const engine::Rect kept{drawn.Min + by - engine::Vec2{headLength, headLength},
                                    drawn.Max + by + engine::Vec2{headLength, headLength}};
            const bool onScreen =
                kept.Min.X >= 0 && kept.Min.Y >= 0 && kept.Max.X <= screenSize.X && kept.Max.Y <= screenSize.Y;
            clears = onScreen && TextsUnder(kept, except).empty();
        }
        for (const std::string& text : covered) {
            (clears ? needless : unavoidable).push_back(fmt::format("{}x{}: {}", width, height, text));
        }
    }
    game_.Resize(Sizes[0].Width, Sizes[0].Height);
    return needless;
}

std::string Player::TextAt(std::string_view path) const {
    return Dereference(game_.Find(path).GetComponent<engine::Label>()).Text;
}

void Player::WaitMinutes(double minutes) {
    for (int second = 0; second < static_cast<int>(minutes * 60); ++second) game_.Skip(TimeSpan::FromSeconds(1));
    game_.Wait(1);
}

StrategyHelpers& Player::World() const { return game_.Core().StrategyGameService.GameWorld->Strategy(); }

}  // namespace scorvex::test

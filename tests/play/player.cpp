#include "tests/play/player.h"

#include "client/core/game_services.h"
#include "client/ui/framework/canvas_helper.h"
#include "client/ui/framework/ui_canvas.h"
#include "client/ui/resources/language_helper.h"
#include "client/ui/screens/battle/battle_reward_states.h"
#include "client/ui/screens/gang/gang_list_canvas.h"
#include "client/ui/widgets/cards/card_element.h"
#include "client/ui/widgets/localization_setter.h"
#include "engine/scene/scene.h"
#include "engine/ui/box.h"
#include "engine/ui/label.h"
#include "engine/ui/ui_system.h"
#include "shared/world/game_world.h"
#include "shared/world/strategy/strategy_helpers.h"

namespace scorvex::test {

void Player::Shoot(std::string_view screen, const std::function<void(std::string_view language)>& check) {
    ShootAtEachSize(screen, Language);
    if (check) check(Language);
    // The screens before the game data have no language to switch; each start shoots them in its own. A popup
    // composes its texts once, as it opens, and the game changes language only in the settings, where none is open:
    // it is shot as it is.
    auto* languages = game_.FindCore() ? game_.Core().UiService.FindUiHelper<LanguageHelper>() : nullptr;
    if (!languages || languages->CurrentLanguage.empty() || game_.TryFind("UiPopupCanvas/Window")) return;
    const std::string other = Language == "en" ? "ru" : "en";
    SwitchLanguage(*languages, other);
    ShootAtEachSize(screen, other);
    if (check) check(other);
    SwitchLanguage(*languages, Language);
}

void Player::ShootPopup(std::string_view screen, const std::function<void()>& open) {
    ShootAtEachSize(screen, Language);
    auto* languages = game_.Core().UiService.FindUiHelper<LanguageHelper>();
    if (!languages || languages->CurrentLanguage.empty()) return;
    const std::string other = Language == "en" ? "ru" : "en";
    ClosePopup();
    SwitchLanguage(*languages, other);
    open();
    ShootAtEachSize(screen, other);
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

void Player::ShootAtEachSize(std::string_view screen, std::string_view language) {
    for (const auto& [width, height] : Sizes) {
        game_.Resize(width, height);
        game_.Step(2);
        game_.Screenshot(fmt::format("play-{}-{}-{}x{}", screen, language, width, height));
        for (const auto& label : game_.CutLabels()) {
            cut_.push_back(fmt::format("{} {} at {}x{}: {}", screen, language, width, height, label));
        }
    }
    game_.Resize(Sizes[0].Width, Sizes[0].Height);
    game_.Step(2);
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

std::string Player::TextAt(std::string_view path) const {
    return Dereference(game_.Find(path).GetComponent<engine::Label>()).Text;
}

void Player::WaitMinutes(double minutes) {
    for (int second = 0; second < static_cast<int>(minutes * 60); ++second) game_.Skip(TimeSpan::FromSeconds(1));
    game_.Wait(1);
}

StrategyHelpers& Player::World() const { return game_.Core().StrategyGameService.GameWorld->Strategy(); }

}  // namespace scorvex::test

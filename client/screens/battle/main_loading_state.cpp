/*
 * Takes the game from a finished battle back to the city behind a loading screen, and fills that
 * screen with a random tip. Entering the state silences the battle, and the end of the transition
 * starts LoadCity, which removes the battle's game instance, replaces the scene, frees unused
 * assets and moves on to the main state. That order matters: assets are unloaded only after the
 * new scene has had some frames to take up its own.
 */
#include "client/screens/battle/main_loading_state.h"

#include <array>
#include <string_view>

#include "base/text.h"
#include "client/core/battle_assets.h"
#include "client/core/core_service.h"
#include "client/core/services/sound/sound_manager.h"
#include "client/screens/background/background_canvas.h"
#include "client/screens/loading/loading_canvas.h"
#include "client/ui/framework/state_machine.h"
#include "client/ui/resources/language_helper.h"
#include "engine/assets/assets.h"
#include "engine/core/random.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene.h"
#include "engine/tasks/waits.h"
#include "engine/ui/input.h"
#include "shared/data/game_data.h"
#include "shared/data/strategy/dialogues.h"

namespace scorvex {
namespace {

constexpr std::string_view CityScene = "Scenes/CityScene";
/// Whatever the city still needs has been taken up by then.
constexpr int FramesBeforeUnloading = 5;
/// The game instances of a server battle and of an offline one; one of another class stays.
constexpr std::array<std::string_view, 2> BattleInstances = {"TacticalGameInstance", "TutorialTacticalGameInstance"};

}  // namespace

UiMainLoadingState::UiMainLoadingState(UiStateMachine& machine)
    : UiState(machine, Classes<UiBackgroundCanvas, UiLoadingTextCanvas>(), Classes<UiMainState>()) {}

void UiMainLoadingState::OnEnterForCanvases() {
    if (!IsCanvasesLoaded()) return;
    auto& background = Canvas<UiBackgroundCanvas>();
    // The text's order of 20 keeps it above the background's 10.
    background.SetSortingOrder(10);
    background.EnterToState(static_cast<UiState&>(*this));
    Canvas<UiLoadingTextCanvas>().SetSortingOrder(20);
}

void UiMainLoadingState::OnEnter() {
    UiState::OnEnter();
    engine::Input::Current().MultiTouch = false;
    NewSoundManager::Instance().StopAllAudioClips();
}

void UiMainLoadingState::OnTransitionEnded(const UiStateMoveTransition& transition) {
    UiState::OnTransitionEnded(transition);
    // The state being left hears the end of the move too: the way on to the city must not load the city again.
    if (transition.UiStateToMove == this) LoadCity().Forget();
}

engine::Task<> UiMainLoadingState::LoadCity() {
    auto& sounds = NewSoundManager::Instance();
    sounds.DropCameraController();
    sounds.ClearCacheSounds();

    // The battle's game instance ends with its component.
    engine::Node& core = CoreService().GetNode();
    for (const std::string_view name : BattleInstances) {
        // Walks a copy of the list, since destroying a component may change the list it is held
        // in.
        for (engine::Component* component : std::vector(core.Components().begin(), core.Components().end())) {
            if (component->TypeName() == name) component->Destroy();
        }
    }

    const engine::Handle<engine::Node> city =
        co_await engine::Assets::Current().LoadTemplateAsync(std::string(CityScene));
    // Thrown before the scene is replaced, so a missing city leaves the current scene loaded and
    // the main state is not entered.
    if (!city) throw InvalidOperationException(std::string("There is no scene ") + std::string(CityScene) + ".");
    engine::Scene::Current().Load(*city);
    // Comes after the city has replaced the battle's scene, and before the unloading, which can
    // then free what the templates held.
    TacticalGameInstanceExtend::DestroyBattleTemplates();

    for (int frame = 0; frame < FramesBeforeUnloading; ++frame) co_await engine::NextFrame();
    engine::Assets::Current().UnloadUnused();
    co_await engine::NextFrame();
    MoveToUiMainState();
}

// The advice

SCORVEX_COMPONENT(UiLoadingTextAdvice, engine::Component, forceSystemLanguage_)

void UiLoadingTextAdvice::OnCreated() { adviceText_ = GetComponent<engine::Label>(); }

engine::Label& UiLoadingTextAdvice::AdviceText() {
    // Looks the label up again when OnCreated has not run yet or found none.
    if (!adviceText_) adviceText_ = GetComponent<engine::Label>();
    return Dereference(adviceText_.Get());
}

void UiLoadingTextAdvice::SetGameData(GameData* data) {
    if (!data) return;
    if (forceSystemLanguage_) {
        const auto& languages = data->SupportedLanguages();
        // Relies on the order of the supported languages: Russian is expected at 1 and the default
        // at 0. With a single language in the list, choice 1 is out of range and the language
        // stays as it is.
        const std::size_t choice = LanguageHelper::UseRussianForPreloadedLocalization() ? 1 : 0;
        if (choice < languages.size()) data->SetLanguage(languages[choice]);
    }
    const auto& advice = data->GetAdviceStrings(false);
    if (advice.empty()) return;
    // The upper bound has to be exclusive: with 3 tips the index may be 0, 1 or 2. The check for
    // an empty list above keeps the range from being empty.
    const auto index = engine::RandomInt(0, static_cast<std::int32_t>(advice.size()));
    AdviceText().Text = Trim(advice[index].Text.Value());
}

}  // namespace scorvex

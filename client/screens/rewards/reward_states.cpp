/*
 * Drives the screens that hand a player new items, a new car or a season's league result. Each
 * constructor names the canvases its state shows and provides the parameter that the opener fills;
 * two of them also list the states they may move on to. In the reward window both presses on the
 * skip canvas end in Close, which asks the reward helper what is still waiting and then starts the
 * skin offer. That offer reads the item list the window was opened with, so the list must be set
 * before a close.
 */
#include "client/screens/rewards/reward_states.h"

#include "base/failures.h"
#include "client/core/core_service.h"
#include "client/net/bus/screen_events.h"
#include "client/screens/background/background_canvas.h"
#include "client/screens/rewards/car_reward_canvas.h"
#include "client/screens/rewards/reward_canvases.h"
#include "client/ui/framework/state_machine.h"
#include "client/ui/helpers/reward_helper.h"
#include "client/ui/models/playcard_data.h"
#include "client/ui/models/playcards_helper.h"
#include "client/ui/popups/popup_helper.h"
#include "shared/data/game_data.h"
#include "shared/data/strategy/global_settings.h"
#include "shared/data/strategy/items.h"
#include "shared/data/strategy/playcards.h"
#include "shared/world/game_world.h"
#include "shared/world/strategy/strategy_helpers.h"

namespace scorvex {

// Closing may present a playcard taken from the queue; without the route to its screen it would be taken, never shown.
UiRewardState::UiRewardState(UiStateMachine& machine)
    : UiState(machine, Classes<UiBackgroundCanvas, UiRewardReceivedCanvas, UiSkipCanvas>(),
              Classes<UiMainState, UiBankState, UiCarRewardState, UiPlaycardExpState, UiPlaycardUnlockedState>()) {
    Provide(StateParameters().ItemsWithQuantity);
}

const Shared<scorvex::ItemsWithQuantity>& UiRewardState::ItemsWithQuantity() const {
    return StateParameters().ItemsWithQuantity.Value();
}

void UiRewardState::OnLoaded() {
    UiState::OnLoaded();
    auto& skip = Canvas<UiSkipCanvas>();
    // These handlers are connected once, on load, and stay connected. Without the check, a press
    // raised while another state is current would close this one and move the machine on from
    // there.
    skip.NextCommand.Connect(*this, [this] {
        if (IsCurrentState()) NextStatePressed();
    });
    skip.SkipCommand.Connect(*this, [this] {
        if (IsCurrentState()) SkipPressed();
    });
}

void UiRewardState::Close() {
    auto& rewards = UiHelper<RewardHelper>();
    // A getter is asked only when those before it gave nothing. With a car and a playcard both
    // waiting, this close shows the car and does not ask for the playcard.
    if (const Text car = rewards.GetCarIdToShow()) {
        rewards.ShowCar(*car);
    } else if (const Text playcard = rewards.GetPlaycardIdToShow()) {
        rewards.ShowPlaycard(*playcard);
    } else if (const auto& experience = rewards.GetPlayCardsExpToShow(); experience && !experience->empty()) {
        rewards.ShowPlaycardsExp(experience);
    } else {
        StateMachine().MoveBack();
    }
    // Runs after whichever branch was taken, and Close does not wait for the player's answer to
    // it.
    TryToShowSkinPopUp().Forget();
}

engine::Task<> UiRewardState::TryToShowSkinPopUp() {
    const Shared<scorvex::ItemsWithQuantity> items = ItemsWithQuantity();
    const scorvex::GameData& gameData = GameData();
    // Whoever opened the window handed over what it lists; without it there is nothing to look for a skin in.
    if (!items) throw InvalidOperationException("The skin offer finds no ItemsWithQuantity to look in.");
    if (!gameData.GameFunctionalToggles().SkinReceivedPopUpToggle) co_return;
    const PlaycardSkinTemplate* skin = nullptr;
    // The first id that is a skin wins, and counts are not looked at: of a currency and two skins,
    // only the first skin met is offered.
    for (const auto& [id, count] : *items) {
        if (!id.empty() && gameData.HasPlaycardSkinTemplate(id)) {
            skin = gameData.FindPlaycardSkinTemplate(id);
            break;
        }
    }
    if (!skin) co_return;

    // A skin may have no owner among the playcards. The popup then gets an empty name, and
    // accepting it leads to the gang screen.
    const PlaycardTemplate* owner = gameData.GetPlaycardTemplates(false).Find(
        [&](const PlaycardTemplate& playcard) { return playcard.Skins.Contains(*skin); });
    Shared<strategy::PlaycardComponent> component;
    std::string name;
    if (owner) {
        component = UiPlaycardsHelper::FindPlaycardComponent(GameWorld().Strategy().Items, owner->Id);
        name = UiPlaycardsHelper::GetDefaultSkin(*owner).Item->DisplayName.Value();
    }
    const UiPopupResult result = co_await UiHelper<UiPopUpHelper>().ShowConfirm(
        Localization().SkinReceivedPopUpTitle(), Localization().SkinReceivedPopUpDescription(name));
    if (result.IsRejected()) co_return;

    Shared<PlaycardData> playcard;
    // The fighter's own screen needs both a component among the player's items and a playcard
    // decoded from its template id. If either is lacking, the gang screen opens with no playcard
    // chosen.
    if (component && StateParameters().PlaycardData.TryDecode(component->TemplateId, StateMachine(), playcard)) {
        StateMachine().MoveToUiPlaycardManagementState(std::move(playcard));
    } else {
        StateMachine().MoveToUiGangState(WeaponType::None, GangScreenMode::Gang, nullptr);
    }
}

UiCarRewardState::UiCarRewardState(UiStateMachine& machine) : UiState(machine, Classes<UiCarRewardCanvas>()) {
    Provide(StateParameters().CarTemplate);
}

// The reward helper moves on from here to the reward window, or to the fighters' experience, or back to the city when
// nothing is left to list; without those routes such a season's reward would leave the player on this screen.
UiLeagueRewardState::UiLeagueRewardState(UiStateMachine& machine)
    : UiState(machine, Classes<UiBackgroundCanvas, UiLeagueReward>(),
              Classes<UiRewardState, UiPlaycardExpState, UiMainState>()) {
    Provide(StateParameters().UiSeasonFinishedEvent);
}

const Shared<scorvex::UiSeasonFinishedEvent>& UiLeagueRewardState::UiSeasonFinishedEvent() const {
    return StateParameters().UiSeasonFinishedEvent.Value();
}

}  // namespace scorvex

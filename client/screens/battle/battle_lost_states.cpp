/*
 * Leads the player from a lost battle back to the main loading state. A battle given up shows one
 * notice and leaves once it is closed. The advice state lays a canvas of suggestions over the
 * background; a suggestion notes in the marker helper which state to open later, then raises
 * Closed, and the state, which listens to Closed, does the leaving. A separate icon component
 * draws items for the lost battle's screens.
 */
#include "client/screens/battle/battle_lost_states.h"

#include <limits>

#include "client/core/core_service.h"
#include "client/core/session/connection_service.h"
#include "client/screens/background/background_canvas.h"
#include "client/ui/framework/state_machine.h"
#include "client/ui/helpers/marker_helper.h"
#include "client/ui/models/playcards_helper.h"
#include "client/ui/popups/popup_helper.h"
#include "client/ui/resources/icons.h"
#include "client/ui/resources/resources.h"
#include "client/ui/scene/render_texture_camera_helper.h"
#include "client/ui/widgets/item_owners.h"
#include "client/ui/widgets/styled_button.h"
#include "engine/scene/fields.h"
#include "shared/data/accessors/localization_strings_getter.h"
#include "shared/data/game_data.h"
#include "shared/data/strategy/items.h"
#include "shared/data/strategy/playcards.h"
#include "shared/world/game_world.h"
#include "shared/world/strategy/strategy_components.h"
#include "shared/world/strategy/strategy_helpers.h"

namespace scorvex {

// A battle given up

UiBattleLostState::UiBattleLostState(UiStateMachine& machine) : UiState(machine, {}, Classes<UiMainLoadingState>()) {}

// The notice runs as a task of its own, so the steps after it do not wait for the player to close
// it. Started missions are looked for only while the connection is up.
void UiBattleLostState::OnEnter() {
    UiState::OnEnter();
    ShowBattleLostMessage();
    if (CoreService().ConnectionService.IsConnected()) CoreService().StrategyGameService.LookForStartedMissions();
    RenderTextureCameraHelper::Instance().UnSubscribeAll(RenderType::ValentineMiddleCard);
}

void UiBattleLostState::ShowBattleLostMessage() { ShowThenLeave().Forget(); }

engine::Task<> UiBattleLostState::ShowThenLeave() {
    const auto& texts = Localization();
    co_await UiHelper<UiPopUpHelper>().ShowNotification(texts.BattleWasAbandoned(), texts.PoorConnectionOrStars(),
                                                        texts.BackToMainButton());
    MoveToUiMainLoadingState();
}

// The advice

UiBattleLoseAdviceState::UiBattleLoseAdviceState(UiStateMachine& machine)
    : UiState(machine, Classes<UiBackgroundCanvas, UiMainBattleLostAdviceCanvas>(), Classes<UiMainLoadingState>()) {}

void UiBattleLoseAdviceState::OnLoaded() {
    UiState::OnLoaded();
    // The canvas only raises Closed and leaves the move to this state. A Closed that comes while
    // another state is current is ignored, so it cannot drive the machine away from there.
    Canvas<UiMainBattleLostAdviceCanvas>().Closed.Connect(*this, [this] {
        if (IsCurrentState()) MoveToMain();
    });
}

void UiBattleLoseAdviceState::OnEnterForCanvases() {
    // Canvas needs loaded canvases, so nothing is ordered before that. The advice at 20 lies above
    // the background at 10.
    if (!IsCanvasesLoaded()) return;
    auto& background = Canvas<UiBackgroundCanvas>();
    background.SetSortingOrder(10);
    background.EnterToState(static_cast<UiState&>(*this));
    Canvas<UiMainBattleLostAdviceCanvas>().SetSortingOrder(20);
}

void UiBattleLoseAdviceState::OnEnter() {
    UiState::OnEnter();
    // The tutorial has advice of its own.
    if (!GameWorld().Strategy().Player.IsTutorialCompleted()) MoveToUiMainLoadingState();
}

SCORVEX_COMPONENT(UiMainBattleLostAdviceCanvas, UiCanvas, gunButton_, carButton_, heroButton_, closeButton_)

void UiMainBattleLostAdviceCanvas::Initialize() {
    UiCanvas::Initialize();
    gunButton_->OnClick.Connect(*this, [this] { OnGunPressed(); });
    carButton_->OnClick.Connect(*this, [this] { OnCarPressed(); });
    heroButton_->OnClick.Connect(*this, [this] { OnHeroPressed(); });
    closeButton_->Clicked.Connect(*this, [this] { OnClosePressed(); });
}

void UiMainBattleLostAdviceCanvas::OnGunPressed() {
    // The choice is stored first because OnClosePressed raises Closed, whose handler starts the
    // move away. The car and hero choices keep the same order.
    UiHelper<UiMarkerHelper>().stateToOpenAfterBattleLost = StateMachine().GetState(NameOfClass<UiGangState>());
    OnClosePressed();
}

void UiMainBattleLostAdviceCanvas::OnCarPressed() {
    UiHelper<UiMarkerHelper>().stateToOpenAfterBattleLost = StateMachine().GetState(NameOfClass<UiCasinoWheelState>());
    OnClosePressed();
}

void UiMainBattleLostAdviceCanvas::OnHeroPressed() {
    // Only a strictly lower level replaces the choice: levels 7, 3, 3 pick the second fighter.
    // With an empty squad weakest stays null.
    const Entity* weakest = nullptr;
    std::int32_t lowest = std::numeric_limits<std::int32_t>::max();
    for (const Entity* playcard : UiPlaycardsHelper::GetSquadPlaycards(GameWorld())) {
        const std::int32_t level = playcard->RequireComponent<strategy::PlaycardComponent>().Level;
        if (level < lowest) {
            lowest = level;
            weakest = playcard;
        }
    }
    // The lookup comes first, so that a fighter the game data lacks leaves no half-made choice for the city.
    const PlaycardTemplate* playcard =
        weakest ? &GameData().GetPlaycardTemplate(weakest->RequireComponent<strategy::PlaycardComponent>().TemplateId)
                : nullptr;
    auto& markers = UiHelper<UiMarkerHelper>();
    markers.stateToOpenAfterBattleLost = StateMachine().GetState(NameOfClass<UiPlaycardManagementState>());
    // Written even when null, so that an empty squad does not leave a fighter from an earlier
    // choice in place.
    markers.playCardTemplate = playcard;
    OnClosePressed();
}

void UiMainBattleLostAdviceCanvas::OnClosePressed() { Closed.Raise(); }

// The icon

SCORVEX_COMPONENT(UiItemIconForLoseScreenComponent, UiDataOwnerComponent, iconSize_, isEnabled_)

void UiItemIconForLoseScreenComponent::OnDataUpdated() {
    // While disabled, neither the base's update nor the picture runs. ChangeEnableMode only sets
    // the flag, so its effect shows at the next data update.
    if (!isEnabled_) return;
    UiDataOwnerComponent::OnDataUpdated();
    auto* owner = OwnerAs<UiItemDataOwner>();
    const ItemTemplate* item = owner ? owner->ItemTemplate() : nullptr;
    if (!item) return LoadingSpriteProcessFinished(UiResourcesHelper::TransparentSprite());

    const bool isScore = item->Id == ItemIds::Score;
    switch (iconSize_) {
        case IconSize::Small:
            ShowSprite(isScore ? UiResourcesHelper::LoadAsync("Icons/Items/Score_Lose_small")
                               : UiIconHelper::GetSmallIcon(item))
                .Forget();
            return;
        case IconSize::Big:
            ShowSprite(isScore ? UiResourcesHelper::LoadAsync("Icons/Items/Score_Lose_big")
                               : UiIconHelper::GetBigIcon(item))
                .Forget();
            return;
    }
    // Both sizes return above, so this is reached only when iconSize_ holds a value outside the
    // enum.
    throw ArgumentOutOfRangeException("iconSize");
}

}  // namespace scorvex

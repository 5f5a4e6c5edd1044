/*
 * Runs the hub's top panel: resource counters, shortcuts into the bank, the back button, the
 * cheat-mode tools and the tutorial's overlay parts. Initialize connects the buttons and
 * subscribes to world events, which refresh the counters as resources change. EnterToState then
 * decides from the current state which buttons are visible, and keeps that state in currentState_
 * for the title and the left panel's blocker. isCheatsEnabled_ governs the logs and cheats buttons
 * as well as the frame-rate readout, which OnUpdate samples and UpdateFps prints.
 */
#include "client/screens/hub/top_panel/top_panel_canvas.h"

#include <algorithm>

#include <fmt/format.h>

#include "base/build_parameters.h"
#include "client/core/core_service.h"
#include "client/core/platform.h"
#include "client/net/bus/message_broker.h"
#include "client/net/bus/world_events.h"
#include "client/screens/hub/city_widgets.h"
#include "client/screens/hub/hub_state.h"
#include "client/ui/framework/canvas_helper.h"
#include "client/ui/framework/state_machine.h"
#include "client/ui/framework/ui_class.h"
#include "client/ui/notices/connection_indicator.h"
#include "client/ui/popups/popup_blob.h"
#include "client/ui/resources/colors.h"
#include "client/ui/resources/resources.h"
#include "client/ui/widgets/follower.h"
#include "engine/core/engine.h"
#include "engine/core/time.h"
#include "engine/scene/fields.h"
#include "shared/data/battle/maps.h"
#include "shared/data/game_data.h"
#include "shared/data/model/localization_string.h"
#include "shared/data/strategy/campaign.h"
#include "shared/data/strategy/cars.h"
#include "shared/data/strategy/items.h"
#include "shared/data/strategy/leagues.h"
#include "shared/data/strategy/playcards.h"
#include "shared/data/strategy/purchases.h"
#include "shared/data/strategy/raids.h"
#include "shared/data/strategy/shop.h"
#include "shared/data/strategy/training.h"
#include "shared/events/item_events.h"
#include "shared/events/player_events.h"
#include "shared/world/game_world.h"
#include "shared/world/strategy/strategy_components.h"
#include "shared/world/strategy/strategy_helpers.h"

namespace scorvex {
namespace {

// The readout is rewritten about four times a second, though frames are sampled on every update in
// cheat mode.
constexpr float FpsPeriodSeconds = 0.25f;

// Both limits are exclusive, and red is tested first, so it must be the lower one. With limits 48
// and 54, a rate of 47 is red, 48 is gold and 54 is white.
engine::Color FpsColor(float fps, float red, float yellow) {
    if (fps < red) return UiColor::RedButtonBackColor;
    if (fps < yellow) return UiColor::GoldColor;
    return engine::Color::White();
}

// The name serves both as the prefab's file name and as the new node's name, which Part quotes in
// its error.
engine::Node& InstantiateTutorialPart(std::string_view name, engine::Node& parent) {
    const auto path = "Prefabs/Tutorial/" + std::string(name);
    const auto prefab = UiResourcesHelper::LoadTemplate(path);
    if (!prefab) throw InvalidOperationException("The tutorial has no layout " + path);
    engine::Node& part = engine::Instantiate(*prefab, &parent);
    part.SetName(std::string(name));
    return part;
}

/// A component of the part, or of its node at `path`.
template <class T>
T& Part(const engine::Node& node, std::string_view path = {}) {
    // An empty path means the node itself. A missing child and a missing component end in the same
    // exception, so a layout that lacks a part fails here and not later in the tutorial.
    const engine::Node* holder = path.empty() ? &node : node.FindChild(path);
    T* found = holder ? holder->GetComponent<T>() : nullptr;
    if (!found) {
        throw InvalidOperationException(
            fmt::format("The tutorial's {} has no {} at '{}'", node.Name(), NameOfClass<T>(), path));
    }
    return *found;
}

bool RoutesTo(const UiState& state, const std::string& stateName) {
    return std::ranges::count(state.PossibleRoutesSet, stateName) > 0;
}

}  // namespace

SCORVEX_COMPONENT(UiTopPanelCanvas, UiCanvas, centerPanel_, dronesButton_, dronesText_, tournamentMoneyButton_,
                  tournamentMoneyText_, moneyButton_, moneyText_, goldButton_, goldText_, cheatsButton_,
                  fullScreenButton_, backButton_, stateNameText_, logsButton_, logsBranchNameText_, logFpsText_,
                  blobHint_, uiBlockerForLeftPanel_, emptyBlock_)

void UiTopPanelCanvas::Initialize() {
    UiCanvas::Initialize();
    IgnoreChildCanvases = true;

    dronesButton_->Clicked.Connect(*this, [this] { StateMachine().MoveToUiBankState(BankMode::Drones); });
    moneyButton_->Clicked.Connect(*this, [this] { StateMachine().MoveToUiBankState(BankMode::Bucks); });
    goldButton_->Clicked.Connect(*this, [this] { StateMachine().MoveToUiBankState(BankMode::Gold); });
    cheatsButton_->Clicked.Connect(*this, [this] { StateMachine().MoveToUiCheatsState(); });
    backButton_->Clicked.Connect(*this, [this] { StateMachine().MoveBack(); });
    // The indicator's own logs button gives way to this one, which opens the same popup.
    logsButton_->Clicked.Connect(*this, [this] {
        if (auto* indicator = UiCanvasHelper().FindCanvas<UiConnectionIndicator>()) indicator->SendLogs();
    });
    if (auto* indicator = UiCanvasHelper().FindCanvas<UiConnectionIndicator>()) indicator->HideLogs();

    logsBranchNameText_->Text = std::string(BuildParameters::Branch());
    logsButton_->GetNode().SetActive(isCheatsEnabled_);
    cheatsButton_->GetNode().SetActive(isCheatsEnabled_);
    UpdateResources();
    const auto target = static_cast<float>(engine::Engine::Current().TargetFrameRate);
    // With a target of 60 frames per second, gold begins below 54 and red below 48.
    yellowFps_ = target * 0.9f;
    redFps_ = target * 0.8f;
    fullScreenButton_->GetNode().SetActive(Platform::IsWebGLBrowser);

    uiBlockerForLeftPanel_->Clicked.Connect(*this, [this] { CloseLeftPanel(); });
    CloseLeftPanel();

    MessageBroker::Strategy.Receive<StrategyGameWorldStateEvent>().Subscribe(
        *this, [this](const auto&) { UpdateResources(); });
    MessageBroker::Strategy.Receive<ItemsChangedEvent>().Subscribe(*this, [this](const auto&) { UpdateResources(); });
    MessageBroker::Strategy.Receive<CheatModeChangedEvent>().Subscribe(
        *this, [this](const CheatModeChangedEvent& event) { OnCheatModeChangedEvent(event); });
}

void UiTopPanelCanvas::UpdateResources() {
    // Events can arrive before the game world exists. The texts then stay as they are until a
    // later event or state change calls this again.
    if (!StrategyGameService().GameWorld) return;
    auto& city = GameWorld().Strategy();
    const std::int32_t gangLevel = city.Player.GangLevel();
    // Takes the largest allowance among the rows the gang has reached, so the table need not be
    // sorted. For example, with rows of level 1 for 3 drones, 5 for 6 and 10 for 8, a gang of
    // level 7 gets 6. If no row is reached, the maximum is 0.
    std::int32_t maximum = 0;
    for (const auto& row : GameData().GetDronesByGangLevels()) {
        if (row.GangLevel <= gangLevel) maximum = std::max(maximum, row.MaximumQuantity);
    }
    goldText_->Text = std::to_string(city.Player.RealMoney());
    tournamentMoneyText_->Text = std::to_string(city.Items.GetQuantity("TournamentMoney"));
    moneyText_->Text = std::to_string(city.Player.Money());
    // Reads as charges held over the maximum, such as 4/6. The held quantity is not clamped to the
    // maximum.
    dronesText_->Text = fmt::format("{}/{}", city.Items.GetQuantity("DroneCharge"), maximum);
}

void UiTopPanelCanvas::EnterToState(UiState& state) {
    // Must be set before UpdateStateName, which throws when there is no current state.
    currentState_ = &state;
    UpdateStateName();
    UpdateResources();
    // Read again on entry, before the logs and cheats buttons below depend on it.
    isCheatsEnabled_ = StrategyGameService().IsCheatsEnabled;

    const bool isMain = state.IsExactly<UiMainState>();
    const bool isTournament = state.IsExactly<UiTournamentState>();
    const bool isBank = state.IsExactly<UiBankState>();
    const bool isSelfDriven = state.Is<ISelfDrivenUiState>();
    fullScreenButton_->GetNode().SetActive(isMain && Platform::IsWebGLBrowser);
    emptyBlock_->SetActive(state.IsExactly<UiBattleState>());
    dronesButton_->GetNode().SetActive(state.IsExactly<UiGlobalMapState>() || isMain || isBank ||
                                       state.IsExactly<UiBankItemInfoState>());
    // A lot priced in chips, as a tournament shop's case, shows the chips held beside its price.
    const ShopLot* lot = StateParameters().ShopLot.Value();
    // The state is tested along with the lot, so a lot left in the parameters does not bring up
    // the chips elsewhere. Lot, cost and item may each be null and are checked in that order.
    const bool pricedInChips = state.IsExactly<UiBankItemInfoState>() && lot && lot->Cost && lot->Cost->Item &&
                               lot->Cost->Item->Id == "TournamentMoney";
    tournamentMoneyButton_->GetNode().SetActive(isTournament || pricedInChips);
    // Bucks give way to chips in the tournament state, but a lot priced in chips shows both.
    moneyButton_->GetNode().SetActive(!isTournament);
    backButton_->GetNode().SetActive(!state.Is<IAnchorUiState>() && !isSelfDriven);
    logsButton_->GetNode().SetActive(isCheatsEnabled_);
    // The button moves to the cheats state, so it appears where the current state has a route
    // there.
    cheatsButton_->GetNode().SetActive(isCheatsEnabled_ && !isSelfDriven &&
                                       RoutesTo(state, NameOfClass<UiCheatsState>()));
    // The bank is named separately, so the panel stays up there whether or not the bank lists a
    // route to itself.
    centerPanel_->SetActive(isBank || RoutesTo(state, NameOfClass<UiBankState>()));
}

// CloseLeftPanel goes by currentState_ and not by the state passed in, so it takes effect while
// that pointer still names the main state, before the next EnterToState replaces it.
void UiTopPanelCanvas::ExitFromState(UiState&) { CloseLeftPanel(); }

void UiTopPanelCanvas::Hide() {
    UiCanvas::Hide();
    blobHint_->Close();
}

void UiTopPanelCanvas::UpdateStateName() {
    if (!currentState_) throw ArgumentNullException("currentState");
    const UiState& state = *currentState_;
    const auto* name = GameData().FindLocalizationString(state.Name());
    // A state without a localized name has its title disabled, so the previous state's text does
    // not linger.
    stateNameText_->SetEnabled(name != nullptr);
    if (name) stateNameText_->Text = name->Text.Value();
}

// Outside the main state this does nothing, as the left panel belongs to that state.
void UiTopPanelCanvas::ShowUiBlockerForLeftPanel() {
    if (currentState_ && currentState_->IsExactly<UiMainState>()) uiBlockerForLeftPanel_->GetNode().SetActive(true);
}

void UiTopPanelCanvas::CloseLeftPanel() {
    // The same test as in ShowUiBlockerForLeftPanel; it also covers calls made before any state
    // has been entered.
    if (!currentState_ || !currentState_->IsExactly<UiMainState>()) return;
    uiBlockerForLeftPanel_->GetNode().SetActive(false);
    if (auto* main = currentState_->As<UiMainState>()) main->CloseLeftPanel();
}

void UiTopPanelCanvas::OnCheatModeChangedEvent(const CheatModeChangedEvent& event) {
    // Besides the two buttons, this flag starts or stops the frame sampling in OnUpdate.
    isCheatsEnabled_ = event.CheatModeEnabled;
    logsButton_->GetNode().SetActive(isCheatsEnabled_);
    cheatsButton_->GetNode().SetActive(isCheatsEnabled_);
}

void UiTopPanelCanvas::OnUpdate() {
    if (!isCheatsEnabled_) return;
    // Unscaled time keeps the reading true to real frames when game time is slowed or paused. The
    // array is a ring: once full, each new sample overwrites the oldest.
    fpsDeltaTimes_[fpsIndex_] = engine::Time::UnscaledDelta();
    if (++fpsIndex_ >= FpsArraySize) fpsIndex_ = 0;
    if (timer_.TimeIsElapsed(FpsPeriodSeconds)) UpdateFps();
}

void UiTopPanelCanvas::UpdateFps() {
    // The first figure comes from the longest frame in the ring, the second from the mean frame.
    // If one frame took 0.05 s and the others 0.02 s, the first reads 20 and the second somewhat
    // under 50.
    const float longest = *std::ranges::max_element(fpsDeltaTimes_);
    float sum = 0;
    for (const float each : fpsDeltaTimes_) sum += each;
    // Slots not yet written are zero: a rate of 0 stands for them rather than a division by zero.
    const float low = longest > 0 ? 1 / longest : 0;
    const float average = sum > 0 ? 1 / (sum / FpsArraySize) : 0;
    // Colours are chosen from the exact rates, while the printed numbers are cut to whole ones:
    // with a gold limit of 54, a rate of 53.9 prints as 53 in gold. Single digits are padded, so 7
    // prints as 07.
    logFpsText_->Text = fmt::format(
        "<color={}>{:02}</color> / <color={}>{:02}</color>",
        UiColorHelper::GetRgbHexCode(FpsColor(low, redFps_, yellowFps_), "#"), static_cast<int>(low),
        UiColorHelper::GetRgbHexCode(FpsColor(average, redFps_, yellowFps_), "#"), static_cast<int>(average));
}

// The overlay goes under the panel itself, its full-size holder: the panel's first child is the left panel's blocker,
// hidden until that panel opens.
UiTopPanelCanvas::TutorialArrowParts UiTopPanelCanvas::InstantiateTutorialArrow() {
    // Each call makes new copies and keeps no record of them, so the caller has to hold on to the
    // parts returned.
    engine::Node& blocker = InstantiateTutorialPart("TutorialBlocker", GetNode());
    engine::Node& arrow = InstantiateTutorialPart("TutorialArrow", GetNode());
    auto& image = Part<engine::Graphic>(blocker);
    // The shade is set here and replaces whatever colour the layout gives the blocker.
    image.Color = UiColor::TransparencyBlack35;
    return {blocker, image, arrow, Part<UiRectTransformFollower>(arrow)};
}

UiTopPanelCanvas::TutorialHintParts UiTopPanelCanvas::InstantiateTutorialHint() {
    engine::Node& hint = InstantiateTutorialPart("TutorialHint", GetNode());
    // The follower and the popup blob both sit on the child node named Bubble. Renaming it in the
    // layout makes this throw.
    return {hint, Part<UiRectTransformFollower>(hint, "Bubble"), Part<scorvex::PopUpBlob>(hint, "Bubble")};
}

UiTopPanelCanvas::TutorialInfoParts UiTopPanelCanvas::InstantiateTutorialInfo() {
    engine::Node& info = InstantiateTutorialPart("TutorialInfo", GetNode());
    // The label and the button are found by their node names, so the layout must keep InfoText and
    // InfoButton.
    return {info, Part<engine::Label>(info, "InfoText"), Part<engine::Button>(info, "InfoButton")};
}

}  // namespace scorvex

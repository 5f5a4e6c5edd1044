/*
 * Runs the UI's share of each frame and keeps the registry of helpers that are looked up by class.
 * `Initialize` has the layer fill the roots; `Update` then goes from layout and state machine,
 * through the connection checks, to the once-a-second work and the input. Helpers keep a reference
 * to the service and reach the core through it, so they must not outlive it. Subscribers are held
 * by handles, not owned, and drop out when they die.
 */
#include "client/core/ui_service.h"

#include <algorithm>

#include "base/class_name.h"
#include "client/core/core_service.h"
#include "client/core/services/analytics/analytics_helper.h"
#include "client/core/ui_layer.h"
#include "client/net/logging/game_log.h"
#include "engine/tasks/task.h"
#include "engine/ui/ui_system.h"

namespace scorvex {

UiHelper::UiHelper(scorvex::UiService& uiService) : UiService(uiService), CoreService(uiService.CoreService) {}

GameWorld& UiHelper::GameWorld() const { return *StrategyGameService().GameWorld; }
const GameData& UiHelper::GameData() const { return CoreService.GameData(); }
StrategyGameService& UiHelper::StrategyGameService() const { return CoreService.StrategyGameService; }

UiService::UiService(scorvex::CoreService& service, IUiLayer& layer)
    : CoreService(service), Layer(layer), log_(GameLogManager::Default().GetLogger<UiService>(LogGroup::GameServices)) {
    engine::UnobservedTaskFailure().Connect(*this, [this](const std::exception_ptr& e) { OnException(e); });
}

void UiService::OnException(const std::exception_ptr& e) {
    if (log_.IsErrorEnabled()) log_.Error("async exception " + FailureTypeName(e) + " occured.", e);
}

void UiService::Initialize() { Layer.CreateRoots(*this); }

void UiService::Shutdown() {
    while (!uiHelpers_.empty()) {
        // The local dies at the end of each turn of the loop, so a helper's destructor can still
        // look up the older helpers and use the roots.
        const auto helper = std::move(uiHelpers_.back().Helper);  // unlisted before its destructor runs
        uiHelpers_.pop_back();
    }
    UiTutorial = nullptr;
    UiStateMachine = nullptr;
    UiCanvasHelper = nullptr;
    ComicsController = nullptr;
}

void UiService::Update() {
    // The player resizes our window as in the editor, so the canvases follow the screen on every build.
    Layer.UpdateResolution();
    Layer.UpdateStateMachine();

    auto& connection = CoreService.ConnectionService;
    if (connection.GameState() < ConnectionState::Connected) return;
    connection.CheckGameState();
    if (!connection.HasLiveState()) return;

    // The timer starts without a mark, so the first frame to get here passes at once. After a long
    // stall one round is made, not one for each second missed.
    if (timeElapser_.TimeIsElapsed(1)) {
        EachSecondUpdate();
        if (auto* analytics = FindUiHelper<AnalyticsHelper>()) analytics->EachSecondUpdate();
    }
    Layer.UpdateInput();
}

void UiService::EachSecondUpdate() {
    auto& connection = CoreService.ConnectionService;
    connection.CheckLastUpdateTime();
    // The state is read again after the check above, and must equal `Connected`, whereas `Update`
    // also lets later states through.
    if (connection.GameState() == ConnectionState::Connected) CallEachSecondUpdateReceivers();
}

void UiService::CallEachSecondUpdateReceivers() {
    std::erase_if(eachSecondUpdateReceivers_, [](const auto& receiver) { return !receiver; });
    // The walk goes over a copy, because a receiver may subscribe another and so reallocate the
    // list; the newcomer is first called in the next round. Each handle is tested again, as an
    // earlier receiver may have destroyed a later one.
    for (const auto receivers = eachSecondUpdateReceivers_; const auto& receiver : receivers) {
        if (receiver) receiver->EachSecondUpdate();
    }
}

bool UiService::IsUiRaycasted() const { return engine::UiSystem::Current().IsPointerOverUi(); }
bool UiService::IsCityUiState() const { return Layer.IsCityState(); }
bool UiService::IsBattleUiState() const { return Layer.IsBattleState(); }

void UiService::SubscribeEachSecondUpdate(IEachSecondUpdateReceiver& subscriber) {
    const auto name = "subscriber " + ClassName(typeid(subscriber));
    if (IsSubscribedOnEachSecondUpdate(subscriber)) {
        throw InvalidOperationException(name + " already subscribed on EachSecondUpdate");
    }
    const engine::Handle<IEachSecondUpdateReceiver> handle(subscriber);
    // An empty handle would be dropped silently by the next round, so the caller learns of it
    // here.
    if (!handle) throw ArgumentException(name + " must be a living Owner", "subscriber");
    eachSecondUpdateReceivers_.push_back(handle);
}

bool UiService::IsSubscribedOnEachSecondUpdate(const IEachSecondUpdateReceiver& subscriber) const {
    return std::ranges::any_of(eachSecondUpdateReceivers_,
                               [&](const auto& receiver) { return receiver.Get() == &subscriber; });
}

UiHelper& UiService::Add(HelperEntry entry) {
    RequireNotNull(entry.Helper, "uiHelper");
    if (FindHelper(*entry.Type)) {
        throw InvalidOperationException("uiHelper " + ClassName(*entry.Type) + " is already registered.");
    }
    // Growing the list moves only the owning pointers, so references handed out earlier stay
    // valid.
    return *uiHelpers_.emplace_back(std::move(entry)).Helper;
}

UiHelper* UiService::FindHelper(const std::type_info& type) const {
    // The match is on the exact class, which the casts in the header rely on: a helper registered
    // under a derived class is not found by its base.
    const auto found = std::ranges::find_if(uiHelpers_, [&](const HelperEntry& entry) { return *entry.Type == type; });
    return found == uiHelpers_.end() ? nullptr : found->Helper.get();
}

UiHelper& UiService::UiHelper(const std::type_info& type) const {
    if (auto* helper = FindHelper(type)) return *helper;
    throw InvalidOperationException("can't find uiHelper by type " + ClassName(type) +
                                    ", try to register it before use. Use AddUiHelper(uiHelper) to register UiHelper.");
}

bool UiService::OfferUiHelpers(ServiceRequest& request) const {
    return std::ranges::any_of(uiHelpers_,
                               [&](const HelperEntry& entry) { return entry.Offer(request, *entry.Helper); });
}

bool UiService::GetService(ServiceRequest& request) const { return CoreService.GetService(request); }

}  // namespace scorvex

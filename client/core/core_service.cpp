/*
 * Builds the client's services, joins them to the message bus in a fixed order and hands them out
 * by type through `GetService`. Once the game is loaded, `OnGameInitialized` picks a profile name
 * if there is none, stores the values of the first start and links a battle that is already there.
 * From then on the handlers turn world events into screens, analytics and custom state. Names from
 * outside pass through one filter before they are used.
 */
#include "client/core/core_service.h"

#include "base/class_name.h"
#include "client/core/accounts/social_api.h"
#include "client/core/game_instance.h"
#include "client/core/loading/game_data_loader.h"
#include "client/core/loading/game_settings.h"
#include "client/core/platform.h"
#include "client/core/services/analytics/analytics_helper.h"
#include "client/core/services/sound/sound_manager.h"
#include "client/core/session/strategy_game_instance.h"
#include "client/core/session/tactical_game_instance.h"
#include "client/core/ui_layer.h"
#include "client/net/bus/message_broker.h"
#include "client/net/bus/ui_events.h"
#include "client/net/bus/world_events.h"
#include "client/net/logging/game_log.h"
#include "engine/device/device.h"
#include "shared/commands/strategy/shop_commands.h"
#include "shared/data/game_data.h"
#include "shared/events/item_events.h"
#include "shared/events/playcard_events.h"
#include "shared/events/player_events.h"
#include "shared/events/shop_events.h"
#include "shared/world/game_world.h"
#include "shared/world/strategy/strategy_helpers.h"

namespace scorvex {
namespace {

constexpr const char* DefaultName = "Scorvex";
constexpr std::size_t MaxNameLength = 16;

bool IsNameCharacter(char32_t c) {
    const bool isLatin = (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z');
    // Ё and ё lie outside the contiguous range from А to я in Unicode, so they need tests of their
    // own.
    const bool isCyrillic = (c >= U'А' && c <= U'я') || c == U'Ё' || c == U'ё';
    return isLatin || isCyrillic || IsAsciiDigit(c);
}

// The cut comes before the filter, so the result can be shorter than the limit: if 4 of the first
// 16 characters are spaces, 12 are left, however long the name was.
std::string ProfileNameFrom(std::string_view name) {
    return CoreService::CheckUserName(TruncateUtf16(name, MaxNameLength));
}

bool IsLocalhost(std::string_view name) { return EqualsIgnoreCase(name, "localhost"); }

}  // namespace

// Members are initialised in the order of their declaration, whatever the order of this list.
// `GameDataLoader` reads `ConnectionService` and `GameSettings`, so both must be declared before
// it. The services receive `*this` while it is unfinished: their constructors may keep the
// reference but must not use members that come later.
CoreService::CoreService(Shared<scorvex::GameSettings> gameSettings, scorvex::GameInstance& gameInstance,
                         IUiLayer& uiLayer)
    : GameInstance(gameInstance),
      GameSettings(std::move(gameSettings)),
      UiService(*this, uiLayer),
      ConnectionService(*this, GameSettings),
      StrategyGameService(*this),
      TacticalGameService(*this),
      GameDataLoader(
          std::make_shared<scorvex::GameDataLoader>(ConnectionService.ServerApi, GameSettings->GameDataHash)),
      CustomState(StrategyGameService),
      Notifications(*this),
      MatchmakerService(*this),
      GameActions(uiLayer),
      log_(GameLogManager::Default().GetLogger<CoreService>(LogGroup::GameCore)) {
    // The bus delivers in the order of subscription, so this order is that of the reactions to an event.
    UiService.Initialize();
    ConnectionService.Subscribe();
    StrategyGameService.Subscribe();
    TacticalGameService.Subscribe();
    ItemsCache = uiLayer.CreateItemsCache(*this);
    Notifications.Subscribe();
    MatchmakerService.Subscribe();
    NewSoundManager::Instance().SetCoreService(*this);
    // Coming last, the handlers of this class run after those of the services above for the same
    // event.
    Subscribe();
}

// The body runs while all members still exist, so the UI is shut down with its services in place,
// and the cache goes before the members are destroyed.
CoreService::~CoreService() {
    UiService.Shutdown();
    ItemsCache = nullptr;
    EndLifetime();
}

void CoreService::Subscribe() {
    auto& strategy = MessageBroker::Strategy;
    strategy.Receive<ItemsChangedEvent>().Subscribe(*this, [this](const auto& event) { OnItemsChangedEvent(event); });
    strategy.Receive<PlaycardUpgradedEvent>().Subscribe(*this,
                                                        [this](const auto& event) { OnPlaycardUpgradedEvent(event); });
    MessageBroker::StrategyCommand.Receive<CommandExecutedEvent>().Subscribe(
        *this, [this](const auto& event) { OnCommandExecutedEvent(event); });
    strategy.Receive<GangLevelChangedEvent>().Subscribe(
        *this, [this](const auto& event) { CustomState.SetCustomState(CustomStateKey::GangLevel, event.GangLevel); });
}

// Requires the game data to be loaded. `GetService` tests for that instead and reports absence.
GameData& CoreService::GameData() const { return *GameDataLoader->GameData; }

engine::Node& CoreService::GetNode() const { return GameInstance.GetNode(); }

// Three ways out: true when something was offered, false when the type is known but its object
// does not exist yet, and an exception for a type that nobody here provides.
bool CoreService::GetService(ServiceRequest& request) const {
    const auto offerIfPresent = [&](const auto& service) { return service && request.Offer(*service); };
    // These three types return at once even when absent. Otherwise a request made too early would
    // run on to the exception at the end.
    if (request.Wants<UiStateMachine>()) return offerIfPresent(UiService.UiStateMachine);
    if (request.Wants<scorvex::GameWorld>()) return offerIfPresent(StrategyGameService.GameWorld);
    if (request.Wants<scorvex::GameData>()) return offerIfPresent(GameDataLoader->GameData);

    auto& self = const_cast<CoreService&>(*this);  // the lookup changes nothing, but what it finds is there to be used
    // The first to accept the request ends the chain, so the order decides who answers when
    // several could: the battle before the strategy game, and this object only after the UI
    // service.
    if (request.Offer(self.TacticalGameService) || request.Offer(self.StrategyGameService) ||
        request.Offer(self.UiService) || request.Offer(self) || UiService.OfferUiHelpers(request)) {
        return true;
    }
    throw NotImplementedException(TrimEnd(ClassName(request.Type().PointerType()), "*"));
}

void CoreService::OnGameInitialized() {
    if (!CustomState.ContainsKey(CustomStateKey::ProfileName)) {
        // The name may arrive much later, from a web profile for example, hence the guard on this
        // object's lifetime. `ProfileName` is set only after the server agrees, so a refused name
        // leads to another try at the next initialisation.
        GetDefaultName(engine::WhileAlive(*this, [this](const std::string& name) { ChangeProfileName(name); }));
    }
    StoreFirstStartValues();
    StrategyGameService.CheckStartedMissions();
    UiService.Layer.StartTutorialIfUnfinished();

    auto* battle = GetNode().GetComponent<TacticalGameInstance>();
    if (battle && battle->IsEnabled()) battle->UpdateParentServiceProvider(*ConnectionService.StrategyGameInstance);
}

void CoreService::StoreFirstStartValues() {
    const auto storeOnce = [this](CustomStateKey key, Value value) {
        // A key that exists is never overwritten, which keeps the values of the first start
        // through later ones. A value that could not be had, such as the attribution id without
        // analytics, can still be stored in a later run.
        if (!CustomState.ContainsKey(key)) CustomState.SetCustomState(key, std::move(value));
    };
    const auto* analytics = UiService.FindUiHelper<AnalyticsHelper>();
    if (Platform::IsMobileDevice && analytics) storeOnce(CustomStateKey::attributionId, analytics->AttributionId());
    if (Platform::IsWebGLBrowser) {
        storeOnce(CustomStateKey::socialNetworkPlatform,
                  static_cast<std::int32_t>(SocialAPI::Instance().CurrentService()));
    }
    storeOnce(CustomStateKey::AppFirstStart, ConnectionService.ServerTime);
}

// On mobile and desktop the callback runs before this returns; in a browser it runs whenever the
// profile answer comes. A missing user or profile, or a device that calls itself localhost, leads
// to the default name.
void CoreService::GetDefaultName(std::function<void(std::string)> callback) {
    log_.Info("GetDefaultName");
    if (!callback) return;

    if (Platform::IsMobile) {
        const auto user = SocialAPI::Instance().GetLocalUser();
        if (user && user->IsAuthenticated && !IsLocalhost(user->UserName))
            return callback(ProfileNameFrom(user->UserName));
        log_.Info(user ? "The local user is not authenticated." : "There is no local user.");
        callback(DefaultName);
    } else if (Platform::IsWebGL) {
        auto& social = SocialAPI::Instance();
        // The lambda holds the logger and a copy of the callback but not `this`, because the
        // answer may come after this object is gone.
        social.GetProfile(social.CurrentService(), [&log = log_, callback](const std::optional<UserProfile>& profile) {
            if (profile) log.Debug("coreService : GetDefaultName locale " + profile->locale);
            callback(profile ? ProfileNameFrom(profile->name) : DefaultName);
        });
    } else {
        const auto machine = engine::Device::DescribeSystem().Name;
        callback(IsLocalhost(machine) ? DefaultName : ProfileNameFrom(machine));
    }
}

std::string CoreService::CheckUserName(std::string_view name) {
    // In UTF-32 each element is a whole code point. Filtering the bytes of UTF-8 would tear
    // Cyrillic letters apart. "Max_01!" becomes "Max01", and "!!!" leaves nothing, so the default
    // name is used.
    auto characters = ToUtf32(name);
    std::erase_if(characters, std::not_fn(IsNameCharacter));
    return characters.empty() ? DefaultName : ToUtf8(characters);
}

// The name is copied in upper case, so the pending call does not rely on the caller's view. State
// and event wait for the server's consent, and the state is set first so that listeners who read
// it find the new name.
void CoreService::ChangeProfileName(std::string_view newName) {
    const auto name = ToUpper(newName);
    StrategyGameService.PlayerApiService.ChangeProfileName(name).Then(*this, [this, name](bool isChanged) {
        if (!isChanged) return;
        CustomState.SetCustomState(CustomStateKey::ProfileName, name);
        MessageBroker::Ui.Publish(UiPlayerNameIsChangedEvent{.newName = name});
    });
}

void CoreService::OnItemsChangedEvent(const ItemsChangedEvent& event) {
    if (event.ItemTemplateId == ItemIds::Premium1Day) {
        StrategyGameService.TryConvertPremium();
    } else if (event.ItemTemplateId == ItemIds::TournamentPass) {
        StrategyGameService.TryConvertTournamentPass();
    }
    // The conversions above are tried at each change, but what follows is for items the player had
    // none of. A car going from 0 to 1 is announced; from 1 to 2 it is not.
    if (event.OriginalQuantity > 0) return;

    const auto& item = GameData().GetItemTemplate(event.ItemTemplateId);
    if (item.Type == ItemType::Car) {
        UiService.Layer.CarAdded(item.Id);
    } else if (item.Type == ItemType::Playcard) {
        UiService.Layer.PlaycardAdded(item.Id);
        if (auto* analytics = UiService.FindUiHelper<AnalyticsHelper>()) analytics->PlaycardUnlockedAdd(item.Id);
    }
}

void CoreService::OnPlaycardUpgradedEvent(const PlaycardUpgradedEvent& event) {
    UiService.Layer.MoveToUiPlaycardLevelUpState(OrEmpty(event.PlaycardTemplateId));
    if (auto* analytics = UiService.FindUiHelper<AnalyticsHelper>()) {
        // What is reported is the level of the gang, read from the world at this moment, not that
        // of the card.
        analytics->GangLevelUppedAdd(StrategyGameService.GameWorld->Strategy().Player.GangLevel());
    }
    UiService.Layer.CheckIfLocationIsUnlocked();
}

void CoreService::OnCommandExecutedEvent(const CommandExecutedEvent& event) {
    if (!event.CommandTypeIs<CompleteInAppPurchaseCommand>() && !event.CommandTypeIs<AcceptSpecialOfferCommand>())
        return;

    // The tokens and the purchase are separate events of one command, so the decision waits until
    // all have been seen and their order does not matter. Two applied tokens and a bought offer
    // open the list with two entries; without the purchase nothing opens.
    bool isOfferBought = false;
    std::vector<const UpgradeTokenTemplate*> tokens;
    for (const auto& raised : event.Events) {
        isOfferBought |= raised.Is<SpecialOfferBoughtEvent>();
        if (const auto* applied = raised.As<UpgradeTokenAppliedEvent>()) {
            // The list holds pointers into the game data, which must stay loaded as long as the
            // screen uses them.
            tokens.push_back(&GameData().GetUpgradeTokenTemplate(applied->TemplateId));
        }
    }
    if (isOfferBought && !tokens.empty()) UiService.Layer.MoveToUiPlaycardLevelUpListState(std::move(tokens));
}

}  // namespace scorvex

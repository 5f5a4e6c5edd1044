/*
 * Implements IUiLayer, the interface through which the core reaches the screens without including
 * their headers. CreateRoots comes first: it stores the UiService and builds the canvas helper,
 * the state machine and the tutorial, to which the other methods pass their calls on. AddUiHelpers
 * then registers the helpers that the notification, marker, location, reward and input calls look
 * up by type. The layer itself holds no state but the pointer to that service.
 */
#include "client/app/ui_layer.h"

#include "client/app/application.h"
#include "client/core/core_service.h"
#include "client/core/game_instance.h"
#include "client/core/services/analytics/analytics_helper.h"
#include "client/screens/background/background_canvas.h"
#include "client/screens/dialogue/video_comics.h"
#include "client/screens/loading/loading_canvas.h"
#include "client/screens/tutorial/tutorial.h"
#include "client/screens/tutorial/tutorial_ui.h"
#include "client/ui/framework/canvas_helper.h"
#include "client/ui/framework/state_machine.h"
#include "client/ui/helpers/buff_helper.h"
#include "client/ui/helpers/dynamic_links_helper.h"
#include "client/ui/helpers/league_helper.h"
#include "client/ui/helpers/local_notification_helper.h"
#include "client/ui/helpers/location_helper.h"
#include "client/ui/helpers/marker_helper.h"
#include "client/ui/helpers/process_helper.h"
#include "client/ui/helpers/rating_helper.h"
#include "client/ui/helpers/reward_helper.h"
#include "client/ui/helpers/single_campaign_helper.h"
#include "client/ui/helpers/skin_set_helper.h"
#include "client/ui/helpers/special_offers_helper.h"
#include "client/ui/helpers/tournament_helper.h"
#include "client/ui/models/items_cache.h"
#include "client/ui/popups/popup_helper.h"
#include "client/ui/resources/language_helper.h"
#include "client/ui/widgets/input_helper.h"

namespace scorvex {
namespace {

class UiLayer final : public IUiLayer {
public:
    std::vector<std::string> StateParameterTypes() const override { return StateParameters::TypeNames(); }

    Text LinkString(std::string_view parameterType) const override {
        return Dereference(Machine().Parameters.Find(parameterType)).LinkString;
    }

    // Works on the game instance's own canvases and does not touch ui_, so it can run before
    // CreateRoots.
    void PrepareStartupCanvases(GameInstance& gameInstance) override {
        const auto prepare = [](UiCanvas& canvas) {
            canvas.GetNode().SetActive(true);
            canvas.Hide();
        };
        prepare(*gameInstance.UiBackgroundCanvas);
        prepare(*gameInstance.UiLoadingTextCanvas);
    }

    void CreateRoots(UiService& uiService) override {
        // From here on the methods that go through ui_ or Machine() can be used.
        ui_ = &uiService;
        uiService.ComicsController = std::make_shared<ComicsController>(uiService);
        uiService.UiCanvasHelper = std::make_shared<UiCanvasHelper>(uiService);
        // The table of screens is built here and handed over as a temporary, so the state machine
        // is its only holder.
        uiService.UiStateMachine = std::make_shared<UiStateMachine>(uiService, RegisterStates());
        uiService.UiTutorial = std::make_shared<UiTutorial>(uiService);
        // Comes last, when all four roots are assigned and can be reached through the service.
        uiService.UiCanvasHelper->Initialize();
    }

    Shared<ItemsCache> CreateItemsCache(CoreService& coreService) override {
        return std::make_shared<ItemsCache>(coreService);
    }

    /// The bus delivers in the order of subscription, so the order matters.
    void AddUiHelpers(UiService& uiService) override {
        // Other methods of this class look up InputHelper, UiPopUpHelper, UiMarkerHelper,
        // LocationHelper and RewardHelper by type. Their lines here are what those look-ups rely
        // on.
        uiService.AddUiHelper<AnalyticsHelper>();
        uiService.AddUiHelper<DynamicLinksHelper>();
        uiService.AddUiHelper<ProcessHelper>();
        uiService.AddUiHelper<LanguageHelper>();
        uiService.AddUiHelper<LocationHelper>();
        uiService.AddUiHelper<LocalNotificationHelper>();
        uiService.AddUiHelper<PlaycardSkinSetHelper>();
        uiService.AddUiHelper<RatingHelper>();
        uiService.AddUiHelper<RewardHelper>();
        uiService.AddUiHelper<SingleCampaignHelper>();
        uiService.AddUiHelper<TournamentHelper>();
        uiService.AddUiHelper<UiBuffHelper>();
        uiService.AddUiHelper<UiLeagueHelper>();
        uiService.AddUiHelper<UiMarkerHelper>();
        uiService.AddUiHelper<UiPopUpHelper>();
        uiService.AddUiHelper<UiSpecialOffersHelper>();
        uiService.AddUiHelper<InputHelper>();
    }

    /// The canvas helper has given it the core service already, like every canvas of the start-up scene.
    void AttachLoadingCanvas(CoreService&) override {}

    void UpdateResolution() override { ui_->UiCanvasHelper->UpdateResolution(); }
    void UpdateStateMachine() override { Machine().Update(); }
    void UpdateInput() override { ui_->UiHelper<InputHelper>().Update(); }

    bool IsCityState() const override { return Machine().IsCityState(); }
    bool IsBattleState() const override { return Machine().IsBattleState(); }
    void MoveToUiWaitBattleState() override {
        // A screen that goes only where it decides refuses the move anyway: the start-up and the battle's screens
        // reach the wait, or the battle, by themselves.
        const UiState* current = Machine().CurrentState();
        // With no current screen the move goes ahead: only an existing one that drives itself
        // holds it back.
        if (current && current->Is<ISelfDrivenUiState>()) return;
        Machine().MoveToUiWaitBattleState();
    }

    void MoveToUiPlaycardLevelUpState(const std::string& playcardTemplateId) override {
        // As above: the upgrade that ends a skipped tutorial comes while the start-up is current.
        const UiState* current = Machine().CurrentState();
        if (current && current->Is<ISelfDrivenUiState>()) return;
        // The card is looked up only after the check above, so a refused move does not need the
        // template to be in the items cache.
        Machine().MoveToUiPlaycardLevelUpState(ui_->CoreService.ItemsCache->PlaycardCardsData.At(playcardTemplateId));
    }

    void MoveToUiPlaycardLevelUpListState(std::vector<const UpgradeTokenTemplate*> tokens) override {
        // The vector is handed over, but the templates it points to are not owned by it. They have
        // to live as long as the screen uses them.
        Machine().MoveToUiPlaycardLevelUpListState(std::move(tokens));
    }

    void ShowNotification(const std::string& title, const std::string& description) override {
        ui_->UiHelper<UiPopUpHelper>().ShowNotification(title, description);
    }

    void CarAdded(const std::string& id) override { ui_->UiHelper<UiMarkerHelper>().CarAdded(id); }
    void PlaycardAdded(const std::string& id) override { ui_->UiHelper<UiMarkerHelper>().PlaycardAdded(id); }
    void CheckIfLocationIsUnlocked() override { ui_->UiHelper<LocationHelper>().CheckIfLocationIsUnlocked(); }
    void RequestPendingRewards() override { ui_->UiHelper<RewardHelper>().RequestPendingRewards(); }

    // This question and the next two methods may come before CreateRoots. They then answer no, or
    // do nothing, instead of following a null pointer.
    bool IsTutorial() const override { return ui_ && ui_->UiTutorial && ui_->UiTutorial->IsTutorial(); }
    bool IsBlockedByTutorial() const override { return ui_ && ui_->UiTutorial && ui_->UiTutorial->IsBlocked(); }
    void HideTutorialOverlay() override {
        // The && binds before the ?:, so the overlay is asked for only when both the service and
        // the tutorial exist. The overlay itself may be null as well, which the if covers.
        if (auto* overlay = ui_ && ui_->UiTutorial ? ui_->UiTutorial->TutorialUi() : nullptr) overlay->HideAll();
    }
    void StartTutorialIfUnfinished() override {
        // Unlike the queries above, this needs the roots to exist already.
        auto& tutorial = *Dereference(ui_).UiTutorial;
        // A finished tutorial is left without Init. Otherwise Init has to come before the first
        // update of the tutorial's interface.
        if (UiTutorial::IsTutorialCompleted(ui_->CoreService.StrategyGameService.GameWorld.get())) return;
        tutorial.Init();
        tutorial.UpdateTutorialUi();
    }

private:
    // Fetched from the service at each call rather than stored, so the layer keeps no second
    // pointer to the state machine.
    UiStateMachine& Machine() const { return *Dereference(ui_).UiStateMachine; }

    // Not owned: the service given to CreateRoots has to outlive the calls made through this
    // pointer. Null until then.
    UiService* ui_ = nullptr;
};

}  // namespace

// The caller owns the new layer, which is not yet tied to a service. GameStarter passes it
// straight to GameInstance::Init.
std::unique_ptr<IUiLayer> CreateUiLayer() { return std::make_unique<UiLayer>(); }

}  // namespace scorvex

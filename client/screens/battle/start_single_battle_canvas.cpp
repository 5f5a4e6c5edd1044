/*
 * Decides whether a campaign squad can go to battle and, on a press, starts the mission.
 * EnterToState turns the state parameters into template ids, SetData stores them, and UpdateUi
 * looks up the player's items for them and shows either the button or what is missing. The item
 * ids found by those checks stay in playCardsSet_ and carSet_, and the start sends them later, so
 * the checks have to run before a press. The start is a coroutine held in run_, which keeps a
 * second press out and lets StopStart drop it.
 */
#include "client/screens/battle/start_single_battle_canvas.h"

#include <algorithm>

#include "client/core/core_service.h"
#include "client/core/services/sound/sound_manager.h"
#include "client/core/session/connection_service.h"
#include "client/screens/tutorial/tutorial.h"
#include "client/ui/framework/state_machine.h"
#include "client/ui/framework/state_parameters.h"
#include "client/ui/helpers/single_campaign_helper.h"
#include "client/ui/models/playcard_data.h"
#include "client/ui/models/playcards_helper.h"
#include "client/ui/popups/popup_helper.h"
#include "engine/scene/fields.h"
#include "engine/tasks/waits.h"
#include "shared/data/accessors/localization_strings_getter.h"
#include "shared/data/game_data.h"
#include "shared/data/strategy/campaign.h"
#include "shared/data/strategy/cars.h"
#include "shared/data/strategy/playcards.h"
#include "shared/world/game_world.h"
#include "shared/world/strategy/strategy_components.h"
#include "shared/world/strategy/strategy_helpers.h"

namespace scorvex {
namespace {

const char* TrueOrFalse(bool value) { return value ? "True" : "False"; }

}  // namespace

SCORVEX_COMPONENT(UiStartSingleBattleCanvas, UiCanvas, battleButton_, buttonText_, missingLabel_)

void UiStartSingleBattleCanvas::Initialize() {
    UiCanvas::Initialize();
    battleButton_->Clicked.Connect(*this, [this] { StartPressed(); });
}

void UiStartSingleBattleCanvas::EnterToState(UiState&) {
    std::vector<std::string> playcards;
    std::string car;
    if (const Shared<SquadData>& squad = StateParameters().SquadData.Value()) {
        for (const auto& member : squad->Squad) {
            // An empty place still adds an empty id, so that the list keeps the order and number
            // of the places.
            playcards.push_back(member && member->PlaycardTemplate ? member->PlaycardTemplate->Id : std::string());
        }
        if (squad->CarTemplate) car = squad->CarTemplate->Id;
    }
    SetData(StateParameters().CampaignMission.Value(), std::move(playcards), std::move(car));
}

void UiStartSingleBattleCanvas::UpdateLocalization() {
    UiCanvas::UpdateLocalization();
    buttonText_->Text = Localization().BattlePrepareSearchButton();
    missingLabel_->Text = MissingParts();  // what the squad lacks, in the new language
}

// The arguments are taken by value, so the Reset below cannot empty them even if they were copied
// from this canvas's own fields.
void UiStartSingleBattleCanvas::SetData(const CampaignMission* missionTemplate, std::vector<std::string> playCards,
                                        std::string carId) {
    Reset();
    singleMissionTemplate_ = missionTemplate;
    playCardsSetId_ = std::move(playCards);
    carSetId_ = std::move(carId);
    UpdateUi();
}

void UiStartSingleBattleCanvas::Reset() {
    singleMissionTemplate_ = nullptr;
    playCardsSetId_.clear();
    playCardsSet_.clear();
    carSetId_.clear();
    carSet_ = 0;
}

void UiStartSingleBattleCanvas::UpdateUi() {
    // The three checks run in full before they are combined. CarCheck and PlayCardsCheck also fill
    // carSet_ and playCardsSet_, and joining the calls with && would skip the later ones after a
    // first failure.
    const bool missionIsOk = MissionCheck();
    const bool carIsOk = CarCheck();
    const bool playCardsIsOk = PlayCardsCheck();
    if (Log().IsEnabled(LogSeverity::Debug)) {
        Log().Debug(std::string("missionIsOk ") + TrueOrFalse(missionIsOk) + " carIsOk " + TrueOrFalse(carIsOk) +
                    " playCardsIsOk " + TrueOrFalse(playCardsIsOk));
    }
    const bool show = missionIsOk && carIsOk && playCardsIsOk;
    if (battleButton_->GetNode().IsActiveSelf() != show) battleButton_->GetNode().SetActive(show);
    // Where the button would stand, what the squad still lacks.
    lacksFighters_ = missionIsOk && !playCardsIsOk;
    // Without a mission neither lack is reported, so the button and the message are both hidden.
    lacksCar_ = missionIsOk && !carIsOk;
    missingLabel_->Text = MissingParts();
    // The label's parent is switched, not the label itself; MissingText asks IsActive for that
    // reason, since it takes the parents into account.
    Dereference(missingLabel_->GetNode().Parent()).SetActive(lacksFighters_ || lacksCar_);
}

std::string UiStartSingleBattleCanvas::MissingParts() const {
    std::string missing;
    if (lacksFighters_) missing = Localization().CampaignSquadNeedsFighters();
    // With both parts lacking, the fighters' text comes first and the car's follows on a new line;
    // with the car alone there is no leading line break.
    if (lacksCar_) missing += (missing.empty() ? "" : "\n") + Localization().CampaignSquadNeedsCar();
    return missing;
}

bool UiStartSingleBattleCanvas::CarCheck() {
    // This return leaves carSet_ untouched; it is 0 then, because SetData resets it before storing
    // an empty id.
    if (carSetId_.empty()) return false;
    carSet_ = UiPlaycardsHelper::FindItemId(GameWorld().Strategy().Items, carSetId_);
    return carSet_ > 0;
}

bool UiStartSingleBattleCanvas::PlayCardsCheck() {
    playCardsSet_.clear();
    // A list shorter than the squad fails at once, with the set of item ids already emptied.
    if (playCardsSetId_.size() < SquadData::Size) return false;
    for (const std::string& id : playCardsSetId_) {
        if (id.empty()) continue;
        const std::int32_t itemId = PlayCardAvailabilityCheck(id);
        // Ids that lead to the same item count once. For a squad of four, the templates A, B, C, C
        // give three item ids, and the check fails.
        if (itemId > 0 && std::ranges::find(playCardsSet_, itemId) == playCardsSet_.end()) {
            playCardsSet_.push_back(itemId);
        }
    }
    return playCardsSet_.size() == SquadData::Size;
}

std::int32_t UiStartSingleBattleCanvas::PlayCardAvailabilityCheck(std::string_view playCardTemplateId) const {
    if (playCardTemplateId.empty()) return 0;
    return UiPlaycardsHelper::FindItemId(GameWorld().Strategy().Items, playCardTemplateId);
}

bool UiStartSingleBattleCanvas::HaveOccupiedPlaycards() const {
    // Busy fighters do not hide the button, as UpdateUi does not ask for them; they are refused at
    // the press.
    const auto& items = GameWorld().Strategy().Items;
    return std::ranges::any_of(playCardsSetId_, [&](const std::string& id) {
        const Entity* playcard = id.empty() ? nullptr : UiPlaycardsHelper::FindPlaycardEntity(items, id);
        return playcard && playcard->HasComponent<OccupationComponent>();
    });
}

// One start at a time: presses while one waits would each send a start of their own.
void UiStartSingleBattleCanvas::StartPressed() {
    // The task stays pending through the waits for the connection and through the request to the
    // server, so this one test covers the whole start.
    if (run_.IsPending()) return;
    run_ = StartSingleBattlePressed();
    run_.Forget();
}

void UiStartSingleBattleCanvas::StopStart() {
    run_.Stop();
    run_ = {};
}

engine::Task<> UiStartSingleBattleCanvas::StartSingleBattlePressed() {
    const auto& connection = CoreService().ConnectionService;
    while (connection.IsDisconnected()) co_await engine::NextFrame();
    while (!connection.IsSynced()) co_await engine::NextFrame();

    const auto texts = Localization();
    // Checked after the waits, so that the fighters are judged by the synced world and not by what
    // it held at the press.
    if (HaveOccupiedPlaycards()) {
        // The notice is not awaited: the start ends here, and the button can be pressed again
        // while the notice is still up.
        UiHelper<UiPopUpHelper>()
            .ShowNotification(texts.PlaycardIsOccupiedPopUpTitle(), texts.PlaycardIsOccupiedPopUpDescription())
            .AsTask()
            .Forget();
        co_return;
    }
    NewSoundManager::Instance().PlaySound(sound::SoundEventUi::Click_SearchFight);
    // Read after the waits, so a Reset in the meantime gives null and the start ends quietly.
    const CampaignMission* mission = singleMissionTemplate_;
    if (!mission) co_return;
    if (GameData().TutorialSettings().TutorialCampaignMissions.Contains(*mission)) {
        // The tutorial plays its missions offline.
        Dereference(StateMachine().UiService.UiTutorial).StartTutorialMission(mission->Id);
        co_return;
    }
    // Until the server has answered, so that a second press cannot ask again.
    co_await UiHelper<SingleCampaignHelper>().StartMission(*mission, playCardsSet_, carSet_).IgnoreFault().AsTask();
}

}  // namespace scorvex

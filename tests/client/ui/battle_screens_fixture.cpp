#include "tests/client/ui/battle_screens_fixture.h"

#include <fmt/format.h>
#include <gmock/gmock.h>

#include "client/core/core_service.h"
#include "client/screens/background/background_canvas.h"
#include "client/screens/battle/battle_hud_canvas.h"
#include "client/screens/battle/battle_playcard_info_canvas.h"
#include "client/screens/battle/battle_prepare_canvas.h"
#include "client/screens/battle/battle_registration.h"
#include "client/screens/battle/reward_receipts.h"
#include "client/screens/battle/round_info_canvas.h"
#include "client/screens/hub/hub_registration.h"
#include "client/screens/playcard/experience_canvas.h"
#include "client/ui/framework/state_machine.h"
#include "client/ui/models/playcard_data.h"
#include "client/ui/resources/language_helper.h"
#include "client/ui/widgets/cards/card_element.h"
#include "engine/assets/assets.h"
#include "shared/data/battle/abilities.h"
#include "shared/data/battle/battle_settings.h"
#include "shared/data/game_data.h"
#include "shared/data/strategy/playcards.h"
#include "shared/world/tactical/tactical_components.h"

namespace scorvex {

// The first list names the canvases a state shows, the second the states it can move on to. This
// one shows nothing and leads to the other three, each of which leads back only here.
UiTestBattleHomeState::UiTestBattleHomeState(UiStateMachine& machine)
    : UiState(machine, {}, Classes<UiTestBattleState, UiTestBattleScoreState, UiTestBattlePrepareState>()) {}

UiTestBattlePrepareState::UiTestBattlePrepareState(UiStateMachine& machine)
    : UiState(machine, Classes<UiBackgroundCanvas, UiBattlePrepareCanvas, UiTopPanelCanvas>(),
              Classes<UiTestBattleHomeState>()) {}

UiTestBattleScoreState::UiTestBattleScoreState(UiStateMachine& machine)
    : UiState(machine, Classes<UiBackgroundCanvas, UiScoreReceivedCanvas, UiPlaycardExperienceReceivedCanvas>(),
              Classes<UiTestBattleHomeState>()) {}

UiTestBattleState::UiTestBattleState(UiStateMachine& machine)
    : UiState(machine,
              Classes<UiBackgroundCanvas, UiBattleStrategyCanvas, UiBattlePlaycardInfoCanvas,
                      UiBattleAdditionalInfoCanvas, UiTopPanelCanvas>(),
              Classes<UiTestBattleHomeState>()) {}

}  // namespace scorvex

namespace scorvex::test {
namespace {

// The property is made on first use and then kept, so a HUD that has subscribed to it still hears
// the values of later refreshes. Replacing the pointer would cut it off.
template <class T>
void Put(UiBattleStateModel::PropertyMap<T>& map, std::int32_t index, T value) {
    auto& slot = map[index];
    if (!slot) slot = std::make_shared<ReactiveProperty<T>>();
    slot->Set(std::move(value));
}

// Splits the combined flags into one entry per status, lowest bit first: a fighter both stunned
// and rooted gives two entries.
UiBattleStateModel::StatusList StatusesOf(const BattleEntity& entity) {
    UiBattleStateModel::StatusList list;
    for (std::uint32_t bit = 1; bit <= static_cast<std::uint32_t>(EffectStatus::Placeholder); bit <<= 1) {
        if (HasAnyFlag(entity.StatusEffects(), static_cast<EffectStatus>(bit))) {
            list.push_back(static_cast<EffectStatus>(bit));
        }
    }
    // The list is never empty: a fighter without any status carries a single None.
    if (list.empty()) list.push_back(EffectStatus::None);
    return list;
}

// Finds the first ability that comes from the given source, or null. The pointer is borrowed from
// the fighter, which is why AbilitiesOf makes copies.
const Ability* Provided(const BattleEntity& entity, IdentityType type, const GameData& data) {
    const auto abilities = entity.Abilities();
    if (!abilities) return nullptr;
    for (const auto& ability : *abilities) {
        if (!ability->ProvidedBy || ability->ProvidedBy->Type != type) continue;
        const auto* found = data.FindAbilityTemplate(ability->TemplateId);
        // An item's ability counts even if it is passive or its template is unknown. A fighter's
        // own counts only with a known template that is not passive.
        if (type == IdentityType::UtilityItem || (found && !found->IsPassive())) return ability.get();
    }
    return nullptr;
}

}  // namespace

BattleScreensFixture::BattleScreensFixture() {
    // Registration happens here so that derived fixtures and tests can still add their own
    // components and states before Start.
    RegisterHubComponents(Components());
    RegisterBattleScreenComponents(Components());
    Components()
        .Add<UiBackgroundCanvas, UiCardElement, PlaycardCardElement, PlaycardExperienceElement,
             UiPlaycardExperienceReceivedCanvas>();
    States.Add<UiTestBattleHomeState>();
    States.Add<UiTestBattleState>();
    States.Add<UiTestBattleScoreState>();
    States.Add<UiTestBattlePrepareState>();
}

BattleScreensFixture::~BattleScreensFixture() {
    if (!Battle) return;
    // Model is a member of this class and is destroyed before the base fixture, so the HUD has to
    // let go of it now. The canvas may be absent, as a battle can be started without entering its
    // screen.
    if (auto* hud = Canvases().FindCanvas<UiBattleStrategyCanvas>()) hud->Unsubscribe();
    // The battle's world goes with the fixture; nothing may read it afterwards.
    Core().TacticalGameService.GameWorld = nullptr;
}

void BattleScreensFixture::StartBattle(const std::string& mapId, int seed) {
    Battle = std::make_unique<BotBattle>(mapId, seed);
    Battle->SpawnStartingSquad(TeamId::Team1);
    Battle->SpawnMissionEnemies();
    Battle->Start();
    auto& service = Core().TacticalGameService;
    // The empty deleter makes this a loan: Battle stays the owner of the world, and the service
    // must drop the pointer before Battle is gone.
    service.GameWorld = Shared<GameWorld>(std::shared_ptr<GameWorld>(&Battle->World(), [](GameWorld*) {}));
    service.PlayerTeam = TeamId::Team1;
    // The battle's scene holds the shading of the screen's edge.
    if (!shading_) shading_ = engine::Instantiate(*engine::Assets::Current().LoadTemplate("Battle/Shared/EdgeShading"));
    // The model is filled before any screen opens, so the HUD finds a property for each fighter
    // when it subscribes.
    Refresh();
}

void BattleScreensFixture::EnterBattleScreen() {
    Machine().MoveTo(Machine().GetState("UiTestBattleState"));
    Settle();
    ASSERT_TRUE(Canvases().FindCanvas<UiBattleStrategyCanvas>()) << testing::PrintToString(TakeErrors());
    // The bubble of short messages lives on the top panel, which has loaded by now.
    Popups().Init();
}

void BattleScreensFixture::EnterBattle() {
    // A battle that the test has started itself, on another map or seed, is kept.
    if (!Battle) StartBattle();
    EnterBattleScreen();
    auto& hud = Hud();
    hud.UpdateEndTurnTimer(static_cast<std::int32_t>(Player.Data->BattleSettings().TurnTime.TotalSeconds()), true);
    hud.UpdateTimer();
    // The fighters' own abilities come first and those of their items second. All three lists have
    // one entry per fighter in the same order, with null where there is no ability.
    hud.SetPlaycards(PlaycardsOf(true), AbilitiesOf(false), AbilitiesOf(true), true);
    hud.SetPlaycards(PlaycardsOf(false), {}, {}, false);
    Model.IsInteractable.Set(true);
    Model.IsMineTurnNow.Set(true);
    Model.FreeActionPointCount.Set(4);
    // Needs at least one fighter in the player's squad.
    Model.CurrentSelectedBattleEntity.Set(Team(true).front());
    hud.Subscribe(Model);
    // The action is set only after the binding, so that it reaches the HUD as a change.
    Model.CurrentActionType.Set(UiBattleStateModel::ActionType::Move);
    // The count is already 4 from before the binding. It is forced so that the subscribed HUD is
    // told of it although the value stays the same.
    Model.FreeActionPointCount.SetForced(4);
    Settle();
    hud.UpdateTimer();  // the first tick
}

void BattleScreensFixture::LeaveBattleScreen() {
    // The state is asked to move itself on, as a self-driven state does, whereas on entry the
    // machine is told where to go.
    Machine().GetState("UiTestBattleState").DriveTo("UiTestBattleHomeState");
    Settle();
}

// The order of the list is the squad index used throughout. Fallen fighters are not filtered out
// here, so the places of the others do not shift because of this method.
std::vector<BattleEntityRef> BattleScreensFixture::Team(bool mine) const {
    std::vector<BattleEntityRef> team;
    for (const auto& entity : Battle->Helpers().Playcards.List()) {
        if ((entity.Side() == TeamId::Team1) == mine) team.push_back(Battle->Helpers().Playcards.Find(entity.Id()));
    }
    return team;
}

void BattleScreensFixture::Refresh() {
    const auto& data = Battle->Data();
    // The templates are appended below and would double with each refresh. The property maps need
    // no clearing, as Put overwrites them by index.
    Model.MyPlaycardTemplates.clear();
    for (const bool mine : {true, false}) {
        const auto team = Team(mine);
        for (std::size_t k = 0; k < team.size(); ++k) {
            const BattleEntity& entity = *team[k];
            const auto i = static_cast<std::int32_t>(k);
            const auto health = entity.Health();
            const auto armor = entity.Armor();
            if (!mine) {
                Put(Model.OpponentEffectsStatus, i, StatusesOf(entity));
                Put(Model.opponentHp, i, health->HitPoints);
                Put(Model.opponentPlaycardMaxHp, i, health->MaxHitPoints);
                Put(Model.opponentArmor, i, armor ? armor->ArmorPoints : 0);
                continue;
            }
            Model.MyPlaycardTemplates.push_back(entity.TemplateId());
            Put(Model.MyPlaycardEffectsStatus, i, StatusesOf(entity));
            Put(Model.myHp, i, health->HitPoints);
            Put(Model.myPlaycardMaxHp, i, health->MaxHitPoints);
            Put(Model.myArmor, i, armor ? armor->ArmorPoints : 0);
            // Each refresh marks the fighter's actions as unused again; they are not read from the
            // world.
            Put(Model.MyPlaycardActions, i, UiBattleStateModel::PlaycardActionState{});
            const Ability* own = Provided(entity, IdentityType::Playcard, data);
            const Ability* item = Provided(entity, IdentityType::UtilityItem, data);
            // An own ability without a count of charges is unlimited, and a missing ability has 0.
            // For an item's ability a missing count also gives 0.
            Put(Model.MyPlaycardAbilityCharges, i,
                own ? own->Charges.value_or(UiBattleStateModel::UnlimitedCharges) : 0);
            Put(Model.MyPlaycardAbilityCoolDown, i, own ? own->Cooldown : 0);
            Put(Model.MyPlaycardUtilityCharges, i, item ? item->Charges.value_or(0) : 0);
            Put(Model.MyPlaycardUtilityCoolDown, i, item ? item->Cooldown : 0);
            Put(Model.MyPlaycardAttackCoolDown, i, 0);
        }
    }
}

std::vector<Shared<PlaycardData>> BattleScreensFixture::PlaycardsOf(bool mine) {
    std::vector<Shared<PlaycardData>> list;
    for (const auto& entity : Team(mine)) {
        auto data = std::make_shared<PlaycardData>(Core());
        data->SetPlaycardBattleEntity(*entity, Player.Data->GetPlaycardTemplate(entity->TemplateId()));
        list.emplace_back(std::move(data));
    }
    return list;
}

// A fighter without a matching ability still gets a null entry, or the abilities after it would
// slip to the wrong fighter. The copies do not follow later changes in the battle.
std::vector<Shared<Ability>> BattleScreensFixture::AbilitiesOf(bool utility) const {
    std::vector<Shared<Ability>> list;
    for (const auto& entity : Team(true)) {
        const Ability* found =
            Provided(*entity, utility ? IdentityType::UtilityItem : IdentityType::Playcard, Battle->Data());
        list.emplace_back(found ? std::make_shared<Ability>(*found) : nullptr);
    }
    return list;
}

void BattleScreensFixture::InLanguage(const std::string& language) {
    Core().UiService.UiHelper<LanguageHelper>().SetCurrentLanguage(language, false);
    // The canvases are told one by one, so those already open change their texts without being
    // entered again.
    for (auto* canvas : Canvases().Canvases()) canvas->OnLanguageChanged();
}

// Adds the size to the name, as in "battle-score-gain-en-US-1280x720". The screen is left at
// 1024x768, so a test that needs another size afterwards has to set it again.
void BattleScreensFixture::ShootEverySize(const std::string& name) {
    for (const auto& [width, height] : {std::pair{1280, 720}, {1920, 1080}, {1024, 768}}) {
        Ui.Resize(width, height);
        // The steps let the layout follow the new size before the labels are measured.
        Ui.Step(5);
        EXPECT_THAT(Ui.CutLabels(), testing::IsEmpty()) << name << " " << width;
        Ui.Screenshot(fmt::format("{}-{}x{}", name, width, height));
    }
}

UiBattleAdditionalInfoCanvas& BattleScreensFixture::RoundInfo() const {
    return *Canvases().FindCanvas<UiBattleAdditionalInfoCanvas>();
}

// To be called only once a state that lists this canvas has been entered.
UiBattleStrategyCanvas& BattleScreensFixture::Hud() const { return *Canvases().FindCanvas<UiBattleStrategyCanvas>(); }

}  // namespace scorvex::test

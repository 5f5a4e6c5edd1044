/*
 * Draws the playcard held in the state parameters and acts on the buttons beside it. SetData is
 * the centre: it runs on entering a state and whenever the playcard parameter changes while the
 * canvas is in the current state, and it skips the redraw when record, mode and change stamp are
 * the same as last time. Selecting either writes the playcard into a campaign squad in memory or
 * sends a command for the squad in the world, then moves back. The text on where a playcard is won
 * comes from two maps that CalculatePlaycardRewards fills during localization.
 */
#include "client/screens/gang/playcard_info_canvas.h"

#include <fmt/format.h>

#include "base/text.h"
#include "client/core/core_service.h"
#include "client/core/game_services.h"
#include "client/ui/framework/state_machine.h"
#include "client/ui/models/items_cache.h"
#include "client/ui/models/playcard_data.h"
#include "client/ui/popups/popup_canvas.h"
#include "client/ui/popups/popup_helper.h"
#include "client/ui/resources/colors.h"
#include "client/ui/resources/icons.h"
#include "client/ui/widgets/styled_button.h"
#include "engine/scene/fields.h"
#include "shared/commands/strategy/squad_commands.h"
#include "shared/data/battle/abilities.h"
#include "shared/data/battle/presentation.h"
#include "shared/data/game_data.h"
#include "shared/data/model/localization_string.h"
#include "shared/data/strategy/campaign.h"
#include "shared/data/strategy/items.h"
#include "shared/data/strategy/rewards.h"
#include "shared/world/strategy/items_helper.h"
#include "shared/world/strategy/strategy_components.h"

namespace scorvex {
namespace {

constexpr std::string_view OpenTabColor = "000000";
constexpr std::string_view OtherTabColor = "FDD300";

// A playcard without an entity is one the player does not have. Code that reads components through
// Entity has to check this first, as SetData does for the squad and occupation tests.
bool IsOwned(const PlaycardData& data) { return data.Entity.Get() != nullptr; }

}  // namespace

std::string UiGangPlaycardInfoCanvas::BusyReason(const OccupationComponent& occupation) const {
    const auto texts = Localization();
    // Training gets two lines, its name and a description; any other occupation shares one general
    // text.
    if (occupation.Occupation == Occupation::Training) {
        return texts.PlaycardOccupationTraining() + "\n" + texts.TrainingOccupationDescription();
    }
    return texts.ItemOccupation();
}

namespace {}  // namespace

SCORVEX_COMPONENT(UiGangPlaycardInfoCanvas, UiCanvas, nameLabel_, levelLabel_, upgradeButton_, selectButton_,
                  parametersToggle_, abilityToggle_, playcardImage_, tribeIcon_, secondTribeIcon_, hitPointsLabel_,
                  attackLabel_, moveDistanceLabel_, attackDistanceLabel_, critLabel_, dodgeLabel_, abilityNameLabel_,
                  abilityDescriptionLabel_, abilityIcon_, parametersContainer_, abilityContainer_, activeElements_,
                  abilitySortLabel_, parametersSortLabel_, tribeInfoButton_, secondTribeInfoButton_, secondTribeLock_,
                  lockedLabel_, busyLabel_)

void UiGangPlaycardInfoCanvas::Initialize() {
    UiCanvas::Initialize();
    // The two toggles switch each other, so the parameters tab alone says which is open.
    parametersToggle_->Changed.Connect(*this, [this](bool on) {
        // Off means the ability tab: with the parameters toggle on, the mode is Parameters, and
        // turning it off makes it Ability.
        currentMode_ = on ? Mode::Parameters : Mode::Ability;
        UpdateToggles(currentMode_);
    });
    upgradeButton_->OnClick.Connect(*this, [this] { PlaycardUpgradePressed(); });
    selectButton_->OnClick.Connect(*this, [this] { PlaycardSelectPressed(); });
    // The handler is connected before the toggles get their starting values, so a change raised
    // here already goes through UpdateToggles.
    parametersToggle_->SetOn(true);
    abilityToggle_->SetOn(false);
    tribeInfoButton_->Clicked.Connect(*this, [this] { ShowTribeInfo().Forget(); });
    secondTribeInfoButton_->Clicked.Connect(*this, [this] { ShowSecondTribeInfo().Forget(); });
    // Changes that arrive while the canvas is outside the current state are ignored; EnterToState
    // calls SetData, which catches up with the latest value.
    Keep(StateParameters().PlaycardData.SubscribeToChanges([this](const Shared<PlaycardData>&) {
        if (IsInCurrentState()) SetData();
    }));
}

void UiGangPlaycardInfoCanvas::UpdateLocalization() {
    UiCanvas::UpdateLocalization();
    CalculatePlaycardRewards();
}

void UiGangPlaycardInfoCanvas::EnterToState(UiState&) { SetData(); }

void UiGangPlaycardInfoCanvas::UpdateToggles(Mode mode) {
    // Exactly one of the two containers is active, and its label takes the open colour. SetData
    // calls this again after drawing a card, so the tab chosen by the player survives a change of
    // playcard.
    parametersContainer_->SetActive(mode == Mode::Parameters);
    abilityContainer_->SetActive(mode == Mode::Ability);
    const auto open = UiColorHelper::GetColorByHexCode(OpenTabColor);
    const auto other = UiColorHelper::GetColorByHexCode(OtherTabColor);
    parametersSortLabel_->Color = mode == Mode::Parameters ? open : other;
    abilitySortLabel_->Color = mode == Mode::Ability ? open : other;
}

void UiGangPlaycardInfoCanvas::SetData() {
    const auto& parameters = StateParameters();
    const Shared<PlaycardData>& value = parameters.PlaycardData.Value();
    const GangScreenMode mode = parameters.GangScreenMode.Value();
    // The items cache rebinds a playcard's own record when it changes (an outfit put on, a level gained), so the same
    // record in the same mode is drawn again once its stamp has moved.
    const bool sameStamp = !value || value->dataTimeOfLastChange == shownStamp_;
    if (value == playcardData_ && mode == gangScreenMode_ && sameStamp) {
        // Before anything has been drawn, the remembered playcard is null and the mode is Gang, so
        // a first call with nothing picked already counts as unchanged. The elements still have to
        // be hidden here, since the drawing code below is not reached.
        if (!playcardData_) {
            selectButton_->GetNode().SetActive(false);
            for (const auto& element : activeElements_) element->SetActive(false);
        }
        return;
    }
    playcardData_ = value;
    gangScreenMode_ = mode;
    // The stamp is remembered along with the pointer because a record can change in place. If it
    // stayed at 5 while the record moved on to 6, each later call would redraw the card.
    shownStamp_ = value ? value->dataTimeOfLastChange : 0;
    for (const auto& element : activeElements_) element->SetActive(playcardData_ != nullptr);
    if (!playcardData_) {
        selectButton_->GetNode().SetActive(false);
        busyLabel_->GetNode().SetActive(false);
        return;
    }
    const PlaycardData& card = *playcardData_;
    const auto texts = Localization();
    nameLabel_->Text = card.CurrentSkinTemplate()->Item->DisplayName.Value();
    levelLabel_->Text = fmt::format("{0} {1}", texts.LevelPlayerParameterInfo(), card.Level());
    hitPointsLabel_->Text = std::to_string(card.HitPoints());
    attackLabel_->Text = std::to_string(card.WeaponDamage());
    moveDistanceLabel_->Text = std::to_string(card.Speed());
    critLabel_->Text = std::to_string(card.WeaponCriticalChance());
    dodgeLabel_->Text = std::to_string(card.Evasion());
    attackDistanceLabel_->Text = card.WeaponAttackZone();

    // A playcard may have no active ability; its name and description are then emptied so that the
    // last playcard's texts do not remain.
    const AbilityTemplate* ability = card.ActiveAbility();
    abilityNameLabel_->Text = ability ? ability->AbilityName.Value() : "";
    abilityDescriptionLabel_->Text = ability ? ability->Description.Value() : "";
    if (ability) {
        // An icon set without its big picture shows none, rather than the last playcard's.
        const Icon* icon = ability->Icon ? ability->Icon->Big.Get() : nullptr;
        ShowWhenLoaded(*abilityIcon_, UiIconHelper::LoadOrTransparentAsync(icon, CacheType::City)).Forget();
    }
    // The picture depends on both the worn skin and the level. Forget lets the load finish on its
    // own, so the texts and buttons below do not wait for it.
    ShowWhenLoaded(*playcardImage_, UiIconHelper::LoadBigIcon(card.CurrentSkinTemplate(), card.Level())).Forget();

    if (const PlaycardSkinSet* skinSet = card.CurrentSkinSetTemplate()) {
        if (skinSet->IconSet) {
            ShowWhenLoaded(*tribeIcon_,
                           UiIconHelper::LoadOrTransparentAsync(skinSet->IconSet->Small.Get(), CacheType::City))
                .Forget();
        }
        if (!IsNullOrEmpty(skinSet->UiColor))
            tribeIcon_->Color = UiColorHelper::GetColorByHexCode(OrEmpty(skinSet->UiColor));
    }
    const PlaycardSkinSet* second = card.SecondSkinSetTemplate();
    // The second gang is optional, and its button is switched both ways so that a playcard with
    // one gang does not keep the badge of the previous card.
    secondTribeInfoButton_->GetNode().SetActive(second != nullptr);
    if (second) {
        if (second->IconSet) {
            ShowWhenLoaded(*secondTribeIcon_,
                           UiIconHelper::LoadOrTransparentAsync(second->IconSet->Small.Get(), CacheType::AllTime))
                .Forget();
        }
        // He counts for the gang that lists him however few items he has, as in battle: the badge is never locked.
        secondTribeLock_->SetActive(false);
        // A second gang without a colour of its own falls back to black.
        secondTribeIcon_->Color =
            UiColorHelper::GetColorByHexCode(IsNullOrEmpty(second->UiColor) ? "000000" : *second->UiColor);
    }

    const bool owned = IsOwned(card);
    upgradeButton_->GetNode().SetActive(owned);
    // A campaign's squad is the one being filled; the squad for battles against players is the one in the world, so
    // a card counts as in it by its own squad number. Without either, every card counts as being in it.
    const bool hasSquad = StateMachine().IsStateProvidesParameterType(typeid(Shared<SquadData>));
    const Shared<SquadData> squad = hasSquad ? parameters.SquadData.Value() : nullptr;
    // The search compares pointers, not template ids, so a playcard counts as present when the
    // squad holds the very same record. A missing squad also counts as present, which keeps the
    // select button hidden.
    bool inSquad = !squad || std::ranges::find(squad->Squad, playcardData_) != squad->Squad.end();
    if (!hasSquad && mode == GangScreenMode::SquadSelect && owned) {
        inSquad = PlaycardsFilter::IsInSquad(*card.Entity.Get());
    }
    const bool busy = owned && card.Entity.Get()->GetComponent<OccupationComponent>() != nullptr;
    // Four conditions must hold together: the playcard is owned, free, not yet in the squad, and
    // the screen was opened to choose a fighter. A busy fighter outside Gang mode gets the busy
    // label instead, so the button and the label are not shown together.
    selectButton_->GetNode().SetActive(owned && !busy && !inSquad && gangScreenMode_ != GangScreenMode::Gang);
    // Where the select button would stand, a busy fighter says why it is not offered.
    busyLabel_->GetNode().SetActive(busy && gangScreenMode_ != GangScreenMode::Gang);
    if (busy) busyLabel_->Text = BusyReason(*card.Entity.Get()->GetComponent<OccupationComponent>());
    UpdateToggles(currentMode_);

    lockedLabel_->GetNode().SetActive(!owned);
    const std::string& id = card.PlaycardTemplate->Id;
    // Either lookup may find nothing, and its part of the text then stays blank. For a playcard
    // won in chapter 2, the second line is the chapter label, 2 and the mission's title.
    const auto* chapter = chapterByPlaycard_.Find(id);
    const auto* mission = missionByPlaycard_.Find(id);
    lockedLabel_->Text = texts.GangPlaycardLockedInfo() + "\n" + texts.ChapterLabel() + " " +
                         (chapter ? std::to_string(*chapter) : "") + " " + (mission ? *mission : "");
}

// Where a playcard is won

const CampaignChapter* UiGangPlaycardInfoCanvas::GetNextChapter(
    const CampaignChapter* campaignChapter, const std::vector<const CampaignChapter*>& campaignChapters) {
    // Chapters know their predecessor but not their successor, so the next one is found by
    // searching. If two chapters follow the same one, the earlier in the list is taken.
    for (const CampaignChapter* chapter : campaignChapters) {
        if (chapter->PrevChapter.Get() == campaignChapter) return chapter;
    }
    return nullptr;
}

void UiGangPlaycardInfoCanvas::CalculatePlaycardRewards() {
    std::vector<const CampaignChapter*> chapters;
    for (const CampaignChapter& chapter : GameData().GetCampaignChapters()) chapters.push_back(&chapter);
    Dictionary<const CampaignChapter*, std::int32_t> numbers;
    // The chain starts at the chapter that follows none, which is number 0.
    const auto first = std::ranges::find_if(chapters, [](const auto* chapter) { return !chapter->PrevChapter; });
    std::int32_t number = 0;
    // Walks the chain and numbers it: the first chapter is 0, the one that follows it 1, the next
    // 2. The Contains test ends the walk if the links lead back to a numbered chapter, which would
    // otherwise loop forever. Without a starting chapter nothing is numbered.
    for (const CampaignChapter* chapter = first == chapters.end() ? nullptr : *first;
         chapter && !numbers.Contains(chapter); chapter = GetNextChapter(chapter, chapters)) {
        numbers.TryAdd(chapter, number++);
    }
    for (const CampaignMission& mission : GameData().GetCampaignMissions()) {
        for (const ItemDrop& drop : mission.FirstReward) {
            // A drop may have no item, and other kinds of item are not playcards; both are passed
            // over before the template is looked up by the item's id.
            if (!drop.Item || drop.Item->Type != ItemType::Playcard) continue;
            const PlaycardTemplate* playcard = GameData().FindPlaycardTemplate(drop.Item->Id);
            if (!playcard) continue;
            // TryAdd keeps the entry already there, so a playcard given by several missions is
            // listed under the first of them in the order of the game data.
            missionByPlaycard_.TryAdd(playcard->Id, mission.TitleForCityMap.Value());
            // A mission whose chapter is not on the numbered chain adds its title but no chapter
            // number.
            if (const auto* chapterNumber = numbers.Find(mission.Chapter.Get())) {
                chapterByPlaycard_.TryAdd(playcard->Id, *chapterNumber);
            }
        }
    }
}

// Buttons

void UiGangPlaycardInfoCanvas::PlaycardSelectPressed() {
    const auto& parameters = StateParameters();
    const Shared<PlaycardData> card = parameters.PlaycardData.Value();
    if (!card || !IsOwned(*card)) return;
    // The slot to fill is the integer parameter of the state. A state that does not provide one
    // has no place to put the fighter, so the press ends before SlotIndex is read.
    if (!StateMachine().IsStateProvidesParameterType(typeid(std::int32_t))) return;
    const std::int32_t slot = parameters.SlotIndex.Value();
    gangScreenMode_ = parameters.GangScreenMode.Value();
    if (slot < 1) return;
    if (gangScreenMode_ == GangScreenMode::SingleSquadSelect) {
        const Shared<SquadData> squad = parameters.SquadData.Value();
        // A slot past the squad's places, or no squad, is a move that cannot be made: nothing is written.
        if (!squad || slot > static_cast<std::int32_t>(SquadData::Size)) return;
        // Slots count from 1 and the array from 0, so slot 1 writes element 0. The record comes
        // from the items cache by template id, which matters because SetData later looks for the
        // playcard in the squad by pointer.
        squad->Squad[static_cast<std::size_t>(slot - 1)] =
            Dereference(CoreService().ItemsCache).PlaycardCardsData.At(card->PlaycardTemplate->Id);
        // The squad was edited in place and its pointer is the one read above, so comparing
        // pointers would show no change; the value is therefore set by force, and before moving
        // back.
        StateMachine().Parameters.SquadData.SetForced(squad);
        StateMachine().MoveBack();
    } else if (gangScreenMode_ == GangScreenMode::SquadSelect) {
        AddToSquadCommand command;
        command.PlaycardItemId = Dereference(card->PlaycardComponent).Id;
        // The command takes the slot as it is, counted from 1, unlike the array index above. The
        // screen moves back only if the command returns a value; otherwise the player stays here
        // with the playcard still picked.
        command.SquadOrdinalNumber = slot;
        if (StrategyGameService().TryExecute(command).has_value()) StateMachine().MoveBack();
    }
}

void UiGangPlaycardInfoCanvas::PlaycardUpgradePressed() {
    // The playcard is read from the state parameters, and with none picked the press does nothing.
    if (auto card = StateParameters().PlaycardData.Value()) StateMachine().MoveToUiPlaycardManagementState(card);
}

// Gangs

std::string UiGangPlaycardInfoCanvas::GetTribeDescription(const PlaycardSkinSet& playcardSkinSet) const {
    return UiPopUpHelper::GetTribeDescription(playcardSkinSet, GameData());
}

engine::Task<> UiGangPlaycardInfoCanvas::ShowTribeInfo() {
    // The flag chooses the gang to describe: false for the main one, true for the second, as in
    // ShowSecondTribeInfo. Both pass the playcard last drawn by SetData, so the popup matches what
    // is on screen.
    co_await UiHelper<UiPopUpHelper>().ShowSkinSetInfo(playcardData_, false);
}

engine::Task<> UiGangPlaycardInfoCanvas::ShowSecondTribeInfo() {
    co_await UiHelper<UiPopUpHelper>().ShowSkinSetInfo(playcardData_, true);
}

}  // namespace scorvex

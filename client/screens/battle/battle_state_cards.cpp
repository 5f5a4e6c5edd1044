/*
 * Fills the HUD's values for both teams from the battle's world and applies the selection of
 * cards. SetValuesFromData runs the whole refresh: it settles whose turn it is, gives cards their
 * indexes, then fills health, abilities, actions and points by those indexes, and last applies the
 * view's current card. A forced refresh discards the indexes and numbers the cards anew, while an
 * unforced one keeps each known card in its place. Selection takes two steps:
 * ChangePlaycardSelection asks the view for a card, and PlaycardSelectionChanged applies it and
 * starts the automatic choice of action.
 */
#include <algorithm>
#include <charconv>

#include <fmt/format.h>

#include "base/build_parameters.h"
#include "base/failures.h"
#include "client/battle/entities/contracts.h"
#include "client/battle/view/battle_scene_controller.h"
#include "client/battle/view/dynamic_object_model.h"
#include "client/battle/view/tutorial_tactical_view.h"
#include "client/core/cheats_helper.h"
#include "client/core/core_service.h"
#include "client/core/game_services.h"
#include "client/core/platform.h"
#include "client/core/session/tutorial_tactical_game_instance.h"
#include "client/net/bus/battle_view_events.h"
#include "client/net/bus/message_broker.h"
#include "client/net/bus/screen_events.h"
#include "client/net/bus/world_events.h"
#include "client/screens/background/background_canvas.h"
#include "client/screens/battle/battle_hud_canvas.h"
#include "client/screens/battle/battle_playcard_info_canvas.h"
#include "client/screens/battle/battle_state.h"
#include "client/screens/battle/battle_state_shared.h"
#include "client/screens/battle/round_info_canvas.h"
#include "client/screens/hub/top_panel/top_panel_canvas.h"
#include "client/ui/framework/state_machine.h"
#include "client/ui/framework/state_parameters.h"
#include "client/ui/models/playcard_data.h"
#include "client/ui/models/playcards_helper.h"
#include "client/ui/popups/popup_helper.h"
#include "client/ui/resources/effect_display.h"
#include "engine/tasks/waits.h"
#include "engine/ui/input.h"
#include "shared/commands/tactical/cheats/cheat_commands.h"
#include "shared/commands/tactical/turn_commands.h"
#include "shared/data/battle/abilities.h"
#include "shared/data/battle/battle_settings.h"
#include "shared/data/game_data.h"
#include "shared/data/strategy/playcards.h"
#include "shared/events/ability_events.h"
#include "shared/events/attribute_events.h"
#include "shared/events/battlefield_events.h"
#include "shared/events/mission_events.h"
#include "shared/server_api/battle_room_messages.h"
#include "shared/world/game_world.h"
#include "shared/world/tactical/tactical_components.h"
#include "shared/world/tactical/tactical_helpers.h"

namespace scorvex {

using namespace battle_state;

namespace {

// Compares the ability's own id. An ability that is merely built on a basic attack has another id
// and does not count, whereas CanChangeActionType looks at the base.
bool IsBasicAttack(const Ability& ability) {
    return ability.TemplateId == "RangedAttack" || ability.TemplateId == "MeleeAttack";
}

/// The card's own active ability, the ability of its utility item and its basic attack.
struct CardAbilities {
    // Each of the three is null when the card has no such ability.
    Shared<Ability> attack;
    Shared<Ability> active;
    Shared<Ability> utility;
};

CardAbilities AbilitiesOf(const BattleEntity& card, const GameData& data) {
    CardAbilities found;
    const auto abilities = card.Abilities();
    if (!abilities) return found;
    // The first match fills each slot and later ones are passed over. The three tests are
    // independent, so one ability can fill two slots: a basic attack that the playcard itself
    // provides, if not passive, becomes both active and attack.
    for (const auto& ability : *abilities) {
        if (!ability) continue;
        // An ability without a provider counts as None, so it can be taken only as the basic
        // attack.
        const auto providerType = ability->ProvidedBy ? ability->ProvidedBy->Type : IdentityType::None;
        if (!found.active && providerType == IdentityType::Playcard) {
            // A passive ability leaves the slot open, and the search goes on to the card's next
            // ability.
            if (!data.GetAbilityTemplate(ability->TemplateId).IsPassive()) found.active = ability;
        }
        if (!found.utility && providerType == IdentityType::UtilityItem) found.utility = ability;
        if (!found.attack && IsBasicAttack(*ability)) found.attack = ability;
    }
    return found;
}

}  // namespace

// Cards

void UiBattleState::ChangePlaycardSelection(PlaycardSelection index, bool isMine) {
    if (!IsConnected() || !isMine) return;
    // Tapping the card that is already selected does nothing, so it does not cancel a pending
    // confirmation either.
    if (MyPlaycardSelection.Value() == index || !IsMineTurnNow.Value()) return;
    CancelWaitingForConfirmation();
    // The map runs from id to index, so the id is found by a walk over it. MyPlaycardSelection is
    // not changed here; that is left to PlaycardSelectionChanged.
    for (const auto& [id, cardIndex] : myPlaycardIndexById_) {
        if (cardIndex != IndexOf(index)) continue;
        if (auto* view = View()) view->NextCard(id);
        return;
    }
}

void UiBattleState::PlaycardSelectionChanged(PlaycardSelection index, bool isMine) {
    const std::int32_t i = IndexOf(index);
    if (isMine) {
        // An own card is not applied on the opponent's turn, and the earlier selection stays.
        if (!IsMineTurnNow.Value()) return;
        // Set before the rest, because the calls below reach SelectedIndex through
        // TryToChangeActionType and have to find the new card there.
        MyPlaycardSelection.SetForced(index);
        std::int32_t id = -1;
        for (const auto& [cardId, cardIndex] : myPlaycardIndexById_) {
            if (cardIndex == i) {
                id = cardId;
                break;
            }
        }
        const BattleEntityRef card = FindPlaycard(id);
        StateParameters().BattleCurrentPlaycard.Set(card);
        // The charges and cooldowns are refreshed before the automatic choice at the end, which
        // reads them in CanChangeActionType.
        UpdateMyAbilitiesParameters(index);
        CurrentSelectedBattleEntity.Set(card);
        SelectFirstAvailableActionForSelectedPlaycard();
        return;
    }
    std::int32_t id = -1;
    for (const auto& [cardId, cardIndex] : opponentBattlePlacardCardsById_) {
        if (cardIndex == i) {
            id = cardId;
            break;
        }
    }
    StateParameters().BattleCurrentPlaycard.Set(FindPlaycard(id));
    OpponentPlaycardSelection.SetForced(index);
    // Looking at an opponent leaves MyPlaycardSelection as it was, so whether Spectator is
    // permitted is still judged by the player's own selected card. Once set, that type makes
    // TryEndTurn refuse.
    TryToChangeActionType(ActionType::Spectator);
}

// Moves the selection alone; the current card and the type of action stay as they are.
void UiBattleState::ChangeOpponentSelection(PlaycardSelection index) { OpponentPlaycardSelection.SetForced(index); }

const PlaycardTemplate* UiBattleState::GetSelectedMyPlaycardTemplate() const {
    const auto found = myBattleEntityByIndex_.find(SelectedIndex());
    // No card at the selected index, or an empty reference there, gives null, and callers have to
    // check for it.
    if (found == myBattleEntityByIndex_.end() || !found->second) return nullptr;
    return Data().FindPlaycardTemplate(found->second->TemplateId());
}

// The values of the cards

void UiBattleState::SetValuesFromData(bool forceUpdate) {
    CancelWaitingForConfirmation();
    const auto* view = View();
    const TeamId current = view ? view->CurrentTeamID : TeamId::Neutral;
    // Settled before the cards are filled, since PlaycardSelectionChanged turns an own card away
    // while this is false. Without a view it is false whatever the player's team is.
    IsMineTurnNow.Set(view && current == Tactical().PlayerTeam);
    ChangeWaitingForConfirm(false);
    CurrentUiTeamId.Set(current);
    // The order matters: the two calls for the cards assign the indexes by which the two after
    // them find each card. A card without an index would get no health, and an own one would only
    // be logged as an error.
    SetMyPlaycards(forceUpdate);
    SetOpponentsPlaycards(forceUpdate);
    CalculateHpValuesForCards(forceUpdate);
    UpdateMyPlaycardsForUi();
    if (IsMineTurnNow.Value()) {
        const ICharacter* card = view ? view->CurrentPlaycard() : nullptr;
        if (card && card->model()) {
            // Applied whole, as the view's own choice is: the rebuild above chose the first of the row, who may have
            // fallen, and a glow moved alone would leave the bar with that one's actions and the card unpressable.
            if (const auto index = MyIndexOf(card->model()->Id)) PlaycardSelectionChanged(SelectionOf(*index), true);
        }
    }
    IsInteractable.Set(true);
}

Shared<PlaycardData> UiBattleState::ViewModelOf(const BattleEntity& card) const {
    // A fighter or a skin that the game data lacks fails here, naming its id.
    const PlaycardTemplate& playcardTemplate = Data().GetPlaycardTemplate(card.TemplateId());
    auto data = std::make_shared<PlaycardData>(CoreService());
    data->SetPlaycardBattleEntity(card, playcardTemplate);
    const auto playcard = card.Playcard();
    const std::string skinId = playcard ? OrEmpty(playcard->SkinTemplateId) : std::string();
    // A card without a skin of its own takes the default skin of its template. The view model
    // keeps a pointer and not a copy, so the skin's template has to outlive it.
    data->PlaycardSkinTemplateExternal =
        skinId.empty() ? &UiPlaycardsHelper::GetDefaultSkin(playcardTemplate) : &Data().GetPlaycardSkinTemplate(skinId);
    return data;
}

void UiBattleState::SetMyPlaycards(bool forceUpdate) {
    // Clearing the id map is what renumbers the cards: with no index known, each takes its
    // position in the world's list. It happens before the world is looked up, so a forced call
    // without a world leaves these maps empty.
    if (forceUpdate) {
        attackAbilitiesBySquadIndex_.clear();
        activeAbilitiesBySquadIndex_.clear();
        utilityAbilitiesBySquadIndex_.clear();
        MyPlaycardActions.clear();
        MyPlaycardEffectsStatus.clear();
        MyPlaycardAbilityCharges.clear();
        MyPlaycardUtilityCharges.clear();
        MyPlaycardAbilityCoolDown.clear();
        MyPlaycardUtilityCoolDown.clear();
        MyPlaycardAttackCoolDown.clear();
        myPlaycardIndexById_.clear();
        myBattleEntityByIndex_.clear();
    }
    scorvex::GameWorld* world = BattleWorld();
    if (!world) return;
    const auto& data = Data();
    std::vector<BattleEntityRef> cards;
    for (const auto& entity : world->Tactical().Playcards.List()) {
        // A reference that comes back empty still takes a slot, so the positions of the cards
        // after it do not shift; the loop below skips it.
        if (entity.Side() == Tactical().PlayerTeam) cards.push_back(FindPlaycard(entity.Id()));
    }
    std::vector<Shared<PlaycardData>> viewModels(cards.size());
    // An unforced refresh never shrinks the list: 5 names and 4 cards stay 5. A forced one then
    // makes it exactly 4, all blank until the loop fills them.
    MyPlaycardTemplates.resize(std::max(MyPlaycardTemplates.size(), cards.size()));
    if (forceUpdate) MyPlaycardTemplates.assign(cards.size(), std::string());
    for (std::size_t i = 0; i < cards.size(); ++i) {
        if (!cards[i]) continue;
        const BattleEntity& card = *cards[i];
        const auto known = MyIndexOf(card.Id());
        // A known card keeps its index even if its position in the list changes. With ids 10, 11
        // and 12 at indexes 0, 1 and 2, the loss of 10 moves 11 to position 0, but it keeps index
        // 1.
        const std::int32_t index = known ? *known : static_cast<std::int32_t>(i);
        const CardAbilities abilities = AbilitiesOf(card, data);
        // The three abilities are stored before ActionsOf is called below, because it reads them
        // from these maps and would otherwise answer from the last refresh or find none.
        attackAbilitiesBySquadIndex_[index] = abilities.attack;
        activeAbilitiesBySquadIndex_[index] = abilities.active;
        utilityAbilitiesBySquadIndex_[index] = abilities.utility;
        myPlaycardIndexById_[card.Id()] = index;
        myBattleEntityByIndex_[index] = cards[i];
        if (static_cast<std::size_t>(index) >= MyPlaycardTemplates.size()) {
            MyPlaycardTemplates.resize(static_cast<std::size_t>(index) + 1);
        }
        MyPlaycardTemplates[static_cast<std::size_t>(index)] = card.TemplateId();

        Put(MyPlaycardActions, index, ActionsOf(card, index));
        PutForced(MyPlaycardEffectsStatus, index, UiEffectsHelper::GetStatusEffects(card, data));
        const Ability* active = abilities.active.get();
        const Ability* utility = abilities.utility.get();
        const Ability* attack = abilities.attack.get();
        // Charges is optional, and without a value there is no limit to count. An active ability
        // with 2 charges and a cooldown of 1 is shown as 2 and 1. A missing active ability gives
        // UnlimitedCharges and 0, a missing utility 0 and 0, and that 0 is what bars the utility
        // action.
        const auto limited = [](const Ability* ability) { return ability && ability->Charges.has_value(); };
        Put(MyPlaycardAbilityCharges, index, limited(active) ? *active->Charges : UnlimitedCharges);
        Put(MyPlaycardUtilityCharges, index, limited(utility) ? *utility->Charges : 0);
        Put(MyPlaycardAbilityCoolDown, index, limited(active) ? active->Cooldown : 0);
        Put(MyPlaycardUtilityCoolDown, index, limited(utility) ? utility->Cooldown : 0);
        Put(MyPlaycardAttackCoolDown, index, limited(attack) ? attack->Cooldown : 0);
        if (static_cast<std::size_t>(index) < viewModels.size())
            viewModels[static_cast<std::size_t>(index)] = ViewModelOf(card);
    }
    // An unforced refresh ends here, so the HUD keeps its cards and the selection is not moved.
    if (!forceUpdate) return;
    std::vector<Shared<Ability>> active;
    std::vector<Shared<Ability>> utility;
    // The map is walked by rising index, and a card without the ability still adds a null, so the
    // lists keep one entry for each indexed card.
    for (const auto& [index, ability] : activeAbilitiesBySquadIndex_) active.push_back(ability);
    for (const auto& [index, ability] : utilityAbilitiesBySquadIndex_) utility.push_back(ability);
    if (auto* hud = Hud()) hud->SetPlaycards(viewModels, active, utility, true);
    // Has no effect on the opponent's turn. On the player's own, SetValuesFromData afterwards
    // replaces this first card with the view's current one, if there is one.
    PlaycardSelectionChanged(PlaycardSelection::First, true);
}

void UiBattleState::SetOpponentsPlaycards(bool forUpdate) {
    if (forUpdate) {
        OpponentEffectsStatus.clear();
        opponentBattlePlacardCardsById_.clear();
        opponentBattleEntityByIndex_.clear();
    }
    scorvex::GameWorld* world = BattleWorld();
    if (!world) return;
    std::vector<BattleEntityRef> cards;
    for (const auto& entity : world->Tactical().Playcards.List()) {
        // Whatever is not on the player's side counts as an opponent, so the two passes over the
        // world's list split it without overlap.
        if (entity.Side() != Tactical().PlayerTeam) cards.push_back(FindPlaycard(entity.Id()));
    }
    std::vector<Shared<PlaycardData>> viewModels(cards.size());
    for (std::size_t i = 0; i < cards.size(); ++i) {
        if (!cards[i]) continue;
        const BattleEntity& card = *cards[i];
        const auto known = OpponentIndexOf(card.Id());
        // Opponents are numbered as the player's cards are, in a map of their own, so index 0
        // exists on both sides.
        const std::int32_t index = known ? *known : static_cast<std::int32_t>(i);
        if (static_cast<std::size_t>(index) < viewModels.size())
            viewModels[static_cast<std::size_t>(index)] = ViewModelOf(card);
        Put(OpponentEffectsStatus, index, UiEffectsHelper::GetStatusEffects(card, Data()));
        opponentBattlePlacardCardsById_[card.Id()] = index;
        opponentBattleEntityByIndex_[index] = cards[i];
    }
    // Opponents are handed over without abilities, and only when the refresh is forced.
    if (auto* hud = Hud(); hud && forUpdate) hud->SetPlaycards(viewModels, {}, {}, false);
}

void UiBattleState::CalculateHpValuesForCards(bool forceReset) {
    if (forceReset) {
        myPlaycardMaxHp.clear();
        opponentPlaycardMaxHp.clear();
        myHp.clear();
        opponentHp.clear();
        myArmor.clear();
        opponentArmor.clear();
    }
    scorvex::GameWorld* world = BattleWorld();
    if (!world) return;
    for (const auto& card : world->Tactical().Playcards.List()) {
        const auto mine = MyIndexOf(card.Id());
        // The player's cards are asked first, and the opponents' map only when that finds nothing.
        // A card in neither map is passed over, so the indexes have to be assigned before this
        // runs.
        const auto theirs = mine ? std::nullopt : OpponentIndexOf(card.Id());
        if (!mine && !theirs) continue;
        const auto health = card.Health();
        const auto armor = card.Armor();
        // The battle's world comes from its room: a card that it sends without health shows none, and the other
        // cards are still filled.
        const std::int32_t maxHitPoints = health ? health->MaxHitPoints : 0;
        const std::int32_t hitPoints = health ? health->HitPoints : 0;
        const std::int32_t armorPoints = armor ? armor->ArmorPoints : 0;
        if (mine) {
            PutForced(myPlaycardMaxHp, *mine, maxHitPoints);
            PutForced(myHp, *mine, hitPoints);
            PutForced(myArmor, *mine, armorPoints);
        } else {
            PutForced(opponentPlaycardMaxHp, *theirs, maxHitPoints);
            PutForced(opponentHp, *theirs, hitPoints);
            PutForced(opponentArmor, *theirs, armorPoints);
        }
    }
}

void UiBattleState::UpdateMyPlaycardsForUi() {
    if (!IsConnected()) return;
    if (scorvex::GameWorld* world = BattleWorld()) {
        for (const auto& card : world->Tactical().Playcards.List()) {
            if (card.Side() != Tactical().PlayerTeam) continue;
            if (const auto index = MyIndexOf(card.Id())) {
                // This goes through all the player's cards and not just the selected one, so the
                // values of the whole row are brought up to date.
                UpdateMyAbilitiesParameters(SelectionOf(*index));
                UpdateMyPlaycardAction(&card);
            } else {
                Log().Error("myPlaycardIndexById does not contains battleEntityPlaycard.Id with " +
                            std::to_string(card.Id()));
            }
        }
    }
    Log().DebugFormat("UpdateMyPlaycardsForUi IsMineTurnNow.Value {0}", IsMineTurnNow.Value());
    const auto* view = View();
    // Zero stands for the opponent's turn and for a missing view as well as for spent points.
    FreeActionPointCount.Set(IsMineTurnNow.Value() && view ? view->GetActionPoints(Tactical().PlayerTeam) : 0);
}

void UiBattleState::UpdateMyAbilitiesParameters(PlaycardSelection selection) {
    const std::int32_t index = IndexOf(selection);
    if (const Ability* active = AbilityAt(activeAbilitiesBySquadIndex_, index)) {
        const std::int32_t charges = active->Charges ? *active->Charges : UnlimitedCharges;
        PutForced(MyPlaycardAbilityCharges, index, charges);
        // A spent ability shows no cooldown: 0 charges and a cooldown of 3 give 0 and 0, while 1
        // charge gives 1 and 3. That it cannot be used is told by AbilityUsed, for which ActionsOf
        // asks HasCharges.
        PutForced(MyPlaycardAbilityCoolDown, index, charges < 1 ? 0 : active->Cooldown);
    }
    // Asks for the entry and not the ability, so a card known to have no utility gets 0 charges
    // and 0 cooldown written. For the active ability and the attack, a null leaves the earlier
    // values alone.
    if (utilityAbilitiesBySquadIndex_.contains(index)) {
        const Ability* utility = AbilityAt(utilityAbilitiesBySquadIndex_, index);
        const std::int32_t charges = utility && utility->Charges ? *utility->Charges : 0;
        PutForced(MyPlaycardUtilityCharges, index, charges);
        PutForced(MyPlaycardUtilityCoolDown, index, utility && charges > 0 ? utility->Cooldown : 0);
    }
    if (const Ability* attack = AbilityAt(attackAbilitiesBySquadIndex_, index)) {
        PutForced(MyPlaycardAttackCoolDown, index, attack->Cooldown);
    }
}

// The flags mean that an action is not to be had, whether or not it was used this turn. A living
// card that has not moved, with its attack ready and no utility, gets false for MoveUsed and
// AttackUsed and true for UtilityUsed. A dead card gets true for all four.
UiBattleStateModel::PlaycardActionState UiBattleState::ActionsOf(const BattleEntity& card, std::int32_t index) const {
    const bool dead = card.IsDead();
    const auto spent = [dead](const Ability* ability) {
        return dead || !ability || ability->IsOnCooldown() || !ability->HasCharges();
    };
    const Ability* attack = AbilityAt(attackAbilitiesBySquadIndex_, index);
    // The attack is judged by its cooldown alone, without the question about charges that the
    // other two abilities get.
    return {.MoveUsed = dead || card.HasMovedInThisTurn(),
            .AttackUsed = dead || !attack || attack->IsOnCooldown(),
            .AbilityUsed = spent(AbilityAt(activeAbilitiesBySquadIndex_, index)),
            .UtilityUsed = spent(AbilityAt(utilityAbilitiesBySquadIndex_, index))};
}

void UiBattleState::UpdateMyPlaycardAction(const BattleEntity* card) {
    if (!card) return;
    const auto index = MyIndexOf(card->Id());
    // A card that is not in the player's index map, such as an opponent's, is ignored. The
    // abilities judged are those that SetMyPlaycards stored last.
    if (!index) return;
    Put(MyPlaycardActions, *index, ActionsOf(*card, *index));
}

}  // namespace scorvex

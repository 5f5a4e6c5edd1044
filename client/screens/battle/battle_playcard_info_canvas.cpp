/*
 * Fills the card that describes one fighter of a running battle: picture, skin effect, labels,
 * ability, numbers and a list of what currently affects it. SetData is the entry: it stores a copy
 * of the fighter and the data derived from it, and the update methods then read those two. The
 * list is built by grouping the fighter's effects by the owner of their source and turning each
 * group into rows through a fixed sequence of cases. Pictures may arrive later than the texts, so
 * a fill counter tells a late tribe row whether it still belongs to the card. A change of language
 * runs the whole fill again.
 */
#include "client/screens/battle/battle_playcard_info_canvas.h"

#include <algorithm>

#include "base/enums.h"
#include "base/text.h"
#include "client/core/core_service.h"
#include "client/screens/battle/battle_cards.h"
#include "client/screens/battle/tribe_bonuses.h"
#include "client/ui/models/playcard_data.h"
#include "client/ui/popups/popup_helper.h"
#include "client/ui/resources/colors.h"
#include "client/ui/resources/icons.h"
#include "client/ui/scene/render_texture_camera_helper.h"
#include "client/ui/widgets/buttons.h"
#include "engine/assets/assets.h"
#include "engine/scene/fields.h"
#include "shared/data/accessors/localization_strings_getter.h"
#include "shared/data/battle/abilities.h"
#include "shared/data/battle/presentation.h"
#include "shared/data/game_data.h"
#include "shared/data/model/localization_string.h"
#include "shared/data/strategy/cars.h"
#include "shared/data/strategy/items.h"
#include "shared/data/strategy/playcards.h"
#include "shared/world/game_world.h"
#include "shared/world/tactical/effect.h"
#include "shared/world/tactical/tactical_components.h"
#include "shared/world/tactical/tactical_helpers.h"

namespace scorvex {

SCORVEX_COMPONENT(UiBattlePlaycardEffectStatusElement, UiCanvasElement, icon_, title_, button_)
SCORVEX_COMPONENT(UiBattlePlaycardInfoCanvas, UiCanvas, closeButtons_, playcardImage_, skinEffect_, gangNameText_,
                  playcardNameText_, playcardClassLabel_, playcardClassIcon_, playcardGangIcon_, playcardLevelText_,
                  activeAbilityImage_, activeAbilityDescription_, activeAbilityName_, playcardHitPointsText_,
                  attackDistanceText_, weaponDamageText_, weaponAttackZoneText_, statusEffectElement_)

namespace {

// An effect without a duration has no end and counts as lasting; with one, at least 1 must be
// left. So none and 1 pass, and 0 does not.
bool IsLasting(const Effect& effect) { return !effect.Duration || *effect.Duration >= 1; }

bool IsInForce(const Effect& effect) { return effect.IsApplied && !effect.IsWithdrawed; }

/// The text of a localisation string, or none.
const std::string* TextOf(const GameData& data, const std::string& id) {
    // The pointer leads into the game data, and null means that the id is unknown. Each caller
    // picks its own fallback: a status row shows the id itself, a tribe's row shows an empty name.
    const auto* found = data.FindLocalizationString(id);
    return found ? &found->Text.Value() : nullptr;
}

}  // namespace

// A row

void UiBattlePlaycardEffectStatusElement::OnCreated() {
    UiCanvasElement::OnCreated();
    button_->Clicked.Connect(*this, [this] { ShowDescription(); });
}

void UiBattlePlaycardEffectStatusElement::ShowDescription() {
    // A row answers taps only once it has been filled, whatever its description.
    if (filled_) UiHelper<UiPopUpHelper>().ShowBlobPopUp(description_, PopUpPosition::Down, GetNode(), {0, -50, 0});
}

void UiBattlePlaycardEffectStatusElement::SetParameters(std::string title, std::string description, PictureRef picture,
                                                        engine::Color color) {
    title_->Text = std::move(title);
    description_ = std::move(description);
    filled_ = true;
    ShowPicture(*icon_, std::move(picture));
    icon_->Color = color;
}

// The card

void UiBattlePlaycardInfoCanvas::OnCreated() {
    UiCanvas::OnCreated();
    for (const auto& button : closeButtons_) button->Clicked.Connect(*this, [this] { ClosePressed(); });
    // The list of rows is built around the one element of the layout. UpdateStatusEffects uses it
    // without a check, so SetData may be called only after this has run.
    statusEffects_.emplace(*statusEffectElement_, false);
}

void UiBattlePlaycardInfoCanvas::Initialize() {
    UiCanvas::Initialize();
    Hide();
}

void UiBattlePlaycardInfoCanvas::EnterToState(UiState& uiState) {
    UiCanvas::EnterToState(uiState);
    OverrideTransitionType(CanvasTransitionType::Hide);
}

void UiBattlePlaycardInfoCanvas::UpdateLocalization() {
    // The fighter as the battle has it now, if the battle still holds it.
    const auto& world = CoreService().TacticalGameService.GameWorld;
    // Before the first SetData there is no fighter to look up, and outside a battle there is no
    // world. In both cases, and when the fighter is no longer found, the card keeps the texts it
    // has.
    if (!battleEntity_ || !world) return;
    if (const BattleEntityRef fighter = world->Tactical().Playcards.Find(battleEntity_->Id())) SetData(*fighter);
}

void UiBattlePlaycardInfoCanvas::SetData(const BattleEntity& battleEntityToSet) {
    // The template is looked up before anything is changed, so a fighter the game data lacks
    // throws and leaves the card with its previous content.
    const auto* playcardTemplate = GameData().FindPlaycardTemplate(battleEntityToSet.TemplateId());
    if (!playcardTemplate) throw ArgumentNullException("template");
    // Raised before the rows are built, because UpdateStatusEffects remembers this number for its
    // late pictures. Rows still waiting from the fill before then find a different number and drop
    // out.
    ++fillGeneration_;
    // The card keeps a copy of its own, which the status rows and UpdateLocalization read later.
    // Both this and playcardData_ must be set before the update methods below, which use them
    // without a check.
    battleEntity_ = Shared<BattleEntity>(std::make_shared<BattleEntity>(battleEntityToSet));
    auto data = std::make_shared<PlaycardData>(CoreService());
    data->SetPlaycardBattleEntity(battleEntityToSet, *playcardTemplate);
    playcardData_ = data;
    UpdatePlayCardIcon();
    CheckForSkinEffect();
    UpdateLabels();
    UpdatePlaycardIcons();
    UpdateAbilityParameters();
    UpdatePlaycardParameters();
    UpdateStatusEffects();
}

void UiBattlePlaycardInfoCanvas::UpdatePlayCardIcon() {
    // The picture is blanked first, so that the previous fighter's face does not stay on the card
    // while the new one loads.
    ShowPicture(*playcardImage_, UiResourcesHelper::TransparentSprite());
    ShowWhenLoaded(*playcardImage_,
                   UiIconHelper::LoadBigIcon(playcardData_->CurrentSkinTemplate(), playcardData_->Level()))
        .Forget();
}

void UiBattlePlaycardInfoCanvas::CheckForSkinEffect() {
    // The path stays empty when any link is missing: the template, the skin set, its effect or the
    // effect's big path. All these cases end the same way, with no effect shown.
    const PlaycardSkinSet* skinSet =
        playcardData_->PlaycardTemplate ? playcardData_->CurrentSkinSetTemplate() : nullptr;
    const auto* effect = skinSet ? skinSet->EffectPrefab.Get() : nullptr;
    std::string path = effect && effect->BigPath ? AssetPathOf("", *effect->BigPath) : std::string();
    // An effect whose drawing is not there yet leaves the picture plain.
    if (!path.empty() && !engine::Assets::Current().Resolve("Assets/UI/" + path, ".prefab", "")) {
        Log().Warn("No skin effect " + path);
        path.clear();
    }
    auto& renderer = RenderTextureCameraHelper::Instance();
    if (path.empty()) {
        // A fighter without an effect must also end the subscription of the one shown before, or
        // that one's texture could still arrive and cover the plain picture.
        renderer.UnSubscribe(RenderType::ValentineBigCard, *this);
        UpdateSkinEffectTexture(nullptr);
        return;
    }
    engine::Node& shown = UiResourcesHelper::LoadSkinCardEffectBig(path);
    renderer.SubscribeOnRenderTexture(RenderType::ValentineBigCard, &shown, *this,
                                      [this](const auto& texture) { UpdateSkinEffectTexture(texture); });
}

void UiBattlePlaycardInfoCanvas::UpdateSkinEffectTexture(const std::shared_ptr<engine::Texture>& texture) {
    // A null texture switches the element off, so the same method serves both for showing an
    // effect and for removing it.
    skinEffect_->SetEnabled(texture != nullptr);
    skinEffect_->Texture = texture;
}

void UiBattlePlaycardInfoCanvas::UpdateLabels() {
    const auto& texts = Localization();
    const PlaycardData& data = *playcardData_;
    gangNameText_->Text = texts.PlaycardGangLabel() + data.GangName();
    const auto* skin = data.CurrentSkinTemplate();
    playcardNameText_->Text = skin && skin->Item ? skin->Item->DisplayName.Value() : std::string();
    // The class's text is one of the game data's own: one that it lacks fails naming it.
    const std::string classId = "PlaycardClass" + EnumName(data.PlaycardTemplate->Class);
    playcardClassLabel_->Text = texts.PlaycardClassLabel() + GameData().GetLocalizationString(classId).Text.Value();
    // Only the label is limited: level 0 reads as 1 and level 1500 as 1000, while the picture is
    // chosen by the level as it is.
    playcardLevelText_->Text =
        texts.LevelPlayerParameterInfo() + " " + std::to_string(std::clamp(data.Level(), 1, 1000));
}

void UiBattlePlaycardInfoCanvas::UpdatePlaycardIcons() {
    // The class picture follows from the weapon specialisation, while the class label is made from
    // the class itself.
    ShowWhenLoaded(*playcardClassIcon_, UiResourcesHelper::LoadUiEquipmentTypeIcon(
                                            EquipmentTypeOf(playcardData_->PlaycardTemplate->WeaponSpecialization)))
        .Forget();
    const PlaycardSkinSet* skinSet = playcardData_->CurrentSkinSetTemplate();
    if (skinSet) {
        // A gang picture that the game data leaves out shows blank, as on every card.
        ShowWhenLoaded(*playcardGangIcon_,
                       UiIconHelper::LoadOrTransparentAsync(
                           UiIconHelper::Find(skinSet->IconSet.Get(), &ItemIconSet::Small), CacheType::AllTime))
            .Forget();
    } else {
        // Without a skin set the picture is blanked, since the gang of the previous fighter would
        // otherwise remain.
        ShowPicture(*playcardGangIcon_, UiResourcesHelper::TransparentSprite());
    }
}

void UiBattlePlaycardInfoCanvas::UpdateAbilityParameters() {
    const AbilityTemplate* ability = playcardData_->ActiveAbility();
    // The picture's parent is switched as a whole, and IsActiveAbilityShown reads the same switch.
    // It may be absent, hence the checks.
    engine::Node* block = activeAbilityImage_->GetNode().Parent();
    if (!ability) {
        if (block) block->SetActive(false);
        return;
    }
    activeAbilityName_->Text = ability->AbilityName.Value();
    activeAbilityDescription_->Text = ability->Description.Value();
    if (block) block->SetActive(true);
    if (ability->Icon && ability->Icon->Big) {
        ShowWhenLoaded(*activeAbilityImage_, UiIconHelper::LoadAsync(*ability->Icon->Big, CacheType::None)).Forget();
    } else {
        // The missing picture is only logged: the ability's name and description are already set
        // and stay shown.
        Log().Error("No icon for active ability of playcard " + playcardData_->PlaycardTemplate->Id);
    }
}

void UiBattlePlaycardInfoCanvas::UpdatePlaycardParameters() {
    playcardHitPointsText_->Text = std::to_string(playcardData_->HitPoints());
    weaponDamageText_->Text = std::to_string(playcardData_->WeaponDamage());
    attackDistanceText_->Text = std::to_string(playcardData_->Speed());
    weaponAttackZoneText_->Text = playcardData_->WeaponAttackZone();
}

const AbilityTemplate* UiBattlePlaycardInfoCanvas::GetAbilityTemplate(const IdentityRef& identity,
                                                                      const scorvex::GameData& gameData) {
    // Climbs from the identity to its parents and stops at the first id that names an ability, so
    // the nearest one wins. If the identity itself is no ability but its parent is, the parent's
    // is returned. A null identity, or a chain without an ability, gives null.
    for (const Identity* link = identity.get(); link; link = link->Parent.get()) {
        if (const auto* found = gameData.FindAbilityTemplate(link->Id)) return found;
    }
    return nullptr;
}

void UiBattlePlaycardInfoCanvas::AddRow(std::string title, std::string description, PictureRef picture,
                                        engine::Color color) {
    // Rows are handed out one after another, so the order of the calls to AddRow is the order on
    // the card.
    statusEffects_->GetNextElement().SetParameters(std::move(title), std::move(description), std::move(picture), color);
}

void UiBattlePlaycardInfoCanvas::AddStatusRow(EffectStatus status) {
    // A status of several flags is named after its lowest.
    auto bit = static_cast<std::uint32_t>(status);
    // Keeps the lowest set bit alone. For 12, binary 1100, bit - 1 is 1011; its complement clears
    // the two lowest bits and bit 3, which leaves 0100, that is 4.
    bit &= ~(bit - 1);
    const auto single = static_cast<EffectStatus>(bit);
    const std::string name = EnumName(single);
    const std::string* title = TextOf(GameData(), name);
    const std::string* description = TextOf(GameData(), name + "Description");
    // A missing text shows its id in its place, so the row appears all the same and names what the
    // game data lacks.
    AddRow(title ? *title : name, description ? *description : name + "Description",
           UiResourcesHelper::LoadStatusEffectIcon(single), UiColor::RedGlow);
}

void UiBattlePlaycardInfoCanvas::UpdateStatusEffects() {
    const scorvex::GameData& data = GameData();
    // Starts the rows again from the first element. Reset, the AddRow calls and DisableAllNext at
    // the end belong together in this order.
    statusEffects_->Reset();

    std::vector<const AbilityTemplate*> mapAbilities;
    if (const auto& world = CoreService().TacticalGameService.GameWorld) {
        // A failure to find the mission costs only the map's rows: the list stays empty, case 7
        // then matches nothing, and the other cases go on.
        try {
            for (const AbilityTemplate& ability :
                 data.GetMultiplayerMapAbilities(world->Tactical().Grid.GetMission().MapId)) {
                mapAbilities.push_back(&ability);
            }
        } catch (const Exception& failure) {
            Log().Warn(std::string("No mission for the map's abilities: ") + failure.what());
        }
    }

    // Grouped by what owns each effect's source, in the order met.
    std::vector<std::pair<IdentityRef, AbilityData>> groups;
    if (const auto effects = battleEntity_->Effects()) {
        // Active effects are met before applied ones, which also settles the order of the groups
        // and so of the rows.
        for (const auto* list : {&effects->Active, &effects->Applied}) {
            for (const auto& effect : *list) {
                if (!effect || effect->IsWithdrawed) continue;
                // A source that nothing owns is of no group.
                if (!effect->Source || !effect->Source->Parent) continue;
                const IdentityRef& owner = effect->Source->Parent;
                // Owners are compared by value, so two separate objects for the same owner share a
                // group. The group keeps the source of its first effect; later effects join the
                // list, but their own sources are not recorded beside it.
                auto group =
                    std::ranges::find_if(groups, [&owner](const auto& known) { return *known.first == *owner; });
                if (group == groups.end()) {
                    groups.push_back({owner, AbilityData{effect->Source, {}}});
                    group = std::prev(groups.end());
                }
                group->second.Effects.push_back(effect.get());
            }
        }
    }

    // Each of these remembers just the latest one, to keep neighbouring groups from repeating a
    // row. For cars with visible bonuses, A, A gives one row, while A, B, A gives three.
    const CarTemplate* lastCar = nullptr;
    const PlaycardSkinSet* lastSkinSet = nullptr;
    const AbilityTemplate* lastAbility = nullptr;
    const AbilityTemplate* lastMapAbility = nullptr;
    const std::uint64_t generation = fillGeneration_;
    for (const auto& [ownerRef, record] : groups) {
        const Identity& owner = *ownerRef;
        // True when at least one effect of the group is in force and lasting. With skipInstant,
        // effects applied instantly do not count: a utility item asks for that, a fighter's or
        // weapon's ability does not.
        const auto lasting = [&record](bool skipInstant) {
            return std::ranges::any_of(record.Effects, [skipInstant](const Effect* effect) {
                return IsInForce(*effect) && IsLasting(*effect) &&
                       !(skipInstant && effect->ApplicationTime == EffectApplicationTime::Instant);
            });
        };

        // 1. Statuses.
        bool anyStatus = false;
        for (const Effect* effect : record.Effects) {
            if (IsInForce(*effect) && IsLasting(*effect) && effect->Status != EffectStatus::None) {
                AddStatusRow(effect->Status);
                anyStatus = true;
            }
        }
        // A status row stands for the whole group, so none of the cases below adds a second row
        // for it. Each effect with a status has its own row, even when two share the same status.
        if (anyStatus) continue;

        // 2. A car: a group whose car the game data lacks is left out.
        if (owner.Type == IdentityType::Car) {
            const CarTemplate* car = data.FindCarTemplate(owner.Id);
            if (!car || car == lastCar) continue;
            std::string text;
            bool shown = false;
            // The visible bonuses are joined into one description, a line for each; a car with
            // none gets no row. Unlike the statuses, this does not ask whether the effects are in
            // force: having formed a group is enough.
            for (const AbilityTemplate& bonus : car->Bonuses) {
                if (bonus.DescriptionVisibility != AbilityTemplateDescriptionVisibility::Show) continue;
                text += bonus.Description.Value() + "\n";
                shown = true;
            }
            lastCar = car;
            if (shown) {
                AddRow(car->Item ? car->Item->DisplayName.Value() : car->Id, std::move(text),
                       car->IconSet && car->IconSet->Small ? UiIconHelper::Load(*car->IconSet->Small)
                                                           : UiResourcesHelper::TransparentSprite(),
                       engine::Color::White());
            }
            continue;
        }

        // 3. A tribe: its row is added when its picture is there.
        if (owner.Type == IdentityType::SkinSet) {
            const PlaycardSkinSet* skinSet = data.FindPlaycardSkinSet(owner.Id);
            if (!skinSet || skinSet == lastSkinSet) continue;
            lastSkinSet = skinSet;
            // The source's template is tried first, then the source's own id. If neither names an
            // ability, ability stays null and the first value of each parameter is used below.
            const AbilityTemplate* ability = record.Source && record.Source->TemplateId
                                                 ? data.FindAbilityTemplate(*record.Source->TemplateId)
                                                 : nullptr;
            if (!ability && !record.Effects.empty() && record.Effects.front()->Source &&
                !record.Effects.front()->Source->Id.empty()) {
                ability = data.FindAbilityTemplate(record.Effects.front()->Source->Id);
            }
            // The place of the tribe's current bonus in each parameter's values: 0 for two skins,
            // 1 for three, 2 for four. With the values 5, 10 and 15, an ability from
            // ThreeSkinBonuses gives 1 and the row shows 10.
            std::size_t usedNumber = 0;
            const auto has = [ability](const ReadOnlyList<AbilityTemplate>& list) {
                return std::ranges::any_of(list, [ability](const AbilityTemplate& known) {
                    return &known == ability || known.Id == ability->Id;
                });
            };
            if (ability)
                usedNumber = has(skinSet->TwoSkinBonuses)     ? 0
                             : has(skinSet->ThreeSkinBonuses) ? 1
                             : has(skinSet->FourSkinBonuses)  ? 2
                                                              : 0;
            if (!skinSet->IconSet || !skinSet->IconSet->Small) continue;
            // May run long after this loop has ended, so it takes the skin set's pointer, the
            // number and the generation by value and not by reference to the loop's variables.
            const auto addRow = [this, skinSet, usedNumber, generation](const PictureRef& picture) {
                // A picture that arrives after a newer fill belongs to no row of it.
                if (generation != fillGeneration_) return;
                std::string description;
                for (const auto& [name, values] : GetSkinSetEffectParameters(*skinSet, Log())) {
                    // A parameter with fewer values than the bonus needs is left out: at number 2,
                    // one with two values adds no line.
                    if (usedNumber >= values.size()) continue;
                    const std::string* text = TextOf(GameData(), name);
                    description += (text ? *text : std::string()) + "  " + values[usedNumber] + "\n";
                }
                engine::Color color = engine::Color::White();
                // A colour code that cannot be read is logged and the row stays white, so it does
                // not cost the player the row.
                try {
                    color = UiColorHelper::GetColorByHexCode(OrEmpty(skinSet->UiColor));
                } catch (const Exception& failure) {
                    Log().Warn(failure.what());
                }
                AddRow(skinSet->DisplayName.Value(), std::move(description), picture, color);
            };
            PictureLoad load = UiIconHelper::LoadAsync(*skinSet->IconSet->Small, CacheType::None);
            // A picture that is already there gives its row at once, which keeps the row in its
            // group's place in the order.
            if (load.IsDone()) {
                addRow(load.Result());
                continue;
            }
            // The row comes with the picture, after the rows there are by then.
            load.Then(*this, addRow).Forget();
        }

        // 4. A utility item in use.
        if (owner.Type == IdentityType::UtilityItem) {
            if (!lasting(true)) continue;
            const UtilityItemTemplate* item = data.FindUtilityItemTemplate(owner.Id);
            if (!item) continue;
            // An item without bonuses gets no row. Otherwise the first ability granted by its
            // first bonus chooses the picture, with a common one when there is no such ability or
            // no path for it.
            if (!item->Bonuses.empty()) {
                const ItemBonusTemplate& bonus = item->Bonuses.front();
                std::string path = bonus.GrantedAbilities.empty()
                                       ? std::string()
                                       : AssetPathOf("Icons/Abilities/Utility/", bonus.GrantedAbilities.front().Id);
                if (path.empty()) path = "Icons/Abilities/Utility/NonIconUtility";
                AddRow(item->Item ? item->Item->DisplayName.Value() : item->Id,
                       item->Item ? item->Item->Description.Value() : std::string(),
                       UiResourcesHelper::Load(path, CacheType::AllTime), UiColor::MainScreenGreen);
            }
        }

        // 5. The group's ability.
        const AbilityTemplate* ability = nullptr;
        // For an owner made from a known fighter template, the first ability that is not passive
        // counts: of passive, active, active it is the second. For other owners the ability is
        // searched for upwards from the group's source.
        if (owner.TemplateId && data.HasPlaycardTemplate(*owner.TemplateId)) {
            for (const AbilityTemplate& candidate : data.GetPlaycardTemplate(*owner.TemplateId).Abilities) {
                if (!candidate.IsPassive()) {
                    ability = &candidate;
                    break;
                }
            }
        } else {
            ability = GetAbilityTemplate(record.Source, data);
        }
        if (!ability) continue;
        const auto pictureOf = [](const AbilityTemplate& shown) {
            std::string path = shown.Icon ? AssetPathOf("Icons/Abilities/", shown.Icon->Id) : std::string();
            return UiResourcesHelper::Load(path.empty() ? "Icons/Abilities/None" : path, CacheType::Battle);
        };

        // 6. The ability of a fighter or a weapon that still lasts.
        if (owner.Type == IdentityType::Playcard || owner.Type == IdentityType::Weapon) {
            if (!lasting(false)) continue;
            // A hidden ability falls through to case 7, which asks for the same visibility, so it
            // gets no row there either.
            if (ability->DescriptionVisibility == AbilityTemplateDescriptionVisibility::Show) {
                if (ability == lastAbility) continue;
                AddRow(ability->AbilityName.Value(), ability->Description.Value(), pictureOf(*ability),
                       UiColor::MainScreenGreen);
                lastAbility = ability;
                continue;
            }
        }

        // 7. An ability of the map.
        if (std::ranges::find(mapAbilities, ability) != mapAbilities.end() &&
            ability->DescriptionVisibility == AbilityTemplateDescriptionVisibility::Show && ability != lastMapAbility) {
            AddRow(ability->AbilityName.Value(), ability->Description.Value(), pictureOf(*ability),
                   UiColor::MainScreenGreen);
            lastMapAbility = ability;
        }
    }
    // Switches off the elements this fill did not use: after five rows before and three now, the
    // last two must not stay visible.
    statusEffects_->DisableAllNext();
}

std::vector<UiBattlePlaycardInfoCanvas::Row> UiBattlePlaycardInfoCanvas::Rows() const {
    std::vector<Row> rows;
    // Reads the rows back from the elements themselves. A tribe's row whose picture is still
    // loading is not among them yet.
    for (const auto* row : statusEffects_->Elements())
        rows.push_back({row->Title(), row->Description(), row->PictureColor()});
    return rows;
}

const std::string& UiBattlePlaycardInfoCanvas::Text(const char* which) const {
    // The name must belong to an existing child that carries a label, as neither is checked. The
    // result refers to the label's own text, so a later fill changes it.
    return GetNode().FindChild(which)->GetComponent<engine::Label>()->Text;
}

bool UiBattlePlaycardInfoCanvas::IsActiveAbilityShown() const {
    const engine::Node* block = activeAbilityImage_->GetNode().Parent();
    // Tells only of the block's own switch, not whether the card as a whole is visible.
    return block && block->IsActiveSelf();
}

}  // namespace scorvex

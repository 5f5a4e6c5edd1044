/*
 * Turns a chosen tab into drawn rows of text and buttons. Choosing a tab or changing a quantity
 * only records a page name through ShowData; OnLateUpdate then runs that page's builder, which
 * fills currentData_ and calls UpdateData to draw the rows that pass the filter. Typing in the
 * filter calls UpdateData alone, so it narrows the rows already built without reading the game
 * again. The bulk buttons work on the same filtered rows, so what they change depends on the
 * filter at the moment of the click.
 */
#include "client/screens/debug/cheats_canvas.h"

#include <algorithm>

#include <fmt/format.h>

#include "base/enums.h"
#include "base/text.h"
#include "client/core/core_service.h"
#include "client/core/game_services.h"
#include "client/core/ui_layer.h"
#include "client/net/logging/game_log.h"
#include "engine/scene/fields.h"
#include "shared/commands/strategy/cheat_commands.h"
#include "shared/data/game_data.h"
#include "shared/data/strategy/items.h"
#include "shared/data/strategy/weapons.h"
#include "shared/world/game_world.h"
#include "shared/world/strategy/strategy_helpers.h"

namespace scorvex {

SCORVEX_COMPONENT(UiCheatReelCell, engine::Component, textComponent_, button_)

void UiCheatReelCell::UpdateContent(const UiCheatsReelScrollData& row) {
    if (!buttonPool_) {
        // A row copied from another brings that one's buttons, which are not this row's to reuse.
        for (engine::Node* sibling : button_->GetNode().Parent()->Children()) {
            if (sibling != &button_->GetNode()) sibling->SetActive(false);
        }
        buttonPool_.emplace(*button_, false);
    }
    // Buttons are reused from one fill to the next: the pool is rewound here, and DisableAllNext
    // below hides what a shorter row leaves over.
    buttonPool_->Reset();
    for (const auto& data : row.ButtonsData) {
        auto& button = buttonPool_->GetNextElement();
        // A reused button still holds the handler of its previous row, which would run beside the
        // new one.
        button.Clicked.Clear();
        // A copy: a click may rebuild the page, and with it this row.
        button.Clicked.Connect(button, [action = data.Delegate] {
            if (action) action();
        });
        if (auto* label = button.GetNode().GetComponentInChildren<engine::Label>(engine::Search::IncludeInactive)) {
            label->Text = data.Title;
        }
    }
    buttonPool_->DisableAllNext();
    textComponent_->Text = row.Text;
}

SCORVEX_COMPONENT(UiCheats, UiCanvas, tabs_, tab_, input_, row_, list_, animationObjects_)

void UiCheats::Initialize() {
    UiCanvas::Initialize();
    tabPool_.emplace(*tab_, false);
    rowPool_.emplace(*row_, false);
    for (const auto name : TabsNames) {
        auto& toggle = tabPool_->GetNextElement();
        // The node's name is the key by which SelectTab finds the toggle to switch on.
        toggle.GetNode().SetName(std::string(name));
        if (auto* label = toggle.GetNode().GetComponentInChildren<engine::Label>(engine::Search::IncludeInactive)) {
            label->Text = std::string(name);
        }
        toggle.Changed.Connect(*this, [this, name](bool on) {
            if (on && !switchingTabs_) SelectTab(name);
        });
    }
    // Only the drawing is repeated here; currentData_ stays as the page's builder left it.
    input_->Changed.Connect(*this, [this](const std::string&) { UpdateData(); });
    SelectTab(TabsNames.front());
    // Opened during a tutorial battle, the menu stays above the tutorial's own layers.
    if (HasCoreService() && UiService().Layer.IsTutorial()) SetAlmostMaxSortLayer();
}

void UiCheats::SelectTab(std::string_view page) {
    Log().Debug(fmt::format("OnSelected {}", page));
    switchingTabs_ = true;
    // Each toggle is set by comparing names, so exactly the chosen page's tab ends up on. Without
    // the flag around this loop, switching a toggle on here could call SelectTab again from its
    // own handler.
    for (auto* toggle : tabPool_->Elements()) toggle->SetOn(toggle->GetNode().Name() == page);
    switchingTabs_ = false;
    isNewData_ = true;
    currentPage_ = std::string(page);
    // The old page's rows go before the filter is emptied, so a change reported by the input finds
    // nothing of the old page to draw.
    currentData_.clear();
    input_->SetText("");
    ShowData(currentPage_);
}

// Coming back to the menu rebuilds the page that was open, with an empty filter. isNewData_ is not
// set, so this does not itself send the list back to its first row.
void UiCheats::EnterToState(UiState&) {
    currentData_.clear();
    input_->SetText("");
    ShowData(currentPage_);
}

void UiCheats::OnLateUpdate() {
    // While there is no core service the request stays in dataToShow_ and is tried again on a
    // later frame. Several requests in one frame lead to one build, of the page named last.
    if (dataToShow_.empty() || !HasCoreService()) return;
    // The request is taken first, so that a page that fails to build is reported once, not every frame.
    const std::string page = std::exchange(dataToShow_, {});
    // Pages are found by name, so the order here need not follow TabsNames, but the spelling must:
    // a name without an entry is dropped without a message.
    const std::pair<std::string_view, void (UiCheats::*)()> builders[] = {
        {"Player", &UiCheats::ShowPlayer},       {"Playcards", &UiCheats::ShowPlaycards},
        {"Bots", &UiCheats::ShowBots},           {"Missions", &UiCheats::ShowMissions},
        {"Items", &UiCheats::ShowItems},         {"Weapons", &UiCheats::ShowWeapons},
        {"Cars", &UiCheats::ShowCars},           {"Shop", &UiCheats::ShowShop},
        {"LogsLevel", &UiCheats::ShowLogLevels}, {"DynamicLinks", &UiCheats::ShowDynamicLinks},
    };
    for (const auto& [name, build] : builders) {
        if (name != page) continue;
        try {
            (this->*build)();
        } catch (const std::exception& failure) {
            Log().Error(fmt::format("The page {} could not be built: {}", page, failure.what()));
        }
        return;
    }
}

// Splits at each single space, tab or line break and keeps empty words: "ak  47" with two spaces
// gives "ak", "" and "47". An empty word is found in any text, so extra spaces do not narrow the
// result.
std::vector<std::string> UiCheats::SearchWords(std::string_view filter) {
    std::vector<std::string> words;
    std::string word;
    for (const char c : ToLower(filter)) {
        if (c == ' ' || c == '\t' || c == '\n') {
            words.push_back(std::exchange(word, {}));
        } else {
            word += c;
        }
    }
    words.push_back(word);
    return words;
}

// A row passes when every word occurs somewhere in its search text, in any order and also inside
// longer words. Only the row's text is lowered here, so the words must already be in lower case,
// as SearchWords returns them.
bool UiCheats::ContainsSearch(const UiCheatsReelScrollData& row, const std::vector<std::string>& words) {
    if (row.IgnoreSearch) return true;
    const std::string text = ToLower(row.SearchText);
    return std::ranges::all_of(words, [&](const std::string& word) { return text.find(word) != std::string::npos; });
}

// The pointers lead into currentData_ and hold only until that vector is next changed.
std::vector<const UiCheatsReelScrollData*> UiCheats::GetFilteredData() const {
    std::vector<const UiCheatsReelScrollData*> rows;
    const std::string& filter = input_->Text();
    const auto words = SearchWords(filter);
    for (const auto& row : currentData_) {
        if (filter.empty() || ContainsSearch(row, words)) rows.push_back(&row);
    }
    return rows;
}

void UiCheats::UpdateData() {
    const auto rows = GetFilteredData();
    Log().Debug(fmt::format("data is {}", rows.size()));
    rowPool_->Reset();
    for (const auto* row : rows) rowPool_->GetNextElement().UpdateContent(*row);
    rowPool_->DisableAllNext();
    // A new tab starts at its first row; a rebuild of the same tab keeps the place.
    if (isNewData_) {
        list_->SetOffset(0);
        isNewData_ = false;
    }
}

UiCheatsReelScrollData UiCheats::CheatData(std::string text, std::vector<UiButtonData> buttons) {
    return {.Id = text, .Text = text, .SearchText = text, .ButtonsData = std::move(buttons)};
}

UiCheatsReelScrollData UiCheats::CheatDataText(std::string text) {
    return {.IgnoreSearch = true, .Text = std::move(text)};
}

UiButtonData UiCheats::ButtonData(std::string title, std::function<void()> action) {
    UiButtonData data;
    data.Id = title;
    data.Title = std::move(title);
    // An empty action becomes one that does nothing, so a button can be shown without an effect.
    data.Delegate = action ? std::move(action) : [] {};
    return data;
}

std::int32_t UiCheats::Quantity(std::string_view itemId) const {
    return GameWorld().Strategy().Items.GetQuantity(std::string(itemId));
}

std::vector<UiButtonData> UiCheats::GetAddButtons(const std::string& itemId) {
    std::vector<UiButtonData> buttons;
    for (const std::int32_t count : {1, 10, 100}) {
        buttons.push_back(ButtonData(fmt::format("+{}", count), [this, itemId, count] { AddItem(itemId, count); }));
    }
    for (const std::int32_t count : {1, 10, 100}) {
        // The quantity is read at the click, not when the row is built, so the count cannot go
        // below zero: with 7 held, "-10" takes min(10, 7) = 7.
        buttons.push_back(ButtonData(fmt::format("-{}", count),
                                     [this, itemId, count] { AddItem(itemId, -std::min(count, Quantity(itemId))); }));
    }
    return buttons;
}

UiCheatsReelScrollData UiCheats::CheatDataWithAddButtons(const std::string& itemId, std::string text,
                                                         const std::string& searchText,
                                                         std::vector<UiButtonData> extraButtons) {
    auto buttons = GetAddButtons(itemId);
    std::ranges::move(extraButtons, std::back_inserter(buttons));
    // The id is added to the search text, so a row can be found by it even where its text does not
    // show it.
    return {.Id = itemId,
            .Text = std::move(text),
            .SearchText = searchText + " " + itemId,
            .ButtonsData = std::move(buttons)};
}

// ShowData only queues the page, so the rebuild reads the quantity after the command has run.
void UiCheats::AddItem(const std::string& itemId, std::int32_t count) {
    AddItemCommand(itemId, count);
    ShowData(currentPage_);
}

void UiCheats::AddItemCommand(const std::string& itemId, std::int32_t count) {
    AddItemCheatCommand command;
    command.ItemTemplateId = itemId;
    command.Count = count;
    StrategyGameService().TryExecute(std::move(command));
}

std::string UiCheats::GetSearchText(const ItemTemplate& item) const {
    std::string type = EnumName(item.Type);
    // The item's id is also used as the weapon template's id, so the two must agree for each item
    // of the weapon type.
    if (item.Type == ItemType::Weapon) type += " - " + EnumName(GameData().GetWeaponTemplate(item.Id).Type);
    return fmt::format("{}{}   [{}]", item.DisplayName.Value(), item.Id, type);
}

UiCheatsReelScrollData UiCheats::AddAllItemsLine() {
    // With IgnoreSearch set, this line stays visible under any filter and is itself passed over by
    // AddAll and DeleteAll.
    UiCheatsReelScrollData row{.IgnoreSearch = true};
    for (const std::int32_t count : {1, 5, 10, 100, -1, -5, -10, -100}) {
        row.ButtonsData.push_back(ButtonData(fmt::format("{:+}", count), [this, count] { AddAll(count); }));
    }
    row.ButtonsData.push_back(ButtonData("-ALL", [this] { DeleteAll(); }));
    return row;
}

void UiCheats::AddAll(std::int32_t count) {
    for (const auto* row : GetFilteredData()) {
        if (row->IgnoreSearch || row->Id.empty()) continue;
        // A removal is limited to what is held: with 3 held, -10 becomes max(-10, -3) = -3, and
        // with none held the command carries 0. Additions go through unchanged.
        AddItemCommand(row->Id, count < 0 ? std::max(count, -Quantity(row->Id)) : count);
    }
    // One rebuild is queued after the whole loop, which is why the loop uses AddItemCommand rather
    // than AddItem.
    ShowData(currentPage_);
}

void UiCheats::DeleteAll() {
    // As in AddAll, the filter decides the reach: with "pistol" typed, only the matching items are
    // emptied.
    for (const auto* row : GetFilteredData()) {
        if (row->IgnoreSearch || row->Id.empty()) continue;
        AddItemCommand(row->Id, -Quantity(row->Id));
    }
    ShowData(currentPage_);
}

}  // namespace scorvex

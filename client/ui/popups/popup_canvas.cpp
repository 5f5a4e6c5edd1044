/*
 * Keeps one popup request on show and the rest on a stack, and gives each request an answer that
 * its opener can await. Show either makes a request the current layer or leaves it waiting;
 * SetLayer then draws the chosen page and plays the opening animation. Buttons and the back key
 * end in Finish, which starts the hiding animation and then sets the answer. Hide runs when that
 * animation is over, drops the answered layer and brings up the newest one still unanswered. A
 * change of UI state rejects the current request and those waiting.
 */
#include "client/ui/popups/popup_canvas.h"

#include "client/core/services/sound/sound_manager.h"
#include "client/net/bus/screen_events.h"
#include "client/ui/framework/canvas_helper.h"
#include "client/ui/framework/state_machine.h"
#include "client/ui/popups/popup_timer.h"
#include "client/ui/widgets/buy_button.h"
#include "engine/scene/fields.h"
#include "engine/ui/layout.h"

namespace scorvex {
namespace {

using enum UiPopupMode;

/// How far a popup lies above the current state's canvases.
constexpr int OrderAboveState = 50;

void PlaySound(sound::SoundEventUi event) { NewSoundManager::Instance().PlaySound(event); }

}  // namespace

SCORVEX_COMPONENT(UiPopupCanvas, UiCanvas, titleLabel_, titleItem_, parameters_, separator_, currency_, description_,
                  timer_, tabBar_, tabs_, buttonsContainer_, cancelButton_, okButton_, buyButton_, backButton_,
                  backgroundButton_, popupIcons_)

void UiPopupCanvas::Initialize() {
    UiCanvas::Initialize();
    UiService().SubscribeEachSecondUpdate(*this);

    for (int index = 0; const auto& tab : tabs_) {
        // The init-capture takes the count before it goes up, so each handler keeps its own tab's
        // position: 0, 1, 2. The toggle that goes off reports too, and is ignored.
        tab->Changed.Connect(*this, [this, index = index++](bool isOn) {
            if (isOn) ToggleSelected(index);
        });
    }
    buyButton_->OnClick.Connect(*this, [this] {
        PlaySound(sound::SoundEventUi::ClickAndEvent_BuySuccessfully);
        Accept();
    });
    okButton_->OnClick.Connect(*this, [this] {
        PlaySound(sound::SoundEventUi::Click_BuyFailItem);
        Accept();
    });
    for (auto* cancel : {&cancelButton_->OnClick, &backButton_->Clicked, &backgroundButton_->Clicked}) {
        cancel->Connect(*this, [this] { CancelClicked(); });
    }
    MessageBroker::Ui.Receive<UiStateIsChangedEvent>().Subscribe(*this,
                                                                 [this](const auto&) { OnUiStateIsChangedEvent(); });
    UiCanvas::Hide();
}

void UiPopupCanvas::OnTransitionStarted(const UiStateMoveTransition&, CanvasTransitionType) {
    throw InvalidOperationException(
        "Remove UiPopupCanvas from any state, it's for UiPopupState Only! Use UiPopupHelper instead of state canvas");
}

const UiPopupData& UiPopupCanvas::CurrentPopupData() const {
    // Static, so that the reference stays valid when nothing is showing and callers need no null
    // check.
    static const UiPopupData none;
    return currentLayer_ ? currentLayer_->CurrentData() : none;
}

engine::Task<UiPopupResult> UiPopupCanvas::Task() const {
    return currentLayer_ ? currentLayer_->Answer.AsTask() : engine::CompletedTask(UiPopupResult());
}

// Opening

UiPopupAnswer UiPopupCanvas::Show(UiPopupData data0, UiPopupData data1, UiPopupData data2) {
    // The second page wins if both it and the third ask to open first; with neither marked the
    // first page opens.
    const int firstTab = data1.IsFirstTab ? 1 : data2.IsFirstTab ? 2 : 0;
    UiPopupLayer layer{{}, {std::move(data0), std::move(data1), std::move(data2)}, firstTab};
    // Copied before the layer is moved away. The copy and the layer stand for the same answer,
    // which is how the opener hears of it.
    const UiPopupAnswer answer = layer.Answer;

    if (currentLayer_) {
        // The lock is read from the first page of the popup on show, whichever tab is open, but
        // the wish to show at once from the page on which the new request would open.
        if (currentLayer_->Pages[0].HasMode(LockScreen) || !layer.CurrentData().HasMode(ShowImmediately)) {
            popupStack_.push_back(std::move(layer));
            return answer;
        }
        // The layer pushed aside may already have its answer, if it was on its way out; Hide skips
        // it later.
        popupStack_.push_back(std::move(*currentLayer_));
    }
    // A hide still pending would also make StartHiding return early when the new layer is
    // answered.
    hideTask_.Stop();  // it was meant for the layer that has just been pushed aside
    SetLayer(std::move(layer));
    MessageBroker::Ui.Publish(UiPopupIsOpenedEvent{});
    return answer;
}

void UiPopupCanvas::SetLayer(UiPopupLayer layer) {
    const int index = layer.CurrentIndex;
    currentLayer_ = std::move(layer);
    // Set silently, as ToggleSelected is called below once the height is known.
    for (const auto& tab : tabs_) tab->SetOnSilently(tab == tabs_.at(index));
    // Measuring draws every defined page in turn, so this has to come before ToggleSelected, which
    // leaves the chosen page drawn.
    FitWindowToTallestPage();
    ToggleSelected(index);
    Show();
}

// The window follows its content's height; with tabs it takes that of its tallest page, so that it stays put when
// the player goes from tab to tab.
void UiPopupCanvas::FitWindowToTallestPage() {
    engine::Node& window = Dereference(tabBar_->Parent());
    auto& box = engine::Box::Of(window);
    // Clears the floor set for the previous popup, which would otherwise keep a shorter one as
    // tall as that.
    box.MinSize.Y = 0;
    const auto& pages = currentLayer_->Pages;
    if (std::ranges::count_if(pages, &UiPopupData::IsDefined) < 2) return;
    float tallest = 0;
    for (const auto& page : pages) {
        if (!page.IsDefined) continue;
        UpdateData(page);
        engine::UpdateLayout(window);
        tallest = std::max(tallest, box.Height());
    }
    // Pages of 300, 420 and 360 units give a floor of 420, so the shorter two are padded.
    box.MinSize.Y = tallest;
}

void UiPopupCanvas::Show() {
    UiCanvas::Show();
    StartAnimation("DefaultIn");
}

void UiPopupCanvas::ToggleSelected(int index) {
    // A toggle can change while no popup is on show.
    if (!currentLayer_) return;
    currentLayer_->CurrentIndex = index;
    UpdateData(currentLayer_->CurrentData());
}

// Drawing a page

void UiPopupCanvas::UpdateData(const UiPopupData& data) {
    titleLabel_->GetNode().SetActive(!data.PopupTitleItemData.IsDefined);
    titleLabel_->Text = data.Title;
    titleItem_->SetData(data.PopupTitleItemData);
    parameters_->SetData(data);

    const auto& timer = data.PopupTimerData;
    separator_->SetActive(data.CurrencyData.IsDefined || data.PopupDescriptionData.IsDefined || timer.IsDefined ||
                          !data.HasMode(LockScreen));
    currency_->SetData(data.CurrencyData);
    description_->SetData(data.PopupDescriptionData);
    timer_->GetNode().SetActive(timer.IsDefined);
    timer_->SetEnabled(timer.IsDefined);
    if (timer.IsDefined) timer_->SetTimerByGameTime(timer.Text, timer.EndTime);

    UpdateButtons(data);
    SetOverlay(data.HasMode(LockScreen));
    // Worked out afresh at each drawing, since other canvases may have opened since the last one.
    SetSortingOrder(OrderOverOpenCanvases());
    UpdateTabs();
}

// A canvas opened over any state, such as the support form, lies above the state's popups; what it asks then opens
// above it, where it can be seen.
int UiPopupCanvas::OrderOverOpenCanvases() const {
    int order = StateMachine().MaxSortingOrder() + OrderAboveState;
    for (const UiCanvas* canvas : UiCanvasHelper().Canvases()) {
        // Counting itself would raise the popup by another 50 at every redraw.
        if (canvas == this || !canvas->IsPopUp || !canvas->IsShown()) continue;
        // If the state's canvases reach 100, the order starts at 150; an open pop-up canvas at 120
        // lifts it to 170, while one at 90 changes nothing.
        order = std::max(order, canvas->EngineCanvas().SortingOrder + OrderAboveState);
    }
    return order;
}

void UiPopupCanvas::UpdateButtons(const UiPopupData& data) {
    const auto texts = Localization();
    const bool hasOk = !data.HasMode(WithoutOkButton);
    const bool hasCancel = !data.HasMode(WithoutCancelButton);
    const bool isPurchase = data.Price || data.PriceGetter;

    buttonsContainer_->SetActive(hasOk || hasCancel);
    backgroundButton_->Interactable = !data.HasMode(LockBackButtons);
    backButton_->GetNode().SetActive(!data.HasMode(LockBackButtons));

    cancelButton_->GetNode().SetActive(hasCancel);
    // A lone cancel button is only there to dismiss the message, so it reads as the OK button
    // would.
    cancelButton_->SetText(data.CancelButtonText.value_or(hasOk ? texts.CancelButton() : texts.OkButton()));
    cancelButton_->SetStyle(UiButtonStyleEnum::LightBlue);

    okButton_->GetNode().SetActive(hasOk && !isPurchase);
    okButton_->SetText(data.OkButtonText.value_or(texts.OkButton()));
    okButton_->SetStyle(
        data.OkButtonStyle.value_or(hasCancel ? UiButtonStyleEnum::Green : UiButtonStyleEnum::LightBlue));
    okButton_->SetSpriteData(data.OkButtonSpriteData);

    buyButton_->GetNode().SetActive(hasOk && isPurchase);
    // One of the two is present here, so the getter can be called when there is no fixed price.
    if (isPurchase) buyButton_->SetPrice(data.Price ? *data.Price : (*data.PriceGetter)());
}

void UiPopupCanvas::UpdateTabs() {
    if (!currentLayer_) return;
    const auto& pages = currentLayer_->Pages;
    tabBar_->SetActive(pages[0].IsDefined && (pages[1].IsDefined || pages[2].IsDefined));
    for (std::size_t i = 0; i < pages.size(); ++i) {
        // The checked access throws if the layout lists fewer tabs than a layer has pages.
        engine::Node& tab = tabs_.at(i)->GetNode();
        tab.SetActive(pages[i].IsDefined);
        // The search must include inactive nodes, because a tab without a page has just been
        // switched off.
        Dereference(tab.GetComponentInChildren<engine::Label>(engine::Search::IncludeInactive)).Text = pages[i].TabText;
    }
}

void UiPopupCanvas::EachSecondUpdate() {
    UiCanvas::EachSecondUpdate();
    if (!currentLayer_) return;
    // Whoever holds the answer can set it without a click; the popup then notices at the next tick
    // and closes.
    if (currentLayer_->Answer.IsDone()) return TryClose();
    if (const auto priceGetter = CurrentPopupData().PriceGetter) buyButton_->SetPrice((*priceGetter)());
}

// Closing

void UiPopupCanvas::Accept() {
    // The result carries the tab that was open and its data, so the opener knows which page was
    // accepted.
    if (currentLayer_) Finish({true, currentLayer_->CurrentIndex, currentLayer_->CurrentData()});
}

void UiPopupCanvas::CancelClicked() {
    PlaySound(sound::SoundEventUi::ClickApproved);
    TryClose();
}

// The back key answers as the back arrow does: a close that left the request open would only bring the same popup
// up again from the waiting ones.
bool UiPopupCanvas::TryToClose() {
    if (CurrentPopupData().HasMode(LockBackButtons)) return false;
    if (currentLayer_) TryClose();
    return true;
}

void UiPopupCanvas::TryClose() { currentLayer_ ? Finish({}) : Hide(); }

// The answer comes last, since whoever awaits it may open the next popup or move to another state.
void UiPopupCanvas::Finish(UiPopupResult result) {
    // Held apart from the layer, since code woken by the answer may call Show and replace
    // currentLayer_ while the answer is still being set.
    const UiPopupAnswer answer = currentLayer_->Answer;
    StartHiding();
    answer.TrySetResult(std::move(result));
}

void UiPopupCanvas::OnUiStateIsChangedEvent() {
    if (!currentLayer_) return;
    // The stack is emptied before any answer is given, so a popup that an awaiting caller opens in
    // reply lands in the new stack and is not rejected with the old ones.
    auto layers = std::exchange(popupStack_, {});
    // A copy, because the current layer has to stay in place until its closing animation ends.
    // Being last, it is answered first: with A and B waiting and C on show, the order is C, B, A.
    layers.push_back(*currentLayer_);
    StartHiding();
    for (; !layers.empty(); layers.pop_back()) {
        layers.back().Answer.TrySetResult(UiPopupResult());
        MessageBroker::Ui.Publish(UiPopupIsClosedEvent{});
    }
}

void UiPopupCanvas::StartHiding() {
    // A second click during the animation neither restarts it nor starts another.
    if (hideTask_.IsPending()) return;
    hideTask_ = AnimateAndHide();
    hideTask_.Forget();
}

engine::Task<> UiPopupCanvas::AnimateAndHide() {
    co_await engine::NextFrame();  // by when the layer has its answer
    co_await PlayAnimation("DefaultOut");
    Hide();
}

void UiPopupCanvas::Hide() {
    // A request without an answer cannot be hidden, or its opener would wait for ever.
    if (currentLayer_ && !currentLayer_->Answer.IsDone()) return;
    currentLayer_.reset();
    while (!popupStack_.empty()) {
        UiPopupLayer layer = std::move(popupStack_.back());
        popupStack_.pop_back();
        // Requests that were answered while they waited are dropped here without being shown. The
        // canvas itself is hidden only when none is left.
        if (!layer.Answer.IsDone()) return SetLayer(std::move(layer));
    }
    UiCanvas::Hide();
}

}  // namespace scorvex

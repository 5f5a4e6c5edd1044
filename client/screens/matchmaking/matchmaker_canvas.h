#pragma once

#include "base/reactive.h"
#include "client/ui/framework/canvas_element.h"
#include "client/ui/framework/ui_canvas.h"
#include "client/ui/resources/resources.h"
#include "engine/core/signal.h"
#include "engine/ui/controls.h"
#include "engine/ui/graphic.h"
#include "engine/ui/label.h"

namespace scorvex {

struct PlaycardTemplate;
struct PlaycardSkinTemplate;

/// The battle button of the hub and the battle preparation, with its search status. The states decide what a press
/// does, and which view shows.
class UiMatchmakerCanvas final : public UiCanvas {
public:
    static const RecordType& Table();

    void Initialize() override;
    void SetIdleView();
    void SetSearchingView();
    void SetPreGameView();
    /// The view's texts, again in the player's language.
    void UpdateLocalization() override;

    /// Once per press.
    ReactiveCommand<> BattleButton;

private:
    enum class View { None, Idle, Searching, PreGame };
    /// Writes the texts of the view shown.
    void ShowTexts();

    View view_ = View::None;
    /// The view whose words the button shows.
    View buttonView_ = View::None;

    engine::Handle<engine::Button> battleButton_;
    engine::Handle<engine::Label> buttonText_;
    engine::Handle<engine::Label> searchText_;
    engine::Handle<engine::Node> timeSpinner_;
    engine::Handle<engine::Node> timeAnimationObject_;
};

/// One playcard on the battle screens: its skin's small icon and its weapon specialisation.
class UiBattleLoadingAvatar final : public UiCanvasElement {
public:
    static const RecordType& Table();

    void SetPlaycard(const PlaycardTemplate& playcardTemplate, const PlaycardSkinTemplate& skinTemplate);

private:
    engine::Task<> Load(engine::Task<PictureRef> load, engine::Handle<engine::Image> target);

    engine::Handle<engine::Image> icon_;
    engine::Handle<engine::Image> specialization_;
};

}  // namespace scorvex

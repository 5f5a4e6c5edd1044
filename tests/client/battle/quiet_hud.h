#pragma once

#include "client/battle/view/battle_hud.h"

namespace scorvex::test {

/// Panels over the heads that answer every call with nothing; a test overrides the calls it watches.
class QuietHud : public IBattleHud {
public:
    void CreateHUD(IDynamicObject&, Kind, bool) override {}
    void RemoveHUD(IDynamicObject&) override {}
    void SetVisible(IDynamicObject&, bool) override {}
    void ShowSelectionArrow(IDynamicObject&, engine::Color) override {}
    void HideSelectionArrow(IDynamicObject&) override {}
    void SetOverwatchIconVisible(IDynamicObject&, bool) override {}
    void HideSightIcon(IDynamicObject&) override {}
    void AddHitPointsChange(IDynamicObject&, std::int32_t) override {}
    void AddSourceLabel(IDynamicObject&, const std::string&) override {}
    void ShowHudInfo(IDynamicObject&, const std::string&) override {}
};

}  // namespace scorvex::test

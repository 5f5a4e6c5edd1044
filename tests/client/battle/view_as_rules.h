#pragma once

#include <gtest/gtest.h>

#include "client/battle/entities/character.h"
#include "client/battle/view/battle_scene_controller.h"
#include "shared/world/tactical/tactical_components.h"
#include "shared/world/tactical/tactical_helpers.h"

namespace scorvex::test {

/// The view ends as the rules: nothing left to play, the dead gone, the living free with the rules' hit points and
/// armour. Answers how many are dead.
inline int ExpectTheViewAsTheRules(const TacticalHelpers& rules, BattleSceneController& view) {
    EXPECT_TRUE(view.EventsQueue()->events.empty());
    EXPECT_EQ(view.EventsQueue()->LinkCount(0), 0);
    int dead = 0;
    for (const auto& entity : rules.Playcards.List()) {
        SCOPED_TRACE(entity.TemplateId());
        if (entity.IsDead()) {
            ++dead;
            EXPECT_TRUE(view.allDeadEntities.contains(entity.Id()));
            continue;
        }
        auto* figure = dynamic_cast<Character*>(view.GetEntityByID(entity.Id()));
        EXPECT_TRUE(figure);
        if (!figure) continue;
        EXPECT_FALSE(figure->IsBusy());
        EXPECT_EQ(figure->model()->HitPoints, entity.Entity().GetComponent<HealthComponent>()->HitPoints);
        const auto armour = entity.Entity().GetComponent<ArmorComponent>();
        EXPECT_EQ(figure->model()->ArmorPoints, armour ? armour->ArmorPoints : 0);
    }
    return dead;
}

}  // namespace scorvex::test

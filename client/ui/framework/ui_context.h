#pragma once

#include "client/core/ui_service.h"
#include "shared/data/accessors/localization_strings_getter.h"

namespace scorvex {

class GameData;
class GameWorld;
class StateParameters;
class StrategyGameService;

/// The ways from a state, a canvas or a part of one to the rest of the client. Each fails while its target does not
/// exist yet.
class UiContext {
public:
    virtual scorvex::CoreService& CoreService() const = 0;

    const scorvex::GameData& GameData() const;
    LocalizationStringsGetter Localization() const;
    /// The player's world. Every reload replaces it, so keep nothing that points into it.
    scorvex::GameWorld& GameWorld() const;
    scorvex::StrategyGameService& StrategyGameService() const;

    scorvex::UiService& UiService() const;
    UiStateMachine& StateMachine() const;
    scorvex::StateParameters& StateParameters() const;
    scorvex::UiCanvasHelper& UiCanvasHelper() const;
    template <class T>
    T& UiHelper() const {
        return UiService().template UiHelper<T>();
    }

protected:
    ~UiContext() = default;
};

}  // namespace scorvex

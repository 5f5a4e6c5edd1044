#pragma once

#include <concepts>
#include <memory>
#include <typeinfo>
#include <vector>

#include "base/shared.h"
#include "client/core/time_elapser.h"
#include "client/core/ui_helper.h"
#include "engine/core/handle.h"
#include "shared/world/service_provider.h"

namespace scorvex {

class ComicsController;
class ILog;
class IUiLayer;
class UiCanvasHelper;
class UiStateMachine;
class UiTutorial;

/// Wants a call once a second while the client is connected. It must also be an `engine::Owner`.
class IEachSecondUpdateReceiver {
public:
    virtual ~IEachSecondUpdateReceiver() = default;
    virtual void EachSecondUpdate() = 0;
};

/// Holds the roots of the UI and its helpers, and drives their per-frame and once-a-second work.
class UiService final : public engine::Owner, public IServiceProvider {
public:
    UiService(scorvex::CoreService& service, IUiLayer& layer);

    /// Has the UI layer make the roots.
    void Initialize();
    /// Destroys the helpers, newest first, and then the roots.
    void Shutdown();
    void Update();

    bool IsUiRaycasted() const;
    bool IsCityUiState() const;
    bool IsBattleUiState() const;

    /// The subscription ends with the subscriber. Subscribing twice is a failure.
    void SubscribeEachSecondUpdate(IEachSecondUpdateReceiver& subscriber);
    bool IsSubscribedOnEachSecondUpdate(const IEachSecondUpdateReceiver& subscriber) const;
    /// `Update` does this once a second while the client is connected.
    void CallEachSecondUpdateReceivers();

    /// Registers `uiHelper` under the class `T`, of which there can be only one.
    template <std::derived_from<scorvex::UiHelper> T>
    T& AddUiHelper(std::unique_ptr<T> uiHelper) {
        const auto offer = [](ServiceRequest& request, scorvex::UiHelper& helper) {
            return request.Offer(static_cast<T&>(helper));
        };
        return static_cast<T&>(Add({&typeid(T), std::move(uiHelper), offer}));
    }
    /// Makes a `T` with this service, and registers it.
    template <std::derived_from<scorvex::UiHelper> T>
    T& AddUiHelper() {
        return AddUiHelper(std::make_unique<T>(*this));
    }

    /// The helper of exactly that class; fails when none is registered.
    scorvex::UiHelper& UiHelper(const std::type_info& type) const;
    template <class T>
    T& UiHelper() const {
        return static_cast<T&>(UiHelper(typeid(T)));
    }
    /// The same, or null.
    template <class T>
    T* FindUiHelper() const {
        return static_cast<T*>(FindHelper(typeid(T)));
    }
    bool OfferUiHelpers(ServiceRequest& request) const;

    bool GetService(ServiceRequest& request) const override;
    /// Takes the failures of tasks that nobody awaited, while this service lives.
    void OnException(const std::exception_ptr& e);

    scorvex::CoreService& CoreService;
    IUiLayer& Layer;

    // Set by `IUiLayer::CreateRoots`.
    Shared<scorvex::ComicsController> ComicsController;
    Shared<scorvex::UiCanvasHelper> UiCanvasHelper;
    Shared<scorvex::UiStateMachine> UiStateMachine;
    Shared<scorvex::UiTutorial> UiTutorial;

private:
    struct HelperEntry {
        const std::type_info* Type;
        std::unique_ptr<scorvex::UiHelper> Helper;
        bool (*Offer)(ServiceRequest&, scorvex::UiHelper&);
    };

    scorvex::UiHelper& Add(HelperEntry entry);
    scorvex::UiHelper* FindHelper(const std::type_info& type) const;
    void EachSecondUpdate();

    ILog& log_;
    TimeElapser timeElapser_{false};
    std::vector<HelperEntry> uiHelpers_;
    std::vector<engine::Handle<IEachSecondUpdateReceiver>> eachSecondUpdateReceivers_;
};

}  // namespace scorvex

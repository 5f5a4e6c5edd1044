#pragma once

#include <array>
#include <functional>
#include <memory>
#include <mutex>
#include <typeinfo>
#include <vector>

#include "engine/core/owner.h"
#include "engine/core/signal.h"

namespace scorvex::engine {

class Scene;

/// The places in a frame where the systems around the scene plug in, in the order they come.
enum class Phase {
    Input,         ///< Before posted work, first-frame hooks, updates and tasks.
    Animation,     ///< After tasks and before late updates: animators, with their events, behaviours and root motion.
    Physics,       ///< After late updates: colliders, particles.
    Effects,       ///< After physics: tweens.
    BeforeLayout,  ///< The last chance to move something that is about to be drawn.
    Cameras,       ///< The cameras see the world, before the canvases are laid out.
    Layout,
    Draw,
    Sound,  ///< Before end-of-frame tasks and deferred destruction.
};

/// Hands work from any thread to the main thread. It may outlive its engine, and then drops what it is given.
class PostQueue {
public:
    /// Runs `work` early in the next frame, in posting order.
    void Post(std::function<void()> work);

private:
    friend class Engine;

    void RunPosted();
    void Close();

    std::mutex mutex_;
    std::vector<std::function<void()>> posted_;
    bool closed_ = false;
};

/// The frame loop, and the root of everything that lives in it. It needs no window: a test makes one and steps it.
/// One engine exists at a time; destroying it destroys the scene and stops every task.
class Engine final : public Owner {
public:
    Engine();
    ~Engine() override;

    /// The engine that exists now; fails when there is none.
    static Engine& Current();
    static Engine* TryCurrent();

    /// Runs one frame that lasts `deltaSeconds`.
    void Step(float deltaSeconds);
    /// Steps by the clock until `Quit`, then tells the components that the program ends.
    void Run();
    void Quit() { quitting_ = true; }
    bool IsQuitting() const { return quitting_; }

    /// Frames a second that `Run` does not exceed; 0 or less for no limit.
    int TargetFrameRate = 60;

    /// Calls `hook` in every frame while `owner` lives. A failure in it is reported and the frame goes on.
    void On(Phase phase, const Owner& owner, std::function<void()> hook);
    void Disconnect(Phase phase, const Owner& owner);

    /// The window reports these; components hear of each change.
    void SetPaused(bool paused);
    void SetFocused(bool focused);
    bool IsPaused() const { return paused_; }
    bool IsFocused() const { return focused_; }

    Scene& GetScene() const { return *scene_; }
    /// Other threads keep this pointer rather than the engine.
    const std::shared_ptr<PostQueue>& MainThread() const { return mainThread_; }

    /// The engine's one instance of a service (assets, the mixer...), made on first use.
    /// Services are destroyed after the scene, newest first.
    template <class T>
    T& Service() {
        if (T* service = FindService<T>()) return *service;
        return AddService<T>();
    }
    /// Makes a service that needs arguments. It takes the place of an earlier one from now on.
    template <class T, class... Arguments>
    T& AddService(Arguments&&... arguments) {
        auto service = std::make_shared<T>(std::forward<Arguments>(arguments)...);
        services_.push_back({&typeid(T), service});
        return *service;
    }
    template <class T>
    T* FindService() const {
        return static_cast<T*>(FindService(typeid(T)));
    }

private:
    struct ServiceEntry {
        const std::type_info* Type;
        std::shared_ptr<void> Instance;
    };

    void* FindService(const std::type_info& type) const;
    void RunPhase(Phase phase);
    void RunFrame(float realSeconds, float gameSeconds);
    static void AdvanceTime(float realSeconds, float gameSeconds);

    std::unique_ptr<Scene> scene_;
    std::shared_ptr<PostQueue> mainThread_ = std::make_shared<PostQueue>();
    std::array<Signal<>, static_cast<std::size_t>(Phase::Sound) + 1> phases_;
    std::vector<ServiceEntry> services_;
    bool stepping_ = false;
    bool quitting_ = false;
    bool paused_ = false;
    bool focused_ = true;
};

}  // namespace scorvex::engine

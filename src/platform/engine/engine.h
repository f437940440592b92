// The engine: owns the objects of the running scene, runs the frame loop, and offers time, delayed
// calls, routines, scenes, the saved progress store, UI, audio, physics, input and application services.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/engine/app_services.h"
#include "platform/engine/audio.h"
#include "platform/engine/game_object.h"
#include "platform/engine/input.h"
#include "platform/engine/physics.h"
#include "platform/engine/prefs_store.h"
#include "platform/engine/service_registry.h"
#include "platform/engine/time.h"
#include "platform/engine/ui.h"

namespace engine {

struct SceneDef {
    std::string name;
    std::function<void(Engine&)> build;  // builds the scene's objects; behaviour lives in components
};

class Engine {
public:
    explicit Engine(uint32_t seed = 1);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The engine of the running game: the one that ran the last frame or was made last, of those that
    // still exist.
    static Engine* current();

    // ---- objects
    GameObject& createObject(std::string name, GameObject* parent = nullptr);
    GameObject& createObject(std::string name, Transform& parent) {
        return createObject(std::move(name), &parent.gameObject());
    }
    // Copies a template object (and its children) at a world pose; the copy is a root and active.
    GameObject& instantiate(const GameObject& templ, Vec3 position, Quat rotation);
    // Marks an object (and its children) for removal at the end of the frame.
    void destroy(GameObject& o);
    void destroy(Component& c);
    void dontDestroyOnLoad(GameObject& o);
    GameObject* findWithTag(std::string_view tag) const;  // first active object with the tag
    GameObject* find(std::string_view name) const;        // first active object with the name
    template <class T>
    T* findObjectOfType(bool includeInactive = false) const {
        for (auto& o : objects_) {
            if (o->destroyed_ || (!includeInactive && !o->activeInHierarchy())) continue;
            if (auto* t = o->getComponent<T>()) return t;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> findObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (auto& o : objects_) {
            if (o->destroyed_ || (!includeInactive && !o->activeInHierarchy())) continue;
            for (auto& c : o->components_)
                if (auto* t = componentCast<T>(c.get())) out.push_back(t);
        }
        return out;
    }
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }

    // ---- frame
    // Runs one frame (the order is written on the definition).
    void runFrame(FrameInput input);
    void runFrame(float realSeconds) {
        FrameInput in;
        in.realDeltaSeconds = realSeconds;
        runFrame(std::move(in));
    }
    const Time& time() const { return time_; }
    void setTimeScale(float s) { time_.timeScale = s < 0 ? 0 : s; }
    float timeScale() const { return time_.timeScale; }

    // ---- scenes
    void setBuildList(std::vector<SceneDef> scenes) { buildList_ = std::move(scenes); }
    const std::vector<SceneDef>& buildList() const { return buildList_; }
    int sceneIndex(std::string_view name) const;
    // Builds a scene now (used to start the game); later switches go through the load calls.
    bool startScene(int index);
    bool loadScene(std::string_view name);  // switches at the end of this frame
    bool loadScene(int index);
    bool loadSceneAsync(std::string_view name);  // switches at the end of a later frame
    bool loadSceneAsync(int index);
    int activeSceneIndex() const { return activeScene_; }
    std::string activeSceneName() const;
    int scenesLoaded() const { return scenesLoaded_; }
    // Called after each scene switch, once the new scene's objects are awake.
    void setSceneLoadedHook(std::function<void()> hook) { sceneLoadedHook_ = std::move(hook); }

    // ---- services
    PrefsStore& prefs() { return *prefs_; }
    UiSystem& ui() { return ui_; }
    AudioSystem& audio() { return audio_; }
    PhysicsSystem& physics() { return physics_; }
    const Input& input() const { return input_; }
    AppServices& app() { return app_; }
    // The running state that the layers above keep in the engine (the kit's player and world, the
    // test-ad network): one object of each type, made on first use.
    template <class T>
    T& service() {
        return services_.get<T>();
    }
    template <class T>
    T* findService() const {
        return services_.find<T>();
    }
    // A uniform integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    int randomRange(int minInclusive, int maxExclusive);
    float randomValue();  // [0, 1)
    void reseed(uint32_t seed) { rng_.seed(seed); }

    // Hooks for the ad networks: what delivers their notifications (step 2) and whether a
    // full-screen ad suspends the game; both are set by the front end.
    void setNotificationPump(std::function<void(float realSeconds)> pump) { pump_ = std::move(pump); }
    void setSuspendQuery(std::function<bool()> q) { suspended_ = std::move(q); }
    bool suspended() const { return suspended_ && suspended_(); }

    // ---- internals used by Component
    void scheduleInvoke(Component& owner, std::string name, float delay, std::function<void()> call);
    bool isInvoking(const Component& owner, std::string_view name) const;
    void cancelInvoke(const Component& owner, std::string_view name);
    void startRoutine(Component& owner, std::string name, Routine routine);
    void stopRoutine(const Component& owner, std::string_view name);
    int runningRoutines(const Component& owner, std::string_view name) const;
    void componentEnabledChanged(Component& c);
    void objectActiveChanged(GameObject& o, bool wasActiveInHierarchy);
    void registerComponent(Component& c);
    bool building() const { return building_; }

private:
    // The build position of the scene called `name`; -1, logged as the reason a load fails, for none.
    int sceneIndexOrLog(std::string_view name) const;
    struct Invocation {
        Handle<Component> owner;
        Component* ownerRaw;
        std::string name;
        double due;
        int64_t scheduledFrame;
        uint64_t order;
        std::function<void()> call;
    };
    struct RunningRoutine {
        Handle<Component> owner;
        Component* ownerRaw;
        std::string name;
        Routine routine;
        int64_t waitFrame;
        double resumeAt;
        bool dead = false;
    };

    void wake(GameObject& o);
    void enableComponent(Component& c);
    void disableComponent(Component& c);
    void runStarts();
    // Runs a per-frame hook on every started, enabled, active component whose class overrides it.
    void runPass(void (Component::*hook)(), unsigned hookBit);
    void runInvocations();
    void runRoutines();
    void resumeRoutine(RunningRoutine& r);
    void flushDestroyed();
    void switchSceneIfDue();
    void buildScene(int index);
    void safeCall(Component& c, void (Component::*hook)());
    void killRoutinesOf(const Component& c);

    static Engine* current_;
    Time time_;
    std::mt19937 rng_;
    std::unique_ptr<PrefsStore> prefs_;
    UiSystem ui_;
    AudioSystem audio_;
    PhysicsSystem physics_;
    Input input_;
    AppServices app_;
    ServiceRegistry services_;

    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Component*> components_;  // every live component, in creation order
    std::vector<Component*> startQueue_;
    std::vector<Invocation> invocations_;
    uint64_t invokeOrder_ = 0;
    std::vector<std::unique_ptr<RunningRoutine>> routines_;
    bool destroyPending_ = false;
    double fixedAccumulator_ = 0;
    bool building_ = false;
    bool inFrame_ = false;

    std::vector<SceneDef> buildList_;
    int activeScene_ = -1;
    int scenesLoaded_ = 0;
    std::optional<int> pendingScene_;
    int64_t pendingSceneFrame_ = 0;
    bool pendingAsync_ = false;
    std::function<void()> sceneLoadedHook_;
    std::function<void(float)> pump_;
    std::function<bool()> suspended_;
};

}  // namespace engine

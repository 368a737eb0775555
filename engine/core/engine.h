#pragma once
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/component.h"
#include "engine/core/gameobject.h"
#include "engine/core/prefs.h"
#include "engine/core/resources.h"
#include "engine/core/settings.h"

namespace dul {

struct EngineInternal;

// What an internet probe found: the address answered; it did not (no network, the time-out, an
// error status); or the probe could not be made at all (a malformed address, another scheme).
struct ProbeResult {
    enum class Outcome { Reachable, Unreachable, Failed };
    Outcome outcome = Outcome::Unreachable;
    std::string error;  // what went wrong, in words
};

// Asks whether an address answers within a time. The platform layer provides one over its
// bounded HTTP client (platform/http/reachability.h).
class Reachability {
public:
    virtual ~Reachability() = default;
    virtual ProbeResult Probe(const std::string& url, double timeoutSeconds) = 0;
};

// What the game may ask of the device. The engine's own default records everything and has a
// fixed screen, which is what tests and headless runs need.
class Platform {
public:
    virtual ~Platform() = default;
    virtual Vec2 ScreenSize() const { return screen; }
    virtual float Dpi() const { return dpi; }
    virtual void OpenURL(const std::string& url);
    virtual void Quit();
    virtual bool InternetReachable() const { return reachable; }
    // The internet probe, through `reachability`; without one the answer follows `reachable`.
    ProbeResult ProbeAddress(const std::string& url, double timeoutSeconds);
    virtual std::string PersistentDataPath() const { return dataPath; }
    virtual std::string PicturesPath() const { return picturesPath; }
    virtual void SetTargetFrameRate(int fps) { targetFrameRate = fps; }
    virtual void SetMultiTouch(bool on) { multiTouch = on; }
    virtual void SetClipboardText(const std::string& text) { clipboard = text; }

    Vec2 screen{640, 960};
    float dpi = 160;
    bool reachable = true;
    std::shared_ptr<Reachability> reachability;
    std::string dataPath, picturesPath;
    int targetFrameRate = -1;
    bool multiTouch = true;
    bool quitRequested = false;
    std::string clipboard;
    std::vector<std::string> openedUrls;
};

enum class Key { None, Escape, F11, Other };

struct InputEvent {
    enum class Type { Down, Move, Up, KeyDown } type = Type::Move;
    Vec2 position;  // screen pixels from the bottom left
    Key key = Key::None;
};

struct TimeState {
    double time = 0;              // game clock, seconds
    double unscaledTime = 0;
    double deltaTime = 0;
    double unscaledDeltaTime = 0;
    double timeScale = 1;
    double sceneLoadTime = 0;     // game time when the active scene loaded
    double frameStart = 0;        // the game clock and the real one as this frame began
    double unscaledFrameStart = 0;
    long long frameCount = 0;
};

// Frame phases in which platform and engine systems hook in. Animate follows the routines and
// delayed calls (the tween library steps there); Layout runs after every change a frame makes and
// before it is drawn (UI layouts, scroll views).
enum class Phase { Input, PreUpdate, Animate, PostUpdate, Physics, Layout, Draw, EndOfFrame };

class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    static Engine& Current();
    static bool HasCurrent();

    // Process-wide records that live for one run (the game's scene hand-off record) register
    // their reset here. The resets, and the log's memory of lines said once, run as each run
    // starts: whenever an engine is made while no other runs. So every run, and every test,
    // starts from a fresh world without resetting anything by hand.
    static void AddRunReset(void (*reset)());

    // One frame: input, scene starts, event system, updates, timers and tweens, physics, layout, draw,
    // end-of-frame routines, deferred destroys, then a requested scene load.
    void Step(double dt);
    // True from the start of a step until its deferred destroys, and inside ForEachObject: the walks
    // then hold objects and components. An object destroyed meanwhile is gone at once for the game
    // (callbacks run, references turn null, it leaves the hierarchy) but its memory stays until
    // the end of the frame; a scene load asked for meanwhile waits for the end of the frame.
    bool InFrame() const { return walkDepth_ > 0; }

    // --- platform
    Platform& platform() { return *platform_; }
    void SetPlatform(std::unique_ptr<Platform> p);
    Prefs& prefs() { return prefs_; }
    // This engine's asset folder and loaded pictures, sounds and templates (Resources:: for short).
    ResourceStore& resources() { return resources_; }
    // This engine's settings (Settings:: for short), a copy of those set before it was made.
    SettingsStore& settings() { return settings_; }
    TimeState& time() { return time_; }
    void PushInput(const InputEvent& e) { pendingInput_.push_back(e); }
    const std::vector<InputEvent>& FrameInput() const { return frameInput_; }

    // --- input state (the first pointer)
    bool pointerDown() const { return pointerDown_; }
    Vec2 pointerPosition() const { return pointerPos_; }
    bool KeyDownThisFrame(Key k) const;
    // Takes this frame's key press away from everything that asks later in the frame (a
    // full-screen ad or the parental gate answering the back key). False if there was none.
    bool ConsumeKeyDown(Key k);

    // --- screen ↔ canvas: the 640 × 960 reference fitted whole into the screen, centred on the
    // main camera (engine/core/camera.h), or on the origin without one
    Vec2 CanvasSize() const;  // visible area in canvas units
    float CanvasScale() const;  // pixels per canvas unit
    Vec2 ScreenToWorld(Vec2 px) const;
    Vec2 WorldToScreen(Vec2 w) const;
    Component* MainCamera() const;  // a Camera (Camera::main() for short)
    Vec2 ViewCentre() const;        // the world point at the screen's centre
    static constexpr float kReferenceWidth = 640, kReferenceHeight = 960;

    // --- scenes
    void SetSceneList(std::vector<std::string> names) { sceneList_ = std::move(names); }
    const std::vector<std::string>& SceneList() const { return sceneList_; }
    bool LoadSceneListFile(const std::string& file);
    void LoadScene(const std::string& name);  // at the end of this frame
    void LoadSceneJson(const std::string& name, const nlohmann::json& data);  // at the end of this frame
    // At once (false for an unknown scene); during a frame (InFrame) at the end of the frame.
    bool LoadSceneNow(const std::string& name);
    const std::string& ActiveSceneName() const { return activeScene_; }
    bool SceneLoadPending() const { return !pendingScene_.empty(); }
    int AddSceneLoadedListener(std::function<void(const std::string&)> f);
    void RemoveSceneLoadedListener(int id);

    // --- objects
    GameObject* CreateObject(const std::string& name, GameObject* parent = nullptr);
    // Copies a template under `parent` (or at the top level); creation runs at once.
    GameObject* Instantiate(const PrefabPtr& prefab, GameObject* parent = nullptr);
    GameObject* InstantiateJson(const nlohmann::json& data, GameObject* parent, const std::string& source);
    // Copies a live object with its children and components under `parent` (or at the top
    // level), as the last child. Every registered field is copied (and registered run-time
    // state); references into the copied tree point at the copy's own objects and components,
    // references outside it stay. Names, tags, active flags and the rect transform come along;
    // the copy keeps the original's world placement, or with keepLocalPlacement its local
    // values under the new parent. Creation (Awake, OnEnable) runs at once, as for templates;
    // Start before the copy's first update. Null for a destroyed original.
    GameObject* Clone(GameObject* original, GameObject* parent = nullptr, bool keepLocalPlacement = false);
    void Destroy(GameObject* go);   // at the end of the frame, with its children
    void Destroy(Component* c);
    // At once, with its children (during a frame the memory stays until its end, see InFrame).
    void DestroyImmediate(GameObject* go);
    // Whether `go` or an ancestor of it is to be destroyed at the end of this frame.
    bool DestroyPending(const GameObject* go) const;
    // Keeps `go` across scene loads. An object under a parent first becomes a top-level object,
    // keeping its world placement, or with keepLocalPlacement its local values (a table carried
    // from one scene into the next, placed there again). A surviving top-level object outside any
    // canvas is carried, not shown: it is neither drawn nor hit by the pointer until a scene puts
    // it back under a canvas.
    void DontDestroyOnLoad(GameObject* go, bool keepLocalPlacement = false);
    const std::vector<GameObject*>& Roots() const { return roots_; }

    GameObject* Find(const std::string& name) const;  // active objects only
    GameObject* FindWithTag(const std::string& tag) const;
    std::vector<GameObject*> FindAllWithTag(const std::string& tag) const;
    template <class T>
    T* FindObjectOfType() const {
        T* found = nullptr;
        ForEachObject([&](GameObject* g) {
            if (!found && g->activeInHierarchy()) found = g->GetComponent<T>();
        });
        return found;
    }
    void ForEachObject(const std::function<void(GameObject*)>& f) const;  // hierarchy order

    // --- systems
    int AddSystem(Phase phase, std::function<void()> f);
    void RemoveSystem(int id);

    // --- services: at most one object of each type per engine, for the engine's own systems
    // (events, physics, drawing, sound, tweens), the platform's and the game's. Added by whoever
    // needs one first, or by the composition root with its options; torn down in reverse order of
    // creation once every object of the engine is gone (a service may use those made before it).
    template <class T>
    T* FindService() const {
        for (auto& s : services_)
            if (s.type == std::type_index(typeid(T))) return static_cast<T*>(s.object.get());
        return nullptr;
    }
    template <class T, class... A>
    T& AddService(A&&... args) {
        if (T* existing = FindService<T>()) return *existing;
        // Made first: a constructor that adds the services it needs puts them before this one.
        auto made = std::make_shared<T>(std::forward<A>(args)...);
        T& ref = *made;
        services_.push_back({std::type_index(typeid(T)), std::move(made)});
        return ref;
    }
    // The service of type T, made with T(Engine&) on first use.
    template <class T>
    T& Service() {
        if (T* s = FindService<T>()) return *s;
        return AddService<T>(*this);
    }

    // The game time a timed callback stands for: inside a delayed call or a resumed routine, the
    // moment it was due (which may lie inside this frame's step); elsewhere the frame's time.
    // Timers started from there count from it, so chains of waits and calls keep exact time.
    double LogicalTime() const { return logicalDepth_ > 0 ? logicalTime_ : time_.time; }
    struct LogicalTimeScope {
        LogicalTimeScope(Engine& e, double t) : e_(e), saved_(e.logicalTime_) {
            e_.logicalTime_ = t;
            ++e_.logicalDepth_;
        }
        ~LogicalTimeScope() {
            e_.logicalTime_ = saved_;
            --e_.logicalDepth_;
        }
        Engine& e_;
        double saved_;
    };

    // --- delayed calls and routines (used through Component)
    void ScheduleInvoke(Component* c, const std::string& method, double delay, double rate);
    void CancelInvoke(Component* c, const std::string& method);  // empty method: all
    bool IsInvoking(const Component* c, const std::string& method) const;
    void StartRoutine(Component* c, Routine r);
    void StopRoutines(Component* c);

private:
    friend class GameObject;
    friend class Camera;
    friend struct EngineInternal;  // engine/core/engine_internal.h: the loader's and platform's side
    struct ServiceSlot {
        std::type_index type;
        std::shared_ptr<void> object;
    };
    // Timers wait in heaps of keys, earliest (at, seq) first; a key whose slot has since been
    // freed or filed again (its stamp moved on) is stale and skipped where it comes up.
    struct TimerKey {
        double at;
        unsigned long long seq;
        uint32_t slot, stamp;
    };
    struct InvokeEntry {
        Ref<Component> target;
        std::string method;
        double at = 0;
        double rate = -1;  // < 0: once
        unsigned long long seq = 0;
        bool live = false;
        Component* ownerPtr = nullptr;
        int prevOwn = -1, nextOwn = -1;  // the target's calls (Component::invokeHead_)
    };
    struct RoutineEntry {
        Ref<Component> owner;
        Component* ownerPtr = nullptr;
        Routine::Handle h{};  // null: a free slot
        unsigned long long seq = 0;  // start order: routines due at the same moment go in it
        uint32_t stamp = 0;
        int prevOwn = -1, nextOwn = -1;  // the owner's routines (Component::routineHead_)
    };
    enum class RoutinePass { None, Frame, EndOfFrame };
    struct SceneLoadedListener {
        int id;
        std::function<void(const std::string&)> f;
    };
    struct System {
        int id;
        Phase phase;
        std::function<void()> f;
    };

    void RunPhase(Phase p);
    void RunStarts();
    void RunUpdates();
    void RunInvokes();
    void FreeInvoke(uint32_t slot);
    void CompactInvokes();
    void RunRoutines(bool endOfFrame);
    void Resume(uint32_t slot);
    void FileRoutine(uint32_t slot);
    void FreeRoutine(uint32_t slot);
    bool RoutineKeyLive(const TimerKey& k) const {
        return k.slot < routines_.size() && routines_[k.slot].h && routines_[k.slot].stamp == k.stamp;
    }
    void FlushDestroys();
    void DoPendingLoad();
    void KillObject(GameObject* go);
    void FinishDetaching();
    // The first object in hierarchy order that `match` accepts; stops there.
    GameObject* FirstObject(const std::function<bool(GameObject*)>& match) const;
    void AwakeTree(GameObject* go);
    // The update order: execution order, then hierarchy order (an object's components before
    // its children's). Components added or moved wait in `orderPending_` and join in one merge
    // before the next walk of the order; components that go leave a hole there at once.
    void JoinOrder(Component* c);
    void LeaveOrder(Component* c);
    void OnMoved(GameObject* go);
    void RefreshOrder();
    bool RunsBefore(const Component* a, const Component* b) const;
    bool PrecedesInHierarchy(const GameObject* a, const GameObject* b) const;
    size_t SiblingIndex(const GameObject* g) const;
    // A component's end: no more callbacks, calls, routines or place in the order.
    void Retire(Component* c);
    void LinkInvoke(uint32_t slot, Component* c);
    void CallAwake(Component* c);
    void CallOnEnable(Component* c);

    // Called by objects and components when their state changes.
    void OnComponentAdded(Component* c);
    void OnActivated(GameObject* go);
    void OnDeactivated(GameObject* go);
    // The scene loader's steps (through EngineInternal).
    void BeginLoad() { ++loadDepth_; }
    void EndLoad() { --loadDepth_; }
    void AwakeLoaded(const std::vector<GameObject*>& roots);
    void UnloadScene();
    void FinishSceneLoad(const std::string& name);

    std::unique_ptr<Platform> platform_;
    ResourceStore resources_;  // outlives the objects, which hold its sprites and clips
    SettingsStore settings_;
    Prefs prefs_;
    TimeState time_;
    std::vector<std::string> sceneList_;
    std::string activeScene_;
    std::string pendingScene_;
    std::unique_ptr<nlohmann::json> pendingSceneJson_;
    bool pendingIsJson_ = false;

    std::vector<std::unique_ptr<GameObject>> owned_;
    std::vector<std::unique_ptr<GameObject>> dead_;  // destroyed during a walk, freed after it
    // While a frame's destroys are flushed, the lists their objects leave are tidied once at the
    // end, not once per object.
    bool batchDetach_ = false;
    std::vector<GameObject*> detachFrom_;  // parents (null: the roots) with destroyed children
    std::vector<GameObject*> roots_;
    std::vector<Component*> order_;  // null: a hole left by a component that went
    size_t orderHoles_ = 0;
    std::vector<Component*> orderPending_;  // null: it went before it joined
    // Any object or component made, gone, moved or switched on since the order was brought up to
    // date: a Start that did so gives what it made its Start in the same frame.
    bool structureChanged_ = true;
    std::vector<Ref<GameObject>> pendingDestroy_;
    std::vector<Ref<Component>> pendingDestroyComponents_;
    int loadDepth_ = 0;
    double logicalTime_ = 0;
    int logicalDepth_ = 0;

    std::vector<InvokeEntry> invokes_;  // slots
    std::vector<uint32_t> invokeFree_;
    std::vector<TimerKey> invokeHeap_;
    size_t invokeCount_ = 0;
    unsigned long long invokeSeq_ = 0;
    std::vector<RoutineEntry> routines_;  // slots
    std::vector<uint32_t> routineFree_;
    size_t routineCount_ = 0;
    unsigned long long routineSeq_ = 0;
    // Waiting routines by what they wait for: the game clock, real time (heaps), the next frame,
    // the end of the frame; `dueRoutines_` holds what a pass resumes besides the game-clock waits
    // that are over (those it takes from their own heap).
    std::vector<TimerKey> timedWaits_, realWaits_, nextFrameWaits_, endOfFrameWaits_, dueRoutines_;
    RoutinePass routinePass_ = RoutinePass::None;
    std::vector<SceneLoadedListener> sceneLoaded_;
    int nextListener_ = 1;
    std::vector<System> systems_;
    int nextSystem_ = 1;
    std::vector<ServiceSlot> services_;
    mutable int walkDepth_ = 0;
    std::vector<Ref<Component>> cameras_;  // enabled cameras, in the order they came on

    std::vector<InputEvent> pendingInput_, frameInput_;
    bool pointerDown_ = false;
    Vec2 pointerPos_;
    Engine* previous_ = nullptr;
};

// Convenience accessors for game code.
namespace Time {
inline float deltaTime() { return float(Engine::Current().time().deltaTime); }
inline float time() { return float(Engine::Current().time().time); }
inline float unscaledDeltaTime() { return float(Engine::Current().time().unscaledDeltaTime); }
inline float timeScale() { return float(Engine::Current().time().timeScale); }
inline void SetTimeScale(float s) { Engine::Current().time().timeScale = s < 0 ? 0 : s; }
inline float timeSinceLevelLoad() {
    auto& t = Engine::Current().time();
    return float(t.time - t.sceneLoadTime);
}
}  // namespace Time

inline Prefs& PlayerPrefs() { return Engine::Current().prefs(); }

}  // namespace dul

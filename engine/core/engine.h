#pragma once
// The engine: owns the objects of the running scene (and the persistent ones), runs the
// frame, loads scenes by name, and offers time, random draws, the log, the screen and input.
//
// Engine::Frame(realDt), always in this order:
//   1. Start of every active component not yet started, in scene order (objects activated
//      during this phase start in it).
//   2. Systems' fixed phase (physics: fixed steps of scaled game time, events after the step).
//   3. Update, in scene order.
//   4. Sequences whose waits have elapsed, in start order.
//   5. LateUpdate.
//   6. Removals, then a requested scene load.
// Scene order is creation order: what a scene file lists first comes first.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/input/input.h"
#include "engine/seq/scheduler.h"

namespace engine {

class Assets;
class Engine;
class PrefabLibrary;
class TextureCatalogue;
class TypeRegistry;
struct RemapTable;

struct Time {
    float timeScale = 1;          // global; survives scene loads
    float deltaTime = 0;          // scaled frame time
    float unscaledDeltaTime = 0;  // real frame time
    double time = 0;              // scaled game time since the engine began
    double unscaledTime = 0;
    uint64_t frameCount = 0;
};

// The largest screen side the engine takes: an 8K display. A size read from saved settings
// beyond it (a damaged or edited store) would ask the renderer for gigabytes.
inline constexpr int kMaxScreenSide = 8192;
// The smallest share of the screen size the 3D picture is drawn at.
inline constexpr float kMinRenderScale = 0.4f;

struct Screen {
    int width = 1920;
    int height = 1080;
    bool fullScreen = true;
};

// A part of the platform that takes part in the frame (physics, audio, the store...).
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    virtual void FixedPhase(Engine&, float /*scaledDt*/) {}
    virtual void EndOfFrame(Engine&) {}
    virtual void OnObjectRemoved(Engine&, GameObject&) {}
    // SetPosition, SetRotation, SetParent or TransformChanged on `object`.
    virtual void OnObjectMoved(Engine&, GameObject& /*object*/) {}
    virtual void OnSceneUnloading(Engine&) {}
    virtual void OnSceneLoaded(Engine&) {}
};

// Builds scenes by name: from data files, or from code.
class SceneSource {
public:
    virtual ~SceneSource() = default;
    virtual bool Has(const std::string& name) const = 0;
    // Builds the scene's objects into the engine; false with a message when it is broken.
    virtual bool Build(Engine& engine, const std::string& name, std::string& error) = 0;
};

class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    void Frame(float realDt);

    // ---- the engine's own tables: two engines share none of them
    ObjectTable& objectTable() { return *objectTable_; }
    const ObjectTable& objectTable() const { return *objectTable_; }
    // Component classes: the engine's own are there from the start; the game adds its own.
    TypeRegistry& types() { return *types_; }
    const TypeRegistry& types() const { return *types_; }
    PrefabLibrary& prefabs() { return *prefabs_; }
    const PrefabLibrary& prefabs() const { return *prefabs_; }
    // Where the game's data lives, and the tables read from it.
    Assets& assets() { return *assets_; }
    const Assets& assets() const { return *assets_; }
    // The textures materials and images may name; the game names the paint patterns.
    TextureCatalogue& textures() { return *textures_; }
    const TextureCatalogue& textures() const { return *textures_; }

    // ---- objects
    GameObject* CreateObject(std::string name, GameObject* parent = nullptr);
    // A copy of `original` and its hierarchy; references inside it point into the copy.
    GameObject* Instantiate(const GameObject& original, Vec3 position, Quat rotation, GameObject* parent = nullptr);
    GameObject* Instantiate(const GameObject& original, GameObject* parent = nullptr);
    // Marks an object (and its children) as a template: kept for copying, never run or found.
    void MakeTemplate(GameObject& object);
    // Removed at the end of this frame, or once `delay` seconds of game time have passed.
    void Destroy(GameObject* object, float delay = 0);
    // Tells the systems that `object` (and what hangs from it) moved.
    void ObjectMoved(GameObject& object) {
        for (auto& s : systems_) s->OnObjectMoved(*this, object);
    }
    // Carries a root object over every later scene load.
    void DontDestroyOnLoad(GameObject* object);

    // ---- lookups: active objects only, in scene order
    template <class T>
    T* FindObjectOfType() const {
        for (auto& o : objects_)
            if (Visible(*o) && o->activeInHierarchy())
                if (T* t = o->GetComponent<T>()) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType() const {
        std::vector<T*> out;
        for (auto& o : objects_)
            if (Visible(*o) && o->activeInHierarchy())
                for (auto& c : o->components())
                    if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    // Every component of the class, on active and inactive objects alike (templates excepted).
    template <class T>
    std::vector<T*> FindObjectsOfTypeAll() const {
        std::vector<T*> out;
        for (auto& o : objects_)
            if (Visible(*o))
                for (auto& c : o->components())
                    if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    GameObject* FindWithTag(std::string_view tag) const;
    std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
    GameObject* Find(std::string_view name) const;  // an active object by name, or by path
    // An object by its path from the scene root ("Canvas/Panel/Button"), active or not.
    GameObject* FindPath(std::string_view path) const;
    std::vector<GameObject*> Roots() const;
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }

    // ---- scenes
    void AddSceneSource(std::unique_ptr<SceneSource> source);
    bool HasScene(const std::string& name) const;
    // Deferred to the end of the frame. A name no source knows logs an error and goes to
    // the fallback scene instead.
    void LoadScene(std::string name);
    // Loads at once; used to boot and by tests.
    void LoadSceneNow(std::string name);
    void SetFallbackScene(std::string name) { fallbackScene_ = std::move(name); }
    const std::string& sceneName() const { return sceneName_; }
    // True once the running scene's first Start phase has run.
    bool sceneStarted() const { return sceneStarted_; }
    uint64_t sceneLoadCount() const { return sceneLoads_; }
    // Called after each scene load with the new scene's name.
    std::vector<std::function<void(const std::string&)>> onSceneLoaded;

    // ---- systems
    template <class T>
    T* AddSystem(std::unique_ptr<T> system) {
        T* raw = system.get();
        systems_.push_back(std::move(system));
        return raw;
    }
    template <class T>
    T* GetSystem() const {
        for (auto& s : systems_)
            if (auto* t = dynamic_cast<T*>(s.get())) return t;
        return nullptr;
    }

    // ---- platform
    Time& time() { return time_; }
    const Time& time() const { return time_; }
    void SetTimeScale(float scale) { time_.timeScale = scale; }
    float timeScale() const { return time_.timeScale; }
    Random& random() { return random_; }
    Log& log() { return log_; }
    const Log& log() const { return log_; }
    Input& input() { return input_; }
    SequenceScheduler& sequences() { return sequences_; }

    const Screen& screen() const { return screen_; }
    // Sizes outside 1 to kMaxScreenSide are refused (logged as an error); the screen stays.
    void SetResolution(int width, int height, bool fullScreen);
    std::function<void(const Screen&)> onResolutionChanged;
    // The share of the screen size the 3D picture is drawn at, 0.4 to 1, or 0: automatic (the
    // window lowers it while frames run long). Anything else is refused (logged as an error).
    void SetRenderScale(float share);
    float renderScale() const { return renderScale_; }

    void Quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

    // Opens an http or https address in the browser; anything else is refused and logged.
    bool OpenURL(const std::string& url);
    // How addresses are opened; the default starts the desktop's opener without a shell.
    std::function<bool(const std::string&)> urlOpener;

private:
    friend class GameObject;
    friend class Component;
    bool Visible(const GameObject& o) const { return !o.isTemplate() && !o.isBeingDestroyed(); }
    void RunStarts();
    void ProcessRemovals();
    void PerformSceneLoad(std::string name);
    void Copy(const GameObject& from, GameObject* parent, RemapTable& remap, std::vector<GameObject*>& made);

    // Declared first, so that they outlive every object.
    std::unique_ptr<ObjectTable> objectTable_;
    std::unique_ptr<TypeRegistry> types_;
    std::unique_ptr<PrefabLibrary> prefabs_;
    std::unique_ptr<Assets> assets_;
    std::unique_ptr<TextureCatalogue> textures_;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<std::unique_ptr<EngineSystem>> systems_;
    std::vector<std::unique_ptr<SceneSource>> sources_;
    struct DelayedDestroy {
        Ref<GameObject> object;
        double when;
    };
    std::vector<DelayedDestroy> delayed_;
    bool removalsPending_ = false;
    bool startsPending_ = false;  // something may be waiting for its Start
    SequenceScheduler sequences_;
    Time time_;
    Random random_;
    Log log_;
    Input input_;
    Screen screen_;
    float renderScale_ = 0;
    std::string sceneName_;
    std::string pendingScene_;
    bool loadPending_ = false;
    bool sceneStarted_ = false;
    uint64_t sceneLoads_ = 0;
    std::string fallbackScene_;
    bool quitRequested_ = false;
    uint64_t nextOrder_ = 1;
};

}  // namespace engine

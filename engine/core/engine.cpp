/*
 * Runs the frame and keeps the object list that everything else here works on. CreateObject
 * appends to that list, Destroy only marks, and ProcessRemovals frees what is marked, so raw
 * pointers taken during a frame's loops stay valid until its end. Starts, removals and scene loads
 * are requested through pending flags and carried out at fixed points of Frame. A scene load uses
 * the same removal path to clear the old scene before a source builds the new one.
 */
#include "engine/core/engine.h"

#include <algorithm>

#include "engine/core/platform.h"
#include "engine/core/reflection.h"
#include "engine/data/assets.h"
#include "engine/data/prefab_library.h"
#include "engine/register_engine.h"
#include "engine/render/texture_catalogue.h"

namespace engine {

Engine::Engine()
    : urlOpener(OpenUrlWithDesktop), objectTable_(std::make_unique<ObjectTable>()),
      types_(std::make_unique<TypeRegistry>()), prefabs_(std::make_unique<PrefabLibrary>()),
      assets_(std::make_unique<Assets>()), textures_(std::make_unique<TextureCatalogue>()),
      sequences_(objectTable_.get()) {
    RegisterEngineComponents(*types_);
}

// Persistent objects are marked too. Removal runs while the systems still exist, so
// OnObjectRemoved and OnDestroy are delivered as usual. The systems are then cleared by hand,
// because the log, input, time and sequences are declared after them and would otherwise be
// destroyed first.
Engine::~Engine() {
    sequences_.StopAll();
    sequences_.Collect();
    for (auto& o : objects_) o->destroying_ = true;
    removalsPending_ = true;
    ProcessRemovals();
    systems_.clear();
}

void Engine::Frame(float realDt) {
    input_.BeginFrame();
    time_.unscaledDeltaTime = realDt;
    // At a time scale of 0.5 a real frame of 0.02 s advances game time by 0.01 s. At 0 game time
    // stands still, yet Update and LateUpdate still run.
    time_.deltaTime = realDt * time_.timeScale;
    time_.time += time_.deltaTime;
    time_.unscaledTime += realDt;
    ++time_.frameCount;
    sequences_.BeginFrame(time_.time, time_.frameCount);

    RunStarts();
    sceneStarted_ = true;

    for (auto& s : systems_) s->FixedPhase(*this, time_.deltaTime);

    // Objects made during Update start next frame; index loops survive growth of the lists.
    size_t count = objects_.size();
    for (size_t i = 0; i < count; ++i) {
        GameObject* o = objects_[i].get();
        // The object's own hook mask is tested first, so an object with nothing to update costs
        // one check.
        if (!(o->hooks_ & Component::kUpdate) || !o->activeInHierarchy() || !Visible(*o)) continue;
        for (size_t k = 0; k < o->components_.size(); ++k) {
            Component* c = o->components_[k].get();
            // Activity is asked again for each component, since the Update of an earlier one may
            // have switched the object off. The started_ test keeps Update from running ahead of
            // Start.
            if ((c->hooks_ & Component::kUpdate) && c->started_ && c->enabled_ && o->activeInHierarchy()) c->Update();
        }
    }

    sequences_.ResumeDue(time_.time);

    count = objects_.size();
    for (size_t i = 0; i < count; ++i) {
        GameObject* o = objects_[i].get();
        if (!(o->hooks_ & Component::kLateUpdate) || !o->activeInHierarchy() || !Visible(*o)) continue;
        for (size_t k = 0; k < o->components_.size(); ++k) {
            Component* c = o->components_[k].get();
            if ((c->hooks_ & Component::kLateUpdate) && c->started_ && c->enabled_ && o->activeInHierarchy())
                c->LateUpdate();
        }
    }

    for (auto it = delayed_.begin(); it != delayed_.end();) {
        // The reference is empty once the object has gone by another way, and the entry is
        // dropped.
        if (!it->object) {
            it = delayed_.erase(it);
        } else if (it->when <= time_.time) {
            // Called without a delay, Destroy only marks and never appends to delayed_, so the
            // iterator stays valid. Destroy(o, 2) called at game time 10 takes effect in the first
            // frame whose time reaches 12.
            Destroy(it->object.Get());
            it = delayed_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& s : systems_) s->EndOfFrame(*this);
    ProcessRemovals();
    // Comes last, so no loop over the objects is running when the scene is replaced.
    if (loadPending_) PerformSceneLoad(pendingScene_);
}

void Engine::RunStarts() {
    // Nothing was attached, switched on or enabled since the last look: nothing can start.
    if (!startsPending_) return;
    // Cleared before the passes, so that a component enabled by some Start raises it again and
    // gets another look next frame.
    startsPending_ = false;
    bool startedAny = true;
    // Passes repeat until one starts nothing. If the Start of the fifth object activates the
    // second, the first pass has already gone by it; the second pass starts it and the third finds
    // nothing and ends the loop.
    while (startedAny) {
        startedAny = false;
        for (size_t i = 0; i < objects_.size(); ++i) {
            GameObject* o = objects_[i].get();
            if (!Visible(*o) || !o->activeInHierarchy()) continue;
            for (size_t k = 0; k < o->components_.size(); ++k) {
                Component* c = o->components_[k].get();
                if (c->started_ || !c->enabled_ || !o->activeInHierarchy()) continue;
                // Set before the call, so a Start that disables and enables its own component
                // cannot run twice.
                c->started_ = true;
                startedAny = true;
                c->Start();
            }
        }
    }
}

GameObject* Engine::CreateObject(std::string name, GameObject* parent) {
    auto object = std::make_unique<GameObject>(*this, std::move(name));
    GameObject* raw = object.get();
    // Numbers only rise and objects are appended, so the list stays in creation order, which is
    // scene order.
    raw->order_ = nextOrder_++;
    objects_.push_back(std::move(object));
    if (parent) {
        // A child created under a template belongs to the template.
        raw->template_ = parent->template_;
        raw->SetParent(parent);
    }
    return raw;
}

// Copies depth first, parent before children, and records the copy of each object and component
// under the original's Id. Fields still point at the originals when this returns; Instantiate
// re-points them.
void Engine::Copy(const GameObject& from, GameObject* parent, RemapTable& remap, std::vector<GameObject*>& made) {
    GameObject* copy = CreateObject(from.name_, parent);
    // Clears the mark CreateObject may have taken from the parent, so a copy of a template is a
    // live object.
    copy->template_ = false;
    copy->tag_ = from.tag_;
    copy->layer_ = from.layer_;
    // Active state and transform are in place before the first component is attached.
    copy->SetActive(from.active_);
    copy->localPosition = from.localPosition;
    copy->localRotation = from.localRotation;
    copy->localScale = from.localScale;
    remap.map[from.Id()] = copy;
    made.push_back(copy);
    for (auto& c : from.components_) {
        const ComponentType* type = types().Of(*c);
        if (!type) {
            log_.Error("cannot copy a component of an unregistered class on '" + from.Path() + "'");
            continue;
        }
        std::unique_ptr<Component> cc = type->clone(*c);
        remap.map[c->Id()] = cc.get();
        copy->Attach(std::move(cc));
    }
    for (GameObject* child : from.children_)
        if (!child->destroying_) Copy(*child, copy, remap, made);
}

// Works in three passes. Fields are re-pointed only when the whole hierarchy exists, since a
// reference may lead to an object copied later, and OnCloned runs only when every copy's fields
// have been re-pointed.
GameObject* Engine::Instantiate(const GameObject& original, GameObject* parent) {
    RemapTable remap;
    std::vector<GameObject*> made;
    Copy(original, parent, remap, made);
    GameObject* root = made.front();
    root->name_ += "(Clone)";
    for (GameObject* o : made)
        for (auto& c : o->components_)
            if (const ComponentType* type = types().Of(*c))
                for (auto& f : type->fields) f.remap(*c, remap);
    for (GameObject* o : made)
        for (auto& c : o->components_) c->OnCloned();
    return root;
}

GameObject* Engine::Instantiate(const GameObject& original, Vec3 position, Quat rotation, GameObject* parent) {
    GameObject* root = Instantiate(original, parent);
    // Applied after the copying is complete, so OnCloned still sees the original's local position
    // and rotation.
    root->SetPosition(position);
    root->SetRotation(rotation);
    return root;
}

void Engine::MakeTemplate(GameObject& object) {
    std::vector<GameObject*> pending{&object};
    while (!pending.empty()) {
        GameObject* o = pending.back();
        pending.pop_back();
        // Children are walked even below an object already marked, so one that was hung there
        // unmarked is caught too.
        if (!o->template_) {
            o->template_ = true;
            for (auto& c : o->components_) c->OnStateChanged();
        }
        pending.insert(pending.end(), o->children_.begin(), o->children_.end());
    }
}

// Marks the object and its children; nothing is freed here. Null and repeated calls are ignored. A
// delayed call leaves the object untouched until its time comes.
void Engine::Destroy(GameObject* object, float delay) {
    if (!object || object->destroying_) return;
    if (delay > 0) {
        delayed_.push_back({object, time_.time + delay});
        return;
    }
    object->destroying_ = true;
    for (GameObject* c : object->children_) Destroy(c);
    removalsPending_ = true;
}

void Engine::DontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    while (object->parent_) object = object->parent_;
    // Whichever object of a hierarchy was passed, the mark goes on its root.
    object->persistent_ = true;
}

void Engine::ProcessRemovals() {
    while (removalsPending_) {
        removalsPending_ = false;
        std::vector<GameObject*> dying;
        for (auto& o : objects_)
            if (o->destroying_) dying.push_back(o.get());
        // Systems hear of a removal first, then the component's sequences stop, then OnDestroy
        // runs, all while the dying objects are still in memory.
        for (GameObject* o : dying) {
            for (auto& s : systems_) s->OnObjectRemoved(*this, *o);
            for (auto& c : o->components_) {
                sequences_.StopOwnedBy(c->Id());
                c->OnDestroy();
            }
        }
        sequences_.Collect();
        for (GameObject* o : dying)
            if (o->parent_ && !o->parent_->destroying_) {
                // Only a surviving parent needs its list mended; the list of a dying parent goes
                // with it.
                auto& siblings = o->parent_->children_;
                siblings.erase(std::remove(siblings.begin(), siblings.end(), o), siblings.end());
            }
        std::erase_if(objects_, [](const std::unique_ptr<GameObject>& o) { return o->destroying_; });
    }
}

GameObject* Engine::FindWithTag(std::string_view tag) const {
    for (auto& o : objects_)
        if (Visible(*o) && o->activeInHierarchy() && o->tag_ == tag) return o.get();
    return nullptr;
}

std::vector<GameObject*> Engine::FindGameObjectsWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    for (auto& o : objects_)
        if (Visible(*o) && o->activeInHierarchy() && o->tag_ == tag) out.push_back(o.get());
    return out;
}

GameObject* Engine::Find(std::string_view name) const {
    if (name.find('/') != std::string_view::npos) {
        GameObject* o = FindPath(name);
        // FindPath also returns inactive objects, so they are filtered out here.
        return o && o->activeInHierarchy() ? o : nullptr;
    }
    for (auto& o : objects_)
        if (Visible(*o) && o->activeInHierarchy() && o->name_ == name) return o.get();
    return nullptr;
}

GameObject* Engine::FindPath(std::string_view path) const {
    size_t slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    // "Canvas/Panel/Button" splits into "Canvas" and "Panel/Button". The test for npos is needed
    // because npos + 1 wraps to 0, which would make the rest the whole path again.
    std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    for (auto& o : objects_) {
        if (o->parent_ || !Visible(*o) || o->name_ != first) continue;
        // Roots may share a name; when one lacks the rest of the path, the next is tried.
        if (GameObject* found = o->FindDescendant(rest)) return found;
    }
    return nullptr;
}

std::vector<GameObject*> Engine::Roots() const {
    std::vector<GameObject*> out;
    for (auto& o : objects_)
        if (!o->parent_ && Visible(*o)) out.push_back(o.get());
    return out;
}

void Engine::AddSceneSource(std::unique_ptr<SceneSource> source) { sources_.push_back(std::move(source)); }

bool Engine::HasScene(const std::string& name) const {
    return std::any_of(sources_.begin(), sources_.end(), [&](auto& s) { return s->Has(name); });
}

void Engine::LoadScene(std::string name) {
    // A later call in the same frame replaces the earlier name.
    pendingScene_ = std::move(name);
    loadPending_ = true;
}

void Engine::LoadSceneNow(std::string name) { PerformSceneLoad(std::move(name)); }

void Engine::PerformSceneLoad(std::string name) {
    // Cleared at the start, so a LoadScene called from an onSceneLoaded callback stays pending for
    // the end of a frame.
    loadPending_ = false;
    for (auto& s : systems_) s->OnSceneUnloading(*this);
    sequences_.StopWhere([this](ObjectId owner) {
        auto* c = dynamic_cast<Component*>(objectTable_->Get(owner));
        // A sequence survives only if its owner is a living component on a persistent object.
        return !c || !c->gameObject()->isPersistent();
    });
    auto clearScene = [this] {
        for (auto& o : objects_)
            if (!o->isPersistent()) o->destroying_ = true;
        removalsPending_ = true;
        ProcessRemovals();
    };
    clearScene();

    std::string error;
    SceneSource* source = nullptr;
    for (auto& s : sources_)
        if (s->Has(name)) {
            source = s.get();
            break;
        }
    bool built = source && source->Build(*this, name, error);
    if (!built) {
        // Removes whatever a failed build had already put in the scene.
        clearScene();
        if (!source) error = "no scene of that name exists";
        // The name test ends the recursion: when the fallback scene itself fails, the error is
        // logged and the engine goes on with that name and no scene objects.
        if (!fallbackScene_.empty() && name != fallbackScene_) {
            log_.Error("cannot load scene '" + name + "': " + error + "; going to '" + fallbackScene_ + "'");
            PerformSceneLoad(fallbackScene_);
            return;
        }
        log_.Error("cannot load scene '" + name + "': " + error);
    }
    sceneName_ = name;
    sceneStarted_ = false;
    ++sceneLoads_;
    for (auto& s : systems_) s->OnSceneLoaded(*this);
    for (auto& f : onSceneLoaded) f(sceneName_);
}

void Engine::SetResolution(int width, int height, bool fullScreen) {
    if (width < 1 || height < 1 || width > kMaxScreenSide || height > kMaxScreenSide) {
        log_.Error("refused a screen size of " + std::to_string(width) + " x " + std::to_string(height) +
                   ": each side is 1 to " + std::to_string(kMaxScreenSide) + " pixels");
        return;
    }
    screen_ = {width, height, fullScreen};
    if (onResolutionChanged) onResolutionChanged(screen_);
}

void Engine::SetRenderScale(float share) {
    // Written as a negated range so that NaN, which fails every comparison, is refused too.
    if (share != 0 && !(share >= kMinRenderScale && share <= 1)) {
        log_.Error("refused a render scale of " + ShowFloat(share) + ": 0 (automatic) or " +
                   ShowFloat(kMinRenderScale) + " to 1");
        return;
    }
    renderScale_ = share;
}

bool Engine::OpenURL(const std::string& url) {
    if (!IsWebAddress(url)) {
        log_.Error("refused to open '" + url + "': only http and https addresses are opened");
        return false;
    }
    log_.Write("Opening " + url);
    // Without an opener set, the result is false.
    return urlOpener && urlOpener(url);
}

}  // namespace engine

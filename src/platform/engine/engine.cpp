// The frame loop, object lifetime, delayed calls, routines and scene switching.
#include "platform/engine/engine.h"

#include <algorithm>
#include <cassert>
#include <exception>

#include "platform/engine/log.h"

namespace engine {

// Owns the game objects and drives their components through flat lists: components_, the start
// queue, delayed calls and routines. A component gets awake and onEnable from registerComponent()
// or wake(), waits in startQueue_ for its start, and from then on takes part in the passes.
// Destroying only sets flags, and flushDestroyed() later runs the closing hooks and frees the
// memory, so the loops can hold raw pointers meanwhile. building_ holds hooks back while a scene
// or a template copy is put together. Scene loads are likewise only recorded, then carried out at
// the end of a frame.
Engine* Engine::current_ = nullptr;

namespace {
// Every engine that exists, oldest first; the running one falls back to the newest when it goes.
std::vector<Engine*>& liveEngines() {
    static std::vector<Engine*> engines;
    return engines;
}
}  // namespace

Engine::Engine(uint32_t seed)
    : rng_(seed), prefs_(std::make_unique<PrefsStore>()), ui_(*this), physics_(*this) {
    liveEngines().push_back(this);
    current_ = this;
}

Engine::~Engine() {
    // Teardown goes through the normal flush, so onDisable and onDestroy run while the engine's
    // members still exist. The store is committed afterwards, to include what those hooks wrote.
    for (auto& o : objects_) o->destroyed_ = true;
    destroyPending_ = true;
    flushDestroyed();
    routines_.clear();
    prefs_->commitIfDirty();
    std::erase(liveEngines(), this);
    if (current_ == this) current_ = liveEngines().empty() ? nullptr : liveEngines().back();
}

Engine* Engine::current() {
    return current_;
}

// ---------------------------------------------------------------- objects

GameObject& Engine::createObject(std::string name, GameObject* parent) {
    objects_.push_back(std::make_unique<GameObject>(*this, std::move(name)));
    GameObject& o = *objects_.back();
    if (parent) o.transform().setParent(&parent->transform(), false);
    return o;
}

void Engine::registerComponent(Component& c) {
    components_.push_back(&c);
    // During a scene build or a template copy, and on an inactive object, the component is only
    // listed; wake() runs its first hooks later.
    if (building_ || !c.owner_->activeInHierarchy()) return;
    c.awoken_ = true;
    safeCall(c, &Component::awake);
    if (c.enabled_) enableComponent(c);
}

void Engine::wake(GameObject& o) {
    // Copy: an awake hook may add components to its own object.
    std::vector<Component*> comps;
    for (auto& c : o.components_) comps.push_back(c.get());
    for (Component* c : comps) {
        if (c->destroyed_ || o.destroyed_ || !o.activeInHierarchy()) continue;
        if (!c->awoken_) {
            c->awoken_ = true;
            safeCall(*c, &Component::awake);
        }
        if (c->enabled_ && o.activeInHierarchy()) enableComponent(*c);
    }
}

void Engine::enableComponent(Component& c) {
    if (!c.enabledCalled_) {
        c.enabledCalled_ = true;
        safeCall(c, &Component::onEnable);
    }
    // start() comes once in a component's life, while onEnable follows each switch on. The queue
    // flag keeps a component that goes off and on again before its start from being queued twice.
    if (!c.started_ && !c.queuedForStart_) {
        c.queuedForStart_ = true;
        startQueue_.push_back(&c);
    }
}

void Engine::disableComponent(Component& c) {
    if (!c.enabledCalled_) return;
    c.enabledCalled_ = false;
    safeCall(c, &Component::onDisable);
}

void Engine::componentEnabledChanged(Component& c) {
    if (building_ || !c.owner_->activeInHierarchy() || !c.awoken_) return;
    if (c.enabled_)
        enableComponent(c);
    else
        disableComponent(c);
}

void Engine::objectActiveChanged(GameObject& root, bool wasActive) {
    if (building_) return;
    bool now = root.activeInHierarchy();
    // Only a change in effective activity counts: switching an object under an inactive parent
    // runs no hooks.
    if (now == wasActive) return;
    std::function<void(GameObject&)> visit = [&](GameObject& o) {
        if (&o != &root && !o.activeSelf_) return;
        if (now) {
            wake(o);
        } else {
            for (auto& c : o.components_) {
                disableComponent(*c);
                killRoutinesOf(*c);
            }
        }
        std::vector<GameObject*> kids = o.transform_.children_;
        for (auto* k : kids) visit(*k);
    };
    visit(root);
}

// Copies the subtree depth first with building_ set, which holds back awake and onEnable until the
// root stands at its given position. A copy made during a scene build puts building_ back to true
// and leaves the waking to buildScene().
GameObject& Engine::instantiate(const GameObject& templ, Vec3 position, Quat rotation) {
    bool wasBuilding = building_;
    building_ = true;
    std::function<GameObject&(const GameObject&, GameObject*)> copy = [&](const GameObject& src,
                                                                          GameObject* parent) -> GameObject& {
        GameObject& o = createObject(parent ? src.name() : src.name() + "(Clone)", parent);
        o.tag_ = src.tag_;
        // The root copy is active even when the template is not, so an inactive object can serve
        // as a template; children keep their own flags.
        o.activeSelf_ = parent ? src.activeSelf_ : true;
        o.transform_.localPosition = src.transform_.localPosition;
        o.transform_.localRotation = src.transform_.localRotation;
        o.transform_.localScale = src.transform_.localScale;
        for (auto& c : src.components_) {
            if (c->destroyed_) continue;
            if (auto clone = c->clone()) {
                clone->owner_ = nullptr;
                clone->awoken_ = clone->started_ = clone->enabledCalled_ = clone->queuedForStart_ = false;
                clone->destroyed_ = false;
                o.attach(std::move(clone));
            }
        }
        for (auto* child : src.transform_.children_) copy(*child, &o);
        return o;
    };
    GameObject& root = copy(templ, nullptr);
    root.transform_.localPosition = position;
    root.transform_.localRotation = rotation;
    building_ = wasBuilding;
    if (!building_) {
        std::vector<GameObject*> all;
        root.collectSubtree(all);
        for (auto* o : all)
            if (o->activeInHierarchy()) wake(*o);
    }
    return root;
}

// Marks the whole subtree and frees nothing, so hooks still running and loops over components_
// keep valid pointers until flushDestroyed().
void Engine::destroy(GameObject& o) {
    if (o.destroyed_) return;
    std::vector<GameObject*> all;
    o.collectSubtree(all);
    for (auto* x : all) x->destroyed_ = true;
    destroyPending_ = true;
}

void Engine::destroy(Component& c) {
    c.destroyed_ = true;
    destroyPending_ = true;
}

void Engine::dontDestroyOnLoad(GameObject& o) {
    // buildScene() destroys top-level objects with everything under them, so a persistent object
    // left under a parent would go with it.
    if (o.transform_.parent_) o.transform_.setParent(nullptr);
    o.persistent_ = true;
}

GameObject* Engine::findWithTag(std::string_view tag) const {
    for (auto& o : objects_)
        if (!o->destroyed_ && o->tag_ == tag && o->activeInHierarchy()) return o.get();
    return nullptr;
}

GameObject* Engine::find(std::string_view name) const {
    for (auto& o : objects_)
        if (!o->destroyed_ && o->name_ == name && o->activeInHierarchy()) return o.get();
    return nullptr;
}

int Engine::randomRange(int lo, int hiExclusive) {
    if (hiExclusive <= lo) return lo;
    return std::uniform_int_distribution<int>(lo, hiExclusive - 1)(rng_);
}

float Engine::randomValue() {
    return std::uniform_real_distribution<float>(0.0f, 1.0f)(rng_);
}

// ---------------------------------------------------------------- the frame

// One frame, in this order:
//  1. input: UI presses run their handlers (the kit reads its controls in its own update); what the
//     devices mean (focus, ads, menu focus, controls) was decided by the game session's input step;
//  2. ad-network notifications that have arrived are delivered;
//  3. every enabled component that has not started starts (also those activated during this step);
//  4. fixed steps: one physics and fixed-update pass per 0.02 s of scaled time, at most 8;
//  5. update pass;  6. delayed calls that are due;  7. routines resume, one step each;
//  8. late-update pass;  9. destroy what was marked, switch scenes if a load is due, commit the store.
// While a full-screen ad is up only the ad network runs, as a phone suspends an app behind one.
void Engine::runFrame(FrameInput in) {
    current_ = this;
    ui_.setScreen(referenceScreen(in.screenCss, in.aspect));
    float real = std::clamp(in.realDeltaSeconds, 0.0f, Time::kMaxFrameSeconds);
    // Game time, frameCount and the stored input are left alone here, so delayed calls and routine
    // waits come no nearer while unscaled time runs on.
    if (suspended()) {
        time_.unscaledDeltaTime = real;
        time_.unscaledTime += real;
        if (pump_) pump_(real);
        prefs_->commitIfDirty();
        return;
    }
    time_.unscaledDeltaTime = real;
    time_.deltaTime = real * time_.timeScale;
    time_.time += time_.deltaTime;
    time_.unscaledTime += real;
    ++time_.frameCount;
    audio_.advance(real);
    inFrame_ = true;
    input_.setFrame(std::move(in));

    for (const PointerEvent& p : input_.frame().pointers) {
        if (p.phase == PointerPhase::Down) ui_.pointerDown(p.position, p.id);
        if (p.phase == PointerPhase::Move) ui_.pointerMove(p.position, p.id);
        if (p.phase == PointerPhase::Up) ui_.pointerUp(p.position, p.id);
    }
    if (pump_) pump_(real);
    runStarts();

    fixedAccumulator_ += time_.deltaTime;
    int steps = 0;
    float frameDelta = time_.deltaTime;
    // The accumulator carries the remainder over: 0.05 s runs 2 steps and leaves 0.01 s. The small
    // tolerance lets a sum that rounding left just under a step still count as one.
    while (fixedAccumulator_ >= Time::kFixedStep - 1e-7 && steps < Time::kMaxFixedStepsPerFrame) {
        time_.deltaTime = time_.fixedDeltaTime;
        physics_.step();
        runPass(&Component::fixedUpdate, kHookFixed);
        fixedAccumulator_ -= Time::kFixedStep;
        ++steps;
    }
    // At the cap the backlog is cut to one step, so that a long frame does not burden the
    // following ones: 0.25 s runs 8 steps, has 0.09 s left and keeps 0.02 s.
    if (steps == Time::kMaxFixedStepsPerFrame)
        fixedAccumulator_ = std::min(fixedAccumulator_, double(Time::kFixedStep));
    time_.deltaTime = frameDelta;

    runPass(&Component::update, kHookUpdate);
    runInvocations();
    runRoutines();
    runPass(&Component::lateUpdate, kHookLate);

    flushDestroyed();
    switchSceneIfDue();
    inFrame_ = false;
    prefs_->commitIfDirty();
}

// An exception ends this one hook; it is logged and the caller's loop goes on. Callers set
// awoken_, started_ or enabledCalled_ before the call, so a first hook that threw is not tried
// again on the next frame.
void Engine::safeCall(Component& c, void (Component::*hook)()) {
    try {
        (c.*hook)();
    } catch (const std::exception& e) {
        Log::exception(std::string("script error in ") + c.gameObject().name() + ": " + e.what());
    } catch (...) {
        Log::exception("script error in " + c.gameObject().name());
    }
}

void Engine::runStarts() {
    // A start hook may enable or create components, which queue themselves in the emptied vector;
    // the loop goes round until none are left.
    while (!startQueue_.empty()) {
        std::vector<Component*> batch;
        batch.swap(startQueue_);
        for (Component* c : batch) {
            // Cleared before the checks, so that a component skipped for being inactive can be
            // queued again when it is next enabled.
            c->queuedForStart_ = false;
            if (c->started_ || c->destroyed_ || c->owner_->destroyed_ || !c->isActiveAndEnabled()) continue;
            c->started_ = true;
            safeCall(*c, &Component::start);
        }
    }
}

void Engine::runPass(void (Component::*hook)(), unsigned hookBit) {
    // The count is taken up front and the list is indexed, since hooks may append components and
    // reallocate it. Newcomers have not started yet, so their first pass comes in the next frame.
    size_t n = components_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = components_[i];
        if (!(c->hooks_ & hookBit)) continue;
        if (c->destroyed_ || c->owner_->destroyed_ || !c->started_) continue;
        if (!c->enabled_ || !c->owner_->activeInHierarchy()) continue;
        safeCall(*c, hook);
    }
}

// ---------------------------------------------------------------- delayed calls

void Engine::scheduleInvoke(Component& owner, std::string name, float delay, std::function<void()> call) {
    invocations_.push_back({Handle<Component>(&owner), &owner, std::move(name),
                            time_.time + std::max(0.0f, delay), time_.frameCount, invokeOrder_++,
                            std::move(call)});
}

bool Engine::isInvoking(const Component& owner, std::string_view name) const {
    return std::any_of(invocations_.begin(), invocations_.end(),
                       [&](const Invocation& i) { return i.ownerRaw == &owner && i.name == name; });
}

void Engine::cancelInvoke(const Component& owner, std::string_view name) {
    std::erase_if(invocations_, [&](const Invocation& i) { return i.ownerRaw == &owner && i.name == name; });
}

void Engine::runInvocations() {
    constexpr double kEps = 1e-6;
    auto isDue = [&](const Invocation& i) {
        // The frame test holds back a zero-delay call made in this frame's update: scheduled in
        // frame 10, it runs in frame 11. The tolerance accepts a time that rounding left a little
        // short, such as 1.9999995 for a call due at 2.
        return i.scheduledFrame < time_.frameCount && i.due <= time_.time + kEps;
    };
    auto split = std::stable_partition(invocations_.begin(), invocations_.end(),
                                       [&](const Invocation& i) { return !isDue(i); });
    if (split == invocations_.end()) return;
    // Due calls are moved out before the first one runs, since a call may schedule others and
    // reallocate invocations_.
    std::vector<Invocation> due(std::make_move_iterator(split), std::make_move_iterator(invocations_.end()));
    invocations_.erase(split, invocations_.end());
    // Earliest due time first, then order of scheduling: calls due at 1.2 (order 7), 1.1 (order 9)
    // and 1.2 (order 3) run as 9, 3, 7.
    std::stable_sort(due.begin(), due.end(), [](const Invocation& a, const Invocation& b) {
        return a.due != b.due ? a.due < b.due : a.order < b.order;
    });
    for (auto& i : due) {
        Component* c = i.owner.get();
        // An earlier call of this batch may have destroyed the owner. Being disabled or inactive
        // does not stop a delayed call, whereas a routine ends when its object goes inactive.
        if (!c || c->destroyed_ || c->owner_->destroyed_) continue;
        try {
            i.call();
        } catch (const std::exception& e) {
            Log::exception("delayed call " + i.name + " failed: " + e.what());
        }
    }
}

// ---------------------------------------------------------------- routines

void Engine::startRoutine(Component& owner, std::string name, Routine routine) {
    if (!routine.valid()) return;
    if (!owner.owner_->activeInHierarchy() || owner.owner_->destroyed_) {
        Log::warning("routine " + name + " not started: " + owner.gameObject().name() + " is inactive");
        return;
    }
    auto r = std::make_unique<RunningRoutine>();
    r->owner = Handle<Component>(&owner);
    r->ownerRaw = &owner;
    r->name = std::move(name);
    r->routine = std::move(routine);
    RunningRoutine* raw = r.get();
    // Listed before its first step, so that code run by that step can already find or stop it by
    // name. The unique_ptr keeps raw valid if the step starts more routines and the vector grows.
    routines_.push_back(std::move(r));
    resumeRoutine(*raw);
}

void Engine::resumeRoutine(RunningRoutine& r) {
    try {
        r.routine.resume();
    } catch (const std::exception& e) {
        Log::exception("routine " + r.name + " failed: " + e.what());
        r.dead = true;
        return;
    }
    if (r.routine.done()) {
        r.dead = true;
        return;
    }
    // Noting the frame keeps a routine to one step per frame: started in the update of frame 10,
    // it is passed over by that frame's runRoutines() and goes on in frame 11. Seconds are counted
    // in game time, so a low timeScale stretches the wait.
    r.waitFrame = time_.frameCount;
    const RoutineWait& w = r.routine.wait();
    r.resumeAt = w.kind == RoutineWait::Kind::Seconds ? time_.time + w.seconds : time_.time;
}

void Engine::runRoutines() {
    constexpr double kEps = 1e-6;
    size_t n = routines_.size();
    for (size_t i = 0; i < n; ++i) {
        RunningRoutine* r = routines_[i].get();
        if (r->dead) continue;
        Component* c = r->owner.get();
        if (!c || c->destroyed_ || c->owner_->destroyed_ || !c->owner_->activeInHierarchy()) {
            r->dead = true;
            continue;
        }
        if (r->waitFrame >= time_.frameCount) continue;
        if (r->routine.wait().kind == RoutineWait::Kind::Seconds && time_.time + kEps < r->resumeAt) continue;
        resumeRoutine(*r);
    }
    std::erase_if(routines_, [](const std::unique_ptr<RunningRoutine>& r) { return r->dead; });
}

void Engine::killRoutinesOf(const Component& c) {
    for (auto& r : routines_)
        if (r->ownerRaw == &c) r->dead = true;
}

void Engine::stopRoutine(const Component& owner, std::string_view name) {
    // Only marks, because the routine being stopped may be the one now running and must not be
    // destroyed in the middle of its step. runRoutines() or flushDestroyed() removes it later.
    for (auto& r : routines_)
        if (r->ownerRaw == &owner && r->name == name) r->dead = true;
}

int Engine::runningRoutines(const Component& owner, std::string_view name) const {
    return static_cast<int>(std::count_if(routines_.begin(), routines_.end(), [&](const auto& r) {
        return !r->dead && r->ownerRaw == &owner && r->name == name;
    }));
}

// ---------------------------------------------------------------- destruction and scenes

void Engine::flushDestroyed() {
    if (!destroyPending_) return;
    destroyPending_ = false;
    std::vector<GameObject*> dying;
    std::vector<Component*> dyingComps;
    for (auto& o : objects_) {
        if (o->destroyed_) {
            dying.push_back(o.get());
            for (auto& c : o->components_) dyingComps.push_back(c.get());
        } else {
            for (auto& c : o->components_)
                if (c->destroyed_) dyingComps.push_back(c.get());
        }
    }
    for (Component* c : dyingComps) {
        c->destroyed_ = true;
        // Each closing hook needs its opening one: onDisable runs only if onEnable was the last of
        // the two called, and onDestroy only after awake.
        disableComponent(*c);
        if (c->awoken_) safeCall(*c, &Component::onDestroy);
        killRoutinesOf(*c);
        physics_.forget(dynamic_cast<Collider*>(c));
    }
    std::erase_if(invocations_, [](const Invocation& i) { return !i.owner || i.ownerRaw->destroyed_; });
    std::erase_if(routines_, [](const std::unique_ptr<RunningRoutine>& r) { return r->dead; });
    std::erase_if(components_, [](Component* c) { return c->destroyed_; });
    std::erase_if(startQueue_, [](Component* c) { return c->destroyed_; });
    // Hooks above may have marked more; those go at the next flush.
    for (GameObject* o : dying) {
        if (o->transform_.parent_ && !o->transform_.parent_->destroyed_) {
            auto& sib = o->transform_.parent_->transform_.children_;
            sib.erase(std::remove(sib.begin(), sib.end(), o), sib.end());
        }
    }
    for (auto& o : objects_)
        if (!o->destroyed_)
            std::erase_if(o->components_, [](const std::unique_ptr<Component>& c) { return c->destroyed_; });
    std::erase_if(objects_, [](const std::unique_ptr<GameObject>& o) { return o->destroyed_; });
}

int Engine::sceneIndex(std::string_view name) const {
    for (size_t i = 0; i < buildList_.size(); ++i)
        if (buildList_[i].name == name) return static_cast<int>(i);
    return -1;
}

std::string Engine::activeSceneName() const {
    return activeScene_ >= 0 && activeScene_ < static_cast<int>(buildList_.size())
               ? buildList_[activeScene_].name
               : std::string();
}

bool Engine::loadScene(int index) {
    if (index < 0 || index >= static_cast<int>(buildList_.size())) {
        Log::error("cannot load scene at build position " + std::to_string(index) + ": no such scene");
        return false;
    }
    // Only records the request. A later valid one replaces it, async or not, while a bad index
    // leaves an earlier request standing.
    pendingScene_ = index;
    pendingAsync_ = false;
    return true;
}

int Engine::sceneIndexOrLog(std::string_view name) const {
    int index = sceneIndex(name);
    if (index < 0) Log::error("cannot load scene \"" + std::string(name) + "\": not in the build list");
    return index;
}

bool Engine::loadScene(std::string_view name) {
    int index = sceneIndexOrLog(name);
    return index >= 0 && loadScene(index);
}

bool Engine::loadSceneAsync(int index) {
    if (!loadScene(index)) return false;
    pendingAsync_ = true;
    // A request made between frames counts as made in the coming one.
    pendingSceneFrame_ = time_.frameCount + (inFrame_ ? 0 : 1);
    return true;
}

bool Engine::loadSceneAsync(std::string_view name) {
    int index = sceneIndexOrLog(name);
    return index >= 0 && loadSceneAsync(index);
}

void Engine::switchSceneIfDue() {
    if (!pendingScene_) return;
    // An async load lets one more frame finish first. Asked for during frame 10, it switches at
    // the end of frame 11; asked for between frames 10 and 11, it counts as made in 11 and
    // switches at the end of 12.
    if (pendingAsync_ && time_.frameCount <= pendingSceneFrame_) return;
    int index = *pendingScene_;
    // Cleared before building, so that a scene requested by an awake hook of the new scene stays
    // pending instead of being wiped.
    pendingScene_.reset();
    buildScene(index);
}

bool Engine::startScene(int index) {
    if (index < 0 || index >= static_cast<int>(buildList_.size())) {
        Log::error("cannot start scene at build position " + std::to_string(index) + ": no such scene");
        return false;
    }
    buildScene(index);
    return true;
}

void Engine::buildScene(int index) {
    for (auto& o : objects_)
        if (!o->persistent_ && !o->transform_.parent_) destroy(*o);
    flushDestroyed();
    size_t first = objects_.size();
    // While this is set new components are only listed, so an awake hook finds the whole scene in
    // place whatever the order of creation.
    building_ = true;
    activeScene_ = index;
    try {
        buildList_[index].build(*this);
    } catch (const std::exception& e) {
        Log::exception("building scene " + buildList_[index].name + " failed: " + e.what());
    }
    building_ = false;
    ++scenesLoaded_;
    // The size is read anew each round, since awake hooks may add objects. Those are visited too,
    // but their components' flags keep the first hooks from running twice.
    for (size_t i = first; i < objects_.size(); ++i) {
        GameObject* o = objects_[i].get();
        if (!o->destroyed_ && o->activeInHierarchy()) wake(*o);
    }
    // Called after the new scene's awake and onEnable hooks but before its start hooks, which wait
    // for the next runStarts().
    if (sceneLoadedHook_) sceneLoadedHook_();
}

}  // namespace engine

// Base of every behaviour attached to a game object, with the hooks the frame loop calls.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>

#include "platform/engine/handle.h"
#include "platform/engine/routine.h"

namespace engine {

class Engine;
class GameObject;
class Transform;

struct Contact {
    GameObject* other = nullptr;
    std::string otherTag;
};

// Which per-frame hooks a component's class overrides, so the passes skip the rest.
enum HookMask : unsigned { kHookFixed = 1, kHookUpdate = 2, kHookLate = 4, kAllHooks = 7 };

class Component : public Object {
public:
    Component() = default;
    Component(const Component& o) : Object(o), enabled_(o.enabled_), hooks_(o.hooks_) {}
    ~Component() override = default;

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    Engine& engine() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    bool isActiveAndEnabled() const;

    // Delayed call by name after `delaySeconds` of game time; runs on the next frame at the earliest.
    void invoke(std::string name, float delaySeconds, std::function<void()> call);
    template <class C>
    void invoke(std::string name, float delaySeconds, void (C::*method)()) {
        C* self = static_cast<C*>(this);
        invoke(std::move(name), delaySeconds, [self, method] { (self->*method)(); });
    }
    bool isInvoking(std::string_view name) const;
    void cancelInvoke(std::string_view name);

    // Starts a routine by name: it runs at once up to its first wait, then one step per frame.
    void startRoutine(std::string name, Routine routine);
    void stopRoutine(std::string_view name);
    int runningRoutines(std::string_view name) const;

    // Hooks, in the order the engine first calls them.
    virtual void awake() {}
    virtual void onEnable() {}
    virtual void start() {}
    virtual void fixedUpdate() {}
    virtual void update() {}
    virtual void lateUpdate() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}
    virtual void onContact(const Contact&) {}
    virtual void onPointerDown() {}
    virtual void onPointerUp() {}

    // A copy for duplicating an object from a template; components that cannot be copied return null.
    virtual std::unique_ptr<Component> clone() const { return nullptr; }

private:
    friend class Engine;
    friend class GameObject;
    GameObject* owner_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;
    bool queuedForStart_ = false;
    bool destroyed_ = false;
    unsigned hooks_ = kAllHooks;
};

// The per-frame hooks that class T overrides (a hook inherited from Component is not one of them).
template <class T>
constexpr unsigned hooksOf() {
    unsigned m = 0;
    if (!std::is_same_v<decltype(&T::fixedUpdate), void (Component::*)()>) m |= kHookFixed;
    if (!std::is_same_v<decltype(&T::update), void (Component::*)()>) m |= kHookUpdate;
    if (!std::is_same_v<decltype(&T::lateUpdate), void (Component::*)()>) m |= kHookLate;
    return m;
}

// Gives a component a clone() through its copy constructor.
template <class Derived, class Base = Component>
class Cloneable : public Base {
public:
    using Base::Base;
    std::unique_ptr<Component> clone() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
};

// dynamic_cast<T*>, remembered for each component class: most components asked are not a T, and the
// cast walks the class tree comparing type names. Each thread keeps its own table.
template <class T>
T* componentCast(Component* c) {
    if (!c) return nullptr;
    static thread_local std::unordered_map<const std::type_info*, bool> isA;
    const std::type_info* type = &typeid(*c);
    auto known = isA.find(type);
    if (known == isA.end()) known = isA.emplace(type, dynamic_cast<T*>(c) != nullptr).first;
    return known->second ? dynamic_cast<T*>(c) : nullptr;
}

}  // namespace engine

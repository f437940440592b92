// Scene objects: a name, a tag, an active flag, a transform in a parent/child hierarchy, and components.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/math.h"

namespace engine {

// Keeps scene objects as a tree of plain pointers: the engine's object list owns the objects, each
// object owns its components, and the parent and child links in the embedded transform own
// nothing. Component lookups scan an object's own list and follow those links up or down the tree.
// Destruction starts as a flag, so a marked object can still be reached through its pointers until
// the engine removes it.
class Engine;

class Transform {
public:
    // The pose relative to the parent is all that is stored; world poses are worked out from it on
    // request, so writing these fields directly needs no further call.
    Vec3 localPosition;
    Quat localRotation;
    Vec3 localScale{1, 1, 1};

    GameObject& gameObject() const { return *owner_; }
    Transform* parent() const;
    // This is the live list, so a loop that re-parents or removes children should walk a copy.
    const std::vector<GameObject*>& children() const { return children_; }
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform& child(int index) const;
    // Re-parents keeping the world pose; nullptr makes the object a root.
    void setParent(Transform* newParent, bool keepWorldPose = true);

    Vec3 position() const;
    Quat rotation() const;
    void setPosition(Vec3 world);
    void setRotation(Quat world);
    // Each of these three works out the world rotation again; call rotation() once when several
    // axes are needed.
    Vec3 forward() const { return rotation().forward(); }
    Vec3 right() const { return rotation().right(); }
    Vec3 up() const { return rotation().up(); }
    Vec3 transformPoint(Vec3 local) const;

    // Moves along the object's own axes.
    void translateLocal(Vec3 delta);
    // Turns about the object's own axes by Euler degrees.
    void rotateLocal(Vec3 eulerDegrees);
    void lookAt(Vec3 worldTarget, Vec3 worldUp = Vec3::up());

private:
    friend class GameObject;
    friend class Engine;
    // gameObject() dereferences this unchecked, so it must be set before the transform is used.
    GameObject* owner_ = nullptr;
    GameObject* parent_ = nullptr;
    std::vector<GameObject*> children_;
};

class GameObject : public Object {
public:
    GameObject(Engine& engine, std::string name);
    ~GameObject() override;
    // Not copyable, because the transform's owner_ and the links held by relatives point at this
    // very object.
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    const std::string& name() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string t) { tag_ = std::move(t); }
    bool compareTag(std::string_view t) const { return tag_ == t; }

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Engine& engine() const { return *engine_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    void setActive(bool on);
    bool isDestroyed() const { return destroyed_; }
    bool survivesSceneLoads() const { return persistent_; }

    template <class T, class... Args>
    T& addComponent(Args&&... args) {
        auto comp = std::make_unique<T>(std::forward<Args>(args)...);
        // Must happen here, where T is still known: attach() receives only a Component pointer.
        // The reference below is likewise taken before the move empties `comp`.
        comp->hooks_ = hooksOf<T>();
        T& ref = *comp;
        attach(std::move(comp));
        return ref;
    }
    template <class T>
    T* getComponent() const {
        for (auto& c : components_)
            if (auto* t = componentCast<T>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    T* getComponentInParent() const {
        // Starts at this object, so its own component wins over an ancestor's; active flags are
        // not looked at.
        for (const GameObject* o = this; o; o = o->transform_.parent_)
            if (auto* t = o->getComponent<T>()) return t;
        return nullptr;
    }
    template <class T>
    void getComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
        // Tested again at each level, so an inactive child drops out with its whole subtree.
        // Matches are appended, parents before children, and `out` is not cleared first.
        if (!includeInactive && !activeInHierarchy()) return;
        for (auto& c : components_)
            if (auto* t = componentCast<T>(c.get())) out.push_back(t);
        for (auto* ch : transform_.children_) ch->getComponentsInChildren(out, includeInactive);
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    // The first descendant (depth first) with this name, or null.
    GameObject* findChild(std::string_view childName) const;

private:
    friend class Engine;
    friend class Transform;
    void attach(std::unique_ptr<Component> comp);
    void collectSubtree(std::vector<GameObject*>& out);

    Engine* engine_;
    std::string name_;
    std::string tag_ = "Untagged";
    bool activeSelf_ = true;
    bool persistent_ = false;
    bool destroyed_ = false;
    Transform transform_;
    // Declared last and so destroyed first, while the name, tag and transform above still exist
    // for component destructors.
    std::vector<std::unique_ptr<Component>> components_;
};

// Shows or hides the object a handle points at, if it is still there.
inline void setActive(const Handle<GameObject>& object, bool on) {
    if (GameObject* o = object.get()) o->setActive(on);
}

}  // namespace engine

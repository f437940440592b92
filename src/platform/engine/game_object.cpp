// Transforms and game objects: hierarchy, world pose and activation.
#include "platform/engine/game_object.h"

#include <algorithm>
#include <cassert>

#include "platform/engine/engine.h"

namespace engine {

// Computes world poses from local ones, re-parents objects, and handles activation and the
// attaching of components. No pose is cached: each read walks from the object to its root, so a
// change to an ancestor shows at the next read. Links run between game objects, so a walk hops
// from an object to its transform and on to the next parent. Activation changes and new components
// are passed on to the engine.
Transform* Transform::parent() const {
    return parent_ ? &parent_->transform() : nullptr;
}

Transform& Transform::child(int index) const {
    // Checked only in builds that keep asserts, so callers must stay within 0 to childCount() - 1.
    assert(index >= 0 && index < childCount() && "child index out of range: check the scene's children");
    return children_[static_cast<size_t>(index)]->transform();
}

// The new parent must not be this object or one of its descendants: the upward walks end only at a
// null parent.
void Transform::setParent(Transform* newParent, bool keepWorldPose) {
    // Read before the links change, because both calls walk through the old parent.
    Vec3 pos = position();
    Quat rot = rotation();
    if (parent_) {
        auto& sib = parent_->transform_.children_;
        // Later siblings move down one index. Setting the same parent again moves the object to
        // the end of the list.
        sib.erase(std::remove(sib.begin(), sib.end(), owner_), sib.end());
    }
    parent_ = newParent ? &newParent->gameObject() : nullptr;
    if (parent_) parent_->transform_.children_.push_back(owner_);
    // Without this the local values stay as they are and are read in the new parent's space, so
    // the object may jump.
    if (keepWorldPose) {
        setPosition(pos);
        setRotation(rot);
    }
}

Vec3 Transform::position() const {
    if (!parent_) return localPosition;
    return parent_->transform_.transformPoint(localPosition);
}

Quat Transform::rotation() const {
    Quat q = localRotation;
    // Each ancestor multiplies from the left, so the root's turn is applied last.
    for (const GameObject* p = parent_; p; p = p->transform_.parent_) q = p->transform_.localRotation * q;
    return q;
}

// One pass up the hierarchy: each level scales, turns and moves the point into its parent's space.
Vec3 Transform::transformPoint(Vec3 local) const {
    Vec3 v = local;
    for (const Transform* t = this; t; t = t->parent_ ? &t->parent_->transform_ : nullptr) {
        // Scale, then turn, then move: with scale 2, no turn and position (5, 0, 0), the point (1,
        // 0, 0) becomes (7, 0, 0).
        Vec3 scaled{v.x * t->localScale.x, v.y * t->localScale.y, v.z * t->localScale.z};
        v = t->localRotation.rotate(scaled) + t->localPosition;
    }
    return v;
}

void Transform::setPosition(Vec3 world) {
    if (!parent_) {
        localPosition = world;
        return;
    }
    const Transform& p = parent_->transform_;
    Vec3 local = p.rotation().inverse().rotate(world - p.position());
    localPosition = {local.x / p.localScale.x, local.y / p.localScale.y, local.z / p.localScale.z};
}

void Transform::setRotation(Quat world) {
    // A world rotation is the parent's times the local one, so the parent's inverse on the left
    // leaves the local part.
    localRotation = parent_ ? (parent_->transform_.rotation().inverse() * world).normalized() : world;
}

void Transform::translateLocal(Vec3 delta) {
    setPosition(position() + rotation().rotate(delta));
}

void Transform::rotateLocal(Vec3 e) {
    // Multiplying on the right turns about the object's own axes; on the left it would use the
    // parent's. Normalising stops rounding errors building up over many calls.
    localRotation = (localRotation * Quat::euler(e.x, e.y, e.z)).normalized();
}

void Transform::lookAt(Vec3 target, Vec3 worldUp) {
    Vec3 dir = target - position();
    // A target within a millionth of a unit gives no usable direction, so the rotation is kept.
    if (dir.lengthSquared() < 1e-12f) return;
    setRotation(Quat::lookRotation(dir, worldUp));
}

GameObject::GameObject(Engine& e, std::string n) : engine_(&e), name_(std::move(n)) {
    transform_.owner_ = this;
}

GameObject::~GameObject() = default;

bool GameObject::activeInHierarchy() const {
    for (const GameObject* o = this; o; o = o->transform_.parent_)
        if (!o->activeSelf_) return false;
    return true;
}

void GameObject::setActive(bool on) {
    if (on == activeSelf_ || destroyed_) return;
    // Taken before the flag flips, so that the engine can tell a real change from one hidden by an
    // inactive ancestor.
    bool was = activeInHierarchy();
    activeSelf_ = on;
    engine_->objectActiveChanged(*this, was);
}

GameObject* GameObject::findChild(std::string_view childName) const {
    for (auto* c : transform_.children_) {
        if (c->name_ == childName) return c;
        if (auto* deeper = c->findChild(childName)) return deeper;
    }
    return nullptr;
}

void GameObject::attach(std::unique_ptr<Component> comp) {
    // The owner is set before registration, so the engine can reach the object from the component.
    comp->owner_ = this;
    Component& ref = *comp;
    components_.push_back(std::move(comp));
    engine_->registerComponent(ref);
}

void GameObject::collectSubtree(std::vector<GameObject*>& out) {
    out.push_back(this);
    for (auto* c : transform_.children_) c->collectSubtree(out);
}

}  // namespace engine

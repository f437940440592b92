// Collider bounds, overlap tests, ray casts and the contact pass.
#include "platform/engine/physics.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/engine/engine.h"

namespace engine {

// Registers colliders as they awake and answers ray casts and trigger contacts by walking that
// list. Both queries go through worldBounds, which recomputes a collider's box only when its shape
// fields or a pose in its parent chain differ from the cached copy. The contact pass remembers the
// overlapping pairs of the previous step, so a lasting overlap is reported once. The lists hold
// raw pointers, so a collider must be passed to forget before it is freed.
void Collider::awake() {
    engine().physics().add(this);
}

namespace {
bool sameQuat(const Quat& a, const Quat& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}

// The bounds of a collider from scratch.
Vec3 computeHalfExtents(const Collider& c);
}  // namespace

// Compares the shape fields, then each transform from this object up to the root, with the stored
// keys. Comparing the transform's address as well catches a change of parent even when the poses
// are equal.
bool Collider::boundsCurrent() const {
    if (poseDepth_ < 0 || cachedShape_ != shape || !(cachedLocalCenter_ == center) ||
        !(cachedSize_ == size) || cachedRadius_ != radius || cachedHeight_ != height)
        return false;
    int depth = 0;
    for (const Transform* t = &transform(); t; t = t->parent(), ++depth) {
        // Stops a chain that has grown since caching, and keeps the index inside poses_. A chain
        // that has shrunk fails the final depth comparison instead.
        if (depth >= poseDepth_) return false;
        const PoseKey& k = poses_[depth];
        if (k.transform != t || !(k.position == t->localPosition) || !(k.scale == t->localScale) ||
            !sameQuat(k.rotation, t->localRotation))
            return false;
    }
    return depth == poseDepth_;
}

void Collider::refreshBounds() const {
    cachedWorldCenter_ = transform().transformPoint(center);
    cachedHalfExtents_ = computeHalfExtents(*this);
    cachedShape_ = shape;
    cachedLocalCenter_ = center;
    cachedSize_ = size;
    cachedRadius_ = radius;
    cachedHeight_ = height;
    int depth = 0;
    for (const Transform* t = &transform(); t; t = t->parent(), ++depth) {
        // Four transforms fit; a fifth makes the cache permanently stale. The centre and extents
        // are already stored by then, so worldBounds still returns fresh values.
        if (depth >= kCachedDepth) {
            poseDepth_ = -1;  // too deep to key cheaply: computed every time
            return;
        }
        poses_[depth] = {t, t->localPosition, t->localScale, t->localRotation};
    }
    poseDepth_ = depth;
}

Collider::Bounds Collider::worldBounds() const {
    if (!boundsCurrent()) refreshBounds();
    return {cachedWorldCenter_, cachedHalfExtents_};
}

namespace {
Vec3 computeHalfExtents(const Collider& c) {
    const float radius = c.radius, height = c.height;
    const Vec3 size = c.size;
    const Transform& tr = c.transform();
    // World scale is the component-wise product up the chain: 2 under a parent of 3 gives 6.
    Vec3 s = tr.localScale;
    for (Transform* p = tr.parent(); p; p = p->parent())
        s = {s.x * p->localScale.x, s.y * p->localScale.y, s.z * p->localScale.z};
    switch (c.shape) {
        case ColliderShape::Box: {
            // Bounds of the box turned about the vertical axis.
            Vec3 h{size.x * s.x / 2, size.y * s.y / 2, size.z * s.z / 2};
            Quat r = tr.rotation();
            // Summing the absolute components of the three rotated half edges gives the enclosing
            // box. Half extents (2, 1, 1) turned 90 degrees about y become (1, 1, 2).
            Vec3 ax = r.rotate({h.x, 0, 0}), az = r.rotate({0, 0, h.z}), ay = r.rotate({0, h.y, 0});
            return {std::fabs(ax.x) + std::fabs(ay.x) + std::fabs(az.x),
                    std::fabs(ax.y) + std::fabs(ay.y) + std::fabs(az.y),
                    std::fabs(ax.z) + std::fabs(ay.z) + std::fabs(az.z)};
        }
        case ColliderShape::Sphere:
            return {radius, radius, radius};
        case ColliderShape::Capsule:
            // A capsule shorter than its diameter is bounded as a sphere. Neither round shape uses
            // the scale computed above.
            return {radius, std::max(height / 2, radius), radius};
    }
    return {};
}
}  // namespace

// Intersects the ray's intervals inside the three pairs of faces. From z = -5 along +z, a box of
// half extent 1 at the origin gives 4 to 6, so the result is 4.
std::optional<float> rayAabb(Vec3 o, Vec3 d, Vec3 c, Vec3 h) {
    // Starting at 0 makes an inside origin return 0 and rejects a box wholly behind the ray.
    float tmin = 0, tmax = std::numeric_limits<float>::max();
    const float oc[3] = {o.x, o.y, o.z}, dc[3] = {d.x, d.y, d.z}, lo[3] = {c.x - h.x, c.y - h.y, c.z - h.z},
                hi[3] = {c.x + h.x, c.y + h.y, c.z + h.z};
    for (int a = 0; a < 3; ++a) {
        // A ray parallel to these faces never crosses them, so it can hit only if it starts
        // between them; dividing would give infinities or NaN.
        if (std::fabs(dc[a]) < 1e-9f) {
            if (oc[a] < lo[a] || oc[a] > hi[a]) return std::nullopt;
            continue;
        }
        float t1 = (lo[a] - oc[a]) / dc[a], t2 = (hi[a] - oc[a]) / dc[a];
        if (t1 > t2) std::swap(t1, t2);
        tmin = std::max(tmin, t1);
        tmax = std::min(tmax, t2);
        if (tmin > tmax) return std::nullopt;
    }
    return tmin;
}

std::optional<float> raySphere(Vec3 origin, Vec3 dir, Vec3 center, float radius) {
    // Written as negated comparisons so that NaN is rejected too.
    if (!(dir.lengthSquared() > 1e-12f) || !(radius > 0)) return std::nullopt;
    Vec3 oc = origin - center;
    float a = dir.dot(dir), b = oc.dot(dir), c = oc.dot(oc) - radius * radius;
    if (c <= 0) return 0.0f;
    // Solves a*t*t + 2*b*t + c = 0 for the nearer root. Starting 5 away with radius 1: b = -5, c =
    // 24, disc = 1, so t = 4. Outside the sphere, a positive b means the ray is heading away.
    float disc = b * b - a * c;
    if (disc < 0 || b > 0) return std::nullopt;
    return (-b - std::sqrt(disc)) / a;
}

std::optional<float> rayCapsule(Vec3 origin, Vec3 dir, Vec3 bottom, Vec3 top, float radius) {
    if (!(dir.lengthSquared() > 1e-12f) || !(radius > 0)) return std::nullopt;
    Vec3 axis = top - bottom;
    float axisLen2 = axis.dot(axis);
    if (axisLen2 < 1e-12f) return raySphere(origin, dir, bottom, radius);
    // Origin inside: its distance to the axis segment is within the radius.
    Vec3 ob = origin - bottom;
    float s = std::clamp(ob.dot(axis) / axisLen2, 0.0f, 1.0f);
    if ((ob - axis * s).lengthSquared() <= radius * radius) return 0.0f;
    // The infinite cylinder around the axis, kept between the end spheres' centres; the spheres cover the
    // rest.
    float ad = axis.dot(dir), ao = axis.dot(ob);
    // The terms are multiplied through by axisLen2 to avoid dividing. When a is near zero the ray
    // runs along the axis and only the end spheres can be hit.
    float a = axisLen2 * dir.dot(dir) - ad * ad;
    float b = axisLen2 * ob.dot(dir) - ao * ad;
    float c = axisLen2 * ob.dot(ob) - ao * ao - radius * radius * axisLen2;
    std::optional<float> best;
    if (std::fabs(a) > 1e-12f) {
        float disc = b * b - a * c;
        if (disc >= 0) {
            float t = (-b - std::sqrt(disc)) / a;
            float along = ao + t * ad;
            // along is the hit's position on the axis times axisLen2, hence the range 0 to
            // axisLen2.
            if (t >= 0 && along >= 0 && along <= axisLen2) best = t;
        }
    }
    for (Vec3 end : {bottom, top}) {
        std::optional<float> hit = raySphere(origin, dir, end, radius);
        if (hit && (!best || *hit < *best)) best = hit;
    }
    return best;
}

namespace {
std::optional<float> rayCollider(const Collider& c, Vec3 o, Vec3 d) {
    const Collider::Bounds bounds = c.worldBounds();
    const Vec3 wc = bounds.center;
    switch (c.shape) {
        case ColliderShape::Box:
            return rayAabb(o, d, wc, bounds.halfExtents);
        case ColliderShape::Sphere:
            return raySphere(o, d, wc, c.radius);
        case ColliderShape::Capsule: {
            // Height includes both caps: height 2 with radius 0.5 puts the sphere centres 0.5
            // above and below the middle. The clamp keeps a short capsule from swapping its ends.
            float half = std::max(0.0f, c.height / 2 - c.radius);
            return rayCapsule(o, d, wc - Vec3{0, half, 0}, wc + Vec3{0, half, 0}, c.radius);
        }
    }
    return std::nullopt;
}

// The root counts as under itself.
bool isUnder(const GameObject* o, const GameObject* root) {
    for (; o; o = o->transform().parent() ? &o->transform().parent()->gameObject() : nullptr)
        if (o == root) return true;
    return false;
}
}  // namespace

bool collidersOverlap(const Collider& a, const Collider& b) {
    const Collider::Bounds ba = a.worldBounds(), bb = b.worldBounds();
    const Vec3 ca = ba.center, cb = bb.center, ha = ba.halfExtents, hb = bb.halfExtents;
    return std::fabs(ca.x - cb.x) <= ha.x + hb.x && std::fabs(ca.y - cb.y) <= ha.y + hb.y &&
           std::fabs(ca.z - cb.z) <= ha.z + hb.z;
}

std::optional<RaycastHit> PhysicsSystem::raycast(Vec3 origin, Vec3 direction, float maxDistance,
                                                 const GameObject* ignoreRoot) const {
    // Unit length makes t a world distance, comparable with maxDistance.
    Vec3 d = direction.normalized();
    std::optional<RaycastHit> best;
    for (Collider* c : colliders_) {
        GameObject* o = &c->gameObject();
        if (!c->enabled() || c->isTrigger || o->isDestroyed()) continue;
        auto t = rayCollider(*c, origin, d);
        // On equal distances the collider registered first wins.
        if (!t || *t > maxDistance || (best && *t >= best->distance)) continue;
        // The hierarchy walks only for the few colliders that would be the nearest hit.
        if (!o->activeInHierarchy() || (ignoreRoot && isUnder(o, ignoreRoot))) continue;
        best = RaycastHit{o, c, origin + d * *t, *t};
    }
    return best;
}

void PhysicsSystem::step() {
    std::vector<Collider*> bodies, triggers;
    for (Collider* c : colliders_) {
        GameObject* o = &c->gameObject();
        if (!c->enabled() || o->isDestroyed() || !o->activeInHierarchy()) continue;
        if (c->dynamicBody) bodies.push_back(c);
        if (c->isTrigger) triggers.push_back(c);
    }
    if (triggers.empty() || bodies.empty()) {
        // Forgetting the pairs lets an overlap be reported again once both sides are active.
        touching_.clear();
        return;
    }
    std::vector<Pair> now;
    for (Collider* t : triggers)
        for (Collider* b : bodies)
            if (&t->gameObject() != &b->gameObject() && collidersOverlap(*t, *b)) now.push_back({t, b});
    // Pairs are gathered before any callback runs, so callbacks that register colliders do not
    // disturb the walk over colliders_.
    for (const Pair& p : now) {
        if (std::find(touching_.begin(), touching_.end(), p) != touching_.end()) continue;
        GameObject& ta = const_cast<Collider*>(p.a)->gameObject();
        GameObject& tb = const_cast<Collider*>(p.b)->gameObject();
        Handle<GameObject> ha(&ta), hb(&tb);
        for (auto* side : {&ta, &tb}) {
            GameObject& other = side == &ta ? tb : ta;
            // The component pointers are copied because a callback may change the list being
            // walked.
            std::vector<Component*> comps;
            for (auto& c : side->components()) comps.push_back(c.get());
            Contact contact{&other, other.tag()};
            for (auto* c : comps)
                if (ha && hb) c->onContact(contact);
        }
    }
    // Pairs that separated drop out here, so touching again counts as new.
    touching_ = std::move(now);
}

void PhysicsSystem::forget(const Collider* c) {
    if (!c) return;
    // Otherwise a new collider allocated at the same address could pass for one already touching.
    std::erase_if(touching_, [c](const Pair& p) { return p.a == c || p.b == c; });
    std::erase(colliders_, c);
}

}  // namespace engine

// Physics queries: box, sphere and capsule colliders; contacts between moving bodies and triggers
// (reported with the other object's tag); ray casts that return the object hit.
#pragma once

#include <optional>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/math.h"

namespace engine {

enum class ColliderShape { Box, Sphere, Capsule };

class Collider : public Cloneable<Collider> {
public:
    ColliderShape shape = ColliderShape::Box;
    Vec3 center;               // local offset
    Vec3 size{1, 1, 1};        // box: full extents (scaled by the object's scale, axis-aligned after yaw)
    float radius = 0.5f;       // sphere, capsule
    float height = 2.0f;       // capsule, vertical
    bool isTrigger = false;    // reports contacts, does not block rays
    bool isStatic = true;      // static geometry that the kit's movement collides with
    bool dynamicBody = false;  // a moving body that touches triggers (player, enemies)

    void awake() override;
    struct Bounds {
        Vec3 center, halfExtents;  // world space, axis-aligned
    };
    // Centre and half extents in one look at the cached poses.
    Bounds worldBounds() const;
    Vec3 worldCenter() const { return worldBounds().center; }
    Vec3 worldHalfExtents() const { return worldBounds().halfExtents; }

private:
    // The world bounds are kept with the poses they were computed from (this object's and up to three
    // ancestors') and the shape's fields, and reused while none of them has changed: static geometry is
    // ray-tested every frame and never moves.
    struct PoseKey {
        const Transform* transform = nullptr;
        Vec3 position, scale;
        Quat rotation;
    };
    static constexpr int kCachedDepth = 4;
    mutable PoseKey poses_[kCachedDepth];
    mutable int poseDepth_ = -1;  // -1: nothing cached
    mutable ColliderShape cachedShape_ = ColliderShape::Box;
    mutable Vec3 cachedLocalCenter_, cachedSize_;
    mutable float cachedRadius_ = 0, cachedHeight_ = 0;
    mutable Vec3 cachedWorldCenter_, cachedHalfExtents_;
    bool boundsCurrent() const;
    void refreshBounds() const;
};

struct RaycastHit {
    GameObject* object = nullptr;
    Collider* collider = nullptr;
    Vec3 point;
    float distance = 0;
};

class PhysicsSystem {
public:
    explicit PhysicsSystem(Engine& e) : engine_(e) {}
    std::optional<RaycastHit> raycast(Vec3 origin, Vec3 direction, float maxDistance,
                                      const GameObject* ignoreRoot = nullptr) const;
    // One fixed step's contact pass: dynamic bodies against triggers; new overlaps notify both sides.
    void step();
    void add(Collider* c) { colliders_.push_back(c); }
    void forget(const Collider* c);

private:
    Engine& engine_;
    struct Pair {
        const Collider* a;
        const Collider* b;
        bool operator==(const Pair&) const = default;
    };
    std::vector<Pair> touching_;
    std::vector<Collider*> colliders_;  // every awake collider; inactive ones are skipped by queries
};

bool collidersOverlap(const Collider& a, const Collider& b);

// Ray tests against shapes; `dir` is normalized; the result is the distance along the ray (0 from inside).
std::optional<float> rayAabb(Vec3 origin, Vec3 dir, Vec3 center, Vec3 halfExtents);
std::optional<float> raySphere(Vec3 origin, Vec3 dir, Vec3 center, float radius);
std::optional<float> rayCapsule(Vec3 origin, Vec3 dir, Vec3 segA, Vec3 segB, float radius);

}  // namespace engine

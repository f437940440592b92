// Character movement: substepped integration, sideways push-out from boxes with sliding, step-up,
// landing and head bumps tested across the whole substep so fast falls cannot pass through a top.
#include "platform/kit/movement.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

namespace kit {

using engine::Vec3;

namespace {

// Contacts closer than this count as touching, not overlapping, so resting on a surface is stable.
constexpr float kSkin = 1e-3f;
constexpr float kPenetrationEpsilon = 1e-4f;
constexpr int kMaxSubsteps = 64;
constexpr float kMaxSubstepTime = 0.02f;
constexpr int kPushIterations = 4;
// Boxes farther than this beyond a step's reach are left out of its collision tests.
constexpr float kBroadMargin = 1.0f;
constexpr std::size_t kMaxNearbyBoxes = 48;

struct Push {
    float nx = 0, nz = 0, depth = 0;
};

bool spansOverlap(const Obstacle& box, float feet, float height) {
    return box.maxCorner().y > feet + kSkin && box.minCorner().y < feet + height - kSkin;
}

// How far a circle on the ground plane sticks into the box's footprint, and which way out is shortest.
std::optional<Push> circleIntoBox(Vec3 p, float radius, const Obstacle& box) {
    Vec3 lo = box.minCorner(), hi = box.maxCorner();
    float cx = std::clamp(p.x, lo.x, hi.x), cz = std::clamp(p.z, lo.z, hi.z);
    float dx = p.x - cx, dz = p.z - cz;
    float d2 = dx * dx + dz * dz;
    if (d2 > 1e-12f) {
        float d = std::sqrt(d2);
        if (d >= radius - kPenetrationEpsilon) return std::nullopt;
        return Push{dx / d, dz / d, radius - d};
    }
    // Centre inside the footprint: leave by the nearest side.
    float toMinX = p.x - lo.x, toMaxX = hi.x - p.x, toMinZ = p.z - lo.z, toMaxZ = hi.z - p.z;
    float m = std::min({toMinX, toMaxX, toMinZ, toMaxZ});
    if (m == toMinX) return Push{-1, 0, toMinX + radius};
    if (m == toMaxX) return Push{1, 0, toMaxX + radius};
    if (m == toMinZ) return Push{0, -1, toMinZ + radius};
    return Push{0, 1, toMaxZ + radius};
}

bool blockedAt(Vec3 feet, float radius, float height, std::span<const Obstacle> boxes) {
    for (const Obstacle& box : boxes) {
        if (spansOverlap(box, feet.y, height) && circleIntoBox(feet, radius, box)) return true;
    }
    return false;
}

// The highest surface under the character between `feet.y - maxDrop` and the feet.
std::optional<float> supportBelow(Vec3 feet, float radius, float maxDrop, std::span<const Obstacle> boxes,
                                  float groundY) {
    std::optional<float> best;
    if (groundY <= feet.y + kSkin && groundY >= feet.y - maxDrop) best = groundY;
    for (const Obstacle& box : boxes) {
        float top = box.maxCorner().y;
        if (top > feet.y + kSkin || top < feet.y - maxDrop) continue;
        if (!circleIntoBox(feet, radius, box)) continue;
        if (!best || top > *best) best = top;
    }
    return best;
}

// Sideways collision for one substep; a grounded character climbs low boxes when there is headroom.
void resolveSideways(Vec3& pos, Vec3& vel, bool grounded, const MoveParams& params, float height,
                     std::span<const Obstacle> boxes) {
    for (int iteration = 0; iteration < kPushIterations; ++iteration) {
        bool pushed = false;
        for (const Obstacle& box : boxes) {
            if (!spansOverlap(box, pos.y, height)) continue;
            std::optional<Push> push = circleIntoBox(pos, params.radius, box);
            if (!push) continue;
            float top = box.maxCorner().y;
            if (grounded && top - pos.y <= params.stepHeight &&
                !blockedAt({pos.x, top, pos.z}, params.radius, height, boxes)) {
                pos.y = top;
                continue;
            }
            pos.x += push->nx * push->depth;
            pos.z += push->nz * push->depth;
            float into = vel.x * push->nx + vel.z * push->nz;
            if (into < 0) {
                vel.x -= push->nx * into;
                vel.z -= push->nz * into;
            }
            pushed = true;
        }
        if (!pushed) break;
    }
}

}  // namespace

Vec3 resolveCapsule(Vec3 feet, float radius, float height, std::span<const Obstacle> boxes) {
    Vec3 pos = feet;
    Vec3 ignoredVelocity;
    MoveParams params;
    params.radius = radius;
    resolveSideways(pos, ignoredVelocity, false, params, height, boxes);
    return pos;
}

void stepCharacter(CharacterState& state, const MoveParams& params, Vec3 wishDirWorld, bool run, bool jump,
                   float dt, std::span<const Obstacle> boxes, float groundY) {
    if (!(dt > 0) || !std::isfinite(dt)) return;

    Vec3 wish = wishDirWorld.flat();
    if (!std::isfinite(wish.x) || !std::isfinite(wish.z)) wish = {};
    if (wish.lengthSquared() > 1) wish = wish.normalized();

    // Only the boxes within this step's reach take part; with very many of them nearby, all do.
    Vec3 pos = state.position;
    float fastest = std::max({params.walkSpeed, params.runSpeed, params.crouchSpeed}) * wish.length();
    float reach = fastest * dt + params.radius + kBroadMargin;
    float fall =
        std::max(std::fabs(state.velocity.y), params.jumpSpeed) * dt + std::fabs(params.gravity) * dt * dt;
    float lowY = pos.y - fall - params.stepHeight - kBroadMargin;
    float highY =
        pos.y + std::max(params.height, params.crouchHeight) + fall + params.stepHeight + kBroadMargin;
    std::array<Obstacle, kMaxNearbyBoxes> nearbyStore;
    std::size_t nearbyCount = 0;
    bool tooMany = false;
    for (const Obstacle& box : boxes) {
        Vec3 lo = box.minCorner(), hi = box.maxCorner();
        if (hi.x < pos.x - reach || lo.x > pos.x + reach || hi.z < pos.z - reach || lo.z > pos.z + reach ||
            hi.y < lowY || lo.y > highY) {
            continue;
        }
        if (nearbyCount == kMaxNearbyBoxes) {
            tooMany = true;
            break;
        }
        nearbyStore[nearbyCount++] = box;
    }
    std::span<const Obstacle> nearby =
        tooMany ? boxes : std::span<const Obstacle>(nearbyStore.data(), nearbyCount);

    if (!state.crouching && blockedAt(pos, params.radius, params.height, nearby) &&
        !blockedAt(pos, params.radius, params.crouchHeight, nearby)) {
        state.crouching = true;
    }
    float height = state.crouching ? params.crouchHeight : params.height;
    float speed = state.crouching ? params.crouchSpeed : (run ? params.runSpeed : params.walkSpeed);

    Vec3 vel = state.velocity;
    bool grounded = state.grounded;
    vel.x = wish.x * speed;
    vel.z = wish.z * speed;
    if (jump && grounded) {
        vel.y = params.jumpSpeed;
        grounded = false;
    }

    // Each substep moves sideways at most half the radius, so a wall is always met from its near side.
    float sideways = std::sqrt(vel.x * vel.x + vel.z * vel.z) * dt;
    float maxMove = std::max(params.radius * 0.5f, 0.01f);
    int substeps = std::max(static_cast<int>(std::ceil(sideways / maxMove)),
                            static_cast<int>(std::ceil(dt / kMaxSubstepTime)));
    substeps = std::clamp(substeps, 1, kMaxSubsteps);
    float h = dt / static_cast<float>(substeps);

    for (int step = 0; step < substeps; ++step) {
        if (grounded) {
            vel.y = 0;
        } else {
            vel.y += params.gravity * h;
        }

        pos.x += vel.x * h;
        pos.z += vel.z * h;
        resolveSideways(pos, vel, grounded, params, height, nearby);

        if (grounded) {
            // Keep to the ground down small steps; walk off anything higher and start to fall.
            std::optional<float> support =
                supportBelow(pos, params.radius, params.stepHeight, nearby, groundY);
            if (support) {
                pos.y = *support;
            } else {
                grounded = false;
            }
            continue;
        }

        float prevFeet = pos.y;
        pos.y += vel.y * h;
        if (vel.y <= 0) {
            // Land on the highest top crossed during this substep.
            std::optional<float> landing;
            if (pos.y <= groundY) landing = groundY;
            for (const Obstacle& box : nearby) {
                float top = box.maxCorner().y;
                if (top > prevFeet + kSkin || top < pos.y) continue;
                if (!circleIntoBox(pos, params.radius, box)) continue;
                if (!landing || top > *landing) landing = top;
            }
            if (landing) {
                pos.y = *landing;
                vel.y = 0;
                grounded = true;
            }
        } else {
            // Bump the head on the lowest underside crossed during this substep.
            float prevHead = prevFeet + height;
            std::optional<float> ceiling;
            for (const Obstacle& box : nearby) {
                float bottom = box.minCorner().y;
                if (bottom < prevHead - kSkin || bottom > pos.y + height) continue;
                if (!circleIntoBox(pos, params.radius, box)) continue;
                if (!ceiling || bottom < *ceiling) ceiling = bottom;
            }
            if (ceiling) {
                pos.y = std::max(*ceiling - height, prevFeet);
                vel.y = 0;
            }
        }
        if (pos.y < groundY) {
            pos.y = groundY;
            vel.y = 0;
            grounded = true;
        }
    }

    state.position = pos;
    state.velocity = vel;
    state.grounded = grounded;
}

}  // namespace kit

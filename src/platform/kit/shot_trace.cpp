// The face a shot lands on.
#include "platform/kit/shot_trace.h"

#include <cmath>

namespace kit {

using engine::Vec3;

// Picks the box axis on which the point lies nearest its face, so depths of 0.4, 0 and 0.3 give
// the y side. Round shapes use the horizontal direction from the centre; without a collider or
// direction, `-dir` answers.
Vec3 surfaceNormal(const engine::RaycastHit& hit, Vec3 dir) {
    if (!hit.collider) return -dir;
    engine::Collider::Bounds b = hit.collider->worldBounds();
    Vec3 rel = hit.point - b.center;
    if (hit.collider->shape != engine::ColliderShape::Box) {
        Vec3 n = rel.flat().normalized();
        return n.lengthSquared() > 0.5f ? n : -dir;
    }
    Vec3 h = b.halfExtents;
    float dx = h.x - std::fabs(rel.x), dy = h.y - std::fabs(rel.y), dz = h.z - std::fabs(rel.z);
    if (dx <= dy && dx <= dz) return {rel.x < 0 ? -1.0f : 1.0f, 0, 0};
    if (dy <= dz) return {0, rel.y < 0 ? -1.0f : 1.0f, 0};
    return {0, 0, rel.z < 0 ? -1.0f : 1.0f};
}

}  // namespace kit

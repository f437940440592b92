// One shape of a procedural model: a unit mesh placed, turned and sized in the model's own frame.
#pragma once

#include "platform/engine/frame_output.h"

namespace kit {

// What a part of a model is, where the animation moves some of them on their own.
enum class PartRole : uint8_t { Body, Magazine };

struct ModelPart {
    engine::MeshKind mesh = engine::MeshKind::Box;
    engine::Vec3 center;
    engine::Vec3 size{1, 1, 1};
    engine::Vec3 eulerDegrees;  // turned by z, then x, then y
    engine::Color color;
    PartRole role = PartRole::Body;

    engine::Mat4 local() const {
        return engine::Mat4::trs(center, engine::Quat::euler(eulerDegrees.x, eulerDegrees.y, eulerDegrees.z),
                                 size);
    }
};

}  // namespace kit

// The 16:9 area that the 1280x720 reference space fills inside a window or drawable, with bars on
// the sides that do not fit, and the mapping of surface points into reference space.
#pragma once

#include <algorithm>

#include "platform/engine/math.h"
#include "platform/engine/ui.h"

namespace app {

struct Letterbox {
    float x = 0, y = 0, w = engine::kReferenceWidth, h = engine::kReferenceHeight;
    float scale = 1;  // surface units per reference pixel

    static Letterbox fit(float surfaceW, float surfaceH) {
        Letterbox lb;
        lb.scale = std::max(1e-3f, std::min(surfaceW / engine::kReferenceWidth, surfaceH / engine::kReferenceHeight));
        lb.w = engine::kReferenceWidth * lb.scale;
        lb.h = engine::kReferenceHeight * lb.scale;
        lb.x = (surfaceW - lb.w) / 2;
        lb.y = (surfaceH - lb.h) / 2;
        return lb;
    }
    engine::Vec2 toReference(engine::Vec2 p) const { return {(p.x - x) / scale, (p.y - y) / scale}; }
};

}  // namespace app

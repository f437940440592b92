// Where the reference space sits in a window or drawable: the layout extends to the screen's wider
// side, or on a phone is the screen's own CSS size (engine::referenceScreen), so it fills the surface,
// with bars only beyond the aspects the layout serves; and the mapping of surface points into reference
// space.
#pragma once

#include <algorithm>

#include "platform/engine/math.h"
#include "platform/engine/ui.h"

namespace app {

struct Letterbox {
    engine::Vec2 reference{engine::kReferenceWidth, engine::kReferenceHeight};  // the reference space
    float x = 0, y = 0, w = engine::kReferenceWidth, h = engine::kReferenceHeight;
    float scale = 1;  // surface units per reference pixel

    // `css` is the screen's size in CSS px (the window's size); by default the surface's own.
    static Letterbox fit(float surfaceW, float surfaceH, engine::Vec2 css = {}) {
        Letterbox lb;
        if (!(css.x > 0 && css.y > 0)) css = {surfaceW, surfaceH};
        lb.reference = engine::referenceScreen(css, surfaceH > 0 ? surfaceW / surfaceH : 0);
        lb.scale = std::max(1e-3f, std::min(surfaceW / lb.reference.x, surfaceH / lb.reference.y));
        lb.w = lb.reference.x * lb.scale;
        lb.h = lb.reference.y * lb.scale;
        lb.x = (surfaceW - lb.w) / 2;
        lb.y = (surfaceH - lb.h) / 2;
        return lb;
    }
    float aspect() const { return reference.x / reference.y; }
    engine::Vec2 toReference(engine::Vec2 p) const { return {(p.x - x) / scale, (p.y - y) / scale}; }
};

}  // namespace app

// 2D items to batched triangles.
#include "app/sdl_gl/ui_renderer.h"

#include <algorithm>

namespace app {

using engine::Color;
using engine::Rect;

namespace {

// The cross is sized by the rectangle's shorter side. The outline pass covers all five pieces
// before the colour pass starts, or one piece's outline could darken a neighbour already drawn.
void drawCrosshair(Batch2D& b, const Rect& r, Color c) {
    engine::Vec2 m = r.center();
    float size = std::min(r.w, r.h);
    // With size 100 and a pixel of 1, bars are 7 thick and run from 16 to 50 off the centre, so 34
    // long. The two-pixel floor keeps small crosses from thinning away.
    float t = std::max(2 * b.pixel(), size * 0.07f), gap = size * 0.16f, arm = size / 2;
    // The shade's alpha follows the item's, so a fading cross takes its outline with it.
    Color shade{0, 0, 0, c.a * 0.45f};
    float o = b.pixel();
    // A dark outline keeps the cross readable on bright ground.
    for (int pass = 0; pass < 2; ++pass) {
        float e = pass == 0 ? o : 0;
        Color col = pass == 0 ? shade : c;
        b.rect({m.x - t / 2 - e, m.y - arm - e, t + 2 * e, arm - gap + 2 * e}, col);
        b.rect({m.x - t / 2 - e, m.y + gap - e, t + 2 * e, arm - gap + 2 * e}, col);
        b.rect({m.x - arm - e, m.y - t / 2 - e, arm - gap + 2 * e, t + 2 * e}, col);
        b.rect({m.x + gap - e, m.y - t / 2 - e, arm - gap + 2 * e, t + 2 * e}, col);
        b.rect({m.x - t / 2 - e, m.y - t / 2 - e, t + 2 * e, t + 2 * e}, col);
    }
}

}  // namespace

void drawUi(Batch2D& b, const std::vector<engine::UiItem>& items) {
    using engine::UiShape;
    for (const engine::UiItem& i : items) {
        switch (i.shape) {
            case UiShape::Rect:
                b.rect(i.rect, i.color);
                break;
            case UiShape::Ellipse:
                // `fill` becomes an x coordinate within the rectangle: x 10, width 40 and fill
                // 0.25 give 20.
                b.ellipse(i.rect, i.color, i.rect.x + i.rect.w * i.fill);
                break;
            case UiShape::Ring:
                b.ring(i.a, i.radius, i.thickness, i.color);
                break;
            case UiShape::Frame:
                // Held to at least one pixel, so even a zero thickness still draws a frame; rings
                // and lines pass theirs unchanged.
                b.frame(i.rect, std::max(b.pixel(), i.thickness), i.color);
                break;
            case UiShape::Triangle:
                b.triangle(i.a, i.b, i.c, i.color);
                break;
            case UiShape::Line:
                b.line(i.a, i.b, i.thickness, i.color);
                break;
            case UiShape::Crosshair:
                drawCrosshair(b, i.rect, i.color);
                break;
            case UiShape::Text:
                b.text(i.text, i.rect, i.fontSize, i.color, i.align, i.wrap);
                break;
            case UiShape::Label:
                b.label(i.text, i.a, i.fontSize, i.color, i.align);
                break;
        }
    }
}

}  // namespace app

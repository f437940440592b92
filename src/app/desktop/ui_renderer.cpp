// Canvas drawing in the UI's own draw order.
#include "app/desktop/ui_renderer.h"

#include <algorithm>

#include "platform/engine/game_object.h"

namespace app {

using engine::Color;
using engine::Rect;

namespace {

// Sizes follow the shorter side, so the cross stays square in a wide rect. With a side of 40 the
// bars are 2.8 thick (or two pixels, if that is more), start 6.4 from the centre and end at 20,
// which leaves a gap around the centre square.
void drawCrosshair(Batch2D& b, const Rect& r, Color c) {
    engine::Vec2 m = r.center();
    float size = std::min(r.w, r.h);
    float t = std::max(2 * b.pixel(), size * 0.07f), gap = size * 0.16f, arm = size / 2;
    Color shade{0, 0, 0, c.a * 0.45f};
    float o = b.pixel();
    // A dark outline keeps the cross readable on bright ground.
    for (int pass = 0; pass < 2; ++pass) {
        // The dark pass comes first with its bars grown by e on all sides; the second pass covers
        // the middle and leaves just the rim showing.
        float e = pass == 0 ? o : 0;
        Color col = pass == 0 ? shade : c;
        b.rect({m.x - t / 2 - e, m.y - arm - e, t + 2 * e, arm - gap + 2 * e}, col);
        b.rect({m.x - t / 2 - e, m.y + gap - e, t + 2 * e, arm - gap + 2 * e}, col);
        b.rect({m.x - arm - e, m.y - t / 2 - e, arm - gap + 2 * e, t + 2 * e}, col);
        b.rect({m.x + gap - e, m.y - t / 2 - e, arm - gap + 2 * e, t + 2 * e}, col);
        b.rect({m.x - t / 2 - e, m.y - t / 2 - e, t + 2 * e, t + 2 * e}, col);
    }
}

// Only rectangles and circles honour the fill: at 0.25 a rectangle 200 wide is drawn 50 wide,
// while a circle keeps its full rect and gets the x at which to stop. Crosshairs and frames are
// drawn whole.
void drawImage(Batch2D& b, const engine::Image& img, const Rect& r, Color c) {
    float fill = std::clamp(img.fillAmount, 0.0f, 1.0f);
    switch (img.shape) {
        case engine::ImageShape::Rect: b.rect({r.x, r.y, r.w * fill, r.h}, c); break;
        case engine::ImageShape::Circle: b.ellipse(r, c, r.x + r.w * fill); break;
        case engine::ImageShape::Crosshair: drawCrosshair(b, r, c); break;
        case engine::ImageShape::Frame: b.frame(r, std::max(2 * b.pixel(), std::min(r.w, r.h) * 0.06f), c); break;
    }
}

// The button an element belongs to: its own, or its parent's (a button's label).
const engine::Button* owningButton(const engine::GameObject& o) {
    // The search stops at the direct parent, so a label nested deeper finds no button.
    if (auto* b = o.getComponent<engine::Button>()) return b;
    if (engine::Transform* p = o.transform().parent())
        if (auto* b = p->gameObject().getComponent<engine::Button>()) return b;
    return nullptr;
}

}  // namespace

void drawCanvas(Batch2D& b, const engine::UiSystem& ui, std::optional<engine::Vec2> hover) {
    for (engine::GameObject* o : ui.drawList()) {
        auto* rt = o->getComponent<engine::RectTransform>();
        if (!rt) continue;
        Rect r = rt->screenRect();
        const engine::Button* button = o->getComponent<engine::Button>();
        // A disabled button counts as none from here on: no tint, outline or focus frame, though
        // its image is still drawn.
        if (button && !button->enabled()) button = nullptr;
        const engine::Image* img = o->getComponent<engine::Image>();
        bool showImage = img && img->enabled() && img->enabledImage;

        if (button || showImage) {
            // A button without a visible image still gets a body, a plain rectangle in its normal
            // colour.
            Color c = showImage ? img->color : button->normalColor;
            if (button) {
                bool hovered = hover && r.contains(*hover);
                // The order decides which look wins: non-interactable beats pressed, and pressed
                // beats hovered.
                if (!button->interactable)
                    c = scaled(c, 0.55f, 0.9f);
                else if (button->pressed())
                    c = scaled(c, 0.7f);
                else if (hovered)
                    c = scaled(c, 1.25f);
            }
            if (showImage)
                drawImage(b, *img, r, c);
            else
                b.rect(r, c);
            // Buttons that are almost transparent get no outline, so they do not show up as boxes.
            if (button && (!img || img->shape == engine::ImageShape::Rect) && c.a > 0.05f)
                b.frame(r, std::max(b.pixel(), 1.5f), Color{1, 1, 1, button->interactable ? 0.22f : 0.08f});
            // Drawn after the thin outline, so that the focus frame lies on top of it.
            if (button && button == ui.visibleFocus())
                b.frame(r, std::max(b.pixel() * 3, 3.0f), Color{0.95f, 0.65f, 0.12f, 1});
        }
        if (auto* t = o->getComponent<engine::Text>(); t && t->enabled() && !t->text.empty()) {
            Color c = t->color;
            if (const engine::Button* owner = owningButton(*o); owner && !owner->interactable) c = scaled(c, 0.8f, 0.5f);
            b.text(t->text, r, t->fontSize, c, t->align, r.w > 0);
        }
    }
}

}  // namespace app

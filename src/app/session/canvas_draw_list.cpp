// Canvas items in the UI's own draw order.
#include "app/session/canvas_draw_list.h"

#include <algorithm>
#include <cmath>

#include "app/session/ui_draw_list.h"
#include "platform/engine/game_object.h"

namespace app {

using engine::Color;
using engine::Rect;

namespace {

// Walks the UI's draw list from back to front and appends items in that order, so later objects
// paint over earlier ones. Each object gives, in turn, the dimming of a modal panel, a face from
// its image or button colour, the button's outline and focus ring, and its text. Filled shapes are
// drawn directly and symbols are built from lines, rings and triangles. The UI is only read, and
// its state decides each colour anew.
constexpr Color kDim{0.01f, 0.015f, 0.02f, 0.6f};

// A point of `r` given in shares of its width and height.
engine::Vec2 inside(const Rect& r, float u, float v) {
    return {r.x + r.w * u, r.y + r.h * v};
}

// Strokes scale with the shorter side but have a least thickness, so small signs stay visible: a
// tick 10 across would get 1.4 and is given 2. A shape without a case here draws nothing.
void listSign(UiList& list, const engine::Image& img, const Rect& r, Color c) {
    const float s = std::min(r.w, r.h);
    const engine::Vec2 mid = r.center();
    switch (img.shape) {
        case engine::ImageShape::HitMarker:
            // Four diagonal strokes that leave the middle open: at s = 100 each runs from 16 to 42
            // off the centre on both axes.
            for (engine::Vec2 d : {engine::Vec2{-1, -1}, {1, -1}, {-1, 1}, {1, 1}})
                list.line(mid + d * (s * 0.16f), mid + d * (s * 0.42f), std::max(2.0f, s * 0.1f), c);
            break;
        case engine::ImageShape::Tick:
            list.line(inside(r, 0.16f, 0.55f), inside(r, 0.42f, 0.8f), std::max(2.0f, s * 0.14f), c);
            list.line(inside(r, 0.4f, 0.8f), inside(r, 0.86f, 0.22f), std::max(2.0f, s * 0.14f), c);
            break;
        case engine::ImageShape::Lock:
            // The body is drawn after the ring and covers its lower part, so what is left above
            // reads as the shackle.
            list.ring(inside(r, 0.5f, 0.42f), s * 0.24f, std::max(1.5f, s * 0.09f), c);
            list.rect({r.x + r.w * 0.2f, r.y + r.h * 0.44f, r.w * 0.6f, r.h * 0.48f}, c);
            break;
        case engine::ImageShape::LinkOut: {
            float t = std::max(1.5f, s * 0.1f);
            list.line(inside(r, 0.15f, 0.35f), inside(r, 0.15f, 0.85f), t, c);
            list.line(inside(r, 0.15f, 0.85f), inside(r, 0.65f, 0.85f), t, c);
            list.line(inside(r, 0.4f, 0.6f), inside(r, 0.78f, 0.22f), t, c);
            list.triangle(inside(r, 0.9f, 0.1f), inside(r, 0.52f, 0.16f), inside(r, 0.84f, 0.48f), c);
            break;
        }
        case engine::ImageShape::Pointer: {
            // Zero degrees points up, as y grows downwards, and angles turn clockwise: 90 gives d
            // = (1, 0), to the right.
            float a = img.rotationDegrees * 3.14159265f / 180;
            engine::Vec2 d{std::sin(a), -std::cos(a)}, side{-d.y, d.x};
            float h = s * 0.5f;
            list.triangle(mid + d * h, mid - d * (h * 0.6f) + side * (h * 0.8f),
                          mid - d * (h * 0.6f) - side * (h * 0.8f), c);
            break;
        }
        case engine::ImageShape::Infinity: {
            // The radius fits both width and height: 100 x 40 gives min(25, 18) = 18. Centres 0.92
            // of a radius to each side make the rings overlap slightly in the middle.
            float rad = std::min(r.w * 0.25f, r.h * 0.45f);
            list.ring({mid.x - rad * 0.92f, mid.y}, rad, std::max(1.5f, rad * 0.3f), c);
            list.ring({mid.x + rad * 0.92f, mid.y}, rad, std::max(1.5f, rad * 0.3f), c);
            break;
        }
        default:
            break;
    }
}

void listImage(UiList& list, const engine::Image& img, const Rect& r, Color c) {
    // Clamped so that a value out of range can't draw past the rectangle: a bar 200 wide at 0.25
    // is 50 wide. Only Rect and Circle use the fill.
    float fill = std::clamp(img.fillAmount, 0.0f, 1.0f);
    switch (img.shape) {
        case engine::ImageShape::Rect:
            list.rect({r.x, r.y, r.w * fill, r.h}, c);
            break;
        case engine::ImageShape::Circle:
            list.ellipse(r, c, fill);
            break;
        case engine::ImageShape::Crosshair:
            list.crosshair(r, c);
            break;
        case engine::ImageShape::Frame:
            list.frame(r, std::max(2.0f, std::min(r.w, r.h) * 0.06f), c);
            break;
        default:
            listSign(list, img, r, c);
            break;
    }
}

// The button an element belongs to: its own, or its parent's (a button's label).
const engine::Button* owningButton(const engine::GameObject& o) {
    if (auto* b = o.getComponent<engine::Button>()) return b;
    // Only the direct parent is asked; a text nested deeper finds no button and isn't dimmed with
    // it.
    if (engine::Transform* p = o.transform().parent())
        if (auto* b = p->gameObject().getComponent<engine::Button>()) return b;
    return nullptr;
}

// The order of the tests is the priority: a button that can't be used never looks pressed or
// hovered, and a pressed one stays pressed even when the pointer has left its rectangle.
engine::ButtonLook lookOf(const engine::Button& button, const Rect& r, std::optional<engine::Vec2> hover) {
    if (!button.interactable) return engine::ButtonLook::Disabled;
    if (button.pressed()) return engine::ButtonLook::Pressed;
    if (hover && r.contains(*hover)) return engine::ButtonLook::Hovered;
    return engine::ButtonLook::Normal;
}

// Normal and None both take the default, so images without a button keep their own colour.
Color lookColour(Color c, engine::ButtonLook look) {
    switch (look) {
        case engine::ButtonLook::Disabled:
            return scaled(c, 0.55f, 0.9f);
        case engine::ButtonLook::Pressed:
            return scaled(c, 0.7f);
        case engine::ButtonLook::Hovered:
            return scaled(c, 1.25f);
        default:
            return c;
    }
}

}  // namespace

void listCanvas(const engine::UiSystem& ui, std::optional<engine::Vec2> hover,
                std::vector<engine::UiItem>& out) {
    UiList list(out);
    const std::vector<engine::GameObject*> draw = ui.drawList();
    const engine::UiPanel* top = ui.topModal();
    // True until the walk reaches the topmost modal panel, so it marks what lies beneath that
    // panel; with no modal open it is false throughout.
    bool belowTop = top != nullptr;
    for (engine::GameObject* o : draw) {
        auto* rt = o->getComponent<engine::RectTransform>();
        if (!rt || engine::UiSystem::clippedOut(*o)) continue;
        if (auto* panel = o->getComponent<engine::UiPanel>(); panel && panel->enabled() && panel->modal) {
            // Laid down when the panel's turn comes, so it darkens all that was listed before it
            // and not the panel's own content. Each dimming panel adds its own layer.
            if (panel->dim) list.rect({0, 0, ui.screen().x, ui.screen().y}, kDim);
            if (panel == top) belowTop = false;
        }
        Rect r = rt->screenRect();
        const engine::Button* button = o->getComponent<engine::Button>();
        // A switched-off button counts as none: its image may still show, but without look, name,
        // outline or ring.
        if (button && !button->enabled()) button = nullptr;
        const engine::Image* img = o->getComponent<engine::Image>();
        bool showImage = img && img->enabled() && img->enabledImage;
        // A pop-up over the mission takes the aim away: no crosshair shows beneath it.
        if (showImage && belowTop && img->shape == engine::ImageShape::Crosshair) showImage = false;

        if (button || showImage) {
            Color c = showImage ? img->color : button->normalColor;
            engine::ButtonLook look = button ? lookOf(*button, r, hover) : engine::ButtonLook::None;
            c = lookColour(c, look);
            // Marks the first item of the face, which carries the button's look and name. An index
            // is kept because appending can move the vector's storage.
            size_t face = out.size();
            if (showImage)
                listImage(list, *img, r, c);
            else
                list.rect(r, c);
            if (button) {
                out[face].button = look;
                out[face].name = o->name();
                // The outline follows a rectangle, so other image shapes go without it, and so do
                // nearly transparent buttons, whose edges would otherwise appear.
                if ((!img || img->shape == engine::ImageShape::Rect) && c.a > 0.05f)
                    list.frame(r, 1.5f, Color{1, 1, 1, button->interactable ? 0.22f : 0.08f});
                if (button == ui.visibleFocus()) list.frame(r, 3, Color{0.95f, 0.65f, 0.12f, 1});
            }
        }
        if (auto* t = o->getComponent<engine::Text>(); t && t->enabled() && !t->text.empty()) {
            Color c = t->color;
            if (const engine::Button* owner = owningButton(*o); owner && !owner->interactable)
                c = scaled(c, 0.8f, 0.5f);
            // The room beside the words shrinks on a phone with the icon it is kept for.
            const float k =
                ui.phoneScreen() ? std::min(ui.screen().x, ui.screen().y) / engine::kReferenceHeight : 1;
            // On a phone whose shorter side is half the reference height, an inset of 40 becomes
            // 20.
            const float left = t->insetLeft * k, right = t->insetRight * k;
            // Insets wider than the element leave a width of zero, not a negative one.
            Rect inner{r.x + left, r.y, std::max(0.0f, r.w - left - right), r.h};
            list.text(t->text, inner, t->shownFontSize(), c, t->align, r.w > 0);
        }
    }
}

}  // namespace app

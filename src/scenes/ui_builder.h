// Small helpers for declaring canvases, panels, texts, images and buttons in scene builders.
#pragma once

#include <functional>
#include <string>

#include "platform/engine/engine.h"

namespace scenes {

using engine::Color;
using engine::GameObject;
using engine::Vec2;

// Anchor points in the parent's rectangle (0..1, top-left origin).
namespace anchor {
constexpr Vec2 TopLeft{0, 0}, Top{0.5f, 0}, TopRight{1, 0}, Left{0, 0.5f}, Center{0.5f, 0.5f}, Right{1, 0.5f},
    BottomLeft{0, 1}, Bottom{0.5f, 1}, BottomRight{1, 1};
}

namespace palette {
constexpr Color Panel{0.06f, 0.08f, 0.1f, 0.88f};
constexpr Color Backdrop{0.09f, 0.12f, 0.1f, 1};
constexpr Color Accent{0.95f, 0.65f, 0.12f, 1};
constexpr Color Text{0.95f, 0.95f, 0.92f, 1};
constexpr Color Button{0.2f, 0.3f, 0.22f, 0.95f};
constexpr Color Danger{0.6f, 0.16f, 0.12f, 0.95f};
constexpr Color Link{0.1f, 0.2f, 0.36f, 0.95f};
// Cash and prices: one money colour, so that amounts stand out from the words around them.
constexpr Color Cash{0.56f, 0.9f, 0.42f, 1};
}  // namespace palette

GameObject& canvas(engine::Engine& e, const std::string& name, int sortOrder = 0);
GameObject& panel(GameObject& parent, const std::string& name, Vec2 anchorAt, Vec2 pos, Vec2 size,
                  Color color = palette::Panel);
// A panel that fills its parent.
GameObject& fullPanel(GameObject& parent, const std::string& name, Color color = palette::Panel);
engine::Text& text(GameObject& parent, const std::string& name, const std::string& value, Vec2 anchorAt,
                   Vec2 pos, Vec2 size, float fontSize = 28,
                   engine::TextAlign align = engine::TextAlign::Center, Color color = palette::Text);
engine::Image& image(GameObject& parent, const std::string& name, Vec2 anchorAt, Vec2 pos, Vec2 size,
                     Color color, engine::ImageShape shape = engine::ImageShape::Rect);
// A button that opens a page outside the game: link-coloured, with an arrow leaving a box at its right.
engine::Button& linkButton(GameObject& parent, const std::string& name, const std::string& label,
                           Vec2 anchorAt, Vec2 pos, Vec2 size, std::function<void()> onClick,
                           float fontSize = 22);
// Marks a screen: a press on it within its grace time after it shows is dropped.
GameObject& screenPanel(GameObject& o);
// Marks a pop-up: it also blocks every press beneath it and dims what is behind (unless `dim` is false,
// for panels that hide what is behind anyway).
GameObject& popup(GameObject& o, bool dim = true);
// A balance over the world or the sky: the money-coloured text on a dark plate after a coin, so that it
// reads over any background.
engine::Text& cashDisplay(GameObject& parent, const std::string& name, Vec2 anchorAt, Vec2 pos, Vec2 size,
                          float fontSize);
// A button named after the operation it calls, with a label.
engine::Button& button(GameObject& parent, const std::string& name, const std::string& label, Vec2 anchorAt,
                       Vec2 pos, Vec2 size, std::function<void()> onClick, Color color = palette::Button,
                       float fontSize = 26);

// Where an element goes on a phone's screen, in CSS px (see engine::RectTransform::phone): at `anchorAt`
// of its parent, offset and sized; a text there (or a button's label) is `fontSize` px high. A link
// button's label and icon follow its size.
GameObject& onPhone(GameObject& o, Vec2 anchorAt, Vec2 pos, Vec2 size, float fontSize = 0);
inline GameObject& onPhone(engine::Component& c, Vec2 anchorAt, Vec2 pos, Vec2 size, float fontSize = 0) {
    return onPhone(c.gameObject(), anchorAt, pos, size, fontSize);
}
// The same for a child of a screen that fills the phone: placed by its top edge in a 640x360 design
// (the middle 260 px clear of the banner rows at the top and bottom), `side` of the screen's width
// (0 left, 0.5 centre, 1 right) plus `x`; on a taller phone it keeps its distance from the middle.
GameObject& onPhoneScreen(GameObject& o, float side, float x, float top, Vec2 size, float fontSize = 0);
inline GameObject& onPhoneScreen(engine::Component& c, float side, float x, float top, Vec2 size,
                                 float fontSize = 0) {
    return onPhoneScreen(c.gameObject(), side, x, top, size, fontSize);
}

// The phone's measures: the least a finger's control, and the banner rows' height.
namespace phone {
constexpr float kControl = 48;
constexpr float kBannerRow = 50;
}  // namespace phone

}  // namespace scenes

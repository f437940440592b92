// Appends 2D primitives to a frame output's list, in reference space.
#pragma once

#include <string>
#include <vector>

#include "platform/engine/frame_output.h"

namespace app {

class UiList {
public:
    using Color = engine::Color;
    using Rect = engine::Rect;
    using Vec2 = engine::Vec2;
    using UiItem = engine::UiItem;
    using UiShape = engine::UiShape;

    explicit UiList(std::vector<UiItem>& items) : items_(items) {}

    UiItem& rect(const Rect& r, Color c) { return add(UiShape::Rect, r, c); }
    // The ellipse inscribed in `r`, drawn from the left up to `fill` of its width.
    UiItem& ellipse(const Rect& r, Color c, float fill = 1) {
        UiItem& i = add(UiShape::Ellipse, r, c);
        i.fill = fill;
        return i;
    }
    UiItem& ring(Vec2 centre, float radius, float thickness, Color c) {
        UiItem& i = add(UiShape::Ring, {centre.x - radius, centre.y - radius, 2 * radius, 2 * radius}, c);
        i.a = centre, i.radius = radius, i.thickness = thickness;
        return i;
    }
    UiItem& frame(const Rect& r, float thickness, Color c) {
        UiItem& i = add(UiShape::Frame, r, c);
        i.thickness = thickness;
        return i;
    }
    UiItem& triangle(Vec2 a, Vec2 b, Vec2 c, Color col) {
        UiItem& i = add(UiShape::Triangle, {}, col);
        i.a = a, i.b = b, i.c = c;
        return i;
    }
    UiItem& line(Vec2 a, Vec2 b, float thickness, Color c) {
        UiItem& i = add(UiShape::Line, {}, c);
        i.a = a, i.b = b, i.thickness = thickness;
        return i;
    }
    UiItem& crosshair(const Rect& r, Color c) { return add(UiShape::Crosshair, r, c); }
    // Text wrapped into `box` (when `wrap`), aligned horizontally and centred vertically.
    UiItem& text(std::string s, const Rect& box, float size, Color c, engine::TextAlign align, bool wrap) {
        UiItem& i = add(UiShape::Text, box, c);
        i.text = std::move(s), i.fontSize = size, i.align = align, i.wrap = wrap;
        return i;
    }
    // One line whose vertical middle sits on `at.y`, aligned on `at.x`.
    UiItem& label(std::string s, Vec2 at, float size, Color c,
                  engine::TextAlign align = engine::TextAlign::Center) {
        UiItem& i = add(UiShape::Label, {at.x, at.y, 0, 0}, c);
        i.a = at, i.text = std::move(s), i.fontSize = size, i.align = align;
        return i;
    }

private:
    UiItem& add(UiShape shape, const Rect& r, Color c) {
        UiItem& i = items_.emplace_back();
        i.shape = shape, i.rect = r, i.color = c;
        return i;
    }
    std::vector<UiItem>& items_;
};

// Colour helpers for looks derived from a base colour.
inline engine::Color scaled(engine::Color c, float rgb, float alpha = 1) {
    auto upTo1 = [](float v) { return v > 1 ? 1.0f : v; };
    return {upTo1(c.r * rgb), upTo1(c.g * rgb), upTo1(c.b * rgb), c.a * alpha};
}

}  // namespace app

// Scene-builder UI helpers.
#include "scenes/ui_builder.h"

namespace scenes {

// The object is created without a parent and stretched, so positions inside it are relative to the
// whole screen area.
GameObject& canvas(engine::Engine& e, const std::string& name, int sortOrder) {
    GameObject& o = e.createObject(name);
    o.addComponent<engine::Canvas>().sortOrder = sortOrder;
    engine::RectTransform::stretch(o);
    return o;
}

GameObject& panel(GameObject& parent, const std::string& name, Vec2 at, Vec2 pos, Vec2 size, Color color) {
    GameObject& o = parent.engine().createObject(name, &parent);
    engine::RectTransform::at(o, at, pos, size);
    auto& img = o.addComponent<engine::Image>();
    img.color = color;
    // A fully transparent colour switches the image off, while the object stays in place as a
    // container for its children.
    if (color.a <= 0) img.enabledImage = false;
    return o;
}

GameObject& fullPanel(GameObject& parent, const std::string& name, Color color) {
    GameObject& o = parent.engine().createObject(name, &parent);
    engine::RectTransform::stretch(o);
    auto& img = o.addComponent<engine::Image>();
    img.color = color;
    if (color.a <= 0) img.enabledImage = false;
    return o;
}

engine::Text& text(GameObject& parent, const std::string& name, const std::string& value, Vec2 at, Vec2 pos,
                   Vec2 size, float fontSize, engine::TextAlign align, Color color) {
    GameObject& o = parent.engine().createObject(name, &parent);
    engine::RectTransform::at(o, at, pos, size);
    auto& t = o.addComponent<engine::Text>();
    t.text = value;
    t.fontSize = fontSize;
    t.align = align;
    t.color = color;
    return t;
}

engine::Image& image(GameObject& parent, const std::string& name, Vec2 at, Vec2 pos, Vec2 size, Color color,
                     engine::ImageShape shape) {
    GameObject& o = parent.engine().createObject(name, &parent);
    engine::RectTransform::at(o, at, pos, size);
    auto& img = o.addComponent<engine::Image>();
    img.color = color;
    img.shape = shape;
    return img;
}

engine::Text& cashDisplay(GameObject& parent, const std::string& name, Vec2 at, Vec2 pos, Vec2 size,
                          float fontSize) {
    // The plate is the text's own image, so that showing or hiding the text takes the plate and coin along.
    engine::Text& t = text(parent, name, "", at, pos, size, fontSize, engine::TextAlign::Left, palette::Cash);
    t.gameObject().addComponent<engine::Image>().color = {0.03f, 0.05f, 0.04f, 0.72f};
    // Both measures scale with the height. At a height of 50 the coin is 28 and the margin 14, so
    // the text begins at 14 * 2 + 28 = 56, one margin past the coin, and stops 14 before the right
    // edge.
    const float coin = size.y * 0.56f, margin = size.y * 0.28f;
    image(t.gameObject(), name + " coin", anchor::Left, {margin, 0}, {coin, coin}, {0.98f, 0.78f, 0.26f, 1},
          engine::ImageShape::Circle);
    t.insetLeft = margin * 2 + coin;
    t.insetRight = margin;
    return t;
}

// Adds the marker only when there is none, so repeating the call changes nothing and a pop-up
// keeps its settings.
GameObject& screenPanel(GameObject& o) {
    if (!o.getComponent<engine::UiPanel>()) o.addComponent<engine::UiPanel>();
    return o;
}

// Reuses a marker that is already there, so a screen can be turned into a pop-up. The last call
// decides whether it dims.
GameObject& popup(GameObject& o, bool dim) {
    auto* p = o.getComponent<engine::UiPanel>();
    if (!p) p = &o.addComponent<engine::UiPanel>();
    p->modal = true;
    p->dim = dim;
    return o;
}

engine::Button& button(GameObject& parent, const std::string& name, const std::string& label, Vec2 at,
                       Vec2 pos, Vec2 size, std::function<void()> onClick, Color color, float fontSize) {
    GameObject& o = parent.engine().createObject(name, &parent);
    engine::RectTransform::at(o, at, pos, size);
    auto& img = o.addComponent<engine::Image>();
    img.color = color;
    auto& b = o.addComponent<engine::Button>();
    // The colour goes to the button as well as the image, so both agree on how it looks at rest.
    b.normalColor = color;
    // An empty function adds no listener, which allows a button to be built first and wired later.
    if (onClick) b.addListener(std::move(onClick));
    // An empty label creates no child at all; linkButton depends on this to add its own. The
    // child's name must stay the button's name plus " label", because onPhone finds it that way.
    if (!label.empty()) {
        GameObject& l = o.engine().createObject(name + " label", &o);
        engine::RectTransform::stretch(l);
        auto& t = l.addComponent<engine::Text>();
        t.text = label;
        t.fontSize = fontSize;
    }
    return b;
}

}  // namespace scenes

namespace scenes {

engine::Button& linkButton(GameObject& parent, const std::string& name, const std::string& label, Vec2 at,
                           Vec2 pos, Vec2 size, std::function<void()> onClick, float fontSize) {
    // Passing an empty label avoids the stretched one, which would run underneath the icon.
    engine::Button& b = button(parent, name, "", at, pos, size, std::move(onClick), palette::Link, fontSize);
    GameObject& o = b.gameObject();
    // The label ends a clear gap before the icon (a label too long for its box is drawn smaller).
    constexpr float kIcon = 20, kIconMargin = 10, kGap = 10, kLeft = 12;
    // A button 300 wide leaves 300 - 12 - 10 - 20 - 10 = 248 for the label.
    text(o, name + " label", label, anchor::Left, {kLeft, 0},
         {size.x - kLeft - kGap - kIcon - kIconMargin, size.y}, fontSize, engine::TextAlign::Left,
         {0.75f, 0.87f, 1, 1});
    image(o, "link out", anchor::Right, {-kIconMargin, 0}, {kIcon, kIcon}, {0.75f, 0.87f, 1, 1},
          engine::ImageShape::LinkOut);
    return b;
}

}  // namespace scenes

namespace scenes {

// Sets the phone placement alone and leaves the ordinary one as it was. It returns the object so
// that calls can be chained.
GameObject& onPhone(GameObject& o, Vec2 at, Vec2 pos, Vec2 size, float fontSize) {
    auto* rt = o.getComponent<engine::RectTransform>();
    if (!rt) rt = &o.addComponent<engine::RectTransform>();
    rt->onPhone(at, pos, size);
    // Without a font size the work ends here, so a link button must be given one or its label and
    // icon keep their ordinary places.
    if (fontSize <= 0) return o;
    // Covers an object that is itself a text; the loop below covers a button, whose text is in a
    // child.
    if (auto* t = o.getComponent<engine::Text>()) t->phoneFontSize = fontSize;
    for (GameObject* c : o.transform().children()) {
        if (c->name() != o.name() + " label") continue;
        if (auto* t = c->getComponent<engine::Text>()) t->phoneFontSize = fontSize;
        // A link's label ends before its icon; a plain label fills the button.
        if (o.transform().children().size() > 1) {
            // More than one child is taken to mean that there is an icon, so another child added
            // to a plain button would narrow its label. A link 200 wide gets 200 - 8 - 6 - 14 - 8
            // = 164.
            constexpr float kIcon = 14, kIconMargin = 8, kGap = 6, kLeft = 8;
            c->getComponent<engine::RectTransform>()->onPhone(
                anchor::Left, {kLeft, 0}, {size.x - kLeft - kGap - kIcon - kIconMargin, size.y});
        }
    }
    // The icon's offset of 8 and size of 14 repeat the constants used for the label above and must
    // change along with them.
    for (GameObject* c : o.transform().children())
        if (c->name() == "link out")
            c->getComponent<engine::RectTransform>()->onPhone(anchor::Right, {-8, 0}, {14, 14});
    return o;
}

// Anchors the element to the middle of the height, so its top edge has to be converted to a
// distance between centres. A top of 144 with a height of 48 gives 144 + 24 - 180 = -12, just
// above the middle.
GameObject& onPhoneScreen(GameObject& o, float side, float x, float top, Vec2 size, float fontSize) {
    constexpr float kDesignMiddle = 180;
    return onPhone(o, {side, 0.5f}, {x, top + size.y / 2 - kDesignMiddle}, size, fontSize);
}

}  // namespace scenes

// The UI model: canvases laid out in a 1280x720 reference space with anchors; texts, images with a
// fill amount, and buttons with an interactable state and click handlers. Origin is the top-left corner.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/reference_screen.h"

namespace engine {

// The reference space of a screen of this aspect (width over height): the 1280x720 layout extends to
// the wider side, so a 19.5:9 phone gets 720 high and wider, a 4:3 tablet 1280 wide and taller, and
// the anchors place everything on the whole screen. Beyond 4:3 and 22:9 the screen gets bars.
inline Vec2 referenceScreen(float aspect) {
    constexpr float k16x9 = kReferenceWidth / kReferenceHeight;
    if (!(aspect > 0) || (aspect > k16x9 - 1e-3f && aspect < k16x9 + 1e-3f))
        return {kReferenceWidth, kReferenceHeight};
    aspect = aspect < 4.0f / 3 ? 4.0f / 3 : aspect > 22.0f / 9 ? 22.0f / 9 : aspect;
    if (aspect > k16x9) return {float(int(kReferenceHeight * aspect + 0.5f)), kReferenceHeight};
    return {kReferenceWidth, float(int(kReferenceWidth / aspect + 0.5f))};
}

// A screen whose short side is under this many CSS px (dp) is a phone's: its reference space is the
// screen's own CSS size, one unit a CSS px, so that a 48-unit control is 48 px under the finger. The
// phone layout is made for 640x360 and up; a smaller screen is scaled down to fit that.
constexpr float kPhoneShortSide = 600;
constexpr float kPhoneMinShortSide = 360;
// No text on a phone is drawn smaller than this many CSS px.
constexpr float kPhoneLeastText = 12;

// The reference space of a screen of this size in CSS px (a desktop window's in its own pixels): a
// phone's own size (see kPhoneShortSide), else the 1280x720 layout extended to the screen's aspect as
// referenceScreen(aspect) has it. With no size known the aspect decides alone.
inline Vec2 referenceScreen(Vec2 cssSize, float aspect) {
    const float shortSide = cssSize.x < cssSize.y ? cssSize.x : cssSize.y;
    if (!(shortSide > 0) || shortSide >= kPhoneShortSide) return referenceScreen(aspect);
    float a = cssSize.x / cssSize.y;
    a = a < 4.0f / 3 ? 4.0f / 3 : a > 22.0f / 9 ? 22.0f / 9 : a;
    // The long side is the screen's, or as much of it as the widest aspect the layout serves.
    float h = cssSize.y < kPhoneMinShortSide ? kPhoneMinShortSide : cssSize.y;
    float w = float(int(h * a + 0.5f));
    if (w < cssSize.x && a < 22.0f / 9 - 1e-3f) w = cssSize.x;
    return {w, h};
}

// Laid out for a phone's screen (its reference space is in CSS px).
inline bool isPhoneScreen(Vec2 reference) {
    return (reference.x < reference.y ? reference.x : reference.y) < kPhoneShortSide;
}

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    bool operator==(const Color&) const = default;
};

struct Rect {
    float x = 0, y = 0, w = 0, h = 0;
    bool contains(Vec2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
    Vec2 center() const { return {x + w / 2, y + h / 2}; }
};

// Where a UI element sits in its parent's rectangle: anchors (0..1, top-left origin) plus offsets.
struct Placement {
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition;
    Vec2 sizeDelta{100, 30};
};

// The fields are the element's place on a big screen (laid out in 1280x720). On a phone's screen
// (isPhoneScreen) it takes its `phone` placement, in CSS px, when it has one; else the big screen's
// offsets and size shrink with the screen's height, as if the 1280x720 layout were scaled to it.
class RectTransform : public Cloneable<RectTransform> {
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition;    // offset of the pivot from the anchor point
    Vec2 sizeDelta{100, 30};  // size beyond the anchors' span
    bool raycastTarget = false;
    // Part of the HUD or of what a screen must show: a banner never covers it.
    bool keepClearOfAds = false;
    std::optional<Placement> phone;

    // The element's rectangle in reference space.
    Rect screenRect() const;

    static RectTransform& at(GameObject& o, Vec2 anchor, Vec2 position, Vec2 size);
    // Sets the phone placement: at `anchor` of the parent (also the pivot), offset and sized in CSS px.
    RectTransform& onPhone(Vec2 anchor, Vec2 position, Vec2 size);
    static RectTransform& stretch(GameObject& o, float inset = 0);
};

// Marks a UI root; canvases draw by sort order, children above their parents.
class Canvas : public Cloneable<Canvas> {
public:
    int sortOrder = 0;
};

enum class TextAlign { Left, Center, Right };

class Text : public Cloneable<Text> {
public:
    std::string text;
    float fontSize = 24;
    Color color{1, 1, 1, 1};
    TextAlign align = TextAlign::Center;
    // Room kept free inside the element's rectangle at each side, for an icon beside the words.
    float insetLeft = 0, insetRight = 0;
    // The size on a phone's screen in CSS px; 0 shrinks fontSize with the screen as the layout does.
    float phoneFontSize = 0;
    // The size it is drawn at on the screen showing now.
    float shownFontSize() const;
};

// Rect, Circle and Frame fill or outline their rectangle; the others are small signs drawn inside it:
// a crosshair, a hit marker's four strokes, a tick, a padlock, an arrow leaving a box (a link out of
// the game), a triangle pointing at `rotationDegrees` (0 up, clockwise) and the sign of infinity.
enum class ImageShape { Rect, Circle, Crosshair, Frame, HitMarker, Tick, Lock, LinkOut, Pointer, Infinity };

class Image : public Cloneable<Image> {
public:
    Color color{1, 1, 1, 1};
    float fillAmount = 1;  // 0..1, drawn from the left edge
    ImageShape shape = ImageShape::Rect;
    float rotationDegrees = 0;  // Pointer
    bool enabledImage = true;   // drawing switch separate from the object's active flag
};

class Button : public Cloneable<Button> {
public:
    bool interactable = true;
    std::vector<std::function<void()>> onClick;
    Color normalColor{0.18f, 0.22f, 0.28f, 0.95f};
    Color disabledColor{0.25f, 0.25f, 0.25f, 0.6f};
    bool pressed() const { return pressed_; }

    // Runs the click handlers as a press would; an exception in one is logged and the rest still run.
    void click();
    void addListener(std::function<void()> f) { onClick.push_back(std::move(f)); }

    void awake() override;
    void onPointerDown() override { pressed_ = true; }
    void onPointerUp() override { pressed_ = false; }
    void onDisable() override { pressed_ = false; }

private:
    bool pressed_ = false;
};

// A screen or a pop-up. A press that lands on it within its grace time after it shows is dropped, so
// that a press meant for the screen before never lands on it. A modal one also takes every press aimed
// at what is drawn beneath it, and dims that.
class UiPanel : public Cloneable<UiPanel> {
public:
    static constexpr double kGraceSeconds = 0.3;
    bool modal = false;
    bool dim = true;

    void onEnable() override;
    bool inGrace() const;

private:
    double shownAt_ = -1e9;  // unscaled time: the grace runs also while the game is paused
};

// A viewport whose content (its children) moves up and down under a dragging finger or the wheel, by
// whole steps once let go. What lies outside the viewport is neither drawn nor reached by a pointer,
// yet stays active: a button scrolled out of view can still be pressed by its name.
class ScrollView : public Cloneable<ScrollView> {
public:
    void awake() override;
    float step = 0;  // rows snap to multiples of it when > 0
    // How far the content is scrolled (0 at the top) and how far it can be.
    float offset() const { return offset_; }
    float maxOffset() const;
    void scrollTo(float offset);
    // Scrolls as little as brings `r` (a reference-space rectangle of a child) into the viewport.
    void reveal(const Rect& r);
    // Scrolls so that `r` sits as near the viewport's middle as the content allows.
    void centreOn(const Rect& r);
    // The height of what it holds: the lowest bottom edge of its children below its top.
    float contentHeight() const;

private:
    float offset_ = 0;
};

class UiSystem {
public:
    explicit UiSystem(Engine& e) : engine_(e) {}
    // The reference space of this frame's screen (see referenceScreen); canvases fill it.
    Vec2 screen() const { return screen_; }
    void setScreen(Vec2 size) { screen_ = size; }
    // Every active UI element in draw order (canvases by sort order, parents before children).
    std::vector<GameObject*> drawList() const;
    // The top-most active raycast target under a reference-space point; a modal panel takes every
    // point that nothing above it takes.
    GameObject* hitTest(Vec2 p) const;
    // The object or one of its parents is a panel still within its grace time.
    static bool inGrace(const GameObject& o);
    // The shown modal panel drawn last, or null.
    const UiPanel* topModal() const;
    // The part of the draw list that a pointer can reach: from the top modal panel on, or all of it.
    std::vector<GameObject*> reachableList() const;
    void pointerDown(Vec2 p, int pointerId = 0);
    // A held pointer that moves far enough along a scroll view scrolls it instead of pressing.
    void pointerMove(Vec2 p, int pointerId = 0);
    void pointerUp(Vec2 p, int pointerId = 0);
    // A scroll view's viewport clips the object (it lies not wholly inside): no pointer reaches it and
    // nothing of it is drawn.
    static bool clippedOut(const GameObject& o);
    // Laid out for a phone (see isPhoneScreen).
    bool phoneScreen() const { return isPhoneScreen(screen_); }
    // Presses the first active, interactable button of that name through the same path as a pointer.
    bool pressByName(std::string_view name);
    // Presses a button through the same path as a pointer: pointer down and up on its components, then
    // its click.
    bool press(Button& b);
    // Every shown, enabled and interactable button that a pointer can reach (none beneath a modal
    // panel), in draw order.
    std::vector<Button*> pressableButtons() const;
    Button* findButton(std::string_view name, bool requireInteractable) const;
    bool anyPointerHeld() const { return !held_.empty(); }

    // Keyboard and gamepad navigation of menus: a focused button moved by direction and pressed.
    // The focus starts on the top-left-most active button and follows whatever screen is showing.
    Button* focused();
    void moveFocus(Vec2 direction);
    bool pressFocused();
    // The focused button while keyboard or gamepad navigation is in use (a pointer press hides it).
    const Button* visibleFocus() const { return focusVisible_ ? focus_.get() : nullptr; }

private:
    Engine& engine_;
    struct Held {
        int pointerId;
        Handle<GameObject> target;
        Vec2 start;
        Handle<ScrollView> scroll;  // the scroll view it lies in, if any
        float startOffset = 0;
        bool scrolling = false;
    };
    std::vector<Held> held_;
    Handle<Button> focus_;
    bool focusVisible_ = false;
    Vec2 screen_{kReferenceWidth, kReferenceHeight};
};

// Sets the words of the text a handle points at, if it is still there.
inline void setText(const Handle<Text>& text, std::string words) {
    if (Text* t = text.get()) t->text = std::move(words);
}

}  // namespace engine

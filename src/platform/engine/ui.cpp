// UI layout, hit-testing and presses.
#include "platform/engine/ui.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/engine.h"
#include "platform/engine/log.h"

namespace engine {

namespace {
// How much a big screen's layout shrinks on a phone's: the phone's height over 720.
float phoneShrink(Vec2 screen) {
    // The shorter side counts, so turning the phone does not change the result: 360 units give
    // 0.5.
    return std::min(screen.x, screen.y) / kReferenceHeight;
}
}  // namespace

// Worked out afresh on each call by climbing through the parents. An object with a Canvas, or
// whose parent has no RectTransform, is placed against the whole screen. Only the direct parent's
// scroll offset is applied here; deeper objects get it through their parent's rectangle.
Rect RectTransform::screenRect() const {
    const GameObject& self = gameObject();
    const Vec2 screen = self.engine().ui().screen();
    Rect parentRect{0, 0, screen.x, screen.y};
    float scrolled = 0;
    if (!self.getComponent<Canvas>()) {
        if (Transform* p = self.transform().parent()) {
            if (auto* prt = p->gameObject().getComponent<RectTransform>()) parentRect = prt->screenRect();
            if (auto* sv = p->gameObject().getComponent<ScrollView>()) scrolled = sv->offset();
        }
    }
    Placement at{anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta};
    if (isPhoneScreen(screen)) {
        if (phone) {
            at = *phone;
        } else {
            // Anchors are fractions of the parent and stay as they are; only the lengths in units
            // shrink.
            const float k = phoneShrink(screen);
            at.anchoredPosition = at.anchoredPosition * k;
            at.sizeDelta = at.sizeDelta * k;
        }
    }
    float ax0 = parentRect.x + at.anchorMin.x * parentRect.w,
          ay0 = parentRect.y + at.anchorMin.y * parentRect.h;
    float ax1 = parentRect.x + at.anchorMax.x * parentRect.w,
          ay1 = parentRect.y + at.anchorMax.y * parentRect.h;
    // With equal anchors sizeDelta is the size itself; with anchors 0 and 1 it is added to the
    // parent's, so -20 in a parent 1280 wide gives 1260.
    float w = (ax1 - ax0) + at.sizeDelta.x, h = (ay1 - ay0) + at.sizeDelta.y;
    float px = ax0 + (ax1 - ax0) * at.pivot.x + at.anchoredPosition.x;
    float py = ay0 + (ay1 - ay0) * at.pivot.y + at.anchoredPosition.y - scrolled;
    // The pivot is the point of the rectangle that lands on (px, py). Anchor and pivot 1 with
    // position -10 and width 100 in a 1280 wide parent put px at 1270 and the left edge at 1170.
    return {px - w * at.pivot.x, py - h * at.pivot.y, w, h};
}

// The one anchor serves as both corners and as the pivot, so `size` is the real size and
// `position` is measured from that same point of the parent. The values are used unshrunk.
RectTransform& RectTransform::onPhone(Vec2 anchor, Vec2 position, Vec2 size) {
    phone = Placement{anchor, anchor, anchor, position, size};
    return *this;
}

// A phone size set by hand is taken as it is, even below kPhoneLeastText; only the shrunk size is
// held to that minimum.
float Text::shownFontSize() const {
    const Vec2 screen = engine().ui().screen();
    if (!isPhoneScreen(screen)) return fontSize;
    return phoneFontSize > 0 ? phoneFontSize : std::max(kPhoneLeastText, fontSize * phoneShrink(screen));
}

// The measuring methods below use the RectTransform without checking for null, so it has to exist
// from here on.
void ScrollView::awake() {
    auto* rt = gameObject().getComponent<RectTransform>();
    if (!rt) rt = &gameObject().addComponent<RectTransform>();
    // A drag that starts between its buttons still scrolls it.
    rt->raycastTarget = true;
}

// Measures from the view's top to the lowest edge of its active direct children; 0 when there are
// none. Deeper objects that stick out of a child are not counted.
float ScrollView::contentHeight() const {
    const Rect view = gameObject().getComponent<RectTransform>()->screenRect();
    float bottom = view.y;
    for (GameObject* c : gameObject().transform().children())
        if (c->activeSelf())
            if (auto* rt = c->getComponent<RectTransform>()) {
                Rect r = rt->screenRect();
                // The child's rectangle has already been moved up by the offset, so adding it back
                // keeps the height the same wherever the view is scrolled.
                bottom = std::max(bottom, r.y + r.h + offset_);
            }
    return bottom - view.y;
}

float ScrollView::maxOffset() const {
    const Rect view = gameObject().getComponent<RectTransform>()->screenRect();
    // Content that fits gives 0. With 120 units too many and a step of 50 the end is 150; the
    // small slack below keeps a rounding error, such as 2.0004 steps, from adding a whole step.
    const float most = std::max(0.0f, contentHeight() - view.h);
    // Rows settle on whole steps, so the end is a whole step too: else the last row, a part of a step
    // below the last whole one, could never be scrolled fully into view.
    return step > 0 ? std::ceil(most / step - 1e-3f) * step : most;
}

// Dragging, `centreOn` and `reveal` all end here, so they need not check the limits themselves.
void ScrollView::scrollTo(float offset) {
    offset_ = std::clamp(offset, 0.0f, maxOffset());
}

// `r` is a screen rectangle as scrolled now, hence the current offset in the sum. A row 50 high,
// 500 below the top of a view 400 high, gives 500 - 175 = 325 from offset 0, which a step of 50
// rounds to 350.
void ScrollView::centreOn(const Rect& r) {
    const Rect view = gameObject().getComponent<RectTransform>()->screenRect();
    float to = offset_ + (r.y - view.y) - (view.h - r.h) / 2;
    if (step > 0) to = std::round(to / step) * step;
    scrollTo(to);
}

// Scrolls no further than needed and leaves the offset alone when `r` is already in view. Rounding
// goes on in the direction of travel, so that it cannot hide the edge just uncovered: 30 units
// down with a step of 50 become 50.
void ScrollView::reveal(const Rect& r) {
    const Rect view = gameObject().getComponent<RectTransform>()->screenRect();
    float to = offset_;
    if (r.y < view.y) to -= view.y - r.y;
    if (r.y + r.h > view.y + view.h) to += r.y + r.h - (view.y + view.h);
    if (step > 0 && to != offset_)
        to = to > offset_ ? std::ceil(to / step - 1e-3f) * step : std::floor(to / step + 1e-3f) * step;
    scrollTo(to);
}

// Pins `o` to one point of its parent, adding a RectTransform if it has none. A phone placement
// set earlier is kept and still wins on a phone.
RectTransform& RectTransform::at(GameObject& o, Vec2 anchor, Vec2 position, Vec2 size) {
    auto* rt = o.getComponent<RectTransform>();
    if (!rt) rt = &o.addComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = anchor;
    rt->pivot = anchor;
    rt->anchoredPosition = position;
    rt->sizeDelta = size;
    return *rt;
}

RectTransform& RectTransform::stretch(GameObject& o, float inset) {
    auto* rt = o.getComponent<RectTransform>();
    if (!rt) rt = &o.addComponent<RectTransform>();
    rt->anchorMin = {0, 0};
    rt->anchorMax = {1, 1};
    rt->pivot = {0.5f, 0.5f};
    rt->anchoredPosition = {};
    // The size is relative to the parent's and the pivot is central, so an inset of 10 takes off
    // 20 in all, 10 on each side.
    rt->sizeDelta = {-2 * inset, -2 * inset};
    return *rt;
}

void Button::awake() {
    auto* rt = gameObject().getComponent<RectTransform>();
    if (!rt) rt = &gameObject().addComponent<RectTransform>();
    // `hitTest` passes over anything that is not a raycast target, so without this the button
    // would get no presses from a pointer.
    rt->raycastTarget = true;
}

// Runs the handlers without asking whether the button is enabled or interactable; the callers
// decide that. Each handler has its own try, so one that throws a std::exception does not stop
// those after it.
void Button::click() {
    auto handlers = onClick;  // a handler may change the list
    for (auto& h : handlers) {
        try {
            if (h) h();
        } catch (const std::exception& e) {
            Log::exception("button " + gameObject().name() + " failed: " + e.what());
        }
    }
}

void UiPanel::onEnable() {
    // Each time the panel is enabled the grace starts again. Unscaled time keeps it running while
    // the game's time scale is 0.
    shownAt_ = engine().time().unscaledTime;
}

bool UiPanel::inGrace() const {
    // The tiny slack ends the grace on the intended frame even when the summed frame times fall
    // just short of it.
    return engine().time().unscaledTime - shownAt_ < kGraceSeconds - 1e-9;
}

namespace {
const UiPanel* modalPanel(const GameObject& o) {
    auto* p = o.getComponent<UiPanel>();
    return p && p->enabled() && p->modal ? p : nullptr;
}

// Where the part of the draw list that a pointer can reach starts: at the last modal panel.
size_t reachableFrom(const std::vector<GameObject*>& list) {
    // The list is in drawing order, so the first modal panel met from the back is the top-most.
    // Without one the result is 0, the whole list.
    for (size_t i = list.size(); i-- > 0;)
        if (modalPanel(*list[i])) return i;
    return 0;
}

// A parent goes in before its children, so what comes later is drawn on top. An inactive or
// destroyed object drops its whole subtree; one without a RectTransform is left out, but its
// children are still visited.
void appendTree(GameObject* o, std::vector<GameObject*>& out) {
    if (!o->activeSelf() || o->isDestroyed()) return;
    if (o->getComponent<RectTransform>()) out.push_back(o);
    for (auto* c : o->transform().children()) appendTree(c, out);
}
}  // namespace

std::vector<GameObject*> UiSystem::drawList() const {
    std::vector<Canvas*> canvases;
    for (auto& o : engine_.objects())
        if (auto* c = o->getComponent<Canvas>(); c && !o->isDestroyed() && o->activeInHierarchy()) {
            // Nested canvases draw as part of their parent canvas.
            Transform* p = o->transform().parent();
            bool nested = false;
            for (; p; p = p->parent())
                if (p->gameObject().getComponent<Canvas>()) nested = true;
            if (!nested) canvases.push_back(c);
        }
    // A stable sort keeps canvases of equal sortOrder in the engine's object order, so their
    // stacking does not change between calls.
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](Canvas* a, Canvas* b) { return a->sortOrder < b->sortOrder; });
    std::vector<GameObject*> out;
    for (Canvas* c : canvases) appendTree(&c->gameObject(), out);
    return out;
}

// Tries the top-most object first. A modal panel ends the search even when `p` lies outside its
// rectangle, so nothing behind it can be hit.
GameObject* UiSystem::hitTest(Vec2 p) const {
    auto list = drawList();
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        // Its children come later in the list, so they were tried already.
        if (modalPanel(**it)) return *it;
        auto* rt = (*it)->getComponent<RectTransform>();
        if (!rt->raycastTarget) continue;
        // A disabled button lets the pointer through to what lies behind. One that is merely not
        // interactable is still hit, and `pointerDown` deals with it.
        if (auto* b = (*it)->getComponent<Button>(); b && !b->enabled()) continue;
        if (rt->screenRect().contains(p) && !clippedOut(**it)) return *it;
    }
    return nullptr;
}

// An object is in grace when it or anything above it is a panel that was just shown, so a press
// meant for the previous screen does not land on the new one.
bool UiSystem::inGrace(const GameObject& o) {
    for (const Transform* t = &o.transform(); t; t = t->parent())
        if (auto* p = t->gameObject().getComponent<UiPanel>(); p && p->enabled() && p->inGrace()) return true;
    return false;
}

const UiPanel* UiSystem::topModal() const {
    auto list = drawList();
    size_t from = reachableFrom(list);
    // `reachableFrom` also answers 0 when there is no modal panel; checking that entry again turns
    // this case into null.
    return from < list.size() ? modalPanel(*list[from]) : nullptr;
}

namespace {
// The nearest enabled scroll view, counting `o` itself, so a press on the view's own background
// finds it too.
ScrollView* scrollViewOf(const GameObject& o) {
    for (const Transform* t = &o.transform(); t; t = t->parent())
        if (auto* sv = t->gameObject().getComponent<ScrollView>(); sv && sv->enabled()) return sv;
    return nullptr;
}

void pointerDownOn(GameObject& o) {
    std::vector<Component*> comps;
    // The pointers are copied out first, so a component that adds another while handling the press
    // does not upset the loop.
    for (auto& c : o.components()) comps.push_back(c.get());
    for (auto* c : comps) c->onPointerDown();
}

void pointerUpOn(GameObject& o) {
    std::vector<Component*> comps;
    for (auto& c : o.components()) comps.push_back(c.get());
    for (auto* c : comps) c->onPointerUp();
}

// A finger that moves this far from where it went down drags the scroll view instead of pressing.
constexpr float kScrollSlop = 10;
}  // namespace

bool UiSystem::clippedOut(const GameObject& o) {
    // The item of the scroll view that `o` is or lies in decides, so that what sticks out of a button
    // (a ring round it) goes with the button.
    const GameObject* item = &o;
    for (const Transform* t = o.transform().parent(); t; t = t->parent()) {
        auto* sv = t->gameObject().getComponent<ScrollView>();
        if (!sv || !sv->enabled()) {
            // Climbing on, `item` ends as the direct child of the nearest enabled scroll view.
            item = &t->gameObject();
            continue;
        }
        auto* rt = item->getComponent<RectTransform>();
        auto* vrt = t->gameObject().getComponent<RectTransform>();
        if (!rt || !vrt) return false;
        Rect r = rt->screenRect(), v = vrt->screenRect();
        constexpr float kSlack = 0.5f;
        // An item that is only partly in view counts as out, so a row cut off by the edge cannot
        // be pressed. The half unit of slack forgives rounding in the layout.
        return r.y < v.y - kSlack || r.y + r.h > v.y + v.h + kSlack || r.x < v.x - kSlack ||
               r.x + r.w > v.x + v.w + kSlack;
    }
    return false;
}

// Using a pointer hides the keyboard focus. A press on nothing, or on a panel in its grace, is not
// recorded, so the move and release that follow it do nothing.
void UiSystem::pointerDown(Vec2 p, int pointerId) {
    focusVisible_ = false;
    GameObject* hit = hitTest(p);
    if (!hit || inGrace(*hit)) return;
    ScrollView* sv = scrollViewOf(*hit);
    if (auto* b = hit->getComponent<Button>(); b && !b->interactable) {
        // A closed level still starts a drag of the grid it lies in.
        if (!sv) return;
        hit = &sv->gameObject();
    }
    // The target and the scroll view may be destroyed while the finger is down, so they are kept
    // as handles and looked up again on each event.
    held_.push_back({pointerId, Handle<GameObject>(hit), p, Handle<ScrollView>(sv), sv ? sv->offset() : 0});
    pointerDownOn(*hit);
}

void UiSystem::pointerMove(Vec2 p, int pointerId) {
    auto it =
        std::find_if(held_.begin(), held_.end(), [&](const Held& h) { return h.pointerId == pointerId; });
    if (it == held_.end()) return;
    ScrollView* sv = it->scroll.get();
    if (!sv) return;
    // Only vertical movement counts. Once the drag has begun this test is skipped, so moving back
    // near the start does not turn it into a press again.
    if (!it->scrolling && std::fabs(p.y - it->start.y) < kScrollSlop) return;
    if (!it->scrolling) {
        it->scrolling = true;
        // The press it began as is called off: the button under the finger is not clicked.
        if (GameObject* target = it->target.get()) pointerUpOn(*target);
    }
    // Measured from where the finger went down rather than added up move by move: from offset 100,
    // a finger that goes from y 300 to 260 gives 140.
    sv->scrollTo(it->startOffset - (p.y - it->start.y));
}

void UiSystem::pointerUp(Vec2 p, int pointerId) {
    auto it =
        std::find_if(held_.begin(), held_.end(), [&](const Held& h) { return h.pointerId == pointerId; });
    if (it == held_.end()) return;
    GameObject* target = it->target.get();
    if (it->scrolling) {
        // Let go, the rows settle on whole steps.
        if (ScrollView* sv = it->scroll.get(); sv && sv->step > 0)
            sv->scrollTo(std::round(sv->offset() / sv->step) * sv->step);
        held_.erase(it);
        return;
    }
    // Erasing makes `it` invalid, which is why the target was read before. The record is gone by
    // the time the handlers run.
    held_.erase(it);
    if (!target) return;
    std::vector<Component*> comps;
    for (auto& c : target->components()) comps.push_back(c.get());
    for (auto* c : comps) c->onPointerUp();
    // A handler may just have hidden the object, and then there is no click.
    if (!target->activeInHierarchy()) return;
    auto* rt = target->getComponent<RectTransform>();
    auto* b = target->getComponent<Button>();
    // Sliding off the button before letting go cancels the click, though its components have still
    // been told of the release.
    if (b && b->interactable && b->enabled() && rt && rt->screenRect().contains(p)) b->click();
}

// Names need not be unique: the first active match in the engine's object order that has a
// suitable button wins. Canvases and modal panels play no part here.
Button* UiSystem::findButton(std::string_view name, bool requireInteractable) const {
    for (auto& o : engine_.objects()) {
        if (o->isDestroyed() || o->name() != name || !o->activeInHierarchy()) continue;
        auto* b = o->getComponent<Button>();
        if (b && b->enabled() && (!requireInteractable || b->interactable)) return b;
    }
    return nullptr;
}

// Goes through the reachable buttons first, so a name covered by a modal panel is not pressed.
bool UiSystem::pressByName(std::string_view name) {
    for (Button* b : pressableButtons())
        if (b->gameObject().name() == name) return press(*b);
    // A button on no canvas is drawn nowhere, so nothing covers it.
    Button* b = findButton(name, true);
    // A button that has a canvas but was not in the list above is covered or cannot be reached, so
    // it is refused.
    return b && !b->gameObject().getComponentInParent<Canvas>() && press(*b);
}

// Plays a whole press without any checks; `pressByName` and `pressFocused` choose buttons that may
// be pressed. The result is always true, so that they can return it directly.
bool UiSystem::press(Button& button) {
    Button* b = &button;
    GameObject& o = b->gameObject();
    std::vector<Component*> comps;
    for (auto& c : o.components()) comps.push_back(c.get());
    for (auto* c : comps) c->onPointerDown();
    for (auto* c : comps) c->onPointerUp();
    b->click();
    return true;
}

std::vector<GameObject*> UiSystem::reachableList() const {
    auto list = drawList();
    // The modal panel itself stays, as the first entry, followed by its children and whatever is
    // drawn over it.
    list.erase(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(reachableFrom(list)));
    return list;
}

// Rows scrolled out of view are included, since the keyboard focus may move to them and
// `moveFocus` then scrolls them in.
std::vector<Button*> UiSystem::pressableButtons() const {
    std::vector<Button*> out;
    for (GameObject* o : reachableList())
        if (auto* b = o->getComponent<Button>();
            b && b->enabled() && b->interactable && o->activeInHierarchy())
            out.push_back(b);
    return out;
}

namespace {
// The outermost canvas a UI object is drawn with.
const GameObject* rootCanvasOf(const GameObject& o) {
    const GameObject* root = nullptr;
    // The climb does not stop at the first canvas: each one further up replaces the last, which
    // leaves the outermost, or null if there is none.
    for (const Transform* t = &o.transform(); t; t = t->parent())
        if (t->gameObject().getComponent<Canvas>()) root = &t->gameObject();
    return root;
}
}  // namespace

// Keeps the current focus while its button can still be pressed; otherwise picks a new one and
// stores it. Null when no button can be pressed.
Button* UiSystem::focused() {
    Button* f = focus_.get();
    auto buttons = pressableButtons();
    if (f && std::find(buttons.begin(), buttons.end(), f) != buttons.end()) return f;
    // The top-most canvas's first button in reading order: the buttons come in drawing order, so the
    // last one is on the top-most canvas that has any.
    if (!buttons.empty()) {
        const GameObject* top = rootCanvasOf(buttons.back()->gameObject());
        std::erase_if(buttons, [top](Button* b) { return rootCanvasOf(b->gameObject()) != top; });
    }
    Button* best = nullptr;
    for (Button* b : buttons) {
        Rect r = b->gameObject().getComponent<RectTransform>()->screenRect();
        if (!best) {
            best = b;
            continue;
        }
        Rect br = best->gameObject().getComponent<RectTransform>()->screenRect();
        // Height counts four times as much as the distance from the left: a button at (200, 40)
        // scores 90 and comes before one at (0, 100), which scores 100.
        if (r.y + r.x * 0.25f < br.y + br.x * 0.25f) best = b;
    }
    focus_ = Handle<Button>(best);
    return best;
}

void UiSystem::moveFocus(Vec2 dir) {
    Button* from = focused();
    // The first key press only shows where the focus is.
    if (!focusVisible_) {
        focusVisible_ = from != nullptr;
        return;
    }
    if (!from) return;
    Vec2 c = from->gameObject().getComponent<RectTransform>()->screenRect().center();
    Button* best = nullptr;
    float bestScore = 0;
    for (Button* b : pressableButtons()) {
        if (b == from) continue;
        Vec2 d = b->gameObject().getComponent<RectTransform>()->screenRect().center() - c;
        float along = d.x * dir.x + d.y * dir.y;
        // Buttons level with this one or behind it are passed over; when none is left the focus
        // stays where it is.
        if (along <= 1) continue;
        // How far the button lies off the line of travel. Going right, one 100 ahead and 50 aside
        // scores 200 and loses to one 180 straight ahead.
        float across = std::fabs(d.x * dir.y - d.y * dir.x);
        // Prefer buttons straight ahead; sideways distance counts double.
        float score = along + 2 * across;
        if (!best || score < bestScore) {
            best = b;
            bestScore = score;
        }
    }
    if (best) {
        focus_ = Handle<Button>(best);
        if (ScrollView* sv = scrollViewOf(best->gameObject()))
            sv->reveal(best->gameObject().getComponent<RectTransform>()->screenRect());
    }
}

// Unlike `moveFocus`, this acts on the first key press as well as showing the focus. It returns
// false when there is no button or its panel is still in its grace.
bool UiSystem::pressFocused() {
    focusVisible_ = true;
    Button* b = focused();
    return b && !inGrace(b->gameObject()) && press(*b);
}

}  // namespace engine

// Dragging, sizing and fading the touch buttons.
#include "menu/touch_layout_editor.h"

#include <algorithm>
#include <cmath>

#include "menu/bgsoundscript.h"
#include "menu/setting_steps.h"
#include "platform/engine/engine.h"
#include "platform/kit/control_mapper.h"
#include "state/keys.h"
#include "state/options.h"

namespace {

// Returns a pointer into the caller's own vector, so that vector must be kept in a named variable
// for as long as the result is used. A label with no button gives null.
const kit::TouchButtonPlace* placeOf(const std::vector<kit::TouchButtonPlace>& places,
                                     const std::string& label) {
    for (const kit::TouchButtonPlace& p : places)
        if (label == p.label) return &p;
    return nullptr;
}

}  // namespace

// Rereads the saved layout each time the editor opens, so a drag that was cut off before its
// release is forgotten and the store's version stands again.
void TouchLayoutEditor::onEnable() {
    layout_ = kit::TouchLayout::parse(engine().prefs().getString(state::keys::touchLayout, ""));
    // -1 means no pointer holds a button; a finger that held one when the screen closed cannot
    // carry on dragging.
    dragPointer_ = -1;
    place();
}

void TouchLayoutEditor::update() {
    // A screen that changed its size (a phone turned, a window resized) has the buttons elsewhere.
    if (engine().ui().screen() != placedFor_) place();
    followPointers();
}

// Handles one drag at a time: a press takes hold of a button, later frames of the same pointer
// move it, and its release saves. A second finger that lands meanwhile matches neither branch and
// is ignored.
void TouchLayoutEditor::followPointers() {
    engine::UiSystem& ui = engine().ui();
    const engine::Vec2 screen = ui.screen();
    for (const engine::PointerEvent& p : engine().input().frame().pointers) {
        if (p.phase == engine::PointerPhase::Down && dragPointer_ < 0) {
            // The editor's own buttons keep their presses.
            engine::GameObject* hit = ui.hitTest(p.position);
            if (hit && hit->getComponent<engine::Button>()) continue;
            const std::vector<kit::TouchButtonPlace> places = kit::touchButtons(screen);
            // Searched from the back, so where two circles overlap the later one in the kit's list
            // is taken.
            for (auto it = places.rbegin(); it != places.rend(); ++it)
                if ((p.position - it->center).length() <= it->radius) {
                    dragPointer_ = p.id;
                    // Keeps the distance from finger to centre, so the button does not jump under
                    // the finger. Pressed at (210, 290) with its centre at (200, 300), it keeps
                    // (-10, 10); a move to (250, 290) puts the centre at (240, 300).
                    grab_ = it->center - p.position;
                    choose(it->label);
                    break;
                }
        } else if (p.id == dragPointer_) {
            const std::vector<kit::TouchButtonPlace> places = kit::touchButtons(screen);
            const kit::TouchButtonPlace* now = placeOf(places, chosen_);
            const float r = now ? now->radius : 0;
            // The radius is the margin on each side, which keeps the whole circle on screen: with
            // radius 40 on a width of 800, x stays within 40 to 760.
            const engine::Vec2 c{std::clamp(p.position.x + grab_.x, r, screen.x - r),
                                 std::clamp(p.position.y + grab_.y, r, screen.y - r)};
            // Stored as a share of the screen rather than in pixels, so the place carries over to
            // another screen size: x 200 of 800 is kept as 0.25.
            placementOf(chosen_).share = {c.x / screen.x, c.y / screen.y};
            // The store is written once, on release; until then each move only goes to the kit and
            // is redrawn.
            if (p.phase == engine::PointerPhase::Up) {
                dragPointer_ = -1;
                save();
            } else {
                kit::setTouchLayout(layout_);
                place();
            }
        }
    }
}

// Finds the label's placement or adds one, and returns a reference into layout_, so what callers
// write through it changes the layout itself. It adds an entry, so call it only when something is
// about to change.
kit::TouchPlacement& TouchLayoutEditor::placementOf(const std::string& label) {
    auto it = layout_.placed.find(label);
    if (it != layout_.placed.end()) return it->second;
    // A button first changed here starts where the designed layout has it.
    kit::TouchPlacement p;
    const engine::Vec2 screen = engine().ui().screen();
    const std::vector<kit::TouchButtonPlace> designed = kit::designedTouchButtons(screen);
    if (const kit::TouchButtonPlace* d = placeOf(designed, label))
        p.share = {d->center.x / screen.x, d->center.y / screen.y};
    return layout_.placed[label] = p;
}

void TouchLayoutEditor::resize(int direction) {
    stepChosen(&kit::TouchPlacement::size, kSizeStep, kit::TouchPlacement::kMinSize,
               kit::TouchPlacement::kMaxSize, direction);
}

void TouchLayoutEditor::fade(int direction) {
    stepChosen(&kit::TouchPlacement::opacity, kOpacityStep, kit::TouchPlacement::kMinOpacity,
               kit::TouchPlacement::kMaxOpacity, direction);
}

// Shared by resize and fade, which pass the field to change as a member pointer with its own step
// and limits. The first step on an untouched button also creates its placement.
void TouchLayoutEditor::stepChosen(float kit::TouchPlacement::*value, float step, float lo, float hi,
                                   int direction) {
    kit::TouchPlacement& p = placementOf(chosen_);
    p.*value = setting_steps::stepped(p.*value, step, direction, lo, hi);
    Bgsoundscript::click();
    save();
}

// Drops the placements of all buttons at once and saves that; the chosen button stays chosen.
void TouchLayoutEditor::reset() {
    layout_ = {};
    Bgsoundscript::click();
    save();
}

// Only the highlight and the text line change here; the choice itself is not saved.
void TouchLayoutEditor::choose(const std::string& label) {
    chosen_ = label;
    place();
}

// Writes the layout to the store, then redraws through place, which also hands it to the kit.
void TouchLayoutEditor::save() {
    engine().prefs().setString(state::keys::touchLayout, layout_.format());
    place();
}

// Draws the buttons as the mission will: the player's layout and the size of the touch buttons.
void TouchLayoutEditor::place() {
    // Layout and scale go to the kit first, because the places asked for below have to reflect
    // both.
    kit::setTouchLayout(layout_);
    kit::setTouchButtonScale(state::Options::read(engine().prefs()).touchButtonSize);
    // Remembered so that update can tell when the screen has changed and place the buttons again.
    placedFor_ = engine().ui().screen();
    const std::vector<kit::TouchButtonPlace> places = kit::touchButtons(placedFor_);
    for (const Shown& s : shown) {
        const kit::TouchButtonPlace* p = placeOf(places, s.label);
        engine::Image* circle = s.circle.get();
        if (!p || !circle) continue;
        engine::RectTransform& rt = *circle->gameObject().getComponent<engine::RectTransform>();
        // The places are the screen's own (CSS px on a phone), not the big screen's 1280x720 layout that
        // a phone would shrink; and a banner keeps clear of a button as it does in a mission.
        rt.anchorMin = rt.anchorMax = rt.pivot = {0, 0};
        // With anchor and pivot at zero the position is the square's corner, not its centre:
        // centre (200, 300) with radius 40 gives (160, 260) and a size of 80 by 80.
        rt.anchoredPosition = {p->center.x - p->radius, p->center.y - p->radius};
        rt.sizeDelta = {2 * p->radius, 2 * p->radius};
        rt.onPhone({0, 0}, rt.anchoredPosition, rt.sizeDelta);
        rt.keepClearOfAds = true;
        const bool isChosen = s.label == chosen_;
        circle->color = isChosen ? engine::Color{0.95f, 0.65f, 0.12f, 0.55f * p->opacity}
                                 : engine::Color{0, 0, 0, 0.45f * p->opacity};
        // The label fades less than its circle and never drops below 0.3, so it can still be
        // found: at opacity 0.5 its alpha is 0.625.
        if (engine::Text* t = s.text.get()) t->color = engine::Color{1, 1, 1, 0.3f + 0.65f * p->opacity};
    }
    if (engine::Text* t = chosenText.get()) {
        const kit::TouchPlacement* p = nullptr;
        // Looks the placement up with find rather than placementOf, so that merely showing a
        // button adds nothing to the layout. One without an entry reads as 1 for both values.
        if (auto it = layout_.placed.find(chosen_); it != layout_.placed.end()) p = &it->second;
        t->text = chosen_ + "  size " + setting_steps::percent(p ? p->size : 1) + "  opacity " +
                  setting_steps::percent(p ? p->opacity : 1);
    }
}

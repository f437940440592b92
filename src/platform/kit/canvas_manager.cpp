// Leaves every canvas element below the manager hidden but subscribed for the life of its scene.
#include "platform/kit/canvas_manager.h"

#include <exception>
#include <string>

#include "platform/engine/game_object.h"
#include "platform/engine/log.h"

namespace kit {

namespace {
template <class F>
void guarded(CanvasElement& element, const char* what, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        engine::Log::exception(std::string(what) + " of " + element.gameObject().name() +
                               " failed: " + e.what());
    }
}
}  // namespace

void CanvasManager::awake() {
    std::vector<CanvasElement*> found;
    gameObject().getComponentsInChildren(found, true);
    elements_.clear();
    for (CanvasElement* element : found) {
        // An element on the manager's own object would switch the manager off with it.
        if (&element->gameObject() == &gameObject()) continue;
        elements_.emplace_back(element);
        engine::GameObject& o = element->gameObject();
        // Activating wakes the element, so it is set up before it subscribes. An element the scene left
        // active may not be awake yet (its object wakes after the manager's), so it is switched anew.
        if (o.activeSelf()) o.setActive(false);
        o.setActive(true);
        guarded(*element, "Subscribe", [element] { element->Subscribe(); });
        o.setActive(false);
    }
}

void CanvasManager::onDestroy() {
    for (auto& handle : elements_) {
        if (CanvasElement* element = handle.get())
            guarded(*element, "Unsubscribe", [element] { element->Unsubscribe(); });
    }
    elements_.clear();
}

}  // namespace kit

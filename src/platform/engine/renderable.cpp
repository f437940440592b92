// The viewing camera of a scene.
#include "platform/engine/renderable.h"

#include "platform/engine/engine.h"

namespace engine {

Camera* Camera::viewing(Engine& e) {
    Camera* view = nullptr;
    for (Camera* c : e.findObjectsOfType<Camera>())
        if (c->enabled() && (!view || c->depth > view->depth)) view = c;
    return view;
}

}  // namespace engine

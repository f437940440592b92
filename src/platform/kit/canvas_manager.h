// Subscribes every canvas element below it (inactive ones too) when it comes alive, leaving each
// hidden, and unsubscribes them when it is destroyed with its scene.
#pragma once

#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/kit/canvas_element.h"

namespace kit {

class CanvasManager : public engine::Component {
public:
    void awake() override;
    void onDestroy() override;
    const std::vector<engine::Handle<CanvasElement>>& elements() const { return elements_; }

private:
    std::vector<engine::Handle<CanvasElement>> elements_;
};

}  // namespace kit

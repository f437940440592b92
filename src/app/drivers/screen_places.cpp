// Reads the running game as a person reads the screen.
#include "app/drivers/screen_places.h"

#include <cmath>

#include "app/session/full_screen_ad_layout.h"
#include "platform/ads_sdk/test_ad_network.h"
#include "platform/kit/control_mapper.h"

namespace app {

namespace {

// The pointer at a button's centre reaches that button (or its label) and nothing drawn over it.
bool onTop(engine::GameObject* hit, const engine::GameObject& button) {
    for (; hit; hit = hit->transform().parent() ? &hit->transform().parent()->gameObject() : nullptr)
        if (hit == &button) return true;
    return false;
}

std::optional<engine::Vec2> centreOf(const engine::Button* b) {
    auto* rt = b ? b->gameObject().getComponent<engine::RectTransform>() : nullptr;
    if (!rt) return std::nullopt;
    return rt->screenRect().center();
}

}  // namespace

std::optional<engine::Vec2> buttonOnTop(engine::Engine& e, const std::string& name) {
    engine::Button* b = e.ui().findButton(name, true);
    std::optional<engine::Vec2> at = centreOf(b);
    // On top: no full-screen ad over it, the pointer there would hit this very button, and its panel
    // takes presses already.
    if (!at || ads_sdk::TestAdNetwork::of(e).fullScreenShowing() ||
        !onTop(e.ui().hitTest(*at), b->gameObject()) || engine::UiSystem::inGrace(b->gameObject()))
        return std::nullopt;
    return at;
}

std::optional<engine::Vec2> adCloseControl(engine::Engine& e) {
    auto ad = ads_sdk::TestAdNetwork::of(e).fullScreen();
    if (!ad || !ad->closable) return std::nullopt;
    return fullScreenAdCloseRect(e.ui().screen()).center();
}

std::optional<engine::Vec2> touchControl(engine::Engine& e, const std::string& label) {
    for (const kit::TouchButtonPlace& b : kit::touchButtons(e.ui().screen()))
        if (label == b.label) return b.center;
    return std::nullopt;
}

int focusStep(engine::Engine& e, const std::string& name) {
    engine::UiSystem& ui = e.ui();
    engine::Button* target = ui.findButton(name, true);
    std::optional<engine::Vec2> to = centreOf(target);
    if (!to || ads_sdk::TestAdNetwork::of(e).fullScreenShowing() ||
        engine::UiSystem::inGrace(target->gameObject()))
        return -1;
    const engine::Button* focus = ui.visibleFocus();
    if (focus == target) return 0;
    std::optional<engine::Vec2> from = centreOf(focus);
    if (!from) return 3;  // the first tap shows the focus
    engine::Vec2 d = *to - *from;
    if (std::fabs(d.x) > std::fabs(d.y)) return d.x > 0 ? 1 : 2;
    return d.y > 0 ? 3 : 4;
}

}  // namespace app

// Banner placement against the screen's controls.
#include "app/session/banner_layout.h"

#include <algorithm>
#include <optional>

#include "platform/engine/game_object.h"
#include "platform/kit/control_mapper.h"

namespace app {

namespace {

using ads_sdk::AdPosition;

// The slots a banner may move to, its own first; never the middle of the screen.
std::vector<AdPosition> slotsFor(const ads_sdk::BannerDraw& ad) {
    std::vector<AdPosition> order{ad.position};
    const bool medium = ad.size == ads_sdk::AdSize::MediumRectangle();
    const std::vector<AdPosition> others =
        medium ? std::vector<AdPosition>{AdPosition::BottomLeft, AdPosition::BottomRight, AdPosition::TopLeft,
                                         AdPosition::TopRight}
               : std::vector<AdPosition>{AdPosition::TopLeft,    AdPosition::TopRight,    AdPosition::Top,
                                         AdPosition::BottomLeft, AdPosition::BottomRight, AdPosition::Bottom};
    for (AdPosition p : others)
        if (p != ad.position) order.push_back(p);
    return order;
}

}  // namespace

bool overlaps(const engine::Rect& a, const engine::Rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

engine::Rect rectOf(const ads_sdk::AdRect& r) {
    return {float(r.x), float(r.y), float(r.width), float(r.height)};
}

std::vector<engine::Rect> keepClearAreas(const engine::UiSystem& ui, bool touchControls) {
    std::vector<engine::Rect> out;
    // All that is drawn counts, also beneath a pop-up: the screen comes back when the pop-up closes.
    for (engine::GameObject* o : ui.drawList()) {
        auto* rt = o->getComponent<engine::RectTransform>();
        if (engine::UiSystem::clippedOut(*o)) continue;
        auto* b = o->getComponent<engine::Button>();
        auto* t = o->getComponent<engine::Text>();
        auto* panel = o->getComponent<engine::UiPanel>();
        engine::Rect r = rt->screenRect();
        const engine::Vec2 screen = ui.screen();
        // A pop-up is kept clear whole; one that fills the screen only by what it holds.
        bool popUp = panel && panel->enabled() && panel->modal && (r.w < screen.x || r.h < screen.y);
        bool keep =
            popUp || rt->keepClearOfAds || (b && b->enabled()) || (t && t->enabled() && !t->text.empty());
        if (keep && r.w > 0 && r.h > 0) out.push_back(r);
    }
    if (touchControls)
        for (const kit::TouchButtonPlace& p : kit::touchButtons(ui.screen()))
            out.push_back({p.center.x - p.radius, p.center.y - p.radius, 2 * p.radius, 2 * p.radius});
    return out;
}

std::vector<ads_sdk::BannerDraw> placeBanners(const std::vector<ads_sdk::BannerDraw>& banners,
                                              const std::vector<engine::Rect>& keepClear,
                                              engine::Vec2 screen) {
    std::vector<std::optional<ads_sdk::BannerDraw>> at(banners.size());
    auto free = [&](const engine::Rect& want) {
        for (const engine::Rect& k : keepClear)
            if (overlaps(want, k)) return false;
        for (const auto& p : at)
            if (p && overlaps(want, rectOf(p->rect))) return false;
        return true;
    };
    auto tryPlace = [&](size_t i, AdPosition slot) {
        const ads_sdk::BannerDraw& ad = banners[i];
        ads_sdk::AdRect r = ads_sdk::placeAd(ad.size, slot, int(screen.x), int(screen.y));
        if (!free(rectOf(r))) return false;
        at[i] = ad;
        at[i]->rect = r;
        at[i]->position = slot;
        return true;
    };
    // Banners that fit where their slot puts them stay there; only the others move, into what is left.
    for (size_t i = 0; i < banners.size(); ++i) tryPlace(i, banners[i].position);
    for (size_t i = 0; i < banners.size(); ++i)
        for (AdPosition slot : slotsFor(banners[i]))
            if (at[i] || tryPlace(i, slot)) break;
    std::vector<ads_sdk::BannerDraw> placed;
    for (auto& p : at)
        if (p) placed.push_back(std::move(*p));
    return placed;
}

}  // namespace app

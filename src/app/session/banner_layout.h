// Where the banners go on the screen that is showing: each in its own slot when that keeps clear of
// every control a pointer can reach and of what the screen marks as its HUD, else in the first free one
// of the other slots, else off the screen until the screen has room for it again.
#pragma once

#include <vector>

#include "platform/ads_sdk/test_ad_network.h"
#include "platform/engine/ui.h"

namespace app {

bool overlaps(const engine::Rect& a, const engine::Rect& b);
engine::Rect rectOf(const ads_sdk::AdRect& r);

// What no banner may cover: every button shown (pressable or not, as a closed level is), the texts
// shown with them, an open pop-up, what the screen marks to keep clear, and the touch controls when
// shown.
std::vector<engine::Rect> keepClearAreas(const engine::UiSystem& ui, bool touchControls);

// The banners at their places on this screen, in the network's order; a banner with no free slot is left
// out.
// On a screen of that reference size.
std::vector<ads_sdk::BannerDraw> placeBanners(const std::vector<ads_sdk::BannerDraw>& banners,
                                              const std::vector<engine::Rect>& keepClear,
                                              engine::Vec2 screen = {engine::kReferenceWidth,
                                                                     engine::kReferenceHeight});

}  // namespace app

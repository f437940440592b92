// The offline test ads as 2D items: banners in their slots and the full-screen ad with its close
// control, clearly labelled as test ads.
#pragma once

#include <optional>
#include <vector>

#include "platform/ads_sdk/test_ad_network.h"
#include "platform/engine/frame_output.h"

namespace app {

// The banners at the places the screen left them (see banner_layout.h).
void listBanners(const std::vector<ads_sdk::BannerDraw>& banners, std::vector<engine::UiItem>& out);
// `watchSeconds` is the full length of a rewarded video, for its progress bar.
void listFullScreenAd(const ads_sdk::FullScreenAd& ad, float watchSeconds, engine::Vec2 screen,
                      std::optional<engine::Vec2> hover, std::vector<engine::UiItem>& out);

}  // namespace app

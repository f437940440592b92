// What the front end draws over the world besides the game's canvas: markers over living enemies (or
// an arrow at the edge towards the nearest), the touch controls, a red flash when the player is hurt,
// a hint to take the mouse, and the test ads: banners in their slots and the full-screen ads.
#pragma once

#include <optional>
#include <string>

#include "app/desktop/batch2d.h"
#include "app/desktop/world_renderer.h"
#include "platform/ads_sdk/test_ad_network.h"
#include "platform/kit/control_mapper.h"

namespace app {

void drawEnemyMarkers(Batch2D& b, engine::Engine& engine, const WorldView& view);
// Images that hang in the world rather than on a canvas (health bars over heads), drawn at their
// object's projected position, smaller with distance.
void drawWorldImages(Batch2D& b, engine::Engine& engine, const WorldView& view);
void drawTouchControls(Batch2D& b, const kit::TouchState& touch);
// `amount` 0..1 of the red edge.
void drawDamageFlash(Batch2D& b, float amount);
void drawHint(Batch2D& b, const std::string& text);

void drawBanners(Batch2D& b, const ads_sdk::TestAdNetwork& network);
// `watchSeconds` is the full length of a rewarded video, for its progress bar.
void drawFullScreenAd(Batch2D& b, const ads_sdk::FullScreenAd& ad, float watchSeconds,
                      std::optional<engine::Vec2> hover);
// Where the close control of a full-screen ad sits, in reference space.
engine::Rect fullScreenAdCloseRect();

}  // namespace app

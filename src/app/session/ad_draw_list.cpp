// Test-ad items.
#include "app/session/ad_draw_list.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "app/session/full_screen_ad_layout.h"
#include "app/session/ui_draw_list.h"

namespace app {

using engine::Color;
using engine::Rect;
using engine::TextAlign;
using engine::Vec2;

namespace {
// Turns the state of the test ads into 2D items appended to the caller's list, backgrounds first
// and words and marks over them. Nothing is remembered between calls: countdown, progress bar and
// close control are worked out afresh from the values passed in. Banners are drawn at the
// rectangles they arrive with, while the full-screen ad covers the whole of `screen` and centres
// its card there.
constexpr Color kAdPaper{0.97f, 0.97f, 0.95f, 1};
constexpr Color kAdInk{0.12f, 0.14f, 0.18f, 1};
constexpr Color kAdBlue{0.16f, 0.42f, 0.86f, 1};
}  // namespace

void listBanners(const std::vector<ads_sdk::BannerDraw>& banners, std::vector<engine::UiItem>& out) {
    UiList b(out);
    for (const ads_sdk::BannerDraw& ad : banners) {
        Rect r{float(ad.rect.x), float(ad.rect.y), float(ad.rect.width), float(ad.rect.height)};
        b.rect(r, kAdPaper);
        b.frame(r, 2, kAdBlue);
        std::string size = std::to_string(ad.size.width) + "x" + std::to_string(ad.size.height);
        // Tall banners stack their lines: at height 250 the label sits 100 down, the size 136 down
        // and the ad unit id in a box from 210 to 240. Lower ones put label and size on one line
        // and leave the id out.
        if (r.h >= 120) {
            b.label(ad.label, {r.x + r.w / 2, r.y + r.h * 0.4f}, 34, kAdInk);
            b.label(size, {r.x + r.w / 2, r.y + r.h * 0.4f + 36}, 16, scaled(kAdInk, 1, 0.7f));
            b.text(ad.adUnitId, {r.x + 10, r.y + r.h - 40, r.w - 20, 30}, 12, scaled(kAdInk, 1, 0.55f),
                   TextAlign::Center, true);
        } else {
            // Inset by the frame's thickness of 2, so the stripe stays within the border.
            b.rect({r.x + 2, r.y + 2, 8, r.h - 4}, kAdBlue);
            b.label(ad.label, {r.x + 22, r.y + r.h / 2}, 20, kAdInk, TextAlign::Left);
            b.label(size, {r.x + r.w - 10, r.y + r.h / 2}, 13, scaled(kAdInk, 1, 0.6f), TextAlign::Right);
        }
    }
}

void listFullScreenAd(const ads_sdk::FullScreenAd& ad, float watchSeconds, Vec2 screen,
                      std::optional<Vec2> hover, std::vector<engine::UiItem>& out) {
    UiList b(out);
    b.rect({0, 0, screen.x, screen.y}, Color{0.06f, 0.07f, 0.09f, 1});
    // Fixed size, centred: a 1280 x 720 screen puts its corner at (260, 150).
    Rect card{screen.x / 2 - 380, screen.y / 2 - 210, 760, 420};
    b.rect(card, kAdPaper);
    b.rect({card.x, card.y, card.w, 10}, kAdBlue);
    const bool video = ad.kind == ads_sdk::AdKind::RewardedVideo || ad.kind == ads_sdk::AdKind::VideoAd;
    const char* kind = ad.kind == ads_sdk::AdKind::RewardedVideo ? "Rewarded video"
                       : ad.kind == ads_sdk::AdKind::VideoAd     ? "Video ad"
                                                                 : "Interstitial";
    float cx = card.x + card.w / 2;
    b.label(ad.label, {cx, card.y + 110}, 72, kAdInk);
    b.label(kind, {cx, card.y + 178}, 28, scaled(kAdInk, 1, 0.8f));
    if (!ad.adUnitId.empty()) b.label(ad.adUnitId, {cx, card.y + 214}, 15, scaled(kAdInk, 1, 0.5f));

    // Rounds up, so 4.2 s left reads 5 and 0 is reached only at the end. The millisecond taken off
    // keeps 5.0004 from reading 6. A negative `secondsLeft` means no countdown and becomes -1.
    int secs = ad.secondsLeft >= 0 ? int(std::ceil(ad.secondsLeft - 1e-3f)) : -1;
    if (video) {
        Rect bar{card.x + 80, card.y + 270, card.w - 160, 18};
        // A video watched to its end shows a full bar whatever the time left. Otherwise 7.5 s left
        // of 30 gives 0.75; a zero length is caught before the division, and the clamp covers a
        // time left longer than the whole.
        float progress = ad.watchedToEnd ? 1.0f
                         : (watchSeconds > 0 && ad.secondsLeft >= 0)
                             ? std::clamp(1 - ad.secondsLeft / watchSeconds, 0.0f, 1.0f)
                             : 0.0f;
        b.rect(bar, Color{0.82f, 0.84f, 0.88f, 1});
        b.rect({bar.x, bar.y, bar.w * progress, bar.h}, kAdBlue);
        std::string line = ad.watchedToEnd ? "Reward earned - close to continue"
                           : secs >= 0
                               ? (ad.kind == ads_sdk::AdKind::RewardedVideo ? "Reward in " : "Ends in ") +
                                     std::to_string(secs) + " s"
                               : "Playing";
        b.label(line, {cx, card.y + 330}, 24, kAdInk);
        // Only a rewarded video that can already be closed before its end has a reward to lose.
        if (ad.closable && !ad.watchedToEnd && ad.kind == ads_sdk::AdKind::RewardedVideo)
            b.label("Closing now forfeits the reward", {cx, card.y + 370}, 16, scaled(kAdInk, 1, 0.55f));
    } else if (secs >= 0) {
        // The countdown goes before the hint on closing, which shows only once no time is being
        // counted.
        b.label("Closes in " + std::to_string(secs) + " s", {cx, card.y + 320}, 24, scaled(kAdInk, 1, 0.8f));
    } else if (ad.closable) {
        b.label("Close it with the X to go back to the game", {cx, card.y + 320}, 22,
                scaled(kAdInk, 1, 0.7f));
    }

    if (ad.closable) {
        Rect x = fullScreenAdCloseRect(screen);
        // Without a hover position the control keeps its resting colours.
        bool hot = hover && x.contains(*hover);
        // Named, so that input tools can find the control.
        b.ellipse(x, hot ? Color{0.95f, 0.3f, 0.25f, 1} : Color{0.9f, 0.9f, 0.9f, 0.92f}).name = "ad:close";
        Vec2 c = x.center();
        float s = 15;
        Color ink = hot ? Color{1, 1, 1, 1} : kAdInk;
        b.line(c + Vec2{-s, -s}, c + Vec2{s, s}, 5, ink);
        b.line(c + Vec2{-s, s}, c + Vec2{s, -s}, 5, ink);
    }
}

}  // namespace app

// Plain types shared by the ad SDK shapes: sizes, anchors, requests, rewards and show results.
#pragma once

#include <string>

#include "platform/engine/reference_screen.h"

namespace ads_sdk {

// The ad networks measure in density-independent pixels; ours are reference pixels of the canvas.
constexpr int kReferenceWidth = engine::kReferenceWidthPx;
constexpr int kReferenceHeight = engine::kReferenceHeightPx;

struct AdSize {
    int width = 0;
    int height = 0;
    static AdSize Banner() { return {320, 50}; }
    static AdSize MediumRectangle() { return {300, 250}; }
    bool operator==(const AdSize&) const = default;
};

enum class AdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };

// An ad request. The game asks for plain ads only: no targeting, no extras.
struct AdRequest {};

struct Reward {
    std::string type;
    double amount = 0;
};

// How a video of the video network ended, as its result callback reports it.
enum class ShowResult { Finished, Skipped, Failed };
const char* toString(ShowResult result);

enum class AdKind { Banner, Interstitial, RewardedVideo, VideoAd };

// A rectangle in screen pixels, origin top-left, y down.
struct AdRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const AdRect&) const = default;
};

// Where an ad of `size` sits at `position` on a screen of screenW x screenH.
AdRect placeAd(AdSize size, AdPosition position, int screenW, int screenH);

}  // namespace ads_sdk

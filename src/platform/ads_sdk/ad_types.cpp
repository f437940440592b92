// Anchoring of ads on screen and the names of show results.
#include "platform/ads_sdk/ad_types.h"

namespace ads_sdk {

const char* toString(ShowResult result) {
    switch (result) {
        case ShowResult::Finished:
            return "Finished";
        case ShowResult::Skipped:
            return "Skipped";
        case ShowResult::Failed:
            return "Failed";
    }
    // Reached only by a value outside the enumerators, which is then named as a failure.
    return "Failed";
}

// The result is the ad's top-left corner. A 320x50 banner on 1280x720 gets x = (1280 - 320) / 2 =
// 480 and y = 720 - 50 = 670 at Bottom, and x = 960 at BottomRight. Nothing is clamped, so an ad
// wider than the screen gets a negative x at the right.
AdRect placeAd(AdSize size, AdPosition position, int screenW, int screenH) {
    const int left = 0;
    const int centreX = (screenW - size.width) / 2;
    const int right = screenW - size.width;
    const int top = 0;
    const int centreY = (screenH - size.height) / 2;
    const int bottom = screenH - size.height;
    // These starting values place the ad top-left if no case matches.
    int x = left;
    int y = top;
    switch (position) {
        case AdPosition::Top:
            x = centreX;
            y = top;
            break;
        case AdPosition::Bottom:
            x = centreX;
            y = bottom;
            break;
        case AdPosition::TopLeft:
            x = left;
            y = top;
            break;
        case AdPosition::TopRight:
            x = right;
            y = top;
            break;
        case AdPosition::BottomLeft:
            x = left;
            y = bottom;
            break;
        case AdPosition::BottomRight:
            x = right;
            y = bottom;
            break;
        case AdPosition::Center:
            x = centreX;
            y = centreY;
            break;
    }
    return {x, y, size.width, size.height};
}

}  // namespace ads_sdk

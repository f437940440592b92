// The video network: initialised once with a game id, then shows its placements full screen and
// reports how each ended through a result callback.
#pragma once

#include <functional>
#include <string>

#include "platform/ads_sdk/ad_types.h"

namespace ads_sdk {

class VideoAds {
public:
    using ResultCallback = std::function<void(ShowResult)>;

    static bool IsInitialized();
    // Starts the network; from then on it keeps a video ready whenever it can fill one.
    static void Initialize(const std::string& gameId, bool testMode);
    // Whether a video is ready; "" names the default placement. The test network fills every
    // placement alike.
    static bool IsReady(const std::string& placementId = "");
    // Shows a video of the placement. The callback, delivered with the other notifications, gets
    // Finished when it was watched to the end, Skipped when it was closed before, and Failed when
    // nothing could be shown.
    static void Show(const std::string& placementId, ResultCallback callback);
    static void Show(ResultCallback callback) { Show("", std::move(callback)); }
};

}  // namespace ads_sdk

// The ad SDK shapes the game calls: banner views, the interstitial and the rewarded video of the
// banner network, the video network, and the offline test-ad network behind them.
#pragma once

#include "platform/ads_sdk/ad_types.h"
#include "platform/ads_sdk/banner_view.h"
#include "platform/ads_sdk/interstitial_ad.h"
#include "platform/ads_sdk/reward_based_video_ad.h"
#include "platform/ads_sdk/test_ad_network.h"
#include "platform/ads_sdk/video_ads.h"

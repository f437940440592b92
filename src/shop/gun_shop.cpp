// The gun shops' request for a cash-paying rewarded video.
#include "shop/gun_shop.h"

#include "ads/ads_manager.h"

namespace gun_shop {

void watchCashVideo(engine::PrefsStore& prefs) {
    shop::armCashReward(prefs);
    AdsManager::with([](AdsManager& a) { a.ShowRewardBasedVideo(); });
}

}  // namespace gun_shop

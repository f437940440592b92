// The ad start-up: the first time one comes alive in the process it creates the banner slots, the
// interstitial, starts the video network and requests the first rewarded video; also offers ad controls.
#pragma once

#include <string>

#include "platform/engine/component.h"

class adInitialize : public engine::Component {
public:
    std::string BannerId;
    std::string InterstitialId;
    std::string korvoid;
    std::string admobRewardedVideo;
    // The start-up has not run yet in this process.
    static inline bool initializeOnce = true;

    void awake() override;

    // The start-up banner layout: four slots shown, three hidden.
    void showAdmobBanner();
    void hideAdmobBanner();
    void showAdmobInterstitial();
    void hideInterstitial();
    void showKorvoAD();
    void requestAdmobRewarded();
    void showAdmobRewarded();
};

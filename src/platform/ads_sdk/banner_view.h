// A banner view of the banner network: a standard-size ad at a screen anchor, loaded once and then
// shown or hidden.
#pragma once

#include <string>

#include "platform/ads_sdk/ad_object.h"

namespace ads_sdk {

class BannerView : public LoadedAd {
public:
    BannerView(std::string adUnitId, AdSize size, AdPosition position);
    ~BannerView() override = default;

    void LoadAd(const AdRequest& request);
    // Puts the banner on screen; one shown before its load completes appears once it has loaded.
    void Show();
    void Hide();
    // Takes the banner off screen for good; later calls are ignored.
    void Destroy();

    AdSize size() const { return size_; }
    AdPosition position() const { return position_; }
    bool isLoaded() const { return loaded_; }
    bool isShown() const { return shown_; }
    bool isDestroyed() const { return destroyed_; }
    bool isOnScreen() const { return shown_ && loaded_ && !destroyed_; }
    // Where the banner sits on a screen of screenW x screenH (reference pixels).
    AdRect rect(int screenW = kReferenceWidth, int screenH = kReferenceHeight) const;

private:
    void forget() override;
    std::optional<BannerDraw> drawable(int screenW, int screenH) const override;

    AdSize size_;
    AdPosition position_;
    // Banners stay off screen until shown.
    bool shown_ = false;
    bool destroyed_ = false;
};

}  // namespace ads_sdk

// Banner views on the test-ad network.
#include "platform/ads_sdk/banner_view.h"

#include "platform/engine/log.h"

namespace ads_sdk {

// Keeps shown, loaded and destroyed as separate flags and yields something to draw only when they
// agree, so showing and loading may come in either order.
BannerView::BannerView(std::string adUnitId, AdSize size, AdPosition position)
    : LoadedAd(AdKind::Banner, std::move(adUnitId)), size_(size), position_(position) {}

void BannerView::LoadAd(const AdRequest&) {
    if (destroyed_) {
        engine::Log::warning("test ads: LoadAd on a destroyed banner is ignored");
        return;
    }
    requestLoad();
}

void BannerView::Show() {
    if (!destroyed_) shown_ = true;
}

void BannerView::Hide() {
    shown_ = false;
}

// Dropping the pending load keeps a late completion from setting loaded_ again. The object stays
// registered until its destructor, so notifications already queued are still delivered.
void BannerView::Destroy() {
    destroyed_ = true;
    shown_ = false;
    loaded_ = false;
    cancelLoad();
}

// For example, a 320x50 banner at Bottom on a 720x1280 screen gets x = (720 - 320) / 2 = 200 and y
// = 1280 - 50 = 1230.
AdRect BannerView::rect(int screenW, int screenH) const {
    return placeAd(size_, position_, screenW, screenH);
}

void BannerView::forget() {
    loaded_ = false;
    shown_ = false;
}

std::optional<BannerDraw> BannerView::drawable(int screenW, int screenH) const {
    if (!isOnScreen()) return std::nullopt;
    BannerDraw d;
    d.rect = rect(screenW, screenH);
    d.size = size_;
    d.position = position_;
    d.adUnitId = adUnitId();
    return d;
}

}  // namespace ads_sdk

// Registration of ad objects with the test-ad network.
#include "platform/ads_sdk/ad_object.h"

namespace ads_sdk {

// network_ is declared before id_, so it is already set when id_ registers through it.
AdObject::AdObject(AdKind kind, std::string adUnitId)
    : network_(&TestAdNetwork::running()),
      kind_(kind),
      adUnitId_(std::move(adUnitId)),
      id_(network_->registerAd(*this)) {}

AdObject::~AdObject() {
    network().unregisterAd(id_);
}

// The queued call holds the id, not this object, so after the destructor unregisters it the call
// is dropped.
void AdObject::postCall(std::function<void()> call) {
    int self = id_;
    TestAdNetwork& net = network();
    net.enqueue([&net, self, call = std::move(call)] {
        if (net.isRegistered(self)) TestAdNetwork::runHandler(call);
    });
}

// A failed load (or refresh) keeps an ad already in hand.
void LoadedAd::loadFinished(bool filled, const std::string& failureMessage) {
    if (filled) {
        loaded_ = true;
        post(OnAdLoaded);
    } else {
        post(OnAdFailedToLoad, failureMessage);
    }
}

}  // namespace ads_sdk

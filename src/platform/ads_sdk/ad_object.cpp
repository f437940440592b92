// Registration of ad objects with the test-ad network.
#include "platform/ads_sdk/ad_object.h"

namespace ads_sdk {

AdObject::AdObject(AdKind kind, std::string adUnitId)
    : kind_(kind), adUnitId_(std::move(adUnitId)), id_(network().registerAd(*this)) {}

AdObject::~AdObject() {
    network().unregisterAd(id_);
}

void AdObject::postCall(std::function<void()> call) {
    int self = id_;
    network().enqueue([self, call = std::move(call)] {
        if (TestAdNetwork::instance().isRegistered(self)) TestAdNetwork::runHandler(call);
    });
}

}  // namespace ads_sdk

// Anchoring of ads on screen and the names of show results.
#include "platform/ads_sdk/ad_types.h"

#include <array>
#include <cstddef>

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

namespace {

// Where an ad stands along one side of the screen, given the room the ad leaves free there.
enum class Along { Start, Middle, End };

int offsetAlong(Along along, int room) {
    if (along == Along::Start) return 0;
    return along == Along::Middle ? room / 2 : room;
}

struct Anchor {
    Along across, down;
};

// In the order of AdPosition: Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center.
constexpr std::array<Anchor, 7> kAnchors{{{Along::Middle, Along::Start},
                                          {Along::Middle, Along::End},
                                          {Along::Start, Along::Start},
                                          {Along::End, Along::Start},
                                          {Along::Start, Along::End},
                                          {Along::End, Along::End},
                                          {Along::Middle, Along::Middle}}};
static_assert(kAnchors.size() == static_cast<size_t>(AdPosition::Center) + 1, "an anchor for every position");

}  // namespace

AdRect placeAd(AdSize size, AdPosition position, int screenW, int screenH) {
    const Anchor anchor = kAnchors[static_cast<size_t>(position)];
    return {offsetAlong(anchor.across, screenW - size.width), offsetAlong(anchor.down, screenH - size.height),
            size.width, size.height};
}

}  // namespace ads_sdk

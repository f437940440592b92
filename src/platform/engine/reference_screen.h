// The reference screen: the 1280x720 units the UI lays out in and the ad networks' slots are measured
// in, and the window's size when nothing else is asked for.
#pragma once

namespace engine {

constexpr int kReferenceWidthPx = 1280;
constexpr int kReferenceHeightPx = 720;
constexpr float kReferenceWidth = kReferenceWidthPx;
constexpr float kReferenceHeight = kReferenceHeightPx;

}  // namespace engine

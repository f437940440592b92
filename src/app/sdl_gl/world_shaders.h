// The world renderer's shader bodies (GLSL common to "330 core" and "300 es"). The world shader comes
// in two variants: HIGH (sun shadows from the shadow map, full surface detail) and the low one.
#pragma once

namespace app::shaders {

extern const char* const kWorldVertex;
extern const char* const kWorldFragment;
// Depth only, from the sun, for the shadow map.
extern const char* const kDepthVertex;
extern const char* const kDepthFragment;
// A dome about the eye behind everything: the sky's gradient and the glow about the sun.
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
// The world picture onto the window, scaled; with FXAA, its edges smoothed.
extern const char* const kPresentVertex;
extern const char* const kPresentFragment;

}  // namespace app::shaders

// Shader bodies of the world renderer. Colours arrive as authored (display values) and are lit in
// linear light (squared, a gamma of 2), then pass a soft tone map and the square root back.
#include "app/sdl_gl/world_shaders.h"

namespace app::shaders {

// The tone map and the encoding shared by the world and the sky: linear light up to 0.75 is kept, the
// rest is eased towards 1 so that bright sun on pale sand does not burn out.
#define IVR_TONE_MAP                                           \
    "vec3 toneMap(vec3 c) {\n"                                 \
    "    vec3 over = max(c - 0.75, 0.0);\n"                    \
    "    return min(c, 0.75) + 0.25 * over / (over + 0.25);\n" \
    "}\n"                                                      \
    "vec4 encode(vec3 c, float a) { return vec4(sqrt(toneMap(max(c, 0.0))), a); }\n"

// The windows of a facade, in cells 3 m along the wall and a floor (3.2 m) high: their colours, and for
// a point in a cell whether it is in a window's frame (x), in its pane (y), and whether that room has
// its lights on (z), from a hash of the cell without sin (slow on a software renderer). Walls have
// windows above the ground floor, from 1.3 m up.
#define IVR_WINDOWS                                                                                \
    "vec2 windowCell(float alongWall, float height) {\n"                                           \
    "    return vec2(alongWall / 3.0, (height - 0.5) / 3.2);\n"                                    \
    "}\n"                                                                                          \
    "float aboveGroundFloor(vec2 cell) { return step(0.25, cell.y); }\n"                           \
    "const vec3 kFrameColor = vec3(0.34, 0.33, 0.32);\n"                                           \
    "const vec3 kDarkGlass = vec3(0.02, 0.028, 0.04), kLitGlass = vec3(0.45, 0.36, 0.2);\n"        \
    "vec3 windows(vec2 cell) {\n"                                                                  \
    "    vec2 f = fract(cell);\n"                                                                  \
    "    vec2 frame = step(vec2(0.235, 0.26), f) * step(f, vec2(0.765, 0.84));\n"                  \
    "    vec2 pane = step(vec2(0.27, 0.3), f) * step(f, vec2(0.73, 0.8));\n"                       \
    "    vec3 p = fract(vec3(floor(cell).xyx) * 0.1031);\n"                                        \
    "    p += dot(p, p.yzx + 33.33);\n"                                                            \
    "    return vec3(frame.x * frame.y, pane.x * pane.y, step(0.86, fract((p.x + p.y) * p.z)));\n" \
    "}\n"

// The body carries no version line, so that must go in front, together with the same switches
// kWorldFragment gets: the outputs declared under each #if have to match the inputs there or the
// program will not link. fetchInstance() comes first in main because under FETCHED the iRow,
// iNormal, iColor and iParams values are plain globals that hold nothing until it fills them. With
// 64 shapes a row, shape 70 starts at texel (48, 1). Each iRow is one row of an affine transform,
// so three dot products give the world position. Surface numbers are clamped to 0..9 because they
// index the ten-entry tables.
const char* const kWorldVertex = R"(
)" IVR_TONE_MAP IVR_WINDOWS R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
#ifdef FETCHED
// The shape's data from the frame's instance texture, for the copy of the mesh this vertex belongs to:
// eight texels a shape, as the instance buffer lays it out, INSTANCES_PER_ROW shapes a row.
layout(location = 10) in float aCopy;
uniform highp sampler2D uInstances;
uniform int uFirstInstance;
vec4 iRow0, iRow1, iRow2, iColor, iParams;
vec3 iNormal0, iNormal1, iNormal2;
void fetchInstance() {
    int id = uFirstInstance + int(aCopy + 0.5);
    ivec2 at = ivec2((id % INSTANCES_PER_ROW) * 8, id / INSTANCES_PER_ROW);
    vec4 t3 = texelFetch(uInstances, at + ivec2(3, 0), 0), t4 = texelFetch(uInstances, at + ivec2(4, 0), 0);
    vec4 t5 = texelFetch(uInstances, at + ivec2(5, 0), 0), t6 = texelFetch(uInstances, at + ivec2(6, 0), 0);
    iRow0 = texelFetch(uInstances, at, 0);
    iRow1 = texelFetch(uInstances, at + ivec2(1, 0), 0);
    iRow2 = texelFetch(uInstances, at + ivec2(2, 0), 0);
    iNormal0 = t3.xyz;
    iNormal1 = vec3(t3.w, t4.xy);
    iNormal2 = vec3(t4.zw, t5.x);
    iColor = vec4(t5.yzw, t6.x);
    iParams = vec4(t6.yzw, texelFetch(uInstances, at + ivec2(7, 0), 0).x);
}
#else
layout(location = 2) in vec4 iRow0;
layout(location = 3) in vec4 iRow1;
layout(location = 4) in vec4 iRow2;
layout(location = 5) in vec3 iNormal0;
layout(location = 6) in vec3 iNormal1;
layout(location = 7) in vec3 iNormal2;
layout(location = 8) in vec4 iColor;
layout(location = 9) in vec4 iParams;  // flash, unlit, surface, -
void fetchInstance() {}
#endif
uniform mat4 uViewProj;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform vec3 uSkyLight;
uniform vec3 uGroundLight;
uniform vec3 uEye;
uniform vec3 uFogColor;
uniform vec3 uSkyTop;
uniform float uFogDensity;
out vec3 vWorld;
out vec3 vNormal;
flat out vec4 vColor;
flat out vec2 vParams;
// The light at the corners: from the sky and ground (with the unlit share and a hit's white), from the
// sun (to be shadowed), and the share of the colour left after the fog.
out vec3 vAmbient;
out vec3 vSun;
out float vFog;
#if !defined(FACADE) && !defined(WATER)
// Plain and detailed surfaces are lit at the corners: the colour in full sun and in shadow, each
// through the fog and the tone map, so that a pixel only picks between them (and takes its detail).
// A software renderer pays for every instruction of every pixel.
#define VERTEX_LIT
out vec3 vLit;
out vec3 vShaded;
#endif
#ifdef DETAIL
// How each surface takes the noise: base * (k0 + k1 * coarse noise + k2 * fine noise), the coarse
// noise's channel, and seams (their spacing along the pattern's two axes, and their darkness).
flat out vec4 vDetail;
flat out vec4 vChannel;
flat out vec4 vSeams;
// Where the surface lies in its pattern (xy, in the noise's repeats) and among its seams (zw), from the
// world position projected along the face: faces that look up take x and z, walls their own plane.
// Taken at the corners, so that a pixel only looks the pattern up.
out vec4 vDetailUv;
const vec4 kDetail[10] = vec4[10](vec4(1, 0, 0, 0), vec4(0.8, 0.36, 0.24, 0), vec4(0.9, 0.22, 0.22, 0),
    vec4(0.7, 0.52, 0.3, 0), vec4(0.88, 0.2, 0.16, 0.3), vec4(1, 0, 0, 0), vec4(0.9, 0.16, 0.14, 0),
    vec4(0.82, 0.26, 0.3, 0.4), vec4(0.9, 0.16, 0.1, 0), vec4(0.6, 0.62, 0.34, 0));
const vec4 kChannel[10] = vec4[10](vec4(1, 0, 0, 0), vec4(1, 0, 0, 0), vec4(1, 0, 0, 0), vec4(0, 1, 0, 0),
    vec4(1, 0, 0, 0), vec4(0, 1, 0, 0), vec4(0, 0, 1, 0), vec4(0, 1, 0, 0), vec4(1, 0, 0, 0), vec4(0, 0, 1, 0));
const vec2 kSeams[10] = vec2[10](vec2(0), vec2(0), vec2(0), vec2(0), vec2(0.5, 0.5), vec2(0), vec2(0),
    vec2(0, 3.5), vec2(0), vec2(0));
const vec2 kStretch[10] = vec2[10](vec2(1), vec2(1), vec2(0.6, 2.2), vec2(1.6), vec2(1), vec2(1), vec2(0.5, 3.0),
    vec2(0.4, 3.0), vec2(1), vec2(2.5));
#endif
#ifdef GROUND
// The fog and the ground clear of it, in linear light and tone mapped.
flat out vec3 vGroundFog;
flat out vec3 vGroundClear;
#endif
#ifdef FACADE
// The window cell a point is in, counted along the building's own side so that windows keep to a
// turned building's walls instead of sliding across them.
out vec2 vCell;
#ifndef HIGH
// Low quality lights walls at their corners: the wall, the window frames and the glass of dark and of
// lit rooms, each through the fog and the tone map, so that a pixel only picks between them. Whether
// the face is a wall (not a roof) is the same at all its corners.
#define FACADE_CORNERS
out vec3 vWallLit;
out vec3 vFrameLit;
out vec3 vGlassDark;
out vec3 vGlassLit;
flat out float vIsWall;
#endif
// The light falling on the wall from the sky and the ground and from the sun, and (on high) the sky
// that the glass reflects with its share, all taken at the corners: a wall is flat, so they change
// slowly across it.
out vec3 vLight;
out vec3 vSunLight;
#ifdef HIGH
out vec4 vReflection;
#endif
#endif
#ifdef SUN_SHADOW
uniform mat4 uShadowMatrix;
uniform mat4 uCloseShadowMatrix;
// Where the surface lies in the sun's wide and close views (each placed in its own rectangle of the
// map), looked up a little off the surface so that a face does not shadow itself. The sun's views are
// orthographic, so this interpolates exactly.
out vec3 vInShadowMap;
out vec3 vInCloseShadowMap;
#endif
void main() {
    fetchInstance();
    vec4 p = vec4(aPos, 1.0);
    vec3 w = vec3(dot(iRow0, p), dot(iRow1, p), dot(iRow2, p));
    vec3 n = normalize(mat3(iNormal0, iNormal1, iNormal2) * aNormal);
    vWorld = w;
    vNormal = n;
    vec3 base = iColor.rgb * iColor.rgb;
    vColor = vec4(base, iColor.a);
    vParams = iParams.xy;
    float flash = clamp(iParams.x, 0.0, 1.0), unlit = iParams.y;
    vec3 ambient = base * mix(uGroundLight, uSkyLight, n.y * 0.5 + 0.5);
    vAmbient = mix(mix(ambient, base, unlit), vec3(1.0), flash);
    vSun = base * uSunColor * (max(dot(n, -uSunDir), 0.0) * (1.0 - unlit) * (1.0 - flash));
    vFog = exp(-uFogDensity * length(w - uEye));
#ifdef SUN_SHADOW
    vInShadowMap = (uShadowMatrix * vec4(w + n * 0.06, 1.0)).xyz;
    vInCloseShadowMap = (uCloseShadowMatrix * vec4(w + n * 0.03, 1.0)).xyz;
#endif
#ifdef FACADE
    // A side facing along the shape's x runs along its z, and the other way round.
    int side = abs(aNormal.x) > 0.5 ? 2 : 0;
    float alongWall = dot(w, normalize(vec3(iRow0[side], iRow1[side], iRow2[side])));
    vCell = windowCell(alongWall, w.y);
    vLight = mix(uGroundLight, uSkyLight, n.y * 0.5 + 0.5);
    vSunLight = uSunColor * max(dot(n, -uSunDir), 0.0);
#ifdef FACADE_CORNERS
    // The wall's grain averages out to this at a distance.
    vec3 light = vLight + vSunLight;
    vWallLit = encode(mix(uFogColor, mix(mix(base * 0.98 * light, base, unlit), vec3(1.0), flash), vFog), 1.0).rgb;
    vFrameLit = encode(mix(uFogColor, kFrameColor * light, vFog), 1.0).rgb;
    vGlassDark = encode(mix(uFogColor, kDarkGlass * light, vFog), 1.0).rgb;
    vGlassLit = encode(mix(uFogColor, kLitGlass * light, vFog), 1.0).rgb;
    vIsWall = abs(n.y) < 0.7 ? 1.0 : 0.0;
#endif
#ifdef HIGH
    vec3 v = normalize(uEye - w);
    float cosV = 1.0 - max(dot(n, v), 0.0);
    float fres = 0.04 + 0.96 * cosV * cosV * cosV * cosV * cosV;
    vReflection = vec4(mix(uFogColor, uSkyTop, clamp(reflect(-v, n).y * 2.0, 0.0, 1.0)), fres);
#endif
#endif
#ifdef GROUND
    vGroundFog = toneMap(max(uFogColor, 0.0));
    vGroundClear = toneMap(max(vAmbient + vSun, 0.0));
#endif
#ifdef VERTEX_LIT
    vLit = encode(mix(uFogColor, vAmbient + vSun, vFog), 1.0).rgb;
    vShaded = encode(mix(uFogColor, vAmbient, vFog), 1.0).rgb;
#endif
#ifdef DETAIL
    int s = clamp(int(iParams.z + 0.5), 0, 9);
    vDetail = kDetail[s];
    vChannel = kChannel[s];
    vSeams = vec4(kSeams[s], kSeams[s].x > 0.0 ? 1.0 : 0.0, kSeams[s].y > 0.0 ? 1.0 : 0.0);
    vec3 an = abs(n);
    vec2 uv = an.y > 0.7 ? w.xz : (an.x > an.z ? w.zy : w.xy);
    vDetailUv = vec4(uv * kStretch[s] * (1.0 / 23.0), uv * kSeams[s]);
#endif
    gl_Position = uViewProj * vec4(w, 1.0);
}
)";

const char* const kWorldFragment = R"(
precision highp float;
in vec3 vWorld;
in vec3 vNormal;
flat in vec4 vColor;
flat in vec2 vParams;
in vec3 vAmbient;
in vec3 vSun;
in float vFog;
#if !defined(FACADE) && !defined(WATER)
#define VERTEX_LIT
in vec3 vLit;
in vec3 vShaded;
#endif
#ifdef DETAIL
flat in vec4 vDetail;
flat in vec4 vChannel;
flat in vec4 vSeams;
in vec4 vDetailUv;
#endif
uniform sampler2D uNoise;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform vec3 uSkyLight;
uniform vec3 uGroundLight;
uniform vec3 uSkyTop;
uniform vec3 uEye;
uniform vec3 uFogColor;
uniform float uFogDensity;
uniform float uTime;
#ifdef GROUND
flat in vec3 vGroundFog;
flat in vec3 vGroundClear;
// From a pixel's place in the picture to its way off the view's axis per unit of depth (x, y scale,
// then offset).
uniform vec4 uPixelToView;
#endif
#ifdef FACADE
in vec2 vCell;
in vec3 vLight;
in vec3 vSunLight;
#ifndef HIGH
#define FACADE_CORNERS
in vec3 vWallLit;
in vec3 vFrameLit;
in vec3 vGlassDark;
in vec3 vGlassLit;
flat in float vIsWall;
#endif
#ifdef HIGH
in vec4 vReflection;
#endif
#endif
#ifdef SUN_SHADOW
in vec3 vInShadowMap;
in vec3 vInCloseShadowMap;
uniform highp sampler2DShadow uShadowMap;
// Where the two views lie in the shadow map, as centre and half size (the renderer defines its
// layout): the wide one on the left, the close one in the bottom right corner.
const vec4 kWideRect = SHADOW_WIDE_RECT;
const vec4 kCloseRect = SHADOW_CLOSE_RECT;
#endif
layout(location = 0) out vec4 fragColor;
)" IVR_TONE_MAP IVR_WINDOWS R"(
void main() {
#ifdef GROUND
    // Low's ground is a few large pieces, flat and so lit alike all over: only its fog changes across
    // them, taken here from the distance: the pixel's depth (1 / w) stretched by its way off the view's
    // axis, which needs nothing carried from the corners. Both colours come tone mapped, which is exact
    // while the ground is not brighter than the tone map's knee.
    vec2 off = gl_FragCoord.xy * uPixelToView.xy + uPixelToView.zw;
    float fog = exp(-uFogDensity * sqrt(1.0 + dot(off, off)) / gl_FragCoord.w);
    fragColor = vec4(sqrt(mix(vGroundFog, vGroundClear, fog)), vColor.a);
    return;
#endif
#ifdef FACADE_CORNERS
    vec3 pattern = windows(vCell);
    float onWall = vIsWall * aboveGroundFloor(vCell);
    vec3 facade = mix(mix(vWallLit, vFrameLit, pattern.x * onWall), mix(vGlassDark, vGlassLit, pattern.z), pattern.y * onWall);
    fragColor = vec4(facade, vColor.a);
    return;
#endif
    float detail = 1.0;
#ifdef FACADE
    vec3 an = abs(vNormal);
    // Faces that look up take their pattern from x and z, walls from their own plane.
    vec2 uv = an.y > 0.7 ? vWorld.xz : (an.x > an.z ? vWorld.zy : vWorld.xy);
#endif
#ifdef DETAIL
    // One look-up gives three scales: blotches metres across (red or green), a finer pattern (blue) and
    // grain (alpha); the stretch turns the fine one into ripples or grain along wood and metal.
    vec4 noise = texture(uNoise, vDetailUv.xy);
    float coarse = dot(noise, vChannel);
    float fine = noise.b * 0.7 + noise.a * 0.3;
    vec2 g = abs(fract(vDetailUv.zw) - 0.5) * vSeams.zw;
    float seam = smoothstep(0.47, 0.495, max(g.x, g.y));
    detail = (vDetail.x + vDetail.y * coarse + vDetail.z * (fine - 0.5)) * (1.0 - vDetail.w * seam);
#endif
    float shadow = 1.0;
#ifdef SUN_SHADOW
    // The close view where it reaches, the wide one elsewhere; beyond both everything is in the sun.
    // Both come already placed in their rectangles of the map. Below the views' depth a point is
    // compared at their far end.
    vec3 c = vInCloseShadowMap, w = vInShadowMap;
    bool close = all(lessThan(abs(c.xy - kCloseRect.xy), kCloseRect.zw));
    float inWide = all(lessThan(abs(w.xy - kWideRect.xy), kWideRect.zw)) ? 1.0 : 0.0;
    vec3 at = close ? c : w;
    shadow = mix(1.0, texture(uShadowMap, vec3(at.xy, min(at.z, 1.0))), close ? 1.0 : inWide);
#endif
#if defined(FACADE) || defined(WATER)
    // Water is lit for each pixel, walls at their corners: the look of both is in the reflection of
    // the sky (and on water of the sun).
    vec3 n = normalize(vNormal);
    vec3 base = vColor.rgb;
    vec3 toEye = uEye - vWorld;
    vec3 v = normalize(toEye);
    float shine = 0.0;
#ifdef FACADE
    base *= 0.9 + 0.16 * texture(uNoise, uv * (1.0 / 23.0)).r;
    // Rows of windows a floor apart, every three metres along the wall.
    vec3 win = windows(vCell);
    float wall = an.y < 0.7 ? aboveGroundFloor(vCell) : 0.0;
    float glass = win.y * wall;
    base = mix(base, kFrameColor, win.x * wall);
    base = mix(base, mix(kDarkGlass, kLitGlass, win.z), glass);
    shine = glass;
#define LIT_AT_CORNERS
    vec3 col = base * (vLight + vSunLight * shadow);
#ifdef HIGH
    col = mix(col, vReflection.rgb, vReflection.a * glass);
#endif
    col = mix(mix(col, vColor.rgb, vParams.y), vec3(1.0), clamp(vParams.x, 0.0, 1.0));
#else
    vec2 p = vWorld.xz;
    vec4 a = texture(uNoise, p * 0.031 + vec2(uTime * 0.011, uTime * 0.007));
    vec4 b = texture(uNoise, p * 0.083 + vec2(-uTime * 0.013, uTime * 0.019));
    vec2 slope = (vec2(a.r, a.g) + vec2(b.g, b.b) - 1.0) * 0.5;
    // Long swells rolling in under the chop.
    slope.y += sin(p.y * 0.35 + uTime * 1.1 + a.r * 2.5) * 0.12;
    n = normalize(vec3(slope.x, 1.0, slope.y));
    base *= 0.85 + 0.3 * a.b;
    shine = 1.0;
#endif
#ifndef LIT_AT_CORNERS
    float ndl = max(dot(n, -uSunDir), 0.0);
    vec3 col = base * (mix(uGroundLight, uSkyLight, n.y * 0.5 + 0.5) + uSunColor * (ndl * shadow));
    vec3 h = normalize(v - uSunDir);
    float cosV = 1.0 - max(dot(n, v), 0.0);
    float fres = 0.04 + 0.96 * cosV * cosV * cosV * cosV * cosV;
    vec3 sky = mix(uFogColor, uSkyTop, clamp(reflect(-v, n).y * 2.0, 0.0, 1.0));
    float sh = max(dot(n, h), 0.0);
    sh *= sh; sh *= sh; sh *= sh; sh *= sh; sh *= sh; sh *= sh;  // to the 64th
    col = mix(col, sky, fres * shine) + uSunColor * (1.2 * shadow * sh * sh * shine);
    col = mix(col, vColor.rgb, vParams.y);
    col = mix(col, vec3(1.0), clamp(vParams.x, 0.0, 1.0));
#endif
    fragColor = encode(mix(uFogColor, col, vFog), vColor.a);
#else
    // The detail darkens or lightens the displayed colour by about the square root of its factor
    // (the encoding's gamma), and fades with the surface into the fog.
    vec3 col = mix(vShaded, vLit, shadow) * mix(1.0, sqrt(max(detail, 0.0)), vFog);
    fragColor = vec4(col, vColor.a);
#endif
}
)";

// Positions come from the same three affine rows, at the same attribute locations, as in
// kWorldVertex without FETCHED, so one instance layout can serve both passes. The transform has to
// stay equal to the one there: a change to only one of them would part the shadows from the shapes
// that cast them. Normals, colours and parameters are left out because depth depends on none of
// them. There is no FETCHED branch here, so the rows must arrive as vertex attributes. uViewProj
// stands for the sun's view in this pass, not the eye's.
const char* const kDepthVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 2) in vec4 iRow0;
layout(location = 3) in vec4 iRow1;
layout(location = 4) in vec4 iRow2;
uniform mat4 uViewProj;
void main() {
    vec4 p = vec4(aPos, 1.0);
    gl_Position = uViewProj * vec4(dot(iRow0, p), dot(iRow1, p), dot(iRow2, p), 1.0);
}
)";

// Depth is written by the fixed part of the pipeline from gl_Position, so main has nothing to
// compute and no colour output is declared. The stage is still needed, since a GLSL ES program
// does not link without a fragment shader. Leaving out discard and gl_FragDepth also lets the
// depth test run before this stage.
const char* const kDepthFragment = R"(
precision highp float;
void main() {}
)";

// Only the direction of aPos matters: it is normalized and placed 100 units from uEye, so the dome
// moves with the eye and is never reached. The square root makes the gradient climb fast near the
// horizon: at up = 0.25 it is already halfway to uSkyTop. Below up = -0.03 the colour is pure
// uFogColor, which lets the far, fogged world blend into it, and from 0.16 the fog is gone. The
// glow adds the 8th and 24th powers of the cosine to the sun, a wide halo and a tight one, 0.4 of
// uSunColor at its centre. Colour is worked out at the corners, so its smoothness depends on how
// finely the dome is divided.
const char* const kSkyVertex = R"(
layout(location = 0) in vec3 aPos;
uniform vec3 uEye;
uniform mat4 uViewProj;
uniform vec3 uHorizon;
uniform vec3 uSkyTop;
uniform vec3 uFogColor;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
out vec3 vColor;
)" IVR_TONE_MAP R"(
void main() {
    vec3 d = normalize(aPos);
    float up = d.y;
    vec3 col = mix(uHorizon, uSkyTop, sqrt(clamp(up, 0.0, 1.0)));
    col = mix(uFogColor, col, smoothstep(-0.03, 0.16, up));
    // The glow about the sun.
    float c = max(dot(d, -uSunDir), 0.0);
    float c8 = c * c;
    c8 *= c8;
    c8 *= c8;
    col += uSunColor * (c8 * 0.1 + c8 * c8 * c8 * 0.3);
    vColor = encode(col, 1.0).rgb;
    vec4 p = uViewProj * vec4(uEye + d * 100.0, 1.0);
    // Just short of the far plane, where only what nothing covers passes the depth test.
    gl_Position = vec4(p.xy, p.w * 0.99999, p.w);
}
)";

// vColor was tone mapped and square-rooted in kSkyVertex, so it goes out as it is. Encoding it
// again would wash the sky out: a linear 0.25 arrives as 0.5 and would leave as about 0.71. What
// is interpolated between the corners is therefore display values, not linear light.
const char* const kSkyFragment = R"(
precision highp float;
in vec3 vColor;
layout(location = 0) out vec4 fragColor;
void main() { fragColor = vec4(vColor, 1.0); }
)";

// One triangle larger than the window covers it, built from the vertex number alone, so no vertex
// attributes are read and the draw has to be three vertices starting at 0. Numbers 0, 1 and 2 give
// the corners (-1, -1), (3, -1) and (-1, 3), with vUv (0, 0), (2, 0) and (0, 2). Clipping cuts
// this down to the window, where vUv runs exactly from 0 to 1. A single triangle also has no
// diagonal through the picture, along which two triangles would shade some pixels twice.
const char* const kPresentVertex = R"(
out vec2 vUv;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vUv = p * 0.5 + 0.5;
    gl_Position = vec4(p, 0.0, 1.0);
}
)";

// uTexel must be the size of one texel of uScene, as the diagonal taps lie one texel away on each
// axis. The contrast limit follows the brightness: 0.12 where the brightest tap is 0.8, but never
// below 0.05, so dark noise is left alone. dir runs along the edge: bright above and dark below
// gives (-2, 0), which the small divisor stretches and the clamp holds at 6 texels. The term
// reduce is at least 1/128, so that divisor cannot be zero. The wider blend b reaches 3 texels
// each way; if its brightness leaves the range of the neighbours, it has picked up something
// beyond the edge, and the narrower a is used.
const char* const kPresentFragment = R"(
precision highp float;
in vec2 vUv;
uniform sampler2D uScene;
uniform vec2 uTexel;
layout(location = 0) out vec4 fragColor;
float luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
void main() {
    // Through the picture's own filter: nearest pixels on a software renderer.
    vec3 m = texture(uScene, vUv).rgb;
#ifdef FXAA
    // Edges found by the brightness of the four diagonal neighbours, smoothed along their run.
    float lNW = luma(texture(uScene, vUv + vec2(-0.5, -0.5) * uTexel * 2.0).rgb);
    float lNE = luma(texture(uScene, vUv + vec2(0.5, -0.5) * uTexel * 2.0).rgb);
    float lSW = luma(texture(uScene, vUv + vec2(-0.5, 0.5) * uTexel * 2.0).rgb);
    float lSE = luma(texture(uScene, vUv + vec2(0.5, 0.5) * uTexel * 2.0).rgb);
    float lM = luma(m);
    float lMin = min(lM, min(min(lNW, lNE), min(lSW, lSE)));
    float lMax = max(lM, max(max(lNW, lNE), max(lSW, lSE)));
    if (lMax - lMin > max(0.05, lMax * 0.15)) {
        vec2 dir = vec2(-((lNW + lNE) - (lSW + lSE)), (lNW + lSW) - (lNE + lSE));
        float reduce = max((lNW + lNE + lSW + lSE) * 0.03125, 1.0 / 128.0);
        dir = clamp(dir / (min(abs(dir.x), abs(dir.y)) + reduce), -6.0, 6.0) * uTexel;
        vec3 a = 0.5 * (texture(uScene, vUv - dir * 0.1667).rgb + texture(uScene, vUv + dir * 0.1667).rgb);
        vec3 b = 0.5 * a + 0.25 * (texture(uScene, vUv - dir * 0.5).rgb + texture(uScene, vUv + dir * 0.5).rgb);
        float lB = luma(b);
        m = (lB < lMin || lB > lMax) ? a : b;
    }
#endif
    fragColor = vec4(m, 1.0);
}
)";

}  // namespace app::shaders

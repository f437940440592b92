// Draws the 3D world of a frame output: its draw items lit by its sun (with a shadow map on high
// quality) and a sky-and-ground ambient, its sky with sun and clouds, fog, surface detail, hit flashes,
// soft contact shadows, and the shots' muzzle flashes and tracers. Culling, the level of detail of round
// meshes, the render scale and anti-aliasing are the renderer's own.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/sdl_gl/gl_api.h"
#include "app/sdl_gl/low_ground.h"
#include "app/sdl_gl/still_chunks.h"
#include "app/sdl_gl/still_world.h"
#include "app/sdl_gl/world_instance.h"
#include "app/sdl_gl/world_meshes.h"
#include "platform/engine/frame_output.h"

namespace app {

using engine::Mat4;

class WorldRenderer {
public:
    WorldRenderer() = default;
    WorldRenderer(const WorldRenderer&) = delete;
    WorldRenderer& operator=(const WorldRenderer&) = delete;

    bool init(std::string& error);
    // Low merges its still shapes into chunks (see still_chunks.h) and draws the rest as copies of
    // their meshes that read their data from a texture (no instanced draws), when this is on before
    // init.
    void keepDrawsFew(bool on) { fewDraws_ = on; }
    void shutdown();

    struct Viewport {
        GLint x = 0, y = 0, w = 0, h = 0;
    };
    // Draws into `into`, a part of the window's framebuffer, and leaves that framebuffer bound with
    // `into` as the viewport. Every pixel of `into` is written; nothing outside it. `scale` is the
    // share of its resolution the world is drawn at (the front end's, following the frame time), 0 for
    // the quality's own renderScale.
    void draw(const engine::FrameOutput& frame, Viewport into, float scale = 0);

    // The share of the window's resolution the world is drawn at, for a quality and a viewport of so
    // many pixels: low draws up to a million pixels in full and scales larger windows to 0.45 million,
    // high keeps to about two million.
    static float renderScale(engine::Quality quality, long pixels);

private:
    using Instance = WorldInstance;
    struct Mesh : IndexedBuffers {
        GLsizei count = 0;
    };
    // Round shapes come in four levels of detail, picked by their size on screen. The order is the
    // opaque pass's: characters, which stand in front of most else, then walls and crates, and the
    // ground last, so that hidden pixels fail the depth test before they are shaded.
    // The ground on low is a few quads that do not overlap (see kGroundShader and low_ground.h).
    // clang-format off
    enum MeshId {
        kSphere, kSphereMid, kSphereLow, kSphereTiny,
        kDome, kDomeMid, kDomeLow, kDomeTiny,
        kCylinder, kCylinderMid, kCylinderLow, kCylinderTiny,
        kDisc, kDiscMid, kDiscLow, kDiscTiny,
        kCone, kConeMid, kConeLow, kConeTiny,
        kBox, kWedge, kPlane, kGround, kMeshCount
    };
    // clang-format on
    struct WorldProgram {
        GLuint id = 0;
        GLint uViewProj = -1, uShadowMatrix = -1, uSunDir = -1, uSunColor = -1, uSkyLight = -1,
              uGroundLight = -1, uSkyTop = -1, uEye = -1, uFogColor = -1, uFogDensity = -1, uTime = -1,
              uNoise = -1, uShadowMap = -1, uCloseShadowMatrix = -1, uInstances = -1, uFirstInstance = -1,
              uPixelToView = -1;
    };
    struct SkyProgram {
        GLuint id = 0;
        GLint uEye = -1, uViewProj = -1, uHorizon = -1, uSkyTop = -1, uFogColor = -1, uSunDir = -1,
              uSunColor = -1;
    };
    // The world shader's variants by what they draw on a surface: plain colour, noise detail, windows,
    // water, and low's ground, whose fog is taken at each pixel so that it needs no more than two
    // triangles. A software renderer runs every branch of a shader, so each kind has its own.
    enum ShaderKind { kPlainShader, kDetailShader, kFacadeShader, kWaterShader, kGroundShader, kShaderKinds };
    // The world shader's sets: low's, high's, and high's without the sun's shadow map for what the map
    // cannot darken (unlit shapes, contact shadows, shapes beyond both of the sun's views), which
    // spares a software renderer the look-up on every one of their pixels; and low's reading its shapes
    // from the instance texture, for few draws.
    enum ProgramSet { kLowSet, kHighSet, kHighInSunSet, kLowFetchedSet, kProgramSets };
    static bool isLowSet(int set) { return set == kLowSet || set == kLowFetchedSet; }
    struct PresentProgram {
        GLuint id = 0;
        GLint uScene = -1, uTexel = -1;
    };
    struct Item {
        MeshId mesh;
        ShaderKind kind;
        // Whether the sun's shadow map may darken it; `radius` bounds it about its centre.
        bool shadowed;
        float sortKey, radius;
        Instance data;
    };
    // A run of instances of one mesh in the frame's instance buffer.
    struct Batch {
        MeshId mesh;
        ShaderKind kind;
        bool shadowed;
        GLsizei first, count;
    };
    struct Frustum {
        float planes[6][4];
        Mat4 viewProj;
        float pixelsPerUnit;     // at unit distance
        float minPixels = 0.5f;  // shapes smaller than this on screen are left out
        float detail = 1;        // round shapes take the facets of shapes this much larger
    };
    // An offscreen picture: a colour texture and a depth buffer, or (multisampled) two render buffers.
    struct Target {
        GLuint fbo = 0, color = 0, depth = 0;
        int w = 0, h = 0, samples = 0;
    };

    static Frustum frustumOf(const Mat4& viewProj, float fovDegrees, float viewportHeight);
    // The instance of one shape, with its level of detail; false when it lies outside the frustum.
    static bool makeItem(const Frustum& f, MeshId mesh, const Mat4& model, const engine::DrawItem& d,
                         Item& out);
    static MeshId meshOf(engine::MeshKind kind);
    static void fillInstance(const Mat4& model, const engine::DrawItem& d, Instance& in);
    static ShaderKind shaderOf(engine::Surface surface, bool high);
    // Low's still shapes: which of the frame's shapes chunks draw (stillCovered_, by index into
    // frame.world), and the chunks made or dropped for that; round shapes take their detail from
    // `pixelsPerUnit` at unit distance.
    void gatherStill(const engine::FrameOutput& frame, float pixelsPerUnit);
    void forgetStill();
    // The sun's two orthographic views in the shadow map: a wide square ahead of the camera and, beside
    // it at three times the detail, a small one about the player, where shadows are seen up close.
    struct SunViews {
        Mat4 wide, close;
    };
    // Which of the shadow map's views are drawn again this frame; the wide one, when due by time alone,
    // only `ifCastersMoved` when nothing but its casters could have changed.
    struct ShadowRedraw {
        bool wide = false, close = false, ifCastersMoved = false;
    };
    // With `sunShadows` the contact shadows under figures are lighter; with `casters` the shapes that
    // cast into the shadow map's views are collected too.
    void collectItems(const engine::FrameOutput& frame, const Frustum& f, bool sunShadows,
                      const SunViews* casters, const ShadowRedraw& redraw);
    void collectShots(const engine::FrameOutput& frame, const Frustum& f);
    // Low's shapes: noise detail drawn plain, so that plain and detailed shapes sort near to far as one,
    // and the ground (planes of plain or detailed surface) in pieces that do not overlap.
    void simplifyForLow(engine::Vec3 eye);
    void cutLowGround(engine::Vec3 eye);
    void uploadInstances(bool toTexture);
    // The frame's instances into the instance texture, for the shaders that read them from there.
    void uploadInstanceTexture();
    // Each mesh repeated as copies numbered by a vertex attribute, for drawing shapes from the texture.
    void buildMeshCopies();
    void drawFetched(const Batch& b);
    static SunViews sunViews(const engine::FrameOutput& frame);
    // What must be drawn again for a frame whose sun's views are `views`.
    ShadowRedraw shadowRedraw(const SunViews& views, int64_t frame) const;
    // Settles whether the wide view is drawn this frame, from its casters against those it was last
    // drawn with.
    void settleWideRedraw(ShadowRedraw& redraw);
    void drawShadowMap(const SunViews& views, const ShadowRedraw& redraw);
    // Marks the shapes that lie wholly beyond the sun's wide view (`sampledWide`) as out of its shadows.
    void markOutOfShadow(const Mat4& sampledWide);
    // `sampled`: the views the shadow map was drawn with, to be looked up by the world's shading.
    void drawScene(const engine::FrameOutput& frame, bool high, const SunViews& sampled, const Viewport& at);
    void drawSky(const engine::FrameOutput& frame);
    // Low's background: one colour above the horizon in place of the dome, the fog's below it where the
    // ground may not reach.
    void clearLowBackground(const engine::FrameOutput& frame);
    void present(const Target& from, Viewport into, bool smoothEdges);
    bool ensureTarget(Target& t, int w, int h, int samples, bool texture);
    void releaseTarget(Target& t);
    bool buildPrograms(std::string& error);
    void buildMeshes();
    void buildTextures();
    void upload(MeshId id, const MeshData& data);
    // With `byMesh`, sorts the items by mesh, near to far within one mesh, so that each mesh draws once.
    void appendBatches(std::vector<Item>& items, bool byMesh, std::vector<Batch>& out);
    // Draws the batches with the world shader of `high` (or, with `depthOnly`, the bound depth shader).
    void drawBatches(const Batch* from, const Batch* to, bool high, bool depthOnly = false);
    void drawBatches(const std::vector<Batch>& batches, bool high, bool depthOnly = false) {
        drawBatches(batches.data(), batches.data() + batches.size(), high, depthOnly);
    }
    void drawStill();
    void useWorldProgram(const WorldProgram& p, const engine::FrameOutput& frame, bool high,
                         const SunViews& sampled, const Viewport& at);
    void addSun(const engine::FrameOutput& frame, const Frustum& f);

    WorldProgram world_[kProgramSets][kShaderKinds];
    GLuint depthProgram_ = 0;
    GLint depthViewProj_ = -1;
    SkyProgram sky_;
    PresentProgram present_[2];  // plain, with FXAA
    GLuint instanceVbo_ = 0, emptyVao_ = 0, noiseTexture_ = 0;
    GLsizeiptr instanceCapacity_ = 0;
    Mesh meshes_[kMeshCount], meshCopies_[kMeshCount];
    GLuint instanceTexture_ = 0;
    int instanceTextureRows_ = 0;
    std::vector<float> instanceTexels_;
    // Each mesh as drawn (its triangles turned to face out), for merging into chunks.
    MeshData drawnMeshes_[kMeshCount];
    bool fewDraws_ = false;
    StillChunks stillChunks_;
    StillWorld still_;
    StillChunks::Plan stillPlan_;
    std::vector<StillChunks::Offer> stillOffers_;
    std::vector<int> stillOffered_;  // the frame.world index of each offer
    std::vector<char> stillCovered_;
    std::vector<StillWorld::Draw> stillDraws_;
    std::vector<StillWorld::Piece> stillPieces_;
    // The sun's depth from above, and the world picture when it is not drawn straight into the window
    // (scaled, or to be smoothed); a multisampled one resolves into the plain one.
    GLuint shadowFbo_ = 0, shadowTexture_ = 0;
    // The sun's views the shadow map was last drawn with, on which frame each (-1: it holds nothing), and
    // a digest of the wide view's casters then.
    SunViews shadowDrawnWith_;
    int64_t wideDrawnOn_ = -1, closeDrawnOn_ = -1;
    uint64_t wideCasters_ = 0;
    Target scene_, sceneMultisampled_;
    int windowSamples_ = 0, maxSamples_ = 0;
    bool softwareRenderer_ = false;
    // Kept from frame to frame so that drawing allocates nothing once they have grown.
    // See-through shapes of the world (fading props and figures, surf) show their front faces only;
    // see-through particles (dust, smoke, splashes) their far sides too.
    // Fading solid shapes lay down their depth before the see-through pass.
    std::vector<Item> opaque_, shadows_, clear_, fading_, clearParticles_, effects_, casters_, closeCasters_;
    // Low's ground: its sheets, their pieces, and how far the eye sees over it (see groundReach).
    std::vector<GroundSheet> groundSheets_;
    std::vector<Item> groundItems_;
    std::vector<GroundPiece> groundPieces_;
    float groundReach_ = 0, groundY_ = 0;
    std::vector<Instance> instances_;
    std::vector<Batch> opaqueBatches_, shadowBatches_, clearBatches_, fadingBatches_, clearParticleBatches_,
        effectBatches_, casterBatches_, closeCasterBatches_;
};

}  // namespace app

// Everything a front end needs to present one frame, as plain data: the camera, the 3D draw list, light
// and fog, transient effects, the 2D list in the 1280x720 reference space, sound commands and requests to
// the platform. A front end draws and plays this and looks up nothing else.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/audio.h"
#include "platform/engine/input.h"
#include "platform/engine/mat4.h"
#include "platform/engine/surface.h"
#include "platform/engine/ui.h"

namespace engine {

struct CameraView {
    bool valid = false;  // false when the scene has no active camera
    Vec3 eye;
    Quat rotation;
    float fovDegrees = 60, nearPlane = 0.1f, farPlane = 400;
    Color sky{0.07f, 0.08f, 0.09f, 1};
    Mat4 viewProj;
    Vec2 screen{kReferenceWidth, kReferenceHeight};  // the frame's reference space

    // Reference-space point of a world point; false when it lies behind the camera.
    bool project(Vec3 world, Vec2& out) const;
};

struct Lighting {
    Vec3 sunDirection{0, -1, 0};  // normalised
    Color sun{1, 0.96f, 0.88f, 1};
    Color ambient{0.35f, 0.38f, 0.42f, 1};
    Color ground{0.35f, 0.4f, 0.3f, 1};
    Color fog{0.7f, 0.75f, 0.8f, 1};
    float fogDensity = 0.006f;
    // The sky behind everything: a gradient from the horizon (CameraView::sky) up to `skyTop` and the
    // sun's disc in the sun's colour. (Clouds are shapes of the scene.)
    Color skyTop{0.3f, 0.5f, 0.82f, 1};
    float sunDiscDegrees = 0;  // angular radius; 0 draws no disc
    float time = 0;            // seconds, for moving water
};

// Unit meshes the renderers know: a cube, a sphere and its upper half, a cylinder, a disc and a plane
// (all one unit across, centred), placed by the item's model matrix.
// A cone stands on its base (one unit across, one high); a wedge is a box whose top edge runs along x
// at the middle (a roof or a tent).
enum class MeshKind : uint8_t { Box, Sphere, Dome, Cylinder, Disc, Plane, Cone, Wedge };
// Low draws for phones and software renderers (no shadows, fewer pixels); high for the rest.
enum class Quality : uint8_t { Low, High };
// Opaque first, then soft ground shadows, see-through shapes back to front, and glowing effects.
enum class DrawPass : uint8_t { Opaque, Shadow, Clear, Effect };
// What a character's body is doing, for its animation: the kick of a shot (Recoil), working the gun
// (Reload), a flinch from a blow (Flinch), lying still (Dead).
enum class AnimState : uint8_t { None, Idle, Walk, Run, Crouch, Aim, Recoil, Reload, Flinch, Dead };

struct DrawItem {
    MeshKind mesh = MeshKind::Box;
    DrawPass pass = DrawPass::Opaque;
    bool unlit = false;
    // A solid shape drawn see-through while it fades (a prop by the camera, a figure going or gone):
    // only its nearest faces show, so its parts do not darken each other where they overlap.
    bool fading = false;
    AnimState anim = AnimState::None;
    Surface surface = Surface::Plain;
    float animPhase = 0;  // seconds into the state
    float flash = 0;      // 0..1 white of a hit
    Color color;
    Mat4 model;
};

struct ShotEffect {
    Vec3 muzzle, end;
    Vec3 barrel{0, 0, 1};         // the way the drawn barrel points at the muzzle, for the flash
    float age = 0, life = 0.06f;  // seconds
    // Fired from the viewer's own figure; ended in a body rather than in the world.
    bool byPlayer = false, hitBody = false;
};

// A blow that lands on a body.
struct HitEffect {
    Vec3 at;
    bool heavy = false;  // the blow that fells it: a bigger burst
};

// What a shot or a blast throws up where it lands.
enum class ImpactKind : uint8_t { Dust, Sparks, Chips, Splash, Puff, Blast };

// An impact and its particles: each particle's path is a function of the impact's seed and age only
// (see effect_particles.h), so every front end draws the same thing.
struct ImpactEffect {
    Vec3 at;
    Vec3 normal{0, 1, 0};
    ImpactKind kind = ImpactKind::Dust;
    Color tint{0.6f, 0.55f, 0.45f, 1};  // the colour of the dust, chips or smoke, from what was hit
    float age = 0;                      // seconds
    uint32_t seed = 0;
};

struct DamageTaken {
    float amount = 0;  // 0..1 of the red edge, easing off
    std::optional<Vec3> from;
};

// One 2D primitive, in reference space with anchors already resolved, in drawing order.
enum class UiShape : uint8_t { Rect, Ellipse, Ring, Frame, Triangle, Line, Crosshair, Text, Label };
enum class ButtonLook : uint8_t { None, Normal, Hovered, Pressed, Disabled };

struct UiItem {
    UiShape shape = UiShape::Rect;
    Rect rect;  // Rect, Ellipse, Frame, Crosshair, Text; the Ellipse's fill clips at rect.x+rect.w*fill
    Color color;
    float fill = 1;       // Ellipse: share drawn from the left
    float thickness = 0;  // Ring, Frame, Line
    Vec2 a, b, c;         // Triangle corners; Line ends (a, b); Ring and Label centre (a)
    float radius = 0;     // Ring
    std::string text;     // Text, Label
    float fontSize = 0;
    TextAlign align = TextAlign::Center;
    bool wrap = false;
    // A button's look and name, on the item that draws its face, so that input tools can find it.
    ButtonLook button = ButtonLook::None;
    std::string name;
};

// What the game asks of the platform this frame.
struct PlatformRequests {
    bool capturePointer = false;  // take the mouse for looking (false: let it go)
    bool keepScreenOn = false;
    bool silent = false;  // the game is in the background: no sound
    std::vector<std::string> openUrls;
    struct Share {
        std::string text, link;
    };
    std::vector<Share> shares;
    float vibrateSeconds = 0;
    bool quit = false;
};

struct FrameOutput {
    int64_t frame = 0;
    CameraView camera;
    Lighting light;
    std::vector<DrawItem> world;
    std::vector<ShotEffect> shots;
    std::vector<HitEffect> hits;
    std::vector<ImpactEffect> impacts;
    DamageTaken damage;
    std::vector<UiItem> ui;
    std::vector<SoundCommand> sounds;
    float masterVolume = 1;  // the listener volume times the player's master level
    float musicVolume = 1, effectsVolume = 1;
    float ambienceLevel = 1;  // the ambience ducked under gunfire
    Quality quality = Quality::High;
    PlatformRequests requests;

    void clear();
    // A fingerprint of everything above, for comparing the frames of two runs.
    uint64_t digest() const;
};

// What a front end runs: one frame from its input to its output.
class FrameSource {
public:
    virtual ~FrameSource() = default;
    virtual const FrameOutput& step(FrameInput input) = 0;
    // The game asked to stop, or the driver of the run ended it.
    virtual bool finished() const = 0;
};

}  // namespace engine

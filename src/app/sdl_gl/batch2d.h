// Batched 2D drawing in the 1280x720 reference space: triangles, rectangles, ellipses, rings, lines
// and text, from one alpha texture (the text atlas with its white texel). Plain shapes draw with a
// shader that reads no texture (a software renderer pays a filtered look-up on every pixel of a
// panel), text with one that does: a flush draws them in runs of each, in an order that paints every
// pixel as the calls did.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "app/sdl_gl/gl_api.h"
#include "app/sdl_gl/letterbox.h"
#include "app/sdl_gl/text_atlas.h"
#include "platform/engine/ui.h"

namespace app {

class Batch2D {
public:
    using Color = engine::Color;
    using Rect = engine::Rect;
    using Vec2 = engine::Vec2;

    Batch2D() = default;
    ~Batch2D();
    Batch2D(const Batch2D&) = delete;
    Batch2D& operator=(const Batch2D&) = delete;

    bool init(std::string& error);
    // Frees the GL objects; the context must still be current.
    void shutdown();

    // Starts a frame drawn into the letterboxed viewport; re-uploads the atlas when it was re-baked.
    void begin(const Letterbox& drawable, TextAtlas& atlas);
    void flush();
    TextAtlas& atlas() { return *atlas_; }
    // One window pixel in reference units.
    float pixel() const { return 1.0f / scale_; }

    void triangle(Vec2 a, Vec2 b, Vec2 c, Color col);
    void quad(Vec2 a, Vec2 b, Vec2 c, Vec2 d, Color col);
    void rect(const Rect& r, Color col);
    // The ellipse inscribed in `r`, cut off right of `clipRight` (a left-to-right fill).
    void ellipse(const Rect& r, Color col, float clipRight = 1e9f);
    void ring(Vec2 centre, float radius, float thickness, Color col);
    void frame(const Rect& r, float thickness, Color col);
    void line(Vec2 a, Vec2 b, float thickness, Color col);
    // Text wrapped into `box`, aligned horizontally and centred vertically.
    void text(std::string_view s, const Rect& box, float size, Color col, engine::TextAlign align,
              bool wrap = true);
    // One line whose vertical middle sits on `at.y`.
    void label(std::string_view s, Vec2 at, float size, Color col,
               engine::TextAlign align = engine::TextAlign::Center);

    struct Vertex {
        float x, y, u, v, r, g, b, a;
    };
    struct Run {
        GLsizei first, count;
        bool plain;
    };
    // The triangles of `in` (plain where every corner sits on `white`) reordered into `out` as runs for
    // the two shaders: a plain triangle moves ahead of the text before it unless their boxes meet, so
    // that whatever lies over something else still draws after it.
    static void splitRuns(const std::vector<Vertex>& in, Vec2 white, std::vector<Vertex>& out,
                          std::vector<Run>& runs);

private:
    void vertex(Vec2 p, Vec2 uv, Color c) { verts_.push_back({p.x, p.y, uv.x, uv.y, c.r, c.g, c.b, c.a}); }

    GLuint program_ = 0, plainProgram_ = 0, vao_ = 0, vbo_ = 0, texture_ = 0;
    GLsizeiptr capacity_ = 0;
    GLint uXform_ = -1, uTex_ = -1, uPlainXform_ = -1;
    int uploadedGeneration_ = -1;
    TextAtlas* atlas_ = nullptr;
    Vec2 white_;
    float scale_ = 1;
    Vec2 reference_{engine::kReferenceWidth, engine::kReferenceHeight};
    std::vector<Vertex> verts_, ordered_;
    std::vector<Run> runs_;
};

}  // namespace app

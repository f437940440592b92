// The 2D batcher.
#include "app/sdl_gl/batch2d.h"

#include <algorithm>
#include <cmath>

namespace app {

using namespace gl;

namespace {

const char* kVertex = R"(
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec4 uXform;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPos.x * uXform.x + uXform.z, aPos.y * uXform.y + uXform.w, 0.0, 1.0);
}
)";

// The atlas has one channel, read as coverage: it scales only the alpha, and the colour comes from
// the vertex.
const char* kFragment = R"(
precision mediump float;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTex;
layout(location = 0) out vec4 fragColor;
void main() {
    fragColor = vec4(vColor.rgb, vColor.a * texture(uTex, vUv).r);
}
)";

// Shares the vertex shader with the text program, so both place a vertex identically; vUv is
// simply not read.
const char* kPlainFragment = R"(
precision mediump float;
in vec4 vColor;
layout(location = 0) out vec4 fragColor;
void main() { fragColor = vColor; }
)";

constexpr float kTwoPi = 6.2831853f;

}  // namespace

Batch2D::~Batch2D() = default;

// Needs a current GL context. On failure the error text comes from buildProgram, and whatever was
// already created stays in the members for shutdown() to free.
bool Batch2D::init(std::string& error) {
    program_ = buildProgram(kVertex, kFragment, error);
    if (!program_) return false;
    uXform_ = glGetUniformLocation(program_, "uXform");
    uTex_ = glGetUniformLocation(program_, "uTex");
    plainProgram_ = buildProgram(kVertex, kPlainFragment, error);
    if (!plainProgram_) return false;
    uPlainXform_ = glGetUniformLocation(plainProgram_, "uXform");
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    // The vertex array remembers the buffer and these three attributes, so flush() only has to
    // bind it. Offsets of 0, 2 and 4 floats follow the field order of Vertex and must change with
    // it.
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(2 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(4 * sizeof(float)));
    glBindVertexArray(0);
    glGenTextures(1, &texture_);
    return true;
}

void Batch2D::shutdown() {
    if (texture_) glDeleteTextures(1, &texture_);
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
    if (program_) glDeleteProgram(program_);
    if (plainProgram_) glDeleteProgram(plainProgram_);
    // Zeroed names make a second call harmless, and a zero capacity makes the next flush allocate
    // storage for a new buffer.
    texture_ = vbo_ = vao_ = program_ = plainProgram_ = 0;
    capacity_ = 0;
}

// Call before drawing: the shapes need the white texel and text needs the atlas, which is kept by
// pointer and must outlive the frame. Vertices not flushed by then are discarded.
void Batch2D::begin(const Letterbox& lb, TextAtlas& atlas) {
    atlas_ = &atlas;
    scale_ = lb.scale;
    reference_ = lb.reference;
    atlas.bake(lb.scale);
    if (atlas.generation() != uploadedGeneration_ && atlas.width() > 0) {
        glBindTexture(GL_TEXTURE_2D, texture_);
        // Rows are one byte per texel and tightly packed; the default alignment of 4 would misread
        // any width that is not a multiple of 4.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, atlas.width(), atlas.height(), 0, GL_RED, GL_UNSIGNED_BYTE,
                     atlas.pixels().data());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        uploadedGeneration_ = atlas.generation();
    }
    // Read after the bake, so that it belongs to the atlas the texture now holds.
    white_ = atlas.whiteTexel();
    verts_.clear();
}

namespace {

struct Box {
    float x0, y0, x1, y1;
    // The comparisons are strict, so boxes that only share an edge do not meet and do not force a
    // new group.
    bool meets(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
};

}  // namespace

// Take panel A, label 1, panel B, label 2. If B is clear of label 1, the result is two runs: A and
// B, then both labels. If B meets label 1, the group closes first and there are four runs in the
// original order. Order within the plain triangles and within the text never changes, so only
// plain against earlier text needs a check.
void Batch2D::splitRuns(const std::vector<Vertex>& in, Vec2 white, std::vector<Vertex>& out,
                        std::vector<Run>& runs) {
    out.clear();
    runs.clear();
    // A group draws its plain triangles, then its text; the text's boxes, one for each stretch of text
    // triangles that came one after another (a label), are what a later plain triangle must not meet.
    static thread_local std::vector<Vertex> plain, text;
    static thread_local std::vector<Box> textBoxes;
    plain.clear(), text.clear(), textBoxes.clear();
    auto close = [&] {
        for (const std::vector<Vertex>* part : {&plain, &text}) {
            if (part->empty()) continue;
            runs.push_back({GLsizei(out.size()), GLsizei(part->size()), part == &plain});
            out.insert(out.end(), part->begin(), part->end());
        }
        plain.clear(), text.clear(), textBoxes.clear();
    };
    bool lastWasText = false;
    // Steps through whole triangles; one or two leftover vertices at the end would be ignored.
    for (size_t i = 0; i + 2 < in.size(); i += 3) {
        const Vertex* t = &in[i];
        Box box{t[0].x, t[0].y, t[0].x, t[0].y};
        bool isPlain = true;
        for (int k = 0; k < 3; ++k) {
            box = {std::min(box.x0, t[k].x), std::min(box.y0, t[k].y), std::max(box.x1, t[k].x),
                   std::max(box.y1, t[k].y)};
            // Exact float comparison works because triangle() stores white_ itself, with no
            // arithmetic on it.
            isPlain = isPlain && t[k].u == white.x && t[k].v == white.y;
        }
        if (isPlain) {
            // Bounding boxes can meet where the shapes do not. That costs an extra run but never a
            // wrong picture.
            if (std::any_of(textBoxes.begin(), textBoxes.end(), [&](const Box& b) { return b.meets(box); }))
                close();
            plain.insert(plain.end(), t, t + 3);
        } else {
            // Growing one box over a stretch of text keeps the list short. A plain triangle in
            // between starts a new box, so two labels far apart do not claim the space between
            // them.
            if (lastWasText && !textBoxes.empty()) {
                Box& b = textBoxes.back();
                b = {std::min(b.x0, box.x0), std::min(b.y0, box.y0), std::max(b.x1, box.x1),
                     std::max(b.y1, box.y1)};
            } else {
                textBoxes.push_back(box);
            }
            text.insert(text.end(), t, t + 3);
        }
        lastWasText = !isPlain;
    }
    close();
}

void Batch2D::flush() {
    if (verts_.empty()) return;
    splitRuns(verts_, white_, ordered_, runs_);
    // Draw order alone decides what lies on top. Depth writes stay off after this pass, so a later
    // depth clear must turn them on again.
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Maps reference units to clip space with y pointing down: at 1280x720, x 0 and 1280 become -1
    // and 1, while y 0 and 720 become 1 and -1.
    const float xform[4] = {2.0f / reference_.x, -2.0f / reference_.y, -1.0f, 1.0f};
    // Uniforms belong to a program, so each one needs its own copy. The text program goes last
    // because uTex_ is set on it below and the draw loop starts from it.
    glUseProgram(plainProgram_);
    glUniform4f(uPlainXform_, xform[0], xform[1], xform[2], xform[3]);
    glUseProgram(program_);
    glUniform4f(uXform_, xform[0], xform[1], xform[2], xform[3]);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glUniform1i(uTex_, 0);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // The buffer grows and is then rewritten in place, so that no frame allocates.
    const GLsizeiptr bytes = GLsizeiptr(ordered_.size() * sizeof(Vertex));
    if (bytes > capacity_) {
        // Room for twice the need, and at least 4096 vertices: 1000 vertices reserve 4096, 3000
        // reserve 6000.
        capacity_ = std::max<GLsizeiptr>(bytes * 2, 4096 * GLsizeiptr(sizeof(Vertex)));
        glBufferData(GL_ARRAY_BUFFER, capacity_, nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, ordered_.data());
    GLuint bound = program_;
    for (const Run& run : runs_) {
        const GLuint program = run.plain ? plainProgram_ : program_;
        if (program != bound) glUseProgram(program);
        bound = program;
        glDrawArrays(GL_TRIANGLES, run.first, run.count);
    }
    glBindVertexArray(0);
    // Emptied so that a second flush in the same frame does not draw these again.
    verts_.clear();
}

void Batch2D::triangle(Vec2 a, Vec2 b, Vec2 c, Color col) {
    if (col.a <= 0) return;
    vertex(a, white_, col);
    vertex(b, white_, col);
    vertex(c, white_, col);
}

// The corners go round the outline in order, since the shape is split along the diagonal from a to
// c.
void Batch2D::quad(Vec2 a, Vec2 b, Vec2 c, Vec2 d, Color col) {
    triangle(a, b, c, col);
    triangle(a, c, d, col);
}

void Batch2D::rect(const Rect& r, Color col) {
    if (r.w <= 0 || r.h <= 0) return;
    quad({r.x, r.y}, {r.x + r.w, r.y}, {r.x + r.w, r.y + r.h}, {r.x, r.y + r.h}, col);
}

void Batch2D::ellipse(const Rect& r, Color col, float clipRight) {
    if (r.w <= 0 || r.h <= 0 || col.a <= 0 || clipRight <= r.x) return;
    Vec2 c = r.center();
    float rx = r.w / 2, ry = r.h / 2;
    // About one segment for every two window pixels of radius: a radius of 40 at scale 1.5 gives
    // 30. Small shapes keep 24, and large ones stop at 96.
    int segments = std::clamp(int(std::max(rx, ry) * scale_ / 2), 24, 96);
    // Clamping the points of a convex fan to the clip line gives exactly the cut-off shape.
    auto clampX = [&](Vec2 p) { return Vec2{std::min(p.x, clipRight), p.y}; };
    // The centre is clamped too. With the clip line left of it, the fan hangs from that line and
    // the triangles wholly beyond it collapse to no area.
    Vec2 centre = clampX(c);
    Vec2 prev = clampX({c.x + rx, c.y});
    for (int i = 1; i <= segments; ++i) {
        float a = kTwoPi * i / segments;
        Vec2 p = clampX({c.x + rx * std::cos(a), c.y + ry * std::sin(a)});
        triangle(centre, prev, p, col);
        prev = p;
    }
}

void Batch2D::ring(Vec2 c, float radius, float thickness, Color col) {
    if (radius <= 0 || col.a <= 0) return;
    int segments = std::clamp(int(radius * scale_ / 2), 24, 96);
    // Thickness grows inwards from the radius; one as large as the radius gives a filled disc.
    float inner = std::max(0.0f, radius - thickness);
    for (int i = 0; i < segments; ++i) {
        float a0 = kTwoPi * i / segments, a1 = kTwoPi * (i + 1) / segments;
        Vec2 d0{std::cos(a0), std::sin(a0)}, d1{std::cos(a1), std::sin(a1)};
        quad(c + d0 * inner, c + d0 * radius, c + d1 * radius, c + d1 * inner, col);
    }
}

void Batch2D::frame(const Rect& r, float t, Color col) {
    // Opposite strips may touch but not overlap: a 100x20 frame with thickness 15 uses 10, and the
    // side strips, then of zero height, are dropped by rect(). The sides start below the top strip
    // so that a translucent colour is not blended twice at the corners.
    t = std::min({t, r.w / 2, r.h / 2});
    rect({r.x, r.y, r.w, t}, col);
    rect({r.x, r.y + r.h - t, r.w, t}, col);
    rect({r.x, r.y + t, t, r.h - 2 * t}, col);
    rect({r.x + r.w - t, r.y + t, t, r.h - 2 * t}, col);
}

void Batch2D::line(Vec2 a, Vec2 b, float thickness, Color col) {
    Vec2 d = b - a;
    float len = d.length();
    // Too short to have a direction; dividing by the length would blow up.
    if (len < 1e-4f) return;
    Vec2 n{-d.y / len * thickness / 2, d.x / len * thickness / 2};
    quad(a + n, b + n, b - n, a - n, col);
}

void Batch2D::label(std::string_view s, Vec2 at, float size, Color col, engine::TextAlign align) {
    if (!atlas_ || s.empty() || col.a <= 0) return;
    float w = atlas_->measure(s, size);
    float x = align == engine::TextAlign::Left    ? at.x
              : align == engine::TextAlign::Right ? at.x - w
                                                  : at.x - w / 2;
    // Centre the cap height on the point: digits and capitals sit about 0.72 em tall.
    float baseline = at.y + size * 0.36f;
    // Snap the pen to whole window pixels so that glyph edges stay sharp.
    x = std::round(x * scale_) / scale_;
    // At scale 1.5, a baseline of 100.5 is 150.75 pixels, goes to 151 and comes back as about
    // 100.67.
    baseline = std::round(baseline * scale_) / scale_;
    auto glyphs = [&](Vec2 offset, Color c) {
        atlas_->layoutLine(s, size, x + offset.x, baseline + offset.y, [&](const TextAtlas::Glyph& g) {
            vertex({g.x0, g.y0}, {g.s0, g.t0}, c);
            vertex({g.x1, g.y0}, {g.s1, g.t0}, c);
            vertex({g.x1, g.y1}, {g.s1, g.t1}, c);
            vertex({g.x0, g.y0}, {g.s0, g.t0}, c);
            vertex({g.x1, g.y1}, {g.s1, g.t1}, c);
            vertex({g.x0, g.y1}, {g.s0, g.t1}, c);
        });
    };
    // Light text casts a soft dark shadow down and to the right, a whole number of pixels away, so that
    // it reads over bright sky, sand and clouds as well as on panels.
    if (0.299f * col.r + 0.587f * col.g + 0.114f * col.b > 0.5f) {
        // Size 24 at scale 1.5 gives 2.52, rounded to 3 pixels, or 2 reference units. Tiny text
        // would round to 0, so one pixel is the least.
        const float away = std::max(1.0f, std::round(size * 0.07f * scale_)) / scale_;
        // Added before the text so that the glyphs cover it, with an alpha tied to the text's so
        // that both fade together.
        glyphs({away, away}, {0, 0, 0, 0.55f * col.a});
    }
    glyphs({0, 0}, col);
}

void Batch2D::text(std::string_view s, const Rect& box, float size, Color col, engine::TextAlign align,
                   bool wrap) {
    if (!atlas_ || s.empty() || col.a <= 0 || size <= 0) return;
    std::vector<std::string> lines = atlas_->wrap(s, size, wrap ? box.w : 0);
    // A line never runs past its box: one too long for it is drawn smaller.
    if (!wrap && box.w > 0) {
        float widest = 0;
        for (const std::string& line : lines) widest = std::max(widest, atlas_->measure(line, size));
        if (widest > box.w) size *= box.w / widest;
    }
    // Measured after any shrinking, so the spacing fits the size really drawn.
    float lh = atlas_->lineHeight(size);
    // Three lines of height 30 in a box from y 100 to 250 start at 130, with middles at 145, 175
    // and 205. A block taller than its box sticks out equally above and below.
    float top = box.y + box.h / 2 - lh * float(lines.size()) / 2;
    // The anchor must match the alignment passed on, since label() measures each line and offsets
    // it from this point.
    float x = align == engine::TextAlign::Left    ? box.x
              : align == engine::TextAlign::Right ? box.x + box.w
                                                  : box.x + box.w / 2;
    for (size_t i = 0; i < lines.size(); ++i)
        label(lines[i], {x, top + lh * (float(i) + 0.5f)}, size, col, align);
}

}  // namespace app

/*
 * Packs a shape's transform into the flat floats the world shader reads, and tells OpenGL where in
 * a buffer those floats and the mesh vertices lie. place() writes the model and normal matrices
 * together, and modelOf() reads the model back from the same row layout. The attribute functions
 * act on whatever is bound, so fill() goes first: it leaves its vertex array and vertex buffer
 * bound for them.
 */
#include "app/sdl_gl/world_instance.h"

#include <cmath>
#include <cstddef>

#include "app/sdl_gl/world_meshes.h"

namespace app {

using namespace gl;
using engine::Mat4;

namespace {

// The inverse transpose of the model's upper 3x3, for normals under a non-uniform scale.
void normalMatrix(const Mat4& m, float out[9]) {
    float a = m.at(0, 0), b = m.at(0, 1), c = m.at(0, 2);
    float d = m.at(1, 0), e = m.at(1, 1), f = m.at(1, 2);
    float g = m.at(2, 0), h = m.at(2, 1), i = m.at(2, 2);
    // The cofactors carry their signs already. A scale of (2, 1, 1) has determinant 2 and diagonal
    // cofactors 1, 2, 2, so normals are scaled by (0.5, 1, 1).
    float A = e * i - f * h, B = -(d * i - f * g), C = d * h - e * g;
    float D = -(b * i - c * h), E = a * i - c * g, F = -(a * h - b * g);
    float G = b * f - c * e, H = -(a * f - c * d), I = a * e - b * d;
    float det = a * A + b * B + c * C;
    // A model flattened to no volume has no inverse; its normal matrix becomes all zeros instead
    // of infinities.
    float k = std::fabs(det) > 1e-12f ? 1.0f / det : 0.0f;
    // The cofactor matrix over the determinant is the inverse transpose; stored column-major, so the
    // cofactors of one column of the matrix come together.
    out[0] = A * k, out[1] = D * k, out[2] = G * k;
    out[3] = B * k, out[4] = E * k, out[5] = H * k;
    out[6] = C * k, out[7] = F * k, out[8] = I * k;
}

}  // namespace

void place(WorldInstance& in, const Mat4& model) {
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c) in.model[r * 4 + c] = model.at(r, c);
    normalMatrix(model, in.normal);
}

Mat4 modelOf(const WorldInstance& in) {
    // The fourth row is not stored, so it stays as Mat4's constructor leaves it.
    Mat4 model;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c) model.at(r, c) = in.model[r * 4 + c];
    return model;
}

void pointMeshAttributes(GLsizei stride) {
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(MeshVertex, px)));
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(MeshVertex, nx)));
}

void IndexedBuffers::fill(const void* vertices, size_t vertexBytes, const std::vector<unsigned>& indices) {
    if (!vao) {
        glGenVertexArrays(1, &vao);
        glGenBuffers(1, &vbo);
        glGenBuffers(1, &ibo);
    }
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertexBytes), vertices, GL_STATIC_DRAW);
    // The vertex array records this binding, so it must already be bound here.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(unsigned)), indices.data(),
                 GL_STATIC_DRAW);
}

void IndexedBuffers::release() {
    if (vao) glDeleteVertexArrays(1, &vao);
    if (vbo) glDeleteBuffers(1, &vbo);
    if (ibo) glDeleteBuffers(1, &ibo);
    // Zeroed names make a repeated release() do nothing and let fill() create new objects.
    vao = vbo = ibo = 0;
}

void pointInstanceAttributes(const char* base, bool all, GLsizei stride) {
    for (int r = 0; r < 3; ++r)
        glVertexAttribPointer(GLuint(2 + r), 4, GL_FLOAT, GL_FALSE, stride,
                              base + offsetof(WorldInstance, model) + r * 4 * sizeof(float));
    // Locations 5 to 9 keep their earlier pointers here. Enabling the arrays is left to the caller
    // in both cases.
    if (!all) return;
    for (int c = 0; c < 3; ++c)
        glVertexAttribPointer(GLuint(5 + c), 3, GL_FLOAT, GL_FALSE, stride,
                              base + offsetof(WorldInstance, normal) + c * 3 * sizeof(float));
    glVertexAttribPointer(8, 4, GL_FLOAT, GL_FALSE, stride, base + offsetof(WorldInstance, color));
    // Four floats from `flash` on also take in `unlit`, `surface` and `spare`, so these must stay
    // adjacent and in order.
    glVertexAttribPointer(9, 4, GL_FLOAT, GL_FALSE, stride, base + offsetof(WorldInstance, flash));
}

}  // namespace app

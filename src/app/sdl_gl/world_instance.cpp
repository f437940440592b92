#include "app/sdl_gl/world_instance.h"

#include <cstddef>

namespace app {

using namespace gl;

void IndexedBuffers::fill(const void* vertices, size_t vertexBytes, const std::vector<unsigned>& indices) {
    if (!vao) {
        glGenVertexArrays(1, &vao);
        glGenBuffers(1, &vbo);
        glGenBuffers(1, &ibo);
    }
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertexBytes), vertices, GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(unsigned)), indices.data(),
                 GL_STATIC_DRAW);
}

void IndexedBuffers::release() {
    if (vao) glDeleteVertexArrays(1, &vao);
    if (vbo) glDeleteBuffers(1, &vbo);
    if (ibo) glDeleteBuffers(1, &ibo);
    vao = vbo = ibo = 0;
}

void pointInstanceAttributes(const char* base, bool all, GLsizei stride) {
    for (int r = 0; r < 3; ++r)
        glVertexAttribPointer(GLuint(2 + r), 4, GL_FLOAT, GL_FALSE, stride,
                              base + offsetof(WorldInstance, model) + r * 4 * sizeof(float));
    if (!all) return;
    for (int c = 0; c < 3; ++c)
        glVertexAttribPointer(GLuint(5 + c), 3, GL_FLOAT, GL_FALSE, stride,
                              base + offsetof(WorldInstance, normal) + c * 3 * sizeof(float));
    glVertexAttribPointer(8, 4, GL_FLOAT, GL_FALSE, stride, base + offsetof(WorldInstance, color));
    glVertexAttribPointer(9, 4, GL_FLOAT, GL_FALSE, stride, base + offsetof(WorldInstance, flash));
}

}  // namespace app

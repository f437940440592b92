#include "app/sdl_gl/world_instance.h"

#include <cstddef>

namespace app {

using namespace gl;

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

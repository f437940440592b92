// Framebuffer read-back and PNG writing with stb_image_write.
#include "app/sdl_gl_tools/screenshot.h"

#include <cstdint>
#include <vector>

#include "app/sdl_gl/gl_api.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wall"
#pragma GCC diagnostic ignored "-Wextra"
#pragma GCC diagnostic ignored "-Wshadow"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
#pragma GCC diagnostic pop

namespace app {

// Reads the current framebuffer into one buffer, mirrors it into a second of the same size and
// hands that to the PNG writer. A GL context must be current on the calling thread, with the
// wanted frame already drawn. False comes with a reason in `error`, which success leaves
// untouched.
bool writeScreenshot(const std::string& path, int width, int height, std::string& error) {
    if (width <= 0 || height <= 0) {
        error = "nothing to capture (the window has no size)";
        return false;
    }
    std::vector<uint8_t> px(size_t(width) * height * 4);
    // Alignment 1 means no padding between rows, which the row arithmetic below counts on; the
    // setting stays in the GL context afterwards.
    gl::glPixelStorei(GL_PACK_ALIGNMENT, 1);
    gl::glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    // GL's rows run bottom-up; blending leaves alpha below 1 where the canvas was translucent.
    std::vector<uint8_t> flipped(px.size());
    size_t row = size_t(width) * 4;
    for (int y = 0; y < height; ++y) {
        // With height 600, output row 0 takes GL row 599 and row 599 takes row 0.
        const uint8_t* src = &px[size_t(height - 1 - y) * row];
        uint8_t* dst = &flipped[size_t(y) * row];
        for (size_t i = 0; i < row; i += 4) {
            dst[i] = src[i];
            dst[i + 1] = src[i + 1];
            dst[i + 2] = src[i + 2];
            dst[i + 3] = 255;
        }
    }
    if (!stbi_write_png(path.c_str(), width, height, 4, flipped.data(), int(row))) {
        error = "could not write the screenshot " + path;
        return false;
    }
    return true;
}

}  // namespace app

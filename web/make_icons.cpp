// Draws the game's app icons (a gold sight over a viper's chevrons on olive) into the site folder:
// icon-192.png, icon-512.png (also maskable: the drawing keeps inside the middle 80 %) and icon-180.png.
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

struct Colour {
    float r, g, b;
};

Colour mix(Colour a, Colour b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// Distance from p to the segment ab.
float segment(float px, float py, float ax, float ay, float bx, float by) {
    float dx = bx - ax, dy = by - ay;
    float t = std::clamp(((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
    return std::hypot(px - ax - t * dx, py - ay - t * dy);
}

// The icon's colour at (x, y) in [-1, 1], y down.
Colour shade(float x, float y) {
    const Colour olive{0.176f, 0.227f, 0.133f}, dark{0.078f, 0.106f, 0.063f};
    const Colour gold{0.847f, 0.647f, 0.192f}, bone{0.910f, 0.925f, 0.847f};
    float r = std::hypot(x, y);
    Colour c = mix(olive, dark, std::min(1.0f, r / 1.4f));
    // The sight: a ring with four ticks, gaps at the crossing.
    bool ring = std::fabs(r - 0.62f) < 0.045f;
    bool ticks = (std::fabs(x) < 0.035f && std::fabs(y) > 0.48f && std::fabs(y) < 0.78f) ||
                 (std::fabs(y) < 0.035f && std::fabs(x) > 0.48f && std::fabs(x) < 0.78f);
    if (ring || ticks) c = gold;
    // Two chevrons, the upper one larger: the viper's head.
    float v1 = std::min(segment(x, y, -0.34f, -0.26f, 0, 0.06f), segment(x, y, 0.34f, -0.26f, 0, 0.06f));
    float v2 = std::min(segment(x, y, -0.22f, 0.16f, 0, 0.38f), segment(x, y, 0.22f, 0.16f, 0, 0.38f));
    if (v1 < 0.07f || v2 < 0.05f) c = bone;
    return c;
}

bool write(const std::string& path, int size) {
    std::vector<unsigned char> pixels(size_t(size) * size * 4);
    constexpr int kSamples = 4;
    for (int py = 0; py < size; ++py)
        for (int px = 0; px < size; ++px) {
            Colour sum{0, 0, 0};
            for (int sy = 0; sy < kSamples; ++sy)
                for (int sx = 0; sx < kSamples; ++sx) {
                    float x = ((px + (sx + 0.5f) / kSamples) / size) * 2 - 1;
                    float y = ((py + (sy + 0.5f) / kSamples) / size) * 2 - 1;
                    Colour c = shade(x, y);
                    sum = {sum.r + c.r, sum.g + c.g, sum.b + c.b};
                }
            unsigned char* p = &pixels[(size_t(py) * size + px) * 4];
            const float n = kSamples * kSamples;
            p[0] = static_cast<unsigned char>(std::lround(255 * sum.r / n));
            p[1] = static_cast<unsigned char>(std::lround(255 * sum.g / n));
            p[2] = static_cast<unsigned char>(std::lround(255 * sum.b / n));
            p[3] = 255;
        }
    return stbi_write_png(path.c_str(), size, size, 4, pixels.data(), size * 4) != 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_icons OUTPUT_DIR\n");
        return 2;
    }
    for (int size : {180, 192, 512}) {
        std::string path = std::string(argv[1]) + "/icon-" + std::to_string(size) + ".png";
        if (!write(path, size)) {
            std::fprintf(stderr, "make_icons: could not write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}

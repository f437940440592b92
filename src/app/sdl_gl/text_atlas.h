// Text for the canvas: DejaVu Sans baked by stb_truetype into one alpha atlas at a few sizes, at the
// window's pixel scale so that text stays crisp; measuring, word wrapping and glyph quads.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/math.h"

namespace app {

class TextAtlas {
public:
    struct Glyph {
        // Rectangle in reference units relative to the pen on the baseline, and atlas coordinates.
        float x0, y0, x1, y1;
        float s0, t0, s1, t1;
    };

    TextAtlas();
    ~TextAtlas();
    TextAtlas(const TextAtlas&) = delete;
    TextAtlas& operator=(const TextAtlas&) = delete;

    // Where DejaVu Sans is installed (Debian's path first), or empty.
    static std::string findFont();
    // Reads the font file. On failure `error` says which package to install.
    bool load(const std::string& path, std::string& error);

    // Bakes for `pixelsPerUnit` window pixels per reference unit; does nothing when that scale is
    // already baked. Bumps generation() when the pixels change.
    void bake(float pixelsPerUnit);
    int generation() const { return generation_; }
    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<uint8_t>& pixels() const { return pixels_; }
    // Atlas coordinates of a fully opaque texel, for solid shapes drawn with the same texture.
    engine::Vec2 whiteTexel() const { return white_; }

    // Metrics in reference units for text of `size` (em size in reference pixels).
    float ascent(float size) const;
    float lineHeight(float size) const;
    float measure(std::string_view utf8, float size) const;
    // Breaks text into lines at '\n' and, when maxWidth > 0, between words.
    std::vector<std::string> wrap(std::string_view utf8, float size, float maxWidth) const;
    // Calls `emit` for each visible glyph of one line, the pen starting at x on the baseline y.
    // Returns the line's advance width in reference units; `emit` may be empty to measure only.
    float layoutLine(std::string_view utf8, float size, float x, float y,
                     const std::function<void(const Glyph&)>& emit) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::vector<uint8_t> pixels_;
    int width_ = 0, height_ = 0;
    float bakedScale_ = 0;
    int generation_ = 0;
    engine::Vec2 white_;
};

// Decodes one UTF-8 code point at `i` and advances it; malformed bytes read as '?'.
uint32_t decodeUtf8(std::string_view s, size_t& i);

}  // namespace app

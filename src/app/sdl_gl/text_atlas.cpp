// Font loading and baking with stb_truetype.
#include "app/sdl_gl/text_atlas.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wall"
#pragma GCC diagnostic ignored "-Wextra"
#pragma GCC diagnostic ignored "-Wshadow"
#define STB_TRUETYPE_IMPLEMENTATION
#define STB_RECT_PACK_IMPLEMENTATION
#include <stb_rect_pack.h>
#include <stb_truetype.h>
#pragma GCC diagnostic pop

namespace app {

namespace {

// Em sizes in reference pixels that are baked; a text uses the smallest that is not smaller than it.
constexpr std::array<float, 4> kBakedSizes{16, 28, 48, 84};
struct Range {
    int first, count;
};
// Printable ASCII and Latin-1.
constexpr std::array<Range, 2> kRanges{{{32, 95}, {160, 96}}};
// Has to equal the sum of the counts in kRanges, as it is the stride from one baked size to the
// next in the glyph table.
constexpr int kGlyphsPerSize = 95 + 96;
// Rows at the top of the atlas kept for the white texel.
constexpr int kReservedRows = 4;

// stb_truetype trusts the file it reads; a damaged or foreign file must not get that far. Checks the
// sfnt header and that every table the rasteriser needs lies inside the file.
bool plausibleFont(const std::vector<unsigned char>& f) {
    // Font files are big-endian. Neither reader checks bounds, so each use below comes after a
    // size check that covers it.
    auto u16 = [&](size_t at) { return uint32_t(f[at]) << 8 | f[at + 1]; };
    auto u32 = [&](size_t at) { return u16(at) << 16 | u16(at + 2); };
    if (f.size() < 12) return false;
    uint32_t tag = u32(0);
    // Only TrueType outlines pass; OpenType files with CFF outlines and font collections begin
    // with other tags and are refused.
    if (tag != 0x00010000 && tag != 0x74727565 /* true */) return false;
    size_t tables = u16(4);
    // The header takes 12 bytes and each table record 16, so a font with 17 tables needs at least
    // 284 bytes before its records may be read.
    if (12 + tables * 16 > f.size()) return false;
    int needed = 0;
    for (size_t t = 0; t < tables; ++t) {
        size_t rec = 12 + t * 16;
        // Held in 64 bits, so that adding two large 32-bit values cannot wrap round and pass the
        // test below.
        uint64_t offset = u32(rec + 8), length = u32(rec + 12);
        if (offset + length > f.size()) return false;
        std::string name(reinterpret_cast<const char*>(&f[rec]), 4);
        for (const char* n : {"cmap", "head", "hhea", "hmtx", "loca", "glyf", "maxp"})
            if (name == n) ++needed;
    }
    return needed == 7;
}

}  // namespace

struct TextAtlas::Impl {
    // The font info keeps a pointer into these bytes, so they have to stay in place as long as it
    // is used.
    std::vector<unsigned char> ttf;
    stbtt_fontinfo font{};
    int ascent = 0, descent = 0, lineGap = 0;
    // Per baked size: pixel em size and the packed glyphs of every range.
    std::array<float, kBakedSizes.size()> pixelSize{};
    // One block of kGlyphsPerSize glyphs per baked size, the ranges in order within it.
    std::vector<stbtt_packedchar> chars = std::vector<stbtt_packedchar>(kBakedSizes.size() * kGlyphsPerSize);
    float pixelsPerUnit = 1;

    // Place of a code point within one size's block: '~' (126) gives 94, and 233 gives 95 + 73 =
    // 168. Anything outside the ranges falls back to the question mark at 31.
    int glyphIndex(uint32_t cp) const {
        int base = 0;
        for (const Range& r : kRanges) {
            if (cp >= uint32_t(r.first) && cp < uint32_t(r.first + r.count)) return base + int(cp) - r.first;
            base += r.count;
        }
        return '?' - 32;
    }
    // Compares in baked pixels and lets a glyph be enlarged by about 2 percent before moving up:
    // at scale 1, size 28.5 still takes 28, but 30 takes 48. Sizes beyond the largest are scaled
    // up from it.
    size_t pick(float size) const {
        float wanted = size * pixelsPerUnit;
        for (size_t i = 0; i < pixelSize.size(); ++i)
            if (pixelSize[i] >= wanted * 0.98f) return i;
        return pixelSize.size() - 1;
    }
    float emScale(float size) const { return stbtt_ScaleForMappingEmToPixels(&font, size); }
};

TextAtlas::TextAtlas() : impl_(std::make_unique<Impl>()) {}
// Defined here because unique_ptr needs the complete Impl to destroy it.
TextAtlas::~TextAtlas() = default;

std::string TextAtlas::findFont() {
    const char* candidates[] = {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                                "/usr/share/fonts/TTF/DejaVuSans.ttf",
                                "/usr/share/fonts/dejavu/DejaVuSans.ttf"};
    // With an error code, a path that cannot be examined counts as no file instead of throwing.
    std::error_code ec;
    for (const auto& c : candidates)
        if (std::filesystem::is_regular_file(c, ec)) return c;
    return {};
}

// Reads and checks the font and takes its vertical metrics. Glyphs come only with bake(), which
// does nothing while no font bytes are held.
bool TextAtlas::load(const std::string& path, std::string& error) {
    const std::string install = "install it with: sudo apt install fonts-dejavu-core";
    if (path.empty()) {
        error = "the font DejaVu Sans (DejaVuSans.ttf) was not found in /usr/share/fonts; " + install;
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    impl_->ttf.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (!in.good() && !in.eof()) impl_->ttf.clear();
    // The order matters: the check has to pass before stb_truetype sees any of the bytes.
    if (impl_->ttf.empty() || !plausibleFont(impl_->ttf) ||
        !stbtt_InitFont(&impl_->font, impl_->ttf.data(), stbtt_GetFontOffsetForIndex(impl_->ttf.data(), 0))) {
        error = "the font file " + path + " could not be read as a TrueType font; " + install;
        return false;
    }
    stbtt_GetFontVMetrics(&impl_->font, &impl_->ascent, &impl_->descent, &impl_->lineGap);
    return true;
}

void TextAtlas::bake(float pixelsPerUnit) {
    // Clamped before the comparison below, so that a window beyond the limits does not bake the
    // same atlas again and again.
    pixelsPerUnit = std::clamp(pixelsPerUnit, 0.25f, 4.0f);
    // A few percent of scaling does not blur text visibly, and re-baking on every step of a window
    // drag would stall the frames.
    if (impl_->ttf.empty() || (bakedScale_ > 0 && std::fabs(pixelsPerUnit / bakedScale_ - 1) < 0.04f)) return;
    Impl& im = *impl_;
    // Packed into copies first, so that a failed bake leaves the last good atlas in use.
    std::array<float, kBakedSizes.size()> pixelSize{};
    // Whole pixel sizes, at scale 1.5 for example 24, 42, 72 and 126. layoutLine() divides by the
    // size really baked, so the rounding does not change how large text comes out.
    for (size_t i = 0; i < kBakedSizes.size(); ++i)
        pixelSize[i] = std::max(6.0f, std::round(kBakedSizes[i] * pixelsPerUnit));
    std::vector<stbtt_packedchar> chars(im.chars.size());

    // Grow the atlas until every size fits.
    for (int w = 512, h = 512; w <= 8192; (w <= h ? w : h) *= 2) {
        // Width and height double in turn: 512 x 512, 1024 x 512, 1024 x 1024, up to 8192 x 8192.
        // If that fails too, the members stay as they were.
        std::vector<uint8_t> px(size_t(w) * h, 0);
        stbtt_pack_context pc;
        // The packer is given the area below the reserved rows, with the full width as its stride
        // and one texel of padding between glyphs.
        if (!stbtt_PackBegin(&pc, px.data() + size_t(w) * kReservedRows, w, h - kReservedRows, w, 1, nullptr))
            continue;
        std::vector<stbtt_pack_range> ranges;
        for (size_t s = 0; s < kBakedSizes.size(); ++s) {
            int offset = 0;
            for (const Range& r : kRanges) {
                stbtt_pack_range pr{};
                // Asks for the em size rather than the height from ascent to descent, in keeping
                // with emScale(), so that glyphs and line metrics agree.
                pr.font_size = STBTT_POINT_SIZE(pixelSize[s]);
                pr.first_unicode_codepoint_in_range = r.first;
                pr.num_chars = r.count;
                pr.chardata_for_range = &chars[s * kGlyphsPerSize + offset];
                ranges.push_back(pr);
                offset += r.count;
            }
        }
        bool ok = stbtt_PackFontRanges(&pc, im.ttf.data(), 0, ranges.data(), int(ranges.size())) != 0;
        stbtt_PackEnd(&pc);
        if (!ok) continue;
        // The packer wrote below the reserved rows; its coordinates count from there.
        for (auto& c : chars) {
            // Only atlas positions move; the glyph offsets are relative to the pen and baseline
            // and stay.
            c.y0 += kReservedRows;
            c.y1 += kReservedRows;
        }
        im.chars = std::move(chars);
        im.pixelSize = pixelSize;
        im.pixelsPerUnit = pixelsPerUnit;
        for (int y = 0; y < kReservedRows; ++y)
            for (int x = 0; x < kReservedRows; ++x) px[size_t(y) * w + x] = 255;
        pixels_ = std::move(px);
        width_ = w;
        height_ = h;
        // The middle of the 4 x 4 white block, so that linear filtering reads only white texels
        // around it.
        white_ = {2.0f / w, 2.0f / h};
        bakedScale_ = pixelsPerUnit;
        // Moves on only after a successful bake, when the pixels and all texture coordinates have
        // changed together.
        ++generation_;
        return;
    }
}

float TextAtlas::ascent(float size) const {
    return impl_->ascent * impl_->emScale(size);
}

float TextAtlas::lineHeight(float size) const {
    // The font's descent is normally negative, below the baseline, so subtracting it adds to the
    // height.
    return (impl_->ascent - impl_->descent + impl_->lineGap) * impl_->emScale(size);
}

// Walks the pen along one line with its baseline at y, emits a quad per visible glyph and returns
// the advance width in reference units. It knows no line breaks: a newline would come out as a
// question mark, so wrap() splits the text first.
float TextAtlas::layoutLine(std::string_view s, float size, float x, float y,
                            const std::function<void(const Glyph&)>& emit) const {
    if (width_ == 0) return 0;
    const Impl& im = *impl_;
    size_t which = im.pick(size);
    // Baked pixels to reference units at the requested size.
    float k = size / im.pixelSize[which];
    const stbtt_packedchar* chars = &im.chars[which * kGlyphsPerSize];
    float pen = 0;
    for (size_t i = 0; i < s.size();) {
        uint32_t cp = decodeUtf8(s, i);
        if (cp == '\t') cp = ' ';
        const stbtt_packedchar& c = chars[im.glyphIndex(cp)];
        // A space has an empty box: it moves the pen but emits nothing. measure() passes no
        // callback and gets the width alone.
        if (c.x1 > c.x0 && emit) {
            Glyph g;
            g.x0 = x + (pen + c.xoff) * k;
            g.y0 = y + c.yoff * k;
            g.x1 = x + (pen + c.xoff2) * k;
            g.y1 = y + c.yoff2 * k;
            g.s0 = float(c.x0) / width_;
            g.t0 = float(c.y0) / height_;
            g.s1 = float(c.x1) / width_;
            g.t1 = float(c.y1) / height_;
            emit(g);
        }
        pen += c.xadvance;
    }
    return pen * k;
}

float TextAtlas::measure(std::string_view s, float size) const {
    return layoutLine(s, size, 0, 0, nullptr);
}

// Breaks at newlines, then fills each line with as many words as fit. A maxWidth of 0 or less
// leaves only the newlines, and a word wider than maxWidth keeps a line to itself and sticks out.
std::vector<std::string> TextAtlas::wrap(std::string_view s, float size, float maxWidth) const {
    std::vector<std::string> lines;
    size_t start = 0;
    // The end of the text counts as a start too, so an empty text gives one empty line and "a\n"
    // gives "a" and an empty line.
    while (start <= s.size()) {
        size_t nl = s.find('\n', start);
        std::string_view para =
            s.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start);
        if (maxWidth <= 0 || measure(para, size) <= maxWidth) {
            lines.emplace_back(para);
        } else {
            std::string line;
            size_t i = 0;
            while (i < para.size()) {
                size_t sp = para.find(' ', i);
                std::string_view word =
                    para.substr(i, sp == std::string_view::npos ? std::string_view::npos : sp - i);
                // Two spaces in a row yield an empty word, which puts the second space back into
                // the line.
                std::string candidate = line.empty() ? std::string(word) : line + " " + std::string(word);
                if (!line.empty() && measure(candidate, size) > maxWidth) {
                    lines.push_back(line);
                    line = std::string(word);
                } else {
                    line = candidate;
                }
                if (sp == std::string_view::npos) break;
                i = sp + 1;
            }
            lines.push_back(line);
        }
        if (nl == std::string_view::npos) break;
        start = nl + 1;
    }
    return lines;
}

// Reads the character at i, which has to be inside s, and moves i past it. Bad input gives a
// question mark and moves on by one byte, so a caller's loop still ends.
uint32_t decodeUtf8(std::string_view s, size_t& i) {
    unsigned char b = static_cast<unsigned char>(s[i]);
    if (b < 0x80) {
        ++i;
        return b;
    }
    int extra = (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
    if (extra < 0 || i + extra >= s.size()) {
        ++i;
        return '?';
    }
    // Keeps the lead byte's payload: 5, 4 or 3 bits for 1, 2 or 3 further bytes. The bytes C3 A9
    // give 3, then 3 * 64 + 41 = 233.
    uint32_t cp = b & (0x3f >> extra);
    for (int k = 1; k <= extra; ++k) {
        unsigned char c = static_cast<unsigned char>(s[i + k]);
        // Skips just the lead byte, so that a valid character right after a broken sequence is
        // still read.
        if ((c & 0xc0) != 0x80) {
            ++i;
            return '?';
        }
        cp = (cp << 6) | (c & 0x3f);
    }
    i += extra + 1;
    return cp;
}

}  // namespace app

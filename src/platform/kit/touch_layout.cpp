// Reading and writing the touch layout string.
#include "platform/kit/touch_layout.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace kit {

namespace {

// Keeps empty pieces: "a,,b" gives three, and an empty string gives one empty piece. The pieces
// are views into `s`, so its text must outlive them.
std::vector<std::string_view> split(std::string_view s, char sep) {
    std::vector<std::string_view> out;
    size_t start = 0;
    // `<=` lets a separator at the very end yield a last empty piece; after the final piece
    // `start` is size + 1, which ends the loop.
    while (start <= s.size()) {
        size_t end = s.find(sep, start);
        if (end == std::string_view::npos) end = s.size();
        out.push_back(s.substr(start, end - start));
        start = end + 1;
    }
    return out;
}

// Leaves `out` untouched on failure.
bool number(std::string_view s, float& out) {
    // strtof needs a terminated string, which a view into the layout text is not.
    std::string text(s);
    char* end = nullptr;
    float v = std::strtof(text.c_str(), &end);
    // The whole field must be consumed, so "0.5x" fails; NaN is refused because the clamps in
    // parse would let it through.
    if (text.empty() || end != text.c_str() + text.size() || !std::isfinite(v)) return false;
    out = v;
    return true;
}

// Four significant digits, so 0.123456 is written as 0.1235.
std::string shortNumber(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.4g", double(v));
    return buf;
}

}  // namespace

// A malformed entry is skipped on its own and the rest still load; out-of-range numbers are
// clamped instead.
TouchLayout TouchLayout::parse(std::string_view text) {
    TouchLayout layout;
    for (std::string_view entry : split(text, ';')) {
        size_t colon = entry.find(':');
        if (colon == std::string_view::npos || colon == 0) continue;
        std::vector<std::string_view> fields = split(entry.substr(colon + 1), ',');
        if (fields.size() != 4) continue;
        float v[4];
        if (!std::all_of(fields.begin(), fields.end(),
                         [&, i = 0](std::string_view f) mutable { return number(f, v[i++]); }))
            continue;
        TouchPlacement p;
        p.share = {std::clamp(v[0], 0.0f, 1.0f), std::clamp(v[1], 0.0f, 1.0f)};
        p.size = std::clamp(v[2], TouchPlacement::kMinSize, TouchPlacement::kMaxSize);
        p.opacity = std::clamp(v[3], TouchPlacement::kMinOpacity, TouchPlacement::kMaxOpacity);
        // A label that appears twice keeps its last valid entry.
        layout.placed[std::string(entry.substr(0, colon))] = p;
    }
    return layout;
}

// The field order must match the indices parse reads.
std::string TouchLayout::format() const {
    std::string out;
    for (const auto& [label, p] : placed) {
        if (!out.empty()) out += ';';
        out += label + ':' + shortNumber(p.share.x) + ',' + shortNumber(p.share.y) + ',' +
               shortNumber(p.size) + ',' + shortNumber(p.opacity);
    }
    return out;
}

}  // namespace kit

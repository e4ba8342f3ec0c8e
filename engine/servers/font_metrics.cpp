#include "engine/servers/font_metrics.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace engine {

namespace {

// Big-endian readers that answer 0 past the end (a damaged file reads as
// having no metrics, never out of bounds).
uint32_t u32(std::string_view b, size_t at) {
    if (at + 4 > b.size()) {
        return 0;
    }
    auto c = [&](size_t i) { return static_cast<uint32_t>(static_cast<unsigned char>(b[at + i])); };
    return (c(0) << 24) | (c(1) << 16) | (c(2) << 8) | c(3);
}
uint16_t u16(std::string_view b, size_t at) {
    if (at + 2 > b.size()) {
        return 0;
    }
    return static_cast<uint16_t>((static_cast<unsigned char>(b[at]) << 8) |
                                 static_cast<unsigned char>(b[at + 1]));
}
int16_t s16(std::string_view b, size_t at) {
    return static_cast<int16_t>(u16(b, at));
}

constexpr uint32_t tag(const char (&t)[5]) {
    return (uint32_t(uint8_t(t[0])) << 24) | (uint32_t(uint8_t(t[1])) << 16) |
           (uint32_t(uint8_t(t[2])) << 8) | uint32_t(uint8_t(t[3]));
}

// FreeType's 16.16 fixed-point helpers, rounding as it does.
int64_t divFix(int64_t a, int64_t b) {
    bool negative = (a < 0) != (b < 0);
    uint64_t q = ((static_cast<uint64_t>(std::llabs(a)) << 16) + static_cast<uint64_t>(std::llabs(b)) / 2) /
                 static_cast<uint64_t>(std::llabs(b));
    return negative ? -static_cast<int64_t>(q) : static_cast<int64_t>(q);
}
int64_t mulFix(int64_t a, int64_t b) {
    bool negative = (a < 0) != (b < 0);
    uint64_t r = (static_cast<uint64_t>(std::llabs(a)) * static_cast<uint64_t>(std::llabs(b)) + 0x8000) >> 16;
    return negative ? -static_cast<int64_t>(r) : static_cast<int64_t>(r);
}

} // namespace

FontMetrics FontMetrics::read(std::string_view b, int faceIndex) {
    FontMetrics m;
    size_t face = 0;
    if (u32(b, 0) == tag("ttcf")) {
        uint32_t count = u32(b, 8);
        if (faceIndex < 0 || static_cast<uint32_t>(faceIndex) >= count) {
            return m;
        }
        face = u32(b, 12 + 4 * static_cast<size_t>(faceIndex));
    } else if (faceIndex != 0) {
        return m;
    }
    uint16_t tables = u16(b, face + 4);
    size_t head = 0, hhea = 0, os2 = 0, post = 0;
    for (size_t i = 0; i < tables; ++i) {
        size_t record = face + 12 + 16 * i;
        uint32_t t = u32(b, record);
        size_t offset = u32(b, record + 8);
        if (t == tag("head")) {
            head = offset;
        } else if (t == tag("hhea")) {
            hhea = offset;
        } else if (t == tag("OS/2")) {
            os2 = offset;
        } else if (t == tag("post")) {
            post = offset;
        }
    }
    if (head == 0 || hhea == 0) {
        return m;
    }
    m.unitsPerEm = u16(b, head + 18);
    m.ascender = s16(b, hhea + 4);
    m.descender = s16(b, hhea + 6);
    // FreeType's order when the horizontal header has no metrics: the
    // typographic ones, else the Windows ones.
    if (m.ascender == 0 && m.descender == 0 && os2 != 0) {
        m.ascender = s16(b, os2 + 68);
        m.descender = s16(b, os2 + 70);
        if (m.ascender == 0 && m.descender == 0) {
            m.ascender = u16(b, os2 + 74);
            m.descender = -static_cast<int>(u16(b, os2 + 76));
        }
    }
    if (post != 0) {
        m.underlinePosition = s16(b, post + 8);
        m.underlineThickness = s16(b, post + 10);
    }
    if (m.underlineThickness <= 0 || m.underlinePosition >= 0) {
        // No usable underline in the font: a tenth of an em below the
        // baseline, a twentieth thick.
        m.underlinePosition = -m.unitsPerEm / 10;
        m.underlineThickness = std::max(1, m.unitsPerEm / 20);
    }
    return m;
}

int FontMetrics::ascentPixels(int size) const {
    if (!isValid()) {
        return static_cast<int>(std::ceil(0.93 * size)); // the fallback face, DejaVu Sans
    }
    int64_t yScale = divFix(int64_t(size) * 64, unitsPerEm);
    int64_t ascent26 = mulFix(ascender, yScale);
    return static_cast<int>((ascent26 + 63) >> 6); // rounded up to whole pixels
}

float FontMetrics::underlineOffsetPixels(int size) const {
    // Never closer to the baseline than one pixel, so it never touches it.
    float em = isValid() ? static_cast<float>(-underlinePosition) / static_cast<float>(unitsPerEm) : 0.1f;
    return std::max(1.0f, std::round(em * static_cast<float>(size)));
}

float FontMetrics::underlineThicknessPixels(int size) const {
    float em = isValid() ? static_cast<float>(underlineThickness) / static_cast<float>(unitsPerEm) : 0.05f;
    return std::max(1.0f, std::round(em * static_cast<float>(size)));
}

} // namespace engine

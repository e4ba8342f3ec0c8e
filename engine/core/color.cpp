/*
 * Converts colours between float channels, packed 32-bit values and hex text. Text goes through
 * parseHtml, which yields nothing for malformed input, and fromHtml adds an assertion on top. In
 * the other direction toHtml formats the number that toRgba32 packs, so both clamp and round
 * alike, and text keeps only 8 bits per channel.
 */
#include "engine/core/color.h"

#include "engine/core/assert.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace engine {

namespace {

int hexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// Unsigned, so that the shift by 24 in toRgba32 cannot overflow a signed int. 0.5 gives 127.5,
// which rounds to 128 (0x80).
uint32_t channel8(float v) {
    return static_cast<uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

} // namespace

std::optional<Color> Color::parseHtml(std::string_view html) {
    if (!html.empty() && html.front() == '#') {
        html.remove_prefix(1);
    }
    int digits[8];
    // Must come before the loop, as it bounds the index into `digits`.
    if (html.size() != 3 && html.size() != 6 && html.size() != 8) {
        return std::nullopt;
    }
    for (size_t i = 0; i < html.size(); ++i) {
        digits[i] = hexDigit(html[i]);
        if (digits[i] < 0) {
            return std::nullopt;
        }
    }
    // Doubling a hex digit is multiplying it by 17: "a" is 10, and 170 is 0xaa.
    if (html.size() == 3) {
        return fromRgba8(digits[0] * 17, digits[1] * 17, digits[2] * 17);
    }
    int a = html.size() == 8 ? digits[6] * 16 + digits[7] : 255;
    return fromRgba8(digits[0] * 16 + digits[1], digits[2] * 16 + digits[3], digits[4] * 16 + digits[5], a);
}

Color Color::fromHtml(std::string_view html) {
    std::optional<Color> c = parseHtml(html);
    ENGINE_ASSERT(c.has_value(), "Color::fromHtml: malformed colour " + std::string(html));
    return *c;
}

uint32_t Color::toRgba32() const {
    return channel8(r) << 24 | channel8(g) << 16 | channel8(b) << 8 | channel8(a);
}

std::string Color::toHtml(bool withAlpha) const {
    char buf[9];
    uint32_t v = toRgba32();
    if (withAlpha) {
        std::snprintf(buf, sizeof buf, "%08x", v);
    } else {
        // The shift drops alpha and leaves 24 bits, so six digits are enough.
        std::snprintf(buf, sizeof buf, "%06x", v >> 8);
    }
    return buf;
}

bool Color::isEqualApprox(const Color& o, float epsilon) const {
    return std::fabs(r - o.r) <= epsilon && std::fabs(g - o.g) <= epsilon && std::fabs(b - o.b) <= epsilon &&
           std::fabs(a - o.a) <= epsilon;
}

} // namespace engine

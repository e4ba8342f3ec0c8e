/*
 * Turns UTF-8 into code points and back with bit operations alone. Both directions put U+FFFD in
 * place of what has no valid form, so whatever is decoded can be encoded again.
 */
#include "engine/servers/utf8.h"

namespace engine {

std::u32string decodeUtf8(std::string_view s) {
    std::u32string out;
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        auto c = static_cast<unsigned char>(s[i]);
        size_t extra = 0;
        char32_t cp = c;
        // The lead byte's top bits tell how many bytes follow, and its low bits start the value:
        // C3 A9 gives 3, then (3 << 6) | 0x29 = 0xE9, "é".
        if (c >= 0x80) {
            if ((c >> 5) == 0x6) {
                extra = 1;
                cp = c & 0x1F;
            } else if ((c >> 4) == 0xE) {
                extra = 2;
                cp = c & 0x0F;
            } else if ((c >> 3) == 0x1E) {
                extra = 3;
                cp = c & 0x07;
            } else {
                out.push_back(U'\uFFFD');
                ++i;
                continue;
            }
        }
        // Settled first, so that a sequence cut off at the end is not read past the text.
        bool ok = i + extra < s.size();
        for (size_t k = 1; ok && k <= extra; ++k) {
            auto n = static_cast<unsigned char>(s[i + k]);
            ok = (n & 0xC0) == 0x80;
            cp = (cp << 6) | (n & 0x3F);
        }
        // The least value that needs each length, by `extra`: C0 80 decodes to 0, below 0x80, so
        // this overlong form is refused.
        static constexpr char32_t LEAST[4] = {0, 0x80, 0x800, 0x10000};
        ok = ok && cp >= LEAST[extra] && cp <= 0x10FFFF && (cp < 0xD800 || cp > 0xDFFF);
        if (!ok) {
            out.push_back(U'\uFFFD');
            ++i;
            continue;
        }
        out.push_back(cp);
        i += extra + 1;
    }
    return out;
}

void appendUtf8(std::string& out, char32_t cp) {
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        cp = U'\uFFFD';
    }
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        // U+20AC becomes E2 82 AC: its top 4 bits, then 6 and 6.
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

} // namespace engine

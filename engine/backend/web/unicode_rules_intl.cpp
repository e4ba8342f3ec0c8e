// The browser build's Unicode rules: the page's String.prototype.toLowerCase
// (locale-independent full case mapping, as ICU's root locale) and
// Intl.PluralRules, both on the CLDR data the browser already has. Compiled
// into engine_servers in place of unicode_rules_icu.cpp (see
// engine/CMakeLists.txt).
#include "engine/servers/unicode_rules.h"

#include <emscripten.h>

#include <vector>

// Both write the UTF-8 result into `out` when it fits in `capacity` bytes
// (with its terminator) and give the length the result needs, so a caller
// with too small a buffer can ask again. The input is read by its length
// (a NUL byte is a character like any other); the browser's decoder turns
// bytes that are not UTF-8 into U+FFFD.
EM_JS(int, web_lower_case, (const char* text, int length, char* out, int capacity), {
    var lowered = new TextDecoder().decode(HEAPU8.subarray(text, text + length)).toLowerCase();
    var need = lengthBytesUTF8(lowered);
    if (need < capacity) {
        stringToUTF8(lowered, out, capacity);
    }
    return need;
});

EM_JS(int, web_plural_category, (const char* locale, int length, double count, char* out, int capacity), {
    var category = "other";
    try {
        // "ru_RU" is "ru-RU" to the browser; a tag it cannot read throws.
        // No locale is the root locale, whose only category is "other" (a
        // browser would take its own language for it).
        var tag = UTF8ToString(locale, length).split("_").join("-");
        if (tag) {
            category = new Intl.PluralRules(tag).select(count);
        }
    } catch (e) {
        category = "other";
    }
    var need = lengthBytesUTF8(category);
    if (need < capacity) {
        stringToUTF8(category, out, capacity);
    }
    return need;
});

namespace {

template <typename Call> std::string callForText(std::size_t guess, Call call) {
    std::vector<char> buffer(guess + 1);
    int need = call(buffer.data(), static_cast<int>(buffer.size()));
    if (need >= static_cast<int>(buffer.size())) {
        buffer.assign(static_cast<std::size_t>(need) + 1, '\0');
        need = call(buffer.data(), static_cast<int>(buffer.size()));
    }
    return std::string(buffer.data(), static_cast<std::size_t>(need));
}

} // namespace

namespace engine {

std::string UnicodeRules::lowerCase(std::string_view utf8) {
    return callForText(utf8.size() + 8, [&](char* out, int capacity) {
        return web_lower_case(utf8.data(), static_cast<int>(utf8.size()), out, capacity);
    });
}

std::string UnicodeRules::pluralCategory(std::string_view locale, double count) {
    std::string category = callForText(8, [&](char* out, int capacity) {
        return web_plural_category(locale.data(), static_cast<int>(locale.size()), count, out, capacity);
    });
    return category.empty() ? "other" : category;
}

} // namespace engine

// The same rules for the page's own checks (the browser build's end-to-end
// test asks them through Module.ccall): natively the unit tests cover ICU,
// but only a browser has these. Each returns a buffer kept until its next
// call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* tumblepaw_lower_case(const char* utf8) {
    static std::string result;
    result = engine::UnicodeRules::lowerCase(utf8);
    return result.c_str();
}

extern "C" EMSCRIPTEN_KEEPALIVE const char* tumblepaw_plural_category(const char* locale, double count) {
    static std::string result;
    result = engine::UnicodeRules::pluralCategory(locale, count);
    return result.c_str();
}

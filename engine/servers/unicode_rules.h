#pragma once
// The Unicode rules the engine and the game lean on: locale-independent
// lower-casing (stable ids from names in any script) and the plural
// category a language gives a number. Natively ICU keeps them
// (unicode_rules_icu.cpp); the browser build asks the page's own Intl
// (backend/web/unicode_rules_intl.cpp), which carries the same CLDR data,
// instead of shipping ICU's tables in the download.

#include <string>
#include <string_view>

namespace engine {

class UnicodeRules {
public:
    // Full Unicode lower-casing under the root locale (no language's special
    // rules): "ÉTÉ Дом" gives "été дом". Bytes that are not UTF-8 read as
    // U+FFFD.
    static std::string lowerCase(std::string_view utf8);
    // The CLDR plural category ("zero", "one", "two", "few", "many",
    // "other") the rules of a locale ("ru_RU", "ja") give a number; "other"
    // for a locale without rules.
    static std::string pluralCategory(std::string_view locale, double count);
};

} // namespace engine

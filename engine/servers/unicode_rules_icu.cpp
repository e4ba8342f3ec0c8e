/*
 * Answers both Unicode questions with ICU, converting between UTF-8 and ICU's own strings at the
 * edges and keeping no state between calls.
 */
#include "engine/servers/unicode_rules.h"

#include <unicode/locid.h>
#include <unicode/plurrule.h>
#include <unicode/unistr.h>

#include <cstdint>
#include <memory>

namespace engine {

std::string UnicodeRules::lowerCase(std::string_view utf8) {
    icu::UnicodeString text =
        icu::UnicodeString::fromUTF8(icu::StringPiece(utf8.data(), static_cast<int32_t>(utf8.size())));
    // The root locale is named because ICU otherwise lower-cases by the default locale, and under
    // Turkish rules "I" becomes a dotless "ı".
    text.toLower(icu::Locale::getRoot());
    std::string lowered;
    text.toUTF8String(lowered);
    return lowered;
}

std::string UnicodeRules::pluralCategory(std::string_view locale, double count) {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::PluralRules> rules(
        icu::PluralRules::forLocale(icu::Locale(std::string(locale).c_str()), status));
    if (U_FAILURE(status) || !rules) {
        return "other";
    }
    std::string category;
    rules->select(count).toUTF8String(category);
    return category.empty() ? "other" : category;
}

} // namespace engine

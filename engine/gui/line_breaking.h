#pragma once
// LineBreaking: where wrapped text may start a new line. Words are runs
// between spaces; scripts written without spaces (Chinese, Japanese, Korean)
// may break between any two characters, except where the usual CJK rules
// forbid it: closing brackets and punctuation, small kana, the prolonged
// sound mark and iteration marks never start a line, and an opening bracket
// never ends one. Labels and rich text both ask these questions, so a text
// wraps the same way in either.

#include <cstddef>
#include <string_view>

namespace engine {

// Decodes the code point starting at byte `i` of UTF-8 text and moves `i`
// past it. A truncated sequence reads as what its bytes give.
char32_t nextCodePoint(std::string_view text, std::size_t& i);
// The first and the last code point of UTF-8 text (0 for empty text).
char32_t firstCodePoint(std::string_view text);
char32_t lastCodePoint(std::string_view text);

// A character of a script written without spaces: a line may break before
// and after it (unless the rules below say otherwise).
bool breaksAnywhere(char32_t cp);
// Closing brackets and quotes, commas, stops, ! ?, small kana, ー, 々 and the
// like: a line must not begin with one.
bool cannotStartLine(char32_t cp);
// Opening brackets and quotes: a line must not end with one.
bool cannotEndLine(char32_t cp);
// Whether a line may break between two adjacent pieces of text that have no
// space between them (`before` ends where `after` starts).
bool mayBreakBetween(std::string_view before, std::string_view after);

} // namespace engine

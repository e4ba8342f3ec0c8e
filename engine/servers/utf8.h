#pragma once
// UTF-8 text and its code points, as the text drawing and measuring read it
// and as text from outside (a song's tags) is turned into it.

#include <string>
#include <string_view>

namespace engine {

// A malformed or cut-off sequence (an overlong form, a surrogate, past
// U+10FFFF included) reads as one U+FFFD for its first byte, and the reading
// goes on with the next byte.
std::u32string decodeUtf8(std::string_view utf8);

// Appends the code point's UTF-8 form (a surrogate or a value past U+10FFFF
// as U+FFFD).
void appendUtf8(std::string& out, char32_t cp);

} // namespace engine

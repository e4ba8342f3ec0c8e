#pragma once
// Code points of UTF-8 text, as the text drawing and measuring read it.

#include <string>
#include <string_view>

namespace engine {

// A malformed or cut-off sequence reads as one U+FFFD for its first byte,
// and the reading goes on with the next byte.
std::u32string decodeUtf8(std::string_view utf8);

} // namespace engine

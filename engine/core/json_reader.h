#pragma once
// JsonReader: the one way the game reads a JSON text (beatmaps, the fonts
// table, themes and style boxes, translations, the save). Every one of those
// texts comes from outside the program, so the reader refuses a document
// nested deeper than MAX_DEPTH arrays and objects: copying, printing or
// comparing such a value recurses once per level, and a few hundred
// thousand levels (a file of a few hundred kilobytes) overflow the stack.
// No real file of the game comes near the limit (a beatmap nests four deep).
//
// It also gives bounded excerpts of values and texts for problem lines, so
// that a line never quotes a whole (possibly huge) value.

#include "engine/core/variant.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

class JsonReader {
public:
    // Arrays and objects inside one another, the outermost counting as one.
    static constexpr int MAX_DEPTH = 64;
    // The longest excerpt a problem line quotes.
    static constexpr std::size_t EXCERPT_CHARS = 60;

    struct Result {
        // The document; a discarded value when the text was refused.
        Variant value = Variant(Variant::value_t::discarded);
        // Why the text was refused ("is not valid JSON", ...), empty when read.
        std::string error;
        bool ok() const { return error.empty(); }
    };

    // Reads a whole text as one JSON document.
    static Result parse(std::string_view text);

    // The JSON text of `value`, cut to at most `maxChars` characters (the
    // last three of them "...") when it is longer. It never builds more than
    // about `maxChars` characters, however large the value.
    static std::string excerpt(const Variant& value, std::size_t maxChars = EXCERPT_CHARS);
    // `text` cut the same way, at a character boundary of UTF-8.
    static std::string excerptText(std::string_view text, std::size_t maxChars = EXCERPT_CHARS);
};

} // namespace engine

#pragma once
// The BBCode subset rich-text labels read: [b], [i], [color=#rrggbb or a
// name] and [url] / [url=target]. Tags nest; a tag that is not of the subset,
// or a closing tag that closes nothing open, stays in the text as written.
// Unclosed tags run to the end.

#include "engine/core/color.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct RichTextSpan {
    std::string text;
    bool bold = false;
    bool italic = false;
    std::optional<Color> color;
    // The link's target when the span is inside [url]; empty otherwise.
    std::string url;
    bool isLink() const { return linkDepth > 0; }
    int linkDepth = 0;

    bool sameStyle(const RichTextSpan& o) const {
        return bold == o.bold && italic == o.italic && color == o.color && url == o.url &&
               linkDepth == o.linkDepth;
    }
};

// Parses BBCode into spans of equal style, in order; adjacent spans of the
// same style are merged. [url]text[/url] links to its own text.
std::vector<RichTextSpan> parseBbcode(std::string_view bbcode);

// The text without its tags.
std::string bbcodePlainText(const std::vector<RichTextSpan>& spans);

} // namespace engine

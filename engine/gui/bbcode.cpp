/*
 * Scans the source from left to right, cutting it at square brackets, and keeps a stack of the
 * open tags. Text between tags goes to emit, which gives it the style of the whole stack and joins
 * it to the previous span when the two match. Tags that are not understood go through emit too, as
 * plain text. A link also puts down an empty span to mark its start, and spans left without text
 * are dropped at the end.
 */
#include "engine/gui/bbcode.h"

#include <algorithm>
#include <map>

namespace engine {

namespace {

std::optional<Color> namedColor(std::string_view name) {
    // The transparent comparator lets find take a string_view without building a std::string.
    // Names match exactly, so "Red" is not found here and goes on to parseHtml.
    static const std::map<std::string, Color, std::less<>> names = {
        {"white", {1, 1, 1, 1}},         {"black", {0, 0, 0, 1}},
        {"red", {1, 0, 0, 1}},           {"green", {0, 1, 0, 1}},
        {"blue", {0, 0, 1, 1}},          {"yellow", {1, 1, 0, 1}},
        {"gray", {0.5f, 0.5f, 0.5f, 1}}, {"grey", {0.5f, 0.5f, 0.5f, 1}},
        {"aqua", {0, 1, 1, 1}},          {"purple", {0.63f, 0.13f, 0.94f, 1}},
        {"orange", {1, 0.65f, 0, 1}},    {"pink", {1, 0.75f, 0.8f, 1}},
    };
    if (auto it = names.find(name); it != names.end()) {
        return it->second;
    }
    return Color::parseHtml(name);
}

struct Open {
    std::string tag;
    std::optional<Color> color;
    std::string url;
    // [url]text[/url]: the target is the text, known at the closing tag.
    size_t firstSpan = 0;
    bool urlFromText = false;
};

} // namespace

std::vector<RichTextSpan> parseBbcode(std::string_view src) {
    std::vector<RichTextSpan> spans;
    std::vector<Open> stack;

    // Walks the stack from the outermost tag to the innermost, so the inner one wins: in
    // [color=red][color=blue]x the x is blue.
    auto style = [&] {
        RichTextSpan s;
        for (const Open& o : stack) {
            if (o.tag == "b") {
                s.bold = true;
            } else if (o.tag == "i") {
                s.italic = true;
            } else if (o.tag == "color") {
                s.color = o.color;
            } else if (o.tag == "url") {
                s.url = o.url;
                // Counted apart from the url because a bare [url] has an empty target until it
                // closes; the depth alone keeps its text from merging with the text before it.
                ++s.linkDepth;
            }
        }
        return s;
    };
    auto emit = [&](std::string_view text) {
        if (text.empty()) {
            return;
        }
        RichTextSpan s = style();
        if (!spans.empty() && spans.back().sameStyle(s)) {
            spans.back().text.append(text);
        } else {
            s.text = std::string(text);
            spans.push_back(std::move(s));
        }
    };

    size_t i = 0;
    while (i < src.size()) {
        size_t open = src.find('[', i);
        if (open == std::string_view::npos) {
            emit(src.substr(i));
            break;
        }
        emit(src.substr(i, open - i));
        size_t close = src.find(']', open + 1);
        // A bracket that is never closed ends the scan, and everything from it on is kept as text.
        if (close == std::string_view::npos) {
            emit(src.substr(open));
            break;
        }
        std::string_view body = src.substr(open + 1, close - open - 1);
        std::string_view whole = src.substr(open, close - open + 1);
        i = close + 1;

        if (!body.empty() && body[0] == '/') {
            std::string_view name = body.substr(1);
            // Closes the innermost open tag of that name and what is inside it.
            auto it =
                std::find_if(stack.rbegin(), stack.rend(), [&](const Open& o) { return o.tag == name; });
            if (it == stack.rend()) {
                emit(whole);
                continue;
            }
            // Turns the reverse iterator into a plain index: with three open tags and a match on
            // the last one, the distance to rend is 3 and the index is 2.
            size_t index = static_cast<size_t>(std::distance(it, stack.rend()) - 1);
            if (stack[index].tag == "url" && stack[index].urlFromText) {
                std::string target;
                // The target is joined from every span since the link opened, because inner tags
                // split the text: [url]a[b]c[/b][/url] links both pieces to "ac".
                for (size_t k = stack[index].firstSpan; k < spans.size(); ++k) {
                    target += spans[k].text;
                }
                for (size_t k = stack[index].firstSpan; k < spans.size(); ++k) {
                    // Spans that already have a target belong to a link nested in this one and
                    // keep it.
                    if (spans[k].url.empty()) {
                        spans[k].url = target;
                    }
                }
            }
            // Removes the match and everything opened after it, so [/b] in [b][i]x[/b] also ends
            // the italics.
            stack.resize(index);
            continue;
        }
        size_t eq = body.find('=');
        std::string_view name = body.substr(0, eq);
        std::string_view arg = eq == std::string_view::npos ? std::string_view{} : body.substr(eq + 1);
        // Needs two characters, so that a lone quote mark is not taken as both the opening and the
        // closing one.
        if (arg.size() >= 2 && (arg.front() == '"' || arg.front() == '\'') && arg.back() == arg.front()) {
            arg = arg.substr(1, arg.size() - 2);
        }
        Open o;
        o.tag = std::string(name);
        o.firstSpan = spans.size();
        if ((name == "b" || name == "i") && eq == std::string_view::npos) {
            stack.push_back(std::move(o));
        } else if (name == "color" && eq != std::string_view::npos && namedColor(arg)) {
            o.color = namedColor(arg);
            stack.push_back(std::move(o));
        } else if (name == "url") {
            o.url = std::string(arg);
            o.urlFromText = eq == std::string_view::npos;
            // A link's text starts a new span even in the same style.
            spans.push_back(RichTextSpan{});
            // Points at the empty span just added, where the closing tag starts gathering the
            // target.
            o.firstSpan = spans.size() - 1;
            stack.push_back(std::move(o));
            // Styled after the push, so the marker counts as part of the link and its first text
            // joins it. This also keeps two neighbouring links with the same target as two spans.
            spans.back() = style();
        } else {
            emit(whole);
        }
    }
    // Empty spans go only now because firstSpan holds indexes into the list while tags are open. A
    // link without text leaves nothing.
    std::erase_if(spans, [](const RichTextSpan& s) { return s.text.empty(); });
    return spans;
}

std::string bbcodePlainText(const std::vector<RichTextSpan>& spans) {
    std::string out;
    for (const RichTextSpan& s : spans) {
        out += s.text;
    }
    return out;
}

} // namespace engine

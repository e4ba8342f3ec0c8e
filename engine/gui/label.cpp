#include "engine/gui/label.h"

#include "engine/gui/line_breaking.h"
#include "engine/scene/canvas.h"
#include "engine/servers/font.h"

#include <algorithm>
#include <cmath>

namespace engine {

size_t utf8Length(std::string_view text) {
    size_t n = 0;
    for (size_t i = 0; i < text.size();) {
        nextCodePoint(text, i);
        ++n;
    }
    return n;
}

std::string_view utf8Prefix(std::string_view text, size_t count) {
    size_t i = 0;
    for (size_t n = 0; n < count && i < text.size(); ++n) {
        nextCodePoint(text, i);
    }
    return text.substr(0, i);
}

std::vector<std::string> wrapText(std::string_view text, float width,
                                  const std::function<float(std::string_view)>& measure) {
    std::vector<std::string> out;
    size_t paraStart = 0;
    while (paraStart <= text.size()) {
        size_t paraEnd = text.find('\n', paraStart);
        if (paraEnd == std::string_view::npos) {
            paraEnd = text.size();
        }
        std::string_view para = text.substr(paraStart, paraEnd - paraStart);
        // Words: runs between spaces, each CJK character a word of its own.
        std::vector<std::string_view> words;
        std::vector<bool> spaceBefore;
        bool sawSpace = false;
        for (size_t i = 0; i < para.size();) {
            if (para[i] == ' ') {
                sawSpace = true;
                ++i;
                continue;
            }
            size_t start = i;
            size_t j = i;
            char32_t cp = nextCodePoint(para, j);
            if (breaksAnywhere(cp)) {
                i = j;
            } else {
                i = j;
                while (i < para.size() && para[i] != ' ') {
                    size_t k = i;
                    if (breaksAnywhere(nextCodePoint(para, k))) {
                        break;
                    }
                    i = k;
                }
            }
            std::string_view word = para.substr(start, i - start);
            if (!sawSpace && !words.empty() && !mayBreakBetween(words.back(), word)) {
                // No break allowed here ("猫」", "「猫"): one piece with the
                // word before, which is right before it in the paragraph.
                words.back() =
                    para.substr(words.back().data() - para.data(), words.back().size() + word.size());
            } else {
                words.push_back(word);
                spaceBefore.push_back(sawSpace);
            }
            sawSpace = false;
        }
        std::string line;
        for (size_t w = 0; w < words.size(); ++w) {
            std::string candidate = line;
            if (!line.empty() && spaceBefore[w]) {
                candidate += ' ';
            }
            candidate += words[w];
            if (!line.empty() && measure(candidate) > width) {
                out.push_back(std::move(line));
                line = std::string(words[w]);
            } else {
                line = std::move(candidate);
            }
        }
        out.push_back(std::move(line));
        paraStart = paraEnd + 1;
    }
    return out;
}

Label::Label(std::string name, std::string text) : Control(std::move(name)), text_(std::move(text)) {
    mouseFilter = MouseFilter::IGNORE;
}

float Label::lineHeight() const {
    std::shared_ptr<const Font> font = getFont("font");
    return std::max(static_cast<float>(font->lineHeight()), measureText(*font, "Ag").y);
}

std::vector<std::string> Label::lines() const {
    std::shared_ptr<const Font> font = getFont("font");
    if (autowrap) {
        float width = wrapWidth();
        return wrapText(text_, width, [&](std::string_view s) { return measureText(*font, s).x; });
    }
    std::vector<std::string> out;
    size_t start = 0;
    while (true) {
        size_t nl = text_.find('\n', start);
        out.push_back(text_.substr(start, nl == std::string::npos ? std::string::npos : nl - start));
        if (nl == std::string::npos) {
            break;
        }
        start = nl + 1;
    }
    return out;
}

Vector2 Label::getMinimumSize() const {
    std::shared_ptr<const Font> font = getFont("font");
    if (autowrap) {
        // The width is the parent's business; the height follows the lines
        // at the width set (an empty label still takes one line).
        size_t count = std::max<size_t>(1, lines().size());
        return {0, lineHeight() * static_cast<float>(count)};
    }
    float widest = 0;
    std::vector<std::string> ls = lines();
    for (const std::string& l : ls) {
        widest = std::max(widest, measureText(*font, l).x);
    }
    return {std::ceil(widest), lineHeight() * static_cast<float>(ls.size())};
}

void Label::drawControl(Canvas& canvas) {
    if (text_.empty() || visibleCharacters == 0) {
        return;
    }
    std::shared_ptr<const Font> font = getFont("font");
    Color color = getColor("font_color") * drawModulate();
    std::vector<std::string> ls = lines();
    float lh = lineHeight();
    Vector2 size = getSize();
    float total = lh * static_cast<float>(ls.size());
    float y = valign == VAlign::TOP      ? 0
              : valign == VAlign::CENTER ? std::floor((size.y - total) / 2)
                                         : size.y - total;
    size_t budget = visibleCharacters < 0 ? SIZE_MAX : static_cast<size_t>(visibleCharacters);
    for (const std::string& l : ls) {
        if (budget == 0) {
            break;
        }
        std::string_view shown = utf8Prefix(l, budget);
        budget = budget == SIZE_MAX ? budget : budget - std::min(budget, utf8Length(shown));
        if (!shown.empty()) {
            // Alignment is of the whole line, so revealed text does not shift.
            float w = measureText(*font, l).x;
            float x = align == HAlign::LEFT     ? 0
                      : align == HAlign::CENTER ? std::floor((size.x - w) / 2)
                                                : size.x - w;
            canvas.drawText(*font, shown, {x, y}, color, drawTransform());
        }
        y += lh;
    }
}

bool Label::setProperty(std::string_view name, const Value& value) {
    if (name == "percent_visible") {
        std::optional<double> v = valueAsDouble(value);
        if (!v) {
            return false;
        }
        visibleCharacters =
            *v >= 1.0 ? -1 : static_cast<int>(std::floor(*v * static_cast<double>(utf8Length(text_))));
        return true;
    }
    return Control::setProperty(name, value);
}

std::optional<Value> Label::getProperty(std::string_view name) const {
    if (name == "percent_visible") {
        size_t n = utf8Length(text_);
        if (visibleCharacters < 0 || n == 0) {
            return Value(1.0);
        }
        return Value(std::min(1.0, visibleCharacters / static_cast<double>(n)));
    }
    return Control::getProperty(name);
}

} // namespace engine

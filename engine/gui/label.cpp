/*
 * Splits text into lines, keeps them with their measurements in one cached layout, and draws them
 * aligned in the label's rectangle. Size queries and drawing all go through layout(), which
 * compares the cached inputs with the current ones and rebuilds on a difference. wrapText() does
 * the breaking when autowrap is on, with the rules from line_breaking.h; otherwise only newlines
 * split. Limits on visible text are applied while drawing, so revealing characters does not
 * rebuild the layout.
 */
#include "engine/gui/label.h"

#include "engine/gui/line_breaking.h"
#include "engine/scene/canvas.h"
#include "engine/scene/scene_tree.h"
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

// Steps over whole UTF-8 sequences, so the cut does not fall inside a character. A count past the
// end returns the whole text.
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
    // With <= the loop also runs for an empty last paragraph: "" gives one empty line, and "a\n"
    // gives "a" and "".
    while (paraStart <= text.size()) {
        size_t paraEnd = text.find('\n', paraStart);
        if (paraEnd == std::string_view::npos) {
            paraEnd = text.size();
        }
        std::string_view para = text.substr(paraStart, paraEnd - paraStart);
        // Words: runs between spaces, each CJK character a word of its own.
        std::vector<std::string_view> words;
        // Runs parallel to words. A run of spaces is remembered as one flag, so it is drawn as a
        // single space inside a line and vanishes at a break or at the paragraph's end.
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
                // A run of other characters ends before a space or a CJK character, so "abc猫"
                // gives "abc" and "猫", and the line may break between them.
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
                // Added only with a new word, which keeps both vectors the same length. A merged
                // piece keeps the flag of its first part.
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
            // The test for an empty line lets an overlong word through on its own line instead of
            // pushing an empty line first. With 10 units a character and width 70, "aaa bbb ccc"
            // gives "aaa bbb", which fits exactly, then "ccc".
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

namespace {

bool sameFont(const Font& a, const Font& b) {
    return a.data == b.data && a.size == b.size && a.outlineSize == b.outlineSize &&
           a.outlineColor == b.outlineColor && a.extraSpacingTop == b.extraSpacingTop &&
           a.extraSpacingBottom == b.extraSpacingBottom && a.extraSpacingChar == b.extraSpacingChar &&
           a.extraSpacingSpace == b.extraSpacingSpace && a.useFilter == b.useFilter &&
           a.useMipmaps == b.useMipmaps;
}

} // namespace

// The width counts only with autowrap, so resizing an unwrapped label keeps its layout. The font
// is compared by pointer and also by its fields, which catches a font changed in place. Anything
// new that affects line breaking or measuring must be added here and recorded in layout().
bool Label::layoutIsFor(const Font& font, const std::shared_ptr<const Font>& shared,
                        const RenderDriver* measurer) const {
    const Layout& l = layout_;
    return l.valid && l.font == shared && l.measurer == measurer && l.autowrap == autowrap &&
           (!autowrap || l.width == wrapWidth()) && l.text == text_ && sameFont(l.fontValue, font);
}

// Returns a reference to the label's single cached layout, which a later call with other inputs
// overwrites. Don't hold it across calls that may lay the text out again.
const Label::Layout& Label::layout(const std::shared_ptr<const Font>& font) const {
    const SceneTree* tree = getTree();
    const RenderDriver* measurer = tree != nullptr ? tree->renderDriver() : nullptr;
    if (layoutIsFor(*font, font, measurer)) {
        return layout_;
    }
    Layout& l = layout_;
    l.valid = true;
    l.text = text_;
    l.font = font;
    l.fontValue = *font;
    l.measurer = measurer;
    l.autowrap = autowrap;
    l.width = wrapWidth();
    l.lines.clear();
    if (autowrap) {
        l.lines = wrapText(text_, l.width, [&](std::string_view s) { return measureText(*font, s).x; });
    } else {
        size_t start = 0;
        // Each newline ends a line, even an empty one, so "a\n\nb" gives three lines and an empty
        // text gives one.
        while (true) {
            size_t nl = text_.find('\n', start);
            l.lines.push_back(text_.substr(start, nl == std::string::npos ? std::string::npos : nl - start));
            if (nl == std::string::npos) {
                break;
            }
            start = nl + 1;
        }
    }
    l.widths.clear();
    float widest = 0;
    for (const std::string& line : l.lines) {
        l.widths.push_back(measureText(*font, line).x);
        widest = std::max(widest, l.widths.back());
    }
    // The larger of the font's own line height and the measured height of a sample, so neither
    // measure is cut short.
    l.lineHeight = std::max(static_cast<float>(font->lineHeight()), measureText(*font, "Ag").y);
    if (autowrap) {
        // The width is the parent's business; the height follows the lines
        // at the width set (an empty label still takes one line).
        size_t count = std::max<size_t>(1, l.lines.size());
        l.minimumSize = {0, l.lineHeight * static_cast<float>(count)};
    } else {
        l.minimumSize = {std::ceil(widest), l.lineHeight * static_cast<float>(l.lines.size())};
    }
    return l;
}

float Label::lineHeight() const {
    return layout(getFont("font")).lineHeight;
}

std::vector<std::string> Label::lines() const {
    return layout(getFont("font")).lines;
}

Vector2 Label::getMinimumSize() const {
    return layout(getFont("font")).minimumSize;
}

void Label::drawControl(Canvas& canvas) {
    if (text_.empty() || visibleCharacters == 0) {
        return;
    }
    std::shared_ptr<const Font> font = getFont("font");
    Color color = getColor("font_color") * drawModulate();
    Vector2 size = getSize();
    // After getSize(), which may have laid the text out for this font.
    const Layout& l = layout(font);
    float lh = l.lineHeight;
    float total = lh * static_cast<float>(l.lines.size());
    // Text taller than the label gives a negative y unless it is top aligned: 60 px of lines in a
    // 30 px label start at -15 when centred, and overflow equally above and below.
    float y = valign == VAlign::TOP      ? 0
              : valign == VAlign::CENTER ? std::floor((size.y - total) / 2)
                                         : size.y - total;
    // SIZE_MAX stands for no limit and skips the counting below.
    size_t budget = visibleCharacters < 0 ? SIZE_MAX : static_cast<size_t>(visibleCharacters);
    for (size_t i = 0; i < l.lines.size(); ++i) {
        if (budget == 0) {
            break;
        }
        const std::string& line = l.lines[i];
        std::string_view shown = line;
        if (budget != SIZE_MAX) {
            // The budget is spent on laid-out lines, where newlines and spaces dropped at a wrap
            // are gone: with 3 visible characters, "ab\ncd" draws "ab" and "c".
            shown = utf8Prefix(line, budget);
            budget -= std::min(budget, utf8Length(shown));
        }
        if (!shown.empty()) {
            // Alignment is of the whole line, so revealed text does not shift.
            float w = l.widths[i];
            float x = align == HAlign::LEFT     ? 0
                      : align == HAlign::CENTER ? std::floor((size.x - w) / 2)
                                                : size.x - w;
            canvas.drawText(*font, shown, {x, y}, color, drawTransform());
        }
        // Empty lines draw nothing but still take their height.
        y += lh;
    }
}

bool Label::setProperty(std::string_view name, const Value& value) {
    if (name == "percent_visible") {
        std::optional<double> v = valueAsDouble(value);
        if (!v) {
            return false;
        }
        // The fraction becomes a fixed count here, rounded down: 0.55 of 10 code points shows 5. A
        // later setText() keeps that count and does not rescale it.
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
        // The count may exceed the length once a shorter text is set, hence the cap at 1.
        return Value(std::min(1.0, visibleCharacters / static_cast<double>(n)));
    }
    return Control::getProperty(name);
}

} // namespace engine

/*
 * Turns styled spans into positioned pieces of text, then draws those pieces and tests presses on
 * links against them. setBbcode and setText replace the spans and raise the version; layout()
 * compares the version, the wrap width and the four fonts with the key of its cached pieces and
 * rebuilds them only on a difference. Tokens are measured in their span's font, gathered into
 * groups that must share a line and placed from left to right. Pieces hold an index into the
 * spans, so layout() has to run after a change before they are read.
 */
#include "engine/gui/rich_text_label.h"

#include "engine/gui/label.h"
#include "engine/gui/line_breaking.h"
#include "engine/scene/canvas.h"
#include "engine/servers/font.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Splits a span's text into pieces that may not be broken: a word with the
// spaces after it, one CJK character, or a line break ("\n" alone). Whether
// two pieces may be split apart is the layout's question (mayBreakBetween).
std::vector<std::string> tokens(std::string_view text) {
    // Joined together, the pieces give the text back unchanged: "ab  cd\n" becomes "ab  ", "cd"
    // and "\n". Spaces with no word before them form a piece of their own.
    std::vector<std::string> out;
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '\n') {
            out.emplace_back("\n");
            ++i;
            continue;
        }
        size_t start = i;
        size_t next = i;
        if (breaksAnywhere(nextCodePoint(text, next))) {
            i = next;
        } else {
            while (i < text.size() && text[i] != ' ' && text[i] != '\n') {
                // The look ahead is done in next, so i still stands before a CJK character when
                // the loop ends, and that character starts its own piece.
                next = i;
                if (breaksAnywhere(nextCodePoint(text, next))) {
                    break;
                }
                i = next;
            }
        }
        while (i < text.size() && text[i] == ' ') {
            ++i;
        }
        out.emplace_back(text.substr(start, i - start));
    }
    return out;
}

std::string_view trimRight(std::string_view s) {
    while (!s.empty() && s.back() == ' ') {
        s.remove_suffix(1);
    }
    return s;
}

} // namespace

RichTextLabel::RichTextLabel(std::string name) : Control(std::move(name)) {
    mouseFilter = MouseFilter::PASS;
}

void RichTextLabel::setBbcode(std::string bbcode) {
    bbcode_ = std::move(bbcode);
    spans_ = parseBbcode(bbcode_);
    // Without this, layout() could return cached pieces whose indices belong to the old spans.
    ++version_;
}

void RichTextLabel::setText(std::string text) {
    // Copied, because the text itself moves into the span below.
    bbcode_ = text;
    spans_.clear();
    if (!text.empty()) {
        RichTextSpan span;
        span.text = std::move(text);
        spans_.push_back(std::move(span));
    }
    ++version_;
}

std::shared_ptr<const Font> RichTextLabel::fontFor(const RichTextSpan& span) const {
    // Tested before the single flags, or bold italic text would stop at the bold font.
    if (span.bold && span.italic) {
        return getFont("bold_italics_font");
    }
    if (span.bold) {
        return getFont("bold_font");
    }
    if (span.italic) {
        return getFont("italics_font");
    }
    return getFont("normal_font");
}

RichTextLabel::LayoutKey RichTextLabel::currentKey() const {
    return {version_,
            wrapWidth(),
            {getFont("normal_font").get(), getFont("bold_font").get(), getFont("italics_font").get(),
             getFont("bold_italics_font").get()}};
}

const std::vector<RichTextLabel::Piece>& RichTextLabel::layout() const {
    LayoutKey key = currentKey();
    // version_ starts at 1 and the default key holds 0, so the first call gets past this test and
    // lays out.
    if (key == layoutKey_) {
        return pieces_;
    }
    layoutKey_ = key;
    pieces_.clear();
    float width = key.width;
    float y = 0;
    float x = 0;
    size_t lineStart = 0;
    float lineHeight = static_cast<float>(getFont("normal_font")->lineHeight());
    auto endLine = [&] {
        for (size_t k = lineStart; k < pieces_.size(); ++k) {
            pieces_[k].rect.position.y = y;
            pieces_[k].rect.size.y = lineHeight;
        }
        y += lineHeight;
        x = 0;
        lineStart = pieces_.size();
        lineHeight = static_cast<float>(getFont("normal_font")->lineHeight());
    };
    struct Token {
        size_t span = 0;
        std::string text;
        float width = 0;
        float visible = 0; // without its trailing spaces
        float fontHeight = 0;
    };
    std::vector<Token> all;
    for (size_t s = 0; s < spans_.size(); ++s) {
        std::shared_ptr<const Font> font = fontFor(spans_[s]);
        float fontHeight = std::max(static_cast<float>(font->lineHeight()), measureText(*font, "Ag").y);
        for (std::string& tok : tokens(spans_[s].text)) {
            float w = tok == "\n" ? 0 : measureText(*font, tok).x;
            float visible = tok == "\n" ? 0 : measureText(*font, trimRight(tok)).x;
            all.push_back({s, std::move(tok), w, visible, fontHeight});
        }
    }
    auto place = [&](const Token& t) {
        lineHeight = std::max(lineHeight, t.fontHeight);
        // Pieces of one span on one line are drawn as one text.
        if (!pieces_.empty() && pieces_.size() > lineStart && pieces_.back().span == t.span) {
            pieces_.back().text += t.text;
            pieces_.back().rect.size.x += t.width;
        } else {
            pieces_.push_back({t.span, t.text, {{x, 0}, {t.width, 0}}});
        }
        x += t.width;
    };
    for (size_t k = 0; k < all.size();) {
        if (all[k].text == "\n") {
            // A line with nothing on it still takes the normal font's height, since lineHeight
            // starts from that.
            endLine();
            ++k;
            continue;
        }
        // The tokens that must stay on one line with this one: a closing
        // bracket after it, the word after an opening bracket, the rest of
        // a word that changes style, even across spans.
        size_t end = k + 1;
        float groupWidth = all[k].width;
        float groupVisible = all[k].visible;
        while (end < all.size() && all[end].text != "\n" && all[end - 1].text.back() != ' ' &&
               !mayBreakBetween(all[end - 1].text, all[end].text)) {
            // Only the last token's trailing spaces may hang over the edge, so this is worked out
            // before groupWidth grows. Widths of 30 and 20, the second with 4 of trailing space,
            // give 46 visible and 50 in full.
            groupVisible = groupWidth + all[end].visible;
            groupWidth += all[end].width;
            ++end;
        }
        // At width 100 and x 70, a group showing 30 stays and one showing 31 wraps. A group wider
        // than the whole line is placed at x 0 and runs over; without the x test it would leave an
        // empty line above it.
        if (x > 0 && x + groupVisible > width) {
            endLine();
        }
        for (; k < end; ++k) {
            place(all[k]);
        }
    }
    // Closes a last line that has no "\n". Text that ends in "\n" gets no further empty line, as x
    // is 0 and no piece was added since.
    if (x > 0 || lineStart < pieces_.size()) {
        endLine();
    }
    height_ = y;
    return pieces_;
}

float RichTextLabel::contentHeight() const {
    // Called for its side effect: it brings height_ up to date.
    layout();
    return height_;
}

Vector2 RichTextLabel::getMinimumSize() const {
    // The width is left at 0 because the text wraps to whatever width it is given.
    return {0, fitContentHeight ? contentHeight() : 0.0f};
}

int RichTextLabel::linkAt(Vector2 local) const {
    // The result is an index into the pieces, not the spans, and holds only until the next new
    // layout.
    const std::vector<Piece>& pieces = layout();
    for (size_t i = 0; i < pieces.size(); ++i) {
        if (spans_[pieces[i].span].isLink() && pieces[i].rect.hasPoint(local)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

bool RichTextLabel::guiInput(const InputEvent& event) {
    switch (event.type) {
    case InputEvent::Type::POINTER_DOWN:
        pressedPiece_ = linkAt(event.position);
        return pressedPiece_ >= 0;
    case InputEvent::Type::POINTER_MOTION:
        // Once a press began on a link, its motion is kept here even after it leaves the link.
        return pressedPiece_ >= 0;
    case InputEvent::Type::POINTER_UP: {
        if (pressedPiece_ < 0) {
            return false;
        }
        int at = linkAt(event.position);
        // The layout may have been rebuilt since the press, hence the range check on pressedPiece_
        // below.
        const std::vector<Piece>& pieces = layout();
        // The release may land on another piece of the same link (a wrapped link).
        bool sameLink = at >= 0 && static_cast<size_t>(pressedPiece_) < pieces.size() &&
                        spans_[pieces[at].span].url == spans_[pieces[pressedPiece_].span].url;
        // The target is copied and the press reset before the signal goes out, since a handler may
        // set new text and so replace the span that holds the url.
        std::string target = sameLink ? spans_[pieces[at].span].url : std::string();
        pressedPiece_ = -1;
        if (sameLink) {
            metaClicked.emit(target);
        }
        return true;
    }
    default:
        return false;
    }
}

void RichTextLabel::drawControl(Canvas& canvas) {
    Color tint = drawModulate();
    Color base = getColor("default_color");
    for (const Piece& p : layout()) {
        const RichTextSpan& span = spans_[p.span];
        std::shared_ptr<const Font> font = fontFor(span);
        Color c = span.color.value_or(base) * tint;
        // Trimmed so that the underline ends at the last glyph. The piece's rectangle, which
        // linkAt tests, still includes the spaces.
        std::string_view text = trimRight(p.text);
        canvas.drawText(*font, text, p.rect.position, c, drawTransform());
        if (span.isLink()) {
            float w = measureText(*font, text).x;
            // Under the glyphs of this font wherever its baseline is: CJK
            // faces set theirs far lower below the line's top than Latin ones.
            TextUnderline line = underlineOf(*font);
            canvas.drawRect({{p.rect.position.x, p.rect.position.y + line.top}, {w, line.thickness}}, c,
                            drawTransform());
        }
    }
}

} // namespace engine

// Wrapped Chinese and Japanese text follows the CJK line-breaking rules in
// labels and in rich text alike: no line starts with a closing bracket, a
// stop, a comma, a small kana or the prolonged sound mark, and no line ends
// with an opening bracket; Latin words still break only at spaces.

#include "engine/gui/label.h"
#include "engine/gui/line_breaking.h"
#include "engine/gui/rich_text_label.h"
#include "engine/servers/font.h"
#include "gui_test_support.h"

namespace engine::testing {
namespace {

// One unit of width per code point, so widths read as character counts.
float countCodePoints(std::string_view s) {
    return static_cast<float>(utf8Length(s));
}

std::string_view trimSpaces(std::string_view s) {
    while (!s.empty() && s.back() == ' ') {
        s.remove_suffix(1);
    }
    while (!s.empty() && s.front() == ' ') {
        s.remove_prefix(1);
    }
    return s;
}

// Every line of `lines` obeys the rules at its ends.
void expectLineEndsAllowed(const std::vector<std::string>& lines, const std::string& context) {
    for (size_t i = 0; i < lines.size(); ++i) {
        std::string_view line = trimSpaces(lines[i]);
        if (line.empty()) {
            continue;
        }
        if (i > 0) {
            EXPECT_FALSE(cannotStartLine(firstCodePoint(line))) << context << " line " << i << ": " << line;
        }
        if (i + 1 < lines.size()) {
            EXPECT_FALSE(cannotEndLine(lastCodePoint(line))) << context << " line " << i << ": " << line;
        }
    }
}

struct WrapCase {
    const char* text;
    float width;
    std::vector<std::string> lines;
};

TEST(LineBreaking, WrapKeepsClosingMarksOffTheStartAndOpeningBracketsOffTheEnd) {
    for (const WrapCase& c : {
             // The stop stays with the character before it, small tsu too.
             WrapCase{"猫が走った。", 5, {"猫が走っ", "た。"}},
             // Brackets hold on to what they enclose.
             WrapCase{"猫猫（犬）", 3, {"猫猫", "（犬）"}},
             WrapCase{"「猫」と言った", 3, {"「猫」", "と言っ", "た"}},
             // Chinese full-width comma and exclamation mark.
             WrapCase{"你好，世界！", 2, {"你", "好，", "世", "界！"}},
             // The prolonged sound mark never starts a line.
             WrapCase{"ゲーム", 1, {"ゲー", "ム"}},
             // ASCII punctuation after CJK text stays with it.
             WrapCase{"猫猫!", 2, {"猫", "猫!"}},
             // Latin text and breaks between ordinary CJK characters are as before.
             WrapCase{"aa bb cc", 5, {"aa bb", "cc"}},
             WrapCase{"日本語のテキスト", 3, {"日本語", "のテキ", "スト"}},
         }) {
        EXPECT_EQ(wrapText(c.text, c.width, countCodePoints), c.lines) << c.text << " at " << c.width;
    }
}

TEST(LineBreaking, NoWidthLetsAJapaneseOrChineseSentenceBreakAgainstTheRules) {
    const std::string texts[] = {
        "「タンブルポー」へようこそ！データの利用について、以下の『規約』（必ずお読みください）に同意"
        "してください。",
        "欢迎来到游戏！请阅读《隐私政策》（重要），然后点击“确认”。",
    };
    for (const std::string& text : texts) {
        for (int width = 1; width <= 16; ++width) {
            std::vector<std::string> lines = wrapText(text, static_cast<float>(width), countCodePoints);
            std::string joined;
            for (const std::string& l : lines) {
                joined += l;
            }
            EXPECT_EQ(joined, text) << "width " << width;
            expectLineEndsAllowed(lines, "width " + std::to_string(width));
        }
    }
}

class RichTextBreaking : public GuiFixture {};

// The lines of a rich-text layout, as text.
std::vector<std::string> layoutLines(const RichTextLabel& label) {
    std::vector<std::string> lines;
    float y = -1;
    for (const RichTextLabel::Piece& p : label.layout()) {
        if (lines.empty() || p.rect.position.y != y) {
            lines.emplace_back();
            y = p.rect.position.y;
        }
        lines.back() += p.text;
    }
    return lines;
}

TEST_F(RichTextBreaking, ALinkKeepsItsBracketsAcrossStyleChanges) {
    auto rtl = std::make_unique<RichTextLabel>("Legal");
    // The brackets and stops are in other spans than the link's text.
    rtl->setBbcode("以下の「[url=https://example.org/terms]利用規約[/url]」と『[b]プライバシー[/b]』に"
                   "同意します。[url=https://example.org/privacy]詳細[/url]。");
    RichTextLabel* label = place(std::move(rtl), {{0, 0}, {1000, 400}});
    // Without a renderer every code point is this wide.
    float glyph = static_cast<float>(label->getFont("normal_font")->size) * 0.55f;
    std::string plain = label->getText();
    for (int chars = 2; chars <= 14; ++chars) {
        label->setSize({glyph * static_cast<float>(chars) + 0.5f, 400});
        std::vector<std::string> lines = layoutLines(*label);
        std::string joined;
        for (const std::string& l : lines) {
            joined += l;
        }
        EXPECT_EQ(joined, plain) << chars;
        expectLineEndsAllowed(lines, std::to_string(chars) + " characters wide");
    }
    // At four characters the lines would otherwise be "以下の「", "利用規約", "」と『プ".
    label->setSize({glyph * 4 + 0.5f, 400});
    std::vector<std::string> lines = layoutLines(*label);
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[0], "以下の");
    EXPECT_EQ(lines[1], "「利用規");
    EXPECT_EQ(lines[2], "約」と");
}

TEST_F(RichTextBreaking, AWordSplitAcrossStylesIsNotBrokenInside) {
    auto rtl = std::make_unique<RichTextLabel>("Text");
    rtl->setBbcode("read [b]care[/b]fully now");
    RichTextLabel* label = place(std::move(rtl), {{0, 0}, {1000, 400}});
    float glyph = static_cast<float>(label->getFont("normal_font")->size) * 0.55f;
    label->setSize({glyph * 9 + 0.5f, 400});
    EXPECT_EQ(layoutLines(*label), (std::vector<std::string>{"read ", "carefully ", "now"}));
}

} // namespace
} // namespace engine::testing

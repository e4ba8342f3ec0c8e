// BBCode subset: styles nest, links carry their target, anything else stays
// text; a press and release on a link emits its target.

#include "engine/gui/rich_text_label.h"
#include "engine/servers/font.h"
#include "gui_test_support.h"

namespace engine::testing {
namespace {

std::string describe(const std::vector<RichTextSpan>& spans) {
    std::string out;
    for (const RichTextSpan& s : spans) {
        out += "<";
        out += s.bold ? "b" : "";
        out += s.italic ? "i" : "";
        if (s.color) {
            out += "c";
            out += s.color->toHtml(false);
        }
        out += s.isLink() ? "@" + s.url : "";
        out += ">" + s.text;
    }
    return out;
}

struct ParseCase {
    const char* bbcode;
    const char* spans;
};

class BbcodeParse : public ::testing::TestWithParam<ParseCase> {};

TEST_P(BbcodeParse, GivesStyledSpans) {
    EXPECT_EQ(describe(parseBbcode(GetParam().bbcode)), GetParam().spans);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BbcodeParse,
    ::testing::Values(
        ParseCase{"Read the [url=https://example.org/terms]terms[/url] first.",
                  "<>Read the <@https://example.org/terms>terms<> first."},
        ParseCase{"[url]https://a.example[/url]", "<@https://a.example>https://a.example"},
        ParseCase{"[b]bold [i]both[/i][/b] plain", "<b>bold <bi>both<> plain"},
        ParseCase{"[color=#ff0000]red[/color] [color=red]named[/color]", "<cff0000>red<> <cff0000>named"},
        // A link inside colour keeps both.
        ParseCase{"[color=#00ff00][url=x]go[/url][/color]", "<c00ff00@x>go"},
        // Not of the subset, or closing nothing: left as written.
        ParseCase{"[center]a[/center] b[/i] [color=nope]c", "<>[center]a[/center] b[/i] [color=nope]c"},
        // Unclosed runs to the end; a lone bracket is text.
        ParseCase{"[b]open [ end", "<b>open [ end"}));

class RichTextInput : public GuiFixture {};

TEST_F(RichTextInput, PressingALinkEmitsItsTarget) {
    auto rtl = std::make_unique<RichTextLabel>("Legal");
    rtl->setBbcode("Read [url=https://example.org/privacy]privacy[/url] now");
    RichTextLabel* label = place(std::move(rtl), {{0, 0}, {1000, 200}});
    std::vector<std::string> clicked;
    label->metaClicked.connect(nullptr, [&](const std::string& url) { clicked.push_back(url); });

    const auto& pieces = label->layout();
    ASSERT_EQ(pieces.size(), 3u);
    Rect2 link = pieces[1].rect;
    Vector2 onLink = link.position + link.size / 2;
    click(onLink);
    click(pieces[0].rect.position + Vector2{2, 2});
    // Pressed on the link, released off it: nothing.
    press(onLink);
    release({900, 190});
    EXPECT_EQ(clicked, std::vector<std::string>{"https://example.org/privacy"});
}

TEST_F(RichTextInput, WrapsWordsToTheWidth) {
    auto rtl = std::make_unique<RichTextLabel>("Text");
    rtl->setBbcode("one two [b]three[/b] four");
    RichTextLabel* label = place(std::move(rtl), {{0, 0}, {1000, 100}});
    float oneLine = label->contentHeight();
    // About seven characters a line at the default size.
    label->setSize({static_cast<float>(label->getFont("normal_font")->size) * 0.55f * 8, 100});
    EXPECT_GE(label->contentHeight(), 3 * oneLine);
    // No piece reaches past the right edge (its trailing space aside).
    for (const auto& p : label->layout()) {
        std::string word = p.text.substr(0, p.text.find_last_not_of(' ') + 1);
        EXPECT_LE(p.rect.position.x + label->measureText(*label->getFont("normal_font"), word).x,
                  label->getSize().x + 1)
            << p.text;
    }
}

} // namespace
} // namespace engine::testing

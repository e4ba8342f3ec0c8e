// The reader every JSON text of the game goes through: it takes documents
// up to its depth limit, refuses deeper ones without building them, and
// quotes values in problem lines only in part.

#include "engine/core/json_reader.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

std::string nested(int depth, char open = '[', char close = ']') {
    return std::string(size_t(depth), open) + std::string(size_t(depth), close);
}

TEST(JsonReader, TakesDocumentsUpToTheDepthLimitAndRefusesDeeperOnes) {
    struct Case {
        std::string text;
        const char* error; // empty: read
    };
    const std::string objects = [] {
        std::string t;
        for (int i = 0; i < JsonReader::MAX_DEPTH; ++i) {
            t += "{\"a\":";
        }
        return t + "1" + std::string(JsonReader::MAX_DEPTH, '}');
    }();
    const Case cases[] = {
        {nested(JsonReader::MAX_DEPTH), ""},
        {objects, ""},
        {"[" + objects + "]", "is nested more than 64 levels deep"},
        {nested(JsonReader::MAX_DEPTH + 1), "is nested more than 64 levels deep"},
        {nested(300'000), "is nested more than 64 levels deep"},
        // Too deep and cut short as well: the depth is what is told.
        {std::string(100'000, '['), "is nested more than 64 levels deep"},
        {"[1, 2", "is not valid JSON"},
        {"", "is not valid JSON"},
        {"{\"a\": 1} 2", "is not valid JSON"},
        {"\"text\"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 80));
        JsonReader::Result read = JsonReader::parse(c.text);
        EXPECT_EQ(read.error, c.error);
        EXPECT_EQ(read.ok(), read.error.empty());
        EXPECT_EQ(read.value.is_discarded(), !read.ok());
    }
    EXPECT_EQ(JsonReader::parse(R"({"bpm": [120, "x"]})").value, Variant::parse(R"({"bpm": [120, "x"]})"));
}

std::string repeated(const std::string& piece, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) {
        out += piece;
    }
    return out;
}

TEST(JsonReader, ExcerptsAreBoundedAndWholeWhenShort) {
    struct Case {
        Variant value;
        std::string excerpt;
    };
    const Case cases[] = {
        {Variant::parse("[5, 2.5]"), "[5,2.5]"},
        {Variant::parse(R"({"a":"b"})"), R"({"a":"b"})"},
        {Variant(std::string(1'000'000, 'x')), "\"" + std::string(56, 'x') + "..."},
        {Variant(std::vector<int>(100'000, 7)), "[" + repeated("7,", 28) + "..."},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(JsonReader::excerpt(c.value), c.excerpt);
        EXPECT_LE(JsonReader::excerpt(c.value).size(), JsonReader::EXCERPT_CHARS);
    }
    // A value built in code may be deeper than any document read: its
    // excerpt still stops at the limit instead of recursing to its bottom.
    Variant deep = Variant::array();
    for (int i = 0; i < 100'000; ++i) {
        Variant outer = Variant::array();
        outer.push_back(std::move(deep));
        deep = std::move(outer);
    }
    EXPECT_LE(JsonReader::excerpt(deep).size(), JsonReader::EXCERPT_CHARS);
    // Texts are cut between characters of UTF-8, never inside one.
    std::string kana;
    for (int i = 0; i < 40; ++i) {
        kana += "\xE3\x81\x82"; // one kana, three bytes
    }
    std::string cut = JsonReader::excerptText(kana);
    EXPECT_EQ(cut, kana.substr(0, 57 - 57 % 3) + "...");
    EXPECT_EQ(JsonReader::excerptText("short"), "short");
}

} // namespace
} // namespace engine

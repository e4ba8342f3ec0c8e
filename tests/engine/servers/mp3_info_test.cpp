// The MP3 length is read from the LAME tag (or by walking the frame headers
// when the tag cannot be trusted), without decoding; the fixtures are sox
// tones of a known number of samples encoded by lame (see
// tests/fixtures/audio/README.md).

#include "engine/servers/audio_stream.h"
#include "engine/servers/mp3_info.h"
#include "engine/servers/storage.h"

#include <gtest/gtest.h>

#include <string>

namespace engine {
namespace {

std::string fixture(const std::string& name) {
    auto bytes = readWholeFile(std::string(TUMBLEPAW_FIXTURES_DIR) + "/audio/" + name);
    EXPECT_TRUE(bytes) << name;
    return bytes.value_or("");
}

struct Mp3Case {
    const char* file;
    int sampleRate;
    int channels;
    std::uint64_t samples; // the tone's exact length
};

class Mp3Length : public ::testing::TestWithParam<Mp3Case> {};

TEST_P(Mp3Length, TaggedFileGivesTheEncodedSampleCountExactly) {
    const Mp3Case& c = GetParam();
    auto info = parseMp3(fixture(c.file));
    ASSERT_TRUE(info);
    EXPECT_TRUE(info->hasXingTag);
    EXPECT_EQ(info->sampleRate, c.sampleRate);
    EXPECT_EQ(info->channels, c.channels);
    EXPECT_GT(info->encoderDelay, 0);
    EXPECT_EQ(info->samples, c.samples);
    EXPECT_DOUBLE_EQ(info->seconds(), double(c.samples) / c.sampleRate);
}

TEST_P(Mp3Length, TagCountIsTakenAndEqualsTheWalk) {
    // LAME's frame count leaves out the Info frame itself, as the walk does.
    std::string bytes = fixture(GetParam().file);
    auto tagged = parseMp3(bytes);
    auto walked = parseMp3(bytes, Mp3FrameCount::WalkEveryFrame);
    ASSERT_TRUE(tagged && walked);
    EXPECT_TRUE(tagged->lengthFromTag);
    EXPECT_FALSE(walked->lengthFromTag);
    EXPECT_EQ(tagged->frames, walked->frames);
    EXPECT_EQ(tagged->samples, walked->samples);
}

INSTANTIATE_TEST_SUITE_P(Fixtures, Mp3Length,
                         ::testing::Values(Mp3Case{"tone_44k_mono.mp3", 44100, 1, 22050},
                                           Mp3Case{"tone_44k_id3.mp3", 44100, 1, 22050},
                                           Mp3Case{"tone_48k_stereo.mp3", 48000, 2, 14400},
                                           Mp3Case{"tone_22k_mono.mp3", 22050, 1, 8820}));

TEST(Mp3Info, WithoutTagCountsEveryFrameAndSoRunsLongerThanTheTone) {
    auto info = parseMp3(fixture("tone_44k_notag.mp3"));
    ASSERT_TRUE(info);
    EXPECT_FALSE(info->hasXingTag);
    EXPECT_EQ(info->samples, info->frames * 1152);
    // The encoder's delay and padding are inside, at most two frames more.
    EXPECT_GT(info->seconds(), 0.5);
    EXPECT_LT(info->seconds(), 0.5 + 2 * 1152.0 / 44100);
}

TEST(Mp3Info, CutFileCountsOnlyWholeFramesAndTrailingJunkIsIgnored) {
    std::string whole = fixture("tone_44k_mono.mp3");
    auto full = parseMp3(whole);
    ASSERT_TRUE(full);
    auto cut = parseMp3(std::string_view(whole).substr(0, whole.size() - 100));
    ASSERT_TRUE(cut);
    EXPECT_FALSE(cut->lengthFromTag); // the tag counts a frame that is not there
    EXPECT_EQ(cut->frames, full->frames - 1);
    auto withJunk = parseMp3(whole + std::string(128, '\0') + "TAG" + std::string(125, 'x'));
    ASSERT_TRUE(withJunk);
    EXPECT_TRUE(withJunk->lengthFromTag);
    EXPECT_EQ(withJunk->samples, full->samples);
}

// Offset of the Xing/Info tag's frame count; the byte count follows it.
std::size_t tagFrameCountAt(const std::string& bytes) {
    std::size_t at = bytes.find("Info");
    EXPECT_NE(at, std::string::npos);
    return at + 8;
}

void putBe32(std::string& bytes, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = char((value >> (24 - 8 * i)) & 0xFF);
}

std::uint32_t getBe32(const std::string& bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i)
        value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

struct DoctoredCase {
    const char* what;
    // Changes the file; `count` is the offset of the tag's frame count.
    void (*doctor)(std::string& bytes, std::size_t count);
};

void PrintTo(const DoctoredCase& c, std::ostream* os) {
    *os << c.what;
}

class Mp3DoctoredTag : public ::testing::TestWithParam<DoctoredCase> {};

TEST_P(Mp3DoctoredTag, TagThatDisagreesWithTheFileIsNotTrustedAndTheWalkDecides) {
    std::string bytes = fixture("tone_44k_id3.mp3");
    GetParam().doctor(bytes, tagFrameCountAt(bytes));
    auto info = parseMp3(bytes);
    auto walked = parseMp3(bytes, Mp3FrameCount::WalkEveryFrame);
    ASSERT_TRUE(info && walked);
    EXPECT_FALSE(info->lengthFromTag);
    EXPECT_EQ(info->frames, walked->frames);
    EXPECT_EQ(info->samples, walked->samples);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Mp3DoctoredTag,
    ::testing::Values(
        DoctoredCase{"OneFrameMore",
                     [](std::string& b, std::size_t at) { putBe32(b, at, getBe32(b, at) + 1); }},
        DoctoredCase{"OneFrameLess",
                     [](std::string& b, std::size_t at) { putBe32(b, at, getBe32(b, at) - 1); }},
        DoctoredCase{"NoFrames", [](std::string& b, std::size_t at) { putBe32(b, at, 0); }},
        DoctoredCase{"HugeFrameCount", [](std::string& b, std::size_t at) { putBe32(b, at, 0xFFFFFFFFu); }},
        DoctoredCase{"ByteCountPastTheFile", [](std::string& b, std::size_t at) { putBe32(b, at + 4, 0xFFFFFFFFu); }},
        DoctoredCase{"ByteCountOneShort",
                     [](std::string& b, std::size_t at) { putBe32(b, at + 4, getBe32(b, at + 4) - 1); }},
        DoctoredCase{"ByteCountOnlyTheTagFrame", [](std::string& b, std::size_t at) { putBe32(b, at + 4, 4); }},
        DoctoredCase{"FileCutInItsLastFrame",
                     [](std::string& b, std::size_t) { b.resize(b.size() - 128 - 100); }},
        DoctoredCase{"MoreFramesFollow",
                     [](std::string& b, std::size_t at) {
                         // The whole stream once more where the ID3v1 tag began; the
                         // tag frame starts before its header (4 bytes) and the side
                         // information of a mono frame (17 bytes).
                         std::size_t start = at - 8 - 17 - 4;
                         std::size_t bytes = getBe32(b, at + 4);
                         b.insert(start + bytes, b.substr(start, bytes));
                     }}),
    [](const ::testing::TestParamInfo<DoctoredCase>& info) { return std::string(info.param.what); });

TEST(Mp3Info, VariableBitRateTagIsTrustedWhenItsEndsAgree) {
    // The same file with its tag named "Xing", as for a variable bit rate:
    // the count is not tied to one frame size but the ends still agree.
    std::string bytes = fixture("tone_44k_mono.mp3");
    bytes.replace(bytes.find("Info"), 4, "Xing");
    auto info = parseMp3(bytes);
    ASSERT_TRUE(info);
    EXPECT_TRUE(info->lengthFromTag);
    EXPECT_EQ(info->samples, 22050u);
}

TEST(Mp3Info, EveryCutOfAFileParsesWithinItsBytes) {
    // Run under the sanitizers this finds any read past the end.
    std::string whole = fixture("tone_44k_id3.mp3");
    std::uint64_t lastFrames = 0;
    for (std::size_t size = 0; size <= whole.size(); ++size) {
        std::string cut = whole.substr(0, size); // its own buffer, so overruns are seen
        auto info = parseMp3(cut);
        std::uint64_t frames = info ? info->frames : 0;
        EXPECT_GE(frames, lastFrames) << size;
        lastFrames = frames;
    }
    EXPECT_EQ(lastFrames, parseMp3(whole)->frames);
}

TEST(Mp3Info, NotAnMp3GivesNothing) {
    for (std::string bytes :
         {std::string(), std::string("hello world"), std::string(4096, '\xff'), fixture("click_22k.wav")})
        EXPECT_FALSE(parseMp3(bytes));
}

TEST(WavInfo, LengthFromTheDataChunk) {
    auto info = parseWav(fixture("click_22k.wav"));
    ASSERT_TRUE(info);
    EXPECT_EQ(info->sampleRate, 22050);
    EXPECT_EQ(info->channels, 1);
    EXPECT_EQ(info->samples, 2205u);
}

TEST(AudioStream, KeepsTheCompressedBytesAndKnowsItsLength) {
    std::string bytes = fixture("tone_48k_stereo.mp3");
    auto stream = AudioStream::fromBytes(bytes, "tone.mp3");
    ASSERT_TRUE(stream);
    EXPECT_EQ(stream->format(), AudioStream::Format::MP3);
    EXPECT_EQ(stream->bytes(), bytes);
    EXPECT_DOUBLE_EQ(stream->length(), 0.3);
    EXPECT_FALSE(AudioStream::fromBytes("not a sound"));
}

} // namespace
} // namespace engine

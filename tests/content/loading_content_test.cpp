// The length of every packaged track is read from its LAME tag at load, so
// that only the first and last pages of each file are touched. The tag must
// be trusted for every track (else the splash walks 50 MB of frames) and
// must give exactly the length the walk over every frame gives.

#include "engine/servers/mp3_info.h"
#include "engine/servers/storage.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

TEST(TrackLengthContent, EveryTrackTakesItsLengthFromTheTagAndItEqualsTheWalk) {
    const fs::path beats = fs::path(TUMBLEPAW_DATA_DIR) / "beats";
    ASSERT_TRUE(fs::is_directory(beats)) << beats;
    int tracks = 0;
    for (const auto& entry : fs::recursive_directory_iterator(beats)) {
        if (entry.path().extension() != ".mp3") {
            continue;
        }
        ++tracks;
        SCOPED_TRACE(entry.path().string());
        auto bytes = engine::readWholeFile(entry.path());
        ASSERT_TRUE(bytes);
        auto tagged = engine::parseMp3(*bytes);
        auto walked = engine::parseMp3(*bytes, engine::Mp3FrameCount::WalkEveryFrame);
        ASSERT_TRUE(tagged && walked);
        EXPECT_TRUE(tagged->lengthFromTag);
        EXPECT_EQ(tagged->frames, walked->frames);
        EXPECT_EQ(tagged->samples, walked->samples);
        EXPECT_EQ(tagged->sampleRate, walked->sampleRate);
    }
    // The three packs' 17 tracks, and the test pack's one.
    EXPECT_GE(tracks, 17);
}

} // namespace

// The sound device opened on a thread of its own: the driver and what the
// opening had to say reach the main thread (nothing printed from the
// thread), and an opener dropped while its thread runs waits for it and
// closes what it opened.

#include "engine/backend/sdl/sdl_audio_opener.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

namespace engine::test {
namespace {

SdlAudioDriver::Options dummyDevice() {
    SdlAudioDriver::Options o;
    o.forceDummyDevice = true;
    return o;
}

TEST(SdlAudioOpener, HandsTheDriverAndItsLinesToTheMainThread) {
    // No such device: the opening falls back to the dummy driver and has a
    // line to say about it.
    ::setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
    testing::internal::CaptureStderr();
    SdlAudioOpener opener(SdlAudioDriver::Options{});
    SdlAudioOpener::Result opened = opener.take();
    const std::string printed = testing::internal::GetCapturedStderr();
    ::unsetenv("SDL_AUDIODRIVER");
    EXPECT_TRUE(opener.done());
    ASSERT_NE(opened.driver, nullptr) << opened.error;
    EXPECT_TRUE(opened.driver->usingDummyDevice());
    EXPECT_EQ(printed, "");
    ASSERT_FALSE(opened.lines.empty());
    EXPECT_NE(opened.lines[0].find("no sound device"), std::string::npos) << opened.lines[0];
    // The device's buffer is said once the first callback has come; on a
    // loaded machine that may be after the opening, and update() says it.
    EXPECT_LE(opened.lines.size(), 2u);
    EXPECT_GE(opened.seconds, 0);
    opened.driver.reset();
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
}

TEST(SdlAudioOpener, DroppedWhileOpeningClosesWhatItOpened) {
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        { SdlAudioOpener opener(dummyDevice()); }
        EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
    }
    // And the device opens again after that.
    SdlAudioOpener again(dummyDevice());
    EXPECT_NE(again.take().driver, nullptr);
}

} // namespace
} // namespace engine::test

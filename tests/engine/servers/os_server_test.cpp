// Opening addresses (only http and https reach the backend) and vibration
// through the backend hooks.

#include "engine/core/random.h"
#include "engine/servers/os_server.h"

#include <gtest/gtest.h>

#include <chrono>

namespace engine {
namespace {

// The hook only collects addresses, so each row checks two things: the returned bool and whether
// the backend was called. A refused address gives false and no call, an accepted one true and
// exactly one call.
TEST(OsServer, OnlyPlainHttpAndHttpsAddressesAreHandedToTheBackend) {
    OsServer os;
    std::vector<std::string> opened;
    OsHooks hooks;
    hooks.openUrl = [&](const std::string& url) { opened.push_back(url); };
    os.setHooks(std::move(hooks));
    struct Case {
        const char* url;
        bool opens;
    };
    for (const Case& c : {
             Case{"https://play.google.com/store/apps/details?id=games.tumblepaw.app", true},
             Case{"http://example.org/terms", true},
             Case{"HTTPS://example.org", false},
             Case{"file:///etc/passwd", false},
             Case{"javascript:alert(1)", false},
             Case{"https://", false},
             Case{"https:///path", false},
             Case{"https://example.org/a b", false},
             Case{"https://example.org/\n--flag", false},
             Case{"https://example.org/\"; rm -rf ~", false},
             Case{"", false},
         }) {
        // One server and one list serve all rows; without this the accepted rows would add up.
        opened.clear();
        EXPECT_EQ(os.openUrl(c.url), c.opens) << c.url;
        EXPECT_EQ(opened.size(), c.opens ? 1u : 0u) << c.url;
    }
}

TEST(OsServer, VibrationGoesToTheHookAndIsRecorded) {
    OsServer os;
    int felt = 0;
    OsHooks hooks;
    hooks.vibrate = [&](int ms) { felt += ms; };
    os.setHooks(std::move(hooks));
    os.vibrate(150);
    os.vibrate(0);
    os.vibrate(50);
    EXPECT_EQ(felt, 200);
    // The sum of 200 would be the same with the zero in it; this list shows that vibrate(0) is
    // dropped and not recorded.
    EXPECT_EQ(os.vibrations(), (std::vector<int>{150, 50}));
}

TEST(OsServer, UnixTimeIsTheSystemClock) {
    OsServer os;
    auto now =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    // The clock is read twice, so the second may turn between the reads.
    EXPECT_NEAR(double(os.unixTime()), double(now), 2.0);
}

TEST(OsServer, GeneratorsOfTwoServersDiffer) {
    OsServer a;
    OsServer b;
    std::vector<int> first, second;
    for (int i = 0; i < 8; ++i) {
        first.push_back(a.rng().randiRange(0, 1000000));
        second.push_back(b.rng().randiRange(0, 1000000));
    }
    // Eight equal draws in a row from about a million values practically mean equal seeds.
    EXPECT_NE(first, second);
}

} // namespace
} // namespace engine

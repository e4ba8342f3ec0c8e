#pragma once
// What the game asks of the device: the time, a random generator seeded
// from the clock, opening a web address, vibrating. The last two go through
// hooks the backend installs. Every request is also recorded, which is what
// the headless backend (no hooks) and the tests read.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Random;

struct OsHooks {
    // Opens an address that has already been checked (http or https).
    std::function<void(const std::string& url)> openUrl;
    std::function<void(int milliseconds)> vibrate;
};

class OsServer {
public:
    OsServer();
    ~OsServer();

    // Seconds since 1970-01-01 UTC.
    std::int64_t unixTime() const;
    // Seeded from the clock at creation.
    Random& rng();

    // Only http:// and https:// addresses without spaces or control
    // characters are opened; others are refused with a diagnostic line.
    // Returns whether the address was handed on.
    bool openUrl(std::string_view url);
    static bool isOpenableUrl(std::string_view url);
    void vibrate(int milliseconds);

    void setHooks(OsHooks hooks) { hooks_ = std::move(hooks); }

    // Every address handed on and every vibration asked for, in order.
    const std::vector<std::string>& openedUrls() const { return openedUrls_; }
    const std::vector<int>& vibrations() const { return vibrations_; }

private:
    OsHooks hooks_;
    std::unique_ptr<Random> rng_;
    std::vector<std::string> openedUrls_;
    std::vector<int> vibrations_;
};

} // namespace engine

#pragma once
// What the game asks of the device: the time, a random generator seeded
// from the clock, opening a web address, vibrating, the device's file
// chooser, work handed to a helper of the page. The last four go through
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

// One request handed to code that runs beside the main thread (a browser's
// worker, where a page has no threads of its own). Polled once per frame on
// the main thread; destroying a call that has not finished abandons it.
class BackgroundCall {
public:
    virtual ~BackgroundCall() = default;
    // 0 to 1, as the helper last reported.
    virtual float progress() const = 0;
    virtual bool finished() const = 0;
    // The helper's answer, once finished() (empty when it could not run).
    virtual std::string takeReply() = 0;
};

struct OsHooks {
    // Opens an address that has already been checked (http or https).
    std::function<void(const std::string& url)> openUrl;
    std::function<void(int milliseconds)> vibrate;
    // Opens the device's chooser of audio files; the files chosen come back
    // as FILE_DROPPED events, as files dropped onto a window do.
    std::function<void()> pickAudioFiles;
    // Runs `function` of the helper program `program` with `request`.
    std::function<std::unique_ptr<BackgroundCall>(const std::string& program, const std::string& function,
                                                  std::string request)>
        callInBackground;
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
    // Whether the device has a file chooser the game opens itself (a page
    // has: it cannot be dropped onto on a phone).
    bool canPickAudioFiles() const { return static_cast<bool>(hooks_.pickAudioFiles); }
    void pickAudioFiles();
    // Whether the platform runs helper programs (a page's workers; a page
    // has no threads of its own). callInBackground gives nullptr elsewhere.
    bool hasBackgroundHelpers() const { return static_cast<bool>(hooks_.callInBackground); }
    std::unique_ptr<BackgroundCall> callInBackground(const std::string& program, const std::string& function,
                                                     std::string request);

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

/*
 * Passes the game's requests to the device through hooks that may be unset. openUrl and vibrate
 * check their argument, record it and only then call the hook, so their lists fill alike with or
 * without a backend. pickAudioFiles and callInBackground go straight to their hook.
 */
#include "engine/servers/os_server.h"

#include "engine/core/log.h"
#include "engine/core/random.h"

#include <chrono>

namespace engine {

OsServer::OsServer()
    : rng_(std::make_unique<Random>(
          std::uint64_t(std::chrono::high_resolution_clock::now().time_since_epoch().count()))) {}

// Defined here because deleting rng_ needs the complete Random type, which the header only
// declares.
OsServer::~OsServer() = default;

std::int64_t OsServer::unixTime() const {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

Random& OsServer::rng() {
    return *rng_;
}

bool OsServer::isOpenableUrl(std::string_view url) {
    std::string_view rest;
    if (url.substr(0, 7) == "http://")
        rest = url.substr(7);
    else if (url.substr(0, 8) == "https://")
        rest = url.substr(8);
    else
        return false;
    // A host is needed; spaces, quotes and control characters are never
    // part of an address we open, and could change what a handler does.
    if (rest.empty() || rest.front() == '/')
        return false;
    for (char c : url) {
        // Where char is signed, bytes from 0x80 up would be negative and fail the <= 0x20 test
        // without this cast.
        auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u == 0x7F || c == '"' || c == '\'' || c == '`' || c == '\\' || c == '<' || c == '>')
            return false;
    }
    return true;
}

bool OsServer::openUrl(std::string_view url) {
    if (!isOpenableUrl(url)) {
        logError("os: refused to open an address that is not http or https");
        return false;
    }
    openedUrls_.emplace_back(url);
    if (hooks_.openUrl)
        hooks_.openUrl(std::string(url));
    return true;
}

void OsServer::vibrate(int milliseconds) {
    // Zero or negative lengths are neither recorded nor passed on.
    if (milliseconds <= 0)
        return;
    vibrations_.push_back(milliseconds);
    if (hooks_.vibrate)
        hooks_.vibrate(milliseconds);
}

void OsServer::pickAudioFiles() {
    if (hooks_.pickAudioFiles)
        hooks_.pickAudioFiles();
}

std::unique_ptr<BackgroundCall> OsServer::callInBackground(const std::string& program,
                                                           const std::string& function, std::string request) {
    // Calling an empty std::function throws, so callers get nullptr and must check for it.
    if (!hooks_.callInBackground)
        return nullptr;
    return hooks_.callInBackground(program, function, std::move(request));
}

} // namespace engine

// The browser build's charting worker: a small program of its own (the
// charter and the song decoder, without the engine's window, sound or
// input), which the page runs beside the game so that charting a song never
// holds up a frame. The game calls `chart` with the song's file name, a
// zero byte and the file's bytes (ChartingJob); the worker answers with its
// progress now and then ('P' and a float) and at the end with the outcome
// as JSON ('R' and the text).

#include "classes/my_music/song_chart.h"
#include "classes/my_music/song_charting.h"

#include <emscripten.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

void respondProgress(float done) {
    char message[1 + sizeof(float)];
    message[0] = 'P';
    std::memcpy(message + 1, &done, sizeof done);
    emscripten_worker_respond_provisionally(message, sizeof message);
}

void respond(const tumblepaw::SongChartOutcome& outcome) {
    const std::string reply = "R" + tumblepaw::songChartOutcomeToJson(outcome).dump();
    emscripten_worker_respond(const_cast<char*>(reply.data()), static_cast<int>(reply.size()));
}

tumblepaw::SongChartOutcome fault(std::string why) {
    tumblepaw::SongChartOutcome outcome;
    outcome.fault = std::move(why);
    return outcome;
}

} // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void chart(char* data, int size) {
    const std::string request(data != nullptr ? data : "", data != nullptr ? static_cast<size_t>(size) : 0);
    const size_t end = request.find('\0');
    // Only a name: the decoder reads the title from it when the file has no
    // tags. It is the game's own copy's name, but it comes from the player.
    std::string name = end == std::string::npos ? std::string() : request.substr(0, end);
    for (char& c : name) {
        if (c == '/' || c == '\\') {
            c = '_';
        }
    }
    if (end == std::string::npos || name.empty() || name == "." || name == "..") {
        respond(fault("charting failed: the song was not handed over whole"));
        return;
    }
    // The worker's own file system is in its memory; the song is written
    // there for the decoder, and removed once it is charted.
    const std::filesystem::path folder = "/song";
    const std::filesystem::path path = folder / name;
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(request.data() + end + 1, static_cast<std::streamsize>(request.size() - end - 1));
        if (!out) {
            respond(fault("charting failed: the song could not be read"));
            return;
        }
    }
    float told = -1;
    const tumblepaw::SongChartOutcome outcome = tumblepaw::songCharter()(
        path.string(),
        [&told](float done) {
            // A message per percent is plenty for a progress bar.
            if (done - told >= 0.01f || done >= 1.0f) {
                told = done;
                respondProgress(done);
            }
        },
        nullptr);
    std::filesystem::remove(path, error);
    respond(outcome);
}

// A worker's program runs nothing by itself: it waits for calls.
int main() {
    return 0;
}

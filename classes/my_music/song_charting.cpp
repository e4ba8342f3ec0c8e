/*
 * Joins the decoder and the charter into one callable that takes a song path and gives back
 * beatmaps or a fault. The path goes through decodeSong, then chartSong, and a failure in either
 * ends the run with that stage's sentence copied to the outcome. Cancelling is looked at between
 * the two and then inside chartSong, so a decoding already begun runs to its end.
 */
#include "classes/my_music/song_charting.h"

#include "classes/my_music/song_charter.h"
#include "classes/my_music/song_decoder.h"

namespace tumblepaw {

ChartFunction songCharter() {
    return [](const std::string& path, const std::function<void(float)>& progress,
              const std::atomic<bool>* cancel) {
        SongChartOutcome outcome;
        // Decoding is about a tenth of the work; the listening is the rest.
        progress(0);
        DecodeResult decoded = decodeSong(path);
        if (!decoded.song) {
            outcome.fault = decoded.fault;
            return outcome;
        }
        if (cancel != nullptr && cancel->load()) {
            outcome.fault = "charting was stopped";
            return outcome;
        }
        progress(0.1f);
        // Squeezes the charter's 0..1 into the share left after decoding: 0.5 is reported as 0.1 +
        // 0.9 * 0.5 = 0.55.
        ChartResult charted = chartSong(
            *decoded.song, [&progress](float done) { progress(0.1f + 0.9f * done); }, cancel);
        if (!charted.chart) {
            outcome.fault = charted.fault;
            outcome.filesFault = charted.songsFault;
            return outcome;
        }
        outcome.chart.emplace();
        outcome.chart->beatmaps = std::move(charted.chart->beatmaps);
        outcome.chart->secondsLength = charted.chart->secondsLength;
        return outcome;
    };
}

} // namespace tumblepaw

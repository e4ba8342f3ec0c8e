#include "classes/my_music/song_charting.h"

namespace tumblepaw {

ChartFunction songCharter() {
    // The listening library (decoding and charting) is not in this build.
    return {};
}

} // namespace tumblepaw

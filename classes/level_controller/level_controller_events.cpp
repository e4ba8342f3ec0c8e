// The level's scripted track events: the event times of the track and
// their check in every fixed-rate update. A first version with no events;
// the track events' code fills both in.

#include "classes/level_controller/level_controller.h"

namespace tumblepaw {

void LevelController::loadEventTimings() {
    eventStarts.clear();
    eventEnds.clear();
    isEventOn = false;
    eventNum = 0;
}

void LevelController::processEvents() {}

} // namespace tumblepaw

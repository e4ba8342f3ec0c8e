#pragma once
// StopRequest: SIGTERM and SIGINT ask the program to stop. The handler only
// notes the request; the main loop sees it after the frame that is running
// and quits the tree, so the game ends the way it always does (the tree
// freed, the save store with it) and the exit status is 0.

namespace tumblepaw {

class StopRequest {
public:
    // Installs the handlers of SIGTERM and SIGINT (replacing any earlier
    // ones, SDL's included).
    static void install();
    // Whether a stop was asked for since the start.
    static bool requested();
};

} // namespace tumblepaw

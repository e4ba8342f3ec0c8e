/*
 * Each setter stores its flag and, like the initialise request, appends a name to one shared log,
 * so the log shows whether the flags were set before initialising.
 */
#include "classes/global/advertising_service.h"

#include "engine/core/log.h"

namespace tumblepaw {

AdvertisingService::AdvertisingService() {
    setName(NODE_NAME);
}

// A repeated call overwrites the flag but still adds a log entry, so the log keeps repeats.
void AdvertisingService::setChildDirected(bool childDirected) {
    childDirected_ = childDirected;
    requests_.emplace_back("child_directed");
}

void AdvertisingService::setGdprConsent(bool consent) {
    gdprConsent_ = consent;
    requests_.emplace_back("gdpr_consent");
}

void AdvertisingService::setCcpaOptOut(bool optOut) {
    ccpaOptOut_ = optOut;
    requests_.emplace_back("ccpa_opt_out");
}

void AdvertisingService::initialize() {
    requests_.emplace_back("initialize");
    initializeAsked_ = true;
    // Not one of the game's own lines: a note for whoever runs the program.
    engine::logError("AdvertisingService: no advertising service on this platform; privacy flags kept, "
                     "nothing initialised");
}

} // namespace tumblepaw

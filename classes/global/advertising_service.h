#pragma once
// The advertising service's node. The game sets three privacy flags on it and
// asks it to initialise, and relies on none of its results.
//
// This desktop build has no advertising service: the node keeps the flags it
// is given (so the screens and tests can read what the game decided) and,
// when asked to initialise, reports that the service is absent.

#include "engine/core/node.h"

#include <optional>
#include <string>
#include <vector>

namespace tumblepaw {

class AdvertisingService : public engine::Node {
public:
    static constexpr const char* NODE_NAME = "AdvertisingService";

    AdvertisingService();

    // The player is to be treated as a child (COPPA).
    void setChildDirected(bool childDirected);
    // The player consents to the processing of data (GDPR).
    void setGdprConsent(bool consent);
    // The player's data must not be sold (CCPA).
    void setCcpaOptOut(bool optOut);
    void initialize();

    std::optional<bool> childDirected() const { return childDirected_; }
    std::optional<bool> gdprConsent() const { return gdprConsent_; }
    std::optional<bool> ccpaOptOut() const { return ccpaOptOut_; }
    // Whether the game has asked it to initialise (which does nothing here).
    bool initializeAsked() const { return initializeAsked_; }
    bool isServiceAvailable() const { return false; }
    // The operations in the order they were asked for: "child_directed",
    // "gdpr_consent", "ccpa_opt_out", "initialize".
    const std::vector<std::string>& requests() const { return requests_; }

private:
    std::optional<bool> childDirected_;
    std::optional<bool> gdprConsent_;
    std::optional<bool> ccpaOptOut_;
    bool initializeAsked_ = false;
    std::vector<std::string> requests_;
};

} // namespace tumblepaw

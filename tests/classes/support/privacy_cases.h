#pragma once
// The advertising service's privacy flags that a confirmed age and data
// consent give, one case per band of ages, and the order in which the
// director hands them to the service. The consent screen (answers given
// now) and the director's start-up (answers read from the save) follow the
// same rule.

#include <string>
#include <vector>

namespace tumblepaw::testing {

struct PrivacyCase {
    int age;
    bool consent;
    bool childDirected;
    bool gdprConsent;
    bool ccpaOptOut;
};

inline constexpr PrivacyCase PRIVACY_CASES[] = {{12, true, true, false, false},
                                                {13, true, false, false, false},
                                                {15, true, false, false, false},
                                                {16, true, false, true, false},
                                                {40, false, false, false, true}};

inline const std::vector<std::string> PRIVACY_REQUESTS{"child_directed", "gdpr_consent", "ccpa_opt_out",
                                                       "initialize"};

} // namespace tumblepaw::testing

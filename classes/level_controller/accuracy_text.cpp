/*
 * Formats an accuracy fraction as percent text; accuracyText() cuts the string after
 * accuracyNumber() has trimmed it.
 */
#include "classes/level_controller/accuracy_text.h"

#include <cmath>
#include <cstdio>

namespace tumblepaw {

std::string accuracyNumber(double fraction) {
    // A fraction that is no number (0 / 0) is never shown as "nan".
    if (!std::isfinite(fraction)) {
        fraction = 0;
    }
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.6f", fraction * 100.0);
    std::string text(buffer);
    // Zeros are stripped only behind a decimal point, which also stops the loop: "100.000000"
    // becomes "100", not "1".
    if (text.find('.') != std::string::npos) {
        while (!text.empty() && text.back() == '0') {
            text.pop_back();
        }
        if (!text.empty() && text.back() == '.') {
            text.pop_back();
        }
    }
    return text;
}

std::string accuracyText(double fraction) {
    return accuracyNumber(fraction).substr(0, 5) + "%";
}

} // namespace tumblepaw

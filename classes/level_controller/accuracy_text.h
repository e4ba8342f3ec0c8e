#pragma once
// The accuracy as the game writes it: the fraction times 100 with six
// decimal places, trailing zeros and then a bare trailing point dropped.
// The live label and the end screen cut that to its first five characters
// (digits are dropped, not rounded); the win line of the log keeps it whole.
// 0.75 -> "75%", 1 -> "100%", 0.875 -> "87.5%", 2/3 -> "66.66%".

#include <string>

namespace tumblepaw {

// The number without "%" and without the cut ("66.666667").
std::string accuracyNumber(double fraction);
// The cut text with "%" ("66.66%").
std::string accuracyText(double fraction);

} // namespace tumblepaw

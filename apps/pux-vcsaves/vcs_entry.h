#pragma once
// One registered entry of the versioned save store: a key, the value taken
// wherever the key is missing, and the rule that settles a merge of two saved
// copies.

#include <nlohmann/json.hpp>

#include <string>

namespace pux {

// How a merge of two saved copies picks the value of an entry. The numbers
// are part of the store's interface: callers may hand them over as integers.
enum VCSRule : int {
    LOWEST = 0,  // the smaller of the two values (of two texts, the shorter)
    HIGHEST = 1, // the larger of the two values (of two texts, the longer)
    OLDEST = 2,  // the value of the copy saved earlier
    RECENT = 3,  // the value of the copy saved later
};

struct VCSEntry {
    std::string key;
    // The default also decides how a merge compares the entry: lists index by
    // index, texts by their length, anything else by value.
    nlohmann::json defaultValue;
    VCSRule rule = RECENT;
};

} // namespace pux

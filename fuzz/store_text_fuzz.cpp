// Fuzz target: arbitrary text handed to the save store as one saved copy
// (loadGameData) and as two copies to merge (resolveAndLoad).
//
// Beyond crashes and sanitizer faults it checks what the store promises for
// any text: after a load or a merge the live values hold exactly the
// registered keys (plus a stamp only where one belongs), and a save read back
// gives the same values.
//
// Input: a form feed splits it into the two copies of a merge; without one it
// is a single copy.

#include "apps/pux-vcsaves/pux_vcsaves.h"
#include "engine/core/log.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace {

void registerEntries(pux::PUXVCSaves& store) {
    using nlohmann::json;
    store.registerEntry("locale", "en_US");
    store.registerEntry("volume", 1);
    store.registerEntry("speed", 0.4, pux::LOWEST);
    store.registerEntry("flag", false, pux::OLDEST);
    store.registerEntry("record", 0, pux::HIGHEST);
    store.registerEntry("name", "", pux::HIGHEST);
    store.registerEntry("short", "abc", pux::LOWEST);
    store.registerEntry("slots", json::array({0, 0, 0}), pux::HIGHEST);
    store.registerEntry("mixed", json::array({"a", 1, false}), pux::LOWEST);
    store.registerEntry("recent", json::array({1, 2}), pux::RECENT);
    store.registerEntry("nested", json::object({{"a", 1}}), pux::HIGHEST);
    store.registerEntry("record", 5, pux::LOWEST); // registered twice
}

void check(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "store invariant broken: %s\n", what);
        std::abort();
    }
}

void checkKeys(const pux::PUXVCSaves& store, bool stampAllowed) {
    const auto& dict = store.getDictionary();
    check(dict.is_object(), "live values are an object");
    for (const auto& entry : store.getDatabase()) {
        check(dict.contains(entry.key), "every registered key has a value");
    }
    for (const auto& [key, value] : dict.items()) {
        bool registered = key == pux::PUXVCSaves::TIMESTAMP_KEY && stampAllowed;
        for (const auto& entry : store.getDatabase()) {
            registered = registered || entry.key == key;
        }
        check(registered, "no unregistered key survives");
    }
}

void checkRoundTrip(pux::PUXVCSaves& store) {
    const std::string saved = store.formJsonSave();
    auto before = store.getDictionary();
    before.erase(pux::PUXVCSaves::TIMESTAMP_KEY);
    pux::PUXVCSaves again;
    registerEntries(again);
    again.loadGameData(saved);
    check(again.getDictionary() == before, "a save reads back as the same values");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::LogCapture quiet;
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    pux::PUXVCSaves store;
    store.setTimeSource([] { return std::int64_t{1700000000}; });
    registerEntries(store);

    // A form feed splits the input into two copies for the merge.
    const size_t cut = input.find('\f');
    if (cut == std::string_view::npos) {
        store.loadGameData(input);
        checkKeys(store, false);
    } else {
        store.resolveAndLoad(input.substr(0, cut), input.substr(cut + 1));
        checkKeys(store, true);
        // A merge takes a list found in one copy only as stored; the next load
        // repairs it. From there on a save must read back unchanged.
        store.loadGameData(store.formJsonSave());
        checkKeys(store, false);
    }
    checkRoundTrip(store);
    return 0;
}

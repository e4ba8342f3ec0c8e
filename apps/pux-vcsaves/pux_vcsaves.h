#pragma once
// The versioned save store: the global node "PUXVCSaves".
//
// A program registers each persistent value once (key, default, merge rule);
// the store keeps the live values in one dictionary, gives them as JSON text
// stamped with the time of saving, rebuilds them from such text while
// repairing missing or damaged entries from the defaults, and merges two
// saved copies entry by entry. It reads and writes no file itself.
//
// Outside text never throws: an unusable copy (empty, not JSON, not an
// object, no timestamp) is logged and read as no data.

#include "apps/pux-vcsaves/vcs_entry.h"
#include "engine/core/node.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace pux {

using Dictionary = nlohmann::json; // always a JSON object

class PUXVCSaves : public engine::Node {
public:
    static constexpr const char* NODE_NAME = "PUXVCSaves";
    using enum VCSRule;
    static constexpr const char* TIMESTAMP_KEY = "vcs_timestamp";

    PUXVCSaves();

    // Appends an entry; checks nothing and leaves the live values untouched.
    void registerEntry(std::string key, nlohmann::json defaultValue, VCSRule rule = RECENT);

    // The live value of `key`, or null (with a message) when there is none.
    nlohmann::json getKeyValue(std::string_view key) const;
    // Replaces the live value of a key the live dictionary holds; never adds one.
    void setKeyValue(std::string_view key, nlohmann::json value);

    // Live values read for a use of one kind: the value when it is of that
    // kind, else the default of the key's (last) registration when that is,
    // else `fallback`. A value of the wrong kind in a save file thus reads as
    // its entry's default instead of breaking the caller.
    double getNumberValue(std::string_view key, double fallback = 0.0) const;
    bool getBoolValue(std::string_view key, bool fallback = false) const;
    std::string getTextValue(std::string_view key, std::string fallback = {}) const;

    // Stamps the live dictionary with the time and gives its JSON text.
    std::string formJsonSave();
    // The live dictionary becomes the repaired reading of `json`.
    void loadGameData(std::string_view json);
    // Merges two saved copies, entry by entry, into a new live dictionary.
    void resolveAndLoad(std::string_view jsonOne, std::string_view jsonTwo);

    // Whether a text is a saved copy a load can use: a JSON object with its
    // stamp. Logs nothing.
    static bool isUsableCopy(std::string_view json) { return copyFault(json).empty(); }
    // Why a text is not a usable saved copy ("is not valid JSON", "has no
    // timestamp", ...); empty when it is one. Logs nothing.
    static std::string copyFault(std::string_view json);

    // Reads one saved copy: its timestamp and registered keys, or an empty
    // dictionary when the copy is unusable.
    Dictionary _jsonToDictionary(std::string_view json) const;
    // One value for each registered entry, repaired from the defaults.
    Dictionary _fixMissingEntries(const Dictionary& dict) const;

    const std::vector<VCSEntry>& getDatabase() const { return database; }
    const Dictionary& getDictionary() const { return dictionary; }

    // Where "now" comes from (Unix seconds); tests pin it.
    void setTimeSource(std::function<std::int64_t()> source) { timeSource_ = std::move(source); }

private:
    void log(std::string_view format, std::vector<std::string> args = {}) const;
    const VCSEntry* lastEntry(std::string_view key) const;
    Dictionary mergeCopies(const Dictionary& one, const Dictionary& two) const;
    Dictionary rebuildFromSingle(const Dictionary& copy) const;

    std::vector<VCSEntry> database;
    Dictionary dictionary = Dictionary::object();
    std::function<std::int64_t()> timeSource_;
};

} // namespace pux

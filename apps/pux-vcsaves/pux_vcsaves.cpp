/*
 * Turns saved JSON text into live values and back, judged against a list of registered entries.
 * Both loading methods first pass their text through _jsonToDictionary, which keeps the stamp and
 * the registered keys; the result is then repaired from the defaults or merged with a second copy,
 * and replaces the live dictionary as a whole. Entries must therefore be registered before
 * anything is loaded. When one key is registered more than once, the loops write its result again
 * for each registration, so the last one decides. The stamp serves to compare copies and is set
 * afresh whenever the live values are saved.
 */
#include "apps/pux-vcsaves/pux_vcsaves.h"

#include "engine/core/json_reader.h"
#include "engine/core/log.h"

#include <chrono>
#include <utility>

namespace pux {

namespace {

using Json = nlohmann::json;

// SAME and UNORDERED are kept apart because pickByValue settles a tie without looking at the
// default, but a clash of kinds by it.
enum class Order { LESS, GREATER, SAME, UNORDERED };

size_t characterCount(const std::string& text) {
    // UTF-8: count every byte that does not continue a sequence.
    size_t count = 0;
    for (unsigned char c : text) {
        // Continuation bytes have the form 10xxxxxx. "né" is three bytes, the last of them a
        // continuation, and counts as 2.
        if ((c & 0xC0) != 0x80) {
            ++count;
        }
    }
    return count;
}

// Numbers by value whether whole or real (long double holds every 64-bit
// integer exactly), texts by length when the entry is a text and by their
// characters otherwise, yes/no with no before yes. Anything else has no order.
Order compareValues(const Json& a, const Json& b, bool textByLength) {
    if (a.is_number() && b.is_number()) {
        const long double x = a.get<long double>();
        const long double y = b.get<long double>();
        return x < y ? Order::LESS : (y < x ? Order::GREATER : Order::SAME);
    }
    if (a.is_string() && b.is_string()) {
        const auto& x = a.get_ref<const std::string&>();
        const auto& y = b.get_ref<const std::string&>();
        // The two ways can disagree: "zz" against "abc" is LESS by length but GREATER by
        // characters.
        if (textByLength) {
            const size_t lx = characterCount(x);
            const size_t ly = characterCount(y);
            return lx < ly ? Order::LESS : (ly < lx ? Order::GREATER : Order::SAME);
        }
        const int c = x.compare(y);
        return c < 0 ? Order::LESS : (c > 0 ? Order::GREATER : Order::SAME);
    }
    if (a.is_boolean() && b.is_boolean()) {
        const bool x = a.get<bool>();
        const bool y = b.get<bool>();
        // Where the two differ and y is true, x must be false, which sorts first.
        return x == y ? Order::SAME : (y ? Order::LESS : Order::GREATER);
    }
    return Order::UNORDERED;
}

// Whole and real numbers are different JSON types, so numbers are matched before the types are
// compared. Without a reference every value fits, which makes pickByValue fall back to B.
bool sameKind(const Json& value, const Json* reference) {
    if (reference == nullptr) {
        return true;
    }
    return (value.is_number() && reference->is_number()) || value.type() == reference->type();
}

// LOWEST or HIGHEST between A (first copy) and B (second copy). Ties give B.
// Two values that cannot be ordered (of different kinds, say a record that is
// a list in one copy and a number in the other) give the one that is of the
// kind of the entry's default, and B when both or neither are.
Json pickByValue(VCSRule rule, const Json& a, const Json& b, const Json* reference) {
    const bool textByLength = reference != nullptr && reference->is_string();
    // For 3 in A and 5 in B the order is LESS, so LOWEST gives A's 3 and HIGHEST gives B's 5.
    switch (compareValues(a, b, textByLength)) {
    case Order::LESS:
        return rule == LOWEST ? a : b;
    case Order::GREATER:
        return rule == HIGHEST ? a : b;
    case Order::SAME:
        return b;
    case Order::UNORDERED:
        break;
    }
    // With a default of 0, a 7 in A beats a list in B; with the two swapped, B's 7 is returned.
    return sameKind(a, reference) && !sameKind(b, reference) ? a : b;
}

// A stored value that is not a list, for a list entry, counts as an empty list.
const Json& asList(const Json& stored) {
    // Static because a reference to it is returned. In the other case the result refers to the
    // argument and lives no longer than that does.
    static const Json empty = Json::array();
    return stored.is_array() ? stored : empty;
}

// A copy of the default with the stored elements written over it index by
// index. Elements behind the default's end are kept: the list grows.
Json overlayOnDefault(const Json& defaultList, const Json& stored) {
    // A default of [0, 0, 0] with [5, 6] stored gives [5, 6, 0]; with [1, 2, 3, 4] stored it gives
    // all four.
    Json result = defaultList;
    const Json& list = asList(stored);
    for (size_t i = 0; i < list.size(); ++i) {
        if (i < result.size()) {
            result[i] = list[i];
        } else {
            result.push_back(list[i]);
        }
    }
    return result;
}

// The text form of a value in messages: a text as it is, anything else as JSON.
std::string textForm(const Json& value) {
    if (value.is_string()) {
        return value.get<std::string>();
    }
    // The replace handler matters here: by default dump throws on broken UTF-8, and a message must
    // not fail on a damaged text.
    return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::int64_t systemUnixTime() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

} // namespace

PUXVCSaves::PUXVCSaves() : engine::Node(NODE_NAME), timeSource_(systemUnixTime) {}

void PUXVCSaves::log(std::string_view format, std::vector<std::string> args) const {
    // The node's name goes in front, so the first %s of a format is the name and callers pass only
    // the arguments after it.
    args.insert(args.begin(), name());
    engine::logLine(engine::formatLine(format, args));
}

const VCSEntry* PUXVCSaves::lastEntry(std::string_view key) const {
    // Searches from the back so that the getters use the same registration that decides in the
    // loading loops. The pointer is good until the next registerEntry, which may move the vector's
    // elements.
    for (auto it = database.rbegin(); it != database.rend(); ++it) {
        if (it->key == key) {
            return &*it;
        }
    }
    return nullptr;
}

// The key gets a live value at the next load; until then setKeyValue refuses it, unless the live
// dictionary already holds that key.
void PUXVCSaves::registerEntry(std::string key, nlohmann::json defaultValue, VCSRule rule) {
    database.push_back(VCSEntry{std::move(key), std::move(defaultValue), rule});
}

nlohmann::json PUXVCSaves::getKeyValue(std::string_view key) const {
    const auto it = dictionary.find(key);
    if (it == dictionary.end()) {
        log("%s: no value \"%s\" found on getKeyValue() attempt, returning null", {std::string(key)});
        // nullptr becomes a JSON null. A key whose stored value is null gives the same result, but
        // without the message.
        return nullptr;
    }
    return *it;
}

void PUXVCSaves::setKeyValue(std::string_view key, nlohmann::json value) {
    // The kind of the new value is not compared with the entry's default; a mismatch shows later,
    // when a typed getter passes over it.
    const auto it = dictionary.find(key);
    if (it == dictionary.end()) {
        log("%s no value \"%s\" found on setKeyValue() attempt, did nothing", {std::string(key)});
        return;
    }
    *it = std::move(value);
}

// A missing key arrives here as null, already logged by getKeyValue, and takes the same path as a
// value of the wrong kind. Whole and real numbers both count, so a stored 3 reads as 3.0.
double PUXVCSaves::getNumberValue(std::string_view key, double fallback) const {
    const Json value = getKeyValue(key);
    if (value.is_number()) {
        return value.get<double>();
    }
    const VCSEntry* entry = lastEntry(key);
    return entry != nullptr && entry->defaultValue.is_number() ? entry->defaultValue.get<double>() : fallback;
}

bool PUXVCSaves::getBoolValue(std::string_view key, bool fallback) const {
    const Json value = getKeyValue(key);
    // Kinds are not converted: a stored 1 is not true, and the entry's default is used instead.
    if (value.is_boolean()) {
        return value.get<bool>();
    }
    const VCSEntry* entry = lastEntry(key);
    return entry != nullptr && entry->defaultValue.is_boolean() ? entry->defaultValue.get<bool>() : fallback;
}

std::string PUXVCSaves::getTextValue(std::string_view key, std::string fallback) const {
    const Json value = getKeyValue(key);
    if (value.is_string()) {
        return value.get<std::string>();
    }
    const VCSEntry* entry = lastEntry(key);
    return entry != nullptr && entry->defaultValue.is_string() ? entry->defaultValue.get<std::string>()
                                                               : fallback;
}

std::string PUXVCSaves::formJsonSave() {
    // The stamp goes into the live dictionary itself, not just into the text, so getDictionary
    // shows it after a save. It must be set before the dump to be part of the text.
    dictionary[TIMESTAMP_KEY] = timeSource_();
    // Texts set by callers may hold broken UTF-8; write them repaired rather
    // than failing the save.
    return dictionary.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// The checks build on each other: a key can only be looked for once the text is known to be an
// object. Registered entries play no part, so a copy that passes here still loads as empty while
// the database is empty.
std::string PUXVCSaves::copyFault(std::string_view json) {
    if (json.empty()) {
        return "is empty";
    }
    engine::JsonReader::Result read = engine::JsonReader::parse(json);
    if (!read.ok()) {
        return read.error;
    }
    if (!read.value.is_object()) {
        return "is not a JSON object";
    }
    if (!read.value.contains(TIMESTAMP_KEY)) {
        return "has no timestamp";
    }
    return {};
}

Dictionary PUXVCSaves::_jsonToDictionary(std::string_view json) const {
    // No text at all is treated as an empty object, so it meets the same warning as other unusable
    // text.
    const std::string_view text = json.empty() ? std::string_view("{}") : json;
    // A text nested too deep to be held safely is refused like one that is
    // not JSON at all.
    Json parsed = engine::JsonReader::parse(text).value;
    // Text that is not JSON, or not an object, is as unusable as no text.
    if (parsed.is_discarded() || !parsed.is_object() || parsed.empty()) {
        log("%s: warning - attempt to form dictionary from Null");
        return Dictionary::object();
    }
    if (database.empty()) {
        log("%s: warning - attempt to form dictionary without registered entries.");
        log("%s: Load savefiles only AFTER registering entries!");
        return Dictionary::object();
    }
    const auto stamp = parsed.find(TIMESTAMP_KEY);
    if (stamp == parsed.end()) {
        log("%s: no timestamp found in the data, savefile is corrupt.");
        return Dictionary::object();
    }
    // A usable copy yields at least its stamp, so an empty result always means refusal;
    // resolveAndLoad depends on this.
    Dictionary result = Dictionary::object();
    result[TIMESTAMP_KEY] = std::move(*stamp);
    // Unregistered keys are left behind: with only "gold" registered, a copy holding the stamp,
    // "gold" and "old" gives the stamp and "gold".
    for (const VCSEntry& entry : database) {
        const auto it = parsed.find(entry.key);
        if (it != parsed.end()) {
            result[entry.key] = *it;
        }
    }
    return result;
}

// Builds its result from the entries alone, so the stamp of the copy is not carried over unless it
// is itself registered. Lists are fitted to their default, while a stored single value is kept
// even if its kind is wrong, which the typed getters deal with on reading.
Dictionary PUXVCSaves::_fixMissingEntries(const Dictionary& dict) const {
    Dictionary result = Dictionary::object();
    for (const VCSEntry& entry : database) {
        const auto it = dict.find(entry.key);
        if (entry.defaultValue.is_array()) {
            if (it == dict.end()) {
                log("%s: dict has no %s, defaulting", {entry.key});
                result[entry.key] = entry.defaultValue;
            } else if (it->is_array() && it->size() == entry.defaultValue.size()) {
                result[entry.key] = *it;
            } else {
                // Reached by a list of another length, and by a value that is no list, which
                // leaves the default as it is.
                result[entry.key] = overlayOnDefault(entry.defaultValue, *it);
            }
        } else {
            result[entry.key] = it == dict.end() ? entry.defaultValue : *it;
        }
    }
    return result;
}

void PUXVCSaves::loadGameData(std::string_view json) {
    // Unusable text comes through as an empty dictionary, so loading it sets every registered
    // entry to its default and drops the earlier live values.
    dictionary = _fixMissingEntries(_jsonToDictionary(json));
}

Dictionary PUXVCSaves::mergeCopies(const Dictionary& one, const Dictionary& two) const {
    // The first copy is the newer only when its stamp is strictly greater. A
    // stamp that is not a number is older than any number.
    // Both copies are usable, so both hold a stamp.
    const Json& stampOne = one.at(TIMESTAMP_KEY);
    const Json& stampTwo = two.at(TIMESTAMP_KEY);
    // Equal stamps, or two that are not numbers, leave this false, and the second copy then counts
    // as the newer. Stamps 200 and 100 make it true; 100 and 100 do not.
    bool firstIsNewer = false;
    if (stampOne.is_number() && stampTwo.is_number()) {
        firstIsNewer = compareValues(stampOne, stampTwo, false) == Order::GREATER;
    } else {
        firstIsNewer = stampOne.is_number() && !stampTwo.is_number();
    }

    Dictionary result = Dictionary::object();
    for (const VCSEntry& entry : database) {
        const auto a = one.find(entry.key);
        const auto b = two.find(entry.key);
        const bool inOne = a != one.end();
        const bool inTwo = b != two.end();
        if (inOne && inTwo) {
            // Lists are merged index by index, each position by the entry's rule. With HIGHEST, a
            // default of [0, 0, 0, 0], A = [3, 1] and B = [2, 5, 9], the result is [3, 5, 9, 0]:
            // two comparisons, one element that only B has, and one left from the default.
            if (entry.defaultValue.is_array()) {
                const Json& listA = asList(*a);
                const Json& listB = asList(*b);
                const Json& longer = listA.size() >= listB.size() ? listA : listB;
                Json merged = entry.defaultValue;
                for (size_t i = 0; i < longer.size(); ++i) {
                    Json element;
                    if (i < listA.size() && i < listB.size()) {
                        // Behind the default's end there is no element to compare kinds with, so
                        // values that cannot be ordered give B there and texts go by their
                        // characters.
                        const Json* reference =
                            i < entry.defaultValue.size() ? &entry.defaultValue[i] : nullptr;
                        switch (entry.rule) {
                        case LOWEST:
                        case HIGHEST:
                            element = pickByValue(entry.rule, listA[i], listB[i], reference);
                            break;
                        case OLDEST:
                            element = firstIsNewer ? listB[i] : listA[i];
                            break;
                        case RECENT:
                            element = firstIsNewer ? listA[i] : listB[i];
                            break;
                        }
                    } else {
                        // Just one list reaches this far, so its element is taken whatever the
                        // rule, even LOWEST.
                        element = longer[i];
                    }
                    if (i < merged.size()) {
                        merged[i] = std::move(element);
                    } else {
                        // The index rises by one each time, so an appended element lands at
                        // position i.
                        merged.push_back(std::move(element));
                    }
                }
                result[entry.key] = std::move(merged);
                log("%s: resolved delta for key \"%s\"", {entry.key});
            } else if (*a == *b) {
                // Equal values need no rule and, unlike lists, are not logged.
                result[entry.key] = *a;
            } else {
                switch (entry.rule) {
                case LOWEST:
                case HIGHEST:
                    // Texts are measured by length when the default is a text, so "ab" and "cd"
                    // tie and B is taken.
                    result[entry.key] = pickByValue(entry.rule, *a, *b, &entry.defaultValue);
                    break;
                case OLDEST:
                    // With equal stamps the first copy counts as the older, so OLDEST gives A and
                    // RECENT below gives B.
                    result[entry.key] = firstIsNewer ? *b : *a;
                    break;
                case RECENT:
                    result[entry.key] = firstIsNewer ? *a : *b;
                    break;
                }
                log("%s: resolved delta for key \"%s\"", {entry.key});
            }
        } else if (inOne) {
            // A key held by one copy alone is taken as it stands, whatever the rule and the stamps
            // say.
            result[entry.key] = *a;
        } else if (inTwo) {
            result[entry.key] = *b;
        } else {
            log("%s: no dictionaries had key \"%s\", defaulting to \"%s\"",
                {entry.key, textForm(entry.defaultValue)});
            result[entry.key] = entry.defaultValue;
        }
    }
    return result;
}

// Gives the same values as _fixMissingEntries but logs nothing about keys it fills in. A copy
// holding only its stamp yields all the defaults.
Dictionary PUXVCSaves::rebuildFromSingle(const Dictionary& copy) const {
    Dictionary result = Dictionary::object();
    for (const VCSEntry& entry : database) {
        const auto it = copy.find(entry.key);
        if (it == copy.end()) {
            result[entry.key] = entry.defaultValue;
        } else if (entry.defaultValue.is_array()) {
            result[entry.key] = overlayOnDefault(entry.defaultValue, *it);
        } else {
            result[entry.key] = *it;
        }
    }
    return result;
}

void PUXVCSaves::resolveAndLoad(std::string_view jsonOne, std::string_view jsonTwo) {
    // Both texts are read before the live dictionary is touched. Every branch below then replaces
    // it whole, so values set since the last save take no part in the merge.
    const Dictionary one = _jsonToDictionary(jsonOne);
    const Dictionary two = _jsonToDictionary(jsonTwo);
    const bool oneUsable = !one.empty();
    const bool twoUsable = !two.empty();
    if (oneUsable && twoUsable) {
        log("%s: both dictionaries are valid, resolving...");
        dictionary = mergeCopies(one, two);
    } else if (!oneUsable && !twoUsable) {
        log("%s: error on deltas resolving - both dictionaries are empty, defaulting all entries");
        Dictionary result = Dictionary::object();
        // This branch stamps the result itself; the others leave that to the next formJsonSave.
        // With no entries registered, both copies read as empty and the stamp is all that the
        // dictionary holds.
        result[TIMESTAMP_KEY] = timeSource_();
        for (const VCSEntry& entry : database) {
            result[entry.key] = entry.defaultValue;
        }
        dictionary = std::move(result);
    } else if (!oneUsable) {
        log("%s: error on deltas resolving - 1st dictionary is invalid, scanning 2nd for errors");
        // One usable copy is enough: no rule is applied, and the defaults only fill the gaps.
        dictionary = rebuildFromSingle(two);
    } else {
        log("%s: error on deltas resolving - 2nd dictionary is invalid, scanning 1st for errors");
        dictionary = rebuildFromSingle(one);
    }
}

} // namespace pux

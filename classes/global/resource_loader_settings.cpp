// The director's settings: the save entries, the settings start-up, the
// volume mapping and the language.

#include "classes/global/resource_loader.h"

#include "classes/global/lane_keys.h"
#include "classes/my_music/my_music.h"
#include "engine/core/log.h"
#include "engine/servers/servers.h"

#include <cmath>
#include <set>

namespace tumblepaw {

namespace {

const char* const SETTINGS_LOCALE = SettingTable::LOCALE;
// The order here is the order in which recordKeys builds a track's keys, and ownSongRecordKeys and
// moveRecords go by the same list. Existing saves hold these endings as part of their keys.
const char* const RECORD_SUFFIXES[] = {"_rating_ez",   "_rating_md",   "_rating_hd",
                                       "_accuracy_ez", "_accuracy_md", "_accuracy_hd"};

// A number as the log shows it: whole numbers without a decimal part.
std::string numberText(double value) {
    // The cast below is only defined for a finite value within the integer's range, so both are
    // tested first. 16.0 prints as "16", while 16.5 goes to the JSON writer and prints as "16.5".
    if (std::isfinite(value) && value == std::floor(value) && std::fabs(value) < 1e15) {
        return std::to_string(static_cast<long long>(value));
    }
    return nlohmann::json(value).dump();
}

} // namespace

std::string ResourceLoader::normaliseLocale(std::string_view code) {
    // Only the first two characters decide, so "zh_TW" gives "zh_CN", and "de_DE" or an empty code
    // ends at "en_US". Taking two characters from a shorter code is allowed and yields what there
    // is.
    const std::string_view language = code.substr(0, 2);
    if (language == "ru") {
        return "ru_RU";
    }
    if (language == "zh") {
        return "zh_CN";
    }
    if (language == "ja") {
        return "ja_JP";
    }
    return "en_US";
}

bool ResourceLoader::isLocaleCode(std::string_view code) {
    // Language, country and variant letters, digits and separators; this
    // keeps a damaged or edited save from putting arbitrary text in the log.
    if (code.size() < 2 || code.size() > 16) {
        return false;
    }
    for (char c : code) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                        c == '_' || c == '-' || c == '@';
        if (!ok) {
            return false;
        }
    }
    return true;
}

double ResourceLoader::volumeDb(double fraction) {
    // Linear in decibels: 1 gives 0 dB, 0.5 gives -7.5 dB and 0 gives -15 dB. Nothing is clamped
    // here; applyBusVolume limits the fraction before calling.
    return -(VOLUME_RANGE_DB - VOLUME_RANGE_DB * fraction);
}

std::vector<std::string> ResourceLoader::recordKeys(const std::vector<std::string>& ids) {
    std::vector<std::string> keys;
    keys.reserve(ids.size() * std::size(RECORD_SUFFIXES));
    for (const std::string& id : ids) {
        for (const char* suffix : RECORD_SUFFIXES) {
            keys.push_back(id + suffix);
        }
    }
    return keys;
}

void ResourceLoader::_fillVCSEntries() {
    pux::PUXVCSaves& store = saves();
    for (const StoredSetting& setting : SettingTable::all()) {
        // Such a default is read at registration, so settingsStartUp has to set the normalised
        // locale before it calls this method.
        const bool fromLocale = setting.defaultFrom == StoredSetting::Default::LOCALE_IN_FORCE;
        store.registerEntry(setting.key, fromLocale
                                             ? nlohmann::json(engine::servers().translation.getLocale())
                                             : setting.defaultValue);
    }
    for (const std::string& key : recordKeys(trackIds())) {
        // The default of 0 is what moveRecords reads as no record.
        store.registerEntry(key, 0, pux::HIGHEST);
    }
}

void ResourceLoader::registerRecords(const std::vector<std::string>& ids) {
    pux::PUXVCSaves& store = saves();
    std::set<std::string> registered;
    for (const pux::VCSEntry& entry : store.getDatabase()) {
        registered.insert(entry.key);
    }
    bool added = false;
    for (const std::string& key : recordKeys(ids)) {
        // The insertion is both test and bookkeeping: a key already in the store, or repeated
        // within the given ids, is not registered a second time.
        if (registered.insert(key).second) {
            store.registerEntry(key, 0, pux::HIGHEST);
            added = true;
        }
    }
    // A key registered after the load has no value until the next one: the
    // store reads its own live values back, the new keys at their defaults.
    if (added && !store.getDictionary().empty()) {
        store.loadGameData(store.formJsonSave());
    }
}

std::vector<std::string> ResourceLoader::ownSongRecordKeys(std::string_view saveText) {
    std::vector<std::string> keys;
    // With exceptions turned off, text that is empty or not JSON gives a discarded value, which is
    // no object, so the result is an empty list.
    const nlohmann::json json = nlohmann::json::parse(saveText, nullptr, false);
    if (!json.is_object()) {
        return keys;
    }
    for (const auto& [key, value] : json.items()) {
        // Searching backwards from position 0 can match only at the very start, which makes this a
        // prefix test.
        if (key.rfind(MyMusic::ID_PREFIX, 0) != 0 || !value.is_number()) {
            continue;
        }
        for (const char* suffix : RECORD_SUFFIXES) {
            const std::string_view tail(suffix);
            // The strict comparison leaves at least one character between prefix and suffix, so
            // the two cannot overlap and a key without an id part is refused.
            if (key.size() > tail.size() + std::string_view(MyMusic::ID_PREFIX).size() &&
                key.compare(key.size() - tail.size(), tail.size(), tail) == 0) {
                keys.push_back(key);
                break;
            }
        }
    }
    return keys;
}

void ResourceLoader::moveRecords(const std::string& fromId, const std::string& toId) {
    // Without this return, a positive record would be kept as its own target's value and then
    // cleared as the old one.
    if (fromId == toId) {
        return;
    }
    pux::PUXVCSaves& store = saves();
    const pux::Dictionary& live = store.getDictionary();
    bool moved = false;
    for (const char* suffix : RECORD_SUFFIXES) {
        const std::string from = fromId + suffix;
        const std::string to = toId + suffix;
        const auto old = live.find(from);
        // A missing, non-numeric, zero or negative record has nothing to hand over. The negated
        // comparison catches NaN as well.
        if (old == live.end() || !old->is_number() || !(old->get<double>() > 0)) {
            continue;
        }
        // Copied before the writes below, so the value does not hang on an iterator into the
        // store's dictionary.
        const nlohmann::json value = *old;
        // Only a number of 0 or less already under the new key is replaced. With 80 under the old
        // id and 60 under the new one, the new id keeps 60 and the old one still drops to 0.
        if (const auto now = live.find(to);
            now != live.end() && now->is_number() && !(now->get<double>() > 0)) {
            store.setKeyValue(to, value);
        }
        store.setKeyValue(from, 0);
        // Clearing the old key is a change in itself, so this is set even when the new id kept its
        // own record.
        moved = true;
    }
    if (moved) {
        saveNow();
    }
}

// The order matters: the locale is set before the entries take it as a default, the entries are
// registered before the load, and the first save comes after the load, because it overwrites the
// file just read.
void ResourceLoader::settingsStartUp() {
    engine::TranslationServer& translation = engine::servers().translation;
    pux::PUXVCSaves& store = saves();

    // The texts of every language, unless the program has loaded them already.
    if (translation.loadedLocales().empty()) {
        translation.loadCatalogues(engine::servers().storage.dataPath("translations"));
    }

    translation.setLocale(normaliseLocale(translation.getLocale()));
    _fillVCSEntries();

    std::error_code error;
    // readSavefile returns empty text both for no file and for an unreadable one; this flag tells
    // the two apart.
    const bool fileExisted = std::filesystem::exists(SAVEFILE_PATH, error);
    const std::string text = readSavefile();
    if (fileExisted) {
        const std::string fault = text.empty() ? std::string("does not decrypt with this build's key")
                                               : pux::PUXVCSaves::copyFault(text);
        if (!fault.empty()) {
            engine::logError(name() + ": the save file " + (text.empty() ? "" : "text ") + fault +
                             "; it is kept as " + SAVEFILE_BACKUP_NAME +
                             " and the game starts from its defaults");
            keepUnreadableSavefileAside();
        }
    }
    // Records of songs not in the music folder now are kept all the same.
    {
        std::set<std::string> registered;
        for (const pux::VCSEntry& entry : store.getDatabase()) {
            registered.insert(entry.key);
        }
        for (const std::string& key : ownSongRecordKeys(text)) {
            // Songs that are in the music folder had their keys registered by _fillVCSEntries and
            // are passed over here.
            if (registered.insert(key).second) {
                store.registerEntry(key, 0, pux::HIGHEST);
            }
        }
    }
    store.loadGameData(text);

    // A saved locale that is no locale code at all reads as the default.
    std::string locale = store.getTextValue(SETTINGS_LOCALE, translation.getLocale());
    if (!isLocaleCode(locale)) {
        locale = translation.getLocale();
    }
    translation.setLocale(locale);
    engine::logLine(
        engine::formatLine("%s: locale is %s", {name(), engine::TranslationServer::localeName(locale)}));

    saveNow();

    for (const StoredSetting& setting : SettingTable::all()) {
        // The bus is set directly instead of through storeSetting, which would write the save file
        // again for each volume.
        if (setting.bus != nullptr) {
            applyBusVolume(setting.bus, SettingTable::number(store, setting));
        }
    }
    // The player's own keys from the start on.
    LaneKeys::apply(store, engine::servers().input);
}

void ResourceLoader::saveNow() {
    writeSavefile(saves().formJsonSave());
}

void ResourceLoader::applyBusVolume(std::string_view bus, double fraction) {
    engine::AudioServer& audio = engine::servers().audio;
    const int index = audio.busIndex(bus);
    if (index < 0) {
        return;
    }
    // A volume outside 0..1 (an edited save) must not amplify past 0 dB.
    if (!(fraction > 0.0)) {
        // Zero, a negative fraction and NaN all fail the comparison above and end here, with the
        // bus's decibel value untouched.
        audio.setBusMute(index, true);
        return;
    }
    audio.setBusMute(index, false);
    // Only the upper end needs a limit by now: 1.4 becomes 1.0 and plays at 0 dB.
    audio.setBusVolumeDb(index, volumeDb(std::min(fraction, 1.0)));
}

void ResourceLoader::volumeChange(VolumeKind kind, double fraction) {
    storeSetting(
        SettingTable::get(kind == VolumeKind::MUSIC ? SettingTable::BGM_VOLUME : SettingTable::SFX_VOLUME),
        fraction);
}

void ResourceLoader::storeSetting(const StoredSetting& setting, double value) {
    // The value is stored as given, since the limit to 0..1 applies only at the bus. It must be in
    // the store before saveNow, which forms the file's text from there.
    saves().setKeyValue(setting.key, value);
    if (setting.bus != nullptr) {
        applyBusVolume(setting.bus, value);
    }
    saveNow();
}

std::string ResourceLoader::ageText() const {
    return numberText(SettingTable::number(saves(), SettingTable::get(SettingTable::USER_AGE)));
}

} // namespace tumblepaw

/*
 * Turns text codes into texts by trying ever wider sources: the exact locale, its language, the
 * fallback locale, and at last the code itself. tr() and trPlural() both go through
 * lookupInLanguage(), which loads the packaged catalogues the first time. Folder loading and
 * addTranslation() meet in add(), the one place that writes texts. All of them share
 * cataloguesTried_: once anything was loaded, tried or added, the packaged folder is no longer
 * loaded by itself.
 */
#include "engine/servers/translation_server.h"

#include "engine/core/json_reader.h"
#include "engine/core/log.h"
#include "engine/servers/servers.h"
#include "engine/servers/storage.h"
#include "engine/servers/unicode_rules.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace engine {

namespace {

struct NamePair {
    const char* code;
    const char* name;
};

// The languages and countries the game may meet; others show their code.
constexpr NamePair kLanguages[] = {
    {"en", "English"}, {"ja", "Japanese"},  {"ru", "Russian"}, {"zh", "Chinese"},    {"vi", "Vietnamese"},
    {"de", "German"},  {"fr", "French"},    {"es", "Spanish"}, {"it", "Italian"},    {"pt", "Portuguese"},
    {"ko", "Korean"},  {"uk", "Ukrainian"}, {"pl", "Polish"},  {"tr", "Turkish"},    {"nl", "Dutch"},
    {"sv", "Swedish"}, {"ar", "Arabic"},    {"hi", "Hindi"},   {"id", "Indonesian"}, {"th", "Thai"},
    {"cs", "Czech"},   {"fi", "Finnish"},   {"el", "Greek"},   {"he", "Hebrew"},     {"hu", "Hungarian"},
};
constexpr NamePair kCountries[] = {
    {"US", "United States"}, {"GB", "United Kingdom"}, {"JP", "Japan"},       {"RU", "Russia"},
    {"CN", "China"},         {"TW", "Taiwan"},         {"HK", "Hong Kong"},   {"VN", "Vietnam"},
    {"UA", "Ukraine"},       {"BR", "Brazil"},         {"PT", "Portugal"},    {"DE", "Germany"},
    {"FR", "France"},        {"ES", "Spain"},          {"MX", "Mexico"},      {"IT", "Italy"},
    {"KR", "South Korea"},   {"CA", "Canada"},         {"AU", "Australia"},   {"IN", "India"},
    {"PL", "Poland"},        {"TR", "Turkey"},         {"NL", "Netherlands"}, {"SE", "Sweden"},
    {"BY", "Belarus"},       {"KZ", "Kazakhstan"},     {"SG", "Singapore"},   {"ID", "Indonesia"},
};

// Gives nullptr for an unknown code, which lets localeName() show the code instead. The match is
// exact, case included.
template <std::size_t N> const char* findName(const NamePair (&table)[N], std::string_view code) {
    for (const auto& entry : table)
        if (code == entry.code)
            return entry.name;
    return nullptr;
}

// "ja_JP" -> "ja"; the language is what comes before "_" or "-".
std::string_view languageOf(std::string_view code) {
    // Without a separator find_first_of gives npos, and substr then keeps the whole code.
    return code.substr(0, code.find_first_of("_-"));
}

} // namespace

TranslationServer::TranslationServer() : locale_(systemLocale()) {}

std::string TranslationServer::systemLocale() {
    // The first variable that is set and not empty decides, in this order. With LC_ALL=C and
    // LANG=ru_RU the answer is "en_US", as LANG is not reached.
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(var);
        if (!value || !*value)
            continue;
        std::string code(value);
        // "ru_UA.UTF-8@euro" -> "ru_UA"
        code = code.substr(0, code.find_first_of(".@"));
        if (code.empty() || code == "C" || code == "POSIX")
            return "en_US";
        std::replace(code.begin(), code.end(), '-', '_');
        return code;
    }
    return "en_US";
}

void TranslationServer::setLocale(std::string_view code) {
    // Kept as given, without the change from "-" to "_" that systemLocale() makes. "ja-JP"
    // therefore misses a catalogue named "ja_JP" in the exact look-up and finds it by language.
    locale_ = std::string(code);
}

// Exact match only, and it loads nothing itself. The pointer leads into catalogues_, so a later
// add() for the same code changes the text behind it.
const std::string* TranslationServer::lookup(std::string_view locale, std::string_view code) const {
    auto cat = catalogues_.find(locale);
    if (cat == catalogues_.end())
        return nullptr;
    auto text = cat->second.find(code);
    return text == cat->second.end() ? nullptr : &text->second;
}

void TranslationServer::ensureLoaded() const {
    if (cataloguesTried_)
        return;
    // Set before looking for the folder, so a missing one is not searched for again at every text.
    cataloguesTried_ = true;
    std::filesystem::path folder = servers().storage.dataPath("translations");
    std::error_code ec;
    if (std::filesystem::is_directory(folder, ec))
        loadFolder(folder);
}

const std::string* TranslationServer::lookupInLanguage(std::string_view code) const {
    ensureLoaded();
    if (const std::string* text = lookup(locale_, code))
        return text;
    std::string_view language = languageOf(locale_);
    if (const std::string* text = lookup(language, code))
        return text;
    // Goes in the order of the locale names, and on to the next catalogue when one lacks the code.
    // For "pt_AO", "pt_BR" is asked before "pt_PT".
    for (const auto& [locale, catalogue] : catalogues_) {
        if (languageOf(locale) != language)
            continue;
        if (auto it = catalogue.find(code); it != catalogue.end())
            return &it->second;
    }
    return nullptr;
}

std::string TranslationServer::tr(std::string_view code) const {
    if (const std::string* text = lookupInLanguage(code))
        return *text;
    // The catalogues are loaded by now, through lookupInLanguage(). The fallback is matched by its
    // exact name, not by language.
    if (const std::string* text = lookup(fallback_, code))
        return *text;
    return std::string(code);
}

std::string TranslationServer::pluralCategory(std::string_view locale, double count) {
    return UnicodeRules::pluralCategory(locale, count);
}

std::string TranslationServer::trPlural(std::string_view code, double count) const {
    // Only forms of the current language: another language's word for the
    // count would be worse than the language's own plain text.
    std::string form = std::string(code) + ":" + pluralCategory(locale_, count);
    if (const std::string* text = lookupInLanguage(form))
        return *text;
    // The plain text may still come from the fallback locale. The number only picks the form; it
    // is not written into the text.
    return tr(code);
}

std::string TranslationServer::localeName(std::string_view code) {
    std::string_view language = languageOf(code);
    const char* languageName = findName(kLanguages, language);
    std::string name = languageName ? languageName : std::string(language);
    // "ja_JP" has a language of 2 characters, so the country starts at 3, past the separator, and
    // gives "Japanese (Japan)". A bare "ja" skips this, and "xx_YY" gives "xx (YY)".
    if (language.size() < code.size()) {
        std::string_view country = code.substr(language.size() + 1);
        const char* countryName = findName(kCountries, country);
        name += " (" + (countryName ? std::string(countryName) : std::string(country)) + ")";
    }
    return name;
}

int TranslationServer::loadCatalogues(const std::filesystem::path& folder) {
    return loadFolder(folder);
}

int TranslationServer::loadFolder(const std::filesystem::path& folder) const {
    // Set even if the folder turns out unreadable, so a failed loadCatalogues() also keeps the
    // packaged texts from loading on first use.
    cataloguesTried_ = true;
    std::error_code ec;
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        if (entry.path().extension() == ".json")
            files.push_back(entry.path());
    // A folder that cannot be opened gives an end iterator, so the loop adds no file and the error
    // is seen only here.
    if (ec) {
        logError("translation: cannot list " + folder.string());
        return 0;
    }
    // The file system lists files in no fixed order; sorting keeps the log lines in the same order
    // from run to run.
    std::sort(files.begin(), files.end());
    int loaded = 0;
    for (const auto& file : files) {
        auto text = readWholeFile(file);
        JsonReader::Result json = text ? JsonReader::parse(*text) : JsonReader::Result{};
        // An unreadable file and a value that is no object are reported through json.error like a
        // parse error, so one log line serves them all.
        if (!text) {
            json.error = "cannot be read";
        } else if (json.ok() && !json.value.is_object()) {
            json.error = "is not a JSON object of texts";
        }
        if (!json.ok()) {
            logError("translation: " + file.string() + " " + json.error + ", its texts are left out");
            continue;
        }
        std::string locale = file.stem().string();
        std::size_t notTexts = 0;
        std::string firstNotText;
        for (const auto& [code, value] : json.value.items()) {
            // One wrong value does not cost the file its other texts. The wrong ones are counted,
            // and only the first is named in the log.
            if (value.is_string()) {
                add(locale, code, value.get<std::string>());
            } else if (notTexts++ == 0) {
                firstNotText = code;
            }
        }
        if (notTexts > 0) {
            logError("translation: " + file.string() + " has " + std::to_string(notTexts) +
                     " value(s) that are not texts, left out (the first for \"" +
                     JsonReader::excerptText(firstNotText) + "\")");
        }
        // A file holding no texts counts too, though it makes no catalogue, since only add()
        // creates one.
        ++loaded;
    }
    // Every text missing from a language falls back to this one, so without
    // it a missing text shows as its bare code. (A file that is there but
    // unreadable has had its own line above.)
    const std::filesystem::path fallbackFile = folder / (fallback_ + ".json");
    // Paths are compared by their spelling, not on disk. This works because both sides are built
    // from the same folder.
    if (std::find(files.begin(), files.end(), fallbackFile) == files.end()) {
        logError("translation: " + fallbackFile.string() +
                 " is missing, so texts without a translation show their codes");
    }
    return loaded;
}

void TranslationServer::addTranslation(std::string_view locale, std::string_view code,
                                       std::string_view text) {
    add(locale, code, text);
}

void TranslationServer::add(std::string_view locale, std::string_view code, std::string_view text) const {
    cataloguesTried_ = true;
    auto cat = catalogues_.find(locale);
    if (cat == catalogues_.end())
        cat = catalogues_.emplace(std::string(locale), Catalogue{}).first;
    // A code that is already there gets the new text and the others stay, so a folder loaded later
    // overrides an earlier one text by text.
    cat->second.insert_or_assign(std::string(code), std::string(text));
}

std::vector<std::string> TranslationServer::loadedLocales() const {
    ensureLoaded();
    std::vector<std::string> out;
    // The map keeps its keys sorted, so the locales come out in order of name, those made by
    // addTranslation() among them.
    for (const auto& [locale, catalogue] : catalogues_)
        out.push_back(locale);
    return out;
}

} // namespace engine

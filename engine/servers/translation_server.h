#pragma once
// Texts of the game in the current language. Catalogues are JSON files, one
// per locale ("translations/en_US.json"), each an object code -> text.
//
// The packaged catalogues (data folder, "translations/") are loaded on first
// use unless loadCatalogues or addTranslation came first.
//
// tr() looks a code up in the current locale's catalogue, then in a
// catalogue of the same language ("ja" for "ja_JP"), then in the fallback
// locale's ("en_US"), and gives the code itself when none has it.

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class TranslationServer {
public:
    // The locale starts as the system's (LC_ALL, LC_MESSAGES, LANG; "en_US"
    // when they name none).
    TranslationServer();

    void setLocale(std::string_view code);
    const std::string& getLocale() const { return locale_; }
    void setFallbackLocale(std::string_view code) { fallback_ = std::string(code); }

    std::string tr(std::string_view code) const;
    // The text of `code` that agrees with a number in the current language.
    // A catalogue holds one form per plural category of its language under
    // "<code>:<category>" ("CONSENT_AGE_UNIT:few"), the categories being
    // CLDR's (zero, one, two, few, many, other) as ICU's plural rules pick
    // them for the number; where the language has no such form, tr(code).
    std::string trPlural(std::string_view code, double count) const;
    // The plural category a locale's rules give a number ("one", "few",
    // "other", ...); "other" when the locale has no rules.
    static std::string pluralCategory(std::string_view locale, double count);

    // Readable name of a locale: its language and country in English,
    // "English (United States)", "Japanese (Japan)"; a bare language code
    // gives the language alone. Unknown parts are shown as given.
    static std::string localeName(std::string_view code);

    // Loads every <locale>.json of a folder; gives how many catalogues were
    // loaded. Files that are not a JSON object of texts are skipped with a
    // diagnostic line.
    int loadCatalogues(const std::filesystem::path& folder);
    // Adds (or merges into) the catalogue of a locale.
    void addTranslation(std::string_view locale, std::string_view code, std::string_view text);
    std::vector<std::string> loadedLocales() const;

    // The system's locale code from the environment, "ru_UA" for
    // "ru_UA.UTF-8"; "en_US" for "C", "POSIX" or nothing.
    static std::string systemLocale();

private:
    void ensureLoaded() const;
    // Loading is not a visible change of state, so the look-ups that load
    // on first use stay const.
    int loadFolder(const std::filesystem::path& folder) const;
    void add(std::string_view locale, std::string_view code, std::string_view text) const;
    const std::string* lookup(std::string_view locale, std::string_view code) const;
    // The text in the current locale or another catalogue of its language.
    const std::string* lookupInLanguage(std::string_view code) const;

    using Catalogue = std::map<std::string, std::string, std::less<>>;
    mutable std::map<std::string, Catalogue, std::less<>> catalogues_;
    std::string locale_;
    std::string fallback_ = "en_US";
    mutable bool cataloguesTried_ = false;
};

} // namespace engine

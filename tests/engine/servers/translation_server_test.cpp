// Texts by code in the current locale, with the fallbacks, and catalogues
// read from a folder of <locale>.json files.

#include "engine/core/log.h"
#include "engine/servers/servers.h"
#include "engine/servers/translation_server.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace engine {
namespace {

namespace fs = std::filesystem;

// No single catalogue holds every code: ONLY_EN is in en_US alone, and pt has no region. Each row
// can therefore be answered by just one step of the search.
TEST(TranslationServer, LooksUpTheLocaleThenItsLanguageThenTheFallbackThenGivesTheCode) {
    TranslationServer t;
    t.addTranslation("en_US", "BTN_PLAY", "Play");
    t.addTranslation("en_US", "ONLY_EN", "English only");
    t.addTranslation("ja_JP", "BTN_PLAY", "プレイ");
    t.addTranslation("pt", "BTN_PLAY", "Jogar");
    struct Case {
        const char* locale;
        const char* code;
        const char* text;
    };
    // A bare ja and the unknown region ja_XX both find ja_JP, while pt_BR drops its region to
    // reach pt. vi_VN has no catalogue in its language, so it gets the English "Play". MISSING is
    // in no catalogue and comes back as its own code, and the empty code gives an empty text.
    for (const Case& c : {Case{"ja_JP", "BTN_PLAY", "プレイ"}, Case{"ja_JP", "ONLY_EN", "English only"},
                          Case{"ja_JP", "MISSING", "MISSING"}, Case{"ja", "BTN_PLAY", "プレイ"},
                          Case{"ja_XX", "BTN_PLAY", "プレイ"}, Case{"pt_BR", "BTN_PLAY", "Jogar"},
                          Case{"vi_VN", "BTN_PLAY", "Play"}, Case{"en_US", "", ""}}) {
        t.setLocale(c.locale);
        EXPECT_EQ(t.tr(c.code), c.text) << c.locale << " " << c.code;
    }
}

TEST(TranslationServer, ReadableLocaleNames) {
    struct Case {
        const char* code;
        const char* name;
    };
    // A part without a known name keeps its code, so xx_YY becomes "xx (YY)"; a code without a
    // region gets no brackets.
    for (const Case& c :
         {Case{"en_US", "English (United States)"}, Case{"ja_JP", "Japanese (Japan)"},
          Case{"ru_RU", "Russian (Russia)"}, Case{"zh_CN", "Chinese (China)"},
          Case{"vi_VN", "Vietnamese (Vietnam)"}, Case{"en", "English"}, Case{"xx_YY", "xx (YY)"}})
        EXPECT_EQ(TranslationServer::localeName(c.code), c.name);
}

TEST(TranslationServer, SystemLocaleFromTheEnvironment) {
    struct Case {
        const char* lcAll;
        const char* lang;
        const char* locale;
    };
    // These pointers lead into the environment, which the setenv and unsetenv calls below may
    // change or free. After that they serve only to tell whether a variable was set at all.
    const char* savedAll = std::getenv("LC_ALL");
    const char* savedMessages = std::getenv("LC_MESSAGES");
    const char* savedLang = std::getenv("LANG");
    // The values are copied before the first change. LC_MESSAGES ranks between LC_ALL and LANG by
    // POSIX, so it is then unset to keep the caller's setting from deciding a row.
    std::string keepAll = savedAll ? savedAll : "", keepMessages = savedMessages ? savedMessages : "",
                keepLang = savedLang ? savedLang : "";
    ::unsetenv("LC_MESSAGES");
    // An empty LC_ALL counts as not set and leaves the choice to LANG; a filled one wins, as zh_TW
    // does over ru_UA. The character set after the dot and the modifier after the @ are cut off,
    // and C or nothing at all gives en_US.
    for (const Case& c :
         {Case{"", "ru_UA.UTF-8", "ru_UA"}, Case{"zh_TW.UTF-8", "ru_UA.UTF-8", "zh_TW"},
          Case{"", "C.UTF-8", "en_US"}, Case{"", "", "en_US"}, Case{"", "de_DE@euro", "de_DE"}}) {
        ::setenv("LC_ALL", c.lcAll, 1);
        ::setenv("LANG", c.lang, 1);
        EXPECT_EQ(TranslationServer::systemLocale(), c.locale) << c.lcAll << " / " << c.lang;
        // A new server starts in the system locale without any setLocale call.
        EXPECT_EQ(TranslationServer().getLocale(), c.locale);
    }
    // The copy is empty both for an unset variable and for one set to nothing, so the old pointer
    // decides between unsetting and setting.
    auto restore = [](const char* name, const char* saved, const std::string& value) {
        if (saved)
            ::setenv(name, value.c_str(), 1);
        else
            ::unsetenv(name);
    };
    restore("LC_ALL", savedAll, keepAll);
    restore("LC_MESSAGES", savedMessages, keepMessages);
    restore("LANG", savedLang, keepLang);
}

TEST(TranslationServer, LoadsCataloguesFromAFolderAndSkipsBadFiles) {
    fs::path dir = fs::temp_directory_path() / ("tumblepaw_tr_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::ofstream(dir / "en_US.json") << R"({"BTN_BACK": "Back", "COUNT": 3})";
    std::ofstream(dir / "ru_RU.json") << R"({"BTN_BACK": "Назад"})";
    std::ofstream(dir / "broken.json") << R"({"BTN_BACK": )";
    std::ofstream(dir / "list.json") << R"(["not", "an", "object"])";
    std::ofstream(dir / "notes.txt") << "ignored";

    TranslationServer t;
    LogCapture log(LogCapture::Collect::LinesAndDiagnostics);
    // en_US.json counts although its number is left out; broken.json and list.json do not count,
    // and notes.txt is passed over without a diagnostic.
    EXPECT_EQ(t.loadCatalogues(dir), 2);
    EXPECT_EQ(t.loadedLocales(), (std::vector<std::string>{"en_US", "ru_RU"}));
    // Each bad file is said once, by name, as it is loaded.
    EXPECT_EQ(
        log.diagnostics(),
        (std::vector<std::string>{
            "translation: " + (dir / "broken.json").string() + " is not valid JSON, its texts are left out",
            "translation: " + (dir / "en_US.json").string() +
                " has 1 value(s) that are not texts, left out (the first for \"COUNT\")",
            "translation: " + (dir / "list.json").string() +
                " is not a JSON object of texts, its texts are left out"}));
    t.setLocale("ru_RU");
    EXPECT_EQ(t.tr("BTN_BACK"), "Назад");
    t.setLocale("en_US");
    // The value left out acts like a missing text, so the lookup ends at the code itself.
    EXPECT_EQ(t.tr("COUNT"), "COUNT"); // not a text
    // A folder that does not exist gives a count of zero, not an exception.
    EXPECT_EQ(t.loadCatalogues(dir / "missing"), 0);
    // Without the English catalogue every missing text would show its code.
    fs::remove(dir / "en_US.json");
    // The same capture goes on collecting, so the lines of the earlier loads are dropped first.
    log.clear();
    TranslationServer withoutEnglish;
    EXPECT_EQ(withoutEnglish.loadCatalogues(dir), 1);
    // The line is searched for, not compared as a whole list, because broken.json and list.json
    // still lie in the folder and can be reported again.
    EXPECT_NE(std::find(log.diagnostics().begin(), log.diagnostics().end(),
                        "translation: " + (dir / "en_US.json").string() +
                            " is missing, so texts without a translation show their codes"),
              log.diagnostics().end());
    fs::remove_all(dir);
}

// The shared servers are reset first so that no catalogue is loaded yet, and again at the end so
// that later tests do not keep a data folder that has been deleted. Nothing here calls
// loadCatalogues: the data folder is set before the first use, and that use has to bring in
// ja_JP.json.
TEST(TranslationServer, PackagedCataloguesLoadOnFirstUse) {
    resetServers();
    fs::path data = fs::temp_directory_path() / ("tumblepaw_trdata_" + std::to_string(::getpid()));
    fs::create_directories(data / "translations");
    std::ofstream(data / "translations" / "ja_JP.json") << R"({"BTN_PLAY": "プレイ"})";
    servers().storage.setDataDir(data);
    servers().translation.setLocale("ja_JP");
    EXPECT_EQ(servers().translation.tr("BTN_PLAY"), "プレイ");
    EXPECT_EQ(servers().translation.loadedLocales(), (std::vector<std::string>{"ja_JP"}));
    fs::remove_all(data);
    resetServers();
}

} // namespace
} // namespace engine

#pragma once
// PUXFontManager: the global node that gives controls their font for the
// current language. At creation it registers the game's locales (each with
// its font file), size presets and per-locale overrides, and generates one
// font for every pair of locale and preset, once. pushFont then gives a
// control the pool's font whose name holds the translation server's current
// locale and the preset named by one of the control's node groups; it
// builds nothing. Every failure is one log line and changes nothing.

#include "apps/pux-font-manager/fm_types.h"
#include "engine/core/node.h"

#include <string>
#include <string_view>
#include <vector>

class PUXFontManager : public engine::Node {
public:
    static constexpr const char* NODE_NAME = "PUXFontManager";

    enum class CreationSteps { RUN, SKIP };

    // RUN registers the game's locales, presets and overrides and generates
    // the pool; SKIP leaves everything empty (for tests of the registrations).
    explicit PUXFontManager(CreationSteps steps = CreationSteps::RUN);

    std::vector<FMLocale> locales;
    std::vector<FMPreset> fontPresets;
    std::vector<FMOverride> overrides;
    // The font pool, in generation order.
    std::vector<FMFontResource> fontResources;

    // Adds a locale unless one with that code is registered.
    void registerLocale(std::string localeCode, std::shared_ptr<const engine::FontData> localeFont);
    // Adds a preset unless one with that tag is registered. `spacing` holds
    // one to four numbers (the rest are 0); any other count gives [0,0,0,0].
    void registerPreset(std::string tag, int size, int olSize, engine::Color olColor,
                        std::vector<int> spacing = {0, 0, 0, 0});
    // Adds an override unless one for that code is registered; the code
    // needs no registered locale. Spacing as for registerPreset.
    void registerOverride(std::string code, int deltaSize = 0, int deltaOlSize = 0,
                          std::optional<engine::Color> newOlColor = std::nullopt,
                          std::vector<int> deltaSpacing = {0, 0, 0, 0});
    // Empties the pool and makes one font per locale and preset, in
    // registration order.
    void generateFonts();

    // Gives a control (a plain Label, RichTextLabel or Button) its font.
    void pushFont(engine::Node* controlNode);
    // pushFont for every node of the tree in the group, in tree order.
    void pushFontToGroup(std::string_view groupName);

    // The pool's font of that name (nullptr: none).
    std::shared_ptr<const engine::Font> findFont(std::string_view name) const;

    // The game's registrations: the four locales, four presets, two overrides.
    void registerGameFonts();

    // The font the game's screens are designed in for a preset of the game:
    // its Latin (en_US) font at the preset's size, as generateFonts makes it;
    // nullptr for a tag that is no preset of the game. Needs no manager node.
    static std::shared_ptr<const engine::Font> designFont(std::string_view tag);
    // Gives every control of a freshly built scene that is in a preset group
    // (and of a kind a push serves) the design font of its preset as its
    // own font, unless the scene gave it one. A
    // language without fonts of its own (a push finds none and changes
    // nothing) then shows the designed look: each text at its preset's size
    // in the Latin font, which covers Vietnamese, not one default font.
    static void giveDesignFonts(engine::Node& scene);

private:
    void log(const std::string& line) const;
};

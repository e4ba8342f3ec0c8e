/*
 * Builds a pool of fonts from registered locales, size presets and per-locale overrides, and hands
 * them to controls by the names of their node groups. The register methods append to three lists,
 * and generateFonts turns those lists into the pool, so a registration made later has no effect on
 * fonts until generateFonts runs again. pushFont reads the registered presets and the pool, and
 * pushFontToGroup calls it for the members of a group. The two static design-font methods use
 * neither: they work straight from the constant tables below and load their font data themselves.
 */
#include "apps/pux-font-manager/pux_font_manager.h"

#include "engine/core/json_reader.h"
#include "engine/core/log.h"
#include "engine/core/variant.h"
#include "engine/gui/control.h"
#include "engine/scene/scene_tree.h"
#include "engine/servers/servers.h"

#include <map>
#include <utility>

namespace {

// The game's locales with their font files, the Latin one first, and its
// size presets (tag, size).
const char* const GAME_LOCALE_FILES[][2] = {
    {"en_US", "fonts/RifficBold.ttf"},
    {"ru_RU", "fonts/KarloCham.otf"},
    {"zh_CN", "fonts/YRDZSTMedium.ttf"},
    {"ja_JP", "fonts/GenShinGothicMonospaceBold.ttf"},
};
// pushFont finds a tag by searching inside the font name, so no tag here may be part of another
// one.
const std::pair<const char*, int> GAME_PRESETS[] = {
    {"UI_SM", 36}, {"UI_MD", 48}, {"UI_LG", 60}, {"UI_XL", 100}};

// Normalises a spacing argument: one to four numbers, padded with zeros.
std::optional<std::array<int, 4>> spacingOf(const std::vector<int>& given) {
    // The count is checked before the copy because the target array has room for just four
    // numbers.
    if (given.empty() || given.size() > 4) {
        return std::nullopt;
    }
    std::array<int, 4> out{0, 0, 0, 0};
    // Given {2, 1}, this leaves {2, 1, 0, 0}.
    std::copy(given.begin(), given.end(), out.begin());
    return out;
}

// The faces of font collections the packaged files are read at, from
// fonts/fonts.json ({"fonts/X.ttf": {"face_index": n}}); a file it does not
// name (or no table at all) is read at face 0. A table that is there but
// cannot be read says so in one line.
engine::Variant readFaceTable() {
    constexpr const char* path = "fonts/fonts.json";
    std::optional<std::string> text = engine::servers().storage.readDataFile(path);
    if (!text) {
        return engine::Variant::object();
    }
    // Text that parses to another shape, such as a list, gets its own error text, since
    // faceIndexOf looks files up by key.
    engine::JsonReader::Result json = engine::JsonReader::parse(*text);
    if (json.ok() && !json.value.is_object()) {
        json.error = "is not a JSON object";
    }
    if (!json.ok()) {
        engine::logError(std::string(PUXFontManager::NODE_NAME) + ": " + path + " " + json.error +
                         ", reading every font at face 0");
        return engine::Variant::object();
    }
    // The value is a member of a local, which a plain return would copy, hence the explicit move.
    return std::move(json.value);
}

// Anything unexpected ends at face 0: a file missing from the table, a record that is not an
// object, or a face_index that is absent or not a whole number, such as the text "1".
int faceIndexOf(const engine::Variant& table, const std::string& path) {
    auto it = table.find(path);
    if (it == table.end() || !it->is_object()) {
        return 0;
    }
    auto face = it->find("face_index");
    return face != it->end() && face->is_number_integer() ? face->get<int>() : 0;
}

// The slot a pushed font goes into for the control's exact kind; nullptr
// for kinds that take none.
const char* fontSlotOf(const engine::Node& node) {
    // A slot is returned for a Control only, and pushFont relies on that when it casts the node
    // without a further check.
    if (dynamic_cast<const engine::Control*>(&node) == nullptr) {
        return nullptr;
    }
    std::string kind = engine::kindName(node);
    if (kind == "Label" || kind == "Button") {
        return "font";
    }
    if (kind == "RichTextLabel") {
        return "normal_font";
    }
    return nullptr;
}

// How a control is named in log lines: its path in the tree.
std::string printable(const engine::Node& node) {
    return node.getPath();
}

} // namespace

// Registration has to come first, since generateFonts makes fonts from whatever the lists hold at
// that moment.
PUXFontManager::PUXFontManager(CreationSteps steps) : engine::Node(NODE_NAME) {
    if (steps == CreationSteps::RUN) {
        registerGameFonts();
        generateFonts();
    }
}

// Locales and presets are registered in table order, which becomes the order of the pool. The face
// table is read once for all files. With the overrides below, UI_SM comes out at 36 - 6 = 30 in
// ru_RU and ja_JP and stays 36 in en_US and zh_CN.
void PUXFontManager::registerGameFonts() {
    const engine::Variant faces = readFaceTable();
    for (const auto& [code, file] : GAME_LOCALE_FILES) {
        registerLocale(code, engine::FontData::load(file, faceIndexOf(faces, file)));
    }
    const engine::Color black{0, 0, 0, 1};
    for (const auto& [tag, size] : GAME_PRESETS) {
        registerPreset(tag, size, 0, black);
    }
    registerOverride("ru_RU", -6, 0);
    registerOverride("ja_JP", -6, 0);
}

// Repeats by hand what the pool would hold for the first locale, so a change to that locale's font
// in registerGameFonts, such as an override or a preset with an outline, must be made here too.
// Each successful call makes a new Font and reads the face table again; giveDesignFonts therefore
// keeps the results.
std::shared_ptr<const engine::Font> PUXFontManager::designFont(std::string_view tag) {
    for (const auto& [presetTag, size] : GAME_PRESETS) {
        if (tag == presetTag) {
            // As generateFonts makes the Latin locale's font of the preset.
            const char* file = GAME_LOCALE_FILES[0][1];
            auto font = std::make_shared<engine::Font>();
            font->data = engine::FontData::load(file, faceIndexOf(readFaceTable(), file));
            font->size = size;
            font->outlineSize = 0;
            font->outlineColor = engine::Color{0, 0, 0, 1};
            font->useFilter = true;
            return font;
        }
    }
    return nullptr;
}

void PUXFontManager::giveDesignFonts(engine::Node& scene) {
    // One font per tag, made on first use and shared by the controls of that preset within this
    // call.
    std::map<std::string, std::shared_ptr<const engine::Font>, std::less<>> made;
    std::vector<engine::Node*> pending{&scene};
    while (!pending.empty()) {
        engine::Node* node = pending.back();
        pending.pop_back();
        // Children are queued before the node itself is judged, so a node skipped below still has
        // its subtree visited.
        for (engine::Node* child : node->getChildren()) {
            pending.push_back(child);
        }
        auto* control = dynamic_cast<engine::Control*>(node);
        const char* slot = fontSlotOf(*node);
        if (control == nullptr || slot == nullptr || control->getFontOverride(slot) != nullptr) {
            continue;
        }
        // The last preset group names the preset, as for a push.
        std::string tag;
        // There is no break, so a later match overwrites an earlier one: groups UI_SM, then UI_LG
        // give UI_LG.
        for (const std::string& group : node->groups()) {
            for (const auto& [presetTag, size] : GAME_PRESETS) {
                if (group == presetTag) {
                    tag = presetTag;
                }
            }
        }
        if (tag.empty()) {
            continue;
        }
        auto it = made.find(tag);
        if (it == made.end()) {
            it = made.emplace(tag, designFont(tag)).first;
        }
        if (it->second) {
            control->addFontOverride(slot, it->second);
        }
    }
}

void PUXFontManager::log(const std::string& line) const {
    engine::logLine(line);
}

void PUXFontManager::registerLocale(std::string localeCode,
                                    std::shared_ptr<const engine::FontData> localeFont) {
    // The first registration of a code stands; a second one is logged and dropped, its font with
    // it.
    for (const FMLocale& l : locales) {
        if (l.code == localeCode) {
            log(name() + ": failed adding locale " + localeCode + " - locale already exists");
            return;
        }
    }
    locales.push_back({std::move(localeCode), std::move(localeFont)});
}

void PUXFontManager::registerPreset(std::string tag, int size, int olSize, engine::Color olColor,
                                    std::vector<int> spacing) {
    for (const FMPreset& p : fontPresets) {
        if (p.tag == tag) {
            log(name() + ": failed adding preset " + tag + " - preset already exists");
            return;
        }
    }
    // Bad spacing costs only the spacing: the preset is still added, with zeros. The message has
    // to be written before the push below, which moves the tag away.
    std::optional<std::array<int, 4>> s = spacingOf(spacing);
    if (!s) {
        log(name() + ": incorrect spacing args on registering preset " + tag + ", defaulting to [0,0,0,0]");
    }
    fontPresets.push_back(
        {std::move(tag), size, olSize, olColor, s.value_or(std::array<int, 4>{0, 0, 0, 0})});
}

void PUXFontManager::registerOverride(std::string code, int deltaSize, int deltaOlSize,
                                      std::optional<engine::Color> newOlColor,
                                      std::vector<int> deltaSpacing) {
    for (const FMOverride& o : overrides) {
        if (o.code == code) {
            log(name() + ": failed adding override for " + code + " - override already exists");
            return;
        }
    }
    // As for presets, an override with unusable spacing is kept and adds nothing to the spacings.
    std::optional<std::array<int, 4>> s = spacingOf(deltaSpacing);
    if (!s) {
        log(name() + ": incorrect spacing args on registering override for " + code +
            ", defaulting to [0,0,0,0]");
    }
    overrides.push_back(
        {std::move(code), deltaSize, deltaOlSize, newOlColor, s.value_or(std::array<int, 4>{0, 0, 0, 0})});
}

// Makes new Font objects rather than changing the old ones, so a font handed out earlier keeps its
// old values and a control needs another push to get the new one.
void PUXFontManager::generateFonts() {
    fontResources.clear();
    for (const FMLocale& locale : locales) {
        // Stays null for a locale without an override, whose fonts then take the preset's values
        // unchanged.
        const FMOverride* ov = nullptr;
        for (const FMOverride& o : overrides) {
            if (o.code == locale.code) {
                ov = &o;
                break;
            }
        }
        for (const FMPreset& preset : fontPresets) {
            auto font = std::make_shared<engine::Font>();
            font->data = locale.font;
            font->useFilter = true;
            // For ja_JP and UI_XL this is 100 - 6 = 94.
            font->size = preset.size + (ov != nullptr ? ov->size : 0);
            font->outlineSize = preset.outline_size + (ov != nullptr ? ov->outline_size : 0);
            // The colour is replaced, not added to; an override that leaves it unset, as both of
            // the game's do, keeps the preset's colour.
            font->outlineColor =
                ov != nullptr && ov->outline_color ? *ov->outline_color : preset.outline_color;
            std::array<int, 4> extra = preset.spacing;
            if (ov != nullptr) {
                // The sums go slot by slot, in the order top, bottom, character, space that the
                // assignments below read back.
                for (size_t i = 0; i < extra.size(); ++i) {
                    extra[i] += ov->spacing[i];
                }
            }
            font->extraSpacingTop = extra[0];
            font->extraSpacingBottom = extra[1];
            font->extraSpacingChar = extra[2];
            font->extraSpacingSpace = extra[3];
            // pushFont searches for both parts in this name, so its form is shared with that
            // method as well as with callers of findFont.
            std::string fontName = locale.code + ":" + preset.tag;
            log(name() + ": generated font resource " + fontName);
            fontResources.push_back({std::move(fontName), std::move(font)});
        }
    }
}

// Compares the whole name, unlike pushFont, which accepts a name that merely contains the locale
// and the tag.
std::shared_ptr<const engine::Font> PUXFontManager::findFont(std::string_view fontName) const {
    for (const FMFontResource& r : fontResources) {
        if (r.name == fontName) {
            return r.font;
        }
    }
    return nullptr;
}

// Works in three steps, each of which can end the call with a message: find the preset among the
// node's groups, find the font in the pool, find the slot for the control's kind. The control is
// touched only once all three have succeeded.
void PUXFontManager::pushFont(engine::Node* controlNode) {
    if (controlNode == nullptr) {
        log(engine::formatLine("%s: warning - attempt to push font no a Null node", {name()}));
        return;
    }
    std::string tag;
    bool found = false;
    for (const std::string& group : controlNode->groups()) {
        // Goes by the registered presets, not the constant table, so a preset added by a caller
        // works once generateFonts has run after it.
        for (const FMPreset& preset : fontPresets) {
            if (group == preset.tag) {
                // A further match is reported but still taken, so the last matching group decides.
                if (found) {
                    log(name() + ": warning - " + printable(*controlNode) +
                        " has few groups that match preset tags");
                }
                tag = preset.tag;
                found = true;
            }
        }
    }
    if (!found) {
        log(name() + ": error pushing font to " + printable(*controlNode) +
            " - no preset tags found in node groups");
        return;
    }
    const std::string& locale = engine::servers().translation.getLocale();
    std::shared_ptr<const engine::Font> font;
    // Both parts are searched as substrings, so the locale "en" also finds "en_US:UI_SM". If
    // several names match, the one generated last is used.
    for (const FMFontResource& r : fontResources) {
        if (r.name.find(locale) != std::string::npos && r.name.find(tag) != std::string::npos) {
            font = r.font;
        }
    }
    // A language with no fonts in the pool ends here, and the control keeps the font it had.
    if (!font) {
        log(name() + ": error - font resource " + locale + ":" + tag + " not found in fonts pool");
        return;
    }
    if (const char* slot = fontSlotOf(*controlNode)) {
        static_cast<engine::Control*>(controlNode)->addFontOverride(slot, font);
    } else {
        log(name() + ": error pushing font to " + printable(*controlNode) + " - can't push font to class " +
            engine::kindName(*controlNode));
    }
}

void PUXFontManager::pushFontToGroup(std::string_view groupName) {
    engine::SceneTree* tree = getTree();
    if (tree == nullptr) {
        return;
    }
    // The members are gathered before the first push, and each is fetched again through its
    // NodeRef just before its own; one that no longer yields a node is skipped.
    std::vector<engine::NodeRef<engine::Node>> members;
    for (engine::Node* n : tree->getNodesInGroup(groupName)) {
        members.emplace_back(n);
    }
    for (const auto& ref : members) {
        if (engine::Node* n = ref.get()) {
            pushFont(n);
        }
    }
}

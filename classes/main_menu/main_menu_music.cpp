// The main menu's "My music": the player's own songs in the level list,
// each with what its charting is doing, and the notice that says where to
// put songs.

#include "apps/pux-font-manager/pux_font_manager.h"
#include "classes/control_props/level_button.h"
#include "classes/control_props/screen_layout.h"
#include "classes/global/world_table.h"
#include "classes/main_menu/main_menu.h"
#include "classes/my_music/music_folder.h"
#include "classes/my_music/my_music.h"
#include "engine/gui/color_rect.h"
#include "engine/gui/label.h"
#include "engine/gui/panel.h"
#include "engine/gui/v_box_container.h"
#include "engine/scene/scene_tree.h"
#include "engine/servers/servers.h"

#include <algorithm>
#include <cmath>

namespace tumblepaw {

namespace {

constexpr float PROGRESS_HEIGHT = 8;

std::string tr(std::string_view code) {
    return engine::servers().translation.tr(code);
}

// A song's tags are the player's and may be of any length: a line of a
// row's caption keeps to what fits its width, counting a wide (CJK) code
// point as two, and ends in an ellipsis when it was cut. The details'
// title has two lines of a larger face.
constexpr int CAPTION_UNITS = 27;
constexpr int TITLE_UNITS = 34;
// A file's name within a fault's sentence: about half a line of the notice.
constexpr int FAULT_NAME_UNITS = 24;
// A line of the notice's small face on the narrowest phone.
constexpr int PATH_UNITS = 28;

// How wide a code point counts, by its first byte.
int unitsOf(size_t length) {
    return length >= 3 ? 2 : 1;
}

size_t lengthOf(char lead) {
    const auto byte = static_cast<unsigned char>(lead);
    return byte < 0x80 ? 1 : byte < 0xE0 ? 2 : byte < 0xF0 ? 3 : 4;
}

std::string fitUnits(const std::string& line, int most) {
    int units = 0;
    size_t cut = 0;
    size_t at = 0;
    while (at < line.size()) {
        const size_t length = lengthOf(line[at]);
        units += unitsOf(length);
        if (units > most - 1 && cut == 0) {
            cut = at;
        }
        if (units > most) {
            return line.substr(0, cut) + "…";
        }
        at += length;
    }
    return line;
}

std::string fitCaptionLine(const std::string& line) {
    return fitUnits(line, CAPTION_UNITS);
}

// The line cut (with an ellipsis) to what `label`'s font draws within
// `room` pixels; the count of units where the label has no font yet.
std::string fitMeasured(const engine::Label& label, const std::string& line, float room) {
    const std::shared_ptr<const engine::Font> font = label.getFont("font");
    if (font == nullptr) {
        return fitCaptionLine(line);
    }
    std::string fitted = fitCaptionLine(line);
    while (!fitted.empty() && label.measureText(*font, fitted).x > room) {
        // Drop the last code point before the ellipsis (or the end).
        std::string body = fitted.size() >= 3 && fitted.compare(fitted.size() - 3, 3, "…") == 0
                               ? fitted.substr(0, fitted.size() - 3)
                               : fitted;
        size_t last = body.size() - 1;
        while (last > 0 && (static_cast<unsigned char>(body[last]) & 0xC0) == 0x80) {
            --last;
        }
        fitted = body.substr(0, last) + "…";
    }
    return fitted;
}

// A folder's path has no spaces to wrap at: it is laid out in lines that
// end after a separator, each as wide as a line of the notice takes.
std::string wrapPath(const std::string& path, int most) {
    std::string out;
    int units = 0;
    size_t at = 0;
    while (at < path.size()) {
        size_t end = path.find('/', at + 1);
        end = end == std::string::npos ? path.size() : end + 1;
        const std::string piece = path.substr(at, end - at);
        int pieceUnits = 0;
        for (size_t i = 0; i < piece.size(); i += lengthOf(piece[i])) {
            pieceUnits += unitsOf(lengthOf(piece[i]));
        }
        pieceUnits = std::min(pieceUnits, most);
        if (units > 0 && units + pieceUnits > most) {
            out += "\n";
            units = 0;
        }
        // A folder name longer than a line is cut where the line ends.
        for (size_t i = 0; i < piece.size(); i += lengthOf(piece[i])) {
            const int width = unitsOf(lengthOf(piece[i]));
            if (units + width > most) {
                out += "\n";
                units = 0;
            }
            out.append(piece, i, lengthOf(piece[i]));
            units += width;
        }
        at = end;
    }
    return out;
}

} // namespace

std::string MainMenu::songCaption(const std::string& artist, const std::string& title) {
    return artist.empty() ? fitCaptionLine(title) : fitCaptionLine(artist) + "\n" + fitCaptionLine(title);
}

std::string MainMenu::emptyMusicText() {
    std::string text = tr("MM_EMPTY");
    if (const size_t at = text.find("{formats}"); at != std::string::npos) {
        text.replace(at, 9, MusicFolder::formatNames());
    }
    return text;
}

std::string MainMenu::songTitle(const std::string& title) {
    return fitUnits(title, TITLE_UNITS);
}

std::string MainMenu::songStatusText(const MyMusic::Song& song, SongStatus detail) {
    switch (song.state) {
    case MyMusic::State::CHECKING:
        return tr("MM_CHECKING");
    case MyMusic::State::WAITING:
        return tr("MM_WAITING");
    case MyMusic::State::CHARTING:
        return tr("MM_CHARTING") + " " + std::to_string(static_cast<int>(std::floor(song.progress * 100))) +
               "%";
    case MyMusic::State::FAILED:
        return detail == SongStatus::WITH_FAULT
                   ? tr("MM_FAILED") + "\n" +
                         song.faultText(fitUnits(song.path.filename().string(), FAULT_NAME_UNITS))
                   : tr("MM_FAILED");
    case MyMusic::State::READY:
        break;
    }
    return {};
}

void MainMenu::connectMyMusic() {
    MyMusic* music = findMyMusic(this);
    if (music == nullptr || music->listed.isConnected(this, "MainMenu")) {
        return;
    }
    music->listed.connect(
        this,
        [this] {
            if (const World* shown = WorldTable::find(selectedContent);
                shown != nullptr && shown->ownMusic && currentScreen == "level_list") {
                fillLevelList(selectedContent);
            }
        },
        "MainMenu");
    music->songChanged.connect(
        this, [this](int index) { showSongState(index); }, "MainMenu");
}

void MainMenu::decorateSongRow(LevelButton& button) {
    auto status = std::make_unique<engine::Label>("Status");
    status->setAnchors(0, 1, 1, 1);
    status->setOffsets(138, -76, -28, -14);
    status->align = engine::HAlign::CENTER;
    status->valign = engine::VAlign::CENTER;
    status->mouseFilter = engine::MouseFilter::IGNORE;
    status->addColorOverride("font_color", button.font_color);
    status->addToGroup("pux-font");
    status->addToGroup("UI_SM");
    // Made after the scene: the design font, for a language the font
    // manager has no font of its own for.
    PUXFontManager::giveDesignFonts(*status);
    button.addChild(std::move(status));

    auto bar = std::make_unique<engine::ColorRect>("Progress", WorldTable::home().worldColor());
    bar->visible = false;
    bar->setAnchors(0, 1, 0, 1);
    bar->setOffsets(138, -14 - PROGRESS_HEIGHT, 138, -14);
    bar->mouseFilter = engine::MouseFilter::IGNORE;
    button.addChild(std::move(bar));
}

void MainMenu::showSongState(int index) {
    const MyMusic* music = findMyMusic(this);
    if (music == nullptr || index < 0 || index >= static_cast<int>(music->songs().size())) {
        return;
    }
    const MyMusic::Song& song = music->songs()[static_cast<size_t>(index)];
    if (const World* shown = WorldTable::find(selectedContent); shown != nullptr && shown->ownMusic) {
        if (engine::VBoxContainer* box = levelBox()) {
            for (engine::Node* child : box->getChildren()) {
                auto* button = dynamic_cast<LevelButton*>(child);
                if (button == nullptr || button->levelnum != index + 1 || button->isQueuedForDeletion()) {
                    continue;
                }
                const std::string text = songStatusText(song, SongStatus::SHORT);
                if (auto* status = button->getNodeOrNull<engine::Label>("Status")) {
                    status->setText(text);
                    status->visible = !text.empty();
                }
                // The caption makes room for the status line while there is one.
                if (engine::Label* caption = button->caption()) {
                    caption->setOffsets(138, 12, -28, text.empty() ? -12 : -70);
                }
                if (auto* bar = button->getNodeOrNull<engine::ColorRect>("Progress")) {
                    // From the caption's left edge to its right one as the song is charted.
                    const float done = std::clamp(song.progress, 0.0f, 1.0f);
                    bar->visible = song.state == MyMusic::State::CHARTING;
                    bar->setAnchors(0, 1, done, 1);
                    bar->setOffsets(138, -14 - PROGRESS_HEIGHT, 138 - (138 + 28) * done, -14);
                }
                // The caption takes the song's tags once it is charted.
                if (const BeatmapParser* parser = findBeatmapParser(this);
                    parser != nullptr && static_cast<size_t>(index) < parser->music_beatmaps.size()) {
                    const BeatmapParser::Beatmap& row = parser->music_beatmaps[static_cast<size_t>(index)];
                    if (engine::Label* caption = button->caption()) {
                        // The row is as wide as the list, which keeps its margins.
                        const float viewport = getTree() ? getTree()->viewportSize().x : 1080;
                        const float room = std::min(880.0f, viewport - 2 * 20) - 138 - 28 - 24;
                        caption->setText(row.artist.empty()
                                             ? fitMeasured(*caption, row.track_name, room)
                                             : fitMeasured(*caption, row.artist, room) + "\n" +
                                                   fitMeasured(*caption, row.track_name, room));
                    }
                }
            }
        }
    }
    // The details of this very song: Play once it is charted, else why not.
    if (detailsIndex_ == index && currentScreen == "level_details") {
        if (const World* details = WorldTable::find(detailsWorld_); details != nullptr && details->ownMusic) {
            showPlayability();
        }
    }
}

void MainMenu::showMusicNotice(bool empty) {
    auto* notice = getNodeOrNull<engine::Panel>("LevelList/MusicNotice");
    auto* text = notice != nullptr ? notice->getNodeOrNull<engine::Label>("Label") : nullptr;
    const World* shown = WorldTable::find(selectedContent);
    const MyMusic* music = findMyMusic(this);
    if (notice == nullptr || text == nullptr) {
        return;
    }
    if (shown == nullptr || !shown->ownMusic || music == nullptr) {
        notice->visible = false;
        return;
    }
    const std::string dropped = music->lastImportMessage();
    if (empty) {
        // Where the list's rows would be.
        ScreenLayout::across(notice, 400, 880, 520, 20);
        std::string line = emptyMusicText() + "\n" + wrapPath(music->folder().string(), PATH_UNITS);
        if (!dropped.empty()) {
            line += "\n\n" + dropped;
        }
        text->setText(line);
    } else {
        // Between the list and Back.
        ScreenLayout::across(notice, 1476, 880, 136, 20);
        text->setText(dropped);
    }
    notice->visible = empty || !dropped.empty();
}

} // namespace tumblepaw

// The main menu's "My music": the player's own songs in the level list,
// each with what its charting is doing, and the notice that says where to
// put songs.

#include "apps/pux-font-manager/pux_font_manager.h"
#include "classes/control_props/level_button.h"
#include "classes/control_props/screen_layout.h"
#include "classes/global/world_table.h"
#include "classes/main_menu/main_menu.h"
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

constexpr float PROGRESS_HEIGHT = 10;

std::string tr(std::string_view code) {
    return engine::servers().translation.tr(code);
}

// A song's tags are the player's and may be of any length: a line of a
// row's caption keeps to what fits its width, counting a wide (CJK) code
// point as two, and ends in an ellipsis when it was cut.
constexpr int CAPTION_UNITS = 27;

std::string fitCaptionLine(const std::string& line) {
    int units = 0;
    size_t cut = 0;
    size_t at = 0;
    while (at < line.size()) {
        const auto lead = static_cast<unsigned char>(line[at]);
        const size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        units += length >= 3 ? 2 : 1;
        if (units > CAPTION_UNITS - 1 && cut == 0) {
            cut = at;
        }
        if (units > CAPTION_UNITS) {
            return line.substr(0, cut) + "…";
        }
        at += length;
    }
    return line;
}

} // namespace

std::string MainMenu::songCaption(const std::string& artist, const std::string& title) {
    return artist.empty() ? fitCaptionLine(title) : fitCaptionLine(artist) + "\n" + fitCaptionLine(title);
}

std::string MainMenu::songStatusText(const MyMusic::Song& song, SongStatus detail) {
    switch (song.state) {
    case MyMusic::State::WAITING:
        return tr("MM_WAITING");
    case MyMusic::State::CHARTING:
        return tr("MM_CHARTING") + " " + std::to_string(static_cast<int>(std::floor(song.progress * 100))) +
               "%";
    case MyMusic::State::FAILED:
        return detail == SongStatus::WITH_FAULT ? tr("MM_FAILED") + "\n" + song.fault : tr("MM_FAILED");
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
    status->setOffsets(138, -70, -28, -26);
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
    bar->setOffsets(138, -20 - PROGRESS_HEIGHT, 138, -20);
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
                    caption->setOffsets(138, 12, -28, text.empty() ? -12 : -66);
                }
                if (auto* bar = button->getNodeOrNull<engine::ColorRect>("Progress")) {
                    // From the caption's left edge to its right one as the song is charted.
                    const float done = std::clamp(song.progress, 0.0f, 1.0f);
                    bar->visible = song.state == MyMusic::State::CHARTING;
                    bar->setAnchors(0, 1, done, 1);
                    bar->setOffsets(138, -20 - PROGRESS_HEIGHT, 138 - (138 + 28) * done, -20);
                }
                // The caption takes the song's tags once it is charted.
                if (const BeatmapParser* parser = findBeatmapParser(this);
                    parser != nullptr && static_cast<size_t>(index) < parser->music_beatmaps.size()) {
                    const BeatmapParser::Beatmap& row = parser->music_beatmaps[static_cast<size_t>(index)];
                    if (engine::Label* caption = button->caption()) {
                        caption->setText(songCaption(row.artist, row.track_name));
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
    const std::string& dropped = music->lastImportMessage();
    if (empty) {
        // Where the list's rows would be.
        ScreenLayout::across(notice, 400, 880, 520, 20);
        std::string line = tr("MM_EMPTY") + "\n" + music->folder().string();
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

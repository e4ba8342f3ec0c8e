#pragma once
// Global access to the engine's servers. There is one set for the program;
// backends install their drivers and hooks into it at start
// (servers().audio.setDriver, servers().os.setHooks,
// servers().storage.setUserDir) and tests start from a fresh set with
// resetServers().

#include "engine/servers/audio_server.h"
#include "engine/servers/font_server.h"
#include "engine/servers/input_server.h"
#include "engine/servers/os_server.h"
#include "engine/servers/storage.h"
#include "engine/servers/translation_server.h"

namespace engine {

struct Servers {
    InputServer input;
    AudioServer audio;
    TranslationServer translation;
    Storage storage;
    OsServer os;
    FontServer fonts;
};

Servers& servers();
// Replaces every server by a new one in its start state (silent audio, no
// OS hooks, default folders). Nothing may keep a reference to the old ones.
void resetServers();

} // namespace engine

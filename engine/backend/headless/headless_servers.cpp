/*
 * Hands a new headless audio driver to the audio server, returning a reference taken before the
 * move empties the pointer.
 */
#include "engine/backend/headless/headless_servers.h"

#include "engine/backend/headless/headless_audio.h"
#include "engine/servers/servers.h"

namespace engine {

HeadlessAudioDriver& installHeadlessServers(Servers& s) {
    auto driver = std::make_unique<HeadlessAudioDriver>();
    HeadlessAudioDriver& ref = *driver;
    s.audio.setDriver(std::move(driver));
    s.os.setHooks({});
    return ref;
}

} // namespace engine

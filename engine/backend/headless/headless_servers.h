#pragma once
// Sets the servers up for a run without a device: the headless audio driver,
// no OS hooks (addresses and vibrations are only recorded). Returns the
// driver so the caller can inspect it.

namespace engine {

class HeadlessAudioDriver;
struct Servers;

HeadlessAudioDriver& installHeadlessServers(Servers& servers);

} // namespace engine

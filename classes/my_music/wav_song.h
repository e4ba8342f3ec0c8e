#pragma once
// A WAV file's sound as the charter takes it (the channels averaged into
// one), and its name and artist from its INFO list. For the browser, whose
// song decoder has no library for WAV; the desktop's reads WAV through
// libsndfile. Reads integer PCM of 8, 16, 24 and 32 bits and floating
// point of 32 and 64 bits, plain or in the extensible format. The bytes are
// the player's: every chunk's length is checked against what is there.

#include "classes/my_music/song_decoder.h"

#include <cstdint>
#include <span>
#include <string>

namespace tumblepaw {

// The song (title and artist from the file's INFO list when it has one,
// else empty), or why there is none (a sentence naming the file `name`).
DecodeResult decodeWav(std::span<const std::uint8_t> file, const std::string& name);

// Whether the bytes begin as a WAV file does.
bool looksLikeWav(std::span<const std::uint8_t> file);

} // namespace tumblepaw

#pragma once
// SHA-256 digests through OpenSSL.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

using Sha256Digest = std::array<std::uint8_t, 32>;

Sha256Digest sha256(std::string_view bytes);
// Lower-case hexadecimal, 64 characters.
std::string toHex(const Sha256Digest& digest);

} // namespace engine

/*
 * Hashes a byte range in one OpenSSL call and spells digests as hex text.
 */
#include "engine/servers/sha256.h"

#include <openssl/evp.h>

namespace engine {

Sha256Digest sha256(std::string_view bytes) {
    Sha256Digest out{};
    unsigned int size = 0;
    EVP_Digest(bytes.data(), bytes.size(), out.data(), &size, EVP_sha256(), nullptr);
    return out;
}

std::string toHex(const Sha256Digest& digest) {
    static const char* hex = "0123456789abcdef";
    std::string out;
    out.reserve(64);
    for (std::uint8_t b : digest) {
        // The high four bits come first: 0x3a gives "3", then "a".
        out += hex[b >> 4];
        out += hex[b & 15];
    }
    return out;
}

} // namespace engine

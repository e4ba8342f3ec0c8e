/*
 * Reads rate, channels and length from container fields alone. parseOgg identifies the codec on
 * the first page, then scans back from the end for a page with the same serial and turns its
 * granule position into a sample count. Both steps use pageAt, which accepts a page only when its
 * header, segment table and body fit in the bytes. parseFlac needs just one block near the start,
 * whose big-endian bit fields it unpacks by hand, while Ogg's little-endian numbers go through le.
 */
#include "engine/servers/ogg_flac_info.h"

namespace engine {

namespace {

const unsigned char* bytesOf(std::string_view bytes) {
    return reinterpret_cast<const unsigned char*>(bytes.data());
}

// Starts from the highest byte, so 0x80 0xBB with a count of 2 gives 0xBB80, which is 48000. A
// count above 8 would push bytes out of the result.
std::uint64_t le(const unsigned char* p, int count) {
    std::uint64_t value = 0;
    for (int i = count - 1; i >= 0; --i) {
        value = (value << 8) | p[i];
    }
    return value;
}

constexpr std::size_t PAGE_HEADER = 27;

struct OggPage {
    std::uint64_t granule = 0;
    std::uint32_t serial = 0;
    // Where the page's body starts and how long it is.
    std::size_t body = 0;
    std::size_t bodyBytes = 0;
};

// The page at `at`, when a whole page header is there.
std::optional<OggPage> pageAt(std::string_view bytes, std::size_t at) {
    if (at + PAGE_HEADER > bytes.size() || bytes.compare(at, 4, "OggS") != 0 || bytes[at + 4] != 0) {
        return std::nullopt;
    }
    const unsigned char* p = bytesOf(bytes) + at;
    const std::size_t segments = p[26];
    if (at + PAGE_HEADER + segments > bytes.size()) {
        return std::nullopt;
    }
    OggPage page;
    page.granule = le(p + 6, 8);
    page.serial = static_cast<std::uint32_t>(le(p + 14, 4));
    page.body = at + PAGE_HEADER + segments;
    // The body length is the sum of the segment table: entries 255, 255 and 10 make 520 bytes.
    for (std::size_t s = 0; s < segments; ++s) {
        page.bodyBytes += p[PAGE_HEADER + s];
    }
    if (page.body + page.bodyBytes > bytes.size()) {
        return std::nullopt;
    }
    return page;
}

} // namespace

std::optional<OggInfo> parseOgg(std::string_view bytes) {
    const std::optional<OggPage> first = pageAt(bytes, 0);
    if (!first) {
        return std::nullopt;
    }
    const std::string_view head = bytes.substr(first->body, first->bodyBytes);
    const unsigned char* p = bytesOf(head);
    OggInfo info;
    std::uint64_t preSkip = 0;
    // The size tests here and for Opus come first so that the fixed offsets read from p stay
    // inside the page body.
    if (head.size() >= 30 && head.compare(0, 7, "\x01vorbis") == 0) {
        info.codec = OggInfo::Codec::VORBIS;
        info.channels = p[11];
        info.sampleRate = static_cast<int>(le(p + 12, 4));
    } else if (head.size() >= 19 && head.compare(0, 8, "OpusHead") == 0) {
        info.codec = OggInfo::Codec::OPUS;
        info.channels = p[9];
        preSkip = le(p + 10, 2);
        // Opus always decodes at 48 kHz, whatever rate the input had.
        info.sampleRate = 48000;
    } else {
        return std::nullopt;
    }
    if (info.channels < 1 || info.sampleRate < 1) {
        return std::nullopt;
    }
    // The last whole page of the same stream, searched from the end.
    for (std::size_t at = bytes.size() >= PAGE_HEADER ? bytes.size() - PAGE_HEADER : 0;; --at) {
        // One byte is compared before the full page check, as the scan may cross many positions. A
        // granule of all ones means that no packet ends on that page, so it gives no length and
        // the search goes on.
        if (bytes[at] == 'O') {
            if (const std::optional<OggPage> page = pageAt(bytes, at);
                page && page->serial == first->serial && page->granule != ~std::uint64_t(0)) {
                // With a pre-skip of 312, a granule of 96312 leaves 96000 samples, or two seconds.
                // A granule no larger than the pre-skip leaves none, and the file is refused.
                info.samples = page->granule > preSkip ? page->granule - preSkip : 0;
                return info.samples > 0 ? std::optional<OggInfo>(info) : std::nullopt;
            }
        }
        // The index is unsigned, so the loop must stop here before --at wraps round.
        if (at == 0) {
            break;
        }
    }
    return std::nullopt;
}

std::optional<FlacInfo> parseFlac(std::string_view bytes) {
    std::size_t at = 0;
    // An ID3v2 tag some taggers put in front.
    if (bytes.size() >= 10 && bytes.compare(0, 3, "ID3") == 0) {
        // Tag sizes hold seven bits per byte: 0, 0, 2, 1 means 2 * 128 + 1 = 257, which puts at on
        // 267 with the tag header added.
        const unsigned char* p = bytesOf(bytes);
        at = 10 + ((std::size_t(p[6] & 0x7f) << 21) | (std::size_t(p[7] & 0x7f) << 14) |
                   (std::size_t(p[8] & 0x7f) << 7) | std::size_t(p[9] & 0x7f));
    }
    // "fLaC", then the stream information block: its 4-byte header (type 0)
    // and 34 bytes.
    if (at + 4 + 4 + 34 > bytes.size() || bytes.compare(at, 4, "fLaC") != 0) {
        return std::nullopt;
    }
    const unsigned char* block = bytesOf(bytes) + at + 4;
    // The top bit only marks the last metadata block, so it is masked off before the type is
    // compared.
    if ((block[0] & 0x7f) != 0 ||
        ((std::size_t(block[1]) << 16) | (std::size_t(block[2]) << 8) | block[3]) < 34) {
        return std::nullopt;
    }
    const unsigned char* s = block + 4;
    // Bits from byte 10: 20 of rate, 3 of channels - 1, 5 of bits - 1, 36 of samples.
    FlacInfo info;
    // For 44100 (0x0AC44) the bytes are 0x0A, 0xC4 and a high nibble of 4: 40960 + 3136 + 4.
    info.sampleRate =
        static_cast<int>((std::uint32_t(s[10]) << 12) | (std::uint32_t(s[11]) << 4) | (s[12] >> 4));
    info.channels = ((s[12] >> 1) & 0x07) + 1;
    info.samples = (std::uint64_t(s[13] & 0x0f) << 32) | (std::uint64_t(s[14]) << 24) |
                   (std::uint64_t(s[15]) << 16) | (std::uint64_t(s[16]) << 8) | s[17];
    if (info.sampleRate < 1 || info.samples == 0) {
        return std::nullopt;
    }
    return info;
}

} // namespace engine

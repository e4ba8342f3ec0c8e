#include "engine/core/json_reader.h"

namespace engine {

namespace {

constexpr std::string_view kEllipsis = "...";

// Writes the JSON text of a value into `out`, stopping once `out` holds
// more than `limit` characters; nesting is bounded by the reader's limit.
void writeBounded(const Variant& value, std::string& out, std::size_t limit, int depth) {
    if (out.size() > limit) {
        return;
    }
    if (depth > JsonReader::MAX_DEPTH) {
        out += kEllipsis;
        return;
    }
    if (value.is_array()) {
        out += '[';
        bool first = true;
        for (const Variant& element : value) {
            if (out.size() > limit) {
                return;
            }
            if (!first) {
                out += ',';
            }
            first = false;
            writeBounded(element, out, limit, depth + 1);
        }
        out += ']';
    } else if (value.is_object()) {
        out += '{';
        bool first = true;
        for (const auto& [key, element] : value.items()) {
            if (out.size() > limit) {
                return;
            }
            if (!first) {
                out += ',';
            }
            first = false;
            // A key may be long too: only its first characters are written.
            out += Variant(std::string(key.substr(0, limit + 1)))
                       .dump(-1, ' ', false, Variant::error_handler_t::replace);
            out += ':';
            writeBounded(element, out, limit, depth + 1);
        }
        out += '}';
    } else if (value.is_string()) {
        const std::string& text = value.get_ref<const std::string&>();
        out += Variant(text.substr(0, limit + 1)).dump(-1, ' ', false, Variant::error_handler_t::replace);
    } else {
        out += value.dump();
    }
}

// The length of the longest prefix of `text` of at most `max` bytes that
// does not end inside a UTF-8 sequence.
std::size_t utf8Prefix(std::string_view text, std::size_t max) {
    if (text.size() <= max) {
        return text.size();
    }
    std::size_t cut = max;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) {
        --cut;
    }
    return cut;
}

std::string cut(std::string text, std::size_t maxChars) {
    if (text.size() <= maxChars) {
        return text;
    }
    std::size_t keep = maxChars > kEllipsis.size() ? maxChars - kEllipsis.size() : 0;
    text.resize(utf8Prefix(text, keep));
    text += kEllipsis;
    return text;
}

} // namespace

JsonReader::Result JsonReader::parse(std::string_view text) {
    Result result;
    bool tooDeep = false;
    // The callback sees every array and object as it starts, at the depth of
    // its parent; one past the limit is not built (nor anything inside it),
    // and the whole document is refused below.
    auto limitDepth = [&tooDeep](int depth, Variant::parse_event_t event, Variant&) {
        if ((event == Variant::parse_event_t::array_start || event == Variant::parse_event_t::object_start) &&
            depth >= MAX_DEPTH) {
            tooDeep = true;
            return false;
        }
        return true;
    };
    Variant value = Variant::parse(text.begin(), text.end(), limitDepth, /*allow_exceptions=*/false);
    if (tooDeep) {
        result.error = "is nested more than " + std::to_string(MAX_DEPTH) + " levels deep";
    } else if (value.is_discarded()) {
        result.error = "is not valid JSON";
    } else {
        result.value = std::move(value);
    }
    return result;
}

std::string JsonReader::excerpt(const Variant& value, std::size_t maxChars) {
    std::string out;
    writeBounded(value, out, maxChars, 1);
    return cut(std::move(out), maxChars);
}

std::string JsonReader::excerptText(std::string_view text, std::size_t maxChars) {
    if (text.size() <= maxChars) {
        return std::string(text);
    }
    std::size_t keep = maxChars > kEllipsis.size() ? maxChars - kEllipsis.size() : 0;
    return std::string(text.substr(0, utf8Prefix(text, keep))) + std::string(kEllipsis);
}

} // namespace engine

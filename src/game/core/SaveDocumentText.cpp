#include "game/core/SaveDocumentText.h"

namespace game {

namespace {

// Printable ASCII other than the quote and the backslash: written as it is.
bool isPlain(const std::string& s) {
    for (unsigned char c : s)
        if (c < 0x20 || c > 0x7e || c == '"' || c == '\\') return false;
    return true;
}

void appendString(std::string& out, const std::string& s) {
    if (isPlain(s)) {
        out += '"';
        out += s;
        out += '"';
    } else {
        // Escapes and UTF-8 the library's way; a broken byte becomes U+FFFD instead of throwing.
        out += nlohmann::json(s).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    }
}

}  // namespace

std::string compactDocumentText(const nlohmann::json& doc) {
    if (!doc.is_object()) return doc.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    std::string out;
    out.reserve(doc.size() * 40 + 2);
    out += '{';
    bool first = true;
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        if (!first) out += ',';
        first = false;
        appendString(out, it.key());
        out += ':';
        if (it->is_string()) appendString(out, it->get_ref<const std::string&>());
        else out += it->dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    }
    out += '}';
    return out;
}

}  // namespace game

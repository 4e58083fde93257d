// The save document's text. A stored text that reads as a document must be
// written back as nlohmann's compact text of it, and that text must read as the
// same document and write back to itself. Any string, even broken UTF-8, is
// written the library's way with U+FFFD for a broken byte.
#include <string>

#include <nlohmann/json.hpp>

#include "../FuzzCheck.h"
#include "game/core/SaveDocumentText.h"

using nlohmann::json;

namespace {

std::string libraryText(const json& doc) { return doc.dump(-1, ' ', false, json::error_handler_t::replace); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(fuzz::text(data, size));
    const json doc = json::parse(text, nullptr, false);
    if (!doc.is_discarded()) {
        const std::string written = game::compactDocumentText(doc);
        FUZZ_CHECK(written == libraryText(doc));
        const json again = json::parse(written, nullptr, false);
        FUZZ_CHECK(!again.is_discarded() && again == doc);
        FUZZ_CHECK(game::compactDocumentText(again) == written);
    }

    // The bytes as a key and as a value of a flat document, the shape the game stores.
    const std::size_t half = size / 2;
    json flat = json::object();
    flat[text.substr(0, half)] = text.substr(half);
    flat["LintDG"] = "1500";
    const std::string written = game::compactDocumentText(flat);
    FUZZ_CHECK(written == libraryText(flat));
    const json again = json::parse(written, nullptr, false);
    FUZZ_CHECK(again.is_object() && again.size() == flat.size());
    return 0;
}

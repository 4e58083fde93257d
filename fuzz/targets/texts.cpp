// The game's text files: localisation files and the audience's comments (the
// built-in ones and those the server sends). A localisation file that reads,
// written back as a file, reads as the same texts, and a second file never
// replaces a text the first had; comment lines joined again are the text.
#include <string>

#include <nlohmann/json.hpp>
#include <spdlog/spdlog.h>

#include "../FuzzCheck.h"
#include "game/localisation/TextFile.h"
#include "game/stage/CommentLines.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    spdlog::set_level(spdlog::level::off);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = fuzz::text(data, size);

    game::TextMap texts;
    if (game::addTextFile(text, "fuzz.json", texts)) {
        nlohmann::json written = nlohmann::json::object();
        for (const auto& [key, perLanguage] : texts) written[key] = perLanguage;
        game::TextMap again;
        FUZZ_CHECK(game::addTextFile(written.dump(), "again.json", again));
        FUZZ_CHECK(again == texts);

        game::TextMap first{{"popupNewUpdate", {"Ada versi baru", "A new version"}}};
        const game::TextMap before = first;
        FUZZ_CHECK(game::addTextFile(text, "second.json", first));
        FUZZ_CHECK(first.at("popupNewUpdate") == before.at("popupNewUpdate"));
        for (const auto& [key, perLanguage] : texts)
            if (key != "popupNewUpdate") FUZZ_CHECK(first.at(key) == perLanguage);
    } else {
        FUZZ_CHECK(texts.empty());
    }

    const std::vector<std::string> lines = game::commentLines(text);
    std::string joined;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        FUZZ_CHECK(lines[i].find('\n') == std::string::npos);
        joined += (i ? "\n" : "") + lines[i];
    }
    FUZZ_CHECK(joined == text);
    return 0;
}

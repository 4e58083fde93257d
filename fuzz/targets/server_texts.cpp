// The game's readers of its server's small texts: the latest version, the
// server's hour and date, and the clip of a text for the log. A version that
// reads prints back to one equal to it; an hour or date that reads is the
// number the text says.
#include <string>

#include "../FuzzCheck.h"
#include "engine/Numeric.h"
#include "engine/ui/TextLayout.h"
#include "game/online/ServerTexts.h"

namespace on = game::online;

namespace {

std::string print(const on::Version& v) {
    std::string s;
    for (std::size_t i = 0; i < v.parts.size(); ++i) s += (i ? "." : "") + std::to_string(v.parts[i]);
    return s;
}

// Characters as the text boxes count them: a lead byte and the continuation bytes it
// announces; any other byte is a character of its own.
std::size_t characters(std::string_view s) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < s.size(); ++n) {
        const auto c = static_cast<unsigned char>(s[i]);
        i += c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xe ? 3 : (c >> 3) == 0x1e ? 4 : 1;
    }
    return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = fuzz::text(data, size);

    const std::string_view body = on::trimmedBody(text);
    FUZZ_CHECK(on::trimmedBody(body) == body || body.substr(0, 3) == "\xEF\xBB\xBF");

    if (auto v = on::parseVersion(text)) {
        FUZZ_CHECK(v->parts.size() >= 2 && v->parts.size() <= 4);
        for (auto p : v->parts) FUZZ_CHECK(p >= 0);
        const auto back = on::parseVersion(print(*v));
        FUZZ_CHECK(back && back->parts == v->parts);
        FUZZ_CHECK(on::compareVersions(*v, *back) == 0);
        // One version of two halves of the input is compared both ways alike.
        if (auto w = on::parseVersion(text.substr(size / 2)))
            FUZZ_CHECK((on::compareVersions(*v, *w) > 0) == (on::compareVersions(*w, *v) < 0));
    }

    if (auto n = on::parseInteger(text)) {
        FUZZ_CHECK(eng::num::parseInt64(body) == n || body.substr(0, 3) == "\xEF\xBB\xBF");
        if (*n >= 0 && *n <= 23)
            for (int local : {0, 6, 23})
                for (int utc : {0, 17}) {
                    const int h = on::serverHourInDeviceZone(static_cast<int>(*n), local, utc);
                    FUZZ_CHECK(h >= 0 && h <= 23);
                }
    }

    if (auto d = on::parseServerDate(text)) {
        const std::string again =
            std::to_string(d->day) + ";" + std::to_string(d->month) + ";" + std::to_string(d->year);
        const auto back = on::parseServerDate(again);
        FUZZ_CHECK(back && back->day == d->day && back->month == d->month && back->year == d->year);
    }

    const std::size_t limit = size ? data[0] % 64 : 0;
    const std::string clipped = eng::ui::clipForDisplay(text, limit);
    if (characters(text) <= limit) {
        FUZZ_CHECK(clipped == text);
    } else {
        FUZZ_CHECK(characters(clipped) <= limit);
        const std::string_view kept = std::string_view(clipped).substr(0, clipped.size() - (limit ? 3 : 0));
        FUZZ_CHECK(text.substr(0, kept.size()) == kept);
    }
    return 0;
}

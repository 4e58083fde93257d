// Laying out texts that come from outside (news, comments, names) into lines.
// Every line is a piece of the text, in order; a wrapped line of more than one
// character fits the box; wrapping without a line limit loses no visible byte.
#include <string>
#include <vector>

#include "../FuzzCheck.h"
#include "engine/ui/TextLayout.h"

namespace {

// Widths that differ by byte, as a font's do; additive, so guesses are exact.
int measure(std::string_view s) {
    int w = 0;
    for (unsigned char c : s) w += 3 + c % 11;
    return w;
}

std::size_t visible(std::string_view s) {
    std::size_t n = 0;
    for (char c : s) n += c != ' ' && c != '\n' && c != '\r';
    return n;
}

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
    if (size < 3) return 0;
    const int wrap = data[0] % 2 ? 0 : data[0] * 2;
    eng::ui::TextLayoutLimits limits;
    limits.maxLines = data[1] % 8;
    limits.maxLineWidth = data[2] % 2 ? data[2] * 3 : 0;
    const std::string_view text = fuzz::text(data + 3, size - 3);

    std::vector<eng::ui::TextLine> lines;
    eng::ui::layoutText(text, wrap, measure, lines, limits);
    FUZZ_CHECK(!lines.empty());
    if (limits.maxLines > 0) FUZZ_CHECK(static_cast<int>(lines.size()) <= limits.maxLines);
    const char* at = text.data();
    std::size_t kept = 0;
    for (const auto& line : lines) {
        FUZZ_CHECK(line.text.empty() ||
                   (line.text.data() >= at && line.text.data() + line.text.size() <= text.data() + text.size()));
        if (!line.text.empty()) at = line.text.data() + line.text.size();
        FUZZ_CHECK(line.text.find('\n') == std::string_view::npos);
        FUZZ_CHECK(line.width == measure(line.text));
        if (wrap > 0 && characters(line.text) > 1) FUZZ_CHECK(line.width <= wrap);
        if (wrap == 0 && limits.maxLineWidth > 0 && line.text.size() > 64 && characters(line.text) > 1)
            FUZZ_CHECK(line.width <= limits.maxLineWidth);
        kept += visible(line.text);
    }
    if (wrap > 0 && limits.maxLines == 0) FUZZ_CHECK(kept == visible(text));
    return 0;
}

/*
 * Splits at each line feed and keeps empty pieces: "a\n\nb" gives "a", "", "b", and a trailing
 * line feed adds an empty last line.
 */
#include "game/stage/CommentLines.h"

namespace game {

std::vector<std::string> commentLines(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t from = 0;
    while (true) {
        const std::size_t nl = text.find('\n', from);
        if (nl == std::string_view::npos) {
            lines.emplace_back(text.substr(from));
            return lines;
        }
        lines.emplace_back(text.substr(from, nl - from));
        from = nl + 1;
    }
}

}  // namespace game

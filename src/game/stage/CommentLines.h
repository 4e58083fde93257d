#pragma once
// The audience's comments: one text of many lines, from the assets or the server.
#include <string>
#include <string_view>
#include <vector>

namespace game {

// The lines of the text, split at line feeds only (a carriage return stays in
// its line); an empty text is one empty line.
std::vector<std::string> commentLines(std::string_view text);

}  // namespace game

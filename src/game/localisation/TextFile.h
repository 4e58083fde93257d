#pragma once
// One localisation file: a JSON object {"key": ["Indonesian", "English"], ...}.
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace game {

// Texts by key, one entry per language.
using TextMap = std::map<std::string, std::vector<std::string>>;

// Adds the keys of the file `name` that texts does not hold yet; an entry that
// is not a text is an empty text, a key whose value is not a list is skipped.
// False (and nothing added) when the file is not a JSON object.
bool addTextFile(std::string_view body, const std::string& name, TextMap& texts);

}  // namespace game

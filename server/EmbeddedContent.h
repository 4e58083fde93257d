#pragma once
// The default content folder compiled into the server: the game's own news and
// fan comments, and a latest version equal to the game's.
#include <span>
#include <string_view>

namespace lsrv {

struct EmbeddedFile {
    std::string_view name;
    std::string_view data;
};

// Every default file, by its name in a content folder.
std::span<const EmbeddedFile> embeddedContent();

}  // namespace lsrv

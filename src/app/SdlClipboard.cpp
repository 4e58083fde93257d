/*
 * Moves clipboard text between std::string and SDL, copying the buffer SDL returns before freeing
 * it, and gives nullopt when there is no text.
 */
#include "app/SdlClipboard.h"

#include <SDL.h>

namespace app {

bool SdlClipboard::setText(const std::string& text) { return SDL_SetClipboardText(text.c_str()) == 0; }

std::optional<std::string> SdlClipboard::text() {
    if (SDL_HasClipboardText() != SDL_TRUE) return std::nullopt;
    char* raw = SDL_GetClipboardText();
    if (!raw) return std::nullopt;
    std::string out(raw);
    SDL_free(raw);
    return out;
}

}  // namespace app

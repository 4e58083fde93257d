/*
 * Keeps one borrowed service pointer, null until set, which nothing here deletes.
 */
#include "platform/SavedGames.h"

namespace platform {

namespace {
SavedGames* g_override = nullptr;
}

SavedGames* savedGamesOverride() { return g_override; }
void setSavedGames(SavedGames* service) { g_override = service; }

}  // namespace platform

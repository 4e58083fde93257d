#pragma once
// The player's choice whether the game may send its analytics events: a switch
// in the options popup, on until the player turns it off, kept in the store.
namespace eng {
class PrefStore;
}

namespace game {

// Whether analytics events may be sent now (the current game's store; on without one).
bool analyticsAllowed();
// The same, read from the given store.
bool analyticsAllowed(const eng::PrefStore& prefs);
// Stores the player's choice in the current game's store.
void setAnalyticsAllowed(bool allowed);

}  // namespace game

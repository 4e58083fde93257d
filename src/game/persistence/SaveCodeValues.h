#pragma once
// The save code and the store: the entries of a store, the check that every
// entry of a code is a key the game uses holding a value it can read, and
// writing them in place of the store in one transaction.
#include <string>
#include <vector>

#include "game/cloud/SaveDocument.h"
#include "game/persistence/SaveCode.h"

namespace eng {
class PrefStore;
}

namespace game::persistence {

// Every key of the store with its value, in key order.
std::vector<SaveEntry> storeEntries(const eng::PrefStore& store);

// Unlock lists a code may hold when no running game says how many items there are.
inline constexpr std::size_t kMaxListedItems = 64;

// Empty when every entry may be stored; otherwise the first that may not and why. The save
// document is checked as a download is, against the running game's items (game), or, with
// none (a command line without the game's data), against any record an upgrade key can
// name and lists of up to kMaxListedItems. A time of saving ahead of this clock is no
// fault here: the stored clock's own rule settles that when the game starts.
std::string checkSaveEntries(const std::vector<SaveEntry>& entries, const cloud::CheckContext* game);

// Replaces every key of the store with the entries and flushes it in one transaction.
// False (error says why) when the flush failed; the store then reads as before.
bool replaceStore(eng::PrefStore& store, const std::vector<SaveEntry>& entries, std::string& error);

}  // namespace game::persistence

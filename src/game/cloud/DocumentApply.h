#pragma once
// The save document and the running game: the upload's text, what a
// downloaded one is checked against, and applying an accepted one in one
// step (store, memory and screen), committed to the store in one flush.
#include <string>

#include "game/cloud/SaveDocument.h"

namespace game::cloud {

// The clock of the running game in the document's units.
DocumentClock documentClockNow();
// The save document with the upload's stamps, as compact JSON (the gold stored first, so the
// upload's gold matches the upgrades already bought).
std::string documentTextForUpload();
// The performers, stages and upgrade records of the game.
CheckContext checkContextOfGame();
// Replaces the progress of the running game with the document's and stores it at once.
void applyDocument(const CheckedDocument& doc);
// Checks a downloaded text, tells the player the outcome and applies it when accepted.
Verdict loadDocumentText(const std::string& text);

}  // namespace game::cloud

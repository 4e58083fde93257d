#pragma once
// SIGINT and SIGTERM ask the game to quit properly (the loops poll this)
// instead of ending the process in the middle of a frame.
namespace app {

void installQuitSignals();
// The signal number that asked to quit, or 0.
int quitSignal();
void clearQuitSignal();  // tests

}  // namespace app

/*
 * Keeps the latest SIGINT or SIGTERM in one flag for the loops to poll; the handler only stores
 * it, which is all a signal handler may portably do.
 */
#include "app/Signals.h"

#include <csignal>

namespace app {

namespace {
volatile std::sig_atomic_t pending = 0;

extern "C" void onQuitSignal(int sig) { pending = sig; }
}  // namespace

void installQuitSignals() {
    struct sigaction sa {};
    sa.sa_handler = onQuitSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    sigaction(SIGINT, &sa, nullptr);
    sigaction(SIGTERM, &sa, nullptr);
}

int quitSignal() { return static_cast<int>(pending); }
void clearQuitSignal() { pending = 0; }

}  // namespace app

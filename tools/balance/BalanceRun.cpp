// Plays the real game headless with a simple strategy for a number of simulated
// hours and prints gold, income per minute and purchases over time.
#include <cstdio>

int main() {
    std::puts("lp_balance: not written yet");
    return 0;
}

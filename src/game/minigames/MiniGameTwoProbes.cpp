// What scripts can read of the horn game.
#include "engine/Numeric.h"
#include "engine/Probe.h"
#include "game/minigames/MiniGameTwo.h"

namespace game {

namespace {
const char* releaseName(horn::Release r) {
    switch (r) {
        case horn::Release::Green: return "green";
        case horn::Release::Yellow: return "yellow";
        case horn::Release::Over: return "over";
        case horn::Release::Nothing: break;
    }
    // Nothing leaves the switch by break, so this line serves it and a value outside the
    // enumerators alike.
    return "nothing";
}
}  // namespace

// Each lambda reads its field when it is called, so a probe follows the play instead of keeping
// the value from registration. It holds a bare this and must not be called once the component is
// gone.
void MiniGame2::addProbes() {
    auto& p = eng::Probes::instance();
    using eng::num::formatInt;
    p.add("miniGame2.score", this, [this] { return formatInt(currentScore); });
    p.add("miniGame2.target", this, [this] { return formatInt(currentCorrectNumber); });
    p.add("miniGame2.targetHeight", this, [this] { return formatInt(targetHeight); });
    p.add("miniGame2.bar", this, [this] { return formatInt(currentControlledNumber); });
    p.add("miniGame2.pressing", this, [this] { return std::string(isPressing ? "1" : "0"); });
    p.add("miniGame2.timeLeft", this, [this] { return formatInt(timeGameOver); });
    p.add("miniGame2.finished", this, [this] { return std::string(isFinished ? "1" : "0"); });
    // Counted in fixed steps, not in seconds.
    p.add("miniGame2.nextJump", this, [this] { return formatInt(retargetSteps_); });
    // The field starts as Nothing, so this answer alone does not tell whether a release has
    // happened yet.
    p.add("miniGame2.lastRelease", this, [this] { return std::string(releaseName(lastRelease)); });
}

}  // namespace game

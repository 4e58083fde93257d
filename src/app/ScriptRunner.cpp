/*
 * Runs parsed commands one after another on the headless driver and turns the way they end into an
 * exit code. run passes each command to execute, which makes the matching driver call. Failures, a
 * quitting game and signals come back as exceptions, and the handlers in run choose the message
 * and the code. The first exception ends the script.
 */
#include "app/ScriptRunner.h"

#include <ostream>

#include "app/HeadlessDriver.h"
#include "app/Signals.h"

namespace app {

namespace {
// An expect that did not hold: not a fault of the script.
struct ExpectFailed {
    // Already starts with "line N:", so run prints it without adding the prefix.
    std::string message;
};
}  // namespace

void ScriptRunner::execute(const ScriptCommand& c) {
    // Also between commands that run no frame: a long repeat of them ends too.
    if (int sig = quitSignal()) throw Interrupted(sig);
    HeadlessDriver& d = driver_;
    // There is no default, so a CommandKind added without a case here would pass as a command that
    // does nothing.
    switch (c.kind) {
        case CommandKind::Frames: d.frames(c.count); break;
        case CommandKind::Wait: d.waitSeconds(c.seconds); break;
        case CommandKind::Tap: {
            std::vector<eng::Vec2> points;
            for (auto& [x, y] : c.points) points.push_back({x, y});
            d.tap(points);
            break;
        }
        // The parser caps shake at 100000 and tapLike at 1000, so these casts to int lose nothing.
        case CommandKind::Shake: d.shake(static_cast<int>(c.count)); break;
        case CommandKind::Back: d.back(); break;
        case CommandKind::TapLike: d.tapLike(static_cast<int>(c.count)); break;
        case CommandKind::Hold:
            if (c.timed) d.holdFor(c.seconds);
            else d.hold();
            break;
        case CommandKind::Release: d.release(); break;
        case CommandKind::Press: d.press(c.path); break;
        case CommandKind::Clock: d.moveClock(c.seconds); break;
        case CommandKind::Restart: d.restart(c.seconds); break;
        case CommandKind::Kill: d.kill(c.seconds); break;
        case CommandKind::Print:
            for (auto& n : c.names) out_ << n << '=' << d.query(n) << '\n';
            break;
        case CommandKind::Text: out_ << c.path << '=' << d.textAt(c.path) << '\n'; break;
        case CommandKind::Active: out_ << c.path << '=' << (d.activeAt(c.path) ? "true" : "false") << '\n'; break;
        case CommandKind::Expect: {
            const std::string& name = c.names[0];
            std::string actual = d.query(name);
            if (!compareValues(actual, c.op, c.value))
                throw ExpectFailed{"line " + std::to_string(c.line) + ": " + c.source + " failed: " + name + "=" +
                                   actual};
            break;
        }
        case CommandKind::Store:
            if (c.textValue) d.storeText(c.path, c.value);
            else d.storeInt(c.path, static_cast<int>(c.count));
            break;
        case CommandKind::SetActive: d.setActiveAt(c.path, c.on); break;
        case CommandKind::Advert: d.advert(c.path); break;
        case CommandKind::Type: d.typeAt(c.path, c.value); break;
        case CommandKind::Network: d.awaitNetwork(c.seconds); break;
        case CommandKind::WaitScene: d.waitScene(c.path, c.seconds); break;
        case CommandKind::Repeat:
            // parseScript puts exactly one command in body. Going through execute again checks for
            // a signal before each pass, and an exception from any pass ends the whole repeat.
            for (long long i = 0; i < c.count; ++i) execute(c.body[0]);
            break;
        case CommandKind::Screenshot: {
            std::filesystem::path p = c.path;
            if (p.is_relative() && !baseDir_.empty()) p = baseDir_ / p;
            d.screenshot(p);
            break;
        }
    }
    // Whoever reads the output sees the results of this command before the next one starts.
    out_.flush();
}

// An empty script returns kExitOk. The std::exception handler must stay last, because it would
// also take any of the other types that derive from it.
int ScriptRunner::run(const std::vector<ScriptCommand>& script) {
    for (const ScriptCommand& c : script) {
        try {
            execute(c);
        } catch (const ExpectFailed& f) {
            err_ << f.message << std::endl;
            return kExitExpectFailed;
        } catch (const DriverError& e) {
            err_ << "line " << c.line << ": " << e.what() << std::endl;
            return kExitScriptError;
        } catch (const GameQuit&) {
            // Quitting is the game's own way to end: the rest of the script does not run.
            err_ << "line " << c.line << ": the game quit; the rest of the script is skipped" << std::endl;
            // Expects further down are not evaluated, so this 0 speaks only for the commands
            // already run.
            return kExitOk;
        } catch (const Interrupted& i) {
            err_ << "line " << c.line << ": interrupted by signal " << i.signal << std::endl;
            // Follows the shell convention for signals: SIGINT (2) gives 130, SIGTERM (15) gives
            // 143.
            return 128 + i.signal;
        } catch (const std::exception& e) {
            // A restart or kill whose new start failed: nothing left to drive.
            err_ << "line " << c.line << ": " << e.what() << std::endl;
            return kExitStartFailed;
        }
    }
    return kExitOk;
}

}  // namespace app

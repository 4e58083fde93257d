// The headless run of main(): read and check the script, start the game with
// silent back ends and a simulated clock, run the script, quit.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include <spdlog/spdlog.h>

#include "app/CommandLine.h"
#include "app/GameApp.h"
#include "app/HeadlessDriver.h"
#include "app/ScriptRunner.h"
#include "app/Signals.h"
#include "engine/Haptics.h"
#include "engine/Runtime.h"
#include "engine/audio/Audio.h"

namespace app {

int runHeadless(const Options& o, const std::filesystem::path& dataDir) {
    std::string text;
    if (o.script.empty() || o.script == "-") {
        std::ostringstream ss;
        ss << std::cin.rdbuf();
        text = ss.str();
    } else {
        std::error_code ec;
        // Opening a folder as a stream succeeds on some systems and then reads as empty, which
        // would pass for a script with no commands.
        if (std::filesystem::is_directory(o.script, ec)) {
            std::cerr << "cannot read the script " << o.script << ": it is a folder" << std::endl;
            return kExitScriptError;
        }
        std::ifstream in(o.script, std::ios::binary);
        if (!in) {
            std::cerr << "cannot read the script " << o.script << std::endl;
            return kExitScriptError;
        }
        std::ostringstream ss;
        ss << in.rdbuf();
        text = ss.str();
    }
    std::vector<ScriptCommand> script;
    try {
        // Parsed before the game is built, so a bad script ends the run without a start.
        ScriptContext context;
        context.screenWidth = o.width;
        context.screenHeight = o.height;
        script = parseScript(text, context);
    } catch (const ScriptError& e) {
        std::cerr << (o.script.empty() || o.script == "-" ? std::string("stdin") : o.script) << ": " << e.what()
                  << std::endl;
        return kExitScriptError;
    }

    eng::Clock system = eng::Clock::system();
    // Begins at the time asked for, or else at the present, and keeps the system's UTC offset.
    eng::Clock clock = eng::Clock::simulated(o.clockTicks.value_or(system.nowLocalTicks()), system.utcOffsetMinutes());
    GameApp app(gameConfig(o, dataDir), clock, [](eng::Runtime& rt) {
        rt.audio().setBackend(std::make_unique<eng::SilentAudioBackend>());
        rt.setHaptics(std::make_unique<eng::NullHaptics>());
    });
    // Installed ahead of start, so a signal that comes during it is noted too; the driver turns it
    // into Interrupted at its next frame.
    installQuitSignals();
    if (!app.start()) {
        std::cerr << app.lastError() << std::endl;
        return kExitStartFailed;
    }
    int code;
    {
        // The block ends the driver before app.quit: its capture may hold a renderer built on the
        // Runtime's resources, which must go while the Runtime is still there.
        HeadlessDriver driver(app, o.fps);
        if (o.markScenes) driver.markSceneFrames(&std::cout);
        ScriptRunner runner(driver, std::cout, std::cerr);
        code = runner.run(script);
    }
    app.quit();  // the script ended (or stopped): the application quits
    return code;
}

}  // namespace app

#pragma once
// Carries out a parsed script on the headless driver. Results of print, text
// and active go to out, one "name=value" per line; failures go to err.
#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

#include "app/Script.h"

namespace app {

class HeadlessDriver;

// Exit codes of the game (a window run uses kExitOk and kExitStartFailed).
enum ExitCode : int {
    kExitOk = 0,
    kExitExpectFailed = 1,
    kExitScriptError = 2,
    kExitStartFailed = 3,
};

class ScriptRunner {
public:
    ScriptRunner(HeadlessDriver& driver, std::ostream& out, std::ostream& err)
        : driver_(driver), out_(out), err_(err) {}

    // Stops at the first failed expect (1), script error (2) or failed start (3);
    // 128 + the signal when interrupted. Quitting the game is the caller's job.
    int run(const std::vector<ScriptCommand>& script);

    // Relative screenshot paths are taken from this folder (default: the working directory).
    void setBaseDir(std::filesystem::path dir) { baseDir_ = std::move(dir); }

private:
    void execute(const ScriptCommand& c);

    HeadlessDriver& driver_;
    std::ostream& out_;
    std::ostream& err_;
    std::filesystem::path baseDir_;
};

// Reads the script file (or standard input for "-"), parses it and runs it.
// The whole headless run of main(): returns the exit code.
struct Options;
int runHeadless(const Options& options, const std::filesystem::path& dataDir);

}  // namespace app

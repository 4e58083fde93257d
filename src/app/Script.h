#pragma once
// The scenario script language of the headless driver: one command per line,
// '#' starts a comment, blank lines are ignored. The README lists every command.
// Parsing checks the whole script before anything runs, so a typo on the last
// line stops the run before the first frame.
#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace app {

enum class CommandKind {
    Frames,
    Wait,
    Tap,
    Shake,
    Back,
    Press,
    Clock,
    Restart,
    Kill,
    Print,
    Expect,
    Text,
    Active,
    Screenshot,
    Store,
    SetActive,
    Repeat,
    Advert,
    Type,
    Network,
    TapLike,
    Hold,
    Release,
    WaitScene,
};

enum class CompareOp { Eq, Ne, Lt, Le, Gt, Ge };

struct ScriptCommand {
    CommandKind kind = CommandKind::Frames;
    int line = 0;                                 // 1-based line in the script
    std::string source;                           // the line as written, without comment
    long long count = 0;                          // frames N, shake N
    double seconds = 0;                           // wait, clock (signed), hold D
    bool timed = false;                           // hold D: released after D
    bool hasPoint = false;                        // tap X Y [X Y ...]
    float x = 0, y = 0;                           // the first point
    std::vector<std::pair<float, float>> points;  // every finger of the tap
    std::string path;                             // press, text, active, screenshot; advert: what to do
    std::vector<std::string> names;               // print; expect: names[0]
    CompareOp op = CompareOp::Eq;
    std::string value;                // expect; store: the value
    bool textValue = false;           // store: a quoted text, else a whole number
    bool on = false;                  // activate / deactivate
    std::vector<ScriptCommand> body;  // repeat N COMMAND: the one command, run count times
};

// The allowed ranges of the script's numbers: anything outside is a script
// error, not a number quietly changed into another.
inline constexpr long long kMaxScriptFrames = 100'000'000;     // frames N; also in all of one repeat
inline constexpr double kMaxScriptWaitSeconds = 24 * 3600.0;   // wait D: a day; also in all of one repeat
inline constexpr long long kMaxScriptShakes = 100'000;         // shake N (seven hours); also in all of one repeat
inline constexpr long long kMaxScriptRepeat = 100'000;         // repeat N
inline constexpr double kMaxScriptClockMove = 3650 * 86400.0;  // clock, restart, kill: ten years either way
inline constexpr std::size_t kMaxScriptTapPoints = 10;         // tap: fingers at once
inline constexpr double kMaxScriptNetworkSeconds = 120;        // network D: real time waited at most
inline constexpr long long kMaxScriptLikeIndex = 1000;
inline constexpr double kMaxScriptSceneWait = 600;     // waitScene NAME D: game seconds at most
inline constexpr double kDefaultScriptSceneWait = 10;  // tapLike N: far more than can be on screen

// What the checks need to know of the run.
struct ScriptContext {
    int screenWidth = 1280, screenHeight = 720;  // tap points lie on this screen
};

// A fault in the script: its line and a message (printed as "line N: message").
class ScriptError : public std::runtime_error {
public:
    ScriptError(int line, const std::string& message)
        : std::runtime_error("line " + std::to_string(line) + ": " + message), line_(line) {}
    int line() const { return line_; }

private:
    int line_;
};

// Throws ScriptError for the first bad line.
std::vector<ScriptCommand> parseScript(std::string_view text, const ScriptContext& context = {});

// "90m", "30h", "20s", "1.5s", "2d", "250ms", "1h30m" and plain seconds "12.5";
// nullopt when it is none of these or negative. No sign here.
std::optional<double> parseDuration(std::string_view text);

const char* compareOpText(CompareOp op);
// Numeric when both sides read fully as numbers, otherwise text comparison.
bool compareValues(const std::string& actual, CompareOp op, const std::string& expected);

}  // namespace app

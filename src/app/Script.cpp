/*
 * Turns script text into a list of checked commands, and supplies the duration parsing and value
 * comparison that go with them. parseScript cuts the text into lines, drops comments and blanks,
 * unwraps repeat itself and hands the command to parseCommand, which splits it into words, checks
 * their number and ranges and fills one ScriptCommand. Values that may hold spaces are taken from
 * the raw line instead of the words. The first fault is thrown as a ScriptError with its line
 * number, so a caller gets either the complete list or none. Nothing is executed here, and the
 * only lasting state is constant.
 */
#include "app/Script.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <sstream>

#include "engine/Numeric.h"

namespace app {

namespace {

using eng::num::trim;

// A run of spaces and tabs is one separator, so no word is ever empty, and a blank line gives an
// empty list. Quotes mean nothing here: "a b" falls into two words, which is why quoted values are
// read through afterWords.
std::vector<std::string> splitWords(std::string_view s) {
    std::vector<std::string> out;
    std::size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
        std::size_t start = i;
        while (i < s.size() && s[i] != ' ' && s[i] != '\t') ++i;
        if (i > start) out.emplace_back(s.substr(start, i - start));
    }
    return out;
}

// The line after its first n words, split as splitWords splits them (spaces and tabs only),
// trimmed; empty when the line has fewer words.
std::string_view afterWords(std::string_view line, int n) {
    std::size_t i = 0;
    for (int k = 0; k < n; ++k) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
    }
    // i may equal line.size() here; substr then gives an empty view and does not throw.
    return trim(line.substr(i));
}

// A finite decimal number, read as stored number texts are.
std::optional<double> parseNumber(std::string_view s) { return eng::num::parseDouble(s); }

// A whole number of zero or more.
std::optional<long long> parseCount(std::string_view s) {
    auto v = eng::num::parseInt64(s);
    if (!v || *v < 0) return std::nullopt;
    return *v;
}

// The operator texts are string literals, so data() ends in a null, which compareOpText relies on.
// parseCommand compares whole words with them, so the order of the entries does not affect the
// match.
const std::vector<std::pair<std::string_view, CompareOp>> kOps = {
    {"==", CompareOp::Eq}, {"!=", CompareOp::Ne}, {"<=", CompareOp::Le},
    {">=", CompareOp::Ge}, {"<", CompareOp::Lt},  {">", CompareOp::Gt},
};

// "1e+06" and the like would hide the limit: whole numbers are written out.
std::string whole(double v) { return std::to_string(static_cast<long long>(v)); }

// A signed duration "+D" or "-D" within the clock's range, or nullopt.
std::optional<double> parseClockMove(const std::string& a) {
    // parseDuration takes no sign, so the sign is cut off here and put back at the end: "-10m"
    // gives 600 and then -600. A bare "10m" is refused, and so is "+-5", whose rest is negative.
    // The limit is tested on the unsigned size and so holds in both directions.
    auto d = a.size() > 1 && (a[0] == '+' || a[0] == '-') ? parseDuration(a.substr(1)) : std::nullopt;
    if (!d || *d > kMaxScriptClockMove) return std::nullopt;
    return a[0] == '-' ? -*d : *d;
}

// kMaxScriptClockMove / 86400 is 3650, so messages read "of at most 3650d (ten years)". The words
// in brackets are fixed text and do not follow the constant.
const std::string kClockMoveRange = "of at most " + whole(kMaxScriptClockMove / 86400) + "d (ten years)";

// w holds the command itself as word 0, so it must not be empty, and min and max count only the
// words after it. An empty usage also drops the space after the command name.
void checkArgCount(int line, const std::string& cmd, const std::vector<std::string>& w, std::size_t min,
                   std::size_t max, const char* usage) {
    std::size_t n = w.size() - 1;
    if (n < min || n > max) throw ScriptError(line, "usage: " + cmd + (usage[0] ? " " : "") + usage);
}

}  // namespace

// A plain number is tried first and means seconds. Otherwise the text must be pairs of number and
// unit with nothing between them, which are added up: "1h30m" is 3600 + 1800 = 5400. Units may
// come in any order or repeat. There is no upper limit here; the command checks apply their own.
std::optional<double> parseDuration(std::string_view text) {
    text = trim(text);
    if (text.empty()) return std::nullopt;
    if (auto plain = parseNumber(text)) {
        if (*plain < 0) return std::nullopt;
        return plain;
    }
    double total = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t start = i;
        while (i < text.size() && (std::isdigit(static_cast<unsigned char>(text[i])) || text[i] == '.')) ++i;
        // A sign, a space inside the text or a unit without a number ends here. Past this test at
        // least one character has been consumed, so the loop always moves on.
        if (i == start) return std::nullopt;
        auto number = parseNumber(text.substr(start, i - start));
        if (!number) return std::nullopt;
        std::size_t unitStart = i;
        while (i < text.size() && std::isalpha(static_cast<unsigned char>(text[i]))) ++i;
        // The letters are taken as one run, so "ms" is not read as "m" followed by "s". In "1h30"
        // the last unit is empty, and the whole text is refused below.
        std::string_view unit = text.substr(unitStart, i - unitStart);
        double scale;
        if (unit == "ms") scale = 0.001;
        else if (unit == "s") scale = 1;
        else if (unit == "m") scale = 60;
        else if (unit == "h") scale = 3600;
        else if (unit == "d") scale = 86400;
        else return std::nullopt;
        total += *number * scale;
    }
    return total;
}

// The returned pointer refers to a literal, so the caller has nothing to free and may keep it.
const char* compareOpText(CompareOp op) {
    for (auto& [t, o] : kOps)
        if (o == op) return t.data();
    return "?";
}

// Numbers compare by value, so "10" is above "9" and "1.0" equals "1". If either side is not a
// number the characters decide, and "10" sorts before "9x". Spaces are trimmed only for the number
// test; they still count in a text comparison.
bool compareValues(const std::string& actual, CompareOp op, const std::string& expected) {
    auto a = parseNumber(trim(actual));
    auto e = parseNumber(trim(expected));
    int c;
    if (a && e) c = *a < *e ? -1 : (*a > *e ? 1 : 0);
    else c = actual.compare(expected) < 0 ? -1 : (actual.compare(expected) > 0 ? 1 : 0);
    switch (op) {
        case CompareOp::Eq: return c == 0;
        case CompareOp::Ne: return c != 0;
        case CompareOp::Lt: return c < 0;
        case CompareOp::Le: return c <= 0;
        case CompareOp::Gt: return c > 0;
        case CompareOp::Ge: return c >= 0;
    }
    return false;
}

namespace {

// line must hold at least one word, since w[0] is read unchecked; parseScript skips blank lines
// and insists on a command after repeat N. A branch fills only the fields its CommandKind uses and
// the others keep their defaults. A throw discards the half-filled command.
ScriptCommand parseCommand(std::string_view line, int lineNo, const ScriptContext& ctx) {
    auto w = splitWords(line);
    const std::string& cmd = w[0];
    ScriptCommand c;
    c.line = lineNo;
    c.source = std::string(line);

    if (cmd == "frames") {
        checkArgCount(lineNo, cmd, w, 1, 1, "N");
        auto n = parseCount(w[1]);
        if (!n || *n > kMaxScriptFrames)
            throw ScriptError(lineNo, "frames needs a whole number of frames from 0 to " +
                                          std::to_string(kMaxScriptFrames) + ", not \"" + w[1] + "\"");
        c.kind = CommandKind::Frames;
        c.count = *n;
    } else if (cmd == "wait") {
        checkArgCount(lineNo, cmd, w, 1, 1, "SECONDS");
        auto d = parseDuration(w[1]);
        if (!d || *d > kMaxScriptWaitSeconds)
            throw ScriptError(lineNo, "wait needs a duration like 2, 1.5s, 90m from 0 to " +
                                          whole(kMaxScriptWaitSeconds / 3600) + "h, not \"" + w[1] + "\"");
        c.kind = CommandKind::Wait;
        c.seconds = *d;
    } else if (cmd == "tap") {
        // tap [X Y [X Y ...]]: every point is a finger landing in the same frame.
        if (w.size() % 2 == 0) throw ScriptError(lineNo, "usage: tap [X Y [X Y ...]]");
        if ((w.size() - 1) / 2 > kMaxScriptTapPoints)
            throw ScriptError(lineNo, "tap takes at most " + std::to_string(kMaxScriptTapPoints) + " points (fingers)");
        c.kind = CommandKind::Tap;
        const double width = ctx.screenWidth, height = ctx.screenHeight;
        for (std::size_t k = 1; k + 1 < w.size(); k += 2) {
            auto x = parseNumber(w[k]);
            auto y = parseNumber(w[k + 1]);
            if (!x || !y) throw ScriptError(lineNo, "tap needs pairs of numbers, the screen points X Y");
            // The right and bottom edges lie outside the screen: with a width of 1280 the largest
            // whole X is 1279.
            if (*x < 0 || *x >= width || *y < 0 || *y >= height)
                throw ScriptError(lineNo, "tap needs points on the " + whole(width) + "x" + whole(height) +
                                              " screen (0 <= X < " + whole(width) + ", 0 <= Y < " + whole(height) +
                                              "), not " + w[k] + " " + w[k + 1]);
            c.points.emplace_back(static_cast<float>(*x), static_cast<float>(*y));
        }
        // x and y only repeat the first point. A bare tap leaves hasPoint false and the list
        // empty.
        if (!c.points.empty()) {
            c.hasPoint = true;
            c.x = c.points[0].first;
            c.y = c.points[0].second;
        }
    } else if (cmd == "shake") {
        checkArgCount(lineNo, cmd, w, 0, 1, "[N]");
        c.kind = CommandKind::Shake;
        // A bare shake means one shake. An explicit 0 is refused below, whereas frames accepts it.
        c.count = 1;
        if (w.size() == 2) {
            auto n = parseCount(w[1]);
            if (!n || *n < 1 || *n > kMaxScriptShakes)
                throw ScriptError(lineNo, "shake needs a count of at least 1 and at most " +
                                              std::to_string(kMaxScriptShakes) + ", not \"" + w[1] + "\"");
            c.count = *n;
        }
    } else if (cmd == "back") {
        checkArgCount(lineNo, cmd, w, 0, 0, "");
        c.kind = CommandKind::Back;
    } else if (cmd == "tapLike") {
        // tapLike [N]: a tap on the N-th like the likes game lists as tappable (miniGame1.likes).
        checkArgCount(lineNo, cmd, w, 0, 1, "[N]");
        // Without a number, count keeps its default 0, the lowest index accepted.
        c.kind = CommandKind::TapLike;
        if (w.size() == 2) {
            auto n = parseCount(w[1]);
            if (!n || *n > kMaxScriptLikeIndex)
                throw ScriptError(lineNo, "tapLike needs a like number from 0 to " +
                                              std::to_string(kMaxScriptLikeIndex) + ", not \"" + w[1] + "\"");
            c.count = *n;
        }
    } else if (cmd == "hold") {
        // The Space key goes down and stays down; with a duration it comes up again after it.
        checkArgCount(lineNo, cmd, w, 0, 1, "[D]");
        c.kind = CommandKind::Hold;
        if (w.size() == 2) {
            auto d = parseDuration(w[1]);
            if (!d || *d > kMaxScriptWaitSeconds)
                throw ScriptError(lineNo, "hold needs a duration like 0.5, 750ms, 2s from 0 to " +
                                              whole(kMaxScriptWaitSeconds / 3600) + "h, not \"" + w[1] + "\"");
            c.seconds = *d;
            // Tells "hold 0" from a bare hold, since both leave seconds at 0.
            c.timed = true;
        }
    } else if (cmd == "release") {
        checkArgCount(lineNo, cmd, w, 0, 0, "");
        c.kind = CommandKind::Release;
    } else if (cmd == "restart" || cmd == "kill") {
        // An optional signed duration: how far the clock moves while the game is closed.
        checkArgCount(lineNo, cmd, w, 0, 1, "[+D | -D]");
        // Without a duration seconds stays 0, and the runner passes that on as the clock move.
        c.kind = cmd == "restart" ? CommandKind::Restart : CommandKind::Kill;
        if (w.size() == 2) {
            auto d = parseClockMove(w[1]);
            if (!d)
                throw ScriptError(lineNo, cmd + " takes a signed duration like +90m or -10m " + kClockMoveRange +
                                              ", not \"" + w[1] + "\"");
            c.seconds = *d;
        }
    } else if (cmd == "press" || cmd == "text" || cmd == "active" || cmd == "screenshot") {
        checkArgCount(lineNo, cmd, w, 1, 1, cmd == "screenshot" ? "FILE.png" : "PATH");
        c.kind = cmd == "press"    ? CommandKind::Press
                 : cmd == "text"   ? CommandKind::Text
                 : cmd == "active" ? CommandKind::Active
                                   : CommandKind::Screenshot;
        // Exactly one word is allowed, so a path containing a space has already failed the count
        // check.
        c.path = w[1];
        // The length is tested first because size() - 4 would wrap around for a shorter name. Five
        // characters is the least that leaves something before the ending: "a.png" passes, ".png"
        // does not.
        if (c.kind == CommandKind::Screenshot && (c.path.size() < 5 || c.path.substr(c.path.size() - 4) != ".png"))
            throw ScriptError(lineNo, "screenshot needs a file name ending in .png, not \"" + c.path + "\"");
    } else if (cmd == "clock") {
        checkArgCount(lineNo, cmd, w, 1, 1, "+D | -D");
        auto d = parseClockMove(w[1]);
        if (!d)
            throw ScriptError(lineNo, "clock needs a signed duration like +90m or -30h " + kClockMoveRange +
                                          ", not \"" + w[1] + "\"");
        c.kind = CommandKind::Clock;
        c.seconds = *d;
    } else if (cmd == "store") {
        // store KEY "text" | store KEY N: a quoted value is a text, a bare one a whole number.
        if (w.size() < 3) throw ScriptError(lineNo, "usage: store KEY \"TEXT\" | store KEY N");
        c.kind = CommandKind::Store;
        c.path = w[1];
        // Taken from the line so that spaces inside the quotes survive. A bare 5 6 arrives here
        // whole and fails as a number.
        const std::string_view rest = afterWords(line, 2);
        // The length test keeps a single quote mark from counting as both the opening and the
        // closing one. Two marks with nothing between them give an empty text.
        if (rest.size() >= 2 && rest.front() == '"' && rest.back() == '"') {
            c.textValue = true;
            c.value = std::string(rest.substr(1, rest.size() - 2));
        } else {
            // Read as a double, then compared with its own truncation in the last test: 2.5
            // becomes 2 and is refused.
            auto n = parseNumber(rest);
            // The range first: the cast of a number outside it is undefined.
            if (!n || *n > 2147483647.0 || *n < -2147483648.0 || *n != static_cast<double>(static_cast<long long>(*n)))
                throw ScriptError(lineNo,
                                  "store needs a quoted text or a 32-bit whole number (-2147483648 to "
                                  "2147483647), not \"" +
                                      std::string(rest) + "\"");
            // The range check above is what lets the runner narrow this to int without loss.
            c.count = static_cast<long long>(*n);
        }
    } else if (cmd == "activate" || cmd == "deactivate") {
        checkArgCount(lineNo, cmd, w, 1, 1, "PATH");
        c.kind = CommandKind::SetActive;
        c.path = w[1];
        c.on = cmd == "activate";
    } else if (cmd == "advert") {
        // advert normal|fail-load|fail-show: what the house adverts do from now on;
        // advert watch|close: the advert on screen is watched to its end, or closed now.
        checkArgCount(lineNo, cmd, w, 1, 1, "normal | fail-load | fail-show | watch | close");
        // A new verb has to be added here, in the usage text above and in the error message below.
        static const char* const kVerbs[] = {"normal", "fail-load", "fail-show", "watch", "close"};
        bool known = false;
        for (const char* v : kVerbs) known = known || w[1] == v;
        if (!known)
            throw ScriptError(lineNo,
                              "advert takes normal, fail-load, fail-show, watch or close, not \"" + w[1] + "\"");
        c.kind = CommandKind::Advert;
        c.path = w[1];
    } else if (cmd == "type") {
        // type PATH "TEXT": what a player types into the text field at the path.
        if (w.size() < 3) throw ScriptError(lineNo, "usage: type PATH \"TEXT\"");
        c.kind = CommandKind::Type;
        c.path = w[1];
        const std::string_view rest = afterWords(line, 2);
        // The quotes are required here, while expect takes a value without them. Only the outer
        // pair is removed; marks in between stay in the text.
        if (rest.size() < 2 || rest.front() != '"' || rest.back() != '"')
            throw ScriptError(lineNo, "type needs the text in double quotes, not " + std::string(rest));
        c.value = std::string(rest.substr(1, rest.size() - 2));
    } else if (cmd == "waitScene") {
        // waitScene NAME [D]: frames until NAME is the running scene, at most D seconds of game time.
        checkArgCount(lineNo, cmd, w, 1, 2, "NAME [SECONDS]");
        c.kind = CommandKind::WaitScene;
        c.path = w[1];
        c.seconds = kDefaultScriptSceneWait;
        if (w.size() == 3) {
            auto d = parseDuration(w[2]);
            // Zero is refused here, though wait accepts it. The 600 in the message is written out,
            // so it has to change together with kMaxScriptSceneWait.
            if (!d || *d <= 0 || *d > kMaxScriptSceneWait)
                throw ScriptError(lineNo, "waitScene waits more than 0 and at most 600 seconds, not \"" + w[2] + "\"");
            c.seconds = *d;
        }
    } else if (cmd == "network") {
        // network [D]: frames that take no game time until the game's web requests have their answers.
        checkArgCount(lineNo, cmd, w, 0, 1, "[SECONDS]");
        c.kind = CommandKind::Network;
        c.seconds = 20;
        if (w.size() == 2) {
            // Read with parseNumber, not parseDuration, so "5" is accepted and "5s" is an error.
            // The 120 in the message has to follow kMaxScriptNetworkSeconds.
            auto n = parseNumber(w[1]);
            if (!n || *n <= 0 || *n > kMaxScriptNetworkSeconds)
                throw ScriptError(lineNo, "network waits more than 0 and at most 120 seconds, not \"" + w[1] + "\"");
            c.seconds = *n;
        }
    } else if (cmd == "print") {
        if (w.size() < 2) throw ScriptError(lineNo, "usage: print NAME...");
        c.kind = CommandKind::Print;
        c.names.assign(w.begin() + 1, w.end());
    } else if (cmd == "expect") {
        // expect NAME OP VALUE: the value is the rest of the line, quotes optional.
        if (w.size() < 3) throw ScriptError(lineNo, "usage: expect NAME OP VALUE");
        c.kind = CommandKind::Expect;
        c.names = {w[1]};
        // The operator must be a word of its own: "expect a==1" has only two words and already
        // failed with the usage message.
        bool found = false;
        for (auto& [t, o] : kOps)
            if (w[2] == t) {
                c.op = o;
                found = true;
            }
        if (!found) throw ScriptError(lineNo, "unknown comparison \"" + w[2] + "\" (use == != < <= > >=)");
        std::string_view rest = afterWords(line, 3);
        // Catches an operator with nothing after it. The test comes before the quotes are removed,
        // so an empty value can still be expected by writing "".
        if (rest.empty()) throw ScriptError(lineNo, "usage: expect NAME OP VALUE");
        if (rest.size() >= 2 && rest.front() == '"' && rest.back() == '"') rest = rest.substr(1, rest.size() - 2);
        c.value = std::string(rest);
    } else {
        // repeat is taken care of in parseScript, not here, so a repeat inside a repeat ends in
        // this error and the nesting stays one level deep.
        throw ScriptError(
            lineNo,
            "unknown command \"" + cmd +
                "\" (known: frames wait tap tapLike shake back hold release press clock restart kill print expect "
                "text active screenshot store activate deactivate repeat advert type network waitScene)");
    }
    return c;
}

}  // namespace

// Commands come back in script order. They hold their own strings, so text need not outlive the
// call.
std::vector<ScriptCommand> parseScript(std::string_view text, const ScriptContext& context) {
    std::vector<ScriptCommand> out;
    int lineNo = 0;
    std::size_t pos = 0;
    // With <=, an empty text or the empty piece after a final newline passes through as one last
    // blank line. When no newline is left, pos becomes size() + 1 and the loop ends.
    while (pos <= text.size()) {
        std::size_t nl = text.find('\n', pos);
        std::string_view raw = text.substr(pos, nl == std::string_view::npos ? std::string_view::npos : nl - pos);
        pos = nl == std::string_view::npos ? text.size() + 1 : nl + 1;
        // Counted before blank and comment lines are skipped, so the number matches the line in
        // the script.
        ++lineNo;
        // The cut is made before words or quotes are looked at, so a # inside quotes starts a
        // comment as well.
        if (auto hash = raw.find('#'); hash != std::string_view::npos) raw = raw.substr(0, hash);
        std::string_view line = trim(raw);
        if (line.empty()) continue;

        auto w = splitWords(line);
        if (w[0] == "repeat") {
            // repeat N COMMAND: the command as written, N times.
            if (w.size() < 3) throw ScriptError(lineNo, "usage: repeat N COMMAND");
            auto n = parseCount(w[1]);
            if (!n || *n < 1 || *n > kMaxScriptRepeat)
                throw ScriptError(lineNo, "repeat needs a count of at least 1 and at most " +
                                              std::to_string(kMaxScriptRepeat) + ", not \"" + w[1] + "\"");
            // w[1] has passed parseCount by now, and "repeat" contains no digit, so the first hit
            // is the count itself. With at least three words the rest is not blank, as
            // parseCommand requires.
            std::string_view rest = trim(line.substr(line.find(w[1]) + w[1].size()));
            ScriptCommand inner = parseCommand(rest, lineNo, context);
            if (inner.kind == CommandKind::Restart || inner.kind == CommandKind::Kill)
                throw ScriptError(lineNo, "repeat cannot repeat " + splitWords(rest)[0]);
            // The whole repeat stays within what one command may run.
            const double n2 = static_cast<double>(*n);
            // Counts and seconds are both multiplied as doubles. 1000 times "frames 100000" is
            // exactly 100000000 and passes; 1001 times is refused. An untimed hold has 0 seconds
            // and so stays under the limit.
            if ((inner.kind == CommandKind::Frames && n2 * static_cast<double>(inner.count) > kMaxScriptFrames) ||
                (inner.kind == CommandKind::Shake && n2 * static_cast<double>(inner.count) > kMaxScriptShakes) ||
                ((inner.kind == CommandKind::Wait || inner.kind == CommandKind::Hold) &&
                 n2 * inner.seconds > kMaxScriptWaitSeconds))
                throw ScriptError(lineNo, "repeat " + w[1] + " of " + splitWords(rest)[0] + " runs too long: at most " +
                                              std::to_string(kMaxScriptFrames) + " frames, " +
                                              std::to_string(kMaxScriptShakes) + " shakes or " +
                                              whole(kMaxScriptWaitSeconds / 3600) + "h of waiting in all");
            ScriptCommand c;
            c.kind = CommandKind::Repeat;
            c.line = lineNo;
            c.source = std::string(line);
            c.count = *n;
            // inner keeps the same line number but its own source, the text after the count, and
            // that is what a failed expect inside a repeat shows.
            c.body.push_back(std::move(inner));
            out.push_back(std::move(c));
            continue;
        }
        ScriptCommand c = parseCommand(line, lineNo, context);
        out.push_back(std::move(c));
    }
    return out;
}

}  // namespace app

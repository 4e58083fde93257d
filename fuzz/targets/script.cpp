// The scenario script parser. A script either parses or is refused with a
// ScriptError naming a line of it; the lines of a parsed script, written out
// again without their comments, parse to the same commands.
#include <cmath>
#include <string>

#include "../FuzzCheck.h"
#include "app/Script.h"

namespace {

bool same(const app::ScriptCommand& a, const app::ScriptCommand& b) {
    if (a.kind != b.kind || a.count != b.count || a.path != b.path || a.names != b.names || a.op != b.op ||
        a.value != b.value || a.textValue != b.textValue || a.on != b.on || a.points != b.points ||
        a.body.size() != b.body.size())
        return false;
    if (!(a.seconds == b.seconds || (std::isnan(a.seconds) && std::isnan(b.seconds)))) return false;
    for (std::size_t i = 0; i < a.body.size(); ++i)
        if (!same(a.body[i], b.body[i])) return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = fuzz::text(data, size);
    int lines = 1;
    for (char c : text) lines += c == '\n';

    std::vector<app::ScriptCommand> commands;
    try {
        commands = app::parseScript(text);
    } catch (const app::ScriptError& e) {
        FUZZ_CHECK(e.line() >= 1 && e.line() <= lines);
        return 0;
    }
    std::string again;
    for (const auto& c : commands) {
        FUZZ_CHECK(c.line >= 1 && c.line <= lines);
        FUZZ_CHECK(c.points.size() <= app::kMaxScriptTapPoints);
        FUZZ_CHECK(std::isfinite(c.seconds));
        again += c.source + "\n";
    }
    const auto reparsed = app::parseScript(again);
    FUZZ_CHECK(reparsed.size() == commands.size());
    for (std::size_t i = 0; i < commands.size(); ++i) FUZZ_CHECK(same(commands[i], reparsed[i]));

    if (auto d = app::parseDuration(text)) FUZZ_CHECK(std::isfinite(*d) && *d >= 0);
    const std::string s(text);
    FUZZ_CHECK(app::compareValues(s, app::CompareOp::Eq, s));
    FUZZ_CHECK(!app::compareValues(s, app::CompareOp::Lt, s));
    return 0;
}

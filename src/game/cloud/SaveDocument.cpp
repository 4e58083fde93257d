/*
 * Stamps a save document before an upload and turns a downloaded text into typed values.
 * checkDocument goes from the size and the JSON shape to gold, the time of saving, the single
 * fields and last the upgrade records. The first test that fails ends the check through refuse,
 * whose result carries no document. What passes is copied field by field into a new JSON object,
 * so a field that is not handled here is dropped. The stamps that stampForUpload writes are the
 * ones checkDocument later compares with the clock in its context.
 */
#include "game/cloud/SaveDocument.h"

#include <cmath>

#include "engine/Clock.h"
#include "engine/Numeric.h"
#include "game/persistence/StoreKeys.h"

namespace game::cloud {

namespace {

// A calendar holds 31 days.
constexpr std::int32_t kMaxCalendarDays = 31;
// "SaveTime" is a short date-time text, only ever shown.
constexpr std::size_t kMaxSaveTimeChars = 64;
// The date-time of an upload lies within the years the clock can show.
constexpr double kMaxMinutes = 9999.0 * 366 * 24 * 60;

constexpr const char* kGold = "LintDG";
constexpr const char* kStars = "LintDStr";
constexpr const char* kLuckyCat = "LintDKuc";
constexpr const char* kPerformers = "LintDCh";
constexpr const char* kStages = "LintDSt";
constexpr const char* kCalendarDays = "LintDDailyCol";
constexpr const char* kWheel = "LintDWheel";
constexpr const char* kCalendarClaimed = "LintDDayRew";
constexpr const char* kSaveTime = "SaveTime";
constexpr const char* kTickTime = "TickTime";
constexpr const char* kTickTimeUtc = "TickTimeUtc";

// A value as the document's reader sees it: the JSON text without its quotation marks.
std::optional<std::string> unquoted(const nlohmann::json& v) {
    // The number 12 and the text "12" both come out as 12, so callers parse one form. A fraction
    // such as 1.5, a boolean, null, an array or an object gives nullopt, which the callers turn
    // into a refusal.
    if (v.is_string()) return v.get<std::string>();
    if (v.is_number_integer()) return v.dump();
    return std::nullopt;
}

// The pointer leads into doc itself, so it holds only while doc lives unchanged. A field that is
// present with a JSON null still gives a pointer; nullptr means absent.
const nlohmann::json* field(const nlohmann::json& doc, const char* name) {
    const auto it = doc.find(name);
    return it == doc.end() ? nullptr : &*it;
}

bool isFlag(const std::string& s) { return s == "0" || s == "1"; }

// "1"/"0" entries each followed by "; ", at most `count` of them.
bool isFlagList(const std::string& s, std::size_t count) {
    if (s.empty()) return false;
    const auto entries = eng::num::splitEntries(s);
    // The count is an upper limit only: with a count of 3, two flags pass and four do not.
    if (entries.empty() || entries.size() > count) return false;
    for (std::string_view e : entries)
        if (e != "0" && e != "1") return false;
    return true;
}

// Minutes since 0001-01-01 as a text of the clock's form.
std::optional<double> minutesOf(const nlohmann::json* v) {
    if (!v || !v->is_string()) return std::nullopt;
    const auto m = eng::num::parseDouble(v->get<std::string>());
    // The upper limit also keeps the cast in sameLocalDay in range: about 5.27e9 minutes are about
    // 3.16e18 ticks of 100 ns, below the int64 maximum of about 9.22e18.
    if (!m || *m < 0 || *m > kMaxMinutes) return std::nullopt;
    return m;
}

// Compares calendar dates, not the time between: 23:59 and 00:01 are two minutes apart and still
// different days. Both arguments must be local minutes.
bool sameLocalDay(double minutesA, double minutesB) {
    const auto ticks = [](double m) { return static_cast<std::int64_t>(m * 60.0 * eng::Clock::kTicksPerSecond); };
    const eng::DateTime a = eng::Clock::fromTicks(ticks(minutesA));
    const eng::DateTime b = eng::Clock::fromTicks(ticks(minutesB));
    return a.year == b.year && a.month == b.month && a.day == b.day;
}

// A record the game can have written for this item: three whole numbers, price >= 0,
// level 0 ... levelMax, sublevel 1 ... sublevelMax.
bool isRecord(const std::string& text, const RecordLimit& limit) {
    const auto rec = eng::num::parseRecord(text);
    if (!rec || rec->size() != 3) return false;
    const long long price = (*rec)[0], level = (*rec)[1], sub = (*rec)[2];
    // With levelMax 3 and sublevelMax 5, price 100 at level 3, sublevel 5 passes; level 4 fails,
    // and so does sublevel 0, as sublevels start at 1.
    return price >= 0 && level >= 0 && level <= limit.levelMax && sub >= 1 && sub <= limit.sublevelMax;
}

CheckResult refuse(Verdict v, std::string why) { return CheckResult{v, std::move(why), std::nullopt}; }

}  // namespace

void stampForUpload(nlohmann::json& doc, const DocumentClock& clock, std::int32_t calendarDaysCollected) {
    // Setting a field by name throws on a JSON array, number or text, so anything but an object is
    // replaced first.
    if (!doc.is_object()) doc = nlohmann::json::object();
    // Both stamps are written as texts because minutesOf refuses a JSON number.
    doc[kTickTime] = eng::num::formatDouble(clock.localMinutes, 15);
    doc[kTickTimeUtc] = eng::num::formatDouble(clock.utcMinutes, 15);
    doc[kSaveTime] = clock.localText;
    doc[kCalendarDays] = calendarDaysCollected;
}

CheckResult checkDocument(std::string_view text, const CheckContext& ctx) {
    if (text.size() > kMaxDocumentBytes) return refuse(Verdict::DataError, "the document is too large");
    // With exceptions turned off, malformed text gives a discarded value, which has to be ruled
    // out before a field is looked up.
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) return refuse(Verdict::NoData, "not a JSON object");
    const nlohmann::json* goldField = field(doc, kGold);
    if (!goldField) return refuse(Verdict::NoData, "no gold field");

    // Saved later than now: by the UTC stamp when there is one, so another time zone is no cheat.
    const nlohmann::json* tickUtc = field(doc, kTickTimeUtc);
    const nlohmann::json* tick = field(doc, kTickTime);
    if (tick || tickUtc) {
        const auto local = tick ? minutesOf(tick) : std::nullopt;
        const auto utc = tickUtc ? minutesOf(tickUtc) : std::nullopt;
        // Each stamp that is present must be readable, even the local one when UTC decides. This
        // also guarantees that local holds a value below whenever utc does not.
        if ((tick && !local) || (tickUtc && !utc)) return refuse(Verdict::DataError, "the time of saving is no number");
        const double d = utc ? eng::num::roundHalfEven(ctx.now.utcMinutes - *utc)
                             : eng::num::roundHalfEven(ctx.now.localMinutes - *local);
        // Rounding to whole minutes leaves a little slack: a stamp 0.4 minutes ahead gives 0 and
        // passes, one 0.6 minutes ahead gives -1 and is refused.
        if (d < 0) return refuse(Verdict::Cheating, "saved " + eng::num::formatDouble(-d) + " minutes in the future");
    }
    const nlohmann::json* saveTime = field(doc, kSaveTime);
    if (!saveTime) return refuse(Verdict::DataError, "no SaveTime");
    if (!saveTime->is_string() || saveTime->get_ref<const std::string&>().size() > kMaxSaveTimeChars)
        return refuse(Verdict::DataError, "SaveTime is not a short text");
    // With these characters ruled out, dump() has nothing to escape, so saveTimeShown is the plain
    // text between quotation marks.
    for (unsigned char c : saveTime->get_ref<const std::string&>())
        if (c < 0x20 || c == '"' || c == '\\') return refuse(Verdict::DataError, "SaveTime holds a control character");

    CheckedDocument out;
    out.doc = nlohmann::json::object();
    out.saveTimeShown = saveTime->dump();
    out.doc[kSaveTime] = *saveTime;
    if (tick) out.doc[kTickTime] = *tick;
    if (tickUtc) out.doc[kTickTimeUtc] = *tickUtc;

    const auto goldText = unquoted(*goldField);
    const auto gold = goldText ? eng::num::parseInt64(*goldText) : std::nullopt;
    // The penalty for a clock set back can take gold below 0.
    if (!gold) return refuse(Verdict::DataError, "gold is not a 64-bit whole number");
    out.gold = *gold;
    // Gold is written back as text whether it came as a number or a text; the calendar days below
    // go back as a number.
    out.doc[kGold] = eng::num::formatInt(*gold);

    if (const nlohmann::json* s = field(doc, kStars)) {
        const auto t = unquoted(*s);
        const auto stars = t ? eng::num::parseInt32(*t) : std::nullopt;
        if (!stars) return refuse(Verdict::DataError, "stars are not a 32-bit whole number");
        out.stars = *stars;
        out.doc[kStars] = eng::num::formatInt(*stars);
    }
    if (const nlohmann::json* c = field(doc, kCalendarDays)) {
        const auto t = unquoted(*c);
        const auto days = t ? eng::num::parseInt32(*t) : std::nullopt;
        if (!days || *days < 0 || *days > kMaxCalendarDays)
            return refuse(Verdict::DataError, "calendar days are not 0 ... 31");
        out.calendarDays = *days;
        out.doc[kCalendarDays] = *days;
    }

    // An absent field counts as valid and leaves its target empty; false means present but wrong.
    // The validator runs only on texts, since get_ref throws on another type.
    const auto textField = [&](const char* name, std::optional<std::string>& into, auto valid) -> bool {
        const nlohmann::json* v = field(doc, name);
        if (!v) return true;
        if (!v->is_string() || !valid(v->get_ref<const std::string&>())) return false;
        into = v->get<std::string>();
        out.doc[name] = *v;
        return true;
    };
    if (!textField(kLuckyCat, out.luckyCat, isFlag)) return refuse(Verdict::DataError, "LintDKuc is not 0 or 1");
    if (!textField(kPerformers, out.performers, [&](const std::string& s) { return isFlagList(s, ctx.performers); }))
        return refuse(Verdict::DataError, "LintDCh is not a list of performer flags");
    if (!textField(kStages, out.stages, [&](const std::string& s) { return isFlagList(s, ctx.stages); }))
        return refuse(Verdict::DataError, "LintDSt is not a list of stage flags");
    std::optional<std::string> wheel, claimed;
    if (!textField(kWheel, wheel, isFlag)) return refuse(Verdict::DataError, "LintDWheel is not 0 or 1");
    if (!textField(kCalendarClaimed, claimed, isFlag)) return refuse(Verdict::DataError, "LintDDayRew is not 0 or 1");
    // Today's flags only from a copy saved today; without a time of saving nobody knows which day they are of.
    const auto savedAt = tick ? minutesOf(tick) : std::nullopt;
    // The day is taken from the local stamp alone, so a document with only the UTC stamp leaves
    // both values empty. The flags stay in out.doc either way.
    if (savedAt && sameLocalDay(*savedAt, ctx.now.localMinutes)) {
        out.wheel = wheel;
        out.calendarClaimed = claimed;
    }

    const std::string prefix = keys::kUpgradeItemPrefix;
    for (const auto& [name, value] : doc.items()) {
        // The prefix counts anywhere in the name, not just at its start; the whole name must then
        // be a key of ctx.records.
        if (name.find(prefix) == std::string::npos) continue;
        const auto limit = ctx.records.find(name);
        if (limit == ctx.records.end()) return refuse(Verdict::DataError, "no upgrade item has the record " + name);
        if (!value.is_string() || !isRecord(value.get<std::string>(), limit->second))
            return refuse(Verdict::DataError, "record " + name + " is not what its item can hold");
        out.records.emplace_back(name, value.get<std::string>());
        out.doc[name] = value;
    }
    return CheckResult{Verdict::Accepted, {}, std::move(out)};
}

}  // namespace game::cloud

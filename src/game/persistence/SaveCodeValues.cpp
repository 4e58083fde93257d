/*
 * Turns the preference store into save-code entries, vets entries that came from a code, and swaps
 * them into the store. storeEntries supplies the list to encode, checkSaveEntries returns an empty
 * string or the first fault it meets, and replaceStore writes the list. The check has to come
 * before the replacement, because replaceStore clears the store and writes what it is given
 * without judging it. The save document goes through cloud::checkDocument, while other texts are
 * tested by size and, where they have a known form, by that form.
 */
#include "game/persistence/SaveCodeValues.h"

#include <functional>
#include <limits>

#include <nlohmann/json.hpp>

#include "engine/Numeric.h"
#include "engine/PrefStore.h"
#include "game/persistence/StoreKeys.h"

namespace game::persistence {

namespace {

// A stored text beyond this is not one the game wrote (the document has its own, smaller limit).
constexpr std::size_t kMaxTextBytes = 4 * 1024 * 1024;
constexpr const char* kSaveTimeField = "SaveTime";

using TextCheck = std::function<bool(const std::string&)>;

// A list that splits into no entries passes, since the loop has nothing to refuse; one bad entry
// fails the whole list.
bool wholeEntries(const std::string& s, bool (*entry)(std::string_view)) {
    for (std::string_view e : eng::num::splitEntries(s))
        if (!entry(e)) return false;
    return true;
}
bool isInt32(std::string_view s) { return eng::num::parseInt32(s).has_value(); }
bool isInt64(std::string_view s) { return eng::num::parseInt64(s).has_value(); }

// The texts whose form the game reads back as a number, a list or a record.
const TextCheck* textCheckOf(const std::string& key) {
    // Built on the first call and not altered afterwards, so the pointers handed out stay valid.
    // Null means this table has no test for the key, as with kLuckyCat, whose text then passes on
    // type and size alone.
    static const std::map<std::string, TextCheck> checks{
        {keys::kGold, [](const std::string& s) { return isInt64(s); }},
        {keys::kStars, [](const std::string& s) { return isInt32(s); }},
        {keys::kStatsPlaySeconds, [](const std::string& s) { return isInt64(s); }},
        {keys::kStatsGoldEarned, [](const std::string& s) { return isInt64(s); }},
        {keys::kStatsGoldPerMinute,
         [](const std::string& s) { return s.empty() || eng::num::parseRecord(s).has_value(); }},
        {keys::kClock, [](const std::string& s) { return eng::num::parseDouble(s).has_value(); }},
        {keys::kOptions, [](const std::string& s) { return wholeEntries(s, isInt32); }},
        {keys::kDrummerTimers, [](const std::string& s) { return wholeEntries(s, isInt32); }},
        {keys::kPerformersUnlocked, [](const std::string& s) { return eng::num::parseFlagList(s).has_value(); }},
        {keys::kStagesUnlocked, [](const std::string& s) { return eng::num::parseFlagList(s).has_value(); }},
    };
    const auto it = checks.find(key);
    return it == checks.end() ? nullptr : &it->second;
}

bool isUpgradeRecord(const std::string& key) {
    const keys::StoredKey* row = keys::find(key);
    return row && std::string_view(row->key) == keys::kUpgradeItemPrefix;
}

cloud::CheckContext contextFor(const std::string& documentText, const cloud::CheckContext* game) {
    cloud::CheckContext ctx;
    if (game) ctx = *game;
    else {
        ctx.performers = ctx.stages = kMaxListedItems;
        // With exceptions off, text that is not JSON parses to a discarded value. That is no
        // object, so the records stay empty and checkDocument is left to judge the text.
        const auto doc = nlohmann::json::parse(documentText, nullptr, false);
        if (doc.is_object())
            for (const auto& item : doc.items())
                if (isUpgradeRecord(item.key()))
                    ctx.records[item.key()] = {std::numeric_limits<std::int32_t>::max(),
                                               std::numeric_limits<std::int32_t>::max()};
    }
    // Set in both cases, so the running game's clock is overridden in the copy and no time of
    // saving can lie ahead of it.
    ctx.now.localMinutes = ctx.now.utcMinutes = std::numeric_limits<double>::max();
    return ctx;
}

// The stored document lacks the upload's time of saving, which the game adds when it loads one;
// checked as a download with that one field added.
std::string asUploaded(const std::string& stored) {
    auto doc = nlohmann::json::parse(stored, nullptr, false);
    // Anything but an object goes back unchanged, so that checkDocument judges the text as it was
    // stored.
    if (!doc.is_object()) return stored;
    if (!doc.contains(kSaveTimeField)) doc[kSaveTimeField] = "";
    // The replace handler matters because dump by default throws on invalid UTF-8.
    return doc.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace

std::vector<SaveEntry> storeEntries(const eng::PrefStore& store) {
    std::vector<SaveEntry> out;
    for (const std::string& key : store.keys()) {
        SaveEntry e{key, {}};
        if (store.holdsInt(key)) e.value = store.getInt(key);
        else e.value = store.getString(key);
        out.push_back(std::move(e));
    }
    return out;
}

std::string checkSaveEntries(const std::vector<SaveEntry>& entries, const cloud::CheckContext* game) {
    for (const SaveEntry& e : entries) {
        const keys::StoredKey* row = keys::find(e.key);
        if (!row) return "the code holds " + e.key + ", which is no key of this game";
        const bool isInt = std::holds_alternative<std::int32_t>(e.value);
        // Gold is kept as text, so a code with LintParDataGold as an integer stops here:
        // "LintParDataGold holds a number where the game keeps a text". Integers of the right type
        // get no further test.
        if (isInt != (row->type == keys::Type::Int))
            return e.key + " holds " + (isInt ? "a number" : "a text") + " where the game keeps " +
                   (isInt ? "a text" : "a number");
        if (isInt) continue;
        const std::string& text = std::get<std::string>(e.value);
        if (text.size() > kMaxTextBytes) return e.key + " is longer than the game ever writes";
        if (e.key == keys::kSaveDataJson) {
            const auto result = cloud::checkDocument(asUploaded(text), contextFor(text, game));
            if (result.verdict != cloud::Verdict::Accepted) return "the save document does not read: " + result.why;
            continue;
        }
        const TextCheck* check = textCheckOf(e.key);
        if (check && !(*check)(text)) return e.key + " does not read: \"" + text.substr(0, 40) + "\"";
        if (isUpgradeRecord(e.key)) {
            const auto rec = eng::num::parseRecord(text);
            if (!rec || rec->size() != 3) return e.key + " is not an upgrade record: \"" + text.substr(0, 40) + "\"";
        }
    }
    return {};
}

bool replaceStore(eng::PrefStore& store, const std::vector<SaveEntry>& entries, std::string& error) {
    // Clearing first makes every key missing from the entries absent afterwards, instead of
    // leaving its old value among the new ones. error is written only when the flush fails.
    store.deleteAll();
    for (const SaveEntry& e : entries) {
        if (const auto* i = std::get_if<std::int32_t>(&e.value)) store.setInt(e.key, *i);
        else store.setString(e.key, std::get<std::string>(e.value));
    }
    if (store.flush()) return true;
    // Gives up the changes made above, which the failed flush did not store.
    store.abandon();
    error = store.isReadOnly() ? "the saved game can only be read here" : "the saved game could not be written";
    return false;
}

}  // namespace game::persistence

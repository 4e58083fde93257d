#pragma once
// The save document as it travels: stamped for an upload, and a downloaded
// text checked whole into a value that can be applied in one step. Nothing
// here touches the scene or the store, so the cloud load and the save
// export/import share one set of rules.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace game::cloud {

// Documents beyond this are not the game's: the largest real one is a few kilobytes.
inline constexpr std::size_t kMaxDocumentBytes = 1024 * 1024;

// What the clock says when a document is stamped or checked.
struct DocumentClock {
    double localMinutes = 0;  // local time, minutes since 0001-01-01
    double utcMinutes = 0;    // the same instant in UTC
    std::string localText;    // the local date and time as shown to the player
};

// Writes the upload's stamps: the time of saving (local, UTC and as text) and the calendar days collected.
void stampForUpload(nlohmann::json& doc, const DocumentClock& clock, std::int32_t calendarDaysCollected);

// Bounds of one upgrade record, from its item.
struct RecordLimit {
    std::int32_t levelMax = 0;
    std::int32_t sublevelMax = 0;
};

// What a downloaded document is checked against.
struct CheckContext {
    DocumentClock now;
    std::size_t performers = 0;  // entries an unlock list may hold
    std::size_t stages = 0;
    std::map<std::string, RecordLimit> records;  // every record key the game has, with its bounds
};

enum class Verdict {
    Accepted,
    NoData,    // not an object, or no gold: nothing to load
    Cheating,  // saved later than the device's present time
    DataError  // any field that is not what the game writes
};

// A document that passed every check, with its values read.
struct CheckedDocument {
    nlohmann::json doc;  // the fields the game knows, to become the in-memory document
    std::int64_t gold = 0;
    std::optional<std::int32_t> stars;
    std::vector<std::pair<std::string, std::string>> records;  // key and "price; level; sublevel"
    std::optional<std::string> luckyCat, performers, stages;
    std::optional<std::int32_t> calendarDays;
    // The day's flags, kept only when the document was saved today (flags of another day say nothing of today).
    std::optional<std::string> wheel, calendarClaimed;
    std::string saveTimeShown;  // "SaveTime" as JSON text, quotation marks included
};

struct CheckResult {
    Verdict verdict = Verdict::NoData;
    std::string why;  // for the log when not accepted
    std::optional<CheckedDocument> document;
};

// Parses and checks a downloaded document: all of it, before anything is applied.
CheckResult checkDocument(std::string_view text, const CheckContext& ctx);

}  // namespace game::cloud

#pragma once
// Reading the small texts of the game's web server. Every reader is checked and
// never throws: a text that does not read gives nullopt, and the caller takes
// its failure path. Numbers and versions may come with a UTF-8 byte-order mark
// and blanks around them (text files end in a line break).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game::online {

// The text without a leading UTF-8 byte-order mark.
std::string_view withoutBom(std::string_view text);
// The text without a byte-order mark and without ASCII blanks at either end.
std::string_view trimmedBody(std::string_view text);

// A text to show or keep (the news, the comment lists) without its byte-order mark: valid
// UTF-8 with no control characters but tabs and line breaks; nullopt for anything else (a
// page of binary junk, a cut multi-byte character).
std::optional<std::string_view> readableText(std::string_view text);

// A version of two to four dot-separated decimal parts (major, minor, build, revision).
struct Version {
    std::vector<std::int32_t> parts;
};
std::optional<Version> parseVersion(std::string_view text);
// Part by part from the left; a missing part is lower than any present one (1.2 < 1.2.0).
// Negative when a is lower, 0 when equal, positive when higher.
int compareVersions(const Version& a, const Version& b);

// A decimal integer with an optional sign, blanks and a byte-order mark around it.
std::optional<std::int64_t> parseInteger(std::string_view text);

struct ServerDate {
    std::int32_t day = 0, month = 0, year = 0;
};
// "24;12;2026": the first three ";"-separated parts; more parts are ignored.
std::optional<ServerDate> parseServerDate(std::string_view text);

// The device's zone as whole hours east of UTC, from its local and UTC hours
// (each 0-23), brought into -12 ... +14.
int zoneOffsetHours(int localHour, int utcHour);
// The server's hour (in UTC+7) as an hour of the device's zone, 0-23.
int serverHourInDeviceZone(int serverHour, int localHour, int utcHour);
// The evening hours in which the event cat comes.
bool isEventHour(int hour);

}  // namespace game::online

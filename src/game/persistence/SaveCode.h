#pragma once
// The save code: every key of the store with its value, as one line of
// printable text a player can carry to another machine.
//
//   "LPSAVE<version>." + base64url, no padding, of
//   CRC-32 of the payload (4 bytes, big-endian) + the payload compressed by zlib.
//
// The payload: the format version (1 byte), the number of entries (4 bytes),
// then each entry in strictly increasing key order: its kind (0 a 32-bit
// integer, 1 a text), the key's length (4 bytes) and bytes, then the integer
// (4 bytes) or the text's length (4 bytes) and bytes. Numbers are big-endian.
//
// decodeSaveCode reads the whole code before anything uses it: a wrong
// checksum, another version, a cut or padded code is refused. It knows nothing
// of what the keys mean; see SaveCodeValues for that. Nothing here throws.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace game::persistence {

// The format this game writes and the newest it reads.
inline constexpr int kSaveCodeVersion = 1;
// Codes beyond these are not a save: a real store is a few hundred kilobytes at most.
inline constexpr std::size_t kMaxSaveCodeChars = 16 * 1024 * 1024;
inline constexpr std::size_t kMaxSavePayloadBytes = 32 * 1024 * 1024;

struct SaveEntry {
    std::string key;
    std::variant<std::int32_t, std::string> value;
    bool operator==(const SaveEntry&) const = default;
};

// Why a code does not read, in the player's terms.
enum class SaveCodeFault { None, NotACode, Newer, Damaged };

struct DecodedSave {
    std::vector<SaveEntry> entries;  // in key order, no key twice
    std::string error;               // empty when the code read; otherwise why not, for the log
    SaveCodeFault fault = SaveCodeFault::None;
    explicit operator bool() const { return error.empty(); }
};

// The code of these entries (sorted by key here; a key given twice keeps its last value).
std::string encodeSaveCode(std::vector<SaveEntry> entries);
// The entries of a code; surrounding white space (a pasted line, a file's last newline) is ignored.
DecodedSave decodeSaveCode(std::string_view code);

// The base64url alphabet without padding.
std::string toBase64Url(std::string_view bytes);
// nullopt unless every character is of the alphabet and the length is one an encoding can have.
std::optional<std::string> fromBase64Url(std::string_view text);

}  // namespace game::persistence

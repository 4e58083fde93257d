#pragma once
// The cloud save's payload: the save document's text wrapped in the .NET
// binary serialisation record layout ([MS-NRBF]) of a class with one string
// field. The bytes come back from outside, so the reader accepts exactly the
// layout the writer produces and checks every length against what is left.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace game::cloud {

struct SaveData {
    std::string playerStringToSave;

    // The record as a serialisation stream; empty when the text is too long for a length prefix.
    static std::vector<std::uint8_t> ToBytes(const SaveData& data);
    // The record read back, or nothing when the bytes are not exactly the layout ToBytes writes.
    static std::optional<SaveData> FromBytes(std::span<const std::uint8_t> data);
};

// Whether the bytes are well-formed UTF-8 (no overlong forms, surrogates or code points past U+10FFFF).
bool isValidUtf8(std::span<const std::uint8_t> bytes);

}  // namespace game::cloud

#include "game/cloud/SaveData.h"

#include <cstddef>
#include <limits>
#include <string_view>

namespace game::cloud {
namespace {

// Record types of the stream that this layout uses.
constexpr std::uint8_t kRecordHeader = 0x00;
constexpr std::uint8_t kRecordClassWithMembersAndTypes = 0x05;
constexpr std::uint8_t kRecordObjectString = 0x06;
constexpr std::uint8_t kRecordMessageEnd = 0x0B;
constexpr std::uint8_t kRecordLibrary = 0x0C;
// Member kind "string" among the binary type codes.
constexpr std::uint8_t kBinaryTypeString = 0x01;

// Header fields: the root object, no header object, format version 1.0.
constexpr std::int32_t kRootId = 1;
constexpr std::int32_t kHeaderId = -1;
constexpr std::int32_t kMajorVersion = 1;
constexpr std::int32_t kMinorVersion = 0;

// Object ids: the class instance is the root, the library and the string follow.
constexpr std::int32_t kClassObjectId = kRootId;
constexpr std::int32_t kLibraryId = 2;
constexpr std::int32_t kStringObjectId = 3;
constexpr std::int32_t kMemberCount = 1;

// The library name is ours to choose; only streams naming it are read back.
constexpr std::string_view kLibraryName = "LintarParuvel";
constexpr std::string_view kClassName = "SaveData";
constexpr std::string_view kMemberName = "playerStringToSave";

// A length prefix is at most five 7-bit groups and never exceeds the int32 range.
constexpr int kMaxLengthPrefixBytes = 5;
constexpr std::uint32_t kMaxLength = static_cast<std::uint32_t>(std::numeric_limits<std::int32_t>::max());
constexpr std::uint8_t kLastGroupMax = 0x07;

class Writer {
public:
    void byte(std::uint8_t b) { out_.push_back(b); }
    void int32(std::int32_t v) {
        const auto u = static_cast<std::uint32_t>(v);
        for (int shift = 0; shift < 32; shift += 8) out_.push_back(static_cast<std::uint8_t>((u >> shift) & 0xFFU));
    }
    void text(std::string_view s) {
        auto len = static_cast<std::uint32_t>(s.size());
        do {
            std::uint8_t group = len & 0x7FU;
            len >>= 7;
            if (len != 0) group |= 0x80U;
            out_.push_back(group);
        } while (len != 0);
        out_.insert(out_.end(), s.begin(), s.end());
    }
    std::vector<std::uint8_t> take() { return std::move(out_); }

private:
    std::vector<std::uint8_t> out_;
};

// Reads forward through the bytes; any read past the end marks the stream bad and yields zeros.
class Reader {
public:
    explicit Reader(std::span<const std::uint8_t> in) : in_(in) {}

    bool ok() const { return ok_; }
    bool atEnd() const { return pos_ == in_.size(); }

    std::uint8_t byte() {
        if (!ok_ || pos_ >= in_.size()) return fail();
        return in_[pos_++];
    }
    std::int32_t int32() {
        if (!ok_ || in_.size() - pos_ < 4) return fail();
        std::uint32_t u = 0;
        for (int i = 0; i < 4; ++i) u |= static_cast<std::uint32_t>(in_[pos_++]) << (8 * i);
        return static_cast<std::int32_t>(u);
    }
    // A length-prefixed UTF-8 text; the length must fit in what is left of the stream.
    std::string text() {
        std::uint32_t len = 0;
        int groups = 0;
        for (;;) {
            if (groups == kMaxLengthPrefixBytes) {
                fail();
                return {};
            }
            const std::uint8_t b = byte();
            if (!ok_) return {};
            // The last group holds only the top bits of a 31-bit length.
            if (groups == kMaxLengthPrefixBytes - 1 && b > kLastGroupMax) {
                fail();
                return {};
            }
            len |= static_cast<std::uint32_t>(b & 0x7FU) << (7 * groups);
            ++groups;
            if ((b & 0x80U) == 0) {
                // A zero last group after the first is a longer form of a shorter prefix: not what is written.
                if (b == 0 && groups > 1) {
                    fail();
                    return {};
                }
                break;
            }
        }
        if (len > in_.size() - pos_) {
            fail();
            return {};
        }
        const auto bytes = in_.subspan(pos_, len);
        if (!isValidUtf8(bytes)) {
            fail();
            return {};
        }
        pos_ += len;
        return std::string(bytes.begin(), bytes.end());
    }
    void expectByte(std::uint8_t want) {
        if (byte() != want) fail();
    }
    void expectInt32(std::int32_t want) {
        if (int32() != want) fail();
    }
    void expectText(std::string_view want) {
        if (text() != want) fail();
    }

private:
    std::uint8_t fail() {
        ok_ = false;
        return 0;
    }

    std::span<const std::uint8_t> in_;
    std::size_t pos_ = 0;
    bool ok_ = true;
};

}  // namespace

bool isValidUtf8(std::span<const std::uint8_t> bytes) {
    std::size_t i = 0;
    while (i < bytes.size()) {
        const std::uint8_t lead = bytes[i];
        std::size_t extra = 0;
        std::uint32_t cp = 0;
        std::uint32_t min = 0;
        if (lead < 0x80U) {
            ++i;
            continue;
        } else if ((lead & 0xE0U) == 0xC0U) {
            extra = 1;
            cp = lead & 0x1FU;
            min = 0x80U;
        } else if ((lead & 0xF0U) == 0xE0U) {
            extra = 2;
            cp = lead & 0x0FU;
            min = 0x800U;
        } else if ((lead & 0xF8U) == 0xF0U) {
            extra = 3;
            cp = lead & 0x07U;
            min = 0x10000U;
        } else {
            return false;
        }
        if (bytes.size() - i <= extra) return false;
        for (std::size_t k = 1; k <= extra; ++k) {
            const std::uint8_t c = bytes[i + k];
            if ((c & 0xC0U) != 0x80U) return false;
            cp = (cp << 6) | (c & 0x3FU);
        }
        if (cp < min || cp > 0x10FFFFU || (cp >= 0xD800U && cp <= 0xDFFFU)) return false;
        i += extra + 1;
    }
    return true;
}

std::vector<std::uint8_t> SaveData::ToBytes(const SaveData& data) {
    if (data.playerStringToSave.size() > kMaxLength) return {};
    Writer w;
    w.byte(kRecordHeader);
    w.int32(kRootId);
    w.int32(kHeaderId);
    w.int32(kMajorVersion);
    w.int32(kMinorVersion);

    w.byte(kRecordLibrary);
    w.int32(kLibraryId);
    w.text(kLibraryName);

    w.byte(kRecordClassWithMembersAndTypes);
    w.int32(kClassObjectId);
    w.text(kClassName);
    w.int32(kMemberCount);
    w.text(kMemberName);
    w.byte(kBinaryTypeString);
    w.int32(kLibraryId);

    w.byte(kRecordObjectString);
    w.int32(kStringObjectId);
    w.text(data.playerStringToSave);

    w.byte(kRecordMessageEnd);
    return w.take();
}

std::optional<SaveData> SaveData::FromBytes(std::span<const std::uint8_t> data) {
    Reader r(data);
    r.expectByte(kRecordHeader);
    r.expectInt32(kRootId);
    r.expectInt32(kHeaderId);
    r.expectInt32(kMajorVersion);
    r.expectInt32(kMinorVersion);

    r.expectByte(kRecordLibrary);
    r.expectInt32(kLibraryId);
    r.expectText(kLibraryName);

    r.expectByte(kRecordClassWithMembersAndTypes);
    r.expectInt32(kClassObjectId);
    r.expectText(kClassName);
    r.expectInt32(kMemberCount);
    r.expectText(kMemberName);
    r.expectByte(kBinaryTypeString);
    r.expectInt32(kLibraryId);

    r.expectByte(kRecordObjectString);
    r.expectInt32(kStringObjectId);
    SaveData out{r.text()};

    r.expectByte(kRecordMessageEnd);
    if (!r.ok() || !r.atEnd()) return std::nullopt;
    return out;
}

}  // namespace game::cloud

/*
 * Turns a set of save entries into one line of text and reads such a text back. encodeSaveCode
 * builds a binary payload, compresses it, puts the payload's CRC-32 in front and writes the result
 * as base64url after the prefix, the format number and a dot. decodeSaveCode undoes these steps in
 * reverse and checks each layer before it opens the next, so the first check that fails decides
 * the error text and the fault. Entries are written in ascending key order, and the decoder relies
 * on that order to detect duplicates.
 */
#include "game/persistence/SaveCode.h"

#include <algorithm>
#include <array>
#include <map>

#include <zlib.h>

namespace game::persistence {

namespace {

constexpr std::string_view kPrefix = "LPSAVE";
// A character's position is its six-bit value, so the order is part of the format. The array also
// holds a terminating zero, which is why searches stop at 64.
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
constexpr std::uint8_t kKindInt = 0;
constexpr std::uint8_t kKindText = 1;
// Inflate in steps of this much, so a small code cannot claim a huge buffer.
constexpr std::size_t kInflateStep = 64 * 1024;

// Most significant byte first on every machine: 258 becomes 00 00 01 02, the order Reader::u32
// expects.
void putU32(std::string& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>((v >> shift) & 0xFF));
}

void putBytes(std::string& out, std::string_view s) {
    putU32(out, static_cast<std::uint32_t>(s.size()));
    out.append(s);
}

// Reads the payload front to back; any read past the end marks it bad.
class Reader {
public:
    explicit Reader(std::string_view bytes) : bytes_(bytes) {}
    bool bad() const { return bad_; }
    bool atEnd() const { return pos_ == bytes_.size(); }
    std::uint8_t u8() {
        if (!need(1)) return 0;
        return static_cast<std::uint8_t>(bytes_[pos_++]);
    }
    std::uint32_t u32() {
        if (!need(4)) return 0;
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v = (v << 8) | static_cast<std::uint8_t>(bytes_[pos_++]);
        return v;
    }
    std::string text() {
        const std::uint32_t n = u32();
        if (!need(n)) return {};
        std::string s(bytes_.substr(pos_, n));
        pos_ += n;
        return s;
    }

private:
    // bad_ is sticky: after one failed read the later ones fail too and return zero or an empty
    // text, so a caller may read several fields and check once. pos_ never passes the size, so the
    // subtraction cannot wrap, whereas pos_ + n could for a huge length.
    bool need(std::size_t n) {
        if (bad_ || bytes_.size() - pos_ < n) bad_ = true;
        return !bad_;
    }
    std::string_view bytes_;
    std::size_t pos_ = 0;
    bool bad_ = false;
};

std::uint32_t crcOf(std::string_view bytes) {
    uLong crc = crc32(0L, Z_NULL, 0);
    // crc32 takes a 32-bit length: feed large inputs in parts.
    for (std::size_t at = 0; at < bytes.size();) {
        const std::size_t n = std::min<std::size_t>(bytes.size() - at, 1u << 30);
        crc = crc32(crc, reinterpret_cast<const Bytef*>(bytes.data() + at), static_cast<uInt>(n));
        at += n;
    }
    return static_cast<std::uint32_t>(crc);
}

std::optional<std::string> deflateAll(std::string_view in) {
    // compress2 takes the buffer's capacity in size and leaves the compressed length there, hence
    // the resize afterwards.
    uLongf size = compressBound(static_cast<uLong>(in.size()));
    std::string out(size, '\0');
    if (compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(in.data()),
                  static_cast<uLong>(in.size()), Z_BEST_COMPRESSION) != Z_OK)
        return std::nullopt;
    out.resize(size);
    return out;
}

// One whole zlib stream and nothing after it, at most kMaxSavePayloadBytes once inflated.
std::optional<std::string> inflateAll(std::string_view in, std::string& why) {
    z_stream z{};
    if (inflateInit(&z) != Z_OK) {
        why = "the code cannot be unpacked here";
        return std::nullopt;
    }
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
    z.avail_in = static_cast<uInt>(in.size());
    std::string out;
    int rc = Z_OK;
    while (rc == Z_OK) {
        if (out.size() >= kMaxSavePayloadBytes) {
            why = "the code unpacks to more than a save can hold";
            break;
        }
        const std::size_t step = std::min(kInflateStep, kMaxSavePayloadBytes - out.size());
        const std::size_t had = out.size();
        out.resize(had + step);
        z.next_out = reinterpret_cast<Bytef*>(out.data() + had);
        z.avail_out = static_cast<uInt>(step);
        rc = inflate(&z, Z_NO_FLUSH);
        // avail_out now holds the room left unused: with 1000 of 65536 bytes free, out grows by
        // 64536 and the next round appends right behind them.
        out.resize(had + step - z.avail_out);
        // Z_BUF_ERROR means no progress was possible; with fresh output room and no input left,
        // the stream ended too early.
        if (rc == Z_BUF_ERROR && z.avail_in == 0) why = "the code is cut short";
    }
    // Leaving the loop at the size limit keeps rc at Z_OK, so that case is not whole either and
    // its partial output is dropped.
    const bool whole = rc == Z_STREAM_END && z.avail_in == 0;
    if (rc == Z_STREAM_END && z.avail_in != 0) why = "the code has extra characters after its end";
    if (why.empty() && !whole) why = "the code is damaged (it does not unpack)";
    inflateEnd(&z);
    if (!whole) return std::nullopt;
    return out;
}

int decodeChar(char c) {
    const char* at = std::find(kAlphabet, kAlphabet + 64, c);
    return at == kAlphabet + 64 ? -1 : static_cast<int>(at - kAlphabet);
}

DecodedSave refused(std::string why, SaveCodeFault fault = SaveCodeFault::Damaged) {
    DecodedSave d;
    d.error = std::move(why);
    d.fault = fault;
    return d;
}

}  // namespace

std::string toBase64Url(std::string_view bytes) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    const auto at = [&](std::size_t k) { return static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes[k])); };
    for (; i + 3 <= bytes.size(); i += 3) {
        const std::uint32_t v = (at(i) << 16) | (at(i + 1) << 8) | at(i + 2);
        for (int shift = 18; shift >= 0; shift -= 6) out.push_back(kAlphabet[(v >> shift) & 63]);
    }
    // One byte left over gives two characters and two give three, with the unused low bits zero
    // and no '=' padding: the byte 0x41 becomes "QQ".
    const std::size_t rest = bytes.size() - i;
    if (rest == 1) {
        const std::uint32_t v = at(i) << 16;
        out.push_back(kAlphabet[(v >> 18) & 63]);
        out.push_back(kAlphabet[(v >> 12) & 63]);
    } else if (rest == 2) {
        const std::uint32_t v = (at(i) << 16) | (at(i + 1) << 8);
        out.push_back(kAlphabet[(v >> 18) & 63]);
        out.push_back(kAlphabet[(v >> 12) & 63]);
        out.push_back(kAlphabet[(v >> 6) & 63]);
    }
    return out;
}

// "QQ" gives the byte 0x41, while "QR" is refused because its last four bits are 0001. Each byte
// string thus has exactly one accepted spelling.
std::optional<std::string> fromBase64Url(std::string_view text) {
    // One character beyond the groups of four carries only six bits, too few for a byte.
    if (text.size() % 4 == 1) return std::nullopt;
    std::string out;
    out.reserve(text.size() / 4 * 3 + 2);
    std::uint32_t acc = 0;
    int bits = 0;
    for (char c : text) {
        const int v = decodeChar(c);
        if (v < 0) return std::nullopt;
        acc = (acc << 6) | static_cast<std::uint32_t>(v);
        bits += 6;
        // Older bits fall off the top of acc, which does no harm: only the lowest bits positions
        // are still needed.
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<char>((acc >> bits) & 0xFF));
        }
    }
    // The bits left over must be the zeros an encoder writes.
    if ((acc & ((1u << bits) - 1)) != 0) return std::nullopt;
    return out;
}

std::string encodeSaveCode(std::vector<SaveEntry> entries) {
    // The map points into entries, so entries must stay unchanged while it is used. A key given
    // twice keeps its last value, and the order of the input does not affect the payload.
    std::map<std::string, const SaveEntry*> sorted;
    for (const SaveEntry& e : entries) sorted[e.key] = &e;
    std::string payload;
    payload.push_back(static_cast<char>(kSaveCodeVersion));
    putU32(payload, static_cast<std::uint32_t>(sorted.size()));
    for (const auto& [key, e] : sorted) {
        const bool isInt = std::holds_alternative<std::int32_t>(e->value);
        payload.push_back(static_cast<char>(isInt ? kKindInt : kKindText));
        putBytes(payload, key);
        if (isInt) putU32(payload, static_cast<std::uint32_t>(std::get<std::int32_t>(e->value)));
        else putBytes(payload, std::get<std::string>(e->value));
    }
    std::string body;
    // The checksum covers the payload before compression, so the decoder can compare it only after
    // inflating.
    putU32(body, crcOf(payload));
    // compress2 fails only without memory; a code without its payload would not read, so say nothing.
    const auto packed = deflateAll(payload);
    if (!packed) return {};
    body += *packed;
    return std::string(kPrefix) + std::to_string(kSaveCodeVersion) + "." + toBase64Url(body);
}

DecodedSave decodeSaveCode(std::string_view code) {
    constexpr std::string_view kSpace = " \t\r\n";
    const std::size_t first = code.find_first_not_of(kSpace);
    if (first == std::string_view::npos) return refused("the code is empty", SaveCodeFault::NotACode);
    code = code.substr(first, code.find_last_not_of(kSpace) - first + 1);
    if (code.size() > kMaxSaveCodeChars) return refused("the code is too long to be a save");
    if (!code.starts_with(kPrefix))
        return refused("this is not a save code (it does not start with LPSAVE)", SaveCodeFault::NotACode);
    const std::size_t dot = code.find('.');
    // Without a dot the length is 0, so versionText is empty and the code is refused below.
    const std::string_view versionText =
        code.substr(kPrefix.size(), dot == std::string_view::npos ? 0 : dot - kPrefix.size());
    if (dot == std::string_view::npos || versionText.empty() || versionText.size() > 6 ||
        !std::all_of(versionText.begin(), versionText.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return refused("this is not a save code (no version after LPSAVE)", SaveCodeFault::NotACode);
    // At most six digits get this far, so the value is no more than 999999 and stoi cannot
    // overflow.
    const int version = std::stoi(std::string(versionText));
    // Tested before the body is decoded, so a code of a later format is reported as Newer and not
    // as damaged.
    if (version > kSaveCodeVersion)
        return refused("the code was made by a newer version of the game (format " + std::to_string(version) +
                           "; this game reads up to " + std::to_string(kSaveCodeVersion) + ")",
                       SaveCodeFault::Newer);
    if (version < 1) return refused("the code has an unknown format (" + std::to_string(version) + ")");

    const auto body = fromBase64Url(code.substr(dot + 1));
    if (!body) return refused("the code holds characters that are not part of a save code");
    // Four bytes of checksum and at least one of the packed stream; a code that ends at its dot
    // stops here.
    if (body->size() < 5) return refused("the code is cut short");
    Reader head(std::string_view(*body).substr(0, 4));
    const std::uint32_t expected = head.u32();
    std::string why;
    const auto payload = inflateAll(std::string_view(*body).substr(4), why);
    if (!payload) return refused(why);
    if (crcOf(*payload) != expected) return refused("the code is damaged (its checksum does not match)");

    Reader r(*payload);
    // The number after the prefix is outside the checksum but its copy in the payload is inside,
    // so a change to the former shows up here.
    if (r.u8() != version) return refused("the code is damaged (its versions disagree)");
    const std::uint32_t count = r.u32();
    DecodedSave out;
    // count comes from the code itself, so nothing is reserved from it, and the first failed read
    // ends the loop however large it is.
    for (std::uint32_t i = 0; i < count && !r.bad(); ++i) {
        const std::uint8_t kind = r.u8();
        SaveEntry e;
        e.key = r.text();
        if (kind == kKindInt) e.value = static_cast<std::int32_t>(r.u32());
        else if (kind == kKindText) e.value = r.text();
        else return refused("the code is damaged (entry " + std::to_string(i + 1) + " has an unknown kind)");
        // A failed read leaves e half filled, so the loop stops before e is compared or stored.
        if (r.bad()) break;
        // Keys must rise strictly, as the encoder's map writes them: after "gold", both a second
        // "gold" and "coins" are refused.
        if (!out.entries.empty() && !(out.entries.back().key < e.key))
            return refused("the code is damaged (key " + e.key + " is out of order or given twice)");
        out.entries.push_back(std::move(e));
    }
    if (r.bad()) return refused("the code is damaged (it ends inside an entry)");
    if (!r.atEnd()) return refused("the code is damaged (bytes after its last entry)");
    return out;
}

}  // namespace game::persistence

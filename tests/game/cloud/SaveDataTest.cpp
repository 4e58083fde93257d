// The cloud payload record: the writer's bytes follow the published layout,
// texts come back unchanged, and a reader fed hostile bytes refuses them.
#include "game/cloud/SaveData.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

using game::cloud::SaveData;
using Bytes = std::vector<std::uint8_t>;

void put32(Bytes& b, std::uint32_t v) {
    // Lowest byte first, whatever the byte order of the machine: 1 becomes 01 00 00 00.
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

void putRaw(Bytes& b, std::string_view s) { b.insert(b.end(), s.begin(), s.end()); }

// A one-byte length prefix; the texts of the hand-built streams are short.
void putText(Bytes& b, std::string_view s) {
    // One byte holds a length only up to 127, because its top bit announces a further group. The
    // library name's 13 letters give 0x0D.
    b.push_back(static_cast<std::uint8_t>(s.size()));
    putRaw(b, s);
}

// A stream built by hand, piece by piece, so each case can bend one piece.
struct Parts {
    std::string library = "LintarParuvel";
    std::string className = "SaveData";
    std::vector<std::string> members = {"playerStringToSave"};
    std::uint8_t memberKind = 0x01;
    std::vector<std::string> values = {R"({"LintDG":"5"})"};
    Bytes trailing;
};

Bytes build(const Parts& p) {
    Bytes b{0x00};
    put32(b, 1);
    put32(b, 0xFFFFFFFFU);
    put32(b, 1);
    put32(b, 0);
    b.push_back(0x0C);
    put32(b, 2);
    putText(b, p.library);
    b.push_back(0x05);
    put32(b, 1);
    putText(b, p.className);
    put32(b, static_cast<std::uint32_t>(p.members.size()));
    for (const auto& m : p.members) putText(b, m);
    // The kinds follow after all the names, one for each member, rather than being paired with
    // them.
    for (std::size_t i = 0; i < p.members.size(); ++i) b.push_back(p.memberKind);
    put32(b, 2);
    std::uint32_t id = 3;
    for (const auto& v : p.values) {
        b.push_back(0x06);
        // String records are numbered on from 3, so a second value gets 4.
        put32(b, id++);
        putText(b, v);
    }
    b.push_back(0x0B);
    b.insert(b.end(), p.trailing.begin(), p.trailing.end());
    return b;
}

TEST(SaveDataTest, WriterProducesTheRecordLayoutByteForByte) {
    // Comparing with a stream built by hand keeps a matching mistake in writer and reader from
    // going unnoticed, which a round trip alone would allow.
    EXPECT_EQ(SaveData::ToBytes(SaveData{R"({"LintDG":"5"})"}), build(Parts{}));
    const auto back = SaveData::FromBytes(build(Parts{}));
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->playerStringToSave, R"({"LintDG":"5"})");
}

TEST(SaveDataTest, LargeDocumentAndMultiByteTextRoundTrip) {
    std::string doc = "{";
    // The document grows past 102400 bytes. Two length groups reach 16383 and three reach 2097151.
    for (int i = 0; doc.size() < 100 * 1024; ++i) doc += "\"UpgGOManager1" + std::to_string(i) + "\":\"150; 1; 2\",";
    doc += "\"SaveTime\":\"24/12/2026 17:30:00\",\"Nama\":\"Bus Ñandú 🚌\"}";
    const Bytes bytes = SaveData::ToBytes(SaveData{doc});
    // A text of this size needs a three-group length prefix.
    ASSERT_GT(bytes.size(), doc.size());
    const auto back = SaveData::FromBytes(bytes);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->playerStringToSave, doc);

    // An empty text is a valid record: it must come back as a present value holding "", not as a
    // refusal.
    const auto empty = SaveData::FromBytes(SaveData::ToBytes(SaveData{}));
    ASSERT_TRUE(empty.has_value());
    EXPECT_EQ(empty->playerStringToSave, "");
}

TEST(SaveDataTest, EveryTruncationIsRefused) {
    const Bytes full = SaveData::ToBytes(SaveData{R"({"LintDG":"5","SaveTime":"x"})"});
    // Runs from no bytes at all to everything but the last byte, so even a stream that lacks
    // nothing but its end record has to be refused.
    for (std::size_t n = 0; n < full.size(); ++n) {
        const Bytes cut(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(n));
        EXPECT_FALSE(SaveData::FromBytes(cut).has_value()) << "kept " << n << " of " << full.size();
    }
}

struct BadCase {
    const char* name;
    Bytes bytes;
};

Bytes withHugeLength(std::initializer_list<std::uint8_t> prefix) {
    // Everything up to the string record's length, then a prefix far past the end.
    Bytes b = build(Parts{});
    const std::size_t textLen = std::string_view(R"({"LintDG":"5"})").size();
    // Cuts off the end record (1 byte), the text (14) and its length byte (1). The given prefix
    // then takes the old one's place, and text and end record are put back.
    b.resize(b.size() - 1 - textLen - 1);
    b.insert(b.end(), prefix);
    putRaw(b, R"({"LintDG":"5"})");
    b.push_back(0x0B);
    return b;
}

Parts withValue(std::string v) {
    Parts p;
    p.values = {std::move(v)};
    return p;
}

TEST(SaveDataTest, HostileStreamsAreRefused) {
    Parts wrongClass;
    wrongClass.className = "SaveDatb";
    Parts wrongLibrary;
    wrongLibrary.library = "mscorlib";
    Parts secondMember;
    secondMember.members = {"playerStringToSave", "extra"};
    // The second member comes with a value of its own, so the stream is consistent in itself and
    // must be refused for the extra member alone.
    secondMember.values = {R"({"LintDG":"5"})", "x"};
    Parts wrongMember;
    wrongMember.members = {"playerString"};
    Parts primitiveMember;
    primitiveMember.memberKind = 0x00;
    Parts trailing;
    trailing.trailing = {0x00};
    Parts trailingRecord;
    trailingRecord.trailing = {0x0B};

    // After the prefix come 14 bytes of text and the end record, 15 in all, so a length of 0x10
    // reaches one byte too far. In the wrapping case the lowest group is 14 and the fifth adds
    // 2^32; cut to 32 bits that would be 14 again, the true length, so the reader has to notice
    // the overflow itself.
    const std::vector<BadCase> cases = {
        {"empty stream", {}},
        {"length prefix 0x7FFFFFFF", withHugeLength({0xFF, 0xFF, 0xFF, 0xFF, 0x07})},
        {"length prefix past int32", withHugeLength({0xFF, 0xFF, 0xFF, 0xFF, 0x0F})},
        {"length prefix of six groups", withHugeLength({0x80, 0x80, 0x80, 0x80, 0x80, 0x00})},
        {"length prefix whose top bits wrap", withHugeLength({0x8E, 0x80, 0x80, 0x80, 0x10})},
        {"length one past the end", withHugeLength({0x10})},
        {"wrong class name", build(wrongClass)},
        {"wrong library name", build(wrongLibrary)},
        {"a second member", build(secondMember)},
        {"wrong member name", build(wrongMember)},
        {"member not a string", build(primitiveMember)},
        {"broken UTF-8 sequence", build(withValue("{\xC3\x28}"))},
        {"overlong UTF-8", build(withValue("{\xC0\xAF}"))},
        {"UTF-16 surrogate in UTF-8", build(withValue("{\xED\xA0\x80}"))},
        {"UTF-8 cut at the end", build(withValue("{\xE2\x82"))},
        {"trailing garbage", build(trailing)},
        {"a second end record", build(trailingRecord)},
    };
    // In the broken sequence 0x28 cannot continue 0xC3, whereas 0xA9 in the good stream below can.
    // 0xC0 0xAF spells '/' in two bytes instead of one, 0xED 0xA0 0x80 is U+D800, and 0xE2 0x82
    // lacks its third byte.
    for (const auto& c : cases) EXPECT_FALSE(SaveData::FromBytes(c.bytes).has_value()) << c.name;

    // Each bent stream differs from a good one only in the bent piece.
    ASSERT_TRUE(SaveData::FromBytes(build(withValue("{\xC3\xA9}"))).has_value());
}

}  // namespace

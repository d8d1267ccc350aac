/*
 * Supplies input for the NRBF tests: raw streams put together byte by byte, and a ready object
 * graph for the writer. Bytes appends to one vector and returns itself, so a stream reads as one
 * chained expression from Header through the records to End. Nothing checks ids or order, so a
 * malformed stream is as easy to build as a good one. FromBase64 gives expected bytes to compare
 * against.
 */
#pragma once

#include "engine/io/Nrbf.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace nrbf_test {

// Record type bytes, for streams built by hand.
enum Rec : std::uint8_t {
    kHeader = 0,
    kClassWithId = 1,
    kSystemClassWithMembers = 2,
    kClassWithMembers = 3,
    kSystemClassWithMembersAndTypes = 4,
    kClassWithMembersAndTypes = 5,
    kString = 6,
    kBinaryArray = 7,
    kPrimitiveTyped = 8,
    kReference = 9,
    kNull = 10,
    kEnd = 11,
    kLibrary = 12,
    kNullMultiple256 = 13,
    kNullMultiple = 14,
    kArrayPrimitive = 15,
    kArrayObject = 16,
    kArrayString = 17,
};

inline constexpr std::string_view kGameLibrary =
    "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

// Little-endian stream bytes, appended in order.
struct Bytes {
    std::vector<std::uint8_t> b;

    Bytes& U8(std::uint8_t v) {
        b.push_back(v);
        return *this;
    }
    Bytes& I32(std::int32_t v) {
        for (int i = 0; i < 4; ++i) {
            // Going through unsigned keeps the bytes of a negative value well defined: -1 becomes
            // FF FF FF FF.
            b.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> (8 * i)));
        }
        return *this;
    }
    Bytes& U64(std::uint64_t v) {
        for (int i = 0; i < 8; ++i) {
            b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
        }
        return *this;
    }
    Bytes& Raw(std::initializer_list<std::uint8_t> raw) {
        b.insert(b.end(), raw);
        return *this;
    }
    // Length-prefixed text, taken as bytes (it may be broken on purpose).
    Bytes& Str(std::string_view s) {
        auto n = static_cast<std::uint32_t>(s.size());
        // Seven bits go out per byte, lowest group first, and a set top bit says that more follow.
        // A length of 300 gives AC 02: 300 | 0x80 cut to a byte is AC, then 300 >> 7 leaves 2.
        // Empty text is the single byte 00.
        while (n >= 0x80) {
            U8(static_cast<std::uint8_t>(n | 0x80));
            n >>= 7;
        }
        U8(static_cast<std::uint8_t>(n));
        b.insert(b.end(), s.begin(), s.end());
        return *this;
    }
    Bytes& Header(std::int32_t root = 1, std::int32_t major = 1, std::int32_t minor = 0) {
        return U8(kHeader).I32(root).I32(-1).I32(major).I32(minor);
    }
    // A SystemClassWithMembersAndTypes record with one Int32 member.
    Bytes& IntObject(std::int32_t id, std::string_view cls = "Box", std::int32_t value = 7) {
        return U8(kSystemClassWithMembersAndTypes).I32(id).Str(cls).I32(1).Str("v").U8(0).U8(8).I32(value);
    }
    // A SystemClassWithMembers record with one member; the member's record follows.
    Bytes& LinkObject(std::int32_t id) {
        // The record stops after the member's name, so the caller has to append one more record as
        // its value. Several calls in a row nest each object in the one before.
        return U8(kSystemClassWithMembers).I32(id).Str("Link").I32(1).Str("next");
    }
    Bytes& End() { return U8(kEnd); }
};

// Gathers six bits per character and emits a byte as soon as eight are waiting, so TWE= gives the
// two bytes 4D 61. Decoding ends at the first character outside the alphabet, a line break
// included, and leftover bits are dropped.
inline std::vector<std::uint8_t> FromBase64(std::string_view text) {
    auto digit = [](char c) -> int {
        if (c >= 'A' && c <= 'Z')
            return c - 'A';
        if (c >= 'a' && c <= 'z')
            return c - 'a' + 26;
        if (c >= '0' && c <= '9')
            return c - '0' + 52;
        return c == '+' ? 62 : c == '/' ? 63 : -1;
    };
    std::vector<std::uint8_t> out;
    std::uint32_t acc = 0;
    int bits = 0;
    for (char c : text) {
        const int d = digit(c);
        if (d < 0) {
            break;  // padding
        }
        acc = (acc << 6) | static_cast<std::uint32_t>(d);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<std::uint8_t>(acc >> bits));
        }
    }
    return out;
}

// A save-like graph: a class holding a List of records and a Dictionary<string, object> of
// settings.
inline engine::nrbf::Value MakeSaveLikeGraph(int records = 12) {
    using namespace engine::nrbf;
    const std::string lib(kGameLibrary);
    std::vector<Value> items;
    for (int i = 0; i < records; ++i) {
        auto r = MakeObject("GameRecord", lib);
        r->Add("tableName", "Table " + std::to_string(i));
        // Starts at -3, so the graph holds a negative number too.
        r->Add("score", std::int32_t{1000 * i - 3});
        r->Add("cleared", i % 3 == 0);
        r->Add("playedAt",
               DateTime{637000000000000000ULL + static_cast<std::uint64_t>(i), DateTimeKind::Utc});
        // From the second record on this needs more than 32 bits: 1 << 33 is 8589934592.
        r->Add("bestCombo", std::int64_t{i} << 33);
        items.emplace_back(std::move(r));
    }
    auto save = MakeObject("SaveData", lib);
    save->Add("saveVersion", std::int32_t{3});
    // Ends in a two-byte and a three-byte UTF-8 character, so the byte length (9) differs from the
    // character count (6).
    save->Add("playerName", "Ana \xC3\xA9\xE2\x82\xAC");
    save->Add("records", MakeList("GameRecord", lib, std::move(items)));
    save->Add("settings", MakeStringObjectDictionary({{"musicVolume", 0.75f},
                                                      {"language", "en"},
                                                      {"tutorialDone", true},
                                                      {"coins", std::int32_t{12345}},
                                                      {"lastDaily", DateTime{0, DateTimeKind::Local}},
                                                      {"nothing", nullptr}}));
    return save;
}

}  // namespace nrbf_test

/*
 * Checks the NRBF reader against hand-built streams, a .NET sample, and cut or randomly damaged
 * saves. The Bytes helper appends records in call order, Read turns the bytes into a Value graph
 * or gives nothing plus an error text, and the tests walk the graph or look for the expected
 * reason. Graphs that read well are also written and read again, with DeepEqual comparing the two.
 */
#include "tests/engine/io/nrbf/NrbfTestUtil.h"

#include "engine/core/Log.h"
#include "engine/core/Rng.h"
#include "engine/io/Nrbf.h"

#include <gtest/gtest.h>

#include <limits>

using namespace engine::nrbf;
using namespace nrbf_test;

TEST(NrbfReader, DecodesABoxedInt32WrittenByDotNet) {
    const auto bytes = FromBase64("AAEAAAD/////AQAAAAAAAAAEAQAAAAxTeXN0ZW0uSW50MzIBAAAAB21fdmFsdWUACP///38L");
    std::string error;
    std::optional<Value> v = Read(bytes, &error);
    ASSERT_TRUE(v.has_value()) << error;
    const Object* o = v->AsObject();
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->className, "System.Int32");
    // A system type names no library in the stream, so the name stays empty instead of being
    // filled in.
    EXPECT_TRUE(o->libraryName.empty());
    ASSERT_EQ(o->members.size(), 1u);
    EXPECT_EQ(o->members[0].name, "m_value");
    EXPECT_EQ(o->members[0].type, TypeInfo::OfPrimitive(PrimitiveType::Int32));
    // The typed pointer is checked before the next line reads through it; a failed ASSERT leaves
    // the test at once.
    ASSERT_NE(o->members[0].value.As<std::int32_t>(), nullptr);
    EXPECT_EQ(*o->members[0].value.As<std::int32_t>(), 2147483647);
}

// .NET writes referenced objects after the record that points at them, and graphs may loop.
TEST(NrbfReader, ResolvesForwardReferencesAndMakesCyclesWeak) {
    // Object 1 points at id 2 before that record has been read, object 2 points back at 1, and
    // object 3 hangs off nothing. The reader therefore has to settle references after the records
    // are in, and must cope with a loop that the root never reaches.
    const auto bytes = Bytes()
                           .Header(1)
                           .LinkObject(1)
                           .U8(kReference)
                           .I32(2)
                           .LinkObject(2)
                           .U8(kReference)
                           .I32(1)
                           .LinkObject(3)
                           .U8(kReference)
                           .I32(3)  // unreached, loops on itself
                           .End()
                           .b;
    std::string error;
    std::optional<Value> v = Read(bytes, &error);
    ASSERT_TRUE(v.has_value()) << error;
    Object* first = v->AsObject();
    ASSERT_NE(first, nullptr);
    Object* second = first->Find("next")->AsObject();
    ASSERT_NE(second, nullptr);
    // Followed from the root, 1 to 2 is the owning link and 2 to 1 closes the loop, so only the
    // second is weak. Were both strong, the two objects would own each other and never be freed.
    EXPECT_FALSE(first->Find("next")->IsWeak());
    EXPECT_EQ(second->Find("next")->AsObject(), first);
    EXPECT_TRUE(second->Find("next")->IsWeak());
    // Writing and reading once more must keep the same shape, the weak back link included.
    EXPECT_TRUE(DeepEqual(*v, *Read(Write(*v))));
}

// Builds one object whose five members arrive as an inline value, an inline string and three
// references to records further down. Member order follows the name list, so the first value
// belongs to "n" and the last to "again".
TEST(NrbfReader, ReadsUntypedClassesAndEveryArrayRecord) {
    auto b = Bytes().Header(1).U8(kLibrary).I32(2).Str("Game");
    b.U8(kClassWithMembers).I32(1).Str("Pt").I32(5);
    for (const char* name : {"n", "s", "shorts", "strs", "again"}) {
        b.Str(name);
    }
    // Must match the id given to the "Game" library record above, which has to come before the
    // class that uses it.
    b.I32(2);  // library
    // This class record lists names but no types, so each value has to say what it is: code 8
    // marks an Int32, here 5.
    b.U8(kPrimitiveTyped).U8(8).I32(5);
    b.U8(kString).I32(3).Str("hi");
    // Ids 4, 5 and 8 have not appeared yet; they are the two arrays and the second Tag object
    // below.
    b.U8(kReference).I32(4);
    b.U8(kReference).I32(5);
    b.U8(kReference).I32(8);
    // Id 4, shape 0, rank 1, length 3, then item kind 0 (primitive) with code 7 for Int16. The raw
    // items are little-endian pairs: 01 00 is 1, FF FF is -1 and 00 80 is -32768.
    b.U8(kBinaryArray).I32(4).U8(0).I32(1).I32(3).U8(0).U8(7).Raw({1, 0, 0xFF, 0xFF, 0, 0x80});
    // Id 5 has four slots: the string "a" takes one, the null run takes two, and the reference to
    // string 3 fills the last. A run counts for as many slots as it covers, not for one record.
    b.U8(kArrayString)
        .I32(5)
        .I32(4)
        .U8(kString)
        .I32(6)
        .Str("a")
        .U8(kNullMultiple256)
        .U8(2)
        .U8(kReference)
        .I32(3);
    // Object 7 is not linked from the root. It is here to define the class Tag and its member "on"
    // for the next record.
    b.U8(kSystemClassWithMembers).I32(7).Str("Tag").I32(1).Str("on").U8(kPrimitiveTyped).U8(1).U8(1);
    // Object 8 borrows its class name and member list from object 7, so only its own value
    // follows, false where object 7 has true.
    b.U8(kClassWithId).I32(8).I32(7).U8(kPrimitiveTyped).U8(1).U8(0);
    b.End();

    std::string error;
    std::optional<Value> v = Read(b.b, &error);
    ASSERT_TRUE(v.has_value()) << error;
    const Object* pt = v->AsObject();
    ASSERT_NE(pt, nullptr);
    EXPECT_EQ(pt->libraryName, "Game");
    EXPECT_FALSE(pt->members[0].type.has_value());  // the record carried no types
    EXPECT_EQ(*pt->Find("n")->As<std::int32_t>(), 5);
    EXPECT_EQ(*pt->Find("s")->AsString(), "hi");

    const Array* shorts = pt->Find("shorts")->AsArray();
    ASSERT_NE(shorts, nullptr);
    EXPECT_EQ(shorts->itemType, TypeInfo::OfPrimitive(PrimitiveType::Int16));
    ASSERT_EQ(shorts->items.size(), 3u);
    EXPECT_EQ(*shorts->items[1].As<std::int16_t>(), -1);
    EXPECT_EQ(*shorts->items[2].As<std::int16_t>(), std::numeric_limits<std::int16_t>::min());

    const Array* strs = pt->Find("strs")->AsArray();
    ASSERT_NE(strs, nullptr);
    ASSERT_EQ(strs->items.size(), 4u);
    EXPECT_EQ(*strs->items[0].AsString(), "a");
    EXPECT_TRUE(strs->items[1].IsNull() && strs->items[2].IsNull());
    // Compares pointers, not text: the array item and the member "s" must be the very same string.
    EXPECT_EQ(strs->items[3].AsString(), pt->Find("s")->AsString());

    const Object* again = pt->Find("again")->AsObject();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->className, "Tag");
    // False is the value of object 8; true would mean that the values of object 7 were taken along
    // with its class.
    EXPECT_EQ(*again->Find("on")->As<bool>(), false);
}

namespace {
// One stream that must be refused. The reason is a piece of the expected error text, not the whole
// message.
struct BadCase {
    const char* name;
    std::vector<std::uint8_t> bytes;
    const char* reason;
};

// Puts each object directly inside the member of the one before, with no references, so the
// records themselves are nested. Nested(2) is object 1 holding object 2 holding null.
Bytes Nested(int levels) {
    Bytes b = Bytes().Header(1);
    for (int i = 1; i <= levels; ++i) {
        b.LinkObject(i);
    }
    return b.U8(kNull).End();
}

// Writes the objects side by side at the top level, each pointing at the next id, so the records
// are flat and only the graph is deep. Chain(3) is 1 to 2 to 3 to null. This reaches the link
// limit without touching the nesting limit that Nested is for.
Bytes Chain(int links) {
    Bytes b = Bytes().Header(1);
    for (int i = 1; i < links; ++i) {
        b.LinkObject(i).U8(kReference).I32(i + 1);
    }
    return b.LinkObject(links).U8(kNull).End();
}
}  // namespace

// Each stream carries a fault in an otherwise plausible layout, and the reader must refuse it for
// that fault. When a check in the reader is reworded, the reasons here have to follow.
TEST(NrbfReader, RejectsDamagedAndHostileStreams) {
    // Used as a count or length that the few bytes after it cannot back up, so the reader has to
    // refuse it and not reserve memory on its word.
    const std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    // Some numbers behind the cases: in the array of 3, one null and then a run of 3 would fill 4
    // slots. C0 80 spells U+0000 in two bytes where one is enough, ED A0 80 would be the surrogate
    // U+D800, and F4 90 80 80 would be U+110000. Length prefixes carry seven bits a byte, so a
    // fifth byte of 0F sets bit 31 and the length no longer fits a positive Int32.
    const BadCase cases[] = {
        {"empty", {}, "truncated"},
        {"no header", Bytes().IntObject(1).End().b, "not a serialization stream"},
        {"version 2.0", Bytes().Header(1, 2, 0).IntObject(1).End().b, "unsupported stream version"},
        {"version 1.1", Bytes().Header(1, 1, 1).IntObject(1).End().b, "unsupported stream version"},
        {"no MessageEnd", Bytes().Header().IntObject(1).b, "truncated"},
        {"bytes after the end", Bytes().Header().IntObject(1).End().U8(0).b, "bytes after the end"},
        {"negative array length", Bytes().Header().U8(kArrayObject).I32(1).I32(-1).End().b,
         "negative length"},
        {"negative primitive array length", Bytes().Header().U8(kArrayPrimitive).I32(1).I32(-4).U8(8).End().b,
         "negative length"},
        {"negative member count",
         Bytes().Header().U8(kSystemClassWithMembers).I32(1).Str("A").I32(-5).End().b, "negative count"},
        {"negative null run",
         Bytes().Header().U8(kArrayObject).I32(1).I32(3).U8(kNullMultiple).I32(-2).End().b, "negative count"},
        {"null run longer than its array",
         Bytes().Header().U8(kArrayObject).I32(1).I32(2).U8(kNullMultiple256).U8(3).End().b,
         "null run longer"},
        {"null run past the end after an item",
         Bytes().Header().U8(kArrayString).I32(1).I32(3).U8(kNull).U8(kNullMultiple).I32(3).End().b,
         "null run longer"},
        {"empty null run", Bytes().Header().U8(kArrayObject).I32(1).I32(2).U8(kNullMultiple256).U8(0).End().b,
         "empty null run"},
        {"null run as a member", Bytes().Header().LinkObject(1).U8(kNullMultiple256).U8(2).End().b,
         "null run outside an array"},
        {"rank 2", Bytes().Header().U8(kBinaryArray).I32(1).U8(2).I32(2).I32(1).I32(1).U8(0).U8(8).End().b,
         "array rank"},
        {"rank 0", Bytes().Header().U8(kBinaryArray).I32(1).U8(0).I32(0).U8(0).U8(8).End().b, "array rank"},
        {"lower bound", Bytes().Header().U8(kBinaryArray).I32(1).U8(3).I32(1).I32(1).I32(5).U8(2).End().b,
         "lower bound"},
        {"unknown array shape", Bytes().Header().U8(kBinaryArray).I32(1).U8(6).I32(1).I32(0).U8(2).End().b,
         "unknown array type"},
        {"reference to a missing id", Bytes().Header().LinkObject(1).U8(kReference).I32(99).End().b,
         "never appears"},
        {"reference to id 0", Bytes().Header().LinkObject(1).U8(kReference).I32(0).End().b, "never appears"},
        {"missing root", Bytes().Header(5).IntObject(1).End().b, "root id never appears"},
        {"duplicate top-level ids", Bytes().Header().IntObject(1).IntObject(1).End().b,
         "duplicate object id"},
        {"duplicate inline id", Bytes().Header().LinkObject(1).U8(kString).I32(1).Str("x").End().b,
         "duplicate object id"},
        {"object id 0", Bytes().Header(0).IntObject(0).End().b, "object id 0"},
        {"duplicate library id",
         Bytes().Header().U8(kLibrary).I32(2).Str("L").U8(kLibrary).I32(2).Str("M").IntObject(1).End().b,
         "duplicate library id"},
        {"overlong UTF-8", Bytes().Header().U8(kString).I32(1).Str("\xC0\x80").End().b, "invalid UTF-8"},
        {"UTF-8 surrogate", Bytes().Header().U8(kString).I32(1).Str("\xED\xA0\x80").End().b, "invalid UTF-8"},
        {"UTF-8 cut short", Bytes().Header().U8(kString).I32(1).Str("ab\xE2\x82").End().b, "invalid UTF-8"},
        {"UTF-8 past U+10FFFF", Bytes().Header().U8(kString).I32(1).Str("\xF4\x90\x80\x80").End().b,
         "invalid UTF-8"},
        {"bad UTF-8 in a class name", Bytes().Header().IntObject(1, "Bad\xFF").End().b, "invalid UTF-8"},
        {"char outside the BMP",
         Bytes().Header().LinkObject(1).U8(kPrimitiveTyped).U8(3).Raw({0xF0, 0x9F, 0x98, 0x80}).End().b,
         "invalid UTF-8"},
        {"length prefix with top bits",
         Bytes().Header().U8(kString).I32(1).Raw({0xFF, 0xFF, 0xFF, 0xFF, 0x0F}).End().b,
         "length prefix overflow"},
        {"length prefix of six bytes",
         Bytes().Header().U8(kString).I32(1).Raw({0x80, 0x80, 0x80, 0x80, 0x80, 0x00}).End().b,
         "length prefix overflow"},
        {"string longer than the input", Bytes().Header().U8(kString).I32(1).U8(0x40).Raw({'a', 'b'}).End().b,
         "truncated"},
        {"unknown record type", Bytes().Header().U8(0x30).End().b, "unknown record type"},
        {"method call record", Bytes().Header().U8(21).End().b, "unknown record type"},
        {"record out of place", Bytes().Header().U8(kNull).End().b, "unexpected record"},
        {"header inside a member", Bytes().Header().LinkObject(1).Header().End().b, "unexpected record"},
        {"unused primitive code", Bytes().Header().LinkObject(1).U8(kPrimitiveTyped).U8(4).I32(0).End().b,
         "unknown primitive type"},
        {"string as a primitive", Bytes().Header().LinkObject(1).U8(kPrimitiveTyped).U8(18).U8(0).End().b,
         "unknown primitive type"},
        {"unknown member type",
         Bytes().Header().U8(kSystemClassWithMembersAndTypes).I32(1).Str("A").I32(1).Str("m").U8(8).End().b,
         "unknown member type"},
        {"primitive array longer than the input",
         Bytes().Header().U8(kArrayPrimitive).I32(1).I32(1000000).U8(9).U64(1).End().b, "truncated"},
        {"member count beyond the input",
         Bytes().Header().U8(kSystemClassWithMembers).I32(1).Str("A").I32(kMax).End().b, "truncated"},
        {"huge array of nulls",
         Bytes().Header().U8(kArrayObject).I32(1).I32(kMax).U8(kNullMultiple).I32(kMax).End().b,
         "too large for its input"},
        {"unknown library",
         Bytes().Header().U8(kClassWithMembersAndTypes).I32(1).Str("A").I32(0).I32(7).End().b,
         "unknown library"},
        {"unknown member library",
         Bytes()
             .Header()
             .U8(kSystemClassWithMembersAndTypes)
             .I32(1)
             .Str("A")
             .I32(1)
             .Str("m")
             .U8(4)
             .Str("T")
             .I32(3)
             .End()
             .b,
         "unknown library"},
        {"unknown class id", Bytes().Header().U8(kClassWithId).I32(1).I32(5).End().b, "unknown class id"},
        {"nesting too deep", Nested(kMaxNesting + 2).b, "nesting too deep"},
        {"links too deep", Chain(kMaxLinkDepth + 2).b, "links nested too deep"},
    };
    for (const BadCase& c : cases) {
        std::string error;
        EXPECT_FALSE(Read(c.bytes, &error).has_value()) << c.name;
        // Matching the reason shows that the stream failed on the intended check and not on some
        // earlier slip in how the case was built.
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
    }
    // The caps are limits, not off by one: the deepest allowed graphs still read.
    EXPECT_TRUE(Read(Nested(kMaxNesting + 1).b).has_value());
    // Chain(n) holds n - 1 references, so this one has exactly kMaxLinkDepth of them; one more
    // object gives the stream refused above.
    EXPECT_TRUE(Read(Chain(kMaxLinkDepth + 1).b).has_value());
}

// Thousands of cut and damaged copies of a realistic save: each read gives a graph or nothing,
// and any graph it gives writes and reads back unchanged.
TEST(NrbfReader, SurvivesTruncatedAndBitFlippedSaves) {
    // Lives to the end of the test, so that log lines from the many refused reads land in the
    // capture.
    engine::LogCapture quiet;
    const std::vector<std::uint8_t> save = Write(MakeSaveLikeGraph());
    ASSERT_TRUE(Read(save).has_value());

    // Tries every proper prefix, the empty one included. Even the longest lacks the closing
    // MessageEnd byte, so none may pass as a complete save.
    for (std::size_t n = 0; n < save.size(); ++n) {
        ASSERT_FALSE(Read(std::span(save).first(n)).has_value()) << "prefix of " << n << " bytes";
    }

    // The seed is fixed so that a run repeats the same damage, and the round number in a failure
    // message is enough to find the case again.
    engine::Rng rng(20240601);
    int accepted = 0;
    int rejected = 0;
    const int last = static_cast<int>(save.size()) - 1;
    for (int round = 0; round < 4000; ++round) {
        std::vector<std::uint8_t> bytes = save;
        for (int edits = rng.Range(1, 3); edits > 0; --edits) {
            const auto at = static_cast<std::size_t>(rng.Range(0, last));
            switch (rng.Range(0, 3)) {
                case 0:
                    bytes[at] ^= static_cast<std::uint8_t>(1u << rng.Range(0, 7));
                    break;
                case 1:
                    bytes[at] = static_cast<std::uint8_t>(rng.NextU32());
                    break;
                case 2:  // a length or id gone huge or negative
                    for (std::size_t i = at; i < bytes.size() && i < at + 4; ++i) {
                        // Numbers are little-endian, so the last of the four bytes holds the sign:
                        // FF FF FF 7F reads as 2147483647 and FF FF FF FF as -1.
                        bytes[i] = i + 1 == at + 4 ? (rng.Range(0, 1) ? 0x7F : 0xFF) : 0xFF;
                    }
                    break;
                default:
                    bytes.erase(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                                bytes.begin() +
                                    static_cast<std::ptrdiff_t>(std::min<std::size_t>(at + 5, bytes.size())));
                    break;
            }
            if (bytes.empty()) {
                break;
            }
        }
        std::optional<Value> v = Read(bytes);
        // Refusing damaged bytes is a good outcome; the round only has to end without a crash.
        if (!v) {
            ++rejected;
            continue;
        }
        ++accepted;
        std::vector<std::uint8_t> again = Write(*v);
        // Write gives no bytes for a graph it cannot write, and such a round ends here. Otherwise
        // the new bytes must read back to an equal graph.
        if (!again.empty()) {
            std::string error;
            std::optional<Value> back = Read(again, &error);
            ASSERT_TRUE(back.has_value()) << "round " << round << ": " << error;
            ASSERT_TRUE(DeepEqual(*v, *back)) << "round " << round;
        }
    }
    // Guards the test itself: if all rounds went one way, either the comparison or the refusal
    // path would have gone untested.
    EXPECT_GT(accepted, 0);  // flips inside text and numbers still read
    EXPECT_GT(rejected, 0);
}

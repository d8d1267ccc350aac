/*
 * Pins down what Write produces: exact bytes for one known object, shared class layouts and
 * library names for repeated classes, and an empty result with a reason for graphs that cannot be
 * stored. The layout test also reads its bytes back and compares the graphs. The refusal test runs
 * a table of bad roots and checks the returned error and the log together.
 */
#include "tests/engine/io/nrbf/NrbfTestUtil.h"

#include "engine/core/Log.h"
#include "engine/io/Nrbf.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

using namespace engine::nrbf;
using namespace nrbf_test;

namespace {
// Resumes one byte past the start of a match, so overlapping matches count too: aa occurs twice in
// aaa. The text has to be ASCII, since a byte of 0x80 or more does not equal a char where char is
// signed.
std::size_t CountText(const std::vector<std::uint8_t>& bytes, std::string_view text) {
    std::size_t n = 0;
    auto it = bytes.begin();
    while ((it = std::search(it, bytes.end(), text.begin(), text.end())) != bytes.end()) {
        ++n;
        ++it;
    }
    return n;
}
}  // namespace

TEST(NrbfWriter, WritesTheSameBytesAsDotNetForABoxedInt32) {
    auto boxed = MakeObject("System.Int32");
    // The largest Int32 is stored as FF FF FF 7F, so a wrong byte order would show.
    boxed->Add("m_value", std::int32_t{2147483647});
    EXPECT_EQ(Write(boxed),
              FromBase64("AAEAAAD/////AQAAAAAAAAAEAQAAAAxTeXN0ZW0uSW50MzIBAAAAB21fdmFsdWUACP///38L"));
}

TEST(NrbfWriter, WritesEachClassLayoutAndLibraryOnce) {
    const std::string lib(kGameLibrary);
    auto items = MakeArray(TypeInfo::OfObject());
    for (int i = 0; i < 3; ++i) {
        auto peg = MakeObject("PegState", lib);
        peg->Add("hits", std::int32_t{i});
        items->items.emplace_back(std::move(peg));
    }
    std::vector<std::uint8_t> bytes = Write(items);
    EXPECT_EQ(CountText(bytes, "PegState"), 1u);  // later instances point at the first layout
    EXPECT_EQ(CountText(bytes, "Assembly-CSharp"), 1u);

    // The same class with other members is another layout.
    auto other = MakeObject("PegState", lib);
    // The member keeps its name and changes from Int32 to text, so matching layouts by member
    // names alone would fail here.
    other->Add("hits", "many");
    items->items.emplace_back(other);
    bytes = Write(items);
    EXPECT_EQ(CountText(bytes, "PegState"), 2u);
    std::optional<Value> back = Read(bytes);
    ASSERT_TRUE(back.has_value());
    EXPECT_TRUE(DeepEqual(items, *back));
}

TEST(NrbfWriter, RefusesGraphsTheFormatCannotHold) {
    // Wraps one bad member in an otherwise plain object, so the refusal can be traced to that
    // member.
    auto holder = [](std::function<void(Object&)> fill) {
        auto o = MakeObject("Holder");
        fill(*o);
        return Value(o);
    };
    // Puts depth structs one inside another below an ordinary object. The raw pointer stays good
    // after inner goes out of scope because the parent it was added to keeps it alive.
    auto nestedStructs = [](int depth) {
        auto top = MakeObject("S");
        Object* at = top.get();
        for (int i = 0; i < depth; ++i) {
            auto inner = MakeObject("S");
            inner->valueType = true;
            at->Add("inner", inner);
            at = inner.get();
        }
        return Value(top);
    };
    // The reason is a fragment that the error has to contain. The weak link's target is a
    // temporary, so it is gone before the loop starts.
    const struct {
        const char* name;
        Value root;
        const char* reason;
    } cases[] = {
        {"null root", nullptr, "the root must be"},
        {"primitive root", std::int32_t{4}, "the root must be"},
        {"value of another type",
         holder([](Object& o) { o.Add("n", "text", TypeInfo::OfPrimitive(PrimitiveType::Int32)); }),
         "Holder.n: not of its primitive type"},
        {"array item of another type",
         MakeArray(TypeInfo::OfPrimitive(PrimitiveType::Byte), {Value(std::uint8_t{1}), Value(2)}),
         "not of its primitive type"},
        {"lone surrogate", holder([](Object& o) { o.Add("c", char16_t{0xD800}); }), "cannot hold"},
        {"ticks beyond 62 bits", holder([](Object& o) { o.Add("t", DateTime{std::uint64_t{1} << 62}); }),
         "cannot hold"},
        {"unknown kind", holder([](Object& o) {
             // The kind shares 64 bits with the 62-bit ticks, which leaves two bits for 0 to 3; 4
             // is the first value that does not fit.
             o.Add("t", DateTime{0, static_cast<DateTimeKind>(4)});
         }),
         "cannot hold"},
        {"text not UTF-8", holder([](Object& o) { o.Add("s", "\xC3("); }), "UTF-8"},
        {"member name not UTF-8", holder([](Object& o) { o.Add("\xFF", 1); }), "UTF-8"},
        {"class type without library",
         holder([](Object& o) { o.Add("x", nullptr, TypeInfo::OfClass("Thing", "")); }),
         "without a name or library"},
        {"primitive without its type",
         holder([](Object& o) { o.Add("x", 1, TypeInfo::OfPrimitive(PrimitiveType::None)); }),
         "no primitive type"},
        {"link to a freed object", holder([](Object& o) { o.Add("x", Value::Weak(MakeObject("Gone"))); }),
         "target is gone"},
        {"object without a class name", MakeObject(""), "no class name"},
        {"structs nested too deep", nestedStructs(kMaxNesting + 1), "nested too deep"},
    };
    for (const auto& c : cases) {
        // A new capture per case keeps an earlier message from satisfying the log check.
        engine::LogCapture log;
        std::string error;
        EXPECT_TRUE(Write(c.root, &error).empty()) << c.name;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
        EXPECT_TRUE(log.Contains(error)) << c.name;
    }
    // The limit itself is still accepted; the last case in the table goes one level past it.
    EXPECT_FALSE(Write(nestedStructs(kMaxNesting)).empty());
}

/*
 * Checks that graphs built in memory survive being written and read again with values, declared
 * types, sharing and cycles intact. Most tests build a Value with the Make helpers, pass it
 * through RoundTrip and compare with DeepEqual, then look at details such as pointer identity or
 * member order. Lists and dictionaries are also unpacked with their own readers, which must refuse
 * other shapes. The last test checks DeepEqual itself, since the others lean on it.
 */
#include "tests/engine/io/nrbf/NrbfTestUtil.h"

#include "engine/io/Nrbf.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace engine::nrbf;
using nrbf_test::kGameLibrary;

namespace {

// A failure is recorded here but does not stop the caller, which gets a null Value back. Callers
// therefore assert on the comparison before they dig into the result.
Value RoundTrip(const Value& v) {
    std::string error;
    std::vector<std::uint8_t> bytes = Write(v, &error);
    EXPECT_FALSE(bytes.empty()) << error;
    std::optional<Value> back = Read(bytes, &error);
    EXPECT_TRUE(back.has_value()) << error;
    return back.value_or(Value{});
}

// The C++ type that the value is built from decides its primitive type, so the casts and braces in
// the table matter.
struct PrimitiveCase {
    const char* name;
    Value value;
};

}  // namespace

// Each value goes through all three primitive encodings: a typed member (raw bytes), an
// object-typed member (MemberPrimitiveTyped) and a primitive array item.
TEST(NrbfRoundTrip, EveryPrimitiveInEveryEncoding) {
    // Below 2^62 (4611686018427387904), so even the latest date leaves the top two bits free for
    // the kind.
    const std::uint64_t maxTicks = 3155378975999999999ULL;  // 9999-12-31 23:59:59.9999999
    // Mostly the ends of each range. The chars take one, two and three bytes in UTF-8. Negative
    // zero and NaN need a comparison by bits, as == would call -0 equal to 0 and NaN unequal to
    // itself.
    const PrimitiveCase cases[] = {
        {"false", false},
        {"true", true},
        {"byte", std::uint8_t{255}},
        {"sbyte", std::int8_t{-128}},
        {"char ascii", char16_t{u'A'}},
        {"char two bytes", char16_t{0x00E9}},
        {"char three bytes", char16_t{0x20AC}},
        {"char top of BMP", char16_t{0xFFFD}},
        {"int16", std::numeric_limits<std::int16_t>::min()},
        {"uint16", std::numeric_limits<std::uint16_t>::max()},
        {"int32", std::numeric_limits<std::int32_t>::min()},
        {"uint32", std::numeric_limits<std::uint32_t>::max()},
        {"int64", std::numeric_limits<std::int64_t>::min()},
        {"uint64", std::numeric_limits<std::uint64_t>::max()},
        {"single -0", -0.0f},
        {"single nan", std::numeric_limits<float>::quiet_NaN()},
        {"double", 1.0e308},
        {"double denormal", std::numeric_limits<double>::denorm_min()},
        {"decimal", Decimal{"-79228162514264337593543950335"}},
        {"timespan", TimeSpan{-1}},
        {"datetime min", DateTime{0, DateTimeKind::Unspecified}},
        {"datetime utc", DateTime{637000000000000000ULL, DateTimeKind::Utc}},
        {"datetime local max", DateTime{maxTicks, DateTimeKind::Local}},
        {"datetime ambiguous dst", DateTime{1, DateTimeKind::LocalAmbiguousDst}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const PrimitiveType p = c.value.primitiveType();
        auto holder = MakeObject("Holder", std::string(kGameLibrary));
        holder->Add("typed", c.value);
        // Declaring the member as object, though it holds a primitive, forces the value to carry
        // its own type tag. The member above takes its type from the value and needs none.
        holder->Add("boxed", c.value, TypeInfo::OfObject());
        holder->Add("array", MakeArray(TypeInfo::OfPrimitive(p), {c.value, c.value}));

        Value back = RoundTrip(holder);
        ASSERT_TRUE(DeepEqual(holder, back));
        const Object* o = back.AsObject();
        ASSERT_NE(o, nullptr);
        EXPECT_EQ(o->members[0].type, TypeInfo::OfPrimitive(p));
        EXPECT_EQ(o->members[1].type, TypeInfo::OfObject());
        EXPECT_EQ(o->members[2].type, TypeInfo::OfPrimitiveArray(p));
        // The member is declared as object, so this type can only have come from the tag stored
        // with the value.
        EXPECT_EQ(o->members[1].value.primitiveType(), p);
    }
}

TEST(NrbfRoundTrip, DateTimeKindTravelsInTheTopTwoBits) {
    auto holder = MakeObject("Holder");
    // These ticks have their top two bits clear, so whatever shows up there in the output comes
    // from the kind.
    holder->Add("when", DateTime{0x0123456789ABCDEFULL, DateTimeKind::Local});
    std::vector<std::uint8_t> bytes = Write(holder);
    // The member value is the last 8 bytes before MessageEnd.
    ASSERT_GE(bytes.size(), 9u);
    std::uint64_t raw = 0;
    // Rebuilds the number from its little-endian bytes: i = 0 reads the ninth byte from the end as
    // the lowest, i = 7 the second from the end as the highest. The very last byte is MessageEnd.
    for (int i = 0; i < 8; ++i) {
        raw |= std::uint64_t{bytes[bytes.size() - 9 + i]} << (8 * i);
    }
    // Local is stored as 2, which sets the highest bit, so the expected number is
    // 0x8123456789ABCDEF.
    EXPECT_EQ(raw, 0x0123456789ABCDEFULL | (std::uint64_t{2} << 62));
}

TEST(NrbfRoundTrip, NestedClassesKeepSharingStructsAndCycles) {
    const std::string lib(kGameLibrary);
    auto root = MakeObject("Board", lib);
    auto peg = MakeObject("Peg", lib);
    peg->Add("hits", std::int32_t{3});
    // The root already owns the peg, so a strong link back would keep both alive for good.
    peg->Add("board", Value::Weak(root));  // back link up the graph
    auto pos = MakeObject("Vec2", lib);
    pos->valueType = true;
    pos->Add("x", 1.5f).Add("y", -2.0f);
    Value shared("shared text");
    // An item struct from a library not seen before: its BinaryLibrary record lands between items.
    auto foreign = MakeObject("Skin", "Plugins, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null");
    foreign->valueType = true;
    foreign->Add("id", std::uint16_t{9});

    // The same peg and the same string go in under two names each, so the writer has to notice the
    // repeats and refer to the first copy.
    root->Add("first", peg).Add("again", peg).Add("pos", pos).Add("a", shared).Add("b", shared);
    root->Add("mixed",
              MakeArray(TypeInfo::OfObject(), {Value(std::int32_t{1}), Value("two"), nullptr, foreign, peg}));
    root->Add("names", MakeArray(TypeInfo::OfString(), {Value("x"), nullptr, shared}));
    root->Add("nothing", nullptr);

    Value back = RoundTrip(root);
    ASSERT_TRUE(DeepEqual(root, back));
    Object* b = back.AsObject();
    ASSERT_NE(b, nullptr);
    Object* firstPeg = b->Find("first")->AsObject();
    ASSERT_NE(firstPeg, nullptr);
    // These compare addresses: all three places must lead to one Peg, where equal copies would not
    // do.
    EXPECT_EQ(firstPeg, b->Find("again")->AsObject());
    EXPECT_EQ(firstPeg, b->Find("mixed")->AsArray()->items[4].AsObject());
    EXPECT_EQ(firstPeg->Find("board")->AsObject(), b);
    EXPECT_TRUE(firstPeg->Find("board")->IsWeak());
    EXPECT_EQ(b->Find("a")->AsString(), b->Find("b")->AsString());  // one string record, referenced
    EXPECT_TRUE(b->Find("pos")->AsObject()->valueType);
    EXPECT_FALSE(firstPeg->valueType);
    EXPECT_EQ(b->Find("mixed")->AsArray()->items[3].AsObject()->libraryName, foreign->libraryName);
}

// Puts null runs between two strings, so that a run counted one short or one long shifts the
// closing item.
TEST(NrbfRoundTrip, NullRunsOfEveryLength) {
    // A run record with a one-byte count reaches 255, so 256 is the first length that needs the
    // wider count. A length of 1 is a lone null and 2 the shortest real run.
    for (std::size_t run : {1u, 2u, 255u, 256u, 5000u}) {
        SCOPED_TRACE(run);
        // Default-made Values are null, so this is the run itself; the two strings added below
        // bring the array to run + 2 items.
        std::vector<Value> items(run);
        items.emplace_back("end");
        items.insert(items.begin(), Value("start"));
        // The format has different array records for object, string and class items, and null runs
        // have to work in each.
        for (TypeInfo type :
             {TypeInfo::OfObject(), TypeInfo::OfString(), TypeInfo::OfSystemClass("System.Text")}) {
            auto array = MakeArray(type, items);
            EXPECT_TRUE(DeepEqual(array, RoundTrip(array)));
        }
    }
}

TEST(NrbfRoundTrip, RootMayBeAStringOrAnArray) {
    EXPECT_TRUE(DeepEqual(Value("just text"), RoundTrip(Value("just text"))));
    auto ints = MakeArray(TypeInfo::OfPrimitive(PrimitiveType::Int32), {Value(1), Value(2)});
    EXPECT_TRUE(DeepEqual(ints, RoundTrip(ints)));
}

TEST(NrbfList, RoundTripsWithZeroOneAndManyItems) {
    const std::string lib(kGameLibrary);
    // The capacity follows the growth of a .NET list: 0 when empty, then 4, doubling when full.
    // Five items need 8 slots, and 300 pass 256 and need 512.
    const struct {
        std::size_t count;
        std::size_t capacity;
    } cases[] = {{0, 0}, {1, 4}, {4, 4}, {5, 8}, {300, 512}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        std::vector<Value> items;
        for (std::size_t i = 0; i < c.count; ++i) {
            auto ball = MakeObject("BallRecord", lib);
            ball->Add("size", static_cast<std::int32_t>(i)).Add("label", "b" + std::to_string(i));
            items.emplace_back(std::move(ball));
        }
        auto list = MakeList("BallRecord", lib, items);
        EXPECT_EQ(list->className,
                  "System.Collections.Generic.List`1[[BallRecord, Assembly-CSharp, Version=0.0.0.0, "
                  "Culture=neutral, PublicKeyToken=null]]");

        Value back = RoundTrip(list);
        ASSERT_TRUE(DeepEqual(list, back));
        const Object* o = back.AsObject();
        ASSERT_NE(o, nullptr);
        // The list is a system class and names no library of its own. The item type's library
        // shows up inside the class name and on the _items member instead.
        EXPECT_TRUE(o->libraryName.empty());
        EXPECT_EQ(o->members[0].name, "_items");
        EXPECT_EQ(o->members[0].type, TypeInfo::OfClass("BallRecord[]", lib));
        EXPECT_EQ(o->Find("_items")->AsArray()->items.size(), c.capacity);
        // The version equals the item count, as if each item had been added once.
        EXPECT_EQ(*o->Find("_version")->As<std::int32_t>(), static_cast<std::int32_t>(c.count));

        std::optional<std::vector<Value>> read = ListItems(back);
        ASSERT_TRUE(read.has_value());
        // _items has a slot for the whole capacity, so with 5 items the 3 spare slots must not
        // come out as items.
        ASSERT_EQ(read->size(), c.count);
        for (std::size_t i = 0; i < c.count; ++i) {
            EXPECT_TRUE(DeepEqual((*read)[i], items[i]));
        }
    }
}

TEST(NrbfList, ItemsRefuseWhatIsNotAList) {
    // One item gives an array of 4 slots, which makes 5 the first size that is out of bounds
    // below.
    auto list = MakeList("T", std::string(kGameLibrary), {Value(MakeObject("T"))});
    EXPECT_TRUE(ListItems(list).has_value());
    *list->Find("_size") = std::int32_t{5};  // beyond the capacity of 4
    EXPECT_FALSE(ListItems(list).has_value());
    *list->Find("_size") = std::int32_t{-1};
    EXPECT_FALSE(ListItems(list).has_value());
    EXPECT_FALSE(ListItems(MakeObject("SaveData")).has_value());
    EXPECT_FALSE(ListItems(Value(std::int32_t{1})).has_value());
}

TEST(NrbfDictionary, StringToObjectRoundTripsInOrder) {
    auto nested = MakeObject("Unlock", std::string(kGameLibrary));
    nested->Add("level", std::int32_t{2});
    // Mixes primitives, a string, null, an object and an array, as the values are declared as
    // object. The order counts, since the entries are compared by index at the end.
    const DictionaryEntries entries = {
        {"coins", std::int32_t{120}},
        {"name", "Ann"},
        {"sound", true},
        {"since", DateTime{5, DateTimeKind::Utc}},
        {"gone", nullptr},
        {"unlock", nested},
        {"tags", MakeArray(TypeInfo::OfString(), {Value("a"), Value("b")})},
    };
    auto dict = MakeStringObjectDictionary(entries);
    Value back = RoundTrip(dict);
    ASSERT_TRUE(DeepEqual(dict, back));

    const Object* o = back.AsObject();
    ASSERT_NE(o, nullptr);
    ASSERT_EQ(o->members.size(), 4u);
    EXPECT_EQ(o->members[0].name, "Version");
    EXPECT_EQ(o->members[1].name, "Comparer");
    EXPECT_EQ(o->members[2].name, "HashSize");
    EXPECT_EQ(o->members[3].name, "KeyValuePairs");
    // HashSize is the number of buckets, which may be larger than the number of entries but not
    // smaller.
    EXPECT_GE(*o->members[2].value.As<std::int32_t>(), static_cast<std::int32_t>(entries.size()));
    const Array* pairs = o->members[3].value.AsArray();
    ASSERT_NE(pairs, nullptr);
    EXPECT_TRUE(pairs->items[0].AsObject()->valueType);  // the pairs are structs, stored inline

    std::optional<DictionaryEntries> read = ReadStringObjectDictionary(back);
    ASSERT_TRUE(read.has_value());
    ASSERT_EQ(read->size(), entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ((*read)[i].first, entries[i].first);
        EXPECT_TRUE(DeepEqual((*read)[i].second, entries[i].second)) << entries[i].first;
    }
}

TEST(NrbfDictionary, EmptyOneHasNoPairsAndReadsEmpty) {
    Value back = RoundTrip(MakeStringObjectDictionary({}));
    const Object* o = back.AsObject();
    ASSERT_NE(o, nullptr);
    // An empty dictionary leaves this member out altogether, so the reader must take its absence
    // as no entries and not as damage.
    EXPECT_EQ(o->Find("KeyValuePairs"), nullptr);
    EXPECT_EQ(*o->Find("HashSize")->As<std::int32_t>(), 0);
    ASSERT_TRUE(ReadStringObjectDictionary(back).has_value());
    EXPECT_TRUE(ReadStringObjectDictionary(back)->empty());
    // A list is a valid graph but not a dictionary, and must give nothing instead of an empty
    // result.
    EXPECT_FALSE(ReadStringObjectDictionary(MakeList("T", "L", {})).has_value());
}

TEST(NrbfRoundTrip, SaveLikeGraph) {
    Value save = nrbf_test::MakeSaveLikeGraph();
    Value back = RoundTrip(save);
    ASSERT_TRUE(DeepEqual(save, back));
    std::optional<std::vector<Value>> records = ListItems(*back.AsObject()->Find("records"));
    ASSERT_TRUE(records.has_value());
    EXPECT_EQ(records->size(), 12u);
    // Writing what was read gives the same bytes: nothing is lost or reordered.
    EXPECT_EQ(Write(save), Write(back));
}

TEST(NrbfDeepEqual, SeesDifferencesInContentAndSharing) {
    // With shareChild, "a" and "b" hold one child; without it, "b" gets a second object with the
    // same hits. The two graphs then differ in sharing and in nothing else.
    auto make = [](bool shareChild, std::int32_t hits) {
        auto root = MakeObject("R");
        auto child = MakeObject("C");
        child->Add("hits", hits);
        root->Add("a", child).Add("b", shareChild ? Value(child) : Value(MakeObject("C")));
        if (!shareChild) {
            root->members[1].value.AsObject()->Add("hits", hits);
        }
        // The weak link to itself makes each graph a loop, so the comparison has to remember what
        // it has visited in order to end.
        root->Add("self", Value::Weak(root));
        return root;
    };
    EXPECT_TRUE(DeepEqual(make(true, 1), make(true, 1)));
    EXPECT_FALSE(DeepEqual(make(true, 1), make(true, 2)));
    EXPECT_FALSE(DeepEqual(make(true, 1), make(false, 1)));
    // Equal numbers of different widths are different values, because the type is part of what
    // gets written.
    EXPECT_FALSE(DeepEqual(Value(std::int32_t{1}), Value(std::int64_t{1})));
    // Both are NaN and differ only in their payload bits, so treating all NaNs as equal would fail
    // here.
    EXPECT_FALSE(DeepEqual(Value(std::nan("1")), Value(std::nan("2"))));
}

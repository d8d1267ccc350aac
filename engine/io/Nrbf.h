#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

// Reads and writes .NET BinaryFormatter streams (MS-NRBF), the binary save format.
//
// The model is plain data: a Value is null, a primitive, a string, an Object (class instance) or an
// Array. Objects and arrays are shared (std::shared_ptr), so a graph keeps the aliasing of the
// stream; a link back up the graph is a weak Value, so a cycle never leaks. Read makes every back
// link it finds weak on its own.
//
//   auto save = nrbf::MakeObject("SaveData", "Assembly-CSharp, Version=0.0.0.0, ...");
//   save->Add("coins", 120).Add("name", "Ann");
//   std::vector<std::uint8_t> bytes = nrbf::Write(save);
//   std::optional<nrbf::Value> back = nrbf::Read(bytes);
namespace engine::nrbf {

// How a member or an array's items are typed in the stream.
enum class BinaryType : std::uint8_t {
    Primitive = 0,
    String = 1,
    Object = 2,
    SystemClass = 3,
    Class = 4,
    ObjectArray = 5,
    StringArray = 6,
    PrimitiveArray = 7,
};

enum class PrimitiveType : std::uint8_t {
    None = 0,  // not a primitive
    Boolean = 1,
    Byte = 2,
    Char = 3,
    Decimal = 5,
    Double = 6,
    Int16 = 7,
    Int32 = 8,
    Int64 = 9,
    SByte = 10,
    Single = 11,
    TimeSpan = 12,
    DateTime = 13,
    UInt16 = 14,
    UInt32 = 15,
    UInt64 = 16,
};

enum class DateTimeKind : std::uint8_t { Unspecified = 0, Utc = 1, Local = 2, LocalAmbiguousDst = 3 };

// 100 ns ticks since 0001-01-01; the stream keeps 62 bits of ticks and the kind in the top 2 bits.
struct DateTime {
    std::uint64_t ticks = 0;
    DateTimeKind kind = DateTimeKind::Unspecified;
    bool operator==(const DateTime&) const = default;
};
struct TimeSpan {
    std::int64_t ticks = 0;
    bool operator==(const TimeSpan&) const = default;
};
// .NET writes a decimal as its invariant text, e.g. "12.50".
struct Decimal {
    std::string text;
    bool operator==(const Decimal&) const = default;
};

struct TypeInfo {
    BinaryType binaryType = BinaryType::Object;
    PrimitiveType primitive = PrimitiveType::None;  // Primitive, PrimitiveArray
    std::string className;                          // SystemClass, Class
    std::string libraryName;                        // Class
    bool operator==(const TypeInfo&) const = default;

    static TypeInfo OfPrimitive(PrimitiveType p) { return {BinaryType::Primitive, p, {}, {}}; }
    static TypeInfo OfString() { return {BinaryType::String, PrimitiveType::None, {}, {}}; }
    static TypeInfo OfObject() { return {BinaryType::Object, PrimitiveType::None, {}, {}}; }
    static TypeInfo OfSystemClass(std::string name) {
        return {BinaryType::SystemClass, PrimitiveType::None, std::move(name), {}};
    }
    static TypeInfo OfClass(std::string name, std::string library) {
        return {BinaryType::Class, PrimitiveType::None, std::move(name), std::move(library)};
    }
    static TypeInfo OfObjectArray() { return {BinaryType::ObjectArray, PrimitiveType::None, {}, {}}; }
    static TypeInfo OfStringArray() { return {BinaryType::StringArray, PrimitiveType::None, {}, {}}; }
    static TypeInfo OfPrimitiveArray(PrimitiveType p) { return {BinaryType::PrimitiveArray, p, {}, {}}; }
};

struct Object;
struct Array;

namespace detail {
template <class T>
inline constexpr PrimitiveType kPrimitiveOf = PrimitiveType::None;
template <>
inline constexpr PrimitiveType kPrimitiveOf<bool> = PrimitiveType::Boolean;
template <>
inline constexpr PrimitiveType kPrimitiveOf<std::uint8_t> = PrimitiveType::Byte;
template <>
inline constexpr PrimitiveType kPrimitiveOf<char16_t> = PrimitiveType::Char;
template <>
inline constexpr PrimitiveType kPrimitiveOf<Decimal> = PrimitiveType::Decimal;
template <>
inline constexpr PrimitiveType kPrimitiveOf<double> = PrimitiveType::Double;
template <>
inline constexpr PrimitiveType kPrimitiveOf<std::int16_t> = PrimitiveType::Int16;
template <>
inline constexpr PrimitiveType kPrimitiveOf<std::int32_t> = PrimitiveType::Int32;
template <>
inline constexpr PrimitiveType kPrimitiveOf<std::int64_t> = PrimitiveType::Int64;
template <>
inline constexpr PrimitiveType kPrimitiveOf<std::int8_t> = PrimitiveType::SByte;
template <>
inline constexpr PrimitiveType kPrimitiveOf<float> = PrimitiveType::Single;
template <>
inline constexpr PrimitiveType kPrimitiveOf<TimeSpan> = PrimitiveType::TimeSpan;
template <>
inline constexpr PrimitiveType kPrimitiveOf<DateTime> = PrimitiveType::DateTime;
template <>
inline constexpr PrimitiveType kPrimitiveOf<std::uint16_t> = PrimitiveType::UInt16;
template <>
inline constexpr PrimitiveType kPrimitiveOf<std::uint32_t> = PrimitiveType::UInt32;
template <>
inline constexpr PrimitiveType kPrimitiveOf<std::uint64_t> = PrimitiveType::UInt64;
}  // namespace detail

// A C++ type that stands for one .NET primitive: bool, the fixed-width integers, char16_t, float,
// double, Decimal, TimeSpan, DateTime.
template <class T>
concept Primitive = (detail::kPrimitiveOf<T> != PrimitiveType::None);

class Value {
public:
    enum class Kind { Null, Primitive, String, Object, Array };

    Value() = default;
    Value(std::nullptr_t) {}
    template <Primitive T>
    Value(T v) : m_data(std::move(v)) {}
    Value(std::string text) : m_data(std::make_shared<const std::string>(std::move(text))) {}
    Value(std::string_view text) : Value(std::string(text)) {}
    Value(const char* text) : Value(std::string(text)) {}
    // A null pointer gives a null value.
    Value(std::shared_ptr<Object> object);
    Value(std::shared_ptr<Array> array);

    // A link that does not own its target: for references back up the graph.
    static Value Weak(const std::shared_ptr<Object>& object);
    static Value Weak(const std::shared_ptr<Array>& array);
    // The same target without owning it; other values come back unchanged.
    Value Weakened() const;
    bool IsWeak() const;

    Kind kind() const;
    bool IsNull() const { return kind() == Kind::Null; }
    PrimitiveType primitiveType() const;

    template <Primitive T>
    const T* As() const {
        return std::get_if<T>(&m_data);
    }
    const std::string* AsString() const;
    // Null when the value is something else, or a weak link whose target is gone.
    Object* AsObject() const;
    Array* AsArray() const;

private:
    using Data =
        std::variant<std::monostate, bool, std::uint8_t, std::int8_t, char16_t, std::int16_t, std::uint16_t,
                     std::int32_t, std::uint32_t, std::int64_t, std::uint64_t, float, double, Decimal,
                     TimeSpan, DateTime, std::shared_ptr<const std::string>, std::shared_ptr<Object>,
                     std::weak_ptr<Object>, std::shared_ptr<Array>, std::weak_ptr<Array>>;
    Data m_data;
};

struct Member {
    std::string name;
    Value value;
    // How the stream types the member. Unset: taken from the value when written. Read fills it
    // whenever the stream carries types.
    std::optional<TypeInfo> type;
};

struct Object {
    std::string className;
    std::string libraryName;  // assembly name; empty for the system library (mscorlib)
    std::vector<Member> members;
    // A struct: written inside its owner, not by reference. Read sets it for objects found inline.
    bool valueType = false;

    const Value* Find(std::string_view name) const;
    Value* Find(std::string_view name);
    Object& Add(std::string name, Value value, std::optional<TypeInfo> type = std::nullopt);
};

struct Array {
    // Object, String and Primitive items use the compact single-array records; any other type is
    // written as a rank 1 BinaryArray.
    TypeInfo itemType;
    std::vector<Value> items;
};

std::shared_ptr<Object> MakeObject(std::string className, std::string libraryName = {});
std::shared_ptr<Array> MakeArray(TypeInfo itemType, std::vector<Value> items = {});

// The root must be an object, an array or a string. Returns an empty buffer (with `error` filled
// and one log line) for a graph the format cannot hold: a primitive member whose value has another
// type, text that is not UTF-8, a lone surrogate Char, ticks beyond 62 bits, structs nested too deep.
std::vector<std::uint8_t> Write(const Value& root, std::string* error = nullptr);

// Nothing (with `error` filled, nothing logged) unless `bytes` is exactly one well-formed stream
// whose references all resolve. Hostile input is fine: every length is checked before use, the
// work and memory stay proportional to the input, and nesting is capped.
std::optional<Value> Read(std::span<const std::uint8_t> bytes, std::string* error = nullptr);
// The same with a lower cap on the model's memory (bytes): a caller that knows what the stream
// should hold sets the cap from that, not from the input's size.
std::optional<Value> Read(std::span<const std::uint8_t> bytes, std::string* error, std::size_t memoryBudget);

// Inline nesting (objects and arrays written inside their owner) and owning link chains beyond these
// depths are refused, so neither parsing nor freeing a graph can run out of stack.
inline constexpr int kMaxNesting = 64;
inline constexpr int kMaxLinkDepth = 512;

// Same content: class and library names, member names and values, array item types and items, the
// same sharing. Member types count only when both sides carry them; valueType does not count.
// Cycles are followed once.
bool DeepEqual(const Value& a, const Value& b);

// ---- The .NET collections the saves use, laid out as the .NET runtime writes them.

inline constexpr std::string_view kSystemLibrary =
    "mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";

// "System.Collections.Generic.List`1[[<itemClass>, <itemLibrary>]]"; an empty library means mscorlib.
std::string ListClassName(std::string_view itemClass, std::string_view itemLibrary);
// List<itemClass>: `_items` (capacity grown as .NET grows it, unused slots null), `_size`, `_version`.
std::shared_ptr<Object> MakeList(std::string_view itemClass, std::string_view itemLibrary,
                                 std::vector<Value> items);
// The first `_size` items, or nothing when `list` is not shaped like a List<T>.
std::optional<std::vector<Value>> ListItems(const Value& list);

using DictionaryEntries = std::vector<std::pair<std::string, Value>>;
// Dictionary<string, object>: `Version`, `Comparer`, `HashSize` and (when not empty) `KeyValuePairs`.
std::shared_ptr<Object> MakeStringObjectDictionary(DictionaryEntries entries);
// The entries in stream order, or nothing when `dictionary` is not shaped like one.
std::optional<DictionaryEntries> ReadStringObjectDictionary(const Value& dictionary);

}  // namespace engine::nrbf
